# The sources of the library both programs are made of, relative to the
# source tree's root, and the platform file for a host.
set(TONETAB_CORE_SOURCES
  src/Run.cpp
  src/SettingsCheck.cpp
  src/Sweep.cpp
  src/TableName.cpp
  src/mask/Classify.cpp
  src/mask/CreateMask.cpp
  src/mask/ExactBits.cpp
  src/mask/Extended.cpp
  src/mask/SampleTimes.cpp
  src/output/Console.cpp
  src/output/CreateFile.cpp
  src/output/Formats.cpp
  src/output/PeriodDigits.cpp
  src/output/PrintErr.cpp
  src/output/TableText.cpp)
set(TONETAB_PLATFORM_POSIX
  src/output/PlatformPosix.cpp
  src/output/PlatformPosixPlace.cpp
  src/output/PlatformPosixSync.cpp
  src/output/TempName.cpp)
set(TONETAB_PLATFORM_WINDOWS src/output/PlatformWindows.cpp src/output/TempName.cpp)
set(TONETAB_GENERATOR_SOURCE tools/generator.cpp)
# tonetab-response: what a detector sees of a set (it also needs the library above).
set(TONETAB_RESPONSE_SOURCES
  src/response/Detector.cpp
  src/response/InputRange.cpp
  src/response/LobeFigures.cpp
  src/response/ResponseCsv.cpp
  src/response/ResponseFile.cpp
  src/response/ResponseSummary.cpp
  src/response/ResponseSvg.cpp
  src/response/ResponseSweep.cpp
  src/response/SvgCurves.cpp
  src/response/SvgHeatMap.cpp
  src/response/SvgPlot.cpp
  src/response/TellApart.cpp
  src/response/TextSink.cpp)
set(TONETAB_RESPONSE_PROGRAM_SOURCE tools/response.cpp)
# The MS-DOS program (cmake/toolchains/msdos.cmake): the tool alone, its
# platform file and the small runtime of its own in place of a C library.
set(TONETAB_DOS_SOURCES ${TONETAB_CORE_SOURCES})
# (The checks of settings given as text serve the generator only.)
list(REMOVE_ITEM TONETAB_DOS_SOURCES src/SettingsCheck.cpp)
list(APPEND TONETAB_DOS_SOURCES
  src/main.cpp
  src/output/PlatformDos.cpp
  src/dos/Arith.cpp
  src/dos/CLib.cpp
  src/dos/Int21.cpp
  src/dos/Start.cpp)
