# A firmware project (tests/response-firmware) whose sets have their
# response written beside their tables (tonetab_add_tables(... RESPONSE)),
# by a response program built for the build host: the files are those of
# tonetab-response run with the same settings, not written again while
# nothing changes, written again when a setting does; two sets with their
# response in one directory are refused.
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DPROGRAM=<tonetab-response> [-DGENERATOR=... -DMAKE_PROGRAM=...]
#         -P ResponseFirmware.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Configures (and with BUILD builds) the project in WORK/fw; sets rc, out.
macro(firmware)
  configure_and_build("${SOURCE}/tests/response-firmware" "${WORK}/fw" ${ARGN})
endmacro()

# The program's own files for a set, in WORK/<name>.
function(reference name)
  file(MAKE_DIRECTORY "${WORK}/${name}")
  execute_process(COMMAND "${PROGRAM}" ${ARGN} WORKING_DIRECTORY "${WORK}/${name}" RESULT_VARIABLE rc OUTPUT_QUIET)
  check("rc EQUAL 0" "tonetab-response ${ARGN} ran")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

function(same a b what)
  file(SHA256 "${a}" ha)
  if(EXISTS "${b}")
    file(SHA256 "${b}" hb)
  else()
    set(hb missing)
  endif()
  check("\"${ha}\" STREQUAL \"${hb}\"" "${what}: ${b} is ${a}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

reference(ref-tones)
reference(ref-few --beg-freq 1000 --end-freq 1010 --step 5 --diskret 0.000125)
reference(ref-few-10 --beg-freq 1000 --end-freq 1010 --step 10 --diskret 0.000125)

firmware(BUILD)
check("rc EQUAL 0" "the firmware builds: ${out}")
foreach(file response.csv response.svg)
  same("${WORK}/ref-tones/${file}" "${WORK}/fw/tonetab/tones/${file}" "the default set's ${file}")
  same("${WORK}/ref-few/${file}" "${WORK}/fw/tables/few/${file}" "the small set's ${file}")
endforeach()
check("EXISTS \"${WORK}/fw/tables/few/1005.asm\"" "the small set's tables are there too")
file(READ "${WORK}/fw/response_few.txt" listed)
check("listed STREQUAL \"${WORK}/fw/tables/few/response.csv\n${WORK}/fw/tables/few/response.svg\""
      "TONETAB_RESPONSE_FILES lists the two files: ${listed}")

# Nothing changed: nothing written again.
file(TIMESTAMP "${WORK}/fw/tonetab/tones/response.csv" before "%Y%m%d%H%M%S" UTC)
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
firmware(BUILD)
file(TIMESTAMP "${WORK}/fw/tonetab/tones/response.csv" after "%Y%m%d%H%M%S" UTC)
check("rc EQUAL 0 AND before STREQUAL after" "a build without changes leaves response.csv (${before}, ${after}): ${out}")

# A setting changed: the set's response is written again.
firmware(BUILD -DFEW_STEP=10)
check("rc EQUAL 0" "the firmware builds with another step: ${out}")
same("${WORK}/ref-few-10/response.csv" "${WORK}/fw/tables/few/response.csv" "the small set's response after its change")

# Two sets' responses in one directory: refused when configuring.
firmware(-DTWICE=ON)
string(FIND "${out}" "tonetab_add_tables(more): OUTPUT_DIR \"${WORK}/fw/tables/few\" is also the directory of the set few, and both would write response.csv" at)
check("NOT rc EQUAL 0 AND NOT at EQUAL -1" "two sets with their response in one directory are refused: ${out}")

end_checks()
