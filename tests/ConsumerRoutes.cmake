# The firmware of tests/consumer/firmware built by every route a firmware
# project takes tonetab in by (add_subdirectory, FetchContent of a git
# repository at its branch, as published, find_package of an installed package), with the
# host's compilers and with a bare-metal ARM toolchain; the tables taken out
# of each image are compared with the tool's own. Then what a rebuild does:
# nothing when nothing changed, the generator alone when a tool source is
# touched, only the changed set when a setting changes.
#   cmake -DSOURCE=<tonetab tree> -DWORK=<dir> -DTOOL=<the tool, default sweep> -DBUILD_TREE=<its build tree>
#         -DCXX=<host C++ compiler> [-DGENERATOR=... -DMAKE_PROGRAM=...] -P ConsumerRoutes.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/FilesOf.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/ConsumerImage.cmake)
# The reference: the mask bytes of the tool's own tables, from their db lines.
file(MAKE_DIRECTORY "${WORK}/ref")
execute_process(COMMAND "${TOOL}" WORKING_DIRECTORY "${WORK}/ref" OUTPUT_QUIET RESULT_VARIABLE rc)
check("rc EQUAL 0" "the tool wrote the default tables")
set(symbols tone_gas_1480 tone_gas_1481 tone_gas_1482 tone_c_1500 tone_c_1501 tone_c_1502 tone_bin_a tone_bin_b tone_bin_c)
set(freqs 1480 1481 1482 1500 1501 1502 1548 1549 1550)

# The 128 bytes of each symbol in the image of build tree dir, in hexadecimal;
# the GNU as tables' sizes and alignment (ALIGN 64) checked on the way.
function(image_tables dir out)
  include("${dir}/image-tools.cmake")
  set(all "")
  foreach(symbol IN LISTS symbols)
    tonetab_image_symbol("${NM}" "${OBJDUMP}" "${IMAGE}" ${symbol} 128 bytes)
    list(APPEND all "${symbol}=${bytes}")
    if(symbol MATCHES "^tone_gas_" AND bytes_ADDR MATCHES "^[0-9a-f]+$")
      math(EXPR low "0x${bytes_ADDR} % 64")
      check("low EQUAL 0 AND bytes_SIZE MATCHES \"^0*80$\"" "${dir}: ${symbol} has 128 bytes at a multiple of 64: ${bytes_ADDR} ${bytes_SIZE}")
    endif()
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
set(want "")
foreach(symbol freq IN ZIP_LISTS symbols freqs)
  tonetab_mask_of_db("${WORK}/ref/${freq}.asm" hex)
  list(APPEND want "${symbol}=${hex}")
endforeach()

# The routes' sources: a git repository of this tree as it is published (the
# branch main, no tag), and the package installed from the build tree of
# these tests.
set(repo "${WORK}/repo")
execute_process(COMMAND git -C "${SOURCE}" ls-files -co --exclude-standard OUTPUT_VARIABLE tracked RESULT_VARIABLE rc)
check("rc EQUAL 0" "the source tree's files are listed by git")
string(REPLACE "\n" ";" tracked "${tracked}")
foreach(f IN LISTS tracked)
  if(NOT f STREQUAL "" AND EXISTS "${SOURCE}/${f}")
    get_filename_component(d "${repo}/${f}" DIRECTORY)
    file(COPY "${SOURCE}/${f}" DESTINATION "${d}")
  endif()
endforeach()
foreach(git_step "init -q" "checkout -q -b main" "add -A" "-c user.name=t -c user.email=t@t commit -q -m tree")
  separate_arguments(git_args UNIX_COMMAND "${git_step}")
  execute_process(COMMAND git ${git_args} WORKING_DIRECTORY "${repo}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  check("rc EQUAL 0" "git ${git_step} in the test repository")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_TREE}" --prefix "${WORK}/prefix"
  RESULT_VARIABLE rc OUTPUT_QUIET)
check("rc EQUAL 0" "the package installs")
check("EXISTS \"${WORK}/prefix/lib/cmake/tonetab/tonetabConfig.cmake\"" "the package has its configuration")

