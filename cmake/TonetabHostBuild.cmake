# The generator (and the response program) of tonetab_add_tables() built
# from this source tree for the build host, with the host's C++ compiler
# (TONETAB_HOST_CXX) and nothing of the project's toolchain or flags. Each
# program is one unit, all its sources compiled by one command: fewer
# compiler starts than a file at a time, and a core left for the firmware.
# The sources, platform file and flags are TonetabSources.cmake's.
include_guard(GLOBAL)

# Sets <out> to the generator built for the build host, and [<response>] to
# the response program; their targets are tonetab_host_generator and
# tonetab_host_response. The rules are added once per build.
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
  include("${source}/cmake/TonetabSettings.cmake")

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

  # Its built-in settings are the tool's defaults; the sets give their own.
  include("${source}/cmake/TonetabDefaults.cmake")
  foreach(setting BEG_FREQ END_FREQ STEP DISKRET LABEL CONSOLE_ENCODING)
    set(_tt_${setting} "${TONETAB_DEFAULT_${setting}}")
  endforeach()
  set(_tt_START_PATH "")
  tonetab_settings_header("tonetab-generate" "TONETAB_" "${work}/generated/tonetab_settings.h")

  tonetab_refuse_float_flags("TONETAB_HOST_CXXFLAGS" "${TONETAB_HOST_CXXFLAGS}")
  separate_arguments(extra NATIVE_COMMAND "${TONETAB_HOST_CXXFLAGS}")
  get_filename_component(cxx_name "${cxx}" NAME_WE)
  if(cxx_name MATCHES "^(cl|clang-cl)$")
    set(cl TRUE)
    set(compile_flags /nologo /std:c++17 /O2 /DNDEBUG ${TONETAB_CXX_FLAGS_CL} "/I${source}/src" "/I${work}/generated")
  else()
    set(cl FALSE)
    set(compile_flags -std=c++17 -O2 -DNDEBUG ${TONETAB_CXX_FLAGS_GNU} "-I${source}/src" "-I${work}/generated")
  endif()
  tonetab_platform_source(platform "${CMAKE_HOST_WIN32}")
  tonetab_host_libraries(names "${CMAKE_HOST_WIN32}" "${CMAKE_HOST_APPLE}" ${cl})
  set(libraries "")
  foreach(library IN LISTS names)
    if(cl)
      list(APPEND libraries "${library}")
    else()
      list(APPEND libraries "-l${library}")
    endif()
  endforeach()
  file(GLOB_RECURSE headers "${source}/src/*.h")
  file(MAKE_DIRECTORY "${work}")
  # The units: the generator is one; the response program two, its own
  # sources apart from the library's (their file-local names would meet).
  set(units_generator generator)
  set(unit_generator ${TONETAB_CORE_SOURCES} ${platform} ${TONETAB_GENERATOR_SOURCE})
  set(units_response response-core response)
  set(unit_response-core ${TONETAB_CORE_SOURCES} ${platform})
  set(unit_response ${TONETAB_RESPONSE_SOURCES} ${TONETAB_RESPONSE_PROGRAM_SOURCE})
  foreach(made generator response)
    if(made STREQUAL "generator")
      set(exe "${program}")
      set(what "the table generator")
    else()
      set(exe "${response}")
      set(what "the response program")
    endif()
    list(LENGTH units_${made} count)
    set(objects "")
    set(inputs "")
    foreach(unit IN LISTS units_${made})
      # One #include line per source.
      set(text "// Sources of ${what}, compiled as one unit.\n")
      set(unit_inputs "")
      foreach(file IN LISTS unit_${unit})
        string(APPEND text "#include \"${source}/${file}\"\n")
        list(APPEND unit_inputs "${source}/${file}")
      endforeach()
      set(unit_file "${work}/${unit}-unit.cpp")
      file(CONFIGURE OUTPUT "${unit_file}" CONTENT "${text}" @ONLY)
      if(count EQUAL 1)
        set(objects "${unit_file}")
        set(inputs ${unit_inputs})
        break()
      endif()
      if(cl)
        set(object "${work}/${unit}-unit.obj")
        set(to "/Fo${object}")
      else()
        set(object "${work}/${unit}-unit.o")
        set(to -o "${object}")
      endif()
      add_custom_command(OUTPUT "${object}"
        COMMAND "${cxx}" ${compile_flags} ${extra} -c "${unit_file}" ${to}
        DEPENDS "${unit_file}" ${unit_inputs} ${headers} "${work}/generated/tonetab_settings.h"
        COMMENT "tonetab: compiling ${unit}-unit.cpp for the build host"
        VERBATIM)
      list(APPEND objects "${object}")
    endforeach()
    if(count EQUAL 1)
      set(compile ${compile_flags})  # compiled and linked at once
    else()
      set(compile "")
    endif()
    if(cl)
      set(to "/Fe${exe}")
      if(count EQUAL 1)
        list(APPEND to "/Fo${work}/${made}-unit.obj")
      endif()
    else()
      set(to -o "${exe}")
    endif()
    add_custom_command(OUTPUT "${exe}"
      COMMAND "${cxx}" ${compile} ${extra} ${objects} ${to} ${libraries}
      DEPENDS ${objects} ${inputs} ${headers} "${work}/generated/tonetab_settings.h"
      COMMENT "tonetab: building ${what} for the build host"
      VERBATIM)
    add_custom_target(tonetab_host_${made} DEPENDS "${exe}")
  endforeach()
endfunction()
