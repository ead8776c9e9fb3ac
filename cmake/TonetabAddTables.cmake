# tonetab_add_tables(<name> [BEG_FREQ n] [END_FREQ n] [STEP n] [DISKRET text]
#                    [LABEL text] [CONSOLE_ENCODING cp866|utf-8]
#                    [FORMAT db|gas|c|bin] [OUTPUT_DIR dir] [RESPONSE] [DURABLE ON|OFF]
#                    [C_ATTRIBUTES text] [C_INCLUDE header] [SECTION name] [ALIGN n] [GLOBAL]
#                    [PROGRAM_MEMORY ON|OFF])
#
#   <name>            the set: an interface library to link
#                     (target_link_libraries(firmware PRIVATE <name>))
#   BEG_FREQ ..       the sweep's settings (the tool's defaults, the console
#     CONSOLE_ENCODING  UTF-8); in LABEL, @FREQ@ stands for each frequency
#   FORMAT            db (N.asm), gas (N.s), c (N.h and N.c) or bin (N.bin),
#                     and the set's index: index.h, and index.c or index.s
#   OUTPUT_DIR        default ${CMAKE_CURRENT_BINARY_DIR}/tonetab/<name>
#   RESPONSE          the response of the tables beside them (TonetabResponse.cmake)
#   DURABLE           every table on stable storage before the build goes on (OFF)
#   C_ATTRIBUTES, C_INCLUDE  c: after every table's declarator (PROGMEM), and a
#                     header every table header includes first (avr/pgmspace.h)
#   SECTION, ALIGN    c and gas: where every table goes
#   GLOBAL            gas: the tables' symbols global
#   PROGRAM_MEMORY    c: the tables in AVR program memory (C_ATTRIBUTES PROGMEM,
#                     C_INCLUDE avr/pgmspace.h unless given) and the detector
#                     of the targets that get the set reading them there
#
# The parent of OUTPUT_DIR is an include directory of the set (for #include
# and for GNU as's .include and .incbin), so that sources name a table with
# its set: #include "<name>/1000.h", .incbin "<name>/1500.bin". A target that
# gets exactly one set (directly or through any chain of libraries) may also
# name its tables bare ("1000.h").
#
# The set's sources (N.c and index.c; index.s where the project has ASM),
# and the detector's where the project has C, are compiled in every
# executable or shared library that gets the set, with that target's own
# flags (TonetabDependencies.cmake). The index's names start with the set's
# name (characters other than letters, digits and _ as _): <name>_tables,
# <name>_freqs, <name>_COUNT ... Target properties: TONETAB_FILES (the
# tables), TONETAB_SOURCES (the sources compiled), TONETAB_INDEX_FILES.
#
# Every setting is checked while configuring by the generator that writes
# the tables (its --list), whichever route brought tonetab in, and a refusal
# names the call and gives the generator's own words. One generator serves
# every set of a build: one given as TONETAB_GENERATOR, an installed one
# (find_package(tonetab)), a tonetab-generate of this version found on the
# PATH (TONETAB_FIND_GENERATOR), or else one built from this source tree
# for the build host while configuring (TonetabHostBuild.cmake).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TonetabResponse.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TonetabDependencies.cmake)
if(PROJECT_NAME STREQUAL "tonetab" AND PROJECT_VERSION)
  set_property(GLOBAL PROPERTY _TONETAB_VERSION "${PROJECT_VERSION}")
endif()

set(TONETAB_GENERATOR "" CACHE FILEPATH
  "A tonetab-generate program for tonetab_add_tables() to use instead of building one")
option(TONETAB_FIND_GENERATOR
  "Let tonetab_add_tables() use a tonetab-generate of the same version found on the PATH instead of building one" ON)

