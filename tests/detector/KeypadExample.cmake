# The keypad example as a user builds it, on its own: for the host (then
# `keypad FILE.wav` on a synthesised file) and for arm-none-eabi (skipped
# without the toolchain, unless TONETAB_REQUIRE_HOSTS=1).
#   cmake -DSOURCE=<tree> -DWORK=<dir> -DSYNTH=<keypad_synth> [-DGENERATOR=... -DMAKE_PROGRAM=...] -P KeypadExample.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../ScriptChecks.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(build dir)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/examples/keypad" -B "${dir}" ${generator_args} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" -j2 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

build("${WORK}/host" -DCMAKE_C_FLAGS=-Werror)
check("rc EQUAL 0" "the example builds for the host: ${out}")
execute_process(COMMAND "${SYNTH}" --wav "${WORK}/keys.wav" 8000 16 "147*2580369#ABCD")
execute_process(COMMAND "${WORK}/host/keypad" "${WORK}/keys.wav" RESULT_VARIABLE rc OUTPUT_VARIABLE heard)
set(want "147*2580369#ABCD\n")
check("rc EQUAL 0 AND heard STREQUAL want" "build-keypad/keypad heard \"${heard}\" (status ${rc})")

find_program(arm_gcc arm-none-eabi-gcc)
if(arm_gcc)
  build("${WORK}/arm" "-DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchains/arm-none-eabi.cmake" -DCMAKE_C_FLAGS=-Werror)
  check("rc EQUAL 0 AND EXISTS \"${WORK}/arm/keypad-firmware\"" "the example builds for arm-none-eabi: ${out}")
elseif("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
  check("FALSE" "arm-none-eabi-gcc is missing (TONETAB_REQUIRE_HOSTS=1)")
else()
  message("arm-none-eabi-gcc is missing: the firmware build is left out")
endif()
end_checks()
