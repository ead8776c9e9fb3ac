# The sweep's settings: checked, then written as one generated header.
#
# tonetab_settings_header(<context> <prefix> <header>) reads the seven values
# from the caller's variables _tt_BEG_FREQ, _tt_END_FREQ, _tt_STEP,
# _tt_DISKRET, _tt_START_PATH, _tt_LABEL and _tt_CONSOLE_ENCODING, refuses
# (a failed configure naming <context>, <prefix><SETTING>, the value and the
# rule) any value that would give a program that loops forever, wraps around,
# overflows one of its fixed buffers or writes a table in mixed encodings,
# and writes <header>. src/Settings.h checks the same rules again when
# compiling. The top-level build calls it with the TONETAB_* cache variables,
# tonetab_add_tables() with the arguments of each call.
include_guard(GLOBAL)

# The limits and tables the checks use, set in the calling function's scope
# (so that they are there wherever tonetab_settings_header is called from).
macro(_tonetab_constants)
  # Limits of the program's fixed buffers (src/Limits.h holds the same).
  # Longest table name the 128-character name buffer holds.
  set(_TONETAB_NAME_MAX 127)
  # Longest label, counted as written into a table: code page 866, each line
  # end as CR LF.
  set(_TONETAB_LABEL_MAX 1024)

  # The largest period whose microseconds fit the period line: periods whose
  # double is below 1e93 s have at most 93 + 6 = 99 digits. A decimal text
  # rounds to such a double exactly when it is at most this midpoint between
  # the largest of them and the next double (a tie goes to the even largest).
  set(_TONETAB_PERIOD_MAX_E10 92)
  set(_TONETAB_PERIOD_MAX_DIGITS
    "999999999999999985481252355961088361504800820607985385156781456515834793160889106984758935552")
  # A decimal text rounds to a nonzero double exactly when it is above 2^-1075
  # (half the smallest subnormal; the tie rounds to zero): its significant
  # digits, the first at 10^-324.
  set(_TONETAB_PERIOD_MIN_E10 -324)
  set(_TONETAB_PERIOD_MIN_DIGITS
    "2470328229206232720882843964341106861825299013071623822127928412503377536351043759326499181808179961898982823477228588654633283551779698981993873980053909390631503565951557022639229085839244910518443593180284993653615250031937045767824921936562366986365848075700158576926990370631192827955855133292783433840935197801553124659726357957462276646527282722005637400648549997709659947045402082816622623785739345073633900796776193057750674017632467360096895134053553745851666113422376667860416215968046191446729184030053005753084904876539171138659164623952491262365388187963623937328042389101867234849766823508986338858792562830275599565752445550725518931369083625477918694866799496832404970582102851318545139621383772282614543769341253209859132766723632812")

  # Code page 866, bytes 0x80..0xFF: the Unicode code point of each.
  set(_TONETAB_CP866
    0x410 0x411 0x412 0x413 0x414 0x415 0x416 0x417 0x418 0x419 0x41a 0x41b 0x41c 0x41d 0x41e 0x41f
    0x420 0x421 0x422 0x423 0x424 0x425 0x426 0x427 0x428 0x429 0x42a 0x42b 0x42c 0x42d 0x42e 0x42f
    0x430 0x431 0x432 0x433 0x434 0x435 0x436 0x437 0x438 0x439 0x43a 0x43b 0x43c 0x43d 0x43e 0x43f
    0x2591 0x2592 0x2593 0x2502 0x2524 0x2561 0x2562 0x2556 0x2555 0x2563 0x2551 0x2557 0x255d 0x255c 0x255b 0x2510
    0x2514 0x2534 0x252c 0x251c 0x2500 0x253c 0x255e 0x255f 0x255a 0x2554 0x2569 0x2566 0x2560 0x2550 0x256c 0x2567
    0x2568 0x2564 0x2565 0x2559 0x2558 0x2552 0x2553 0x256b 0x256a 0x2518 0x250c 0x2588 0x2584 0x258c 0x2590 0x2580
    0x440 0x441 0x442 0x443 0x444 0x445 0x446 0x447 0x448 0x449 0x44a 0x44b 0x44c 0x44d 0x44e 0x44f
    0x401 0x451 0x404 0x454 0x407 0x457 0x40e 0x45e 0xb0 0x2219 0xb7 0x221a 0x2116 0xa4 0x25a0 0xa0)
