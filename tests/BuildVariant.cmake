# Builds tonetab from the same sources with the settings of one file (an
# initial cache of TONETAB_* values), the way a user's build does.
#   cmake -DSOURCE=<tree> -DBINARY=<dir> -DSETTINGS=<file> -DBUILD_TYPE=...
#         [-DCXX=... -DCXXFLAGS=... -DLDFLAGS=...]
#         [-DTOOLCHAIN=<file>] [-DEXTRA=<-D arguments, ;-separated>]
#         [-DREQUIRES=<program>] [-DGENERATOR=... -DMAKE_PROGRAM=...] -P BuildVariant.cmake
# With REQUIRES (one program or a list), a missing program skips the build
# ("SKIPPED:", and a marker file for the test that runs it), unless the
# environment has TONETAB_REQUIRE_HOSTS=1.
set(missing "")
foreach(program IN LISTS REQUIRES)
  unset(required)
  find_program(required NAMES ${program} PATHS /usr/lib/wine NO_CACHE)
  if(NOT required)
    list(APPEND missing ${program})
  endif()
endforeach()
if(NOT missing STREQUAL "")
  list(JOIN missing " and " missing)
  if("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
    message(FATAL_ERROR "${missing} is not installed (see .ci/run for the packages)")
  endif()
  message("SKIPPED: ${missing} is not installed (see .ci/run for the packages)")
  # CMake has no exit status of choice; a skip is told by this marker.
  file(WRITE "${BINARY}.skipped" "${missing}")
  return()
endif()
file(REMOVE "${BINARY}.skipped")
file(REMOVE_RECURSE "${BINARY}")
set(args -S "${SOURCE}" -B "${BINARY}" -C "${SETTINGS}" -DTONETAB_TESTS=OFF "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
if(DEFINED GENERATOR AND NOT GENERATOR STREQUAL "")
  list(APPEND args -G "${GENERATOR}")
  if(DEFINED MAKE_PROGRAM AND NOT MAKE_PROGRAM STREQUAL "")
    list(APPEND args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
  endif()
endif()
if(DEFINED TOOLCHAIN AND NOT TOOLCHAIN STREQUAL "")
  list(APPEND args "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
else()
  list(APPEND args "-DCMAKE_CXX_COMPILER=${CXX}"
       "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}")
endif()
list(APPEND args "-DCMAKE_CXX_FLAGS=${CXXFLAGS}" ${EXTRA})
execute_process(COMMAND "${CMAKE_COMMAND}" ${args} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the variant ${SETTINGS} failed")
endif()
# The tool, and the generator where the host has one (MS-DOS has not).
set(targets tonetab tonetab-generate)
file(STRINGS "${BINARY}/CMakeCache.txt" dos REGEX "^CMAKE_TOOLCHAIN_FILE:[A-Z]*=.*msdos\\.cmake$")
if(dos)
  set(targets tonetab)
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target ${targets} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the variant ${SETTINGS} failed")
endif()
