# The default sweep with the host faults of TONETAB_TEST_FAULTS
# (src/platform/FaultHooks.h) within the tests' reach.
set(TONETAB_TEST_HOOKS ON CACHE BOOL "")
