/* The tables of the groups' tones: the sets tonetab_keypad_low (693..939 Hz
 * every 82 Hz) and tonetab_keypad_high (1209..1641 Hz every 144 Hz), each
 * table within 20 Hz of its tone, which over a window of 64 bits (a main
 * lobe of +-125 Hz) loses at most 4% of the response; and
 * tonetab_keypad_twin's 1320 and 1455 Hz, the 1336 and 1477 Hz columns'
 * second tables. Limited at 8 kHz, a tone near 1333 Hz runs in bits of
 * period 6, and a table's M swings with the slips: 1353 Hz alone misses
 * 1336 Hz keys 1.5% + 2 Hz low (1497 Hz alone, 1477 Hz keys less so), and
 * grids nearer the high tones (1201..1627 every 142 Hz, or 1336 Hz itself)
 * miss more keys at the accepted error than 1353 does. */
#include "internal.h"

#include "tonetab_keypad_high/index.h"
#include "tonetab_keypad_low/index.h"
#include "tonetab_keypad_twin/index.h"

typedef char keypad_low_four[tonetab_keypad_low_COUNT == 4 ? 1 : -1];
typedef char keypad_high_four[tonetab_keypad_high_COUNT == 4 ? 1 : -1];
typedef char keypad_twin_two[tonetab_keypad_twin_COUNT == 2 ? 1 : -1];

static const unsigned char *const high[KEYPAD_HIGH_TABLES] = {tonetab_keypad_high_1209, tonetab_keypad_high_1353,
                                                              tonetab_keypad_high_1497, tonetab_keypad_high_1641,
                                                              tonetab_keypad_twin_1320, tonetab_keypad_twin_1455};
const unsigned char *const *const keypad_group_tables[2] = {tonetab_keypad_low_tables, high};

const char keypad_keys[4][4] = {{'1', '2', '3', 'A'}, {'4', '5', '6', 'B'}, {'7', '8', '9', 'C'}, {'*', '0', '#', 'D'}};
