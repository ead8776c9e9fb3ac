# Builds tonetab from the same sources with the settings of one variant file
# (an initial cache of TONETAB_* values), the way a user's build does.
#   cmake -DSOURCE=<tree> -DBINARY=<dir> -DSETTINGS=<file> -DCXX=... -DCC=...
#         -DCXXFLAGS=... -DCFLAGS=... -DLDFLAGS=... -DBUILD_TYPE=... -P BuildVariant.cmake
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -C "${SETTINGS}"
          -DTONETAB_TESTS=OFF "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
          "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_C_COMPILER=${CC}"
          "-DCMAKE_CXX_FLAGS=${CXXFLAGS}" "-DCMAKE_C_FLAGS=${CFLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the variant ${SETTINGS} failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target tonetab RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the variant ${SETTINGS} failed")
endif()
