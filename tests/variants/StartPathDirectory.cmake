# A directory prefix ending in a separator, holding a double quote, a
# backslash, spaces and Cyrillic letters.
set(TONETAB_BEG_FREQ 1480 CACHE STRING "")
set(TONETAB_END_FREQ 1482 CACHE STRING "")
set(TONETAB_START_PATH [=[tables "q" \ таб/]=] CACHE STRING "")
