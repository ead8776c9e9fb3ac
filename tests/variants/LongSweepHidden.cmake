# A sweep long enough to be interrupted (1 Hz to 30000 Hz), its tables
# under hidden temporary names first.
set(TONETAB_BEG_FREQ 1 CACHE STRING "")
set(TONETAB_END_FREQ 30000 CACHE STRING "")
set(TONETAB_NO_UNNAMED_FILES ON CACHE BOOL "")
