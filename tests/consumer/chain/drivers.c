/* A driver library of the firmware; the tables come with it. */
int drivers_ready(void) { return 1; }