# Writes content to path only when it differs, so that what depends on the
# file is not redone for nothing.
function(_tonetab_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

# A tonetab-generate on the PATH whose --version is this tree's: sets <out>
# to it, or to "".
function(_tonetab_found_generator out)
  set(${out} "" PARENT_SCOPE)
  get_property(version GLOBAL PROPERTY _TONETAB_VERSION)
  if(NOT TONETAB_FIND_GENERATOR OR version STREQUAL "")
    return()
  endif()
  find_program(TONETAB_FOUND_GENERATOR tonetab-generate NO_CMAKE_FIND_ROOT_PATH)
  if(NOT TONETAB_FOUND_GENERATOR)
    return()
  endif()
  execute_process(COMMAND "${TONETAB_FOUND_GENERATOR}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_QUIET)
  string(STRIP "${said}" said)
  if(rc EQUAL 0 AND said STREQUAL "tonetab-generate ${version}")
    get_property(told GLOBAL PROPERTY _TONETAB_TOLD_FOUND)
    if(NOT told)
      set_property(GLOBAL PROPERTY _TONETAB_TOLD_FOUND TRUE)
      message(STATUS "tonetab: using ${TONETAB_FOUND_GENERATOR} (${said}); TONETAB_FIND_GENERATOR=OFF builds one")
    endif()
    set(${out} "${TONETAB_FOUND_GENERATOR}" PARENT_SCOPE)
  endif()
endfunction()

# The response program and a target that makes it (or ""): the one the
# cache variable TONETAB_RESPONSE names, the installed tonetab::response,
# this source tree's own where it builds for this host, or else the one the
# build makes for the build host (target tonetab_host_response).
function(_tonetab_response_program program_out target_out)
  set(${target_out} "" PARENT_SCOPE)
  if(NOT "${TONETAB_RESPONSE}" STREQUAL "")
    set(${program_out} "${TONETAB_RESPONSE}" PARENT_SCOPE)
  elseif(TARGET tonetab::response)
    set(${program_out} "$<TARGET_FILE:tonetab::response>" PARENT_SCOPE)
  elseif(TARGET tonetab-response AND NOT CMAKE_CROSSCOMPILING)
    set(${program_out} "$<TARGET_FILE:tonetab-response>" PARENT_SCOPE)
    set(${target_out} tonetab-response PARENT_SCOPE)
  else()
    include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabHostBuild.cmake")
    _tonetab_host_response(program)
    set(${program_out} "${program}" PARENT_SCOPE)
    set(${target_out} tonetab_host_response PARENT_SCOPE)
  endif()
endfunction()

# The one generator of the build, found or built once, while configuring
# (every set's settings are checked by it): the one TONETAB_GENERATOR names,
# the installed tonetab::generate, a tonetab-generate of this version on the
# PATH, or else one built now from this source tree for the build host.
function(_tonetab_generator out)
  get_property(program GLOBAL PROPERTY _TONETAB_GENERATOR_PROGRAM)
  if("${program}" STREQUAL "")
    if(NOT "${TONETAB_GENERATOR}" STREQUAL "")
      set(program "${TONETAB_GENERATOR}")
    elseif(TARGET tonetab::generate)
      get_target_property(program tonetab::generate IMPORTED_LOCATION)
    else()
      _tonetab_found_generator(program)
    endif()
    if("${program}" STREQUAL "")
      include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabHostBuild.cmake")
      _tonetab_host_generator_now(program)
    endif()
    set_property(GLOBAL PROPERTY _TONETAB_GENERATOR_PROGRAM "${program}")
  endif()
  set(${out} "${program}" PARENT_SCOPE)
endfunction()

# The keywords, in the calling function's scope (wherever it is called
# from): flags, then those with one value (settings first), and the
# generator's option of each keyword that passes a value on.
macro(_tonetab_keywords)
  set(_TONETAB_FLAGS RESPONSE GLOBAL)
  set(_TONETAB_SETTINGS BEG_FREQ END_FREQ STEP DISKRET LABEL CONSOLE_ENCODING)
  set(_TONETAB_VALUES ${_TONETAB_SETTINGS} FORMAT OUTPUT_DIR DURABLE PROGRAM_MEMORY
    C_ATTRIBUTES C_INCLUDE SECTION ALIGN)
  set(_TONETAB_OPTION_FORMAT --format)
  set(_TONETAB_OPTION_C_ATTRIBUTES --c-attributes)
  set(_TONETAB_OPTION_C_INCLUDE --c-include)
  set(_TONETAB_OPTION_SECTION --section)
  set(_TONETAB_OPTION_ALIGN --align)
endmacro()

# Parse: what CMake alone knows of a call (T_* of the caller): unknown or
# empty keywords, a name that cannot be a target or is taken, DURABLE and
# PROGRAM_MEMORY as booleans. Sets, in the caller, _tt_<KEYWORD> for every
# value keyword with its default where not given, _tt_out (OUTPUT_DIR made
# absolute) and _tt_index (the index's prefix); _tt_refused on a refusal.
function(_tonetab_parse name context)
  set(refuse "")
  if(T_UNPARSED_ARGUMENTS)
    set(refuse "unknown arguments: ${T_UNPARSED_ARGUMENTS}")
  elseif(T_KEYWORDS_MISSING_VALUES)
    set(refuse "${T_KEYWORDS_MISSING_VALUES} given without a value")
  elseif(NOT name MATCHES "^[A-Za-z0-9_.+-]+$")
    set(refuse "\"${name}\" cannot name a set: a target name of letters, digits and _.+- is needed")
  elseif(TARGET ${name} OR TARGET ${name}_tables OR name MATCHES "^(tonetab|tonetab_core|tonetab-generate|tonetab-response|tonetab_response|tonetab_host_response|tonetab_detector|tonetab_detector_usage)$")
    set(refuse "the name \"${name}\" is taken (by another set or target)")
  endif()
  include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabDefaults.cmake")
  set(TONETAB_DEFAULT_CONSOLE_ENCODING utf-8)  # a build log is UTF-8
  set(TONETAB_DEFAULT_FORMAT db)
  set(TONETAB_DEFAULT_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/tonetab/${name}")
  set(TONETAB_DEFAULT_DURABLE OFF)
  set(TONETAB_DEFAULT_PROGRAM_MEMORY OFF)
  if(T_PROGRAM_MEMORY)
    # AVR program memory: the tables PROGMEM, and the detector reading them so.
    set(TONETAB_DEFAULT_C_ATTRIBUTES PROGMEM)
    set(TONETAB_DEFAULT_C_INCLUDE avr/pgmspace.h)
  endif()
  foreach(keyword IN LISTS _TONETAB_VALUES)
    if(DEFINED T_${keyword})
      set(_tt_${keyword} "${T_${keyword}}" PARENT_SCOPE)
    else()
      set(_tt_${keyword} "${TONETAB_DEFAULT_${keyword}}" PARENT_SCOPE)
    endif()
  endforeach()
  foreach(keyword DURABLE PROGRAM_MEMORY)
    if(DEFINED T_${keyword} AND NOT T_${keyword} MATCHES "^(ON|OFF|on|off|TRUE|FALSE|YES|NO|1|0)$")
      set(refuse "${keyword} = \"${T_${keyword}}\" is refused: it is ON or OFF")
    endif()
  endforeach()
  if(T_PROGRAM_MEMORY AND NOT "${T_FORMAT}" STREQUAL "c")
    set(refuse "PROGRAM_MEMORY is for FORMAT c")
  endif()
  get_filename_component(out "${TONETAB_DEFAULT_OUTPUT_DIR}" ABSOLUTE)
  if(DEFINED T_OUTPUT_DIR)
    get_filename_component(out "${T_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  set(_tt_out "${out}" PARENT_SCOPE)
  # The index's prefix: the name as a C identifier.
  string(REGEX REPLACE "[^A-Za-z0-9_]" "_" index "${name}")
  if(index MATCHES "^[0-9]")
    set(index "_${index}")
  endif()
  set(_tt_index "${index}" PARENT_SCOPE)
  if(NOT refuse STREQUAL "")
    message(SEND_ERROR "${context}: ${refuse}")
    set(_tt_refused TRUE PARENT_SCOPE)
  endif()
endfunction()

# Check: the generator's arguments (_tt_args, values with ";" escaped), and
# the generator itself asked, with --list, whether it takes them: every rule
# of the settings, the formats and the placement is the generator's, in
# every route, with its own words. Sets _tt_generator and _tt_listed (the
# names it would write, one a line); _tt_refused on a refusal.
function(_tonetab_check context)
  set(args --freq-mark "@FREQ@" --keep-unchanged --quiet --index "${_tt_index}")
  foreach(keyword FORMAT C_ATTRIBUTES C_INCLUDE SECTION ALIGN)
    if(DEFINED T_${keyword} OR (keyword MATCHES "^C_" AND T_PROGRAM_MEMORY) OR keyword STREQUAL "FORMAT")
      string(REPLACE ";" "\\;" value "${_tt_${keyword}}")
      list(APPEND args ${_TONETAB_OPTION_${keyword}} "${value}")
    endif()
  endforeach()
  if(T_GLOBAL)
    list(APPEND args --global on)
  endif()
  if(_tt_DURABLE)
    list(APPEND args --durable on)
  else()
    list(APPEND args --durable off)
  endif()
  _tonetab_generator(generator)
  execute_process(COMMAND "${generator}" --beg-freq "${_tt_BEG_FREQ}" --end-freq "${_tt_END_FREQ}"
    --step "${_tt_STEP}" --diskret "${_tt_DISKRET}" --label "${_tt_LABEL}"
    --console-encoding "${_tt_CONSOLE_ENCODING}" ${args} --list
    RESULT_VARIABLE rc OUTPUT_VARIABLE listed ERROR_VARIABLE why)
  if(NOT rc EQUAL 0)
    string(STRIP "${why}" why)
    if(why STREQUAL "")
      set(why "${generator} failed: ${rc}")
    endif()
    message(SEND_ERROR "${context}: ${why}")
    set(_tt_refused TRUE PARENT_SCOPE)
  endif()
  set(_tt_args "${args}" PARENT_SCOPE)
  set(_tt_generator "${generator}" PARENT_SCOPE)
  set(_tt_listed "${listed}" PARENT_SCOPE)
endfunction()

# List: the generator's list sorted by what the build does with each file.
# The tables (_tt_files: N.asm, N.s, N.h or N.bin), the index (_tt_index_files:
# index.*), the sources compiled in a target that gets the set (_tt_sources:
# every .c, and index.s where the project has ASM) and every name the set
# writes (_tt_names, the response's included, for clashes between sets). A
# new format needs nothing here unless it writes sources of its own.
function(_tonetab_list)
  string(REGEX REPLACE "\r?\n$" "" listed "${_tt_listed}")
  string(REGEX REPLACE "\r?\n" ";" names "${listed}")
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  foreach(kind files index_files sources)
    set(${kind} "")
  endforeach()
  foreach(n IN LISTS names)
    if(n MATCHES "^index\\.")
      list(APPEND index_files "${_tt_out}/${n}")
    elseif(NOT n MATCHES "\\.c$")
      list(APPEND files "${_tt_out}/${n}")
    endif()
    if(n MATCHES "\\.c$" OR (n STREQUAL "index.s" AND "ASM" IN_LIST languages))
      list(APPEND sources "${_tt_out}/${n}")
    endif()
  endforeach()
  if(T_RESPONSE)
    list(FIND names index.h at)
    list(INSERT names ${at} response.csv response.svg)
  endif()
  foreach(kind files index_files sources names)
    set(_tt_${kind} "${${kind}}" PARENT_SCOPE)
  endforeach()
endfunction()

# Register: the set among the build's sets, unless its files or its index's
# names would meet another set's (one directory with a name both write, one
# directory inside the other, one index prefix); _tt_refused on a refusal.
function(_tonetab_register name context)
  get_property(owner GLOBAL PROPERTY _TONETAB_INDEX_${_tt_index})
  if(owner)
    message(SEND_ERROR "${context}: the index of this set would be named ${_tt_index}, as the set ${owner}'s is")
    set(_tt_refused TRUE PARENT_SCOPE)
    return()
  endif()
  get_property(others GLOBAL PROPERTY _TONETAB_SETS)
  foreach(other IN LISTS others)
    get_property(other_dir GLOBAL PROPERTY _TONETAB_SET_DIR_${other})
    get_property(other_names GLOBAL PROPERTY _TONETAB_SET_NAMES_${other})
    string(FIND "${_tt_out}/" "${other_dir}/" in_other)
    string(FIND "${other_dir}/" "${_tt_out}/" other_in)
    set(refuse "")
    if(other_dir STREQUAL _tt_out)
      foreach(n IN LISTS _tt_names)
        if(n IN_LIST other_names AND refuse STREQUAL "")
          set(refuse "OUTPUT_DIR \"${_tt_out}\" is also the directory of the set ${other}, and both would write ${n}")
        endif()
      endforeach()
    elseif(in_other EQUAL 0 OR other_in EQUAL 0)
      set(refuse "OUTPUT_DIR \"${_tt_out}\" and the directory of the set ${other} (\"${other_dir}\") lie one inside the other")
    endif()
    if(NOT refuse STREQUAL "")
      message(SEND_ERROR "${context}: ${refuse}")
      set(_tt_refused TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY _TONETAB_SETS ${name})
  set_property(GLOBAL PROPERTY _TONETAB_SET_DIR_${name} "${_tt_out}")
  set_property(GLOBAL PROPERTY _TONETAB_SET_NAMES_${name} "${_tt_names}")
  set_property(GLOBAL PROPERTY _TONETAB_INDEX_${_tt_index} ${name})
endfunction()

# The build step's settings script and list of files (written only when
# they change: the step runs again when they do).
function(_tonetab_step_inputs name work)
  set(script "")
  foreach(setting IN LISTS _TONETAB_SETTINGS)
    string(LENGTH "${_tt_${setting}}" length)
    string(REPEAT "=" ${length} level)  # a bracket no value can close
    string(APPEND script "set(${setting} [=${level}[${_tt_${setting}}]=${level}])\n")
  endforeach()
  string(APPEND script "set(OPTIONS")
  foreach(arg IN LISTS _tt_args)
    string(LENGTH "${arg}" length)
    string(REPEAT "=" ${length} level)
    string(APPEND script " [=${level}[${arg}]=${level}]")
  endforeach()
  string(APPEND script ")\nset(SET_NAME [[${name}]])\n")
  _tonetab_write_if_changed("${work}/settings.cmake" "${script}")
  set(all ${_tt_files} ${_tt_sources} ${_tt_index_files})
  list(REMOVE_DUPLICATES all)
  string(REPLACE ";" "\n" listing "${all}")
  _tonetab_write_if_changed("${work}/tables.txt" "${listing}\n")
endfunction()

# Targets: <name>_tables, the step that writes the set at every build (and
# does nothing while every file is as written: a table deleted or edited by
# hand is written again), and <name>, the interface library a firmware
# links: the include directories, the detector, and the properties the
# deferred walk (TonetabDependencies.cmake) compiles the sources by.
function(_tonetab_targets name context)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/tonetab-${name}")
  _tonetab_step_inputs(${name} "${work}")
  set(_tt_written ${_tt_files} ${_tt_sources} ${_tt_index_files})
  list(REMOVE_DUPLICATES _tt_written)
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(language "")
  if(_tt_FORMAT STREQUAL "c")
    if("C" IN_LIST languages)
      set(language C)
    elseif("CXX" IN_LIST languages)
      set(language CXX)
    else()
      message(SEND_ERROR "${context}: FORMAT c compiles the tables' definitions, which needs the C (or C++) "
        "language: project(... C)")
      return()
    endif()
  endif()
  # (Ninja would show the command line of a step without a comment; the
  # Makefiles show nothing for one.)
  set(comment "")
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(comment COMMENT "tonetab: the tables of ${name}")
  endif()
  add_custom_target(${name}_tables ALL ${comment}
    COMMAND "${CMAKE_COMMAND}" "-DGENERATOR=${_tt_generator}" "-DOUTPUT_DIR=${_tt_out}"
            "-DSETTINGS=${work}/settings.cmake" "-DLIST=${work}/tables.txt" "-DMANIFEST=${work}/written.txt"
            "-DSTAMP=${work}/tables.stamp" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabWriteTables.cmake"
    BYPRODUCTS "${work}/tables.stamp" ${_tt_written}
    VERBATIM)
  # (Its SOURCES list the sources too; an interface library compiles none.)
  add_library(${name} INTERFACE ${_tt_sources})
  add_dependencies(${name} ${name}_tables)
  # The tables are searched by #include, and by GNU as for .include and
  # .incbin: by "<set>/<file>" always; bare only in a target that gets this
  # set alone (TONETAB_BARE_NAMES, set by _tonetab_wire_dependencies).
  get_filename_component(parent "${_tt_out}" DIRECTORY)
  get_filename_component(qualifier "${_tt_out}" NAME)
  set(bare "$<BOOL:$<TARGET_PROPERTY:TONETAB_BARE_NAMES>>")
  target_include_directories(${name} INTERFACE "${parent}" "$<${bare}:${_tt_out}>")
  target_compile_options(${name} INTERFACE "$<$<COMPILE_LANG_AND_ID:ASM,GNU,Clang>:-Wa,-I${parent}>"
    "$<$<AND:$<COMPILE_LANG_AND_ID:ASM,GNU,Clang>,${bare}>:-Wa,-I${_tt_out}>")
  # Linking a set brings the firmware's detector in a project that has C.
  if("C" IN_LIST languages)
    include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabDetector.cmake")
    target_link_libraries(${name} INTERFACE tonetab::detector)
  endif()
  set_target_properties(${name} PROPERTIES TONETAB_FILES "${_tt_files}" TONETAB_INDEX_FILES "${_tt_index_files}"
    TONETAB_SOURCES "${_tt_sources}" TONETAB_QUALIFIER "${qualifier}" TONETAB_LANGUAGE "${language}"
    TONETAB_PROGRAM_MEMORY "${_tt_PROGRAM_MEMORY}" INTERFACE_LINK_DEPENDS "${_tt_files}")
  set_property(TARGET ${name}_tables PROPERTY TONETAB_FILES "${_tt_files}")
  if(T_RESPONSE)
    _tonetab_add_response(${name} "${_tt_out}" "${work}/settings.cmake")
  endif()
  get_property(wired GLOBAL PROPERTY _TONETAB_WIRING)
  if(NOT wired)
    set_property(GLOBAL PROPERTY _TONETAB_WIRING TRUE)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _tonetab_wire_dependencies "${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

function(tonetab_add_tables name)
  _tonetab_keywords()
  cmake_parse_arguments(PARSE_ARGV 1 T "${_TONETAB_FLAGS}" "${_TONETAB_VALUES}" "")
  set(context "tonetab_add_tables(${name})")
  set(_tt_refused FALSE)
  _tonetab_parse(${name} "${context}")
  if(NOT _tt_refused)
    _tonetab_check("${context}")
  endif()
  if(_tt_refused)
    return()
  endif()
  _tonetab_list()
  _tonetab_register(${name} "${context}")
  if(NOT _tt_refused)
    _tonetab_targets(${name} "${context}")
  endif()
endfunction()
