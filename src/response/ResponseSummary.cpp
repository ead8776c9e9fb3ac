#include "response/ResponseSummary.h"

#include <cmath>

#include "Limits.h"
#include "response/Spurs.h"

namespace {

// At most this many groups are listed.
constexpr long GroupsShown = 8;

// Whether table t is the first of a group of two tables or more.
bool FirstOfGroup(const ResponseReport& r, long t) {
  // A table alone in its group also carries its own index, so a second member must be found before
  // the group counts.
  if (r.groups[t] != t) return false;
  for (long u = t + 1; u < r.tables; ++u) {
    if (r.groups[u] == t) return true;
  }
  return false;
}

}  // namespace

void WriteGroup(TextSink& sink, const ResponseReport& r, long first) {
  // Items: a run of three neighbours or more as first..last, any other
  // member alone; the last two items joined by "and".
  const auto inGroup = [&r, first](long t) { return t >= first && t < r.tables && r.groups[t] == first; };
  // Gives the last index of the unbroken run of members that starts at t.
  const auto runEnd = [&](long t) {
    while (inGroup(t + 1)) ++t;
    return t;
  };
  // A first pass only counts, because "and" can be placed only when the number of items is known.
  // For 1480, 1481 and 1483 Hz the run 1480 to 1481 is too short for "..", so it makes two items,
  // and 1483 makes the third.
  long members = 0, items = 0;
  for (long t = first; t < r.tables; ++t) {
    if (!inGroup(t)) continue;
    const long last = runEnd(t);
    members += last - t + 1;
    items += last - t >= 2 ? 1 : last - t + 1;
    // Resumes after the run; the table the loop's own step passes over is known not to be a
    // member.
    t = last;
  }
  long item = 0;
  const auto put = [&](double f) {
    // With three items, the third is put when item is 2, and 2 + 1 == 3 selects " and ".
    if (item > 0) SinkPuts(sink, item + 1 == items ? " and " : ", ");
    ++item;
    SinkNumber(sink, f);
  };
  for (long t = first; t < r.tables; ++t) {
    if (!inGroup(t)) continue;
    const long last = runEnd(t);
    if (last - t >= 2) {
      put(TableFrequency(r, t));
      SinkPuts(sink, "..");
      SinkNumber(sink, TableFrequency(r, last));
    } else {
      for (long u = t; u <= last; ++u) put(TableFrequency(r, u));
    }
    t = last;
  }
  SinkPrintf(sink, " Hz (%ld tables)", members);
}

