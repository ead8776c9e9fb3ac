# The label's rules in their two places agree: the configure-time check
# (cmake/TonetabSettings.cmake) and the programs' (src/settings/): the same
# code page 866 table, every character of it written as the same byte, and
# the same ill-formed UTF-8 refused with the same words.
#   cmake -DSOURCE=<tree> -DWORK=<dir> -DGENERATOR_EXE=<tonetab-generate> -P LabelRules.cmake

include("${SOURCE}/cmake/TonetabSettings.cmake")
_tonetab_constants()
set(failures "")

# The table, as the C++ header has it.
file(READ "${SOURCE}/src/settings/Cp866.h" header)
string(REGEX MATCH "Cp866High\\[128\\] = {([^}]*)}" block "${header}")
string(REGEX MATCHALL "0x[0-9a-f]+" cxx_table "${CMAKE_MATCH_1}")
if(NOT cxx_table STREQUAL _TONETAB_CP866)
  string(REPLACE ";" " " a "${cxx_table}")
  string(REPLACE ";" " " b "${_TONETAB_CP866}")
  list(APPEND failures "the code page 866 tables differ:\n  C++:   ${a}\n  CMake: ${b}")
endif()

# UTF-8 bytes (as a list of numbers) of code point cp.
function(utf8_of cp out)
  if(cp LESS 128)
    set(bytes ${cp})
  elseif(cp LESS 2048)
    math(EXPR b0 "192 | (${cp} >> 6)")
    math(EXPR b1 "128 | (${cp} & 63)")
    set(bytes ${b0} ${b1})
  else()
    math(EXPR b0 "224 | (${cp} >> 12)")
    math(EXPR b1 "128 | ((${cp} >> 6) & 63)")
    math(EXPR b2 "128 | (${cp} & 63)")
    set(bytes ${b0} ${b1} ${b2})
  endif()
  set(${out} ${bytes} PARENT_SCOPE)
endfunction()

# The generator with --label=<label> for the one table 1 Hz; sets gen_rc,
# gen_err and gen_table (the table's bytes in hexadecimal).
function(generate label)
  set(dir "${WORK}/generated")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${GENERATOR_EXE}" --beg-freq=1 --end-freq=1 "--label=${label}" WORKING_DIRECTORY "${dir}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  set(table "")
  if(EXISTS "${dir}/1.asm")
    file(READ "${dir}/1.asm" table HEX)
  endif()
  file(REMOVE_RECURSE "${dir}")
  set(gen_rc "${rc}" PARENT_SCOPE)
  set(gen_err "${err}" PARENT_SCOPE)
  set(gen_table "${table}" PARENT_SCOPE)
endfunction()

# Every character of the table in one label: bytes 0x80..0xFF in order.
set(numbers "")
set(want "")
set(at 128)
foreach(cp IN LISTS cxx_table)
  math(EXPR cp "${cp}")
  utf8_of(${cp} bytes)
  list(APPEND numbers ${bytes})
  math(EXPR byte "${at}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${byte}" 2 2 byte)
  string(APPEND want "${byte}")
  math(EXPR at "${at} + 1")
endforeach()
string(ASCII ${numbers} label)
_tonetab_label_bytes("${label}" lits len bad)
string(REGEX REPLACE "[\" ]|\\\\x" "" cmake_bytes "${lits}")
if(NOT bad STREQUAL "" OR NOT cmake_bytes STREQUAL want)
  list(APPEND failures "configure: the table's characters give ${cmake_bytes} (refused: ${bad}), not ${want}")
endif()
generate("${label}\\n")
string(FIND "${gen_table}" "${want}0d0a" first_line)
if(NOT gen_rc EQUAL 0 OR NOT first_line EQUAL 0)
  list(APPEND failures "generator: the table's characters give status ${gen_rc} ${gen_err}, first line ${gen_table}")
endif()

# Ill-formed UTF-8 and characters outside the table: the same words from both.
foreach(case
    "65;192;128;66"           # an overlong NUL
    "193;191"                 # an overlong U+007F
    "224;128;175"             # an overlong '/'
    "224;144;144"             # an overlong А, a letter code page 866 has
    "240;143;191;191"         # an overlong U+FFFF
    "237;160;128"             # the first surrogate
    "237;191;191"             # the last surrogate
    "244;144;128;128"         # above U+10FFFF
    "247;191;191;191"         # a lead byte past U+10FFFF
    "248;136;128;128"         # a lead byte UTF-8 never has
    "128"                     # a continuation byte alone
    "208;65"                  # a lead byte without its continuation
    "224;160;128"             # U+0800, the first three-byte form
    "244;143;191;191"         # U+10FFFF, the last code point
    "195;169")                # U+00E9, not in code page 866
  string(ASCII ${case} label)
  _tonetab_label_bytes("${label}" lits len bad)
  list(GET bad 0 cmake_words)
  generate("${label}")
  string(REGEX MATCH "which has no ([^\n]*)" words "${gen_err}")
  if(NOT gen_rc EQUAL 2 OR NOT CMAKE_MATCH_1 STREQUAL cmake_words)
    list(APPEND failures "bytes ${case}: configure says \"${cmake_words}\", the generator (${gen_rc}) \"${CMAKE_MATCH_1}\"")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
