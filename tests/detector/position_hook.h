/* The counting check hook of the position test (position.c), put before
 * detector.c with -include. */
void check_failed(void);
#define TONETAB_DETECTOR_CHECK(c) ((c) ? (void)0 : check_failed())
