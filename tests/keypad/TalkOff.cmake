# The keypad receiver's talk-off on Debian's recorded prompts and music on
# hold (asterisk-core-sounds-en-wav, asterisk-moh-opsound-wav), without the
# files its rules were tuned on (bench/keypad/run.sh --quick: the first 60
# prompts and the first piece of music, in sorted order):
#   cmake -DCHECK=talkoff_check -DMOST=per-minute -DWORK=dir -P TalkOff.cmake
file(GLOB_RECURSE prompts /usr/share/asterisk/sounds/*.wav)
file(GLOB_RECURSE music /usr/share/asterisk/moh/*.wav)
list(LENGTH prompts n_prompts)
list(LENGTH music n_music)
if(n_prompts LESS_EQUAL 60 OR n_music LESS_EQUAL 1)
  message("SKIPPED: asterisk-core-sounds-en-wav and asterisk-moh-opsound-wav are not installed")
  return()
endif()
list(SORT prompts)
list(SORT music)
list(SUBLIST prompts 60 -1 prompts)
list(SUBLIST music 1 -1 music)
file(MAKE_DIRECTORY "${WORK}")
list(JOIN prompts "\n" text)
list(JOIN music "\n" more)
file(WRITE "${WORK}/talkoff.list" "${text}\n${more}\n")
execute_process(COMMAND "${CHECK}" ${MOST} "${WORK}/talkoff.list" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "talk-off over its bound (status ${status})")
endif()
