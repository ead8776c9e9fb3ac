# One table, the period given in exponent form (the same double as 0.0001).
set(TONETAB_BEG_FREQ 1480 CACHE STRING "")
set(TONETAB_END_FREQ 1480 CACHE STRING "")
set(TONETAB_DISKRET 1e-4 CACHE STRING "")
