/* The detector's check against the response model (check.c). */
#ifndef CHECK_H
#define CHECK_H

/* Runs every case, writes a line per set and a total through out; answers
 * the number of counts that differ. */
unsigned long check_cases(void (*out)(const char *));

#endif