endmacro()

# Records a refusal in the caller's _tt_refused. (A function, not a macro:
# a macro would read escapes such as \n in the value again.)
function(_tonetab_refuse names value rule)
  message(SEND_ERROR "${_tt_context}: ${names} = \"${value}\" is refused: ${rule}")
  set(_tt_refused TRUE PARENT_SCOPE)
endfunction()

# A whole number from 0 to 65535 in _tt_<name>; sets _tt_<name>_N to its
# value without leading zeros.
macro(_tonetab_check_u16 name)
  set(_tt_v "${_tt_${name}}")
  string(REGEX REPLACE "^0+([0-9])" "\\1" _tt_n "${_tt_v}")
  string(LENGTH "${_tt_n}" _tt_len)
  if(NOT _tt_v MATCHES "^[0-9]+$")
    _tonetab_refuse(${_tt_prefix}${name} "${_tt_v}" "a frequency or step must be a whole number from 0 to 65535")
  elseif(_tt_len GREATER 5 OR _tt_n GREATER 65535)
    _tonetab_refuse(${_tt_prefix}${name} "${_tt_v}"
      "a frequency or step must be a whole number from 0 to 65535 (the sweep is 16-bit)")
  else()
    set(_tt_${name}_N ${_tt_n})
  endif()
endmacro()

# Whether the decimal a = 0.<digits_a> is at most b = 0.<digits_b>.
function(_tonetab_digits_at_most digits_a digits_b out)
  string(LENGTH "${digits_a}" la)
  string(LENGTH "${digits_b}" lb)
  if(la LESS lb)
    math(EXPR pad "${lb} - ${la}")
    string(REPEAT "0" ${pad} zeros)
    string(APPEND digits_a "${zeros}")
  elseif(lb LESS la)
    math(EXPR pad "${la} - ${lb}")
    string(REPEAT "0" ${pad} zeros)
    string(APPEND digits_b "${zeros}")
  endif()
  if(digits_a STRLESS_EQUAL digits_b)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The label as a table holds it: code page 866, "\n" a line end. Sets
