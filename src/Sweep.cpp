#include "Sweep.h"

#include <cstring>

#include "Limits.h"
#include "TableName.h"
#include "mask/CreateMask.h"
#include "output/Console.h"
#include "output/CreateFile.h"
#include "output/Messages.h"

bool LabelForFrequency(const char* label, const char* mark, std::uint16_t Freq, char* out, std::size_t size) {
  char buffer[6];
  const char* digits = FrequencyDigits(Freq, buffer);
  const std::size_t markLen = std::strlen(mark), digitsLen = std::strlen(digits);
  std::size_t n = 0;
  for (const char* p = label; *p != 0;) {
    const bool atMark = markLen != 0 && std::strncmp(p, mark, markLen) == 0;
    const char* piece = atMark ? digits : p;
    const std::size_t pieceLen = atMark ? digitsLen : 1;
    if (n + pieceLen >= size) return false;
    std::memcpy(out + n, piece, pieceLen);
    n += pieceLen;
    p += atMark ? markLen : 1;
  }
  out[n] = 0;
  return true;
}

int Sweep(const SweepSettings& s) {
  TableStyle style = {s.format, s.LabelString, s.Diskret, s.keepUnchanged, s.durable};
  UseTableStyle(style);
  char label[LabelMax + 1];
  ToneMask mask;
  char fName[NameSize];
  for (std::uint16_t Freq = s.begFreq; Freq <= s.endFreq; Freq = static_cast<std::uint16_t>(Freq + s.Step)) {
    CreateMask(Freq, s.Diskret, mask);
    MakeTableName(fName, s.StartPath, Freq, TableExtension(s.format));
    if (s.freqMark != nullptr) {
      // A label that does not fit is cut; the settings are checked so that it fits.
      LabelForFrequency(s.LabelString, s.freqMark, Freq, label, sizeof label);
      style.label = label;
      UseTableStyle(style);
    }
    if (!CreateFile(fName, mask)) return 5;
  }
  if (!FinishTables()) return 5;
  ConsolePuts(Msg_Done.s());
  return 0;
}