namespace {

// "71 tables, 1480 to 1550 Hz every 1 Hz, ..." and the inputs.
void SetLines(TextSink& sink, const ResponseReport& r) {
  SinkPrintf(sink, "%ld table%s, %u to %u Hz every %u Hz, sampled every ", r.tables, r.tables == 1 ? "" : "s",
             r.begFreq, static_cast<unsigned>(TableFrequency(r, r.tables - 1)), r.Step);
  SinkPuts(sink, r.DiskretText);
  SinkPrintf(sink, " s (%d samples)\n", HalfSamples);
  SinkPuts(sink, "inputs ");
  SinkNumber(sink, InputAt(r.grid, 0));
  SinkPuts(sink, " to ");
  SinkNumber(sink, InputAt(r.grid, r.grid.count - 1));
  SinkPuts(sink, " Hz every ");
  SinkNumber(sink, r.grid.step);
  SinkPrintf(sink, " Hz (%ld frequenc%s), %d phase%s each\n", r.grid.count, r.grid.count == 1 ? "y" : "ies",
             r.phases, r.phases == 1 ? "" : "s");
}

// "main lobe: half-power width ...; nulls (or first minima) ..."
void MainLobeLine(TextSink& sink, const ResponseReport& r) {
  const SetFigures& s = r.figures;
  SinkPuts(sink, "main lobe: ");
  // Zero widths means no table gave a half-power width, so there is no mean to print.
  if (s.widths == 0) {
    SinkPuts(sink, "its half-power points lie outside the input range");
  } else {
    SinkPrintf(sink, "half-power width %.4g Hz", s.widthMean);
    if (r.tables > 1) SinkPrintf(sink, " (%.4g to %.4g over the tables)", s.widthMin, s.widthMax);
  }
  if (s.nulls > 0) {
    // They are called nulls only when every one found is deep; a single shallower one turns the
    // word into "first minima". For a period of 0.0001 s the reference spacing is 1 / 0.0512 =
    // 19.53 Hz.
    SinkPrintf(sink, "; %s %.4g Hz below and %.4g Hz above the table's tone (1/(512 x Diskret) = %.4g Hz)",
               s.deepNulls == s.nulls ? "nulls" : "first minima", s.nullBelowMean, s.nullAboveMean,
               1 / (HalfSamples * r.Diskret));
    if (s.deepNulls < s.nulls)
      SinkPrintf(sink, ", nulls (26 dB or more below the peak) in %ld of %ld tables", s.deepNulls, s.nulls);
    // 20 log10(0.05) is -26 dB, so the figure in the text holds only for this depth.
    static_assert(NullDepth == 0.05, "the text names the depth");
  }
  SinkPuts(sink, "\n");
}

// "f - 1.2 Hz", "f + 0 Hz".
void FromTone(TextSink& sink, double offset) {
  // The sign goes into the text and the number is put without it, which avoids "f + -1.2".
  SinkPuts(sink, offset < 0 ? "f - " : "f + ");
  SinkNumber(sink, std::fabs(offset));
  SinkPuts(sink, " Hz");
}

// "peak: at f - 1.2 Hz to f + 1.2 Hz over the tables (to the input step)"
void PeakLine(TextSink& sink, const ResponseReport& r) {
  const SetFigures& s = r.figures;
  if (s.peaks == 0) return;
  SinkPuts(sink, "peak: at ");
  FromTone(sink, s.offsetMin);
  // When all offsets agree, as with a single peak, one position is put instead of a range.
  if (s.offsetMax != s.offsetMin) {
    SinkPuts(sink, " to ");
    FromTone(sink, s.offsetMax);
    SinkPuts(sink, " over the tables");
  }
  SinkPuts(sink, " (to the input step)\n");
}

// "highest spur, 0 to 5000 Hz: -8.6 dB below the peak (table 1499 Hz, at
// 4500 Hz): harmonic, 3f = 4497 Hz"
void SpurLine(TextSink& sink, const ResponseReport& r) {
  const SetFigures& s = r.figures;
  SinkPuts(sink, "highest spur");
  if (r.spursOverBand) {
    SinkPuts(sink, ", 0 to ");
    SinkNumber(sink, 1 / (2 * r.Diskret));
    SinkPuts(sink, " Hz: ");
  } else {
    SinkPuts(sink, " within the inputs: ");
  }
  if (!s.spurFound) {
    SinkPuts(sink, "none found\n");
    return;
  }
  const double f = TableFrequency(r, s.spurTable);
  const SpurFigures& spur = r.lobes[s.spurTable].spur;
  SinkFixed(sink, s.spurDb, 1);
  SinkPuts(sink, " dB below the peak (table ");
  SinkNumber(sink, f);
  SinkPrintf(sink, " Hz, at %.5g Hz): ", spur.at);
  char text[120];
  SpurText(spur.label, spur.at, f, r.Diskret, text, sizeof text);
  SinkPuts(sink, text);
  SinkPuts(sink, "\n");
}

// "unbalanced bits: 2 of 71 tables answer a constant input or one at half
// the sampling rate with 0.05 or more (26 dB below a full answer): 1500 Hz
// (0 Hz 0.102, 5000 Hz 0.000), ..."
void BalanceLine(TextSink& sink, const ResponseReport& r) {
  long unbalanced = 0;
  for (long t = 0; t < r.tables; ++t) unbalanced += Unbalanced(r.lobes[t].balance);
  if (unbalanced == 0) return;
  SinkPrintf(sink, "unbalanced bits: %ld of %ld table%s answer%s a constant input or one at half the sampling rate "
             "with %.2f or more (26 dB below a full answer):", unbalanced, r.tables, r.tables == 1 ? "" : "s",
             unbalanced == 1 ? "s" : "", NullDepth);
  long shown = 0;
  for (long t = 0; t < r.tables && shown < 4; ++t) {
    const BitBalance& b = r.lobes[t].balance;
    if (!Unbalanced(b)) continue;
    SinkPuts(sink, shown++ == 0 ? " " : ", ");
    SinkNumber(sink, TableFrequency(r, t));
    SinkPrintf(sink, " Hz (0 Hz %.3f, ", ConstantAnswer(b));
    SinkNumber(sink, 1 / (2 * r.Diskret));
    SinkPrintf(sink, " Hz %.3f)", HalfRateAnswer(b));
  }
  if (unbalanced > shown) SinkPrintf(sink, " and %ld more", unbalanced - shown);
  SinkPuts(sink, "\n");
}

// Which tables cannot be told apart, group by group.
void ApartLines(TextSink& sink, const ResponseReport& r) {
  // Must come first: FirstOfGroup and WriteGroup read groups without checking it for null.
  if (r.groups == nullptr) {
    SinkPrintf(sink, "tables told apart: not compared (more than %ld tables)\n", ResponsePairTablesMax);
    return;
  }
  if (r.apart.pairs == 0) {
    SinkPuts(sink, "every table can be told apart from every other (at 1 dB)\n");
    return;
  }
  // The widest distance is counted in tables, so it is multiplied by the step: 3 tables apart at 2
  // Hz is 6 Hz.
  SinkPrintf(sink, "cannot be told apart (within 1 dB at each other's tones): %ld pair%s, up to %ld Hz apart, in %ld group%s:\n",
             r.apart.pairs, r.apart.pairs == 1 ? "" : "s", r.apart.widest * r.Step, r.apart.groups,
             r.apart.groups == 1 ? "" : "s");
  long shown = 0;
  for (long t = 0; t < r.tables; ++t) {
    if (!FirstOfGroup(r, t)) continue;
    // True on meeting the ninth group: with 11 groups, eight are listed and the line says "and 3
    // more groups".
    if (shown++ == GroupsShown) {
      SinkPrintf(sink, "  and %ld more groups\n", r.apart.groups - GroupsShown);
      break;
    }
    SinkPuts(sink, "  ");
    WriteGroup(sink, r, t);
    SinkPuts(sink, "\n");
  }
}

// For tables at or above half the sampling rate: where their alias lies,
// with the first of them as the example.
void AliasLine(TextSink& sink, const ResponseReport& r) {
  const double nyquist = 1 / (2 * r.Diskret);
  long aliased = 0;
  while (aliased < r.tables && TableFrequency(r, aliased) < nyquist) ++aliased;
  // Frequencies rise with the index, so if the scan ran to the end no table reaches half the
  // sampling rate.
  if (aliased == r.tables) return;
  const double f = TableFrequency(r, aliased);
  // For a period of 0.0001 s and a table of 5500 Hz the nearest k is 1 and the alias |5500 -
  // 10000| = 4500 Hz.
  long k = 0;
  const double alias = Folded(f, r.Diskret, &k);
  SinkPuts(sink, "tables at or above half the sampling rate (");
  SinkNumber(sink, nyquist);
  SinkPuts(sink, " Hz) get less than two samples a cycle: each answers the tones its alias answers, |f - k/Diskret| "
                 "for the nearest whole k (the table of ");
  SinkNumber(sink, f);
  SinkPuts(sink, " Hz: ");
  SinkNumber(sink, alias);
  SinkPrintf(sink, " Hz, k = %ld)\n", k);
}

}  // namespace

void WriteResponseSummary(TextSink& sink, const ResponseReport& r) {
  SetLines(sink, r);
  MainLobeLine(sink, r);
  PeakLine(sink, r);
  SpurLine(sink, r);
  BalanceLine(sink, r);
  ApartLines(sink, r);
  AliasLine(sink, r);
}
