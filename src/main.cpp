// tonetab: writes the one-bit sine and cosine reference tables of every
// frequency of the built-in sweep as assembler source, one file each.
//
// Exit status: 0 when every table of the sweep was written and reported;
// 5 when a table file could not be opened, written in full or made stable
// (the reason is printed, the tables written before it stay, the rest of
// the sweep is not done); 4 when every table was written but standard
// output failed.

#include "Run.h"
#include "Settings.h"
#include "Sweep.h"

int main() {
  StartRun("tonetab", ConsoleUtf8);
  SweepSettings builtIn;
  builtIn.begFreq = begFreq;
  builtIn.endFreq = endFreq;
  builtIn.Step = Step;
  builtIn.Diskret = Diskret;
  builtIn.StartPath = StartPath;
  builtIn.LabelString = LabelString;
  builtIn.tables.durable = Durable;
  return EndRun(Sweep(builtIn));
}