set(route_args_subdirectory -DROUTE=subdirectory "-DTONETAB_SOURCE=${SOURCE}")
set(route_args_fetchcontent -DROUTE=fetchcontent "-DTONETAB_GIT=file://${repo}")
set(route_args_package -DROUTE=package "-Dtonetab_DIR=${WORK}/prefix/lib/cmake/tonetab")

# Configures and builds the firmware in dir; sets rc and out.
function(firmware dir)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/consumer/firmware" -B "${dir}" ${generator_args} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" -j 4 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

find_program(arm_gcc arm-none-eabi-gcc NO_CACHE)
set(toolchains host)
if(arm_gcc)
  list(APPEND toolchains arm)
elseif("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
  check("FALSE" "arm-none-eabi-gcc is not installed")
else()
  message("arm-none-eabi-gcc is not installed: the bare-metal firmware is not tried")
endif()
set(toolchain_args_host "")
set(toolchain_args_arm "-DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchains/arm-none-eabi.cmake")
foreach(toolchain IN LISTS toolchains)
  foreach(route subdirectory fetchcontent package)
    set(dir "${WORK}/fw-${toolchain}-${route}")
    # The environment of a cross build must not reach the host's generator.
    set(cross_env CC=arm-none-eabi-gcc CXX=arm-none-eabi-g++ "CFLAGS=-mcpu=cortex-m4 -mthumb"
                  "CXXFLAGS=-mcpu=cortex-m4 -mthumb -ffast-math" "LDFLAGS=-mcpu=cortex-m4 -mthumb")
    foreach(setting IN LISTS cross_env)
      string(REGEX MATCH "^[A-Z]+" var "${setting}")
      string(REGEX REPLACE "^[A-Z]+=" "" value "${setting}")
      if(toolchain STREQUAL "arm")
        set(ENV{${var}} "${value}")
      else()
        unset(ENV{${var}})
      endif()
    endforeach()
    firmware("${dir}" ${route_args_${route}} ${toolchain_args_${toolchain}})
    check("rc EQUAL 0" "the ${toolchain} firmware builds by ${route}: ${out}")
    if(rc EQUAL 0)
      image_tables("${dir}" got)
      check("got STREQUAL want" "the ${toolchain} firmware by ${route} holds the tool's masks:\n${got}\nwanted\n${want}")
    endif()
  endforeach()
endforeach()

foreach(var CC CXX CFLAGS CXXFLAGS LDFLAGS)
  unset(ENV{${var}})
endforeach()

# The firmware guide's example as it stands (but for the repository's
# address), with the two sources its text describes, for each toolchain.
file(READ "${SOURCE}/docs/firmware.md" readme)
string(FIND "${readme}" "## The example" at)
string(SUBSTRING "${readme}" ${at} -1 readme)
string(FIND "${readme}" "```cmake\n" from)
string(FIND "${readme}" "\n```\n" to)
math(EXPR from "${from} + 9")
math(EXPR length "${to} - ${from} + 1")
string(SUBSTRING "${readme}" ${from} ${length} example)
string(REPLACE "https://example.org/tonetab.git" "\"file://${repo}\"" example "${example}")
set(ex "${WORK}/readme-example")
file(WRITE "${ex}/CMakeLists.txt" "${example}")
file(WRITE "${ex}/main.c" "#include \"tones_8k/index.h\"\nint main(void) { return tones_8k_tables[0][0] == 0x71 ? 0 : 1; }\n")
file(WRITE "${ex}/detector.S" ".section .rodata\n.include \"tones_gas/1480.s\"\n")
foreach(toolchain IN LISTS toolchains)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${ex}" -B "${ex}/build-${toolchain}" ${generator_args}
                          ${toolchain_args_${toolchain}} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${ex}/build-${toolchain}" -j 4
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  check("rc EQUAL 0" "the guide's example builds for ${toolchain}: ${out}")
  check("EXISTS \"${ex}/build-${toolchain}/tonetab/tones_8k/2000.h\"" "the guide's example writes its tables for ${toolchain}")
endforeach()

# The C tables compile warning-free as C++ too.
file(WRITE "${WORK}/as-cxx.cpp" "#include \"tones_c/index.h\"\n#include \"tones_c/1500.h\"\nint main() { return tone_c_1500[0] == tones_c_tables[0][0] ? 0 : 1; }\n")
execute_process(COMMAND "${CXX}" -std=c++17 -Wall -Wextra -Wpedantic -Werror -I "${WORK}/fw-host-subdirectory/tonetab"
                        -c "${WORK}/as-cxx.cpp" -o "${WORK}/as-cxx.o"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("rc EQUAL 0" "a C table compiles warning-free as C++: ${out}")

# Rebuilds, on the FetchContent route, whose copy of the sources may be touched.
set(dir "${WORK}/fw-host-fetchcontent")
function(all_times out)
  set(all "")
  foreach(d tonetab/tones_gas tonetab/tones_c tonetab/tones_bin db)
    tonetab_times_of("${dir}/${d}" "*" t)
    string(APPEND all "${t}")
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()
function(build_again)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" -j 4 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()
# Files beside the tables that no set wrote.
file(WRITE "${dir}/db/9999.asm" "mine\n")
file(WRITE "${dir}/db/notes.txt" "mine\n")

all_times(before)
build_again()
all_times(after)
check("rc EQUAL 0 AND before STREQUAL after" "a build with nothing changed touches no table")
foreach(text "files in" "for the build host" "jobserver")
  string(FIND "${out}" "${text}" at)
  check("at EQUAL -1" "a build with nothing changed prints nothing of \"${text}\": ${out}")
endforeach()

file(TOUCH "${dir}/_deps/tonetab-src/src/mask/CreateMask.cpp")
build_again()
all_times(after)
string(FIND "${out}" "building the table generator for the build host" compiled)
check("rc EQUAL 0 AND NOT compiled EQUAL -1" "a touched tool source builds the generator again: ${out}")
check("before STREQUAL after" "tables whose bytes stay the same are not written again")
string(FIND "${out}" "Building ASM object" reassembled)
check("reassembled EQUAL -1" "nothing of the firmware is made again for unchanged tables")

tonetab_files_of("${dir}/tonetab/tones_bin" "*" bin_before)
tonetab_times_of("${dir}/tonetab/tones_gas" "*" gas_before)
tonetab_times_of("${dir}/db" "148[0-3].asm" db_before)
execute_process(COMMAND "${CMAKE_COMMAND}" -DBIN_DISKRET=0.000125 -DDB_END=1483 "${dir}" OUTPUT_QUIET ERROR_QUIET)
build_again()
tonetab_files_of("${dir}/tonetab/tones_bin" "*" bin_after)
tonetab_times_of("${dir}/tonetab/tones_gas" "*" gas_after)
tonetab_times_of("${dir}/db" "148[0-3].asm" db_after)
file(GLOB db_names RELATIVE "${dir}/db" "${dir}/db/*")
list(SORT db_names)
string(FIND "${out}" "Building ASM object" reassembled)
check("rc EQUAL 0 AND NOT bin_before STREQUAL bin_after" "a changed DISKRET writes its set again: ${out}")
check("NOT reassembled EQUAL -1" "the source that .incbin's the changed tables is assembled again")
string(FIND "${out}" "startup.S" startup)
check("startup EQUAL -1" "a source that names no file is not assembled again: ${out}")
check("gas_before STREQUAL gas_after AND db_before STREQUAL db_after" "the other sets' tables are not written again")
check("db_names STREQUAL \"1480.asm;1481.asm;1482.asm;1483.asm;9999.asm;index.h;notes.txt\""
  "only the tables the set wrote and no longer holds are removed: ${db_names}")

execute_process(COMMAND "${CMAKE_COMMAND}" -DDB_DIR=db2 "${dir}" OUTPUT_QUIET ERROR_QUIET)
build_again()
file(GLOB db_names RELATIVE "${dir}/db" "${dir}/db/*")
file(GLOB db2_names RELATIVE "${dir}/db2" "${dir}/db2/*")
list(SORT db_names)
list(LENGTH db2_names n2)
check("rc EQUAL 0 AND db_names STREQUAL \"9999.asm;notes.txt\" AND n2 EQUAL 5"
  "a moved OUTPUT_DIR takes the set's tables along: left ${db_names}, ${n2} moved")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of the firmware routes failed")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "every route gave every firmware the tool's tables")
