# The one build definition of the programs: the sources of the library both
# programs are made of, relative to the source tree's root, the platform file
# for a host, and the compiler flags the masks' arithmetic needs. The
# top-level CMakeLists.txt and the host build of tonetab_add_tables()
# (TonetabHostBuild.cmake) both read it.
set(TONETAB_CORE_SOURCES
  src/Run.cpp
  src/SetIndex.cpp
  src/SettingsCheck.cpp
  src/Sweep.cpp
  src/TableName.cpp
  src/mask/Classify.cpp
  src/mask/CreateMask.cpp
  src/mask/ExactBits.cpp
  src/mask/Extended.cpp
  src/mask/SampleTimes.cpp
  src/output/Causes.cpp
  src/output/CreateFile.cpp
  src/output/Formats.cpp
  src/output/PeriodDigits.cpp
  src/output/PrintErr.cpp
  src/output/TableText.cpp
  src/platform/Console.cpp
  src/settings/Numbers.cpp)
set(TONETAB_PLATFORM_POSIX
  src/platform/PlatformPosix.cpp
  src/platform/PlatformPosixPlace.cpp
  src/platform/PlatformPosixSync.cpp
  src/platform/TempName.cpp)
set(TONETAB_PLATFORM_WINDOWS src/platform/PlatformWindows.cpp src/platform/PlatformDosWindows.cpp src/platform/TempName.cpp)
set(TONETAB_GENERATOR_SOURCE tools/generator.cpp)
# tonetab-response: what a detector sees of a set (it also needs the library above).
set(TONETAB_RESPONSE_SOURCES
  src/response/ConditionRun.cpp
  src/response/ConditionSvg.cpp
  src/response/Detection.cpp
  src/response/Detector.cpp
  src/response/Duration.cpp
  src/response/InputRange.cpp
  src/response/LobeFigures.cpp
  src/response/Noise.cpp
  src/response/NoisyInput.cpp
  src/response/ReceiverLimits.cpp
  src/response/ResponseCsv.cpp
  src/response/ResponseFile.cpp
  src/response/ResponseSummary.cpp
  src/response/ResponseSvg.cpp
  src/response/ResponseSweep.cpp
  src/response/SvgCurves.cpp
  src/response/SvgHeatMap.cpp
  src/response/Spurs.cpp
  src/response/SvgPlot.cpp
  src/response/TellApart.cpp
  src/response/Threshold.cpp
  src/response/TextSink.cpp
  src/response/TwoTone.cpp)
set(TONETAB_RESPONSE_PROGRAM_SOURCE tools/response.cpp tools/ResponseArgs.cpp)
# The MS-DOS program (cmake/toolchains/msdos.cmake): the tool alone, its
# platform file and the small runtime of its own in place of a C library.
set(TONETAB_DOS_SOURCES ${TONETAB_CORE_SOURCES})
# (The checks of settings given as text, their parsers and the sets' indexes
# serve the generator only.)
list(REMOVE_ITEM TONETAB_DOS_SOURCES src/SettingsCheck.cpp src/settings/Numbers.cpp src/SetIndex.cpp)
list(APPEND TONETAB_DOS_SOURCES
  src/main.cpp
  src/platform/PlatformDos.cpp
  src/platform/PlatformDosWindows.cpp
  src/dos/Arith.cpp
  src/dos/CLib.cpp
  src/dos/Int21.cpp
  src/dos/Start.cpp)

# The platform file of a host: tonetab_platform_source(<out> <windows?>).
function(tonetab_platform_source out windows)
  if(windows)
    set(${out} ${TONETAB_PLATFORM_WINDOWS} PARENT_SCOPE)
  else()
    set(${out} ${TONETAB_PLATFORM_POSIX} PARENT_SCOPE)
  endif()
endfunction()
# The flags every source is compiled with, for GCC-like compilers and for
# cl: the double arithmetic of the masks as written (no fused multiply-adds,
# no reassociation).
set(TONETAB_CXX_FLAGS_GNU -ffp-contract=off)
set(TONETAB_CXX_FLAGS_CL /fp:precise /EHsc)
# The host's libraries: shell32 for the arguments in UTF-8 on Windows, the
# maths library elsewhere (macOS has it in its C library).
function(tonetab_host_libraries out windows apple cl)
  if(windows AND cl)
    set(${out} shell32.lib PARENT_SCOPE)
  elseif(windows)
    set(${out} shell32 PARENT_SCOPE)
  elseif(apple)
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} m PARENT_SCOPE)
  endif()
endfunction()
