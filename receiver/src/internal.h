/* The receiver's parts, shared between its files (not installed). */
#ifndef TONETAB_KEYPAD_INTERNAL_H
#define TONETAB_KEYPAD_INTERNAL_H

#include "tonetab/keypad.h"

/* Group 0 is the low group (rows), 1 the high group (columns). */

/* The talk-off rules on power (the pair's share of the input's power,
 * each band's flatness) cost three products a sample and their sums a
 * window. KEYPAD_POWER=0, defined for the receiver's sources, leaves both
 * out, and the rules off, as for a receiver fed bits: for a core where
 * they do not fit in real time (docs/keypad.md). */
#ifndef KEYPAD_POWER
#define KEYPAD_POWER 1
#endif

/* Each group's band-pass and comparator for one 8 kHz sample: the bit
 * each gives (its comparator's state after the sample) packed into its
 * word (group[0].bits counts them). Also keeps each window's peak
 * amplitude.
 * @param group both groups, low then high
 * @param sample the sample
 * @return 1 when the words hold 32 bits (bits is then 32), else 0 */
unsigned keypad_split(keypad_group group[2], int16_t sample);

/* Starts a group's band-pass afresh.
 * @param g the group
 * @param which 0 low, 1 high */
void keypad_split_init(keypad_group *g, unsigned which);

/* The amplitude, in the band-pass's units, of a sine at dbfs (-90..0).
 * @return the amplitude */
int32_t keypad_amplitude(int dbfs);

/* The scale (Q15) of db below (0..40).
 * @return 32768 * 10^(-db/20) */
int32_t keypad_below(int db);

/* The tables of each group (tonetab_keypad_low; tonetab_keypad_high and
 * tonetab_keypad_twin's 1320 and 1455 Hz) and the keys their tones name. */
extern const unsigned char *const *const keypad_group_tables[2];
extern const char keypad_keys[4][4];

/* A group's tables, and the tone of table t: the high group's last two
 * tables are 1336 and 1477 Hz's second ones. */
#define KEYPAD_TABLES_OF(g) ((g) ? KEYPAD_HIGH_TABLES : 4u)
#define KEYPAD_TONE_OF(t) ((t) < 4u ? (t) : (t) - 3u)

/* The group's window's two words through its bank, the counts at its
 * middle kept (middle).
 * @param g the group
 * @param which 0 low, 1 high */
void keypad_correlate(keypad_group *g, unsigned which);

/* One full window of both groups done: the decision.
 * @return a digit, or 0 */
char keypad_window(keypad_receiver *r);

/* The key under way has ended (the input has): its digit if it is heard
 * and was not answered yet.
 * @return a digit, or 0 */
char keypad_ended(keypad_receiver *r);

#endif
