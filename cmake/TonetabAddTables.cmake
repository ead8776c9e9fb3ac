# tonetab_add_tables(<name> [BEG_FREQ n] [END_FREQ n] [STEP n] [DISKRET text]
#                    [LABEL text] [CONSOLE_ENCODING cp866|utf-8]
#                    [FORMAT db|gas|c|bin] [OUTPUT_DIR dir] [RESPONSE] [DURABLE ON|OFF]
#                    [C_ATTRIBUTES text] [C_INCLUDE header] [SECTION name] [ALIGN n] [GLOBAL])
#
# Adds <name>, a library target to link (target_link_libraries(firmware
# PRIVATE <name>)) that has the set's tables written first: one file per
# frequency N of the sweep, N.asm (db), N.s (gas), N.h and N.c (c) or N.bin
# (bin), and the set's index (index.h, and index.c or index.s), in
# OUTPUT_DIR (default ${CMAKE_CURRENT_BINARY_DIR}/tonetab/<name>). In LABEL,
# @FREQ@ stands for each table's frequency.
#
# The parent of OUTPUT_DIR is an include directory of the set (for #include
# and for GNU as's .include and .incbin), so that sources name a table with
# its set: #include "<name>/1000.h", .incbin "<name>/1500.bin". A target that
# gets exactly one set (directly or through any chain of libraries) may also
# name its tables bare ("1000.h"); a target that gets two or more sets reaches
# them only by the qualified paths, so that no name resolves to the first.
#
# FORMAT c: <name> is a static library of the tables' definitions (N.c) and
# of the index (index.c), compiled with the project's own C compiler and
# flags; each table is defined once, and its header N.h can be included from
# any number of sources. C_ATTRIBUTES (such as PROGMEM), C_INCLUDE (a header
# every table header includes first, such as avr/pgmspace.h), SECTION and
# ALIGN go onto every table's declaration and definition. FORMAT gas: SECTION
# and ALIGN place each table, GLOBAL makes its symbol global, and index.s is
# compiled into <name> where the project has ASM enabled. The index's names
# start with the set's name (characters other than letters, digits and _ as
# _): <name>_tables, <name>_freqs, <name>_COUNT ...
#
# The target property TONETAB_FILES lists the tables' paths,
# TONETAB_INDEX_FILES the index's. With RESPONSE, the response of the set's
# tables to the tones around them (tonetab-response) goes beside them as
# response.csv and response.svg (TonetabResponse.cmake). DURABLE ON has
# every table on stable storage before the build goes on (default OFF: the
# build remakes its outputs anyway).
#
# The settings are checked when configuring, with the rules of the tool's own
# settings. One generator serves every set of a build: one given as
# TONETAB_GENERATOR, an installed one (find_package(tonetab)), a
# tonetab-generate of this version found on the PATH (TONETAB_FIND_GENERATOR),
# or else one built from this source tree for the build host
# (TonetabHostBuild.cmake).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TonetabResponse.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TonetabDependencies.cmake)
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/TonetabSettings.cmake")
  # In a source tree the settings are checked by CMake itself; an installed
  # package has them checked by its installed generator.
  include(${CMAKE_CURRENT_LIST_DIR}/TonetabSettings.cmake)
endif()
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

# A program the sets run, <own> (tonetab-generate or tonetab-response), and
# a target that makes it (or ""): the one the cache variable <override>
# names, the imported <imported> of an installed package, this source
# tree's own target where it builds for this host, a generator found on the
# PATH, or else the one built for the build host, whose target is
# <host_target>.
function(_tonetab_program own override imported host_target program_out target_out)
  set(found "")
  if(own STREQUAL "tonetab-generate")
    _tonetab_found_generator(found)
  endif()
  if(NOT "${${override}}" STREQUAL "")
    set(${program_out} "${${override}}" PARENT_SCOPE)
    set(${target_out} "" PARENT_SCOPE)
  elseif(TARGET ${imported})
    set(${program_out} "$<TARGET_FILE:${imported}>" PARENT_SCOPE)
    set(${target_out} "" PARENT_SCOPE)
  elseif(TARGET ${own} AND NOT CMAKE_CROSSCOMPILING)
    set(${program_out} "$<TARGET_FILE:${own}>" PARENT_SCOPE)
    set(${target_out} ${own} PARENT_SCOPE)
  elseif(NOT found STREQUAL "")
    set(${program_out} "${found}" PARENT_SCOPE)
    set(${target_out} "" PARENT_SCOPE)
  else()
    include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabHostBuild.cmake")
    _tonetab_host_generator(generator response)
    if(own STREQUAL "tonetab-generate")
      set(${program_out} "${generator}" PARENT_SCOPE)
    else()
      set(${program_out} "${response}" PARENT_SCOPE)
    endif()
    set(${target_out} ${host_target} PARENT_SCOPE)
  endif()
