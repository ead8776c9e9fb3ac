# The sweep's settings, chosen when the program is built.
#
# Every setting is a cache variable. Each value is checked here and refused
# (a failed configure naming the variable, the value and the rule) when it
# would give a program that loops forever, wraps around or overflows one of
# its fixed buffers. The accepted values reach the code through one generated
# header, ${CMAKE_CURRENT_BINARY_DIR}/generated/tonetab_settings.h, and
# src/Settings.h checks the same rules again when compiling.

set(TONETAB_BEG_FREQ 1480 CACHE STRING "First frequency of the sweep, Hz (whole number 0..65535)")
set(TONETAB_END_FREQ 1550 CACHE STRING "Last frequency of the sweep, Hz, inclusive (whole number 0..65535)")
set(TONETAB_STEP 1 CACHE STRING "Increment between frequencies, Hz (whole number 1..65535)")
set(TONETAB_DISKRET 0.0001 CACHE STRING "Sampling period, seconds (a decimal number such as 0.0001 or 1e-4)")
set(TONETAB_START_PATH "" CACHE STRING "Prefix put before every table file name, taken as it stands")
set(TONETAB_LABEL "F_1477:\\n" CACHE STRING "First line(s) of every table file; the two characters \\n stand for a line end")
set(TONETAB_CONSOLE_ENCODING cp866 CACHE STRING "Encoding of the Russian console texts: cp866 or utf-8")
set_property(CACHE TONETAB_CONSOLE_ENCODING PROPERTY STRINGS cp866 utf-8)

# Longest name the program's 128-character name buffer holds.
set(_tonetab_name_max 127)
# Most period digits the 128-character buffer of the period line holds:
# 22 bytes of text before them, 6 after (" мкс" and CR LF) and the NUL.
set(_tonetab_period_digits_max 99)

set(_tonetab_refused FALSE)
macro(_tonetab_refuse vars value rule)
  message(SEND_ERROR "tonetab: ${vars} = \"${value}\" is refused: ${rule}")
  set(_tonetab_refused TRUE)
endmacro()

