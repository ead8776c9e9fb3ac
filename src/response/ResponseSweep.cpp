/*
 * Has all tables answer the bits of one input before the next input overwrites them; the stride
 * grid.count keeps each table's row contiguous.
 */
#include "response/ResponseSweep.h"

#include "Limits.h"

void ResponseSweep(const PackedTable* tables, long tableCount, double period, const InputGrid& grid, int phases,
                   ResponsePoint* points) {
  double t[HalfSamples];
  SampleTimes(period, t);
  PackedBits bits[ResponsePhasesMax];
  for (long i = 0; i < grid.count; ++i) {
    InputBits(t, InputAt(grid, i), phases, bits);
    RespondTables(tables, tableCount, bits, phases, points + i, grid.count);
  }
}
