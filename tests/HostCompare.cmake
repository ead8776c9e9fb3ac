# Runs a build of tonetab for another host (through RUNNER: qemu, wine, or
# nothing) beside the native build of the same settings, in the same
# situations, and fails unless the tables, the console bytes and the exit
# status are the same:
#   - a first run in an empty directory,
#   - a run over the tables of the first,
#   - a first run with a read-only table (no write permission bit; on
#     Windows the read-only attribute) as the second of the sweep,
#   - a first run with a directory in the third table's place
# (the last two only where the sweep has three tables or more);
# and the generators of both builds, where the other host has one, with
# settings on their command lines: periods at the edges of what a double
# holds, each form, a refused argument.
#   cmake -DREFERENCE=<exe> [-DREFERENCE_IS_GENERATOR=ON] -DCANDIDATE=<exe> -DCANDIDATE_BUILD=<dir>
#         -DRUNNER=<command;args> -DWORK=<dir> [-DSITUATIONS=<some of first;again;read-only;blocked>]
#         [-DNAMES_ANY_CASE=ON] -P HostCompare.cmake
# With REFERENCE_IS_GENERATOR, REFERENCE is tonetab-generate, given as its
# arguments every setting the candidate was built with (from its cache).
# SITUATIONS leaves out what the other host cannot be put in (DOSBox's
# mounted directory has no read-only attribute); NAMES_ANY_CASE compares the
# file names without regard to case (DOS writes them in capitals).
cmake_policy(VERSION 3.21)
if(NOT DEFINED SITUATIONS OR SITUATIONS STREQUAL "")
  set(SITUATIONS first again read-only blocked)
endif()
if(EXISTS "${CANDIDATE_BUILD}.skipped")
  file(READ "${CANDIDATE_BUILD}.skipped" missing)
  message("SKIPPED: ${missing} is not installed")
  return()
endif()
if(RUNNER)
  list(GET RUNNER 0 program)
  find_program(runner NAMES ${program} PATHS /usr/lib/wine NO_CACHE REQUIRED)
  list(REMOVE_AT RUNNER 0)
  set(RUNNER "${runner}" ${RUNNER})
endif()
if(NOT DEFINED ENV{WINEPREFIX})
  set(ENV{WINEPREFIX} "${WORK}/wineprefix")
endif()
set(ENV{WINEDEBUG} "-all")

file(REMOVE_RECURSE "${WORK}/runs")
set(failures 0)

