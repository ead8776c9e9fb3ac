# A label of two lines with a double quote and a backslash that is not "\n".
set(TONETAB_BEG_FREQ 1480 CACHE STRING "")
set(TONETAB_END_FREQ 1480 CACHE STRING "")
set(TONETAB_LABEL [=[; "tone" from C:\tables\nF_1477:\n]=] CACHE STRING "")
