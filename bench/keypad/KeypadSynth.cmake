# tonetab_keypad_synth: synthetic keyed lines and their scoring
# (bench/keypad/synth.h), a static C99 library for the keypad receiver's
# tests and benchmark. Included once by the top-level build when the tests
# or the benchmarks are on.
enable_language(C)
if(NOT TARGET tonetab_keypad_synth)
  add_library(tonetab_keypad_synth STATIC ${CMAKE_CURRENT_LIST_DIR}/synth.c)
  target_include_directories(tonetab_keypad_synth PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  set_target_properties(tonetab_keypad_synth PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  target_compile_options(tonetab_keypad_synth PRIVATE
    $<$<OR:$<C_COMPILER_ID:GNU>,$<C_COMPILER_ID:Clang>>:-Wall -Wextra -Wpedantic>)
  find_library(_tt_libm m)
  if(_tt_libm)
    target_link_libraries(tonetab_keypad_synth PUBLIC ${_tt_libm})
  endif()
endif()
