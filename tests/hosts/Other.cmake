# Settings no other test uses: a sparse sweep over the whole range at a
# period off any grid (long enough that many samples need the exact phase),
# a Cyrillic label and a name prefix.
set(TONETAB_BEG_FREQ 7 CACHE STRING "")
set(TONETAB_END_FREQ 62000 CACHE STRING "")
set(TONETAB_STEP 2999 CACHE STRING "")
set(TONETAB_DISKRET 3.7011e-3 CACHE STRING "")
set(TONETAB_START_PATH "t_" CACHE STRING "")
set(TONETAB_LABEL [=[;Опорная таблица\nF_1477:\n]=] CACHE STRING "")