if(REFERENCE_IS_GENERATOR)
  # The generator's command line in a script of its own (a label may hold
  # a ";", which a CMake list cannot).
  file(READ "${CANDIDATE_BUILD}/CMakeCache.txt" cache)
  set(script "#!/bin/sh\nexec '${REFERENCE}'")
  foreach(setting BEG_FREQ END_FREQ STEP DISKRET START_PATH LABEL CONSOLE_ENCODING)
    if(NOT cache MATCHES "\nTONETAB_${setting}:[A-Z]+=([^\n]*)")
      message(FATAL_ERROR "${CANDIDATE_BUILD}/CMakeCache.txt has no TONETAB_${setting}")
    endif()
    string(REPLACE "'" "'\\''" value "${CMAKE_MATCH_1}")
    string(TOLOWER "${setting}" option)
    string(REPLACE "_" "-" option "${option}")
    string(APPEND script " '--${option}=${value}'")
  endforeach()
  file(WRITE "${WORK}/reference.sh" "${script}\n")
  file(CHMOD "${WORK}/reference.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(REFERENCE "${WORK}/reference.sh")
endif()

# Runs <exe> (through <runner>) in <dir>; sets <prefix>_status, <prefix>_console.
function(run_in dir prefix)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${dir}"
    OUTPUT_FILE "${dir}.console" RESULT_VARIABLE status ERROR_QUIET)
  file(READ "${dir}.console" console HEX)
  set(${prefix}_status "${status}" PARENT_SCOPE)
  set(${prefix}_console "${console}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/FilesOf.cmake)

# Compares the native and the other run of <situation>, whose statuses and
# consoles run_in() left under the prefix <runs> (<runs>_native_status, ...).
function(compare situation runs)
  set(native_status "${${runs}_native_status}")
  set(other_status "${${runs}_other_status}")
  set(native_console "${${runs}_native_console}")
  set(other_console "${${runs}_other_console}")
  tonetab_files_of("${WORK}/runs/${situation}/native" "*" native_tree)
  tonetab_files_of("${WORK}/runs/${situation}/other" "*" other_tree)
  if(NAMES_ANY_CASE)
    string(TOLOWER "${native_tree}" native_tree)
    string(TOLOWER "${other_tree}" other_tree)
  endif()
  if(NOT native_status STREQUAL other_status)
    message("FAILED ${situation}: exit status ${other_status}, natively ${native_status}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT native_console STREQUAL other_console)
    message("FAILED ${situation}: the console bytes differ\n  native: ${native_console}\n  other:  ${other_console}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT native_tree STREQUAL other_tree)
    message("FAILED ${situation}: the tables differ")
    math(EXPR failures "${failures} + 1")
  endif()
  if(native_tree STREQUAL "" AND (situation STREQUAL "first" OR situation STREQUAL "again"))
    message("FAILED ${situation}: no table written at all")
    math(EXPR failures "${failures} + 1")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

foreach(side native other)
  if(side STREQUAL "native")
    set(command "${REFERENCE}")
  else()
    set(command ${RUNNER} "${CANDIDATE}")
  endif()
  # A name prefix ending in "/" must exist; "t_" is part of the names.
  foreach(situation first again read-only blocked)
    file(MAKE_DIRECTORY "${WORK}/runs/${situation}/${side}")
  endforeach()
  run_in("${WORK}/runs/first/${side}" first_${side} ${command})
  if("again" IN_LIST SITUATIONS)
    file(COPY "${WORK}/runs/first/${side}/" DESTINATION "${WORK}/runs/again/${side}")
    run_in("${WORK}/runs/again/${side}" again_${side} ${command})
  endif()
endforeach()

# The read-only table: the second name the first run wrote.
file(GLOB written RELATIVE "${WORK}/runs/first/native" "${WORK}/runs/first/native/*")
list(SORT written COMPARE NATURAL)
list(LENGTH written count)
if(count GREATER 2)
  list(GET written 1 second)
  list(GET written 2 third)
  foreach(side native other)
    file(WRITE "${WORK}/runs/read-only/${side}/${second}" "precious\r\n")
    file(CHMOD "${WORK}/runs/read-only/${side}/${second}" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
    file(MAKE_DIRECTORY "${WORK}/runs/blocked/${side}/${third}/inside")
  endforeach()
  if("read-only" IN_LIST SITUATIONS)
    run_in("${WORK}/runs/read-only/native" ro_native "${REFERENCE}")
    run_in("${WORK}/runs/read-only/other" ro_other ${RUNNER} "${CANDIDATE}")
  endif()
  run_in("${WORK}/runs/blocked/native" bl_native "${REFERENCE}")
  if("blocked" IN_LIST SITUATIONS)
    run_in("${WORK}/runs/blocked/other" bl_other ${RUNNER} "${CANDIDATE}")
  endif()
endif()

compare(first first)
if("again" IN_LIST SITUATIONS)
  compare(again again)
endif()
if(count GREATER 2 AND "read-only" IN_LIST SITUATIONS)
  compare(read-only ro)
endif()
if(count GREATER 2 AND "blocked" IN_LIST SITUATIONS)
  compare(blocked bl)
endif()
if(count GREATER 2 AND NOT bl_native_status EQUAL 5)
  message("FAILED: the native run did not stop at the directory")
  math(EXPR failures "${failures} + 1")
endif()
if(count GREATER 2 AND "read-only" IN_LIST SITUATIONS AND NOT ro_native_status EQUAL 5)
  message("FAILED: the native run did not stop at the read-only table")
  math(EXPR failures "${failures} + 1")
endif()

get_filename_component(reference_dir "${REFERENCE}" DIRECTORY)
get_filename_component(candidate_dir "${CANDIDATE}" DIRECTORY)
get_filename_component(candidate_ext "${CANDIDATE}" LAST_EXT)
set(other_generator "${candidate_dir}/tonetab-generate${candidate_ext}")
if(EXISTS "${other_generator}")
  # One case a line, its arguments apart by "|".
  set(generator_cases
    "--diskret|2.4703282292062328e-324|--beg-freq|65000|--end-freq|65003"
    "--diskret|9.99999999999999985e92|--beg-freq|1|--end-freq|2|--format|gas"
    "--diskret|0.000123456789012345678901234567890123|--beg-freq|59990|--end-freq|60010|--step|7|--format|c|--label|T@F@:|--freq-mark|@F@"
    "--diskret|4.9406564584124654e-324|--beg-freq|1|--end-freq|1|--format|bin"
    "--diskret|1e-4|--label|Ж @F@\\n|--freq-mark|@F@|--console-encoding|utf-8"
    "--diskret|9.99999999999999986e92")
  set(n 0)
  foreach(case IN LISTS generator_cases)
    math(EXPR n "${n} + 1")
    string(REPLACE "|" ";" args "${case}")
    file(MAKE_DIRECTORY "${WORK}/runs/generator${n}/native" "${WORK}/runs/generator${n}/other")
    run_in("${WORK}/runs/generator${n}/native" g_native "${reference_dir}/tonetab-generate" ${args})
    run_in("${WORK}/runs/generator${n}/other" g_other ${RUNNER} "${other_generator}" ${args})
    compare(generator${n} g)
  endforeach()
endif()

file(REMOVE_RECURSE "${WORK}/runs")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} difference(s) from the native build")
endif()
message(STATUS "the same tables, console bytes and exit statuses as the native build")
