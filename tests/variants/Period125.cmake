# 125 microseconds, in exponent form with a capital E.
set(TONETAB_BEG_FREQ 1480 CACHE STRING "")
set(TONETAB_END_FREQ 1481 CACHE STRING "")
set(TONETAB_DISKRET 1.25E-4 CACHE STRING "")
