# What the test scripts share: check(), which counts a failure in the
# caller's failures (telling what) unless the if() condition holds, end_checks(),
# which then fails the script when any did, and
# generator_args, the -G and make program of the build that runs the tests
# (GENERATOR, MAKE_PROGRAM), for the projects a script configures.
set(failures 0)
function(check condition what)
  cmake_language(EVAL CODE "if(${condition})\n set(ok TRUE)\nelse()\n set(ok FALSE)\nendif()")
  if(NOT ok)
    message("FAILED: ${what}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

set(generator_args "")
if(GENERATOR)
  list(APPEND generator_args -G "${GENERATOR}")
  if(MAKE_PROGRAM)
    list(APPEND generator_args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
  endif()
endif()

# Fails the script when any check failed.
macro(end_checks)
  if(failures GREATER 0)
    message(FATAL_ERROR "${failures} checks failed")
  endif()
endmacro()
