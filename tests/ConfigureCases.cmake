# Configures tonetab with settings that must be refused, accepted or warned
# about, each in a build tree of its own, and fails when any case does not
# end as its row says.
#   cmake -DSOURCE=<tree> -DWORK=<dir> -DCXX=... -DCC=... -P ConfigureCases.cmake

set(failures "")
set(case_number 0)

# Runs one configure with the -D arguments in ARGN; sets rc and out (stdout
# and stderr, whitespace runs made one space, as CMake wraps its messages).
function(configure_case)
  math(EXPR case_number "${case_number} + 1")
  set(case_number ${case_number} PARENT_SCOPE)
  set(bin "${WORK}/case${case_number}")
  file(REMOVE_RECURSE "${bin}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${bin}" -DTONETAB_TESTS=OFF
            "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_C_COMPILER=${CC}" ${GENERATOR_ARGS} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  file(REMOVE_RECURSE "${bin}")
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

macro(fail_case what)
  list(APPEND failures "${what}")
  message("FAILED: ${what}\n${out}\n")
endmacro()

# The configure must fail with a message naming <vars> and <value>.
function(refused vars value)
  configure_case(${ARGN})
  string(FIND "${out}" "tonetab: ${vars} = \"${value}\" is refused:" at)
  if(rc EQUAL 0)
    fail_case("${ARGN}: configured, but must be refused")
  elseif(at EQUAL -1)
    fail_case("${ARGN}: refused without naming ${vars} = \"${value}\"")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
  set(case_number ${case_number} PARENT_SCOPE)
endfunction()

# The configure must succeed; with WARN the aliasing warning must be given,
# without it it must not.
function(accepted warn)
  configure_case(${ARGN})
  string(FIND "${out}" "those tones alias" at)
  if(NOT rc EQUAL 0)
    fail_case("${ARGN}: refused, but must be accepted")
  elseif(warn STREQUAL "WARN" AND at EQUAL -1)
    fail_case("${ARGN}: no aliasing warning")
  elseif(warn STREQUAL "QUIET" AND NOT at EQUAL -1)
    fail_case("${ARGN}: an aliasing warning where there is no aliasing")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
  set(case_number ${case_number} PARENT_SCOPE)
endfunction()

# The configure must fail with a message holding <text>.
function(refused_with text)
  configure_case(${ARGN})
  string(FIND "${out}" "${text}" at)
  if(rc EQUAL 0)
    fail_case("${ARGN}: configured, but must be refused")
  elseif(at EQUAL -1)
    fail_case("${ARGN}: refused without saying \"${text}\"")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
  set(case_number ${case_number} PARENT_SCOPE)
endfunction()

string(REPEAT "a" 119 path119)
string(REPEAT "a" 120 path120)
string(REPEAT "ю" 60 path60cyr)
# The largest decimal that rounds to a double below 1e93, and the next one.
set(period_max "999999999999999985481252355961088361504800820607985385156781456515834793160889106984758935552")
set(period_over_max "999999999999999985481252355961088361504800820607985385156781456515834793160889106984758935553")
string(REPEAT "x" 1022 label1022)
set(label1024 "${label1022}\\n")
set(label1025 "${label1022}x\\n")
string(REPEAT "Ж" 500 label1000cyr)

refused(TONETAB_BEG_FREQ "abc" -DTONETAB_BEG_FREQ=abc)
refused(TONETAB_BEG_FREQ "1.5" -DTONETAB_BEG_FREQ=1.5)
refused(TONETAB_BEG_FREQ "" -DTONETAB_BEG_FREQ=)
refused(TONETAB_END_FREQ "65536" -DTONETAB_END_FREQ=65536)
refused(TONETAB_END_FREQ "100000000000000000000" -DTONETAB_END_FREQ=100000000000000000000)
refused(TONETAB_STEP "-1" -DTONETAB_STEP=-1)
refused(TONETAB_STEP "0" -DTONETAB_STEP=0)
refused("TONETAB_END_FREQ + TONETAB_STEP" "65535 + 1" -DTONETAB_END_FREQ=65535)
refused("TONETAB_END_FREQ + TONETAB_STEP" "65000 + 600" -DTONETAB_END_FREQ=65000 -DTONETAB_STEP=600)
refused(TONETAB_DISKRET "0" -DTONETAB_DISKRET=0)
refused(TONETAB_DISKRET "0.000e5" -DTONETAB_DISKRET=0.000e5)
refused(TONETAB_DISKRET "-0.0001" -DTONETAB_DISKRET=-0.0001)
refused(TONETAB_DISKRET "abc" -DTONETAB_DISKRET=abc)
refused(TONETAB_DISKRET "inf" -DTONETAB_DISKRET=inf)
refused(TONETAB_DISKRET "1e" -DTONETAB_DISKRET=1e)
refused(TONETAB_DISKRET "." -DTONETAB_DISKRET=.)
refused(TONETAB_DISKRET "0x1p-13" -DTONETAB_DISKRET=0x1p-13)
refused(TONETAB_DISKRET "1e-4f" -DTONETAB_DISKRET=1e-4f)
refused(TONETAB_DISKRET "1e-400" -DTONETAB_DISKRET=1e-400)
refused(TONETAB_DISKRET "1e93" -DTONETAB_DISKRET=1e93)
refused(TONETAB_DISKRET "1e400" -DTONETAB_DISKRET=1e400)
refused(TONETAB_START_PATH "${path120}" -DTONETAB_START_PATH=${path120})
refused(TONETAB_START_PATH "${path60cyr}" -DTONETAB_START_PATH=${path60cyr})
refused(TONETAB_CONSOLE_ENCODING "koi8-r" -DTONETAB_CONSOLE_ENCODING=koi8-r)
# Periods at the true limits: what rounds to 1e93 or to zero as a double.
refused(TONETAB_DISKRET "9.99999999999999999999e92" -DTONETAB_DISKRET=9.99999999999999999999e92)
refused(TONETAB_DISKRET "${period_over_max}" -DTONETAB_DISKRET=${period_over_max})
refused(TONETAB_DISKRET "2.4703282292062327e-324" -DTONETAB_DISKRET=2.4703282292062327e-324)
refused_with("rounds to zero as a double" -DTONETAB_DISKRET=1e-324)
refused_with("below 1e93 s (at most 9.99999999999999985e92 s)" -DTONETAB_DISKRET=1e93)
# Labels go into code page 866 tables, at most 1024 bytes of them.
refused(TONETAB_LABEL "F_1477 €:\\n" "-DTONETAB_LABEL=F_1477 €:\\n")
refused_with("which has no U+20AC" "-DTONETAB_LABEL=F_1477 €:\\n")
refused_with("which has no U+1F3B5" "-DTONETAB_LABEL=🎵\\n")
refused_with("the label is 1025 bytes long" "-DTONETAB_LABEL=${label1025}")
# Flags that change the arithmetic of the masks.
refused_with("tonetab: -ffast-math is refused" -DCMAKE_CXX_FLAGS=-ffast-math)
refused_with("tonetab: -Ofast is refused" "-DCMAKE_CXX_FLAGS=-g -Ofast")

accepted(QUIET -DTONETAB_BEG_FREQ=00010 -DTONETAB_END_FREQ=65534 -DTONETAB_DISKRET=1e-6)
accepted(QUIET -DTONETAB_START_PATH=${path119})
accepted(QUIET -DTONETAB_DISKRET=9.99e92 -DTONETAB_BEG_FREQ=0 -DTONETAB_END_FREQ=0)
accepted(QUIET -DTONETAB_END_FREQ=4999)
accepted(QUIET -DTONETAB_BEG_FREQ=1001 -DTONETAB_END_FREQ=5000 -DTONETAB_STEP=1000)
accepted(WARN -DTONETAB_END_FREQ=5000)
accepted(WARN -DTONETAB_END_FREQ=5003 -DTONETAB_STEP=5)
accepted(WARN -DTONETAB_DISKRET=2.5 -DTONETAB_BEG_FREQ=1 -DTONETAB_END_FREQ=1)
accepted(WARN -DTONETAB_DISKRET=${period_max} -DTONETAB_BEG_FREQ=1 -DTONETAB_END_FREQ=1)
accepted(QUIET -DTONETAB_DISKRET=5e-324)
accepted(QUIET -DTONETAB_DISKRET=2.4703282292062328e-324)
accepted(QUIET "-DTONETAB_LABEL=${label1024}")
accepted(QUIET "-DTONETAB_LABEL=;${label1000cyr}\\n")
accepted(QUIET "-DTONETAB_LABEL=;░▒▓№ Ёё\\nF_1477:\\n")

# The compiler refuses -ffast-math too, naming it, whatever the build system.
execute_process(COMMAND "${CXX}" -std=c++17 -ffast-math -fsyntax-only -I "${SOURCE}/src" "${SOURCE}/src/mask/ExactBits.cpp"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" "must not be built with -ffast-math" at)
if(rc EQUAL 0 OR at EQUAL -1)
  fail_case("compiling with -ffast-math: not refused by name")
endif()

list(LENGTH failures n)
if(n GREATER 0)
  message(FATAL_ERROR "${n} configure case(s) did not end as expected")
endif()
message(STATUS "all ${case_number} configure cases ended as expected")
