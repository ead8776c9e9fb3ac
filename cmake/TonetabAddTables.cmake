# tonetab_add_tables(<name> [BEG_FREQ n] [END_FREQ n] [STEP n] [DISKRET text]
#                    [LABEL text] [CONSOLE_ENCODING cp866|utf-8] [OUTPUT_DIR dir])
#
# Adds the target <name>, part of the default build, that writes exactly the
# tables of those settings into OUTPUT_DIR (default
# ${CMAKE_CURRENT_BINARY_DIR}/<name>): N.asm for every frequency N of the
# sweep. Tables of earlier settings that no longer belong there are removed;
# nothing is written again while the settings and the tool stay the same.
# Unset arguments take the tool's defaults. The target's property
# TONETAB_FILES lists the tables' paths, for the sources that include them.
#
# The settings are checked when configuring, as the tool's own cache
# variables are. The generator is a build of the tool of its own for each
# call, made with the build host's compilers (an ExternalProject without the
# caller's toolchain), so a cross-compiling firmware build gets its tables
# too.
include_guard(GLOBAL)
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/TonetabSettings.cmake)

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

function(tonetab_add_tables name)
  set(settings BEG_FREQ END_FREQ STEP DISKRET LABEL CONSOLE_ENCODING)
  cmake_parse_arguments(PARSE_ARGV 1 T "" "${settings};OUTPUT_DIR" "")
  set(context "tonetab_add_tables(${name})")
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${context}: unknown arguments: ${T_UNPARSED_ARGUMENTS}")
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
  if(NOT DEFINED T_OUTPUT_DIR)
    set(T_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  endif()
  get_filename_component(out "${T_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

  # The same checks as the tool's own build, naming this call.
  set(work "${CMAKE_CURRENT_BINARY_DIR}/tonetab-${name}")
  tonetab_settings_header("${context}" "" "${work}/checked_settings.h")

  # The tool's settings as an initial cache; the generator is configured
  # again whenever they change.
  set(cache "")
  foreach(setting IN LISTS settings)
    string(LENGTH "${_tt_${setting}}" length)
    string(REPEAT "=" ${length} level)  # a bracket no value can close
    string(APPEND cache "set(TONETAB_${setting} [=${level}[${_tt_${setting}}]=${level}] CACHE STRING \"\" FORCE)\n")
  endforeach()
  string(APPEND cache "set(TONETAB_START_PATH \"\" CACHE STRING \"\" FORCE)\n")
  _tonetab_write_if_changed("${work}/settings.cmake" "${cache}")

  get_filename_component(source "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
  set(generator_dir "${work}/generator")
  if(CMAKE_HOST_WIN32)
    set(generator "${generator_dir}/tonetab.exe")
  else()
    set(generator "${generator_dir}/tonetab")
  endif()
  ExternalProject_Add(${name}_generator
    SOURCE_DIR "${source}"
    BINARY_DIR "${generator_dir}"
    CMAKE_ARGS -C "${work}/settings.cmake" -DCMAKE_BUILD_TYPE=Release -DTONETAB_TESTS=OFF -DTONETAB_INSTALL=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build "${generator_dir}" --target tonetab --config Release
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${generator}"
    INSTALL_COMMAND ""
    STEP_TARGETS build)
  ExternalProject_Add_StepDependencies(${name}_generator configure "${work}/settings.cmake")

  # The tables of the sweep.
  math(EXPR first "${_tt_BEG_FREQ}")
  math(EXPR last "${_tt_END_FREQ}")
  math(EXPR step "${_tt_STEP}")
  set(files "")
  if(first LESS_EQUAL last)
    foreach(f RANGE ${first} ${last} ${step})
      list(APPEND files "${out}/${f}.asm")
    endforeach()
  endif()
  set(stamp "${work}/tables.stamp")
  add_custom_command(OUTPUT "${stamp}" ${files}
    COMMAND ${CMAKE_COMMAND} "-DGENERATOR=${generator}" "-DOUTPUT_DIR=${out}" "-DLIST=${work}/tables.txt"
            "-DSTAMP=${stamp}" -P "${source}/cmake/TonetabWriteTables.cmake"
    DEPENDS "${generator}" "${work}/settings.cmake" ${name}_generator-build
    COMMENT "tonetab: writing the tables of ${name} into ${out}"
    VERBATIM)
  string(REPLACE ";" "\n" listing "${files}")
  _tonetab_write_if_changed("${work}/tables.txt" "${listing}\n")
  add_custom_target(${name} ALL DEPENDS "${stamp}")
  set_property(TARGET ${name} PROPERTY TONETAB_FILES "${files}")
endfunction()
