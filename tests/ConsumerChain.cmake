# The firmware of tests/consumer/chain under Ninja and under Makefiles: the
# bytes it prints (tables chosen through the indexes, and by name) against the
# tool's tables; one copy of a C table included from two sources; the size
# and alignment of GNU as tables; bare names only in a target with one set;
# then a changed setting of the set reached through the chain of libraries,
# a table deleted and a table edited by hand, each mended by the next build.
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DTOOL=<the tool, default sweep>
#         -DGENERATOR_EXE=<tonetab-generate> -DCXX=<host C++ compiler> -P ConsumerChain.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ConsumerImage.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/ref")
execute_process(COMMAND "${TOOL}" WORKING_DIRECTORY "${WORK}/ref" OUTPUT_QUIET RESULT_VARIABLE rc)
check("rc EQUAL 0" "the tool wrote the default tables")
tonetab_reference_tables("${GENERATOR_EXE}" "${WORK}/ref125" --beg-freq 1000 --end-freq 1550 --diskret 0.000125)

# What fw prints for 1500 1502 1005, with the gas tables at <gas_ref>.
function(wanted gas_ref out)
  set(lines "")
  foreach(item 1500:ref/1500 1502:ref/1502 1005:ref125/1005 tc_1500:ref/1500 other:ref/1501
               tone_1481:${gas_ref}/1481 tone_1482:${gas_ref}/1482 raw_a_1548:ref/1548 raw_b_1548:ref125/1548)
    string(REPLACE ":" ";" item "${item}")
    list(GET item 0 name)
    list(GET item 1 table)
    tonetab_mask_of_db("${WORK}/${table}.asm" hex)
    if(name STREQUAL "tc_1500")
      list(APPEND lines "counts=3,3 steps=1,5")
    endif()
    list(APPEND lines "${name}=${hex}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
wanted(ref want)
wanted(ref125 want_changed)

# Builds dir; sets rc and out.
function(build dir)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" -j 2 ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()
# What fw of dir prints, as a list of lines.
function(printed dir out)
  execute_process(COMMAND "${dir}/fw" 1500 1502 1005 RESULT_VARIABLE rc OUTPUT_VARIABLE text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(generators "Unix Makefiles")
find_program(ninja NAMES ninja ninja-build NO_CACHE)
if(ninja)
  list(APPEND generators Ninja)
elseif("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
  check("FALSE" "ninja is not installed")
else()
  message("ninja is not installed: the chain is built with Makefiles only")
endif()
foreach(gen IN LISTS generators)
  string(REPLACE " " "" dir "${WORK}/${gen}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/consumer/chain" -B "${dir}" -G "${gen}"
                          "-DTONETAB_SOURCE=${SOURCE}" "-DTONETAB_HOST_CXX=${CXX}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check("rc EQUAL 0" "${gen}: the chain configures: ${out}")
  build("${dir}")
  check("rc EQUAL 0" "${gen}: the chain builds: ${out}")
  string(REGEX MATCHALL "tonetab: [a-z_0-9]+: [0-9]+ files" lines "${out}")
  list(LENGTH lines n)
  check("n EQUAL 5" "${gen}: the first build prints one line per set: ${lines}")
  printed("${dir}" got)
  check("got STREQUAL want" "${gen}: fw prints the tool's tables:\n${got}\nwanted\n${want}")

  if(gen STREQUAL "Unix Makefiles")
    # One copy of a table included from two sources; GNU as tables sized and aligned.
    find_program(nm NAMES nm NO_CACHE)
    execute_process(COMMAND "${nm}" -S "${dir}/fw" OUTPUT_VARIABLE symbols)
    string(REGEX MATCHALL "[0-9a-f]+ [0-9a-f]+ [rRdD] tc_1501\n" copies "${symbols}")
    list(LENGTH copies n)
    check("n EQUAL 1 AND copies MATCHES \" 0+80 \"" "fw holds tc_1501 once, 128 bytes: ${copies}")
    foreach(symbol tone_1481 tone_1482)
      string(REGEX MATCH "([0-9a-f]+) ([0-9a-f]+) [rR] ${symbol}\n" row "${symbols}")
      set(size "${CMAKE_MATCH_2}")
      set(addr "${CMAKE_MATCH_1}")
      check("NOT row STREQUAL \"\" AND size MATCHES \"^0*80$\"" "nm -S gives ${symbol} 128 bytes: ${row}")
      if(addr MATCHES "^[0-9a-f]+$")
        math(EXPR low "0x${addr} % 256")
        check("low EQUAL 0" "${symbol} lies on a 256-byte boundary (ALIGN 256): ${addr}")
      endif()
    endforeach()
  endif()

  build("${dir}" --target bare)
  check("NOT rc EQUAL 0 AND out MATCHES \"1548.bin\"" "${gen}: a bare name in a target with two such sets is not resolved: ${out}")

  # A changed setting of the set that fw and boot get through the chain.
  execute_process(COMMAND "${CMAKE_COMMAND}" -DGAS_DISKRET=0.000125 "${dir}" OUTPUT_QUIET ERROR_QUIET)
  build("${dir}")
  printed("${dir}" got)
  check("rc EQUAL 0 AND got STREQUAL want_changed" "${gen}: fw holds the changed set's tables:\n${got}\n${out}")

  # A table deleted, then one edited by hand.
  file(REMOVE "${dir}/tonetab/tones/1481.s")
  build("${dir}")
  printed("${dir}" got)
  check("rc EQUAL 0 AND got STREQUAL want_changed" "${gen}: a deleted table is written again: ${out}")
  file(WRITE "${dir}/tonetab/raw_a/1548.bin" "not a table")
  build("${dir}")
  printed("${dir}" got)
  check("rc EQUAL 0 AND got STREQUAL want_changed" "${gen}: an edited table is written again: ${out}")
  build("${dir}")
  string(REGEX MATCHALL "tonetab: [a-z_0-9]+: [0-9]+ files" lines "${out}")
  check("rc EQUAL 0 AND lines STREQUAL \"\"" "${gen}: a build with nothing changed writes nothing: ${out}")
endforeach()

end_checks()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the chain's firmware held the tool's tables after every change")
