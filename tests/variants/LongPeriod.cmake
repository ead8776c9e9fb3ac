# A long period off any decimal grid, whose samples need the exact phase.
set(TONETAB_BEG_FREQ 60000 CACHE STRING "")
set(TONETAB_END_FREQ 60010 CACHE STRING "")
set(TONETAB_DISKRET 123.456789 CACHE STRING "")
