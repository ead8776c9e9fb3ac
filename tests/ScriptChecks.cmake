# What the test scripts share: check(), which counts a failure in the
# caller's failures (telling what) unless the if() condition holds, end_checks(),
# which then fails the script when any did,
# generator_args, the -G and make program of the build that runs the tests
# (GENERATOR, MAKE_PROGRAM), for the projects a script configures, and
# configure_and_build(), which configures and builds one.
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

# Configures the project of <source> into <build> with
# -DTONETAB_SOURCE=${SOURCE}, generator_args and the further arguments, and
# with BUILD then builds it; sets rc and out (the output, each run of white
# space one space) in the caller.
function(configure_and_build source build)
  cmake_parse_arguments(P "BUILD" "" "" ${ARGN})
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${build}" ${generator_args}
                          "-DTONETAB_SOURCE=${SOURCE}" ${P_UNPARSED_ARGUMENTS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0 AND P_BUILD)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${flat}" PARENT_SCOPE)
endfunction()

# Fails the script when any check failed.
macro(end_checks)
  if(failures GREATER 0)
    message(FATAL_ERROR "${failures} checks failed")
  endif()
endmacro()
