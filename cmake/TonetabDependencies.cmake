# What the sets of tonetab_add_tables() reach once the whole project is
# read (_tonetab_wire_dependencies, deferred to the end of the top-level
# directory): which targets get which sets through any chain of libraries,
# the targets that compile the sets' sources and the detector's, the
# assembler sources made again when a set's files change, and the targets
# that may name their tables bare.
include_guard(GLOBAL)

# The sets a library item brings to a target that links it: the item if it is
# a set, and the sets of everything its interface links, followed through
# any chain (INTERFACE and PUBLIC links, object libraries, aliases). <how>
# is USAGE (what the target's compiling sees) or IMAGE (what its image gets:
# the private links of static libraries, $<LINK_ONLY:...>, too, and
# tonetab_detector_usage where it is reached). Sets <out>; remembered per
# target.
function(_tonetab_sets_of item how out)
  if(how STREQUAL "IMAGE")
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
  endif()
  string(REGEX REPLACE "::@\\(.*\\)$" "" item "${item}")
  set(${out} "" PARENT_SCOPE)
  if(item STREQUAL "" OR item MATCHES "^\\$<|^::@" OR NOT TARGET "${item}")
    return()
  endif()
  get_target_property(aliased "${item}" ALIASED_TARGET)
  if(aliased)
    set(item "${aliased}")
  endif()
  get_property(known GLOBAL PROPERTY _TONETAB_${how}_OF_${item} SET)
  if(known)
    get_property(sets GLOBAL PROPERTY _TONETAB_${how}_OF_${item})
    set(${out} "${sets}" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY _TONETAB_${how}_OF_${item} "")  # a cycle ends here
  get_property(all GLOBAL PROPERTY _TONETAB_SETS)
  set(sets "")
  if(item IN_LIST all OR (how STREQUAL "IMAGE" AND item STREQUAL "tonetab_detector_usage"))
    list(APPEND sets "${item}")
  endif()
  get_target_property(links "${item}" INTERFACE_LINK_LIBRARIES)
  if(links)
    foreach(link IN LISTS links)
      _tonetab_sets_of("${link}" ${how} more)
      list(APPEND sets ${more})
    endforeach()
  endif()
  list(REMOVE_DUPLICATES sets)
  set_property(GLOBAL PROPERTY _TONETAB_${how}_OF_${item} "${sets}")
  set(${out} "${sets}" PARENT_SCOPE)
endfunction()

