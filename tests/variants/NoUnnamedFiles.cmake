# Tables written under a hidden temporary name first, as on a file system
# without unnamed files.
set(TONETAB_NO_UNNAMED_FILES ON CACHE BOOL "")
