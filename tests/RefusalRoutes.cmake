# Every refusal of tonetab-generate made by tonetab_add_tables() while
# configuring, with the generator's words, by each route: the cases of
# tests/consumer/refusal-routes/cases.cmake given to the generator (status 2
# and its line on standard error), then to tonetab_add_tables() in one
# configure per route, whose output must hold
# "tonetab_add_tables(<set>): <the generator's line>" for every case.
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DBUILD_TREE=<its build tree> -DGENERATOR_EXE=<tonetab-generate>
#         -DCXX=<host C++> [-DGENERATOR=... -DMAKE_PROGRAM=...] -P RefusalRoutes.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
include(${SOURCE}/cmake/TonetabDefaults.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(here "${SOURCE}/tests/consumer/refusal-routes")

# The generator's words for one case: its arguments as tonetab_add_tables()
# makes them (the settings' defaults, a UTF-8 console, the set's index).
set(names "")
function(tonetab_case name)
  cmake_parse_arguments(PARSE_ARGV 1 K "GLOBAL" "BEG_FREQ;END_FREQ;STEP;DISKRET;LABEL;CONSOLE_ENCODING;FORMAT;C_ATTRIBUTES;C_INCLUDE;SECTION;ALIGN" "")
  set(TONETAB_DEFAULT_CONSOLE_ENCODING utf-8)
  set(TONETAB_DEFAULT_FORMAT db)
  set(args --freq-mark @FREQ@ --keep-unchanged --quiet --index "${name}" --durable off)
  foreach(keyword BEG_FREQ END_FREQ STEP DISKRET LABEL CONSOLE_ENCODING FORMAT C_ATTRIBUTES C_INCLUDE SECTION ALIGN)
    string(TOLOWER "--${keyword}" option)
    string(REPLACE "_" "-" option "${option}")
    if(DEFINED K_${keyword})
      list(APPEND args ${option} "${K_${keyword}}")
    elseif(DEFINED TONETAB_DEFAULT_${keyword})
      list(APPEND args ${option} "${TONETAB_DEFAULT_${keyword}}")
    endif()
  endforeach()
  if(K_GLOBAL)
    list(APPEND args --global on)
  endif()
  execute_process(COMMAND "${GENERATOR_EXE}" ${args} --list WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE why)
  string(STRIP "${why}" why)
  check("rc EQUAL 2 AND why MATCHES \"^tonetab-generate: .* is refused\"" "the generator refuses case ${name}: ${rc} ${why}")
  set(expected_${name} "tonetab_add_tables(${name}): ${why}" PARENT_SCOPE)
  set(names ${names} ${name} PARENT_SCOPE)
  set(failures ${failures} PARENT_SCOPE)
endfunction()
include("${here}/cases.cmake")
list(LENGTH names count)

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_TREE}" --prefix "${WORK}/prefix"
  RESULT_VARIABLE rc OUTPUT_QUIET)
check("rc EQUAL 0" "the package installs")
set(route_args_subdirectory "-DTONETAB_SOURCE=${SOURCE}")
set(route_args_fetchcontent "-DTONETAB_SOURCE=${SOURCE}")
set(route_args_package "-Dtonetab_DIR=${WORK}/prefix/lib/cmake/tonetab")
foreach(route subdirectory fetchcontent package)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${here}" -B "${WORK}/${route}" ${generator_args} -DROUTE=${route}
                          "-DTONETAB_HOST_CXX=${CXX}" -DTONETAB_FIND_GENERATOR=OFF ${route_args_${route}}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # (CMake wraps its messages: whitespace runs compared as one space.)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  set(agree 0)
  foreach(name IN LISTS names)
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${expected_${name}}")
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      message("FAILED: ${route}: ${name} is not refused with \"${text}\"")
    else()
      math(EXPR agree "${agree} + 1")
    endif()
  endforeach()
  check("NOT rc EQUAL 0 AND agree EQUAL count" "${route}: ${agree} of ${count} refusals with the generator's words")
  string(REGEX MATCHALL "CMake Error" errors "${out}")
  list(LENGTH errors n)
  check("n EQUAL count" "${route}: one error per case, ${n} for ${count}")
endforeach()
end_checks()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "every route refuses the ${count} cases with the generator's words")