endfunction()

# The placement keywords, checked as the generator checks them; appends the
# generator's arguments to <args_var>.
function(_tonetab_placement context format args_var)
  set(args ${${args_var}})
  if(DEFINED T_C_ATTRIBUTES OR DEFINED T_C_INCLUDE)
    if(NOT format STREQUAL "c")
      message(FATAL_ERROR "${context}: C_ATTRIBUTES and C_INCLUDE are for FORMAT c, not ${format}")
    endif()
  endif()
  if(T_GLOBAL AND NOT format STREQUAL "gas")
    message(FATAL_ERROR "${context}: GLOBAL is for FORMAT gas, not ${format}")
  endif()
  if((DEFINED T_SECTION OR DEFINED T_ALIGN) AND NOT format MATCHES "^(c|gas)$")
    message(FATAL_ERROR "${context}: SECTION and ALIGN are for FORMAT c and gas, not ${format}")
  endif()
  if(DEFINED T_C_ATTRIBUTES)
    set(v "${T_C_ATTRIBUTES}")
    if(v MATCHES "[;{}#\n\r]" OR v MATCHES "/\\*" OR v MATCHES "//" OR NOT v MATCHES "^[ -~]+$")
      message(FATAL_ERROR "${context}: C_ATTRIBUTES = \"${v}\" is refused: the attributes go verbatim after each "
        "table's declarator, so they must be printable ASCII without line ends, ;, {, }, #, /* or //")
    endif()
    list(APPEND args --c-attributes "${v}")
  endif()
  if(DEFINED T_C_INCLUDE)
    if(NOT T_C_INCLUDE MATCHES "^(<[A-Za-z0-9_./-]+>|\"[A-Za-z0-9_./-]+\"|[A-Za-z0-9_./-]+)$")
      message(FATAL_ERROR "${context}: C_INCLUDE = \"${T_C_INCLUDE}\" is refused: a header's path of letters, "
        "digits and _-./ is needed, bare or in <> or \"\", such as avr/pgmspace.h")
    endif()
    list(APPEND args --c-include "${T_C_INCLUDE}")
  endif()
  if(DEFINED T_SECTION)
    string(LENGTH "${T_SECTION}" n)
    if(NOT T_SECTION MATCHES "^[A-Za-z0-9_.$]+$" OR n GREATER 64)
      message(FATAL_ERROR "${context}: SECTION = \"${T_SECTION}\" is refused: a section name of at most 64 "
        "letters, digits and _.$ is needed, such as .rodata.tones")
    endif()
    list(APPEND args --section "${T_SECTION}")
  endif()
  if(DEFINED T_ALIGN)
    set(ok FALSE)
    if(T_ALIGN MATCHES "^[1-9][0-9]?[0-9]?[0-9]?$")
      foreach(p 1 2 4 8 16 32 64 128 256 512 1024 2048 4096)
        if(T_ALIGN EQUAL p)
          set(ok TRUE)
        endif()
      endforeach()
    endif()
    if(NOT ok)
      message(FATAL_ERROR "${context}: ALIGN = \"${T_ALIGN}\" is refused: the alignment must be a power of two "
        "from 1 to 4096")
    endif()
    list(APPEND args --align "${T_ALIGN}")
  endif()
  if(T_GLOBAL)
    list(APPEND args --global on)
  endif()
  set(${args_var} "${args}" PARENT_SCOPE)
endfunction()

