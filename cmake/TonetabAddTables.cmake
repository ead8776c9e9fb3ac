# tonetab_add_tables(<name> [BEG_FREQ n] [END_FREQ n] [STEP n] [DISKRET text]
#                    [LABEL text] [CONSOLE_ENCODING cp866|utf-8]
#                    [FORMAT db|gas|c|bin] [OUTPUT_DIR dir] [RESPONSE] [DURABLE ON|OFF])
#
# Adds <name>, a library target to link (target_link_libraries(firmware
# PRIVATE <name>)) that brings the directory of the set's tables as an
# include directory and has them written first: one file per frequency N of
# the sweep, N.asm (db), N.s (gas), N.h (c) or N.bin (bin), in OUTPUT_DIR
# (default ${CMAKE_CURRENT_BINARY_DIR}/<name>). In LABEL, @FREQ@ stands for
# each table's frequency. The target property TONETAB_FILES lists the
# tables' paths. With RESPONSE, the response of the set's tables to the
# tones around them (tonetab-response) goes beside them as response.csv and
# response.svg (TonetabResponse.cmake).
# DURABLE OFF writes the tables without waiting for stable
# storage (as TONETAB_DURABLE=OFF does for the tool; default ON).
#
# The settings are checked when configuring, with the rules of the tool's own
# settings. One generator serves every set of a build: an installed one
# (find_package(tonetab)), one given as TONETAB_GENERATOR, or else one built
# from this source tree for the build host, with the host's C++ compiler
# (TONETAB_HOST_CXX) and nothing of the project's toolchain or flags.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TonetabSettings.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TonetabResponse.cmake)

set(TONETAB_GENERATOR "" CACHE FILEPATH
  "A tonetab-generate program for tonetab_add_tables() to use instead of building one")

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

