/*
 * Makes a sweep's tables in rising frequency order, each from its mask, its name and, when a mark
 * is set, its own label. SweepTables stops at the first failure with 5. FinishSweep must follow a
 * successful SweepTables, because FinishTables completes what the loop handed over; Sweep joins
 * the two.
 */
#include "Sweep.h"

#include <cstring>

#include "Limits.h"
#include "TableName.h"
#include "mask/CreateMask.h"
#include "output/Causes.h"
#include "output/CreateFile.h"
#include "output/Formats.h"
#include "output/Messages.h"
#include "platform/Console.h"
#include "platform/Platform.h"

// Copies the label left to right, putting the digits of Freq for each mark: "tone_#" with mark "#"
// and 440 gives "tone_440". The size test keeps one byte for the NUL.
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

int SweepTables(const SweepSettings& s) {
  TableStyle style = s.tables;
  style.label = s.LabelString;
  style.period = s.Diskret;
  char label[LabelMax + 1];
  ToneMask mask;
  char fName[NameSize], header[NameSize];
  // Step must be at least 1 and endFreq + Step at most 65535: with 65000 and 1000 the next value,
  // 66000, would wrap to 464 and the loop would go on.
  for (std::uint16_t Freq = s.begFreq; Freq <= s.endFreq; Freq = static_cast<std::uint16_t>(Freq + s.Step)) {
    CreateMask(Freq, s.Diskret, mask);
    MakeTableName(fName, s.StartPath, Freq, TableExtension(style.format));
    if (s.freqMark != nullptr) {
      // A label that does not fit is cut; the settings are checked so that it fits.
      LabelForFrequency(s.LabelString, s.freqMark, Freq, label, sizeof label);
      style.label = label;
    }
    if (style.format == TableFormat::C) {
      // The declaration header first; the definition includes it by its
      // name within the directory.
      MakeTableName(header, s.StartPath, Freq, CHeaderExtension);
      style.cHeader = header + DirectoryLength(header);
      char text[TableSize];
      const std::size_t len = FormatCDeclaration(style, text);
      // Tables handed over earlier are finished before the refusal is told; the answer is 5
      // whichever way that goes.
      if (len == TableHeadFailed) {
        // (The settings are checked so that it fits.)
        FinishTables();
        ConsolePrintText(Err_WriteFile.s(), header);
        SayNotWritten(header, 0, FailedStep::TooLarge);
        return 5;
      }
      if (!CreateTextFile(header, text, len, style)) return 5;
    }
    if (!CreateFile(fName, mask, style)) return 5;
  }
  return 0;
}

int FinishSweep(const SweepSettings& s) {
  if (!FinishTables()) return 5;
  if (!s.tables.quiet) ConsolePuts(Msg_Done.s());
  return 0;
}

int Sweep(const SweepSettings& s) {
  const int status = SweepTables(s);
  return status != 0 ? status : FinishSweep(s);
}
