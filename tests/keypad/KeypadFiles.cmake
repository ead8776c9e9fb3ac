# keypad FILE.wav on crafted files (keypad_wav_cases): the chunks it takes,
# the ones it refuses with their reason (status 2, nothing printed), and
# standard output's failures (status 4, the cause on standard error).
#   cmake -DKEYPAD=<keypad> -DCASES=<keypad_wav_cases> -DWORK=<dir> -P KeypadFiles.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../ScriptChecks.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CASES}" "${WORK}" RESULT_VARIABLE rc)
check("rc EQUAL 0" "keypad_wav_cases wrote its files into ${WORK}")
file(READ "${WORK}/many.keys" many)

# File; status; standard output; a part of standard error ("" for none).
foreach(case
  "plain.wav;0;159#\n;"
  "streaming.wav;0;159#\n;"
  "odd-chunk-first.wav;0;159#\n;"
  "list-after.wav;0;159#\n;"
  "stray-bytes-after.wav;0;159#\n;"
  "extensible-pcm.wav;0;159#\n;"
  "many.wav;0;${many}\n;"
  "streaming-half-sample.wav;2;;a data chunk that ends within a sample"
  "huge-chunk.wav;2;;a chunk ends early"
  "second-data.wav;2;;a second data chunk"
  "second-format-before.wav;2;;a second format chunk"
  "second-format-after.wav;2;;a second format chunk"
  "extensible-float.wav;2;;not PCM"
  "extensible-bogus.wav;2;;not PCM"
  "extensible-short.wav;2;;an extensible format chunk of the wrong size"
  "many-truncated.wav;2;;the data end early")
  list(GET case 0 name)
  list(GET case 1 want_rc)
  list(GET case 2 want_out)
  list(GET case 3 want_err)
  execute_process(COMMAND "${KEYPAD}" "${WORK}/${name}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(LENGTH "${out}" out_length)
  if(want_err STREQUAL "")
    set(err_ok "err STREQUAL \"\"")
  else()
    string(FIND "${err}" "${want_err}" at)
    set(err_ok "NOT at EQUAL -1")
  endif()
  check("rc EQUAL ${want_rc} AND out STREQUAL want_out AND ${err_ok}"
    "${name}: status ${rc} (want ${want_rc}), ${out_length} bytes out, error \"${err}\" (want \"${want_err}\")")
endforeach()

# Standard output on a full device: for the digits, --help and --version.
foreach(args "${WORK}/plain.wav" "--help" "--version")
  execute_process(COMMAND "${KEYPAD}" ${args} OUTPUT_FILE /dev/full RESULT_VARIABLE rc ERROR_VARIABLE err)
  string(FIND "${err}" "keypad: standard output could not be written: " at)
  check("rc EQUAL 4 AND NOT at EQUAL -1" "keypad ${args} > /dev/full: status ${rc}, \"${err}\"")
endforeach()
end_checks()
