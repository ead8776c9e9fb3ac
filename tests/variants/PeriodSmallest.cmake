# The smallest period: the smallest subnormal double.
set(TONETAB_BEG_FREQ 65000 CACHE STRING "")
set(TONETAB_END_FREQ 65000 CACHE STRING "")
set(TONETAB_DISKRET 5e-324 CACHE STRING "")
