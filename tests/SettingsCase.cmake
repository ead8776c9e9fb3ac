# The checks of the build's settings, without a build: the settings (the
# -DTONETAB_<SETTING>=<value> arguments, the others from DEFAULTS, a file of
# the TONETAB_* lines of a fresh build's CMakeCache.txt) through the same
# function the top-level CMakeLists.txt calls, and CMAKE_CXX_FLAGS through
# its refusal of the flags that change the floating-point results.
#   cmake -DSOURCE=<tree> -DDEFAULTS=<file> -DHEADER=<file> [-DTONETAB_...=...]
#         [-DCMAKE_CXX_FLAGS=...] -P SettingsCase.cmake
include("${SOURCE}/cmake/TonetabSettings.cmake")
file(STRINGS "${DEFAULTS}" defaults)
foreach(setting BEG_FREQ END_FREQ STEP DISKRET START_PATH LABEL CONSOLE_ENCODING)
  if(NOT DEFINED TONETAB_${setting})
    foreach(line IN LISTS defaults)
      if(line MATCHES "^TONETAB_${setting}:[A-Z]+=(.*)$")
        set(TONETAB_${setting} "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set(_tt_${setting} "${TONETAB_${setting}}")
endforeach()
tonetab_settings_header(tonetab TONETAB_ "${HEADER}")
tonetab_refuse_float_flags("tonetab" "${CMAKE_CXX_FLAGS}")
