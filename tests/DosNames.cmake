# Configures the MS-DOS build with table names a DOS program cannot take,
# which must be refused naming the rule, and with names it can, which must
# be accepted; each case in a build tree of its own.
#   cmake -DSOURCE=<tree> -DWORK=<dir> [-DGENERATOR_ARGS=...] -P DosNames.cmake
find_program(clangxx NAMES clang++ NO_CACHE)
if(NOT clangxx)
  if("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
    message(FATAL_ERROR "clang++ is not installed (see .ci/run for the packages)")
  endif()
  message("SKIPPED: clang++ is not installed (see .ci/run for the packages)")
  return()
endif()

set(failures 0)
set(case_number 0)

# configure_dos(<expected: a text of the refusal, or ACCEPTED> <-D...>)
function(configure_dos expected)
  math(EXPR case_number "${case_number} + 1")
  set(case_number ${case_number} PARENT_SCOPE)
  set(bin "${WORK}/case${case_number}")
  file(REMOVE_RECURSE "${bin}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${bin}" "-DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchains/msdos.cmake"
            ${GENERATOR_ARGS} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  file(REMOVE_RECURSE "${bin}")
  if(expected STREQUAL "ACCEPTED")
    if(NOT rc EQUAL 0)
      message("FAILED: ${ARGN}: refused, but must be accepted\n${out}\n")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${out}" "TONETAB_START_PATH = " named)
    string(FIND "${out}" "is refused for MS-DOS: " refused)
    string(FIND "${out}" "${expected}" at)
    if(named EQUAL -1 OR refused EQUAL -1)
      set(at -1)
    endif()
    if(rc EQUAL 0)
      message("FAILED: ${ARGN}: configured, but must be refused (${expected})")
      math(EXPR failures "${failures} + 1")
    elseif(at EQUAL -1)
      message("FAILED: ${ARGN}: refused without the rule \"${expected}\"\n${out}\n")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The prefix of the tests' directory variant: spaces, a quote, Cyrillic (and
# a backslash, which DOS takes as a separator).
configure_dos("the directory \"tables \"q\" \" is not a DOS name" [=[-DTONETAB_START_PATH=tables "q" \ таб/]=])
configure_dos("the directory \"longdirname\" is not an 8.3 name" -DTONETAB_START_PATH=longdirname/)
configure_dos("the directory \"dir.abcd\" is not an 8.3 name" -DTONETAB_START_PATH=out/dir.abcd/)
configure_dos("the directory \"\" is not a DOS name" -DTONETAB_START_PATH=out//)
configure_dos("the table names would have two dots" -DTONETAB_START_PATH=t.)
configure_dos("the table name \"abcd65000.asm\" is not an 8.3 name" -DTONETAB_START_PATH=abcd -DTONETAB_END_FREQ=65000)
# Device names, whatever follows the dot: a directory, and a table of the sweep.
configure_dos("the directory \"nul\" names the DOS device NUL" -DTONETAB_START_PATH=nul/)
configure_dos("the table name \"COM4.asm\" names the DOS device COM4"
  -DTONETAB_START_PATH=COM -DTONETAB_BEG_FREQ=0 -DTONETAB_END_FREQ=20 -DTONETAB_STEP=4)
configure_dos("1550.asm\" is longer than the 63 characters of a DOS path"
  -DTONETAB_START_PATH=a1234567/b1234567/c1234567/d1234567/e1234567/f1234567/g12345/)

configure_dos(ACCEPTED [=[-DTONETAB_START_PATH=C:\TABLES\]=])
configure_dos(ACCEPTED -DTONETAB_START_PATH=../out.1/t_)
# COM5 to COM9 lie off this sweep's grid (10, 13, 16, ...), COM10 is no device.
configure_dos(ACCEPTED -DTONETAB_START_PATH=COM -DTONETAB_BEG_FREQ=10 -DTONETAB_END_FREQ=40 -DTONETAB_STEP=3)

file(REMOVE_RECURSE "${WORK}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${case_number} DOS name case(s) failed")
endif()
message(STATUS "${case_number} DOS name cases as expected")
