# tonetab_detector (alias tonetab::detector): the firmware's one-bit
# correlator, a static C library compiled with the including project's own
# C compiler and flags. Included by tonetab_add_tables(), or on its own; the
# project must have C enabled (it is enabled here if not).
include_guard(GLOBAL)

get_filename_component(_tt_detector_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
# Installed, the sources sit beside this file (share/tonetab/detector).
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/detector/detector.c")
  set(_tt_detector_dir "${CMAKE_CURRENT_LIST_DIR}/detector")
else()
  set(_tt_detector_dir "${_tt_detector_root}/detector")
endif()
set(TONETAB_DETECTOR_SOURCES "${_tt_detector_dir}/detector.c" "${_tt_detector_dir}/include/tonetab/detector.h")

if(NOT TARGET tonetab_detector)
  get_property(_tt_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT "C" IN_LIST _tt_languages)
    enable_language(C)
  endif()
  add_library(tonetab_detector STATIC ${TONETAB_DETECTOR_SOURCES})
  add_library(tonetab::detector ALIAS tonetab_detector)
  target_include_directories(tonetab_detector PUBLIC "$<BUILD_INTERFACE:${_tt_detector_dir}/include>")
  set_target_properties(tonetab_detector PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
endif()