# A whole number from 0 to 65535; sets <var>_N to its value without leading zeros.
function(_tonetab_check_u16 var)
  set(v "${${var}}")
  if(NOT v MATCHES "^[0-9]+$")
    _tonetab_refuse(${var} "${v}" "a frequency or step must be a whole number from 0 to 65535")
    set(_tonetab_refused TRUE PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^0+([0-9])" "\\1" n "${v}")
  string(LENGTH "${n}" len)
  if(len GREATER 5 OR n GREATER 65535)
    _tonetab_refuse(${var} "${v}" "a frequency or step must be a whole number from 0 to 65535 (the sweep is 16-bit)")
    set(_tonetab_refused TRUE PARENT_SCOPE)
    return()
  endif()
  set(${var}_N ${n} PARENT_SCOPE)
endfunction()

_tonetab_check_u16(TONETAB_BEG_FREQ)
_tonetab_check_u16(TONETAB_END_FREQ)
_tonetab_check_u16(TONETAB_STEP)

if(DEFINED TONETAB_STEP_N AND TONETAB_STEP_N EQUAL 0)
  _tonetab_refuse(TONETAB_STEP "${TONETAB_STEP}" "the step must be at least 1, or the sweep never moves on")
endif()
if(DEFINED TONETAB_END_FREQ_N AND DEFINED TONETAB_STEP_N)
  math(EXPR _tonetab_past_end "${TONETAB_END_FREQ_N} + ${TONETAB_STEP_N}")
  if(_tonetab_past_end GREATER 65535)
    _tonetab_refuse("TONETAB_END_FREQ + TONETAB_STEP" "${TONETAB_END_FREQ} + ${TONETAB_STEP}"
      "the sum must be at most 65535: the 16-bit frequency would wrap around and the sweep would never end")
  endif()
endif()

# The sampling period: the text of a C++ floating literal without suffix,
# positive, and small enough that its digits fit the period line.
set(_tonetab_d "${TONETAB_DISKRET}")
if(_tonetab_d MATCHES "^\\.?([eE]|$)" OR
   NOT _tonetab_d MATCHES "^([0-9]*)\\.?([0-9]*)([eE]([+-]?)0*([0-9]+))?$")
  _tonetab_refuse(TONETAB_DISKRET "${_tonetab_d}"
    "the sampling period must be a decimal number such as 0.0001, 1e-4 or 2.5E-5")
else()
  set(_tonetab_digits "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  string(LENGTH "${CMAKE_MATCH_1}" _tonetab_int_len)
  set(_tonetab_exp "${CMAKE_MATCH_5}")
  if("${_tonetab_exp}" STREQUAL "")
    set(_tonetab_exp 0)
  endif()
  set(_tonetab_exp_sign "${CMAKE_MATCH_4}")
  if(NOT _tonetab_exp_sign STREQUAL "-")
    set(_tonetab_exp_sign "+")
  endif()
  string(LENGTH "${_tonetab_exp}" _tonetab_exp_len)
  string(REGEX MATCH "[1-9]" _tonetab_nonzero "${_tonetab_digits}")
  if(_tonetab_nonzero STREQUAL "")
    _tonetab_refuse(TONETAB_DISKRET "${_tonetab_d}" "the sampling period must be a positive number")
  elseif(_tonetab_exp_len GREATER 6)
    _tonetab_refuse(TONETAB_DISKRET "${_tonetab_d}"
      "the sampling period must be a positive finite double (its exponent is out of range)")
  else()
    # Decimal exponent E of the value: 10^E <= value < 10^(E+1).
    string(FIND "${_tonetab_digits}" "${_tonetab_nonzero}" _tonetab_first)
    math(EXPR _tonetab_e10 "${_tonetab_int_len} - 1 - ${_tonetab_first} ${_tonetab_exp_sign} ${_tonetab_exp}")
    math(EXPR _tonetab_e10_max "${_tonetab_period_digits_max} - 7")
    if(_tonetab_e10 LESS -323)
      _tonetab_refuse(TONETAB_DISKRET "${_tonetab_d}"
        "the sampling period must be a positive finite double (this one rounds to zero)")
    elseif(_tonetab_e10 GREATER _tonetab_e10_max)
      _tonetab_refuse(TONETAB_DISKRET "${_tonetab_d}"
        "the sampling period must be below 1e${_tonetab_e10_max} s, or its microseconds would not fit the period line's 128-character buffer")
    endif()
  endif()
endif()

# The longest table name is the path, the digits of the highest frequency and ".asm".
if(DEFINED TONETAB_END_FREQ_N)
  string(LENGTH "${TONETAB_START_PATH}" _tonetab_path_len)
  string(LENGTH "${TONETAB_END_FREQ_N}" _tonetab_freq_len)
  math(EXPR _tonetab_name_len "${_tonetab_path_len} + ${_tonetab_freq_len} + 4")
  if(_tonetab_name_len GREATER _tonetab_name_max)
    _tonetab_refuse(TONETAB_START_PATH "${TONETAB_START_PATH}"
      "the path is ${_tonetab_path_len} bytes long, so the longest table name would be ${_tonetab_name_len} characters; at most ${_tonetab_name_max} fit")
  endif()
endif()

if(TONETAB_CONSOLE_ENCODING STREQUAL "cp866")
  set(_tonetab_console_utf8 false)
elseif(TONETAB_CONSOLE_ENCODING STREQUAL "utf-8")
  set(_tonetab_console_utf8 true)
else()
  _tonetab_refuse(TONETAB_CONSOLE_ENCODING "${TONETAB_CONSOLE_ENCODING}" "the console encoding must be cp866 or utf-8")
endif()

if(_tonetab_refused)
  message(FATAL_ERROR "tonetab: the settings above were refused; nothing is generated")
endif()

# Aliasing: a frequency at or above half the sampling rate, 2 * f * Diskret >= 1.
# Worked out on the first twelve significant digits of the period, which is
# close enough for a warning.
if(TONETAB_BEG_FREQ_N LESS_EQUAL TONETAB_END_FREQ_N)
  math(EXPR _tonetab_last
    "${TONETAB_BEG_FREQ_N} + (${TONETAB_END_FREQ_N} - ${TONETAB_BEG_FREQ_N}) / ${TONETAB_STEP_N} * ${TONETAB_STEP_N}")
  string(SUBSTRING "${_tonetab_digits}" ${_tonetab_first} 12 _tonetab_mant)
  string(LENGTH "${_tonetab_mant}" _tonetab_mant_len)
  # value ~= mant * 10^(E - mant_len + 1)
  math(EXPR _tonetab_scale "${_tonetab_e10} - ${_tonetab_mant_len} + 1")
  math(EXPR _tonetab_lhs "2 * ${_tonetab_last} * ${_tonetab_mant}")
  set(_tonetab_alias FALSE)
  if(_tonetab_last GREATER 0)
    if(_tonetab_scale GREATER_EQUAL 0)
      set(_tonetab_alias TRUE)
    elseif(_tonetab_scale GREATER_EQUAL -18)
      math(EXPR _tonetab_neg "-(${_tonetab_scale})")
      string(REPEAT "0" ${_tonetab_neg} _tonetab_zeros)
      if(_tonetab_neg LESS 18 AND _tonetab_lhs GREATER_EQUAL "1${_tonetab_zeros}")
        set(_tonetab_alias TRUE)
      endif()
    endif()
  endif()
  if(_tonetab_alias)
    message(WARNING "tonetab: the sweep reaches ${_tonetab_last} Hz, at or above half the sampling rate "
      "1/(2 * TONETAB_DISKRET) with TONETAB_DISKRET = ${TONETAB_DISKRET}: those tones alias")
  endif()
endif()

# Every byte of a string setting as a "\xHH" literal of its own, so that no
# value can change the code around it.
function(_tonetab_c_string out value)
  string(HEX "${value}" hex)
  string(REGEX REPLACE "(..)" "\"\\\\x\\1\" " lits "${hex}")
  set(${out} "${lits}\"\"" PARENT_SCOPE)
endfunction()

string(REPLACE "\\n" "\n" _tonetab_label_text "${TONETAB_LABEL}")
_tonetab_c_string(TONETAB_GEN_LABEL "${_tonetab_label_text}")
_tonetab_c_string(TONETAB_GEN_START_PATH "${TONETAB_START_PATH}")
set(TONETAB_GEN_BEG_FREQ ${TONETAB_BEG_FREQ_N})
set(TONETAB_GEN_END_FREQ ${TONETAB_END_FREQ_N})
set(TONETAB_GEN_STEP ${TONETAB_STEP_N})
# A period written without point or exponent ("1", "0100") is still a
# decimal floating value, not an integer (or octal) literal.
set(TONETAB_GEN_DISKRET "${TONETAB_DISKRET}")
if(NOT TONETAB_GEN_DISKRET MATCHES "[.eE]")
  string(APPEND TONETAB_GEN_DISKRET ".0")
endif()
set(TONETAB_GEN_CONSOLE_UTF8 ${_tonetab_console_utf8})
configure_file(${CMAKE_CURRENT_LIST_DIR}/tonetab_settings.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/tonetab_settings.h @ONLY)

message(STATUS "tonetab: frequencies ${TONETAB_BEG_FREQ_N}..${TONETAB_END_FREQ_N} Hz, step ${TONETAB_STEP_N} Hz")
message(STATUS "tonetab: sampling period ${TONETAB_DISKRET} s")
message(STATUS "tonetab: table name prefix \"${TONETAB_START_PATH}\"")
message(STATUS "tonetab: label \"${TONETAB_LABEL}\"")
message(STATUS "tonetab: console encoding ${TONETAB_CONSOLE_ENCODING}")
