# check(<condition> <what>) for the test scripts: counts a failure in
# failures, telling what, unless the if() condition holds;
# end_checks() then fails the script when any check failed.
set(failures 0)
function(check condition what)
  cmake_language(EVAL CODE "if(${condition})\n set(ok TRUE)\nelse()\n set(ok FALSE)\nendif()")
  if(NOT ok)
    message("FAILED: ${what}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

macro(end_checks)
  if(failures GREATER 0)
    message(FATAL_ERROR "${failures} checks failed")
  endif()
endmacro()
