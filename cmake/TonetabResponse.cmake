# tonetab_add_tables(... RESPONSE): the response of a set's tables
# (tonetab-response) written next to them, response.csv and response.svg.
# One response program serves every set of a build: one given as
# TONETAB_RESPONSE, an installed one (find_package(tonetab)), this source
# tree's own where it builds for this host, or else one built for the build
# host from the objects of the host generator and the response's sources.
include_guard(GLOBAL)

set(TONETAB_RESPONSE "" CACHE FILEPATH
  "A tonetab-response program for tonetab_add_tables(... RESPONSE) to use instead of building one")

# The response program built for the build host beside the host generator,
# with the same compiler and flags, linking the generator's library objects
# again. Sets <out> to the program.
function(_tonetab_host_response out)
  _tonetab_host_generator(generator)
  foreach(v cxx compile_flags extra object_ext work source headers core_objects)
    get_property(${v} GLOBAL PROPERTY _TONETAB_HOST_${v})
  endforeach()
  if(CMAKE_HOST_WIN32)
    set(program "${work}/tonetab-response.exe")
  else()
    set(program "${work}/tonetab-response")
  endif()
  set(${out} "${program}" PARENT_SCOPE)
  get_property(done GLOBAL PROPERTY _TONETAB_HOST_RESPONSE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY _TONETAB_HOST_RESPONSE TRUE)

  include("${source}/cmake/TonetabSources.cmake")
  set(objects "")
  foreach(file IN LISTS TONETAB_RESPONSE_SOURCES TONETAB_RESPONSE_PROGRAM_SOURCE)
    string(REGEX REPLACE "[/.]" "_" stem "${file}")
    set(object "${work}/objects/${stem}${object_ext}")
    if(object_ext STREQUAL ".obj")
      set(to "/Fo${object}")
    else()
      set(to -o "${object}")
    endif()
    add_custom_command(OUTPUT "${object}"
      COMMAND "${cxx}" ${compile_flags} ${extra} -c "${source}/${file}" ${to}
      DEPENDS "${source}/${file}" ${headers} "${work}/generated/tonetab_settings.h"
      COMMENT "tonetab: compiling ${file} for the build host"
      VERBATIM)
    list(APPEND objects "${object}")
  endforeach()
  if(object_ext STREQUAL ".obj")
    set(link "/Fe${program}")
  else()
    set(link -o "${program}")
    if(NOT CMAKE_HOST_WIN32 AND NOT CMAKE_HOST_APPLE)
      list(APPEND link -lm)
    endif()
  endif()
  add_custom_command(OUTPUT "${program}"
    COMMAND "${cxx}" ${extra} ${objects} ${core_objects} ${link}
    DEPENDS ${objects} ${core_objects}
    COMMENT "tonetab: linking the response program for the build host"
    VERBATIM)
  add_custom_target(tonetab_host_response DEPENDS "${program}")
  # The shared objects are made by the generator's target first, never by
  # both at once.
  add_dependencies(tonetab_host_response tonetab_host_generator)
endfunction()

# The response program every set runs, and a target that makes it (or "").
function(_tonetab_response program_out target_out)
  if(NOT TONETAB_RESPONSE STREQUAL "")
    set(${program_out} "${TONETAB_RESPONSE}" PARENT_SCOPE)
    set(${target_out} "" PARENT_SCOPE)
  elseif(TARGET tonetab::response)
    set(${program_out} "$<TARGET_FILE:tonetab::response>" PARENT_SCOPE)
    set(${target_out} "" PARENT_SCOPE)
  elseif(TARGET tonetab-response AND NOT CMAKE_CROSSCOMPILING)
    set(${program_out} "$<TARGET_FILE:tonetab-response>" PARENT_SCOPE)
    set(${target_out} tonetab-response PARENT_SCOPE)
  else()
    get_filename_component(source "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
    if(NOT EXISTS "${source}/cmake/TonetabSources.cmake")
      message(FATAL_ERROR "tonetab_add_tables(... RESPONSE): no response program, and no sources here to build "
        "one from; set TONETAB_RESPONSE to a tonetab-response program")
    endif()
    _tonetab_host_response(program)
    set(${program_out} "${program}" PARENT_SCOPE)
    set(${target_out} tonetab_host_response PARENT_SCOPE)
  endif()
endfunction()

# The target <name>_response, part of the default build and of <name>'s
# dependencies: the response of the set of the settings _tt_BEG_FREQ,
# _tt_END_FREQ, _tt_STEP and _tt_DISKRET (of the caller) into dir, again
# whenever the settings file changes. The target property
# TONETAB_RESPONSE_FILES of <name> lists the two files.
function(_tonetab_add_response name dir settings_file)
  if(TARGET ${name}_response)
    message(FATAL_ERROR "tonetab_add_tables(${name}): the name \"${name}\" is taken (by the target ${name}_response)")
  endif()
  _tonetab_response(program program_target)
  set(files "${dir}/response.csv" "${dir}/response.svg")
  add_custom_command(OUTPUT ${files}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
    COMMAND "${CMAKE_COMMAND}" -E chdir "${dir}"
            "${program}" --beg-freq "${_tt_BEG_FREQ}" --end-freq "${_tt_END_FREQ}" --step "${_tt_STEP}"
            --diskret "${_tt_DISKRET}"
    DEPENDS "${program}" "${settings_file}"
    COMMENT "tonetab: the response of the tables of ${name} into ${dir}"
    VERBATIM)
  add_custom_target(${name}_response ALL DEPENDS ${files})
  if(program_target)
    add_dependencies(${name}_response ${program_target})
  endif()
  add_dependencies(${name} ${name}_response)
  set_property(TARGET ${name} PROPERTY TONETAB_RESPONSE_FILES "${files}")
endfunction()
