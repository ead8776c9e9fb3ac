# Checks the settings that must be refused, accepted or warned about, and
# fails when any case does not end as its row says. Most cases go through the
# checks alone (SettingsCase.cmake, under cmake -P); those between
# real_configures(ON) and real_configures(OFF) configure the tree itself, in a
# build tree of their own, as a user's build would. The generator, given the
# same settings on its command line, must refuse and accept exactly the
# same. Then the calls of tonetab_add_tables() that must be refused, each a
# configure of a project of its own.
#   cmake -DSOURCE=<tree> -DWORK=<dir> -DCXX=... -DGENERATOR_EXE=<tonetab-generate>
#         [-DGENERATOR_ARGS=<-G ...;...>] -P ConfigureCases.cmake

set(failures "")
set(case_number 0)
set(real_configure OFF)
macro(real_configures on)
  set(real_configure ${on})
endmacro()

# A fresh configure without any setting: its cache holds the defaults the
# other cases start from.
set(defaults_build "${WORK}/defaults")
file(REMOVE_RECURSE "${defaults_build}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${defaults_build}" -DTONETAB_TESTS=OFF "-DCMAKE_CXX_COMPILER=${CXX}"
          ${GENERATOR_ARGS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the defaults do not configure:\n${out}")
endif()
file(STRINGS "${defaults_build}/CMakeCache.txt" defaults REGEX "^TONETAB_[A-Z_]+:[A-Z]+=")
file(WRITE "${WORK}/defaults.txt" "")
foreach(line IN LISTS defaults)
  file(APPEND "${WORK}/defaults.txt" "${line}\n")
endforeach()
file(REMOVE_RECURSE "${defaults_build}")

# Runs one case with the -D arguments in ARGN; sets rc and out (stdout and
# stderr, whitespace runs made one space, as CMake wraps its messages).
function(configure_case)
  math(EXPR case_number "${case_number} + 1")
  set(case_number ${case_number} PARENT_SCOPE)
  set(bin "${WORK}/case${case_number}")
  file(REMOVE_RECURSE "${bin}")
  if(real_configure)
    set(command "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${bin}" -DTONETAB_TESTS=OFF
                "-DCMAKE_CXX_COMPILER=${CXX}" ${GENERATOR_ARGS} ${ARGN})
  else()
    set(command "${CMAKE_COMMAND}" "-DSOURCE=${SOURCE}" "-DDEFAULTS=${WORK}/defaults.txt"
                "-DHEADER=${bin}/tonetab_settings.h" ${ARGN} -P "${CMAKE_CURRENT_LIST_DIR}/SettingsCase.cmake")
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  file(REMOVE_RECURSE "${bin}")
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The generator with the settings of the -DTONETAB_<SETTING>=<value>
# arguments in ARGN (other arguments are not its business); sets gen_rc and
# gen_err. It writes what it accepts into a directory of its own.
function(generator_case)
  set(args "")
  foreach(arg IN LISTS ARGN)
    if(arg MATCHES "^-DTONETAB_([A-Z_]+)=(.*)$")
      string(TOLOWER "${CMAKE_MATCH_1}" option)
      string(REPLACE "_" "-" option "${option}")
      list(APPEND args "--${option}=${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(dir "${WORK}/generator-case")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${GENERATOR_EXE}" ${args} WORKING_DIRECTORY "${dir}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  file(REMOVE_RECURSE "${dir}")
  set(gen_rc "${rc}" PARENT_SCOPE)
  set(gen_err "${err}" PARENT_SCOPE)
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
  generator_case(${ARGN})
  string(TOLOWER "${vars}" options)
  string(REGEX REPLACE "tonetab_([a-z_]+)" "--\\1" options "${options}")
  string(REPLACE "_" "-" options "${options}")
  string(FIND "${gen_err}" "tonetab-generate: ${options} = \"${value}\" is refused:" at)
  if(NOT gen_rc EQUAL 2 OR at EQUAL -1)
    fail_case("${ARGN}: the generator answers ${gen_rc}, not 2 naming ${options} = \"${value}\": ${gen_err}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
  set(case_number ${case_number} PARENT_SCOPE)
endfunction()

# The configure must succeed; with WARN the aliasing warning must be given,
# without it it must not.
function(accepted warn)
  configure_case(${ARGN})
  string(FIND "${out}" "those tones alias" at)
  generator_case(${ARGN})
  if(NOT gen_rc EQUAL 0)
    fail_case("${ARGN}: the generator refuses it (${gen_rc}): ${gen_err}")
  endif()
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

# Through a real configure: a refused setting, a warning, refused flags
# (among them those of the build type, spelt in any case).
real_configures(ON)
refused(TONETAB_BEG_FREQ "abc" -DTONETAB_BEG_FREQ=abc)
accepted(WARN -DTONETAB_END_FREQ=5000)
refused_with("tonetab: -Ofast is refused" "-DCMAKE_CXX_FLAGS=-g -Ofast")
refused_with("tonetab: -fno-signed-zeros is refused" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -fno-signed-zeros"
             -DCMAKE_BUILD_TYPE=release)
real_configures(OFF)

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
# Only well-formed UTF-8: no overlong form (an encoded NUL would cut the
# label short), no surrogate (the rest in LabelRules.cmake).
string(ASCII 192 128 overlong_nul)
string(ASCII 193 191 overlong_del)
string(ASCII 224 128 175 overlong_slash)
string(ASCII 237 160 128 surrogate)
refused(TONETAB_LABEL "tone_A${overlong_nul}B:\\n" "-DTONETAB_LABEL=tone_A${overlong_nul}B:\\n")
refused_with("which has no bytes \\xC1\\xBF (not UTF-8), bytes \\xE0\\x80\\xAF (not UTF-8)"
  "-DTONETAB_LABEL=X${overlong_del}Y${overlong_slash}")
refused(TONETAB_LABEL "T${surrogate}:" "-DTONETAB_LABEL=T${surrogate}:")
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
accepted(QUIET "-DTONETAB_LABEL=#${label1000cyr}\\n")
accepted(QUIET "-DTONETAB_LABEL=#░▒▓№ Ёё\\nF_1477:\\n")

# The compiler refuses -ffast-math too, naming it, whatever the build system.
execute_process(COMMAND "${CXX}" -std=c++17 -ffast-math -fsyntax-only -I "${SOURCE}/src" "${SOURCE}/src/mask/ExactBits.cpp"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" "must not be built with -ffast-math" at)
if(rc EQUAL 0 OR at EQUAL -1)
  fail_case("compiling with -ffast-math: not refused by name")
endif()

# Calls of tonetab_add_tables() refused, naming the call and what is wrong.
function(call_case case text)
  math(EXPR case_number "${case_number} + 1")
  set(case_number ${case_number} PARENT_SCOPE)
  set(bin "${WORK}/call-${case}")
  file(REMOVE_RECURSE "${bin}")
  # (The tests' generator, but where the host build is what is refused.)
  set(given "-DTONETAB_GENERATOR=${GENERATOR_EXE}")
  if(case STREQUAL "host-flags")
    set(given "")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/consumer/refusals" -B "${bin}" "-DTONETAB_SOURCE=${SOURCE}"
            "-DCASE=${case}" "-DTONETAB_HOST_CXX=${CXX}" ${given} ${GENERATOR_ARGS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  file(REMOVE_RECURSE "${bin}")
  string(FIND "${out}" "${text}" at)
  if(text STREQUAL "" AND NOT rc EQUAL 0)
    fail_case("tonetab_add_tables case ${case}: refused, but must be accepted")
  elseif(NOT text STREQUAL "" AND (rc EQUAL 0 OR at EQUAL -1))
    fail_case("tonetab_add_tables case ${case}: not refused with \"${text}\"")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
call_case(no-value [[tonetab_add_tables(t): STEP given without a value]])
call_case(unknown [[tonetab_add_tables(t): unknown arguments: FREQ;1000]])
call_case(twice [[tonetab_add_tables(t): the name "t" is taken]])
call_case(tool-name [[tonetab_add_tables(tonetab): the name "tonetab" is taken]])
call_case(target-name [[tonetab_add_tables(mine): the name "mine" is taken]])
call_case(bad-name [[tonetab_add_tables(a/b): "a/b" cannot name a set]])
call_case(same-dir [[is also the directory of the set a, and both would write 1550.asm]])
call_case(same-dir-apart [[is also the directory of the set a, and both would write index.h]])
call_case(index-name [[tonetab_add_tables(a_b): the index of this set would be named a_b, as the set a-b's is]])
# (The generator's refusals, each under every route: RefusalRoutes.cmake. A
# value with a ";" passes to the generator whole.)
call_case(c-attributes [[tonetab_add_tables(t): tonetab-generate: --c-attributes = "PROGMEM; int x" is refused]])
call_case(c-no-language [[tonetab_add_tables(t): FORMAT c compiles the tables' definitions, which needs the C]])
call_case(nested [[lie one inside the other]])
call_case(nested-outer [[lie one inside the other]])
call_case(program-memory-gas [[tonetab_add_tables(t): PROGRAM_MEMORY is for FORMAT c]])
call_case(mixed-memory [[tonetab: fw gets sets with their tables in program memory (flash) and in RAM (ram)]])
call_case(host-flags [[TONETAB_HOST_CXXFLAGS: -ffast-math is refused]])
call_case(firmware-flags "")

list(LENGTH failures n)
if(n GREATER 0)
  message(FATAL_ERROR "${n} configure case(s) did not end as expected")
endif()
message(STATUS "all ${case_number} configure cases ended as expected")
