# The build step of one tonetab_add_tables() set, run at every build. It does
# nothing while the stamp is newer than the generator, the settings, the
# list and this script, and every file of the set is there and not newer
# than the stamp. Otherwise it runs the generator in OUTPUT_DIR with the
# set's settings (SETTINGS, a script that sets them, OPTIONS and SET_NAME), fails
# the build unless every file of the set is there, removes the files the set
# wrote before (MANIFEST) that it no longer holds, records what it holds
# now, and prints one line. Files whose bytes did not change are left
# untouched.
#   cmake -DGENERATOR=<program> -DOUTPUT_DIR=<dir> -DSETTINGS=<file> -DLIST=<file of paths>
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

# Whether a is newer than b (IS_NEWER_THAN is also true for equal times).
function(_tonetab_newer a b out)
  set(${out} FALSE PARENT_SCOPE)
  if("${a}" IS_NEWER_THAN "${b}" AND NOT "${b}" IS_NEWER_THAN "${a}")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

_tonetab_read_list("${LIST}" wanted)
set(up_to_date FALSE)
if(EXISTS "${STAMP}")
  set(up_to_date TRUE)
  foreach(input "${GENERATOR}" "${SETTINGS}" "${LIST}" "${CMAKE_CURRENT_LIST_FILE}")
    _tonetab_newer("${input}" "${STAMP}" newer)
    if(newer)
      set(up_to_date FALSE)
    endif()
  endforeach()
  foreach(file IN LISTS wanted)
    if(NOT up_to_date)
      break()
    endif()
    if(NOT EXISTS "${file}")
      set(up_to_date FALSE)
    else()
      _tonetab_newer("${file}" "${STAMP}" newer)
      if(newer)
        set(up_to_date FALSE)
      endif()
    endif()
  endforeach()
endif()
if(up_to_date)
  return()
endif()

include("${SETTINGS}")
_tonetab_read_list("${MANIFEST}" before)
# Until the set is whole, the record holds both what it held and what it is
# about to hold, so that a failed run leaves nothing unaccounted for.
set(either ${before} ${wanted})
list(REMOVE_DUPLICATES either)
string(REPLACE ";" "\n" listing "${either}")
file(WRITE "${MANIFEST}" "${listing}\n")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
execute_process(
  COMMAND "${GENERATOR}" --beg-freq "${BEG_FREQ}" --end-freq "${END_FREQ}" --step "${STEP}" --diskret "${DISKRET}"
          --label "${LABEL}" --console-encoding "${CONSOLE_ENCODING}" ${OPTIONS}
  WORKING_DIRECTORY "${OUTPUT_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tonetab: ${SET_NAME}: tonetab-generate stopped with status ${status}:\n${report}${errors}")
endif()
foreach(file IN LISTS wanted)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "tonetab: ${SET_NAME}: tonetab-generate did not write ${file}")
  endif()
endforeach()
foreach(file IN LISTS before)
  if(NOT file IN_LIST wanted)
    file(REMOVE "${file}")
  endif()
endforeach()
string(REPLACE ";" "\n" listing "${wanted}")
file(WRITE "${MANIFEST}" "${listing}\n")
file(TOUCH "${STAMP}")
list(LENGTH wanted count)
message("tonetab: ${SET_NAME}: ${count} files in ${OUTPUT_DIR}")
