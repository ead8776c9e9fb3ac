# tonetab_add_tables(... RESPONSE): the response of a set's tables
# (tonetab-response) written next to them, response.csv and response.svg.
# One response program serves every set of a build: one given as
# TONETAB_RESPONSE, an installed one (find_package(tonetab)), this source
# tree's own where it builds for this host, or else the one built for the
# build host with the host generator's compiler and flags
# (_tonetab_host_response).
include_guard(GLOBAL)

set(TONETAB_RESPONSE "" CACHE FILEPATH
  "A tonetab-response program for tonetab_add_tables(... RESPONSE) to use instead of building one")

# The target <name>_response, part of the default build and of <name>'s
# dependencies: the response of the set of the settings _tt_BEG_FREQ,
# _tt_END_FREQ, _tt_STEP and _tt_DISKRET (of the caller) into dir, again
# whenever the settings file changes. The target property
# TONETAB_RESPONSE_FILES of <name> lists the two files.
function(_tonetab_add_response name dir settings_file)
  if(TARGET ${name}_response)
    message(FATAL_ERROR "tonetab_add_tables(${name}): the name \"${name}\" is taken (by the target ${name}_response)")
  endif()
  _tonetab_response_program(program program_target)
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
