/*
 * Writes a set's index header and source as text into a caller's buffer. The tables and freqs
 * arrays are each filled by a fresh walk of Frequencies over the same settings, so entry i of one
 * belongs to entry i of the other. TextOut's ok gathers failures on the way, and the formatters
 * answer 0 once it is false.
 */
#include "SetIndex.h"

#include <cstring>

#include "TableName.h"
#include "output/Formats.h"
#include "platform/Platform.h"
#include "output/TextOut.h"

namespace {

const char ExternC[] = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
const char ExternCEnd[] = "#ifdef __cplusplus\n}\n#endif\n";

// StartPath is a prefix rather than a directory: "gen/t" gives "gen/tindex.h". A sum of 127 bytes
// still fits, since t + 1 copies the NUL into the last of the 128.
bool NameWith(const SweepSettings& sweep, const char* tail, char (&name)[NameSize]) {
  const std::size_t n = std::strlen(sweep.StartPath), t = std::strlen(tail);
  if (n + t > NameMax) return false;
  std::memcpy(name, sweep.StartPath, n);
  std::memcpy(name + n, tail, t + 1);
  return true;
}

// The sweep's frequencies, in order.
struct Frequencies {
  const SweepSettings& s;
  std::uint16_t Freq;
  bool done;
  explicit Frequencies(const SweepSettings& sweep) : s(sweep), Freq(sweep.begFreq), done(sweep.begFreq > sweep.endFreq) {}
  void Next() {
    // The distance left is compared before adding, so Freq cannot wrap past 65535: 100 to 250 by
    // 100 gives 100, 200 and stops, as 50 is below 100. Step must be at least 1, or the walk never
    // ends.
    if (s.endFreq - Freq < s.Step)
      done = true;
    else
      Freq = static_cast<std::uint16_t>(Freq + s.Step);
  }
};

// The symbol of the table of Freq, into name. Answers its length (0: none).
std::size_t SymbolOf(const SweepSettings& s, std::uint16_t Freq, char (&name)[LabelMax + 1]) {
  char label[LabelMax + 1];
  const char* text = s.LabelString;
  if (s.freqMark != nullptr) {
    if (!LabelForFrequency(s.LabelString, s.freqMark, Freq, label, sizeof label)) return 0;
    text = label;
  }
  return CSymbolOfLabel(text, name);
}

// The file part of a table's name (as an include within the set's directory).
void PutTableFile(TextOut& out, const SweepSettings& s, std::uint16_t Freq, const char* extension) {
  char fName[NameSize];
  MakeTableName(fName, s.StartPath, Freq, extension);
  out.Put(fName + DirectoryLength(fName));
}

// "SET_<what>".
void PutName(TextOut& out, const SetIndex& index, const char* what) { out.Put(index.name).Put("_").Put(what); }

// Every table's symbol, each between before and after.
void PutSymbols(TextOut& out, const SweepSettings& s, const char* before, const char* after) {
  // A symbol length of 0 clears ok, which ends the loop and makes the formatter answer 0.
  for (Frequencies f(s); !f.done && out.ok; f.Next()) {
    char name[LabelMax + 1];
    const std::size_t n = SymbolOf(s, f.Freq, name);
    if (n == 0) out.ok = false;
    out.Put(before).Put(name, n).Put(after);
  }
}

}  // namespace

bool IndexHeaderName(const SweepSettings& sweep, char (&name)[NameSize]) { return NameWith(sweep, "index.h", name); }

// A form without a source answers true with an empty name, so callers must check the name as well.
bool IndexSourceName(const SweepSettings& sweep, char (&name)[NameSize]) {
  switch (sweep.tables.format) {
    case TableFormat::C: return NameWith(sweep, "index.c", name);
    case TableFormat::Gas: return NameWith(sweep, "index.s", name);
    default: name[0] = 0; return true;
  }
}

