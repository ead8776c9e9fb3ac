/* The detector's check against the response model (check.c). */
#ifndef CHECK_H
#define CHECK_H

/* Runs every case, writes a line per set and a total through out; answers
 * the number of counts that differ. */
unsigned long check_cases(void (*out)(const char *));

/* Windows of 1 to 512 bits fed by bits, bytes and words mixed, against
 * counts taken bit by bit (windows.c); writes a line; answers the number of
 * wrong counts and answers. */
unsigned long check_windows(void (*out)(const char *));

/* TONETAB_THRESHOLD against the exact ceiling over milli 0..1414 and
 * length 1..512 (threshold.c); writes a line; answers the number wrong. */
unsigned long check_threshold(void (*out)(const char *));

#endif
