# What the consumer tests read out of tables and firmware images.

# The mask bytes of a db table (the tool's own form) in hexadecimal.
function(tonetab_mask_of_db file out)
  file(STRINGS "${file}" lines REGEX "db")
  set(hex "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\t\tdb\t0([0-9a-f]+)h\r?$" "\\1" v "${line}")
    string(LENGTH "${v}" n)
    if(n EQUAL 1)
      set(v "0${v}")
    endif()
    string(APPEND hex "${v}")
  endforeach()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# Runs <generator> (tonetab-generate) in <dir> for db tables with the
# arguments given; fails the checks unless it succeeds.
function(tonetab_reference_tables generator dir)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${generator}" --format db ${ARGN} WORKING_DIRECTORY "${dir}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  check("rc EQUAL 0" "the reference tables in ${dir}: ${err}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The <size> bytes at symbol <symbol> of an ELF image, in hexadecimal, read
# from the file through the section holding it ("missing" without it); the
# symbol's address and size as nm -S gives them in <out>_ADDR and <out>_SIZE.
function(tonetab_image_symbol nm objdump image symbol size out)
  execute_process(COMMAND "${nm}" --defined-only -S "${image}" OUTPUT_VARIABLE nm_out)
  execute_process(COMMAND "${objdump}" -h "${image}" OUTPUT_VARIABLE sections)
  set(bytes "missing")
  set(addr "")
  set(sym_size "")
  if(nm_out MATCHES "(^|\n)([0-9a-f]+) ([0-9a-f]+ )?[a-zA-Z] ${symbol}\n")
    set(addr "${CMAKE_MATCH_2}")
    string(STRIP "${CMAKE_MATCH_3}" sym_size)
    # The section holding it: name, size, VMA, LMA, file offset.
    string(REGEX MATCHALL " [0-9]+ [^ \n]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+" rows "${sections}")
    foreach(row IN LISTS rows)
      string(REGEX MATCH "([0-9a-f]+) +([0-9a-f]+) +([0-9a-f]+) +([0-9a-f]+)$" _ "${row}")
      set(sec_size "${CMAKE_MATCH_1}")
      set(vma "${CMAKE_MATCH_2}")
      set(off "${CMAKE_MATCH_4}")
      math(EXPR in "0x${addr} - 0x${vma}")
      math(EXPR end "0x${sec_size} - ${size}")
      if(in GREATER_EQUAL 0 AND in LESS_EQUAL end)
        math(EXPR at "0x${off} + ${in}")
        file(READ "${image}" bytes OFFSET ${at} LIMIT ${size} HEX)
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${bytes}" PARENT_SCOPE)
  set(${out}_ADDR "${addr}" PARENT_SCOPE)
  set(${out}_SIZE "${sym_size}" PARENT_SCOPE)
endfunction()
