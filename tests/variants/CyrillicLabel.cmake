# A label with Cyrillic letters and a pseudographic character, in UTF-8 as
# a CMake value is; the tables get it in code page 866.
set(TONETAB_BEG_FREQ 1480 CACHE STRING "")
set(TONETAB_END_FREQ 1480 CACHE STRING "")
set(TONETAB_LABEL [=[;Таблица ё░\nF_1477:\n]=] CACHE STRING "")
