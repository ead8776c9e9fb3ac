# The MS-DOS program (cmake/toolchains/msdos.cmake): tonetab.com at the root
# of the build tree, the tool alone (no generator, no tests, no install),
# from TONETAB_DOS_SOURCES. Included by CMakeLists.txt once the settings are
# checked; a setting that cannot work on DOS is refused here, naming the
# rule.

# Every table name (prefix, digits, ".asm") must be a DOS name that means
# the same file on every DOS: 8.3 parts of the characters DOS takes, no
# device name, no longer than a DOS path may be.
set(_tt_dos_devices CON PRN AUX NUL CLOCK$ COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9
                    LPT1 LPT2 LPT3 LPT4 LPT5 LPT6 LPT7 LPT8 LPT9)
function(_tt_dos_refuse rule)
  message(FATAL_ERROR "tonetab: TONETAB_START_PATH = \"${TONETAB_START_PATH}\" is refused for MS-DOS: ${rule}")
endfunction()
function(_tt_dos_check_part part what)
  string(TOUPPER "${part}" upper)
  if(part STREQUAL "." OR part STREQUAL "..")
    return()
  endif()
  if(NOT part MATCHES "^[-A-Za-z0-9_!#$%&'(){}@^`~]+(\\.[-A-Za-z0-9_!#$%&'(){}@^`~]+)?$")
    _tt_dos_refuse("${what} \"${part}\" is not a DOS name (letters, digits and !#$%&'(){}-@^_`~ only, at most one dot)")
  endif()
  string(REGEX MATCH "^[^.]*" base "${part}")
  string(REGEX MATCH "\\..*$" extension "${part}")
  string(LENGTH "${base}" base_len)
  string(LENGTH "${extension}" extension_len)
  if(base_len GREATER 8 OR extension_len GREATER 4)
    _tt_dos_refuse("${what} \"${part}\" is not an 8.3 name (at most 8 characters, a dot and 3 more)")
  endif()
  string(TOUPPER "${base}" upper_base)
  if(upper_base IN_LIST _tt_dos_devices)
    _tt_dos_refuse("${what} \"${part}\" names the DOS device ${upper_base}")
  endif()
endfunction()

set(_tt_dos_path "${TONETAB_START_PATH}")
if(_tt_dos_path MATCHES "^[A-Za-z]:")
  string(SUBSTRING "${_tt_dos_path}" 2 -1 _tt_dos_path)
endif()
string(REPLACE "/" "\\" _tt_dos_path "${_tt_dos_path}")
string(FIND "${_tt_dos_path}" "\\" _tt_dos_slash REVERSE)
math(EXPR _tt_dos_after "${_tt_dos_slash} + 1")
string(SUBSTRING "${_tt_dos_path}" ${_tt_dos_after} -1 _tt_dos_file_prefix)
if(_tt_dos_slash GREATER 0)
  string(SUBSTRING "${_tt_dos_path}" 0 ${_tt_dos_slash} _tt_dos_dirs)
  # (A leading "\" is the root; "\\" would give an empty part, refused.)
  string(REGEX REPLACE "^\\\\" "" _tt_dos_dirs "${_tt_dos_dirs}")
  string(REPLACE "\\" ";" _tt_dos_dir_list "${_tt_dos_dirs}")
  foreach(_tt_dos_dir IN LISTS _tt_dos_dir_list)
    _tt_dos_check_part("${_tt_dos_dir}" "the directory")
  endforeach()
endif()
if(_tt_dos_file_prefix MATCHES "\\.")
  _tt_dos_refuse("the table names would have two dots (\"${_tt_dos_file_prefix}\" before the digits, \".asm\" after)")
endif()
# Every name of the sweep; only the names' lengths and device names depend
# on the frequency, so the first and the last of each length are enough.
if(TONETAB_BEG_FREQ LESS_EQUAL TONETAB_END_FREQ)
  math(EXPR _tt_dos_last "${TONETAB_BEG_FREQ} + (${TONETAB_END_FREQ} - ${TONETAB_BEG_FREQ}) / ${TONETAB_STEP} * ${TONETAB_STEP}")
  foreach(_tt_dos_freq ${TONETAB_BEG_FREQ} ${_tt_dos_last})
    _tt_dos_check_part("${_tt_dos_file_prefix}${_tt_dos_freq}.asm" "the table name")
  endforeach()
  foreach(_tt_dos_freq RANGE 1 9)
    math(EXPR _tt_dos_on_grid "(${_tt_dos_freq} - ${TONETAB_BEG_FREQ}) % ${TONETAB_STEP}")
    if(_tt_dos_freq GREATER_EQUAL TONETAB_BEG_FREQ AND _tt_dos_freq LESS_EQUAL _tt_dos_last AND _tt_dos_on_grid EQUAL 0)
      _tt_dos_check_part("${_tt_dos_file_prefix}${_tt_dos_freq}.asm" "the table name")
    endif()
  endforeach()
  string(LENGTH "${TONETAB_START_PATH}${_tt_dos_last}.asm" _tt_dos_len)
  if(_tt_dos_len GREATER 63)
    _tt_dos_refuse("the table name \"${TONETAB_START_PATH}${_tt_dos_last}.asm\" is longer than the 63 characters of a DOS path")
  endif()
endif()

add_executable(tonetab ${TONETAB_DOS_SOURCES})
target_include_directories(tonetab SYSTEM PRIVATE src/dos/include)
target_include_directories(tonetab PRIVATE src ${CMAKE_CURRENT_BINARY_DIR}/generated)
# 16-bit code for a 386 (its x87 for doubles), with none of the host's
# headers (the runtime's own, src/dos/include, and the compiler's), no
# exceptions, RTTI, unwind tables or guard variables; unused functions
# dropped. The smallest code whatever the build type (after the build
# type's flags, so it wins): the program shares one 64 KB segment with its
# data and stack, and unoptimised code would not fit.
target_compile_options(tonetab PRIVATE -Oz -march=i386 -nostdlibinc -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector -ffunction-sections -fdata-sections
  ${_tt_warnings} -ffp-contract=off)
# The start-up sets the x87 to 53-bit precision; the phase is the integer one.
target_compile_definitions(tonetab PRIVATE TONETAB_MSDOS=1 TONETAB_X87_DOUBLE_PRECISION=1 TONETAB_SOFT_EXTENDED=1)
# A flat image laid out by the DOS program's linker script.
target_link_options(tonetab PRIVATE --gc-sections --oformat=binary -T ${CMAKE_CURRENT_SOURCE_DIR}/src/dos/com.ld)
set_target_properties(tonetab PROPERTIES SUFFIX .com LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/dos/com.ld
  RUNTIME_OUTPUT_DIRECTORY $<1:${CMAKE_CURRENT_BINARY_DIR}>)
message(STATUS "tonetab: MS-DOS program tonetab.com")
