# keypad_sets(<library>): the keypad's two sets of tables at 8 kHz
# (tonetab_add_tables, FORMAT c), keypad_rows and keypad_columns, and
# <library>, a static C library of the receiver and its two groups
# (keypad_sets.c, which reads the sets' indexes). Linking the sets brings
# tonetab::detector. Needs tonetab_add_tables() and C; once per build.
set(_keypad_dir "${CMAKE_CURRENT_LIST_DIR}")

function(keypad_sets library)
  tonetab_add_tables(keypad_rows FORMAT c BEG_FREQ 670 END_FREQ 990 STEP 10 DISKRET 0.000125
    LABEL "keypad_row_@FREQ@:")
  tonetab_add_tables(keypad_columns FORMAT c BEG_FREQ 1160 END_FREQ 1700 STEP 15 DISKRET 0.000125
    LABEL "keypad_column_@FREQ@:")
  add_library(${library} STATIC "${_keypad_dir}/receiver.c" "${_keypad_dir}/keypad_sets.c")
  target_include_directories(${library} PUBLIC "${_keypad_dir}")
  target_link_libraries(${library} PUBLIC keypad_rows keypad_columns)
  set_target_properties(${library} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
endfunction()
