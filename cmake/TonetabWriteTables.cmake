# The build step of one tonetab_add_tables() set: runs the generator in
# OUTPUT_DIR with the set's settings (SETTINGS, a script that sets them),
# fails the build unless every table of the set is there, then removes the
# tables the set wrote before (MANIFEST) that it no longer holds, and records
# what it holds now. Tables whose bytes did not change are left untouched.
#   cmake -DGENERATOR=<program> -DOUTPUT_DIR=<dir> -DSETTINGS=<file> -DLIST=<file of table paths>
#         -DMANIFEST=<file> -DSTAMP=<file> -P TonetabWriteTables.cmake
cmake_minimum_required(VERSION 3.21)

# A file of one path per line as a list.
function(_tonetab_read_list file out)
  set(paths "")
  if(EXISTS "${file}")
    file(READ "${file}" text)
    string(REGEX REPLACE "\n$" "" text "${text}")
    if(NOT text STREQUAL "")
      string(REPLACE "\n" ";" paths "${text}")
    endif()
  endif()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

include("${SETTINGS}")
# Durable is the generator's default; only the other choice is passed (so
# that a generator older than the option still serves the default).
set(durable_option "")
if(DEFINED DURABLE AND DURABLE STREQUAL "off")
  set(durable_option --durable off)
endif()
_tonetab_read_list("${LIST}" wanted)
_tonetab_read_list("${MANIFEST}" before)
# Until the set is whole, the record holds both what it held and what it is
# about to hold, so that a failed run leaves nothing unaccounted for.
set(either ${before} ${wanted})
list(REMOVE_DUPLICATES either)
string(REPLACE ";" "\n" listing "${either}")
file(WRITE "${MANIFEST}" "${listing}\n")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
execute_process(
  COMMAND "${GENERATOR}" --beg-freq "${BEG_FREQ}" --end-freq "${END_FREQ}" --step "${STEP}"
          --diskret "${DISKRET}" --label "${LABEL}" --freq-mark "@FREQ@" --console-encoding "${CONSOLE_ENCODING}"
          --format "${FORMAT}" --keep-unchanged ${durable_option}
  WORKING_DIRECTORY "${OUTPUT_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tonetab-generate stopped with status ${status}:\n${report}${errors}")
endif()
foreach(table IN LISTS wanted)
  if(NOT EXISTS "${table}")
    message(FATAL_ERROR "tonetab-generate did not write ${table}")
  endif()
endforeach()
foreach(table IN LISTS before)
  if(NOT table IN_LIST wanted)
    file(REMOVE "${table}")
  endif()
endforeach()
string(REPLACE ";" "\n" listing "${wanted}")
file(WRITE "${MANIFEST}" "${listing}\n")
file(TOUCH "${STAMP}")