# Every target of dir and of its subdirectories, appended to <out_var>.
function(_tonetab_all_targets dir out_var)
  get_property(here DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  set(all ${${out_var}} ${here})
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tonetab_all_targets("${sub}" all)
  endforeach()
  set(${out_var} "${all}" PARENT_SCOPE)
endfunction()

# Whether a non-C source may name a set's file: it names some file
# (.include, .incbin or #include), or cannot be read yet. A source that
# includes nothing (a startup file) is not made again when a set changes.
function(_tonetab_may_include source out)
  set(${out} TRUE PARENT_SCOPE)
  if(EXISTS "${source}" AND NOT IS_DIRECTORY "${source}")
    file(STRINGS "${source}" lines REGEX "(\\.include|\\.incbin|#[ \t]*include)")
    if(lines STREQUAL "")
      set(${out} FALSE PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The detector's sources that <sets> need (where one of them links
# tonetab::detector): those reading program memory when the C sets among
# them are PROGRAM_MEMORY ON. Sets <out> ("" for none).
function(_tonetab_detector_sources target sets out)
  set(${out} "" PARENT_SCOPE)
  if(NOT "tonetab_detector_usage" IN_LIST sets)
    return()
  endif()
  set(in_flash "")
  set(in_ram "")
  foreach(set IN LISTS sets)
    if(set MATCHES "^tonetab_detector")
      continue()
    endif()
    get_target_property(language ${set} TONETAB_LANGUAGE)
    get_target_property(memory ${set} TONETAB_PROGRAM_MEMORY)
    if(language AND memory)
      list(APPEND in_flash ${set})
    elseif(language)
      list(APPEND in_ram ${set})
    endif()
  endforeach()
  if(in_flash AND in_ram)
    message(FATAL_ERROR "tonetab: ${target} gets sets with their tables in program memory (${in_flash}) and in "
      "RAM (${in_ram}); its one detector reads tables in one of them: give them all PROGRAM_MEMORY ON or none")
  elseif(in_flash)
    get_target_property(sources tonetab_detector TONETAB_PROGRAM_MEMORY_SOURCES)
  else()
    get_target_property(sources tonetab_detector TONETAB_SOURCES)
  endif()
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()

# The sources' properties where <owner> compiles them: generated (the
# sets' are written by the build), C ones in <language>, and the detector's
# assembly (its .S files, listed on ARM only) built by the C compiler as
# preprocessed assembly with detector.c told to hand whole words to it, so
# that every firmware gets the assembly, not only what names the static
# tonetab_detector.
function(_tonetab_source_languages owner language sources)
  set_source_files_properties(${sources} TARGET_DIRECTORY ${owner} PROPERTIES GENERATED TRUE)
  set(c ${sources})
  list(FILTER c INCLUDE REGEX "\\.c$")
  set(asm ${sources})
  list(FILTER asm INCLUDE REGEX "\\.S$")
  if(c)
    set_source_files_properties(${c} TARGET_DIRECTORY ${owner} PROPERTIES LANGUAGE ${language})
  endif()
  if(asm)
    set_source_files_properties(${asm} TARGET_DIRECTORY ${owner} PROPERTIES LANGUAGE ${language}
      COMPILE_OPTIONS "-x;assembler-with-cpp")
    set_source_files_properties(${c} ${asm} TARGET_DIRECTORY ${owner} PROPERTIES COMPILE_DEFINITIONS TONETAB_DETECTOR_ASM=1)
  endif()
endfunction()

# A static library of <sources> (borrowing <usage>'s include directories)
# compiled with the compile options, definitions and include directories of
# <target>, which links it: its own and those its libraries give it (CPU and
# ABI flags kept on a firmware's executable included). A library, not objects of the target, so that the
# linker takes only the tables the target refers to.
function(_tonetab_compile_for target usage what sources)
  set(c ${sources})
  list(FILTER c INCLUDE REGEX "\\.c$")
  get_target_property(language ${usage} TONETAB_LANGUAGE)
  if(NOT language)
    set(language C)
  endif()
  if(c AND NOT DEFINED CMAKE_${language}_COMPILE_OBJECT)
    # (Where the top-level directory lacks the language the library would
    # need, the sources are compiled as the target's own.)
    target_sources(${target} PRIVATE ${sources})
    _tonetab_source_languages(${target} ${language} "${sources}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "tonetab_${what}_for_${target}" library)
  add_library(${library} STATIC ${sources})
  _tonetab_source_languages(${library} ${language} "${sources}")
  target_link_libraries(${library} PRIVATE ${usage})
  target_compile_options(${library} PRIVATE "$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>")
  # (And its definitions and include directories, for a C_INCLUDE header of
  # the firmware's own, such as "board.h".)
  target_compile_definitions(${library} PRIVATE "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  target_include_directories(${library} PRIVATE "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  # Linked through <usage> itself, for <target> alone: a static library of
  # the chain that uses the tables or the detector then comes before it on
  # the link line, as a static link needs.
  set_property(TARGET ${usage} APPEND PROPERTY INTERFACE_LINK_LIBRARIES
    "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,${target}>:${library}>")
endfunction()

# The sources of the sets in <sets> (and the detector's, where one of them
# brings it) compiled for <target>, with its options; the sets' tables
# written before it is built.
function(_tonetab_compile_in target sets)
  foreach(set IN LISTS sets)
    if(set MATCHES "^tonetab_detector")
      continue()
    endif()
    get_target_property(own ${set} TONETAB_SOURCES)
    if(own)
      _tonetab_compile_for(${target} ${set} ${set} "${own}")
    endif()
    add_dependencies(${target} ${set}_tables)
  endforeach()
  _tonetab_detector_sources(${target} "${sets}" detector)
  if(detector)
    _tonetab_compile_for(${target} tonetab_detector_usage detector "${detector}")
  endif()
endfunction()

# Once the whole project is read: the sets' sources and the detector's are
# compiled in every executable or shared library that gets them through
# any chain of links, with that target's flags (CPU and ABI flags kept on a
# firmware's executable included); a set that no such target gets is
# compiled in each library that links it itself. Every source of a target
# that gets a set, other than C and C++ ones (whose compilers report the
# headers they include), that names any file is made again when the set's
# files change: an assembler's .include or .incbin is seen by no dependency
# scan. A target that gets one set alone may name its tables bare.
function(_tonetab_wire_dependencies dir)
  set(targets "")
  _tonetab_all_targets("${dir}" targets)
  set(compiled "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    set(sets "")
    set(linked "")
    if(links)
      foreach(link IN LISTS links)
        _tonetab_sets_of("${link}" USAGE more)
        list(APPEND sets ${more})
        _tonetab_sets_of("${link}" IMAGE more)
        list(APPEND linked ${more})
      endforeach()
      list(REMOVE_DUPLICATES sets)
      list(REMOVE_DUPLICATES linked)
    endif()
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$" AND linked)
      _tonetab_compile_in(${target} "${linked}")
      list(APPEND compiled ${linked})
    endif()
    list(LENGTH sets count)
    if(count EQUAL 0)
      continue()
    elseif(count EQUAL 1)
      set_property(TARGET ${target} PROPERTY TONETAB_BARE_NAMES ON)
    else()
      set(paths "")
      foreach(set IN LISTS sets)
        get_target_property(qualifier ${set} TONETAB_QUALIFIER)
        list(APPEND paths "\"${qualifier}/...\"")
      endforeach()
      string(REPLACE ";" ", " paths "${paths}")
      message(STATUS "tonetab: ${target} gets ${count} sets; it names their files ${paths}")
    endif()
    set(depends "")
    foreach(set IN LISTS sets)
      get_target_property(files ${set} TONETAB_FILES)
      get_target_property(index_files ${set} TONETAB_INDEX_FILES)
      list(APPEND depends ${files} ${index_files})
    endforeach()
    get_target_property(sources ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(c|cc|cpp|cxx|c\\+\\+|h|hh|hpp|hxx)$" AND NOT source MATCHES "^\\$<")
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${base}")
        _tonetab_may_include("${source}" may)
        if(may)
          set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${depends})
        endif()
      endif()
    endforeach()
  endforeach()
  # Sets no executable or shared library gets: compiled where they are linked.
  get_property(all GLOBAL PROPERTY _TONETAB_SETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$" OR NOT links)
      continue()
    endif()
    set(orphans "")
    foreach(link IN LISTS links)
      if(link IN_LIST all AND NOT link IN_LIST compiled)
        list(APPEND orphans ${link})
      endif()
    endforeach()
    foreach(set IN LISTS orphans)
      get_target_property(own ${set} TONETAB_SOURCES)
      if(own)
        target_sources(${target} PRIVATE ${own})
        set_source_files_properties(${own} TARGET_DIRECTORY ${target} PROPERTIES GENERATED TRUE)
      endif()
    endforeach()
  endforeach()
endfunction()
