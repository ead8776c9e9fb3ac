// tonetab: writes the one-bit sine and cosine reference tables of every
// frequency of the built-in sweep as assembler source, one file each.
//
// Exit status: 0 when every table of the sweep was written and reported;
// 5 when a table file could not be opened or written in full (the reason
// is printed, the tables written before it stay, the rest of the sweep is
// not done); 4 when every table was written but standard output failed.

#include <cstdint>

#include "Run.h"
#include "Settings.h"
#include "TableName.h"
#include "mask/CreateMask.h"
#include "output/Console.h"
#include "output/CreateFile.h"
#include "output/Messages.h"

int main() {
  StartRun();
  ToneMask mask;
  char fName[NameSize];
  for (std::uint16_t Freq = begFreq; Freq <= endFreq; Freq = static_cast<std::uint16_t>(Freq + Step)) {
    CreateMask(Freq, mask);
    MakeTableName(fName, StartPath, Freq);
    if (!CreateFile(fName, mask)) return EndRun(5);
  }
  ConsolePuts(Msg_Done.s);
  return EndRun(0);
}
