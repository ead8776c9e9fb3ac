# A period that rounds to zero at six decimal places.
set(TONETAB_BEG_FREQ 1480 CACHE STRING "")
set(TONETAB_END_FREQ 1480 CACHE STRING "")
set(TONETAB_DISKRET 0.0000004 CACHE STRING "")
