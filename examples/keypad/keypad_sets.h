/* The keypad's two tone groups, each a tonetab set at 8 kHz (keypad_rows and
 * keypad_columns, KeypadSets.cmake) read through its index (keypad_sets.c). */
#ifndef KEYPAD_SETS_H
#define KEYPAD_SETS_H

#include "receiver.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const keypad_group keypad_rows;    /* 670..990 Hz every 10 Hz */
extern const keypad_group keypad_columns; /* 1160..1700 Hz every 15 Hz */

#ifdef __cplusplus
}
#endif

#endif
