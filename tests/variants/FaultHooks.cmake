# The default sweep with the host faults of TONETAB_TEST_FAULTS
# (src/output/FaultHooks.h) within the tests' reach.
set(TONETAB_TEST_HOOKS ON CACHE BOOL "")
