# keypad_sets(<library>): the keypad's two sets of tables (tonetab_add_tables,
# FORMAT c, 8 kHz) and <library>, a static C library of the receiver with
# the groups keypad_rows and keypad_columns that list them (keypad_sets.c,
# written here). Needs tonetab_add_tables() and tonetab::detector.
set(_keypad_dir "${CMAKE_CURRENT_LIST_DIR}")

function(keypad_sets library)
  set(bin "${CMAKE_CURRENT_BINARY_DIR}/keypad-tables")
  set(source "/* Written by KeypadSets.cmake: the keypad's tone groups. */\n#include \"keypad_sets.h\"\n")
  foreach(group "row;670;990;10;697, 770, 852, 941;keypad_rows"
                "column;1160;1700;15;1209, 1336, 1477, 1633;keypad_columns")
    list(GET group 0 name)
    list(GET group 1 beg)
    list(GET group 2 end)
    list(GET group 3 step)
    list(GET group 4 tones)
    list(GET group 5 symbol)
    tonetab_add_tables(${library}_${name}s FORMAT c BEG_FREQ ${beg} END_FREQ ${end} STEP ${step} DISKRET 0.000125
      LABEL "keypad_${name}_@FREQ@:" OUTPUT_DIR "${bin}/${name}s" DURABLE OFF)
    set(tables "")
    set(freqs "")
    set(count 0)
    foreach(f RANGE ${beg} ${end} ${step})
      string(APPEND source "#include \"${bin}/${name}s/${f}.h\"\n")
      string(APPEND tables " keypad_${name}_${f},")
      string(APPEND freqs " ${f},")
      math(EXPR count "${count} + 1")
    endforeach()
    string(APPEND source "static const unsigned char *const ${name}_tables[] = {${tables}};\n"
      "static const uint16_t ${name}_freqs[] = {${freqs}};\n"
      "const keypad_group ${symbol} = {${name}_tables, ${name}_freqs, ${count}, {${tones}}};\n")
  endforeach()
  file(CONFIGURE OUTPUT "${bin}/keypad_sets.c" CONTENT "${source}" @ONLY)
  add_library(${library} STATIC "${_keypad_dir}/receiver.c" "${bin}/keypad_sets.c")
  target_include_directories(${library} PUBLIC "${_keypad_dir}")
  target_link_libraries(${library} PUBLIC tonetab::detector PRIVATE ${library}_rows ${library}_columns)
  set_target_properties(${library} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
endfunction()
