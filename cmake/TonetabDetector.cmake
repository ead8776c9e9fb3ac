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
# On ARM, tonetab_bank_word in assembly for ARMv6-M and ARMv7E-M, built by
# the C compiler with the C flags (so that each assembles for the same core
# as detector.c, and to nothing on other cores), as assembler sources.
set(_tt_detector_asm "${_tt_detector_dir}/detector_armv6m.S" "${_tt_detector_dir}/detector_armv7em.S")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(arm|ARM|cortex)" AND CMAKE_C_COMPILER_ID MATCHES "GNU|Clang"
   AND EXISTS "${_tt_detector_dir}/detector_armv6m.S")
  list(APPEND TONETAB_DETECTOR_SOURCES ${_tt_detector_asm})
  set_source_files_properties(${_tt_detector_asm} PROPERTIES LANGUAGE C COMPILE_OPTIONS "-x;assembler-with-cpp")
endif()

if(NOT TARGET tonetab_detector)
  get_property(_tt_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT "C" IN_LIST _tt_languages)
    enable_language(C)
  endif()
  add_library(tonetab_detector STATIC ${TONETAB_DETECTOR_SOURCES})
  add_library(tonetab::detector ALIAS tonetab_detector)
  target_include_directories(tonetab_detector PUBLIC "$<BUILD_INTERFACE:${_tt_detector_dir}/include>")
  set_target_properties(tonetab_detector PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  if("${_tt_detector_dir}/detector_armv6m.S" IN_LIST TONETAB_DETECTOR_SOURCES)
    target_compile_definitions(tonetab_detector PRIVATE TONETAB_DETECTOR_ASM=1)
  endif()
endif()
