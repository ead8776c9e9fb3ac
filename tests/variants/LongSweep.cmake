# A sweep long enough to be interrupted: 1 Hz to 30000 Hz.
set(TONETAB_BEG_FREQ 1 CACHE STRING "")
set(TONETAB_END_FREQ 30000 CACHE STRING "")
