/*
 * Turns the texts of the test-condition options into numbers and refuses, with a rule to print,
 * those that are malformed, out of range or at odds with one another. The small parsers above
 * check the form of one text and store a value; CheckConditions calls them option by option and
 * adds the ranges and the rules between options. Its order matters: the flags noisy, twoTone,
 * shortTones and limits are set as the options are read, and the later checks rest on them. The
 * first rule broken ends the work.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "ResponseArgs.h"
#include "response/Duration.h"
#include "response/TwoTone.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [+|-] digits [. digits] [e|E [+|-] digits], up to end (or the NUL), a finite double.
bool Number(const char* text, const char* end, double* value) {
  const char* p = text;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  int digits = 0;
  for (; p < end && IsDigit(*p); ++p) ++digits;
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) ++digits;
  }
  // Digits on either side of the point count together, so "5." and ".5" pass while "", "+" and "."
  // do not.
  if (digits == 0) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (!(p < end && IsDigit(*p))) return false;
    while (p < end && IsDigit(*p)) ++p;
  }
  if (p != end) return false;
  // from_chars takes a leading minus but no plus, so the plus is stepped over here. The scan above
  // has already kept out what from_chars would take beyond this grammar, such as "inf" and "nan".
  const char* from = *text == '+' ? text + 1 : text;
  double d = 0;
  const std::from_chars_result r = std::from_chars(from, end, d, std::chars_format::general);
  // A text of the right form can still be out of range: 1e999 is refused here. *value is written
  // only after this test, so a refused text leaves it as it was.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(d)) return false;
  *value = d;
  return true;
}

bool Number(const char* text, double* value) { return Number(text, text + std::strlen(text), value); }

// A whole number of digits from low to high.
bool Whole(const char* text, std::uint64_t low, std::uint64_t high, std::uint64_t* value) {
  std::uint64_t v = 0;
  if (*text == 0) return false;
  for (const char* p = text; *p; ++p) {
    if (!IsDigit(*p)) return false;
    const unsigned d = static_cast<unsigned>(*p - '0');
    // Tests v * 10 + d > high without computing it, as the product could wrap when high is
    // UINT64_MAX. With high = 100000 and v = 10000, the digit 0 passes (10000 > 10000 is false)
    // and the digit 1 is refused (99999 / 10 = 9999). high must be at least 9, or high - d would
    // wrap.
    if (v > (high - d) / 10) return false;
    v = v * 10 + d;
  }
  // The low bound can be tested only on the finished number, since each prefix is smaller: 100
  // begins as 1.
  if (v < low) return false;
  *value = v;
  return true;
}

// LEVEL or FROM:TO[:STEP] within [low, high], the step (default 1) at least
// leastStep, at most most levels. Answers nullptr or the rule's end.
const char* Levels(const char* text, double low, double high, double leastStep, int most, LevelRange* r) {
  const char* colon = std::strchr(text, ':');
  double from = 0, to = 0, step = 1;
  if (colon == nullptr) {
    if (!Number(text, &from)) return "form";
    to = from;
  } else {
    const char* second = std::strchr(colon + 1, ':');
    if (!Number(text, colon, &from)) return "form";
    // A third colon needs no test of its own: it falls into the step's text, where Number refuses
    // it.
    if (!Number(colon + 1, second ? second : colon + std::strlen(colon), &to)) return "form";
    if (second && !Number(second + 1, &step)) return "form";
    if (!(to > from)) return "order";
    if (!(step >= leastStep)) return "step";
  }
  // One bound for each end is enough, as to is not below from here.
  if (!(from >= low && to <= high)) return "bounds";
  // The small addend makes up for rounding: 0:0.3:0.1 divides to just under 3 and would lose its
  // last level without it. A step that does not fit ends short of TO: 0:10:3 gives 3 steps, the
  // levels 0, 3, 6 and 9.
  const double steps = std::floor((to - from) / step + 1e-9);
  // There is one level more than there are steps, hence the strict comparison: with most = 64,
  // -3:60 has 63 steps and passes, -4:60 has 64 and is refused.
  if (!(steps < most)) return "count";
  r->from = from;
  r->step = step;
  r->count = static_cast<int>(steps) + 1;
  return nullptr;
}

// PERCENT[,MS].
bool PercentAndMs(const char* text, double* percent, double* ms) {
  const char* comma = std::strchr(text, ',');
  // Without a comma *ms is not touched, so the duration already in the conditions stays in force.
  if (comma == nullptr) return Number(text, percent);
  return Number(text, comma, percent) && Number(comma + 1, ms);
}

}  // namespace

// Answers nullptr when all is accepted, else the rule, with *option and *value naming the option
// and its whole text. *c must come in with its defaults: options not given leave most fields
// alone, and the nominal and detune lists are appended to. After a refusal *c may be partly
// filled.
const char* CheckConditions(const ConditionTexts& t, long tableCount, Conditions* c, const char** option,
                            const char** value) {
  const auto refuse = [&](const char* name, const char* text, const char* rule) {
    *option = name;
    *value = text;
    return rule;
  };
  const char* const texts[] = {t.snr,    t.pfa,    t.trials, t.seed,   t.secondTone, t.twist,
                               t.duration, t.offset, t.accept, t.reject, t.nominal, t.detune};
  for (const char* text : texts) c->any = c->any || text != nullptr;
  if (t.snr) {
    const char* why = Levels(t.snr, -60, 100, 0.1, DetectionSnrMax, &c->snr);
    // Only "count" gets a message of its own; the other answers of Levels share the one that
    // states the whole form.
    if (why)
      return refuse("--snr", t.snr,
                    std::strcmp(why, "count") == 0
                        ? "at most 256 SNRs in a run (a coarser step or a narrower range)"
                        : "the SNR must be DB or FROM:TO[:STEP], in dB from -60 to 100, the step at least 0.1 dB "
                          "(default 1) and TO above FROM");
    c->noisy = true;
  }
  if (t.pfa) {
    if (!Number(t.pfa, &c->pfa) || !(c->pfa >= 1e-12 && c->pfa <= 0.5))
      return refuse("--pfa", t.pfa, "the false-alarm probability must be a number from 1e-12 to 0.5");
  }
  std::uint64_t whole = 0;
  if (t.trials) {
    if (!Whole(t.trials, 100, 100000, &whole))
      return refuse("--trials", t.trials, "the trials must be a whole number from 100 to 100000");
    c->trials = static_cast<long>(whole);
  }
  if (t.seed) {
    if (!Whole(t.seed, 0, UINT64_MAX, &whole))
      return refuse("--seed", t.seed, "the seed must be a whole number from 0 to 18446744073709551615");
    c->seed = whole;
  }
  if (t.offset) {
    if (!Number(t.offset, &c->offset) || !(std::fabs(c->offset) < 1))
      return refuse("--offset", t.offset,
                    "the comparator's offset must be a fraction of the tone's amplitude above -1 and below 1");
  }
  if (t.secondTone) {
    if (!Number(t.secondTone, &c->secondHz) || !(c->secondHz > 0 && c->secondHz <= 1e6))
      return refuse("--second-tone", t.secondTone, "the second tone must be a number of Hz above 0 and up to 1e6");
    c->twoTone = true;
  }
  if (t.twist) {
    if (!t.secondTone) return refuse("--twist", t.twist, "a twist needs a second tone: give --second-tone");
    const char* why = Levels(t.twist, -60, 60, 0.1, 64, &c->twist);
    if (why)
      return refuse("--twist", t.twist,
                    "the twist must be DB or FROM:TO[:STEP], in dB from -60 to 60, the step at least 0.1 dB "
                    "(default 1), at most 64 of them, TO above FROM");
  } else {
    // A single twist of 0 dB, so that the product below counts each table once.
    c->twist = LevelRange{0, 1, 1};
  }
  // The table count is tested first, then the product. By the limits in the message, 1024 tables
  // can have 2 twists (2048 cells) but not 3.
  if (c->twoTone && (tableCount > DetectionTablesMax || tableCount * c->twist.count > TwoToneCellsMax))
    return refuse(t.twist ? "--twist" : "--second-tone", t.twist ? t.twist : t.secondTone,
                  "two tones take at most 1024 tables and 2048 tables x twists (a smaller set or fewer twists)");
  if (t.duration) {
    const char* why = Levels(t.duration, 0, 10000, 0.1, 64, &c->duration);
    if (why)
      return refuse("--duration", t.duration,
                    "the duration must be MS or FROM:TO[:STEP], in ms from 0 to 10000, the step at least 0.1 ms "
                    "(default 1), at most 64 of them, TO above FROM");
    if (tableCount > DetectionTablesMax || tableCount * c->duration.count > DurationCellsMax)
      return refuse("--duration", t.duration,
                    "short tones take at most 1024 tables and 2048 tables x durations (a smaller set or fewer "
                    "durations)");
    c->shortTones = true;
  }
  if (t.nominal) {
    const char* p = t.nominal;
    for (;;) {
      const char* comma = std::strchr(p, ',');
      const char* end = comma ? comma : p + std::strlen(p);
      double f = 0;
      // The count is tested before the number is stored, which keeps the append below inside the
      // array. An empty piece, as after the comma in "1477,", is refused by Number.
      if (c->nominalCount == LimitsNominalsMax || !Number(p, end, &f) || !(f > 0 && f <= 65535))
        return refuse("--nominal", t.nominal,
                      "the nominal tones must be HZ[,HZ...], at most 16 numbers of Hz above 0 and up to 65535");
      c->nominal[c->nominalCount++] = f;
      if (!comma) break;
      p = comma + 1;
    }
    c->limits = true;
  }
  if (t.accept) {
    if (!t.nominal) return refuse("--accept", t.accept, "an accept band needs nominal tones: give --nominal");
    if (!PercentAndMs(t.accept, &c->acceptPercent, &c->acceptMs) || !(c->acceptPercent > 0 && c->acceptPercent < 50) ||
        !(c->acceptMs > 0 && c->acceptMs <= 10000))
      return refuse("--accept", t.accept,
                    "the accept band must be PERCENT[,MS]: above 0 and below 50 %, a duration above 0 and up to "
                    "10000 ms");
  }
  if (t.reject) {
    if (!t.nominal) return refuse("--reject", t.reject, "a reject band needs nominal tones: give --nominal");
    // The percentage has no lower bound here and the duration no upper one; the comparisons with
    // the accept band below supply them.
    if (!PercentAndMs(t.reject, &c->rejectPercent, &c->rejectMs) || !(c->rejectPercent < 100) ||
        !(c->rejectMs >= 0))
      return refuse("--reject", t.reject,
                    "the reject band must be PERCENT[,MS]: below 100 %, a duration of 0 ms or more");
  }
  // Compared only once both options are read, because either band may still hold its default.
  // Equal percentages are refused too.
  if (c->limits && !(c->rejectPercent > c->acceptPercent))
    return refuse(t.reject ? "--reject" : "--accept", t.reject ? t.reject : t.accept,
                  "the reject band must lie beyond the accept band (a larger percentage)");
  if (c->limits && !(c->rejectMs < c->acceptMs))
    return refuse(t.reject ? "--reject" : "--accept", t.reject ? t.reject : t.accept,
                  "the rejected duration must be shorter than the accepted one");
  if (c->limits && tableCount > ResponseTablesMaxForLimits)
    return refuse("--nominal", t.nominal, "the receiver's limits are checked for sets of at most 1024 tables");
  if (c->noisy && c->snr.count > 1 && (c->twoTone || c->shortTones || c->limits))
    return refuse("--snr", t.snr, "a range of SNRs goes alone: with --second-tone, --duration or --nominal give one SNR");
  // Detection is the run with --snr and none of the three other kinds. It must be settled before
  // --detune is looked at, which depends on it.
  c->detection = c->noisy && !c->twoTone && !c->shortTones && !c->limits;
  if (c->detection && tableCount > DetectionTablesMax)
    return refuse("--snr", t.snr, "the detection probability is found for sets of at most 1024 tables");
  if (t.detune) {
    if (!c->detection)
      return refuse("--detune", t.detune,
                    "detuned tones go with --snr alone: give --snr, without --second-tone, --duration or --nominal");
    const char* p = t.detune;
    for (;;) {
      const char* comma = std::strchr(p, ',');
      const char* end = comma ? comma : p + std::strlen(p);
      double hz = 0;
      bool repeated = false;
      const bool number = c->detuneCount < DetectionOffsetsMax && Number(p, end, &hz);
      // Compares the parsed values, not the texts, so "5,5.0" counts as a repeat while "5,-5" is
      // two offsets.
      for (int i = 0; number && i < c->detuneCount; ++i) repeated = repeated || c->detune[i] == hz;
      if (!number || hz == 0 || !(std::fabs(hz) <= 1e6) || repeated)
        return refuse("--detune", t.detune,
                      "the offsets must be HZ[,HZ...], at most 8 numbers of Hz from -1e6 to 1e6, none 0 (the own "
                      "tone is always there) and none twice");
      c->detune[c->detuneCount++] = hz;
      if (!comma) break;
      p = comma + 1;
    }
    // The 1 is the table's own tone. By the limits in the messages, 1024 tables with one offset
    // leave room for 128 SNRs: 1024 x 128 x 2 = 262144. Without offsets the separate limits of
    // 1024 tables and 256 SNRs already keep to that product.
    if (tableCount * c->snr.count * (1 + c->detuneCount) > DetectionCellsMax)
      return refuse("--detune", t.detune,
                    "detection takes at most 262144 tables x SNRs x tones (the own and each offset's): a smaller "
                    "set, fewer SNRs or fewer offsets");
  }
  return nullptr;
}
