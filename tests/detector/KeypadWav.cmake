# keypad FILE.wav: the keys of synthesised recordings at several rates and
# sample sizes, and a clear refusal (status 2) of files it cannot read.
#   cmake -DKEYPAD=<keypad> -DSYNTH=<keypad_synth> -DWORK=<dir> -P KeypadWav.cmake
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/../ScriptChecks.cmake)

# Heard as keyed: rate, bits, keys.
foreach(case "8000;16;1590#" "8000;8;ABCD*0" "16000;16;7531" "11025;8;2468" "44100;16;0#*9")
  list(GET case 0 rate)
  list(GET case 1 bits)
  list(GET case 2 keys)
  set(wav "${WORK}/${rate}-${bits}.wav")
  execute_process(COMMAND "${SYNTH}" --wav "${wav}" ${rate} ${bits} "${keys}" RESULT_VARIABLE rc)
  check("rc EQUAL 0" "keypad_synth wrote ${wav}")
  execute_process(COMMAND "${KEYPAD}" "${wav}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(want "${keys}\n")
  check("rc EQUAL 0 AND out STREQUAL want" "${rate} Hz ${bits}-bit: heard \"${out}\" (status ${rc}) for ${keys} ${err}")
endforeach()

# Refused, with the reason.
file(READ "${WORK}/8000-16.wav" whole HEX)
string(SUBSTRING "${whole}" 0 2000 head)
function(hex_file path hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  file(WRITE "${path}.hex" "${hex}")
  execute_process(COMMAND printf "${escaped}" OUTPUT_FILE "${path}")
endfunction()
hex_file("${WORK}/short.wav" "${head}")
string(SUBSTRING "${head}" 0 44 before) # up to the channel count
string(SUBSTRING "${head}" 48 -1 after)
set(stereo "${before}0200${after}")
hex_file("${WORK}/stereo.wav" "${stereo}")
file(WRITE "${WORK}/text.wav" "not a sound file\n")
file(MAKE_DIRECTORY "${WORK}/directory.wav")
foreach(case "short.wav;the data end early" "stereo.wav;not mono" "text.wav;not a RIFF WAVE file"
             "missing.wav;cannot open" "directory.wav;a read error")
  list(GET case 0 name)
  list(GET case 1 reason)
  execute_process(COMMAND "${KEYPAD}" "${WORK}/${name}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${reason}" at)
  check("rc EQUAL 2 AND NOT at EQUAL -1 AND out STREQUAL \"\"" "${name}: status ${rc}, \"${err}\", \"${out}\"")
endforeach()

end_checks()
