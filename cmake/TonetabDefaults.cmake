# The defaults of the sweep's settings, once for CMake: the cache defaults of
# the tool's own build and the defaults of tonetab_add_tables().
# (Variables of the scope that includes it: tonetab_add_tables() includes it
# in its own.)
set(TONETAB_DEFAULT_BEG_FREQ 1480)
set(TONETAB_DEFAULT_END_FREQ 1550)
set(TONETAB_DEFAULT_STEP 1)
set(TONETAB_DEFAULT_DISKRET 0.0001)
set(TONETAB_DEFAULT_LABEL "F_1477:\\n")
set(TONETAB_DEFAULT_CONSOLE_ENCODING cp866)
