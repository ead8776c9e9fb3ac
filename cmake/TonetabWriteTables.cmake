# The build step of tonetab_add_tables(): runs the generator in OUTPUT_DIR,
# fails the build unless it wrote the whole sweep, and removes the tables
# (N.asm) that the listing no longer holds.
#   cmake -DGENERATOR=<tool> -DOUTPUT_DIR=<dir> -DLIST=<file of table paths> -DSTAMP=<file> -P TonetabWriteTables.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
file(STRINGS "${LIST}" wanted)
file(GLOB present "${OUTPUT_DIR}/*.asm")
foreach(table IN LISTS present)
  get_filename_component(base "${table}" NAME)
  if(base MATCHES "^[0-9]+\\.asm$" AND NOT table IN_LIST wanted)
    file(REMOVE "${table}")
  endif()
endforeach()
execute_process(COMMAND "${GENERATOR}" WORKING_DIRECTORY "${OUTPUT_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tonetab stopped with status ${status}:\n${report}${errors}")
endif()
foreach(table IN LISTS wanted)
  if(NOT EXISTS "${table}")
    message(FATAL_ERROR "tonetab did not write ${table}")
  endif()
endforeach()
file(TOUCH "${STAMP}")
