// What a table answers away from its own tone, over the whole band from 0
// to half the sampling rate, and what each such answer is.
//
// A table's bits are a hard-limited sine: a square wave, with odd harmonics
// 3f, 5f, ... at a third, a fifth, ... of its fundamental; so is the
// hard-limited input. The correlation of the two rises wherever a harmonic
// m g of the input meets a harmonic n f of the table (m, n odd), about
// 1 / (m n) of the peak, and sampling every period seconds folds every
// frequency into 0..1/(2 period): x shows as |x - k / period| for the nearest
// whole k. A response away from the main lobe is therefore
//  - a harmonic, where m g and n f meet as they are (m or n above 1);
//  - an alias, where they meet only folded (an aliased harmonic, or for a
//    table above half the sampling rate its own tone's image);
//  - a side lobe otherwise (the skirt of the main lobe or of one of those).
// Bits need not be balanced: where the threshold turns samples at or near a
// zero crossing into 0s (2500 Hz at 0.0001 s: sine bits 0100, cosine 1000),
// the table has ones at less than half its samples, or at its even samples
// unlike its odd ones, and answers a constant input (0 Hz) or one at half
// the sampling rate (+ - + - ...) in proportion. Such an answer is named
// for what it is, not a side lobe:
//  - unbalanced bits at 0 Hz: C_s = 2 (ones) - 512 for a constant 1, so R =
//    sqrt(C_s^2 + C_c^2) / 512 of the table's ones;
//  - unbalanced even and odd samples at half the sampling rate: C_s = 2
//    (ones at even - ones at odd samples), and R as before.
#pragma once

#include <cstddef>

#include "response/Detector.h"
#include "response/LobeFigures.h"

// |x - k / period| for the nearest whole k: where a tone of x Hz sampled
// every period seconds shows between 0 and half the sampling rate. *k (may
// be null) is set to that k.
double Folded(double x, double period, long* k);

// Harmonics are looked for while m x n stays at most this (1/15 of the
// peak is 23.5 dB down).
inline constexpr int SpurOrderMax = 15;

// The ones of table (borrowed) at its even and its odd samples.
BitBalance BalanceOf(const PackedTable& table);
// R of a constant input, and of one at half the sampling rate (at its best
// phase), from the table's bits.
double ConstantAnswer(const BitBalance& b);
double HalfRateAnswer(const BitBalance& b);
// Bits whose answer to either reaches NullDepth (26 dB below a full answer)
// are called unbalanced.
bool Unbalanced(const BitBalance& b);

// What the response of the table of f Hz at the input g is: within
// tolerance of 0 Hz or of half the sampling rate, the table's answer to a
// constant or an alternating input when its bits b answer it with NullDepth
// or more; else the odd m, n of the smallest product (at most SpurOrderMax,
// not both 1) for which m g and n f lie within tolerance Hz of each other,
// as they are (a harmonic) or folded (an alias; the unfolded meeting wins
// a tie); else a side lobe.
SpurLabel LabelSpur(double g, double f, double period, double tolerance, const BitBalance& b);

// The label in words into text (size bytes, borrowed): "side lobe",
// "harmonic, 3f = 4497 Hz", "harmonic, 3 x 500 Hz = 1500 Hz meets f",
// "alias, 3f = 4545 Hz folds to 455 Hz", "a constant input: the table's
// bits are unbalanced (ones at 128 of 512 sine and 128 of 512 cosine
// samples)", ...
void SpurText(const SpurLabel& label, double g, double f, double period, char* text, std::size_t size);

// Sets of up to this many tables are searched over the whole band.
inline constexpr long SpurTablesMax = 1024;

// The inputs of the search: 0 to half the sampling rate in this many steps
// (an eighth of 1/(512 period) each), and around the highest of each table
// again at a tenth of that.
inline constexpr long SpurSteps = 2048;

// For each of the count tables (borrowed; count at most SpurTablesMax), of
// frequencies begFreq, begFreq + step, ..., whose main lobes lobes[i]
// (borrowed) hold: the highest mean response over phases input phases from 0
// to half the sampling rate, outside the main lobe (within its half width of
// Folded(f)), and its label, into lobes[i].spur, and its bits' balance into
// lobes[i].balance. The responses of table keep
// at the search's inputs (SpurGrid) go into kept (borrowed, room for
// SpurSteps + 1), unless it is null.
void FindSpurs(const PackedTable* tables, long count, double begFreq, double step, double period, int phases,
               LobeFigures* lobes, long keep, ResponsePoint* kept);
// The inputs of the search: 0 to half the sampling rate in SpurSteps steps.
InputGrid SpurGrid(double period);

// For each table (borrowed), its highest side lobe within the input grid as
// its spur, labelled (lobes[i], borrowed).
void SpursFromSideLobes(const PackedTable* tables, long count, double begFreq, double step, double period,
                        const InputGrid& grid, LobeFigures* lobes);