function(tonetab_add_tables name)
  set(settings BEG_FREQ END_FREQ STEP DISKRET LABEL CONSOLE_ENCODING)
  set(placement C_ATTRIBUTES C_INCLUDE SECTION ALIGN)
  cmake_parse_arguments(PARSE_ARGV 1 T "RESPONSE;GLOBAL" "${settings};${placement};FORMAT;OUTPUT_DIR;DURABLE" "")
  set(context "tonetab_add_tables(${name})")
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${context}: unknown arguments: ${T_UNPARSED_ARGUMENTS}")
  endif()
  if(T_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "${context}: ${T_KEYWORDS_MISSING_VALUES} given without a value")
  endif()
  if(NOT name MATCHES "^[A-Za-z0-9_.+-]+$")
    message(FATAL_ERROR "${context}: \"${name}\" cannot name a set: a target name of letters, digits and _.+- is needed")
  endif()
  if(TARGET ${name} OR TARGET ${name}_tables OR name MATCHES "^(tonetab|tonetab_core|tonetab-generate|tonetab_host_generator|tonetab-response|tonetab_response|tonetab_host_response|tonetab_detector)$")
    message(FATAL_ERROR "${context}: the name \"${name}\" is taken (by another set or target)")
  endif()
  include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabDefaults.cmake")
  foreach(setting IN LISTS settings)
    if(DEFINED T_${setting})
      set(_tt_${setting} "${T_${setting}}")
    else()
      set(_tt_${setting} "${TONETAB_DEFAULT_${setting}}")
    endif()
  endforeach()
  if(NOT DEFINED T_CONSOLE_ENCODING)
    # A build log is UTF-8.
    set(_tt_CONSOLE_ENCODING utf-8)
  endif()
  set(_tt_START_PATH "")
  if(NOT DEFINED T_FORMAT)
    set(T_FORMAT db)
  endif()
  if(NOT T_FORMAT MATCHES "^(db|gas|c|bin)$")
    message(FATAL_ERROR "${context}: FORMAT = \"${T_FORMAT}\" is refused: the format must be db, gas, c or bin")
  endif()
  if(NOT DEFINED T_OUTPUT_DIR)
    set(T_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/tonetab/${name}")
  endif()
  if(NOT DEFINED T_DURABLE)
    set(T_DURABLE OFF)
  endif()
  if(NOT T_DURABLE MATCHES "^(ON|OFF|on|off|TRUE|FALSE|YES|NO|1|0)$")
    message(FATAL_ERROR "${context}: DURABLE = \"${T_DURABLE}\" is refused: durability is ON or OFF")
  endif()
  get_filename_component(out "${T_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(parent "${out}" DIRECTORY)
  get_filename_component(qualifier "${out}" NAME)
  # The index's prefix: the name as a C identifier.
  string(REGEX REPLACE "[^A-Za-z0-9_]" "_" index "${name}")
  if(index MATCHES "^[0-9]")
    set(index "_${index}")
  endif()
  get_property(index_owner GLOBAL PROPERTY _TONETAB_INDEX_${index})
  if(index_owner)
    message(FATAL_ERROR "${context}: the index of this set would be named ${index}, as the set ${index_owner}'s is")
  endif()

  # The same checks as the tool's own build, naming this call.
  set(work "${CMAKE_CURRENT_BINARY_DIR}/tonetab-${name}")
  set(checked_by_cmake FALSE)
  if(COMMAND tonetab_settings_header)
    tonetab_settings_header("${context}" "" "${work}/checked_settings.h")
    set(checked_by_cmake TRUE)
  endif()
  if(NOT _tt_BEG_FREQ MATCHES "^[0-9]+$" OR NOT _tt_END_FREQ MATCHES "^[0-9]+$" OR NOT _tt_STEP MATCHES "^[0-9]+$"
     OR _tt_STEP EQUAL 0)
    message(FATAL_ERROR "${context}: BEG_FREQ, END_FREQ and STEP must be whole numbers (STEP at least 1): "
      "\"${_tt_BEG_FREQ}\", \"${_tt_END_FREQ}\", \"${_tt_STEP}\"")
  endif()
  math(EXPR first "${_tt_BEG_FREQ}")
  math(EXPR last "${_tt_END_FREQ}")
  math(EXPR step "${_tt_STEP}")
  if(first GREATER last)
    message(FATAL_ERROR "${context}: END_FREQ = \"${_tt_END_FREQ}\" is below BEG_FREQ = \"${_tt_BEG_FREQ}\": "
      "the set would hold no table")
  endif()
  if(T_FORMAT MATCHES "^(c|gas)$" AND (T_FORMAT STREQUAL "c" OR DEFINED T_SECTION OR DEFINED T_ALIGN OR T_GLOBAL))
    string(REPLACE "@FREQ@" "${last}" sample "${_tt_LABEL}")
    if(NOT sample MATCHES "^[A-Za-z_][A-Za-z0-9_]*:(\\\\n)?$")
      message(FATAL_ERROR "${context}: LABEL = \"${_tt_LABEL}\" is refused: a C header takes a label of the form "
        "NAME: (a C identifier and a colon), whose NAME is the array's name, such as TONE_@FREQ@:")
    endif()
  endif()

  # The generator's arguments: the settings (any text), then the options
  # (whose values hold no ";").
  set(args --freq-mark "@FREQ@" --format "${T_FORMAT}" --keep-unchanged --quiet --index "${index}")
  if(T_DURABLE)
    list(APPEND args --durable on)
  else()
    list(APPEND args --durable off)
  endif()
  _tonetab_placement("${context}" "${T_FORMAT}" args)

  # The tables of the sweep, then the index.
  set(extension_db .asm)
  set(extension_gas .s)
  set(extension_c .h)
  set(extension_bin .bin)
  set(extension ${extension_${T_FORMAT}})
  set(files "")
  set(definitions "")
  set(names "")
  foreach(f RANGE ${first} ${last} ${step})
    list(APPEND files "${out}/${f}${extension}")
    list(APPEND names "${f}${extension}")
    if(T_FORMAT STREQUAL "c")
      list(APPEND definitions "${out}/${f}.c")
      list(APPEND names "${f}.c")
    endif()
  endforeach()
  if(T_RESPONSE)
    list(APPEND names response.csv response.svg)
  endif()
  set(index_files "${out}/index.h")
  list(APPEND names index.h)
  if(T_FORMAT STREQUAL "c")
    list(APPEND index_files "${out}/index.c")
    list(APPEND names index.c)
  elseif(T_FORMAT STREQUAL "gas")
    list(APPEND index_files "${out}/index.s")
    list(APPEND names index.s)
  endif()

  # Two sets never write into each other's tables: the same directory only
  # with other names, and never one set's directory inside another's.
  get_property(others GLOBAL PROPERTY _TONETAB_SETS)
  foreach(other IN LISTS others)
    get_property(other_dir GLOBAL PROPERTY _TONETAB_SET_DIR_${other})
    get_property(other_names GLOBAL PROPERTY _TONETAB_SET_NAMES_${other})
    if(other_dir STREQUAL out)
      foreach(n IN LISTS names)
        if(n IN_LIST other_names)
          message(FATAL_ERROR "${context}: OUTPUT_DIR \"${out}\" is also the directory of the set ${other}, and "
            "both would write ${n}")
        endif()
      endforeach()
    else()
      string(FIND "${out}/" "${other_dir}/" in_other)
      string(FIND "${other_dir}/" "${out}/" other_in)
      if(in_other EQUAL 0 OR other_in EQUAL 0)
        message(FATAL_ERROR "${context}: OUTPUT_DIR \"${out}\" and the directory of the set ${other} "
          "(\"${other_dir}\") lie one inside the other")
      endif()
    endif()
  endforeach()
  set(language "")
  if(T_FORMAT STREQUAL "c")
    get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
    if("C" IN_LIST languages)
      set(language C)
    elseif("CXX" IN_LIST languages)
      set(language CXX)
    else()
      message(FATAL_ERROR "${context}: FORMAT c compiles the tables' definitions, which needs the C (or C++) "
        "language: project(... C)")
    endif()
  endif()
  # Checked by the generator itself where CMake has not the rules.
  if(NOT checked_by_cmake)
    _tonetab_program(tonetab-generate TONETAB_GENERATOR tonetab::generate tonetab_host_generator generator generator_target)
    if(TARGET tonetab::generate AND "${TONETAB_GENERATOR}" STREQUAL "")
      get_target_property(generator tonetab::generate IMPORTED_LOCATION)
    endif()
    execute_process(COMMAND "${generator}" --beg-freq "${_tt_BEG_FREQ}" --end-freq "${_tt_END_FREQ}"
      --step "${_tt_STEP}" --diskret "${_tt_DISKRET}" --label "${_tt_LABEL}"
      --console-encoding "${_tt_CONSOLE_ENCODING}" ${args} --list RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE why)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${context}: the settings were refused by ${generator}:\n${why}")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY _TONETAB_SETS ${name})
  set_property(GLOBAL PROPERTY _TONETAB_SET_DIR_${name} "${out}")
  set_property(GLOBAL PROPERTY _TONETAB_SET_NAMES_${name} "${names}")
  set_property(GLOBAL PROPERTY _TONETAB_INDEX_${index} ${name})

  # The arguments, as the build step reads them; the step runs again when
  # they change.
  set(script "")
  foreach(setting IN LISTS settings)
    string(LENGTH "${_tt_${setting}}" length)
    string(REPEAT "=" ${length} level)  # a bracket no value can close
    string(APPEND script "set(${setting} [=${level}[${_tt_${setting}}]=${level}])\n")
  endforeach()
  string(APPEND script "set(OPTIONS")
  foreach(arg IN LISTS args)
    string(LENGTH "${arg}" length)
    string(REPEAT "=" ${length} level)
    string(APPEND script " [=${level}[${arg}]=${level}]")
  endforeach()
  string(APPEND script ")\n")
  string(APPEND script "set(SET_NAME [[${name}]])\n")
  _tonetab_write_if_changed("${work}/settings.cmake" "${script}")
  set(all_files ${files} ${definitions} ${index_files})
  string(REPLACE ";" "\n" listing "${all_files}")
  _tonetab_write_if_changed("${work}/tables.txt" "${listing}\n")

  _tonetab_program(tonetab-generate TONETAB_GENERATOR tonetab::generate tonetab_host_generator
    generator generator_target)
  # The step runs at every build and does nothing while the stamp is newer
  # than its inputs and every file is there as written: a table deleted or
  # edited by hand is written again by the next build, with any generator.
  set(stamp "${work}/tables.stamp")
  # (Ninja would show the command line of a step without a comment; the
  # Makefiles show nothing for one.)
  set(comment "")
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(comment COMMENT "tonetab: the tables of ${name}")
  endif()
  add_custom_target(${name}_tables ALL ${comment}
    COMMAND "${CMAKE_COMMAND}" "-DGENERATOR=${generator}" "-DOUTPUT_DIR=${out}" "-DSETTINGS=${work}/settings.cmake"
            "-DLIST=${work}/tables.txt" "-DMANIFEST=${work}/written.txt" "-DSTAMP=${stamp}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabWriteTables.cmake"
    BYPRODUCTS "${stamp}" ${files} ${definitions} ${index_files}
    VERBATIM)
  if(generator_target)
    add_dependencies(${name}_tables ${generator_target})
  endif()

  if(T_FORMAT STREQUAL "c")
    add_library(${name} STATIC ${definitions} "${out}/index.c")
    set_source_files_properties(${definitions} "${out}/index.c" PROPERTIES GENERATED TRUE LANGUAGE ${language})
    set(scope INTERFACE)
  else()
    get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
    if(T_FORMAT STREQUAL "gas" AND "ASM" IN_LIST languages)
      add_library(${name} STATIC "${out}/index.s")
      set_source_files_properties("${out}/index.s" PROPERTIES GENERATED TRUE LANGUAGE ASM)
    else()
      add_library(${name} INTERFACE)
    endif()
  endif()
  # The tables are searched by #include, and by GNU as for .include and
  # .incbin: by "<set>/<file>" always; bare only in a target that gets this
  # set alone (TONETAB_BARE_NAMES, set by _tonetab_wire_dependencies).
  set(bare "$<BOOL:$<TARGET_PROPERTY:TONETAB_BARE_NAMES>>")
  target_include_directories(${name} INTERFACE "${parent}" "$<${bare}:${out}>")
  target_compile_options(${name} INTERFACE "$<$<COMPILE_LANG_AND_ID:ASM,GNU,Clang>:-Wa,-I${parent}>"
    "$<$<AND:$<COMPILE_LANG_AND_ID:ASM,GNU,Clang>,${bare}>:-Wa,-I${out}>")
  # Linking a set brings the firmware's detector (tonetab::detector), compiled
  # with the project's own C compiler and flags, in a project that has C.
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if("C" IN_LIST languages)
    include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabDetector.cmake")
    target_link_libraries(${name} INTERFACE tonetab::detector)
  endif()
  add_dependencies(${name} ${name}_tables)
  set_property(TARGET ${name} PROPERTY TONETAB_FILES "${files}")
  set_property(TARGET ${name} PROPERTY TONETAB_INDEX_FILES "${index_files}")
  set_property(TARGET ${name} PROPERTY TONETAB_QUALIFIER "${qualifier}")
  set_property(TARGET ${name}_tables PROPERTY TONETAB_FILES "${files}")
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_DEPENDS "${files}")
  if(T_RESPONSE)
    _tonetab_add_response(${name} "${out}" "${work}/settings.cmake")
  endif()
  get_property(wired GLOBAL PROPERTY _TONETAB_WIRING)
  if(NOT wired)
    set_property(GLOBAL PROPERTY _TONETAB_WIRING TRUE)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _tonetab_wire_dependencies "${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
