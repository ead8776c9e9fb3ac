# tonetab_files_of(<dir> <pattern> <out>): the names (relative to dir, sorted)
# and contents, in hexadecimal, of the files below dir matching pattern, in
# one string, so that two trees compare with STREQUAL.
function(tonetab_files_of dir pattern out)
  file(GLOB_RECURSE files RELATIVE "${dir}" "${dir}/${pattern}")
  list(SORT files)
  set(all "")
  foreach(f IN LISTS files)
    file(READ "${dir}/${f}" content HEX)
    string(APPEND all "${f}=${content};")
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# tonetab_times_of(<dir> <pattern> <out>): the paths and modification times
# (to the second) of the files of dir matching pattern, in one string.
function(tonetab_times_of dir pattern out)
  file(GLOB files "${dir}/${pattern}")
  list(SORT files)
  set(all "")
  foreach(f IN LISTS files)
    file(TIMESTAMP "${f}" t "%Y%m%d%H%M%S" UTC)
    string(APPEND all "${f}@${t};")
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()
