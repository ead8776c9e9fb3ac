# tonetab-response as a program, each case in a directory of its own.
#   PART=arguments: refused arguments (status 2, a message naming the
#     argument, nothing written); the default run's files and summary; a
#     case counted by hand; files that cannot be replaced (status 5, the
#     earlier file kept).
#   PART=picture: both forms of response.svg rendered by rsvg-convert and
#     checked by tonetab_png_check (size, not blank, its parts drawn).
#   cmake -DPROGRAM=<tonetab-response> -DPART=arguments|picture -DWORK=<dir> [-DPNG_CHECK=<program>]
#         -P ResponseProgram.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs the program in a new directory WORK/<name> with the arguments; sets
# rc, out, err.
function(run name)
  file(MAKE_DIRECTORY "${WORK}/${name}")
  execute_process(COMMAND "${PROGRAM}" ${ARGN} WORKING_DIRECTORY "${WORK}/${name}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Takes the next case of the list named by cases (its arguments,
# "|"-separated, and what is expected of it, into expected) and runs it in
# WORK/<prefix>-<n>, n counting the cases.
macro(run_next cases prefix)
  list(POP_FRONT ${cases} arguments expected)
  string(REPLACE "|" ";" arguments "${arguments}")
  math(EXPR n "${n} + 1")
  run(${prefix}-${n} ${arguments})
endmacro()

if(PART STREQUAL "arguments")
  # Each refused case: its arguments (";"-separated), and the start of the
  # message on standard error.
  set(cases
    "--step|0" "--step = \"0\" is refused: the step must be at least 1"
    "--beg-freq|70000" "--beg-freq = \"70000\" is refused: a frequency or step must be a whole number"
    "--end-freq|15x0" "--end-freq = \"15x0\" is refused"
    "--end-freq|65535" "--end-freq + --step = \"65535 + 1\" is refused"
    "--diskret|0" "--diskret = \"0\" is refused: the sampling period must be a positive number"
    "--diskret|1e93" "--diskret = \"1e93\" is refused: the sampling period must round to a double below 1e93 s"
    "--beg-freq|1600" "--end-freq = \"1550\" is refused: the set would hold no table"
    "--input-from|1500|--input-to|1500" "--input-to = \"1500\" is refused: the input range is empty"
    "--input-from|1600|--input-to|1500" "--input-to = \"1500\" is refused: the input range is reversed"
    "--input-to|1000" "--input-to = \"1000\" is refused: the input range is reversed: it must end above its start, --input-from (the default, from the set) = \"1421.40625\""
    "--input-step|0" "--input-step = \"0\" is refused: the input step must be above 0 Hz"
    "--input-step|0.0" "--input-step = \"0.0\" is refused: the input step must be above 0 Hz"
    "--input-from|-5" "--input-from = \"-5\" is refused: an input frequency must not be below 0 Hz"
    "--input-from|-x" "--input-from = \"-x\" is refused: an input frequency must be a decimal number"
    "--input-from|1500|--input-to|1510|--input-step|20" "--input-step = \"20\" is refused: the input step must not exceed the input range (10 Hz)"
    "--input-step|0.0001" "--input-step = \"0.0001\" is refused: 71 tables x 1871877 inputs are 132903267 responses, and at most 2097152 fit"
    "--input-step|1e-300" "--input-step = \"1e-300\" is refused: 71 tables x 1.871875e+302 inputs are 1.32903125e+304 responses, and at most 2097152 fit"
    "--beg-freq|1000|--end-freq|1999|--input-step|0.5" "--input-step = \"0.5\" is refused: 1000 tables x 2235 inputs are 2235000 responses"
    "--input-to|1e12" "--input-to = \"1e12\" is refused: with --diskret = \"0.0001\" the input's phase at the last sample would reach"
    "--diskret|5e-324" "--diskret = \"5e-324\" is refused: the inputs around the set, 3/(512 x Diskret) Hz on either side, would be beyond any double"
    "--beg-freq|1500|--end-freq|1500|--diskret|10000" "--input-to (the default, from the set) = \"1500.000001\" is refused: with --diskret = \"10000\" the input's phase"
    "--phases|0" "--phases = \"0\" is refused: the input phases must be a whole number from 1 to 64"
    "--phases|65" "--phases = \"65\" is refused"
    "--picture|curves" "--picture = \"curves\" is refused: curves are drawn for at most 8 tables"
    "--picture|pie" "--picture = \"pie\" is refused: the picture must be auto, curves or heatmap"
    "--mark|1481|--step|2" "--mark = \"1481\" is refused: the marked table must be one of the set's: --beg-freq + a whole number of --step, up to --end-freq"
    "--mark|1600" "--mark = \"1600\" is refused: the marked table must be one of the set's"
    "--mark|+1500" "--mark = \"+1500\" is refused: the marked table must be one of the set's"
    "--scale|log" "--scale = \"log\" is refused: the scale must be db or linear"
    "--floor|40" "--floor = \"40\" is refused: the floor must be a number of dB from -200 to -1, such as -40"
    "--floor|-0.5" "--floor = \"-0.5\" is refused: the floor must be a number of dB from -200 to -1"
    "--floor|-300" "--floor = \"-300\" is refused: the floor must be a number of dB from -200 to -1"
    "--spurs|all" "--spurs = \"all\" is refused: spurs are looked for over the band (0 to half the sampling rate) or the inputs"
    "--snr|x" "--snr = \"x\" is refused: the SNR must be DB or FROM:TO[:STEP]"
    "--snr|10:5" "--snr = \"10:5\" is refused: the SNR must be"
    "--snr|-20:10:0.01" "--snr = \"-20:10:0.01\" is refused: the SNR must be"
    "--snr|-70" "--snr = \"-70\" is refused: the SNR must be DB or FROM:TO[:STEP], in dB from -60 to 100"
    "--snr|-50:100:0.5" "--snr = \"-50:100:0.5\" is refused: at most 256 SNRs in a run"
    "--snr|-5:5|--nominal|1477" "--snr = \"-5:5\" is refused: a range of SNRs goes alone"
    "--beg-freq|0|--end-freq|2000|--input-step|50|--snr|0" "--snr = \"0\" is refused: the detection probability is found for sets of at most 1024 tables"
    "--detune|5" "--detune = \"5\" is refused: detuned tones go with --snr alone"
    "--snr|0|--second-tone|852|--detune|5" "--detune = \"5\" is refused: detuned tones go with --snr alone: give --snr, without --second-tone"
    "--snr|0|--detune|5,x" "--detune = \"5,x\" is refused: the offsets must be HZ[,HZ...], at most 8 numbers of Hz"
    "--snr|0|--detune|5," "--detune = \"5,\" is refused: the offsets must be HZ[,HZ...]"
    "--snr|0|--detune|0" "--detune = \"0\" is refused: the offsets must be HZ[,HZ...], at most 8 numbers of Hz from -1e6 to 1e6, none 0"
    "--snr|0|--detune|-5,5,-5" "--detune = \"-5,5,-5\" is refused: the offsets must be HZ[,HZ...]"
    "--snr|0|--detune|2e6" "--detune = \"2e6\" is refused: the offsets must be HZ[,HZ...]"
    "--snr|0|--detune|1,2,3,4,5,6,7,8,9" "--detune = \"1,2,3,4,5,6,7,8,9\" is refused: the offsets must be HZ[,HZ...], at most 8"
    "--beg-freq|1000|--end-freq|1999|--snr|-50:100|--detune|5" "--detune = \"5\" is refused: detection takes at most 262144 tables x SNRs x tones"
    "--pfa|0" "--pfa = \"0\" is refused: the false-alarm probability must be a number from 1e-12 to 0.5"
    "--pfa|0.6" "--pfa = \"0.6\" is refused: the false-alarm probability"
    "--trials|99" "--trials = \"99\" is refused: the trials must be a whole number from 100 to 100000"
    "--trials|1e4" "--trials = \"1e4\" is refused: the trials must be a whole number"
    "--seed|-1" "--seed = \"-1\" is refused: the seed must be a whole number from 0 to 18446744073709551615"
    "--seed|18446744073709551616" "--seed = \"18446744073709551616\" is refused: the seed must be"
    "--second-tone|0" "--second-tone = \"0\" is refused: the second tone must be a number of Hz above 0"
    "--twist|3" "--twist = \"3\" is refused: a twist needs a second tone: give --second-tone"
    "--second-tone|852|--twist|70" "--twist = \"70\" is refused: the twist must be DB or FROM:TO[:STEP], in dB from -60 to 60"
    "--beg-freq|1000|--end-freq|1100|--second-tone|852|--twist|0:30" "--twist = \"0:30\" is refused: two tones take at most 1024 tables and 2048 tables x twists"
    "--duration|-1" "--duration = \"-1\" is refused: the duration must be MS or FROM:TO[:STEP], in ms from 0 to 10000"
    "--beg-freq|1000|--end-freq|1100|--duration|0:30" "--duration = \"0:30\" is refused: short tones take at most 1024 tables and 2048 tables x durations"
    "--beg-freq|0|--end-freq|2000|--input-step|50|--second-tone|852" "--second-tone = \"852\" is refused: two tones take at most 1024 tables"
    "--offset|1" "--offset = \"1\" is refused: the comparator's offset must be a fraction of the tone's amplitude above -1 and below 1"
    "--offset|x" "--offset = \"x\" is refused: the comparator's offset"
    "--accept|2" "--accept = \"2\" is refused: an accept band needs nominal tones: give --nominal"
    "--nominal|1477|--accept|1.5,0" "--accept = \"1.5,0\" is refused: the accept band must be PERCENT[,MS]"
    "--reject|4" "--reject = \"4\" is refused: a reject band needs nominal tones: give --nominal"
    "--nominal|1477|--reject|1" "--reject = \"1\" is refused: the reject band must lie beyond the accept band"
    "--nominal|1477|--reject|3.5,50" "--reject = \"3.5,50\" is refused: the rejected duration must be shorter"
    "--nominal|0" "--nominal = \"0\" is refused: the nominal tones must be HZ[,HZ...]"
    "--nominal|1477,x" "--nominal = \"1477,x\" is refused: the nominal tones must be"
    "--nominal|1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17" "--nominal = \"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\" is refused: the nominal tones must be HZ[,HZ...], at most 16"
    "--beg-freq|0|--end-freq|2000|--input-step|50|--nominal|1000" "--nominal = \"1000\" is refused: the receiver's limits are checked for sets of at most 1024 tables"
    "--frobnicate|1" "unknown argument: --frobnicate"
    "--step" "no value after: --step")
  set(n 0)
  while(cases)
    run_next(cases refused)
    file(GLOB left "${WORK}/refused-${n}/*" "${WORK}/refused-${n}/.*")
    string(FIND "${err}" "tonetab-response: ${expected}" at)
    check("rc EQUAL 2" "${arguments}: status 2, not ${rc}")
    check("at EQUAL 0" "${arguments}: the message starts \"tonetab-response: ${expected}\", not \"${err}\"")
    check("\"${out}\" STREQUAL \"\"" "${arguments}: nothing on standard output, not \"${out}\"")
    check("\"${left}\" STREQUAL \"\"" "${arguments}: nothing written, not ${left}")
  endwhile()

  # The default set: the picture, every table and input in the CSV, the summary.
  run(default)
  check("rc EQUAL 0" "the default run: status 0, not ${rc}: ${err}")
  check("EXISTS \"${WORK}/default/response.svg\"" "the default run wrote response.svg")
  file(STRINGS "${WORK}/default/response.csv" lines)
  list(LENGTH lines count)
  list(GET lines 0 header)
  list(GET lines 1 first)
  list(GET lines -1 last)
  math(EXPR expected "71 * 1873 + 1")
  check("count EQUAL expected" "response.csv has ${expected} lines (a header, 71 tables x 1873 inputs), not ${count}")
  check("header STREQUAL \"table_hz,input_hz,mean,min,max,peak_offset_hz\"" "the header of response.csv, not \"${header}\"")
  check("first MATCHES \"^1480,1421.4,[0-9.]+,[0-9.]+,[0-9.]+,-?[0-9.]+$\"" "the first row, not \"${first}\"")
  check("last MATCHES \"^1550,1608.6,[0-9.]+,[0-9.]+,[0-9.]+,-?[0-9.]+$\"" "the last row, not \"${last}\"")
  foreach(line IN ITEMS "71 tables, 1480 to 1550 Hz every 1 Hz, sampled every 0.0001 s (512 samples)"
                        "inputs 1421.4 to 1608.6 Hz every 0.1 Hz (1873 frequencies), 64 phases each"
                        "main lobe: half-power width "
                        # 3 x 1499 Hz: the third harmonic of the square wave the table's bits are.
                        "highest spur, 0 to 5000 Hz: -8.6 dB below the peak (table 1499 Hz, at 4500 Hz): harmonic, 3f = 4497 Hz\n"
                        "cannot be told apart (within 1 dB at each other's tones): "
                        "wrote response.csv (132983 rows) and response.svg (heat map)")
    string(FIND "${out}" "${line}" at)
    check("NOT at EQUAL -1" "the summary says \"${line}\": ${out}")
  endforeach()

  # --help lists every argument with its default; --version answers.
  run(help --help)
  check("rc EQUAL 0" "--help: status 0, not ${rc}")
  foreach(option IN ITEMS --beg-freq --end-freq --step --diskret --input-from --input-to --input-step --phases
                          --picture --spurs --mark --scale --floor --snr --pfa --trials --seed --second-tone --twist --duration --offset --nominal
                          --accept --reject --detune)
    string(REGEX MATCH "\n  ${option} [^\n]*default[^\n]*" line "${out}")
    check("NOT line STREQUAL \"\"" "--help names ${option} with its default: ${out}")
  endforeach()
  file(GLOB left "${WORK}/help/*")
  check("\"${left}\" STREQUAL \"\"" "--help writes nothing: ${left}")
  run(version --version)
  check("rc EQUAL 0 AND out MATCHES \"^tonetab-response [0-9]+\\\\.[0-9]+\\\\.[0-9]+\\n$\"" "--version: ${rc} ${out}")

  # Real conditions, few trials: the threshold, the detection files, the
  # two-tone median, the receiver's verdict.
  run(noise --beg-freq 1480 --end-freq 1540 --step 6 --snr -15:5:5 --trials 200)
  file(STRINGS "${WORK}/noise/detection.csv" lines)
  list(LENGTH lines count)
  list(GET lines 0 header)
  check("rc EQUAL 0 AND count EQUAL 56 AND header STREQUAL \"table_hz,snr_db,pd,pd_low,pd_high,offset_hz\""
        "--snr: detection.csv of 11 tables x 5 SNRs (${rc}, ${count} lines): ${err}")
  foreach(file IN ITEMS detection-set.csv detection.svg)
    check("EXISTS \"${WORK}/noise/${file}\"" "--snr writes ${file}")
  endforeach()
  foreach(text IN ITEMS "\nthreshold 0.1" "Rayleigh formula sqrt(-2 ln P / 512) gives 0.1643"
                        "detection probability at least 0.99 for every table from " "the strongest table is not the nearest one: ")
    string(FIND "${out}" "${text}" at)
    check("NOT at EQUAL -1" "--snr: the summary says \"${text}\": ${out}")
  endforeach()
  # --detune: each offset's rows after the own tone's, offset_hz last; a
  # tone one main-lobe null away (1/(512 x 0.0001 s) = 19.53125 Hz) is
  # never detected by every table.
  run(detuned --beg-freq 1480 --end-freq 1540 --step 6 --snr -15:5:5 --trials 200 --detune -5,19.53125)
  file(STRINGS "${WORK}/detuned/detection.csv" lines)
  list(LENGTH lines count)
  list(GET lines 55 own)
  list(GET lines 56 first)
  list(GET lines -1 last)
  check("rc EQUAL 0 AND count EQUAL 166 AND own MATCHES \"^1540,5,[0-9.]+,[0-9.]+,[0-9.]+,0$\" AND first MATCHES \"^1480,-15,[0-9.]+,[0-9.]+,[0-9.]+,-5$\" AND last MATCHES \"^1540,5,0\\\\.0[0-9]+,[0-9.]+,[0-9.]+,19.53125$\""
        "--detune: detection.csv of 11 tables x 5 SNRs x 3 tones, the offsets last (${rc}, ${count} lines: ${own} ${first} ${last}): ${err}")
  foreach(text IN ITEMS "\nat f - 5 Hz: detection probability at least 0.99 for every table from "
                        "\nat f + 19.53125 Hz: detection probability at least 0.99 for every table never in the range -15 to 5 dB SNR"
                        "wrote detection.csv (165 rows)")
    string(FIND "${out}" "${text}" at)
    check("NOT at EQUAL -1" "--detune: the summary says \"${text}\": ${out}")
  endforeach()
  run(two-tones --beg-freq 1477 --end-freq 1477 --second-tone 852 --twist 0:12:4 --trials 500)
  check("rc EQUAL 0 AND out MATCHES \"at twist 0 dB median 0\\\\.5[0-9]+ against 0\\\\.[78]\" AND EXISTS \"${WORK}/two-tones/twotone.csv\" AND EXISTS \"${WORK}/two-tones/twotone.svg\""
        "--second-tone: the median at twist 0 and twotone.csv (${rc}): ${out} ${err}")
  run(one-table --beg-freq 1477 --end-freq 1477 --nominal 1477 --trials 200)
  check("rc EQUAL 0 AND out MATCHES \"limits not met, margin -[0-9.]+ dB\"" "one table: limits not met (${rc}): ${out} ${err}")
  run(bank --beg-freq 1457 --end-freq 1497 --step 10 --nominal 1477 --accept 1.5,100 --reject 3.5,0 --trials 200)
  check("rc EQUAL 0 AND out MATCHES \"limits met, margin [0-9.]+ dB\" AND out MATCHES \"largest passing step around 1477 Hz \\\\(the fewest tables leaving every accepted tone within step/2 of one\\\\): [0-9]+ Hz; surely \\\\(each quantile at the far end of its 95% interval\\\\): [0-9]+ Hz\""
        "a bank 10 Hz apart: limits met (${rc}): ${out} ${err}")
  run(short --beg-freq 1477 --end-freq 1477 --duration 10:50:10 --snr 15 --trials 200)
  check("rc EQUAL 0 AND EXISTS \"${WORK}/short/duration.csv\" AND EXISTS \"${WORK}/short/duration.svg\" AND out MATCHES \"50 ms median 0\\\\.[67]\""
        "--duration: duration.csv and the medians (${rc}): ${out} ${err}")

  # By hand (ResponseTest.cpp): the table of 2500 Hz at 0.0001 s answers an
  # input of its own tone with sqrt(1/2) at every phase.
  run(by-hand --beg-freq 2500 --end-freq 2500 --input-from 2490 --input-to 2510 --input-step 10 --phases 4)
  file(STRINGS "${WORK}/by-hand/response.csv" lines)
  check("rc EQUAL 0 AND \"2500,2500,0.707107,0.707107,0.707107,0\" IN_LIST lines"
        "the table of 2500 Hz answers its own tone with sqrt(1/2): ${lines}")

  # Summaries against what is known of them, each: its arguments, a line it holds.
  set(summaries
    # 1/Diskret = 1000 Hz: 1515 Hz shows at |1515 - 2000| = 485 Hz, its
    # third harmonic 4545 Hz at |4545 - 5000| = 455 Hz.
    "--beg-freq|1515|--end-freq|1515|--diskret|0.001"
    "(the table of 1515 Hz: 485 Hz, k = 2)\n"
    "--beg-freq|1515|--end-freq|1515|--diskret|0.001"
    "highest spur, 0 to 500 Hz: -9.4 dB below the peak (table 1515 Hz, at 455 Hz): alias, 3f = 4545 Hz folds to 455 Hz\n"
    # A thousand tables take a default input step that fits: 1 Hz over 941..2058 Hz.
    "--beg-freq|1000|--end-freq|1999|--phases|4"
    "inputs 941 to 2058 Hz every 1 Hz (1118 frequencies), 4 phases each\n"
    "--beg-freq|1500|--end-freq|1500|--phases|1|--spurs|inputs"
    "Hz (1173 frequencies), 1 phase each\nmain lobe: "
    "--beg-freq|1500|--end-freq|1500|--phases|1|--spurs|inputs"
    "highest spur within the inputs: -")
  set(n 0)
  while(summaries)
    run_next(summaries summary)
    string(FIND "${out}" "${expected}" at)
    check("rc EQUAL 0 AND NOT at EQUAL -1" "${arguments}: status 0 (${rc}), the summary says \"${expected}\": ${out}${err}")
  endwhile()

  # Again over the files of a run before: replaced.
  file(WRITE "${WORK}/again/response.csv" "old\n")
  file(WRITE "${WORK}/again/response.svg" "old\n")
  run(again --beg-freq 1000 --end-freq 1000)
  file(READ "${WORK}/again/response.csv" csv LIMIT 30)
  check("rc EQUAL 0 AND csv MATCHES \"^table_hz,\"" "a run over earlier files replaces them (${rc}): ${csv}")
  file(GLOB left RELATIVE "${WORK}/again" "${WORK}/again/*" "${WORK}/again/.*")
  list(SORT left)
  check("\"${left}\" STREQUAL \"response.csv;response.svg\"" "nothing beside the two files: ${left}")

  # A read-only response.csv is kept, and the run fails naming it.
  file(WRITE "${WORK}/read-only/response.csv" "kept\n")
  file(CHMOD "${WORK}/read-only/response.csv" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  run(read-only --beg-freq 1000 --end-freq 1000)
  file(READ "${WORK}/read-only/response.csv" csv)
  string(FIND "${err}" "tonetab-response: response.csv could not be written: Permission denied" at)
  check("rc EQUAL 5" "a read-only response.csv: status 5, not ${rc}")
  check("at EQUAL 0" "a read-only response.csv is named: ${err}")
  check("csv STREQUAL \"kept\n\"" "a read-only response.csv is kept: ${csv}")
  check("NOT EXISTS \"${WORK}/read-only/response.svg\"" "the run stops at the first file it cannot write")
  file(CHMOD "${WORK}/read-only/response.csv" PERMISSIONS OWNER_READ OWNER_WRITE)

  # So is a read-only detection.csv.
  file(WRITE "${WORK}/read-only-detection/detection.csv" "kept\n")
  file(CHMOD "${WORK}/read-only-detection/detection.csv" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  run(read-only-detection --beg-freq 1000 --end-freq 1000 --snr 0 --trials 100)
  file(READ "${WORK}/read-only-detection/detection.csv" csv)
  string(FIND "${err}" "tonetab-response: detection.csv could not be written: Permission denied" at)
  check("rc EQUAL 5 AND at EQUAL 0 AND csv STREQUAL \"kept\n\""
        "a read-only detection.csv: status 5 (${rc}), named, kept: ${err} ${csv}")
  file(CHMOD "${WORK}/read-only-detection/detection.csv" PERMISSIONS OWNER_READ OWNER_WRITE)

  # A directory where response.svg goes stays, and the run fails naming it.
  file(MAKE_DIRECTORY "${WORK}/taken/response.svg")
  run(taken --beg-freq 1000 --end-freq 1000)
  string(FIND "${err}" "tonetab-response: response.svg could not be written: " at)
  check("rc EQUAL 5 AND at EQUAL 0" "a directory at response.svg: status 5 (${rc}), named: ${err}")
  check("IS_DIRECTORY \"${WORK}/taken/response.svg\"" "the directory at response.svg stays")

elseif(PART STREQUAL "picture")
  find_program(RSVG_CONVERT rsvg-convert)
  if(NOT RSVG_CONVERT)
    if("$ENV{TONETAB_REQUIRE_HOSTS}" STREQUAL "1")
      message(FATAL_ERROR "rsvg-convert (librsvg2-bin) is needed for the picture test")
    endif()
    message("SKIPPED: rsvg-convert (librsvg2-bin) is not installed")
    return()
  endif()
  # The form, its size, the set drawn in it, and texts the picture holds
  # ("^" between them): the set, the axes' titles, the marked table, the
  # keys above the plots (a quarter and half the sampling rate, the highest
  # spur, the tone); where the inputs end at half the sampling rate, the
  # note on the line that marks it.
  set(forms
    "heatmap" "1000" "1230" ""
    "71 tables 1480..1550 Hz, Step 1 Hz, Diskret 0.0001 s^>input frequency, Hz<^>table, Hz<^>mean response, dB<^>The table of 1515 Hz (the row marked above)^gray dots: a quarter of the sampling rate, 2500 Hz^the right edge, 5000 Hz^circled: the highest spur, ^red dots: f = 1515 Hz^white marks: each table"
    "curves" "1000" "920" "--beg-freq|1500|--end-freq|1530|--step|10|--mark|1510|--scale|linear"
    "4 tables 1500..1530 Hz, Step 10 Hz^>1510 Hz (marked)<^>mean response R<^>The table of 1510 Hz over the whole band"
    "heatmap" "1000" "1230" "--beg-freq|4000|--end-freq|6000|--step|50|--input-to|5000|--floor|-60"
    "Long dashes: half the sampling rate and its multiples^>-60<^below -60 dB drawn at it"
    "curves" "1000" "920" "--beg-freq|4900|--end-freq|4990|--step|30|--input-to|5000"
    "Long dashes: half the sampling rate and its multiples^>mean response, dB (20 log10 R)<"
    "heatmap" "1000" "1230" "--beg-freq|1000|--end-freq|1199|--phases|4"
    "200 tables 1000..1199 Hz^white lines: the tables' half-power points")
  set(n 0)
  while(forms)
    list(POP_FRONT forms form width height arguments text)
    string(REPLACE "|" ";" arguments "${arguments}")
    math(EXPR n "${n} + 1")
    run(picture-${n} ${arguments})
    check("rc EQUAL 0" "the ${form} of ${arguments}: status 0, not ${rc}: ${err}")
    file(READ "${WORK}/picture-${n}/response.svg" svg)
    string(SUBSTRING "${svg}" 0 400 head)
    check("head MATCHES \"width=\\\"${width}\\\" height=\\\"${height}\\\"\"" "the ${form} of ${arguments} is ${width} x ${height}")
    string(REPLACE "^" ";" texts "${text}")
    foreach(text IN LISTS texts)
      string(FIND "${svg}" "${text}" at)
      check("NOT at EQUAL -1" "the ${form} of ${arguments} shows \"${text}\"")
    endforeach()
    execute_process(COMMAND "${RSVG_CONVERT}" response.svg -o response.png WORKING_DIRECTORY "${WORK}/picture-${n}"
      RESULT_VARIABLE rc ERROR_VARIABLE err)
    check("rc EQUAL 0" "rsvg-convert renders the ${form} of ${arguments}: ${err}")
    execute_process(COMMAND "${PNG_CHECK}" response.png ${width} ${height} ${form} WORKING_DIRECTORY "${WORK}/picture-${n}"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${out}")
    check("rc EQUAL 0" "the ${form} of ${arguments} as rendered: ${err}")
  endwhile()
else()
  message(FATAL_ERROR "PART must be arguments or picture")
endif()

end_checks()
