# The largest period text accepted: it rounds to the largest double below
# 1e93 s, whose microseconds take all 99 digits of the period line.
set(TONETAB_BEG_FREQ 1 CACHE STRING "")
set(TONETAB_END_FREQ 1 CACHE STRING "")
set(TONETAB_DISKRET 999999999999999985481252355961088361504800820607985385156781456515834793160889106984758935552 CACHE STRING "")