std::size_t FormatIndexHeader(const SetIndex& index, char* buffer, std::size_t size) {
  const SweepSettings& s = *index.sweep;
  const TableFormat format = s.tables.format;
  TextOut out(buffer, size);
  // Walked once ahead because the macros need the totals: 100 to 250 by 100 gives END_FREQ 200 and
  // COUNT 2. The count needs more than 16 bits, since 0 to 65535 by 1 makes 65536.
  unsigned long count = 0;
  std::uint16_t last = s.begFreq;
  for (Frequencies f(s); !f.done; f.Next()) {
    ++count;
    last = f.Freq;
  }
  out.Put("/* The tables of the set ").Put(index.name).Put(", in frequency order. */\n");
  out.Put("#ifndef TONETAB_INDEX_").Put(index.name).Put("_H\n#define TONETAB_INDEX_").Put(index.name).Put("_H\n");
  // cInclude goes out as it stands, so it must bring its own quotes or angle brackets.
  if (format == TableFormat::C && *s.tables.cInclude != 0) out.Put("#include ").Put(s.tables.cInclude).Put("\n");
  out.Put("\n#define ");
  PutName(out, index, "BEG_FREQ");
  out.Put(" ").Number(s.begFreq).Put("u\n#define ");
  PutName(out, index, "END_FREQ");
  out.Put(" ").Number(last).Put("u\n#define ");
  PutName(out, index, "STEP");
  out.Put(" ").Number(s.Step).Put("u\n#define ");
  PutName(out, index, "COUNT");
  out.Put(" ").Number(count).Put("u\n#define ");
  PutName(out, index, "DISKRET");
  out.Put(" ").Put(index.diskretText);
  // A whole number is made a floating constant.
  if (std::strpbrk(index.diskretText, ".eE") == nullptr) out.Put(".0");
  out.Put("\n");
  if (format != TableFormat::C && format != TableFormat::Gas) {
    out.Put("\n#endif\n");
    return out.ok ? out.len : 0;
  }

  out.Put("\n");
  // The C form takes the declarations from the tables' own headers, included before extern "C"
  // opens; for GNU as the arrays are declared here, their 128 being ToneMaskSize.
  if (format == TableFormat::C) {
    for (Frequencies f(s); !f.done && out.ok; f.Next()) {
      out.Put("#include \"");
      PutTableFile(out, s, f.Freq, CHeaderExtension);
      out.Put("\"\n");
    }
    out.Put("\n").Put(ExternC);
  } else {
    out.Put(ExternC);
    PutSymbols(out, s, "extern const unsigned char ", "[128];\n");
  }
  out.Put("extern const unsigned char *const ");
  PutName(out, index, "tables[");
  PutName(out, index, "COUNT]");
  out.Put(";\nextern const unsigned short ");
  PutName(out, index, "freqs[");
  PutName(out, index, "COUNT]");
  out.Put(";\n").Put(ExternCEnd).Put("\n#endif\n");
  return out.ok ? out.len : 0;
}

std::size_t FormatIndexSource(const SetIndex& index, char* buffer, std::size_t size) {
  const SweepSettings& s = *index.sweep;
  TextOut out(buffer, size);
  if (s.tables.format == TableFormat::C) {
    // The index header brings in COUNT and the tables' declarations, and its extern lines give the
    // const arrays external linkage even when compiled as C++.
    char header[NameSize];
    if (!IndexHeaderName(s, header)) return 0;
    out.Put("#include \"").Put(header + DirectoryLength(header)).Put("\"\n\nconst unsigned char *const ");
    PutName(out, index, "tables[");
    PutName(out, index, "COUNT]");
    out.Put(" = {\n");
    PutSymbols(out, s, "    ", ",\n");
    out.Put("};\n\nconst unsigned short ");
    PutName(out, index, "freqs[");
    PutName(out, index, "COUNT]");
    out.Put(" = {\n");
    int i = 0;
    for (Frequencies f(s); !f.done && out.ok; f.Next(), ++i) {
      // Eight numbers to a row, closed at i % 8 == 7; ten entries leave a row of two, which the
      // line after the loop ends.
      out.Put(i % 8 == 0 ? "   " : "").Put(" ").Number(f.Freq).Put("u,").Put(i % 8 == 7 ? "\n" : "");
    }
    out.Put(i % 8 != 0 ? "\n" : "").Put("};\n");
    return out.ok ? out.len : 0;
  }
  if (s.tables.format != TableFormat::Gas) return 0;
  out.Put("/* The tables of the set ").Put(index.name).Put(", in frequency order. */\n");
  if (*s.tables.section != 0) out.Put("\t.pushsection ").Put(s.tables.section).Put(",\"a\"\n");
  // The addresses on any target's pointer alignment.
  const unsigned align = s.tables.align > 8 ? s.tables.align : 8;
  const char* const arrays[] = {"tables", "freqs"};
  for (const char* what : arrays) {
    const bool tables = std::strcmp(what, "tables") == 0;
    out.Put("\t.global ");
    PutName(out, index, what);
    out.Put("\n\t.type ");
    PutName(out, index, what);
    out.Put(", %object\n\t.balign ").Number(tables ? align : 2).Put("\n");
    PutName(out, index, what);
    out.Put(":\n");
    if (tables) {
      // .dc.a writes an address of the target's own width, so one text serves 32-bit and 64-bit
      // targets.
      PutSymbols(out, s, "\t.dc.a\t", "\n");
    } else {
      for (Frequencies f(s); !f.done && out.ok; f.Next()) out.Put("\t.2byte\t").Number(f.Freq).Put("\n");
    }
    out.Put("\t.size ");
    PutName(out, index, what);
    out.Put(", . - ");
    PutName(out, index, what);
    out.Put("\n");
  }
  if (*s.tables.section != 0) out.Put("\t.popsection\n");
  return out.ok ? out.len : 0;
}