# <out_lits> to C string literals of its bytes (line ends still "\n"),
# <out_len> to its length in a table (each line end as CR LF) and <out_bad>
# to the characters code page 866 lacks.
function(_tonetab_label_bytes text out_lits out_len out_bad)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" n)
  set(i 0)
  set(lits "")
  set(len 0)
  set(bad "")
  while(i LESS n)
    string(SUBSTRING "${hex}" ${i} 2 h)
    math(EXPR b "0x${h}")
    math(EXPR i "${i} + 2")
    set(out "")
    if(b LESS 128)
      set(out "${h}")
      set(seq "${h}")
    else()
      # A UTF-8 sequence: its lead byte says how many continuation bytes
      # follow (0x80..0xBF and 0xF8..0xFF lead none); only well-formed ones
      # pass: no overlong form (below the least code point of its length),
      # no surrogate, nothing above U+10FFFF (as src/settings/Utf8.h).
      set(more 0)
      set(cp -1)
      set(least 0)
      if(b GREATER_EQUAL 248)
      elseif(b GREATER_EQUAL 240)
        set(more 3)
        math(EXPR cp "${b} & 7")
        set(least 65536)
      elseif(b GREATER_EQUAL 224)
        set(more 2)
        math(EXPR cp "${b} & 15")
        set(least 2048)
      elseif(b GREATER_EQUAL 192)
        set(more 1)
        math(EXPR cp "${b} & 31")
        set(least 128)
      endif()
      set(seq "${h}")
      foreach(k RANGE 1 ${more})
        if(more EQUAL 0)
          break()
        endif()
        set(c -1)
        if(i LESS n)
          string(SUBSTRING "${hex}" ${i} 2 h)
          math(EXPR c "0x${h}")
        endif()
        if(c LESS 128 OR c GREATER_EQUAL 192)
          set(cp -1)
          break()
        endif()
        math(EXPR i "${i} + 2")
        string(APPEND seq "${h}")
        math(EXPR cp "${cp} * 64 + (${c} & 63)")
      endforeach()
      if(cp LESS least OR (cp GREATER_EQUAL 55296 AND cp LESS_EQUAL 57343) OR cp GREATER 1114111)
        set(cp -1)
      endif()
      if(cp GREATER_EQUAL 0)
        math(EXPR cphex "${cp}" OUTPUT_FORMAT HEXADECIMAL)
        list(FIND _TONETAB_CP866 "${cphex}" at)
        if(at GREATER_EQUAL 0)
          math(EXPR byte "128 + ${at}" OUTPUT_FORMAT HEXADECIMAL)
          string(SUBSTRING "${byte}" 2 2 out)
        endif()
      endif()
    endif()
    if(out STREQUAL "")
      if(cp GREATER_EQUAL 0)
        string(SUBSTRING "${cphex}" 2 -1 cphex)
        string(TOUPPER "${cphex}" cphex)
        list(APPEND bad "U+${cphex}")
      else()
        string(TOUPPER "${seq}" seq)
        string(REGEX REPLACE "(..)" "\\\\x\\1" esc "${seq}")
        list(APPEND bad "bytes ${esc} (not UTF-8)")
      endif()
    else()
      string(APPEND lits "\"\\x${out}\" ")
      math(EXPR len "${len} + 1")
      if(out STREQUAL "0a")
        math(EXPR len "${len} + 1")
      endif()
    endif()
  endwhile()
  set(${out_lits} "${lits}\"\"" PARENT_SCOPE)
  set(${out_len} ${len} PARENT_SCOPE)
  set(${out_bad} "${bad}" PARENT_SCOPE)
endfunction()

# Every byte of a string as a "\xHH" literal of its own, so that no value can
# change the code around it.
function(_tonetab_c_string out value)
  string(HEX "${value}" hex)
  string(REGEX REPLACE "(..)" "\"\\\\x\\1\" " lits "${hex}")
  set(${out} "${lits}\"\"" PARENT_SCOPE)
endfunction()