# The generator built from this source tree for the build host, once per
# build: each source a command of the build itself, so that it takes part in
# the build's own parallelism. Sets <out> to the program, and [<response>]
# to the response program (its target tonetab_host_response).
function(_tonetab_host_generator out)
  set(work "${CMAKE_BINARY_DIR}/tonetab-host")
  if(CMAKE_HOST_WIN32)
    set(program "${work}/tonetab-generate.exe")
    set(response "${work}/tonetab-response.exe")
  else()
    set(program "${work}/tonetab-generate")
    set(response "${work}/tonetab-response")
  endif()
  set(${out} "${program}" PARENT_SCOPE)
  if(ARGC GREATER 1)
    set(${ARGV1} "${response}" PARENT_SCOPE)
  endif()
  get_property(done GLOBAL PROPERTY _TONETAB_HOST_GENERATOR)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY _TONETAB_HOST_GENERATOR TRUE)

  get_filename_component(source "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
  if(NOT EXISTS "${source}/cmake/TonetabSources.cmake")
    message(FATAL_ERROR "tonetab_add_tables: no generator or response program, and no sources here to build "
      "one from; set TONETAB_GENERATOR (and TONETAB_RESPONSE) to the programs")
  endif()
  include("${source}/cmake/TonetabSources.cmake")

  # The host's C++ compiler: given, or the project's own where it builds for
  # this host, or the first one found on the host.
  set(TONETAB_HOST_CXX "" CACHE FILEPATH "C++ compiler of the build host, for the table generator")
  set(TONETAB_HOST_CXXFLAGS "" CACHE STRING "Further flags of the build host's C++ compiler, for the table generator")
  set(cxx "${TONETAB_HOST_CXX}")
  if(cxx STREQUAL "" AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER)
    set(cxx "${CMAKE_CXX_COMPILER}")
  endif()
  if(cxx STREQUAL "")
    find_program(TONETAB_FOUND_HOST_CXX NAMES c++ g++ clang++ cl NO_CMAKE_FIND_ROOT_PATH)
    set(cxx "${TONETAB_FOUND_HOST_CXX}")
  endif()
  if(cxx STREQUAL "" OR NOT EXISTS "${cxx}")
    message(FATAL_ERROR "tonetab_add_tables: no C++ compiler for the build host was found to build the table "
      "generator; set TONETAB_HOST_CXX to one, or TONETAB_GENERATOR to a built tonetab-generate")
  endif()
  message(STATUS "tonetab: table generator built with ${cxx}")

  tonetab_refuse_float_flags("TONETAB_HOST_CXXFLAGS" "${TONETAB_HOST_CXXFLAGS}")
  separate_arguments(extra NATIVE_COMMAND "${TONETAB_HOST_CXXFLAGS}")
  get_filename_component(cxx_name "${cxx}" NAME_WE)
  if(cxx_name MATCHES "^(cl|clang-cl)$")
    set(compile_flags /nologo /std:c++17 /O2 /DNDEBUG /EHsc /fp:precise "/I${source}/src")
    set(object_ext .obj)
  else()
    set(compile_flags -std=c++17 -O2 -DNDEBUG -ffp-contract=off "-I${source}/src")
    set(object_ext .o)
  endif()
  if(CMAKE_HOST_WIN32)
    set(platform ${TONETAB_PLATFORM_WINDOWS})
  else()
    set(platform ${TONETAB_PLATFORM_POSIX})
  endif()
  file(GLOB_RECURSE headers "${source}/src/*.h")
  # The library's objects, then each program's own: the generator's, and
  # the response program's (made only where a set asks for its response).
  set(objects "")
  set(generator_objects "")
  set(response_objects "")
  foreach(file IN LISTS TONETAB_CORE_SOURCES platform TONETAB_GENERATOR_SOURCE TONETAB_RESPONSE_SOURCES
                        TONETAB_RESPONSE_PROGRAM_SOURCE)
    string(REGEX REPLACE "[/.]" "_" stem "${file}")
    set(object "${work}/objects/${stem}${object_ext}")
    if(object_ext STREQUAL ".obj")
      set(to "/Fo${object}")
    else()
      set(to -o "${object}")
    endif()
    add_custom_command(OUTPUT "${object}"
      COMMAND "${cxx}" ${compile_flags} ${extra} -c "${source}/${file}" ${to}
      DEPENDS "${source}/${file}" ${headers}
      COMMENT "tonetab: compiling ${file} for the build host"
      VERBATIM)
    if(file IN_LIST TONETAB_GENERATOR_SOURCE)
      list(APPEND generator_objects "${object}")
    elseif(file IN_LIST TONETAB_RESPONSE_SOURCES OR file IN_LIST TONETAB_RESPONSE_PROGRAM_SOURCE)
      list(APPEND response_objects "${object}")
    else()
      list(APPEND objects "${object}")
    endif()
  endforeach()
  # The host's libraries: shell32 for the arguments in UTF-8 on Windows,
  # the maths library elsewhere (macOS has it in its C library).
  set(libraries "")
  if(object_ext STREQUAL ".obj")
    set(libraries shell32.lib)
  elseif(CMAKE_HOST_WIN32)
    set(libraries -lshell32)
  elseif(NOT CMAKE_HOST_APPLE)
    set(libraries -lm)
  endif()
  file(MAKE_DIRECTORY "${work}/objects")
  foreach(made generator response)
    if(made STREQUAL "generator")
      set(exe "${program}")
      set(own ${generator_objects})
      set(what "the table generator")
    else()
      set(exe "${response}")
      set(own ${response_objects})
      set(what "the response program")
    endif()
    if(object_ext STREQUAL ".obj")
      set(to "/Fe${exe}")
    else()
      set(to -o "${exe}")
    endif()
    add_custom_command(OUTPUT "${exe}"
      COMMAND "${cxx}" ${extra} ${own} ${objects} ${to} ${libraries}
      DEPENDS ${objects} ${own}
      COMMENT "tonetab: linking ${what} for the build host"
      VERBATIM)
    add_custom_target(tonetab_host_${made} DEPENDS "${exe}")
  endforeach()
  # The shared objects are made by the generator's target first, never by
  # both targets at once.
  add_dependencies(tonetab_host_response tonetab_host_generator)
endfunction()

# A program the sets run, <own> (tonetab-generate or tonetab-response), and
# a target that makes it (or ""): the one the cache variable <override>
# names, the imported <imported> of an installed package, this source
# tree's own target where it builds for this host, or else the one built for
# the build host (_tonetab_host_generator), whose target is <host_target>.
function(_tonetab_program own override imported host_target program_out target_out)
  if(NOT "${${override}}" STREQUAL "")
    set(${program_out} "${${override}}" PARENT_SCOPE)
    set(${target_out} "" PARENT_SCOPE)
  elseif(TARGET ${imported})
    set(${program_out} "$<TARGET_FILE:${imported}>" PARENT_SCOPE)
    set(${target_out} "" PARENT_SCOPE)
  elseif(TARGET ${own} AND NOT CMAKE_CROSSCOMPILING)
    set(${program_out} "$<TARGET_FILE:${own}>" PARENT_SCOPE)
    set(${target_out} ${own} PARENT_SCOPE)
  else()
    _tonetab_host_generator(generator response)
    if(own STREQUAL "tonetab-generate")
      set(${program_out} "${generator}" PARENT_SCOPE)
    else()
      set(${program_out} "${response}" PARENT_SCOPE)
    endif()
    set(${target_out} ${host_target} PARENT_SCOPE)
  endif()
endfunction()

function(tonetab_add_tables name)
  set(settings BEG_FREQ END_FREQ STEP DISKRET LABEL CONSOLE_ENCODING)
  cmake_parse_arguments(PARSE_ARGV 1 T "RESPONSE" "${settings};FORMAT;OUTPUT_DIR;DURABLE" "")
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
  if(TARGET ${name} OR TARGET ${name}_tables OR name MATCHES "^(tonetab|tonetab_core|tonetab-generate|tonetab_host_generator|tonetab-response|tonetab_response|tonetab_host_response)$")
    message(FATAL_ERROR "${context}: the name \"${name}\" is taken (by another set or target)")
  endif()
  set(defaults 1480 1550 1 0.0001 "F_1477:\\n" cp866)
  foreach(setting default IN ZIP_LISTS settings defaults)
    if(DEFINED T_${setting})
      set(_tt_${setting} "${T_${setting}}")
    else()
      set(_tt_${setting} "${default}")
    endif()
  endforeach()
  set(_tt_START_PATH "")
  if(NOT DEFINED T_FORMAT)
    set(T_FORMAT db)
  endif()
  if(NOT T_FORMAT MATCHES "^(db|gas|c|bin)$")
    message(FATAL_ERROR "${context}: FORMAT = \"${T_FORMAT}\" is refused: the format must be db, gas, c or bin")
  endif()
  if(NOT DEFINED T_OUTPUT_DIR)
    set(T_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  endif()
  if(NOT DEFINED T_DURABLE)
    set(T_DURABLE ON)
  endif()
  if(NOT T_DURABLE MATCHES "^(ON|OFF|on|off|TRUE|FALSE|YES|NO|1|0)$")
    message(FATAL_ERROR "${context}: DURABLE = \"${T_DURABLE}\" is refused: durability is ON or OFF")
  endif()
  get_filename_component(out "${T_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

  # The same checks as the tool's own build, naming this call.
  set(work "${CMAKE_CURRENT_BINARY_DIR}/tonetab-${name}")
  tonetab_settings_header("${context}" "" "${work}/checked_settings.h")
  math(EXPR first "${_tt_BEG_FREQ}")
  math(EXPR last "${_tt_END_FREQ}")
  math(EXPR step "${_tt_STEP}")
  if(first GREATER last)
    message(FATAL_ERROR "${context}: END_FREQ = \"${_tt_END_FREQ}\" is below BEG_FREQ = \"${_tt_BEG_FREQ}\": "
      "the set would hold no table")
  endif()
  if(T_FORMAT STREQUAL "c")
    string(REPLACE "@FREQ@" "${last}" sample "${_tt_LABEL}")
    if(NOT sample MATCHES "^[A-Za-z_][A-Za-z0-9_]*:(\\\\n)?$")
      message(FATAL_ERROR "${context}: LABEL = \"${_tt_LABEL}\" is refused: a C header takes a label of the form "
        "NAME: (a C identifier and a colon), whose NAME is the array's name, such as TONE_@FREQ@:")
    endif()
  endif()

  # The tables of the sweep.
  set(extension_db .asm)
  set(extension_gas .s)
  set(extension_c .h)
  set(extension_bin .bin)
  set(extension ${extension_${T_FORMAT}})
  set(files "")
  set(names "")
  foreach(f RANGE ${first} ${last} ${step})
    list(APPEND files "${out}/${f}${extension}")
    list(APPEND names "${f}${extension}")
  endforeach()
  if(T_RESPONSE)
    list(APPEND names response.csv response.svg)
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
  set_property(GLOBAL APPEND PROPERTY _TONETAB_SETS ${name})
  set_property(GLOBAL PROPERTY _TONETAB_SET_DIR_${name} "${out}")
  set_property(GLOBAL PROPERTY _TONETAB_SET_NAMES_${name} "${names}")

  # The settings, as the build step reads them; the step runs again when
  # they change.
  set(script "")
  foreach(setting IN LISTS settings)
    string(LENGTH "${_tt_${setting}}" length)
    string(REPEAT "=" ${length} level)  # a bracket no value can close
    string(APPEND script "set(${setting} [=${level}[${_tt_${setting}}]=${level}])\n")
  endforeach()
  string(APPEND script "set(FORMAT ${T_FORMAT})\n")
  if(T_DURABLE)
    string(APPEND script "set(DURABLE on)\n")
  else()
    string(APPEND script "set(DURABLE off)\n")
  endif()
  _tonetab_write_if_changed("${work}/settings.cmake" "${script}")
  string(REPLACE ";" "\n" listing "${files}")
  _tonetab_write_if_changed("${work}/tables.txt" "${listing}\n")

  _tonetab_program(tonetab-generate TONETAB_GENERATOR tonetab::generate tonetab_host_generator
    generator generator_target)
  set(stamp "${work}/tables.stamp")
  add_custom_command(OUTPUT "${stamp}"
    BYPRODUCTS ${files}
    COMMAND "${CMAKE_COMMAND}" "-DGENERATOR=${generator}" "-DOUTPUT_DIR=${out}" "-DSETTINGS=${work}/settings.cmake"
            "-DLIST=${work}/tables.txt" "-DMANIFEST=${work}/written.txt" "-DSTAMP=${stamp}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabWriteTables.cmake"
    DEPENDS "${generator}" "${work}/settings.cmake" "${work}/tables.txt" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TonetabWriteTables.cmake"
    COMMENT "tonetab: writing the tables of ${name} into ${out}"
    VERBATIM)
  add_custom_target(${name}_tables ALL DEPENDS "${stamp}")
  if(generator_target)
    add_dependencies(${name}_tables ${generator_target})
  endif()
  add_library(${name} INTERFACE)
  # The tables' directory is searched by #include, and by GNU as for
  # .include and .incbin.
  target_include_directories(${name} INTERFACE "${out}")
  target_compile_options(${name} INTERFACE "$<$<COMPILE_LANG_AND_ID:ASM,GNU,Clang>:-Wa,-I${out}>")
  add_dependencies(${name} ${name}_tables)
  set_property(TARGET ${name} PROPERTY TONETAB_FILES "${files}")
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

# Once the whole project is read: the sources of every target that links a
# set, other than C and C++ ones (whose compilers report the headers they
# include), are made again when the set's tables change. An assembler's
# .include or .incbin is seen by no dependency scan.
function(_tonetab_wire_dependencies dir)
  get_property(sets GLOBAL PROPERTY _TONETAB_SETS)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    set(depends "")
    foreach(set IN LISTS sets)
      if(links AND set IN_LIST links)
        get_target_property(files ${set} TONETAB_FILES)
        list(APPEND depends ${files})
      endif()
    endforeach()
    if(depends STREQUAL "")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(c|cc|cpp|cxx|c\\+\\+|h|hh|hpp|hxx)$" AND NOT source MATCHES "^\\$<")
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${base}")
        set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${depends})
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tonetab_wire_dependencies("${sub}")
  endforeach()
endfunction()
