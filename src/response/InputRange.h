// The input frequencies of tonetab-response, as given on its command line
// or taken from the set: the rules they keep, and the default range.
#pragma once

#include "response/ResponseSweep.h"

// Each check answers nullptr when the text is accepted (and sets *value),
// or the rule it breaks.
// An input frequency: a decimal number of Hz (digits, an optional point and
// digits, an optional exponent), at least 0 and finite; a negative number is
// refused as below 0.
const char* CheckInputFrequency(const char* text, double* value);
// The input step: such a number, above 0.
const char* CheckInputStep(const char* text, double* value);
// The input phases: a whole number from 1 to ResponsePhasesMax.
const char* CheckPhases(const char* text, int* value);

// The default input range of the tables begFreq..endFreq sampled every
// period seconds: from begFreq - 3/(512 period) (not below 0) to endFreq +
// 3/(512 period). False when that is no finite number of Hz (a period so
// short that 1/(512 period) overflows).
bool DefaultRange(double begFreq, double endFreq, double period, double* from, double* to);
// The default input step over from..to: the largest of 1, 2 or 5 times a
// power of ten that gives at least 1000 inputs over the range and at least
// 20 over 1/(512 period), the distance from the peak to the first null;
// where that would give more than maxInputs (at least 3) inputs over the
// range widened to its multiples, the smallest such step that gives no more.
double DefaultStep(double from, double to, double period, long maxInputs);
// A default end of the range widened to a whole multiple of step: the start
// down, the end up.
double StartOnStep(double from, double step);
double EndOnStep(double to, double step);

// The number of inputs from, from + step, ... up to to (within rounding),
// or -1 when there would be more than limit.
long InputCount(double from, double to, double step, long limit);

// The floor of the picture's dB scale: a decimal number of dB (a minus sign
// and such a number) from -200 to -1.
const char* CheckFloor(const char* text, double* value);
