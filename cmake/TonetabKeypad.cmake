# tonetab_keypad (alias tonetab::keypad): the keypad receiver, a static C
# library compiled with the including project's own C compiler and flags,
# with its three sets of tables (tonetab_keypad_low, tonetab_keypad_high and
# tonetab_keypad_twin, written by tonetab_add_tables(); TONETAB_KEYPAD_SETS
# lists them) and tonetab::detector. Include it after
# tonetab_add_tables() is defined: in this source tree, or after
# find_package(tonetab) as include(${tonetab_DIR}/TonetabKeypad.cmake).
# TONETAB_KEYPAD_TABLE_OPTIONS, when set, is passed on to both sets
# (C_ATTRIBUTES PROGMEM C_INCLUDE avr/pgmspace.h, say, with
# TONETAB_DETECTOR_READ defined to match).
# Set in every directory that includes this (before the guard).
set(TONETAB_KEYPAD_SETS tonetab_keypad_low tonetab_keypad_high tonetab_keypad_twin)
include_guard(GLOBAL)

get_filename_component(_tt_keypad_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
# Installed, the sources sit beside this file (share/tonetab/keypad).
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/keypad/src/keypad.c")
  set(_tt_keypad_dir "${CMAKE_CURRENT_LIST_DIR}/keypad")
else()
  set(_tt_keypad_dir "${_tt_keypad_root}/receiver")
endif()
set(TONETAB_KEYPAD_SOURCES "${_tt_keypad_dir}/src/keypad.c" "${_tt_keypad_dir}/src/window.c"
  "${_tt_keypad_dir}/src/split.c" "${_tt_keypad_dir}/src/rate.c" "${_tt_keypad_dir}/src/level.c"
  "${_tt_keypad_dir}/src/tables.c" "${_tt_keypad_dir}/src/internal.h"
  "${_tt_keypad_dir}/include/tonetab/keypad.h")

if(NOT TARGET tonetab_keypad)
  get_property(_tt_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT "C" IN_LIST _tt_languages)
    enable_language(C)
  endif()
  # One table a tone, within 20 Hz of it (receiver/src/tables.c).
  tonetab_add_tables(tonetab_keypad_low FORMAT c BEG_FREQ 693 END_FREQ 939 STEP 82 DISKRET 0.000125
    LABEL "tonetab_keypad_low_@FREQ@:" ${TONETAB_KEYPAD_TABLE_OPTIONS})
  tonetab_add_tables(tonetab_keypad_high FORMAT c BEG_FREQ 1209 END_FREQ 1641 STEP 144 DISKRET 0.000125
    LABEL "tonetab_keypad_high_@FREQ@:" ${TONETAB_KEYPAD_TABLE_OPTIONS})
  # Second tables for the 1336 and 1477 Hz columns, below them (1353 and
  # 1497 lie above).
  tonetab_add_tables(tonetab_keypad_twin FORMAT c BEG_FREQ 1320 END_FREQ 1455 STEP 135 DISKRET 0.000125
    LABEL "tonetab_keypad_twin_@FREQ@:" ${TONETAB_KEYPAD_TABLE_OPTIONS})
  add_library(tonetab_keypad STATIC ${TONETAB_KEYPAD_SOURCES})
  add_library(tonetab::keypad ALIAS tonetab_keypad)
  target_include_directories(tonetab_keypad PUBLIC "$<BUILD_INTERFACE:${_tt_keypad_dir}/include>")
  target_link_libraries(tonetab_keypad PUBLIC ${TONETAB_KEYPAD_SETS} tonetab::detector)
  set_target_properties(tonetab_keypad PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
endif()
