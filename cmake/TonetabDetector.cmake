# tonetab_detector (alias tonetab::detector): the firmware's one-bit
# correlator, a static C library compiled with the including project's own
# C compiler and flags. Included by tonetab_add_tables(), or on its own; the
# project must have C enabled (it is enabled here if not).
#
# tonetab::detector is not that library but an interface one: every
# executable or shared library that gets it (directly, through a set, or
# through any chain of libraries) has the detector's sources compiled for
# it, with its own compile options (TonetabDependencies.cmake), so that CPU
# and ABI flags kept on the firmware's executable reach the detector too.
# The static tonetab_detector stays for what names it. Its property
# TONETAB_SOURCES lists the sources that are compiled.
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
  target_include_directories(tonetab_detector PUBLIC "$<BUILD_INTERFACE:${_tt_detector_dir}/include>")
  set_target_properties(tonetab_detector PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  # What a firmware links: the header, and the sources compiled for it.
  add_library(tonetab_detector_usage INTERFACE)
  add_library(tonetab::detector ALIAS tonetab_detector_usage)
  target_include_directories(tonetab_detector_usage INTERFACE "$<BUILD_INTERFACE:${_tt_detector_dir}/include>")
  set(_tt_compiled "")
  foreach(_tt_source IN LISTS TONETAB_DETECTOR_SOURCES)
    if(NOT _tt_source MATCHES "\\.h$")
      list(APPEND _tt_compiled "${_tt_source}")
    endif()
  endforeach()
  set_property(TARGET tonetab_detector PROPERTY TONETAB_SOURCES "${_tt_compiled}")
  # The same sources reading their tables from AVR program memory, for the
  # targets that get a set of PROGRAM_MEMORY ON: the read macro is defined
  # before detector.c is included (a function-like macro cannot be given as
  # a compile definition).
  set(_tt_progmem "${CMAKE_BINARY_DIR}/tonetab-detector/detector_progmem.c")
  file(CONFIGURE OUTPUT "${_tt_progmem}" CONTENT "/* The detector reading its tables from AVR program memory. */
#include <avr/pgmspace.h>
#define TONETAB_DETECTOR_READ(p) pgm_read_byte(p)
#include \"${_tt_detector_dir}/detector.c\"
" @ONLY)
  list(TRANSFORM _tt_compiled REPLACE ".*/detector\\.c$" "${_tt_progmem}")
  set_property(TARGET tonetab_detector PROPERTY TONETAB_PROGRAM_MEMORY_SOURCES "${_tt_compiled}")
endif()
