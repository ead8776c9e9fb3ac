/* The keypad's two tone groups: each one set's index (its tables in
 * frequency order) and the group's four tones. */
#include "keypad_sets.h"

#include "keypad_columns/index.h"
#include "keypad_rows/index.h"

/* The receiver takes at most KEYPAD_TABLES_MAX tables of a group. */
typedef char keypad_rows_fit[keypad_rows_COUNT <= KEYPAD_TABLES_MAX ? 1 : -1];
typedef char keypad_columns_fit[keypad_columns_COUNT <= KEYPAD_TABLES_MAX ? 1 : -1];

const keypad_group keypad_rows = {keypad_rows_tables, keypad_rows_freqs, keypad_rows_COUNT, {697u, 770u, 852u, 941u}};
const keypad_group keypad_columns = {keypad_columns_tables, keypad_columns_freqs, keypad_columns_COUNT,
                                     {1209u, 1336u, 1477u, 1633u}};
