# The long sweep, its tables under hidden temporary names first.
include(${CMAKE_CURRENT_LIST_DIR}/LongSweep.cmake)
set(TONETAB_NO_UNNAMED_FILES ON CACHE BOOL "")
