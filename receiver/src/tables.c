/* The tables of the groups' tones: the sets tonetab_keypad_low (693..939 Hz
 * every 82 Hz) and tonetab_keypad_high (1209..1641 Hz every 144 Hz), each
 * table within 20 Hz of its tone, which over a window of 64 bits (a main
 * lobe of +-125 Hz) loses at most 4% of the response. (Grids nearer the
 * high tones, 1201..1627 every 142 Hz or a 1336 Hz table, miss more keys
 * at the accepted frequency error: limited at 8 kHz, a tone near 1333 Hz
 * runs in bits of period 6, and its table's M swings with the slips.) */
#include "internal.h"

#include "tonetab_keypad_high/index.h"
#include "tonetab_keypad_low/index.h"

typedef char keypad_low_four[tonetab_keypad_low_COUNT == 4 ? 1 : -1];
typedef char keypad_high_four[tonetab_keypad_high_COUNT == 4 ? 1 : -1];

const unsigned char *const *const keypad_group_tables[2] = {tonetab_keypad_low_tables, tonetab_keypad_high_tables};

const char keypad_keys[4][4] = {{'1', '2', '3', 'A'}, {'4', '5', '6', 'B'}, {'7', '8', '9', 'C'}, {'*', '0', '#', 'D'}};