# Stops the configure, naming <context> and the flag, when <flags> hold one
# that changes the floating-point results the tables depend on.
function(tonetab_refuse_float_flags context flags)
  foreach(flag -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -freciprocal-math
               -ffinite-math-only -fno-signed-zeros -mfpmath=387)
    string(FIND " ${flags} " " ${flag} " at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${context}: ${flag} is refused: it changes the floating-point results the tables depend on")
    endif()
  endforeach()
endfunction()

function(tonetab_settings_header context prefix header)
  _tonetab_constants()
  set(_tt_context "${context}")
  set(_tt_prefix "${prefix}")
  set(_tt_refused FALSE)

  _tonetab_check_u16(BEG_FREQ)
  _tonetab_check_u16(END_FREQ)
  _tonetab_check_u16(STEP)

  if(DEFINED _tt_STEP_N AND _tt_STEP_N EQUAL 0)
    _tonetab_refuse(${prefix}STEP "${_tt_STEP}" "the step must be at least 1, or the sweep never moves on")
  endif()
  if(DEFINED _tt_END_FREQ_N AND DEFINED _tt_STEP_N)
    math(EXPR past_end "${_tt_END_FREQ_N} + ${_tt_STEP_N}")
    if(past_end GREATER 65535)
      _tonetab_refuse("${prefix}END_FREQ + ${prefix}STEP" "${_tt_END_FREQ} + ${_tt_STEP}"
        "the sum must be at most 65535: the 16-bit frequency would wrap around and the sweep would never end")
    endif()
  endif()

  # The sampling period: the text of a C++ floating literal without suffix,
  # that rounds to a positive double whose digits fit the period line.
  set(d "${_tt_DISKRET}")
  set(period_ok FALSE)
  if(d MATCHES "^\\.?([eE]|$)" OR NOT d MATCHES "^([0-9]*)\\.?([0-9]*)([eE]([+-]?)0*([0-9]+))?$")
    _tonetab_refuse(${prefix}DISKRET "${d}" "the sampling period must be a decimal number such as 0.0001, 1e-4 or 2.5E-5")
  else()
    set(digits "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    string(LENGTH "${CMAKE_MATCH_1}" int_len)
    set(exp "${CMAKE_MATCH_5}")
    if(exp STREQUAL "")
      set(exp 0)
    endif()
    set(exp_sign "${CMAKE_MATCH_4}")
    if(NOT exp_sign STREQUAL "-")
      set(exp_sign "+")
    endif()
    string(LENGTH "${exp}" exp_len)
    string(REGEX MATCH "[1-9]" nonzero "${digits}")
    if(nonzero STREQUAL "")
      _tonetab_refuse(${prefix}DISKRET "${d}" "the sampling period must be a positive number")
    elseif(exp_len GREATER 6)
      _tonetab_refuse(${prefix}DISKRET "${d}"
        "the sampling period must round to a positive finite double (its exponent is out of range)")
    else()
      # The value is 0.<sig> * 10^(e10 + 1): e10 is the decimal exponent of
      # its first significant digit, sig its significant digits.
      string(FIND "${digits}" "${nonzero}" first)
      math(EXPR e10 "${int_len} - 1 - ${first} ${exp_sign} ${exp}")
      string(SUBSTRING "${digits}" ${first} -1 sig)
      string(REGEX REPLACE "0+$" "" sig "${sig}")
      set(too_small FALSE)
      set(too_large FALSE)
      if(e10 LESS _TONETAB_PERIOD_MIN_E10)
        set(too_small TRUE)
      elseif(e10 EQUAL _TONETAB_PERIOD_MIN_E10)
        _tonetab_digits_at_most("${sig}" "${_TONETAB_PERIOD_MIN_DIGITS}" too_small)
      endif()
      if(e10 GREATER _TONETAB_PERIOD_MAX_E10)
        set(too_large TRUE)
      elseif(e10 EQUAL _TONETAB_PERIOD_MAX_E10)
        _tonetab_digits_at_most("${sig}" "${_TONETAB_PERIOD_MAX_DIGITS}" fits)
        if(NOT fits)
          set(too_large TRUE)
        endif()
      endif()
      if(too_small)
        _tonetab_refuse(${prefix}DISKRET "${d}"
          "the sampling period rounds to zero as a double (it must be above 2^-1075, about 2.4703e-324 s)")
      elseif(too_large)
        _tonetab_refuse(${prefix}DISKRET "${d}"
          "the sampling period must round to a double below 1e93 s (at most 9.99999999999999985e92 s), or its microseconds would not fit the period line's 128-character buffer")
      else()
        set(period_ok TRUE)
      endif()
    endif()
  endif()

  # The longest table name is the path, the digits of the highest frequency and ".asm".
  if(DEFINED _tt_END_FREQ_N)
    string(LENGTH "${_tt_START_PATH}" path_len)
    string(LENGTH "${_tt_END_FREQ_N}" freq_len)
    math(EXPR name_len "${path_len} + ${freq_len} + 4")
    if(name_len GREATER _TONETAB_NAME_MAX)
      _tonetab_refuse(${prefix}START_PATH "${_tt_START_PATH}"
        "the path is ${path_len} bytes long, so the longest table name would be ${name_len} bytes; at most ${_TONETAB_NAME_MAX} fit")
    endif()
  endif()

  # The label goes into every table, which is code page 866 throughout.
  string(REPLACE "\\n" "\n" label_text "${_tt_LABEL}")
  _tonetab_label_bytes("${label_text}" label_lits label_len label_bad)
  if(NOT label_bad STREQUAL "")
    string(REPLACE ";" ", " label_bad "${label_bad}")
    _tonetab_refuse(${prefix}LABEL "${_tt_LABEL}"
      "the label goes into tables in code page 866, which has no ${label_bad}")
  elseif(label_len GREATER _TONETAB_LABEL_MAX)
    _tonetab_refuse(${prefix}LABEL "${_tt_LABEL}"
      "the label is ${label_len} bytes long as written into a table (each line end as CR LF); at most ${_TONETAB_LABEL_MAX} fit")
  endif()

  if(_tt_CONSOLE_ENCODING STREQUAL "cp866")
    set(console_utf8 false)
  elseif(_tt_CONSOLE_ENCODING STREQUAL "utf-8")
    set(console_utf8 true)
  else()
    _tonetab_refuse(${prefix}CONSOLE_ENCODING "${_tt_CONSOLE_ENCODING}" "the console encoding must be cp866 or utf-8")
  endif()

  if(_tt_refused)
    message(FATAL_ERROR "${context}: the settings above were refused; nothing is generated")
  endif()

  # Aliasing: a frequency at or above half the sampling rate, 2 * f * period >= 1.
  # Worked out on the first twelve significant digits of the period, which is
  # close enough for a warning.
  if(_tt_BEG_FREQ_N LESS_EQUAL _tt_END_FREQ_N)
    math(EXPR last "${_tt_BEG_FREQ_N} + (${_tt_END_FREQ_N} - ${_tt_BEG_FREQ_N}) / ${_tt_STEP_N} * ${_tt_STEP_N}")
    string(SUBSTRING "${sig}" 0 12 mant)
    string(LENGTH "${mant}" mant_len)
    # value ~= mant * 10^(e10 - mant_len + 1)
    math(EXPR scale "${e10} - ${mant_len} + 1")
    math(EXPR lhs "2 * ${last} * ${mant}")
    set(alias FALSE)
    if(last GREATER 0)
      if(scale GREATER_EQUAL 0)
        set(alias TRUE)
      elseif(scale GREATER_EQUAL -18)
        math(EXPR neg "-(${scale})")
        string(REPEAT "0" ${neg} zeros)
        if(neg LESS 18 AND lhs GREATER_EQUAL "1${zeros}")
          set(alias TRUE)
        endif()
      endif()
    endif()
    if(alias)
      message(WARNING "${context}: the sweep reaches ${last} Hz, at or above half the sampling rate "
        "1/(2 * ${prefix}DISKRET) with ${prefix}DISKRET = ${_tt_DISKRET}: those tones alias")
    endif()
  endif()

  set(TONETAB_GEN_LABEL "${label_lits}")
  _tonetab_c_string(TONETAB_GEN_START_PATH "${_tt_START_PATH}")
  set(TONETAB_GEN_BEG_FREQ ${_tt_BEG_FREQ_N})
  set(TONETAB_GEN_END_FREQ ${_tt_END_FREQ_N})
  set(TONETAB_GEN_STEP ${_tt_STEP_N})
  # A period written without point or exponent ("1", "0100") is still a
  # decimal floating value, not an integer (or octal) literal.
  set(TONETAB_GEN_DISKRET "${_tt_DISKRET}")
  if(NOT TONETAB_GEN_DISKRET MATCHES "[.eE]")
    string(APPEND TONETAB_GEN_DISKRET ".0")
  endif()
  set(TONETAB_GEN_CONSOLE_UTF8 ${console_utf8})
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tonetab_settings.h.in" "${header}" @ONLY)
endfunction()
