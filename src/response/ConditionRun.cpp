/*
 * Measures by simulation how a set of tone tables responds to noise, detuning, a second tone,
 * short tones and a receiver's limits, and reports it as text lines, CSV files and SVG charts.
 * RunConditions fills one ConditionWork, computes the noise threshold first because the later
 * parts judge against it, and then starts the requested parts in a fixed order. Detection, two
 * tones and short tones each simulate into count arrays in that work area, write their files from
 * them and then print a summary; the limits only print. The parts reuse the same chart, subtitle
 * and partly the same cells, so each has to write its files before the next begins.
 */
#include <cmath>
#include <cstdio>

#include "Limits.h"
#include "response/Conditions.h"
#include "response/Duration.h"
#include "response/ResponseFile.h"
#include "response/Threshold.h"
#include "response/TwoTone.h"

namespace {

using Run = ConditionWork;

// Computed from the index instead of by repeated adding, so rounding does not build up along the
// set: from 300 Hz in steps of 10, table 3 is at 300 + 3 * 10 = 330 Hz.
double TableHz(const ConditionSet& s, long i) { return s.begFreq + static_cast<double>(i) * s.step; }

// Runs as a callback of WriteWholeFileOrSay. The cast back from void is unchecked, so what must
// point to the ConditionWork itself, as it does in RunDetection; the same holds for the other CSV
// writers here.
void WriteDetectionCsv(TextSink& sink, const void* what) {
  const Run& r = *static_cast<const Run*>(what);
  const DetectionSetup& d = r.detection;
  SinkPuts(sink, "table_hz,snr_db,pd,pd_low,pd_high,offset_hz\n");
  for (int o = 0; o <= r.c->detuneCount; ++o) {
    // The block of the own tones comes first, then one block for each detune offset. With 3 tables
    // and 5 SNRs a block has 15 counts, so table 1 at SNR 2 under the second offset (o = 2) is at
    // 2 * 15 + 1 * 5 + 2 = 37.
    const long* block = r.detected + o * d.count * d.snrCount;
    const double offset = o == 0 ? 0 : r.c->detune[o - 1];
    for (long i = 0; i < d.count; ++i) {
      for (int j = 0; j < d.snrCount; ++j) {
        const Estimate e = EstimateOf(block[i * d.snrCount + j], d.trials);
        SinkPrintf(sink, "%.10g,%.10g,%.6f,%.6f,%.6f,%.10g\n", TableHz(*r.set, i), SnrAt(d, j), e.p, e.low, e.high,
                   offset);
      }
    }
  }
}

// The first SNR at which every table of block (detected's layout, one
// tone) reaches a detection probability of 0.99 (-1: none), and the table
// least likely to detect there, or at the last SNR when none.
struct Reach {
  // An index for SnrAt, not a level in dB.
  int snr;
  long worst;
};
// Two passes: the first finds the SNR, the second looks for the weakest table at that SNR alone. A
// table that is weaker at some other SNR plays no part.
Reach ReachOf(const DetectionSetup& d, const long* block) {
  Reach r{-1, 0};
  for (int j = 0; j < d.snrCount && r.snr < 0; ++j) {
    bool all = true;
    // Counts are compared without dividing: of 1000 trials, 990 detections are enough and 989 are
    // not.
    for (long i = 0; i < d.count; ++i) all = all && block[i * d.snrCount + j] >= 0.99 * d.trials;
    if (all) r.snr = j;
  }
  const int shown = r.snr >= 0 ? r.snr : d.snrCount - 1;
  // Table 0 is already the candidate, so the search starts at 1. The strict comparison leaves the
  // lowest index in place when several tables tie.
  for (long i = 1; i < d.count; ++i) {
    if (block[i * d.snrCount + shown] < block[r.worst * d.snrCount + shown]) r.worst = i;
  }
  return r;
}

// One row for each SNR over the whole set. Indexing detected without a block offset reads the own
// tones only, so detuned results do not enter pd_least.
void WriteDetectionSetCsv(TextSink& sink, const void* what) {
  const Run& r = *static_cast<const Run*>(what);
  const DetectionSetup& d = r.detection;
  SinkPuts(sink, "snr_db,pd_least,not_nearest,not_nearest_low,not_nearest_high\n");
  for (int j = 0; j < d.snrCount; ++j) {
    // No count exceeds the number of trials, so this start gives way to any smaller one: counts of
    // 990, 970 and 1000 in 1000 trials give a pd_least of 0.970000.
    long least = d.trials;
    for (long i = 0; i < d.count; ++i) least = r.detected[i * d.snrCount + j] < least ? r.detected[i * d.snrCount + j] : least;
    const Estimate e = EstimateOf(r.notNearest[j], d.trials);
    SinkPrintf(sink, "%.10g,%.6f,%.6f,%.6f,%.6f\n", SnrAt(d, j), static_cast<double>(least) / d.trials, e.p, e.low,
               e.high);
  }
}

void WriteTwoToneCsv(TextSink& sink, const void* what) {
  const Run& r = *static_cast<const Run*>(what);
  const TwoToneSetup& s = r.twoTone;
  SinkPuts(sink, "table_hz,twist_db,median,q01,q99,single_median,second_table_median\n");
  for (long i = 0; i < s.count; ++i) {
    for (int j = 0; j < s.twistCount; ++j) {
      const ResponseCounts& b = r.cells[i * s.twistCount + j];
      // The last quantile is the table's response to its tone alone. It does not depend on the
      // twist, so it repeats on each row of the same table.
      SinkPrintf(sink, "%.10g,%.10g,%.4f,%.4f,%.4f,%.4f,", TableHz(*r.set, i), TwistAt(s, j), QuantileOf(b, 0.5),
                 QuantileOf(b, 0.01), QuantileOf(b, 0.99), QuantileOf(r.single[i], 0.5));
      // Without a table at the second tone the field stays empty, but the comma before it has been
      // written, so every row keeps the header's seven columns.
      if (s.secondTable >= 0) SinkPrintf(sink, "%.4f", QuantileOf(r.seconds[i * s.twistCount + j], 0.5));
      SinkPuts(sink, "\n");
    }
  }
}

void WriteDurationCsv(TextSink& sink, const void* what) {
  const Run& r = *static_cast<const Run*>(what);
  const DurationSetup& s = r.duration;
  SinkPuts(sink, "table_hz,duration_ms,samples,median,q01,q99\n");
  for (long i = 0; i < s.count; ++i) {
    for (int j = 0; j < s.msCount; ++j) {
      const ResponseCounts& b = r.cells[i * s.msCount + j];
      SinkPrintf(sink, "%.10g,%.10g,%d,%.4f,%.4f,%.4f\n", TableHz(*r.set, i), DurationAt(s, j),
                 SamplesOf(DurationAt(s, j), s.period), QuantileOf(b, 0.5), QuantileOf(b, 0.01), QuantileOf(b, 0.99));
    }
  }
}

// The least and greatest of value(i) over the tables, "x" or "x to y".
template <typename F>
void Spread(TextSink& sink, long count, F value, const char* format) {
  // Table 0 is read before the loop, so count must be at least 1.
  double least = value(0), most = least;
  for (long i = 1; i < count; ++i) {
    least = std::fmin(least, value(i));
    most = std::fmax(most, value(i));
  }
  SinkPrintf(sink, format, least);
  // The unrounded values are compared, so with "%.3f" one table, or several with equal values,
  // print a single number.
  if (most != least) {
    SinkPuts(sink, " to ");
    SinkPrintf(sink, format, most);
  }
}

// The chart of the middle table's response over levels (twist or
// duration): its median, the band of its 1% to 99% quantiles, the threshold,
// with a dot at each level; in dB when decibels (20 log10 R), and then the
// second tone's own table's median too when second is not null.
double DecibelsOf(double r) { return 20 * std::log10(r > 1e-6 ? r : 1e-6); }

// row, and second where it is given, point at count consecutive cells of one table, one for each
// level. The caller picks the table by offsetting into the full array.
void ResponseChart(ConditionWork& w, const ResponseCounts* row, const ResponseCounts* second, int count, double from, double step,
                   double threshold, const char* title, const char* xTitle, bool decibels, const char* ownName,
                   const char* secondName) {
  Chart& chart = w.chart;
  // The work area has one chart for all parts. Resetting it drops what an earlier part set, such
  // as the logarithmic axis and the note of the detection chart.
  chart = Chart{};
  chart.title = title;
  chart.subtitle = w.subtitle;
  chart.xTitle = xTitle;
  chart.yTitle = decibels ? "response, dB (20 log10 R)" : "response R";
  chart.points = count;
  chart.lineCount = second != nullptr ? 2 : 1;
  ChartLine& own = chart.lines[0];
  own.name = ownName;
  own.band = true;
  own.markers = true;
  const auto level = [&](double r) { return decibels ? DecibelsOf(r) : r; };
  double lowest = 0;
  for (int j = 0; j < count; ++j) {
    chart.x[j] = from + j * step;
    own.y[j] = level(QuantileOf(row[j], 0.5));
    own.low[j] = level(QuantileOf(row[j], 0.01));
    own.high[j] = level(QuantileOf(row[j], 0.99));
    // The 1% quantile is the lowest of the three values of this line, so it alone decides how far
    // down the axis must reach. The second line has no band, so there the median counts.
    lowest = std::fmin(lowest, own.low[j]);
    if (second == nullptr) continue;
    chart.lines[1].y[j] = level(QuantileOf(second[j], 0.5));
    lowest = std::fmin(lowest, chart.lines[1].y[j]);
  }
  if (second != nullptr) {
    chart.lines[1].name = secondName;
    chart.lines[1].colour = "#ff7f0e";
    chart.lines[1].dashed = true;
    chart.lines[1].markers = true;
  }
  chart.mark = level(threshold);
  std::snprintf(w.markName, sizeof w.markName, "threshold %.4f", threshold);
  chart.markName = w.markName;
  if (decibels) {
    // The foot is the next multiple of 10 dB at or below the lowest point or the threshold, but
    // not under -60. A lowest value of -23.4 dB gives floor(-2.34) * 10 = -30; a response of 0,
    // which DecibelsOf turns into -120 dB, gives -60.
    chart.yMin = std::fmax(-60, std::floor(std::fmin(lowest, chart.mark) / 10) * 10);
    // 0 dB is a response of 1. On a linear chart both axis ends keep the values that Chart{} gave
    // them.
    chart.yMax = 0;
  }
}

// The threshold on noise alone, and with an offset the false alarms it gives.
void SayThreshold(ConditionWork& w, TextSink& out) {
  const Conditions& c = *w.c;
  const ConditionSet& set = *w.set;
  // The 0.5 is the chance of a one from a centred comparator on noise alone. The result stays in
  // w.th, where the detection, the charts and the limits read it, so this has to run before them.
  w.th = ExactThreshold(set.tables, set.count, c.pfa, 0.5, w.threshold);
  const NoiseThreshold& th = w.th;
  SinkPrintf(out, "threshold %.4f for a false-alarm probability of %g per decision: exact for noise alone (fair "
             "random bits, a centred comparator), ",
             th.theta, c.pfa);
  if (set.count == 1) SinkPuts(out, "for the set's one table");
  if (set.count > 1) SinkPrintf(out, "the mixture over the set's %ld tables", set.count);
  // Each table's own threshold is worth printing only where there is a mixture to compare it with,
  // and as a range only where the tables differ.
  if (set.count > 1) {
    SinkPrintf(out, " (each table's own %.4f", th.leastOwn);
    if (th.mostOwn != th.leastOwn) SinkPrintf(out, " to %.4f", th.mostOwn);
    SinkPuts(out, ")");
  }
  // The approximation is printed beside the exact value for comparison and sets nothing. For P =
  // 0.01 the formula comes to sqrt(9.2103 / 512) = 0.1341.
  SinkPrintf(out, ", exceeded with probability %.3g; the Rayleigh formula sqrt(-2 ln P / 512) gives %.4f\n", th.exceed,
             th.rayleigh);
  // With an offset of 0 the chance of a one would be 0.5 again, the case already printed above.
  if (c.noisy && c.offset != 0) {
    // The offset comparator on noise alone: ones with probability
    // P(z > offset x A), exact again, at the first and the last SNR.
    const int ends[] = {0, c.snr.count - 1};
    // With a single SNR the first and the last are the same, so one line is enough.
    for (int k = 0; k < (c.snr.count > 1 ? 2 : 1); ++k) {
      const double snr = c.snr.from + ends[k] * c.snr.step;
      // 0.5 * erfc(x / sqrt(2)) is the upper tail of the standard normal distribution. The offset
      // is a fraction of the tone's amplitude, so it is scaled by A first: offset * A = 1 gives
      // about 0.1587, and a negative offset gives more than 0.5.
      const double one = 0.5 * std::erfc(c.offset * AmplitudeOf(snr) / std::sqrt(2.0));
      const double alarm = FalseAlarmOf(set.tables, set.count, th.theta, one, w.threshold);
      // The threshold that would bring the false alarms back to c.pfa under this offset. It is
      // only printed: w.th stays as it is, and the parts that follow go on with the centred
      // threshold.
      const NoiseThreshold own = ExactThreshold(set.tables, set.count, c.pfa, one, w.threshold);
      SinkPrintf(out, "with the comparator's offset %.10g at %.10g dB SNR, noise alone gives a 1 with probability "
                 "%.4f and exceeds threshold %.4f with probability %.3g; %.4f would give %g\n",
                 c.offset, snr, one, th.theta, alarm, own.theta, c.pfa);
    }
  }
}

// Detection against SNR (and each detuned tone's), its files and its lines.
bool RunDetection(ConditionWork& w, TextSink& out) {
  const Conditions& c = *w.c;
  const ConditionSet& set = *w.set;
  NoiseSource& n = w.n;
  const NoiseThreshold& th = w.th;
  const double (&t)[HalfSamples] = w.t;
  Wave* waves = w.waves;
  long* detected = w.detected;
  long* notNearest = w.notNearest;
  Chart& chart = w.chart;
  char* subtitle = w.subtitle;
  constexpr std::size_t SubtitleSize = sizeof w.subtitle;
  Run& run = w;
  DetectionSetup& d = run.detection;
  d.tables = set.tables;
  d.count = set.count;
  d.waves = waves;
  d.snrFrom = c.snr.from;
  d.snrStep = c.snr.step;
  d.snrCount = c.snr.count;
  d.offset = c.offset;
  d.threshold = th.theta;
  d.trials = c.trials;
  // Fills the first block of detected, and notNearest. The CSV writers later read both through w,
  // together with the setup d, which is a reference into w as well.
  SimulateDetection(d, n, detected, notNearest, w.detectionWork);
  // Each offset's tones after the own ones (so the own rows stay what a run
  // without --detune gives), against the same threshold. The waves are
  // made again at f + offset: nothing after detection uses them. (Below 0
  // Hz, -g Hz is g Hz at another phase, and the phases are uniform.)
  DetectionSetup detuned = d;
  // Working on a copy leaves d describing the own tones, as the writers and the chart expect. For
  // the same reason the calls below get detunedNotNearest, so the own counts in notNearest are not
  // overwritten.
  detuned.compareTables = false;
  for (int o = 0; o < c.detuneCount; ++o) {
    for (long i = 0; i < set.count; ++i) MakeWave(t, std::fabs(TableHz(set, i) + c.detune[o]), waves[i]);
    SimulateDetection(detuned, n, detected + (o + 1) * d.count * d.snrCount, w.detunedNotNearest, w.detectionWork);
  }
  chart = Chart{};
  chart.title = "Detection against SNR, each table at its own tone: the misses, and the wrong table";
  std::snprintf(subtitle, SubtitleSize, "%ld tables %.10g..%.10g Hz, Diskret %.10g s; threshold %.4f (false alarms %g); %ld trials an SNR",
                set.count, TableHz(set, 0), TableHz(set, set.count - 1), set.period, th.theta, c.pfa, c.trials);
  chart.subtitle = subtitle;
  // The two escapes are the UTF-8 bytes of a superscript 2; the slash after them is no hexadecimal
  // digit, so the second escape ends there. The frequency is half the sampling rate: a period of
  // 0.000125 s gives 1 / 0.00025 = 4000 Hz.
  std::snprintf(w.xTitle, sizeof w.xTitle,
                "SNR, dB: A\xC2\xB2/2 over the noise's variance per sample (white over 0 to %.10g Hz, half the "
                "sampling rate)", 1 / (2 * set.period));
  chart.xTitle = w.xTitle;
  chart.yTitle = "probability (log scale)";
  chart.logY = true;
  // The power of ten at or below 1 / trials, so that the smallest rate above 0 still lies on the
  // axis: 2000 trials give ceil(3.30) = 4 and a foot of 0.0001, under the 0.0005 of a single miss.
  chart.yMin = std::pow(10.0, -std::ceil(std::log10(static_cast<double>(d.trials))));
  chart.yMax = 1;
  chart.points = d.snrCount;
  chart.lineCount = 2;
  ChartLine& miss = chart.lines[0];
  ChartLine& wrong = chart.lines[1];
  miss.name = "misses, 1 - Pd, of the table that detects least (band: from the best table to the worst)";
  miss.band = true;
  miss.markers = true;
  wrong.name = "the strongest table is not the nearest (band: its 95% interval)";
  wrong.colour = "#ff7f0e";
  wrong.dashed = true;
  wrong.band = true;
  wrong.markers = true;
  // The chart shows misses, so a detection probability of 0.99 lies at 1 - 0.99.
  chart.mark = 0.01;
  chart.markName = "Pd = 0.99";
  chart.note = "A rate of 0 in the trials is drawn at the foot of the axis, 1 / trials.";
  for (int j = 0; j < d.snrCount; ++j) {
    chart.x[j] = SnrAt(d, j);
    // Both start at the wrong end of the range of a probability, so the first table replaces them.
    double least = 1, most = 0;
    for (long i = 0; i < d.count; ++i) {
      const double p = static_cast<double>(detected[i * d.snrCount + j]) / d.trials;
      least = std::fmin(least, p);
      most = std::fmax(most, p);
    }
    // The weakest table gives both the line and the upper edge of the band, and the strongest
    // gives the lower edge. Detection rates of 0.95 and 0.99 draw the line at 0.05 with a band
    // down to 0.01.
    miss.y[j] = miss.high[j] = 1 - least;
    miss.low[j] = 1 - most;
    const Estimate e = EstimateOf(notNearest[j], d.trials);
    wrong.y[j] = e.p;
    wrong.low[j] = e.low;
    wrong.high[j] = e.high;
  }
  // The first file that fails ends the part before any of its summary is printed, and
  // RunConditions then starts no later part.
  if (!WriteWholeFileOrSay("detection.csv", WriteDetectionCsv, &run) || !WriteWholeFileOrSay("detection-set.csv", WriteDetectionSetCsv, &run) ||
      !WriteWholeFileOrSay("detection.svg", WriteChartSvg, &w.chart))
    return false;
  const Reach own = ReachOf(d, detected);
  const int reached = own.snr;
  const long worst = own.worst;
  // The same fallback to the last SNR as in ReachOf. They have to agree, since worst is the
  // weakest table at exactly that SNR.
  const int shown = reached >= 0 ? reached : d.snrCount - 1;
  const Estimate e = EstimateOf(detected[worst * d.snrCount + shown], d.trials);
  if (reached >= 0) {
    SinkPrintf(out, "detection probability at least 0.99 for every table from %.10g dB SNR (%ld trials at each SNR;",
               SnrAt(d, reached), d.trials);
    SinkPrintf(out, " the least %.4f, 95%% interval %.4f to %.4f, table %.10g Hz)\n", e.p, e.low, e.high,
               TableHz(set, worst));
  } else {
    SinkPrintf(out, "detection probability below 0.99 up to %.10g dB SNR (the least %.4f, table %.10g Hz)\n",
               SnrAt(d, shown), e.p, TableHz(set, worst));
  }
  // The summary covers the first SNR, the one where every table reaches 0.99, and the last.
  const int points[] = {0, reached, d.snrCount - 1};
  SinkPuts(out, "the strongest table is not the nearest one:");
  for (int k = 0; k < 3; ++k) {
    const int j = points[k];
    // Skips a missing middle point and repeats. The comparison with points[0] is for a single SNR
    // that was not reached: the points are 0, -1, 0, and the last would not match its neighbour.
    if (j < 0 || (k > 0 && j == points[k - 1]) || (k == 2 && j == points[0])) continue;
    // Inside this loop w is the estimate and hides the ConditionWork parameter; the loop over the
    // detune offsets below does the same.
    const Estimate w = EstimateOf(notNearest[j], d.trials);
    SinkPrintf(out, "%s %.4f (%.4f to %.4f) at %.10g dB", k == 0 ? "" : ",", w.p, w.low, w.high, SnrAt(d, j));
  }
  SinkPuts(out, "\n");
  for (int o = 0; o < c.detuneCount; ++o) {
    const long* block = detected + (o + 1) * d.count * d.snrCount;
    const Reach r = ReachOf(d, block);
    const int at = r.snr >= 0 ? r.snr : d.snrCount - 1;
    const Estimate w = EstimateOf(block[r.worst * d.snrCount + at], d.trials);
    // The sign is printed by itself and the size without it, so an offset of -20 reads "f - 20
    // Hz".
    SinkPrintf(out, "at f %c %.10g Hz: detection probability at least 0.99 for every table ", c.detune[o] < 0 ? '-' : '+',
               std::fabs(c.detune[o]));
    if (r.snr >= 0) {
      SinkPrintf(out, "from %.10g dB SNR (the least %.4f, 95%% interval %.4f to %.4f, table %.10g Hz)\n", SnrAt(d, at),
                 w.p, w.low, w.high, TableHz(set, r.worst));
    } else {
      SinkPrintf(out, "never in the range %.10g to %.10g dB SNR (at %.10g dB the least %.4f, 95%% interval %.4f to %.4f,",
                 SnrAt(d, 0), SnrAt(d, d.snrCount - 1), SnrAt(d, at), w.p, w.low, w.high);
      SinkPrintf(out, " table %.10g Hz)\n", TableHz(set, r.worst));
    }
  }
  // One row for each table, SNR and tone offset, the own tone included: 10 tables, 5 SNRs and 2
  // detune offsets make 10 * 5 * 3 = 150.
  SinkPrintf(out, "wrote detection.csv (%ld rows), detection-set.csv (%d rows) and detection.svg\n",
             d.count * d.snrCount * (1 + c.detuneCount), d.snrCount);
  return true;
}

// A second tone: twotone.csv, twotone.svg and the lines.
bool RunTwoTone(ConditionWork& w, TextSink& out) {
  const Conditions& c = *w.c;
  const ConditionSet& set = *w.set;
  NoiseSource& n = w.n;
  const NoiseThreshold& th = w.th;
  const double (&t)[HalfSamples] = w.t;
  const char* noise = w.noise;
  ResponseCounts* single = w.single;
  ResponseCounts* cells = w.cells;
  ResponseCounts* seconds = w.seconds;
  char* subtitle = w.subtitle;
  constexpr std::size_t SubtitleSize = sizeof w.subtitle;
  Run& run = w;
  TwoToneSetup& s = run.twoTone;
  MakeWave(t, c.secondHz, w.secondWave);
  // Assigns only the TrialSetup part of s, the settings RunConditions prepared for all parts. The
  // fields that belong to the two tones are set one by one below.
  static_cast<TrialSetup&>(s) = w.trial;
  s.second = &w.secondWave;
  s.secondTable = -1;
  for (long i = 0; i < set.count; ++i) {
    // An exact comparison: for a set from 300 Hz in steps of 10, a second tone of 330 Hz finds
    // table 3 and one of 331 Hz finds none. Then the last CSV column stays empty and the chart has
    // one line.
    if (TableHz(set, i) == c.secondHz) s.secondTable = i;
  }
  s.twistFrom = c.twist.from;
  s.twistStep = c.twist.step;
  s.twistCount = c.twist.count;
  SimulateTwoTone(s, n, single, cells, seconds);
  // The chart shows this one table, while the CSV has them all. Of 5 tables it is index 2, and for
  // an even count it is the upper of the two in the middle.
  const long middle = set.count / 2;
  std::snprintf(subtitle, SubtitleSize, "table %.10g Hz with a second tone of %.10g Hz (%s), Diskret %.10g s, %ld trials",
                TableHz(set, middle), c.secondHz, noise, set.period, c.trials);
  std::snprintf(w.ownName, sizeof w.ownName, "median of the table of %.10g Hz, at its tone (band: 1%% to 99%% of the trials)",
                TableHz(set, middle));
  std::snprintf(w.secondName, sizeof w.secondName, "median of the table of %.10g Hz, the second tone's own", c.secondHz);
  ResponseChart(w, cells + middle * s.twistCount, s.secondTable >= 0 ? seconds + middle * s.twistCount : nullptr,
                s.twistCount, s.twistFrom, s.twistStep, th.theta,
                "Response to each tone of a pair, against twist", "twist, dB (the second tone over the table's)", true,
                w.ownName, w.secondName);
  // Both files must be written here, because RunShortTones fills the same w.cells and w.chart
  // again.
  if (!WriteWholeFileOrSay("twotone.csv", WriteTwoToneCsv, &run) || !WriteWholeFileOrSay("twotone.svg", WriteChartSvg, &w.chart)) return false;
  const long count = set.count;
  const int k = s.twistCount;
  SinkPrintf(out, "two tones, the second %.10g Hz (%s, %ld trials): at twist %.10g dB median ", c.secondHz, noise,
             c.trials, s.twistFrom);
  // Index i * k is the first twist of table i, the one the line has just named.
  Spread(out, count, [&](long i) { return QuantileOf(cells[i * k], 0.5); }, "%.3f");
  SinkPuts(out, " against ");
  Spread(out, count, [&](long i) { return QuantileOf(single[i], 0.5); }, "%.3f");
  SinkPuts(out, " for the tone alone");
  if (s.secondTable >= 0) SinkPrintf(out, "; the second tone's own table %.3f", QuantileOf(seconds[s.secondTable * k], 0.5));
  SinkPuts(out, "\n");
  // With a single twist there is no range in which to look for a crossing.
  if (k > 1) {
    // The least twist at which each table's median falls to the threshold or below.
    long never = 0;
    // Infinite starts are replaced by the first table that has a crossing, whatever its twist,
    // negative ones included.
    double least = INFINITY, most = -INFINITY;
    for (long i = 0; i < count; ++i) {
      int j = 0;
      while (j < k && QuantileOf(cells[i * k + j], 0.5) > th.theta) ++j;
      // The search ran past the last twist, so this table has no crossing and must not enter least
      // and most. With a threshold of 0.13, medians of 0.5, 0.3 and 0.1 stop at j = 2, while 0.5,
      // 0.3 and 0.2 end here.
      if (j == k) {
        ++never;
        continue;
      }
      least = std::fmin(least, TwistAt(s, j));
      most = std::fmax(most, TwistAt(s, j));
    }
    // In this case least and most are still infinite, so they are not printed.
    if (never == count) {
      SinkPrintf(out, "the table's tone stays above threshold %.4f up to twist %.10g dB\n", th.theta,
                 TwistAt(s, k - 1));
    } else {
      SinkPrintf(out, "the table's tone falls below threshold %.4f from twist %.10g dB", th.theta, least);
      if (most != least) SinkPrintf(out, " (%.10g dB on the last of the tables)", most);
      if (never > 0) SinkPrintf(out, "; %ld table%s stay above it", never, never == 1 ? "" : "s");
      SinkPuts(out, "\n");
    }
  }
  SinkPrintf(out, "wrote twotone.csv (%ld rows) and twotone.svg\n", count * k);
  return true;
}

// Short tones: duration.csv, duration.svg and the lines.
bool RunShortTones(ConditionWork& w, TextSink& out) {
  const Conditions& c = *w.c;
  const ConditionSet& set = *w.set;
  NoiseSource& n = w.n;
  const NoiseThreshold& th = w.th;
  const char* noise = w.noise;
  ResponseCounts* cells = w.cells;
  char* subtitle = w.subtitle;
  constexpr std::size_t SubtitleSize = sizeof w.subtitle;
  Run& run = w;
  DurationSetup& s = run.duration;
  static_cast<TrialSetup&>(s) = w.trial;
  s.period = set.period;
  s.msFrom = c.duration.from;
  s.msStep = c.duration.step;
  s.msCount = c.duration.count;
  // Overwrites the cells of the two-tone part, now with msCount cells for each table instead of
  // twistCount.
  SimulateDuration(s, n, cells);
  const long middle = set.count / 2;
  // The window is HalfSamples sampling periods long, and the 1000 turns seconds into milliseconds.
  std::snprintf(subtitle, SubtitleSize, "table %.10g Hz (%s), Diskret %.10g s: a window of %.10g ms, %ld trials",
                TableHz(set, middle), noise, set.period, 1000 * HalfSamples * set.period, c.trials);
  std::snprintf(w.ownName, sizeof w.ownName, "median of the table of %.10g Hz (band: 1%% to 99%% of the trials)",
                TableHz(set, middle));
  // The false keeps the response linear instead of in dB, and without a second tone there is no
  // second line.
  ResponseChart(w, cells + middle * s.msCount, nullptr, s.msCount, s.msFrom, s.msStep, th.theta,
                "Response to a tone filling part of the window, against its duration", "duration, ms", false, w.ownName,
                nullptr);
  if (!WriteWholeFileOrSay("duration.csv", WriteDurationCsv, &run) || !WriteWholeFileOrSay("duration.svg", WriteChartSvg, &w.chart)) return false;
  const long count = set.count;
  const int k = s.msCount;
  SinkPrintf(out, "short tones (%s, the window %.10g ms): ", noise, 1000 * HalfSamples * set.period);
  // Prints a sample of the durations: 21 of them step by 5 and give 0, 5, 10, 15 and 20, while 10
  // step by 2 and end at 8, without the last. Up to 4 are all printed; there (k - 1) / 4 would be
  // 0 and the loop would not end.
  for (int j = 0; j < k; j += (k > 4 ? (k - 1) / 4 : 1)) {
    SinkPrintf(out, "%s%.10g ms median ", j == 0 ? "" : ", ", DurationAt(s, j));
    Spread(out, count, [&](long i) { return QuantileOf(cells[i * k + j], 0.5); }, "%.3f");
  }
  SinkPrintf(out, "\nwrote duration.csv (%ld rows) and duration.svg\n", count * k);
  return true;
}

// A receiver's limits and the largest passing step: the lines.
void RunLimits(ConditionWork& w, TextSink& out) {
  const Conditions& c = *w.c;
  const ConditionSet& set = *w.set;
  NoiseSource& n = w.n;
  const NoiseThreshold& th = w.th;
  // Taken from w.trial, so the limits are checked at the first SNR, or with amplitude 1 and no
  // noise, just like the two-tone and short-tone parts.
  const double amplitude = w.trial.amplitude, sigma = w.trial.sigma;
  const char* noise = w.noise;
  LimitsSetup l;
  // Tables beyond this maximum are left out of the check; the frequencies copied below and l.count
  // both follow the reduced number.
  const long count = set.count < ResponseTablesMaxForLimits ? set.count : ResponseTablesMaxForLimits;
  for (long i = 0; i < count; ++i) w.tableHz[i] = TableHz(set, i);
  l.tables = set.tables;
  l.tableHz = w.tableHz;
  l.count = count;
  l.nominal = c.nominal;
  l.nominalCount = c.nominalCount;
  l.period = set.period;
  l.acceptPercent = c.acceptPercent;
  l.rejectPercent = c.rejectPercent;
  l.acceptMs = c.acceptMs;
  l.rejectMs = c.rejectMs;
  l.amplitude = amplitude;
  l.sigma = sigma;
  l.offset = c.offset;
  l.floor = th.theta;
  l.trials = c.trials;
  const LimitsVerdict v = CheckLimits(l, n, w.limits);
  SinkPrintf(out, "receiver's limits (%s; accept +-%.10g %% lasting %.10g ms,", noise, c.acceptPercent, c.acceptMs);
  SinkPrintf(out, " reject beyond +-%.10g %% or under %.10g ms): ", c.rejectPercent, c.rejectMs);
  // emptyNominal is an index into c.nominal, negative when each nominal tone has a table.
  // Otherwise the verdict is settled by that gap, and no margin is printed.
  if (v.emptyNominal >= 0) {
    SinkPrintf(out, "limits not met: no table is nearest to the nominal tone %.10g Hz\n", c.nominal[v.emptyNominal]);
  } else {
    SinkPrintf(out, "%s, margin %.2f dB (threshold %.4f; worst accepted %.4f at %.10g Hz lasting %.10g ms,",
               v.met ? "limits met" : "limits not met", v.marginDb, v.threshold, v.worstAccept, v.worstAcceptHz,
               v.worstAcceptMs);
    SinkPrintf(out, " highest rejected %.4f at %.10g Hz lasting %.10g ms, threshold for false alarms %.4f);",
               v.highestReject, v.highestRejectHz, v.highestRejectMs, th.theta);
    SinkPrintf(out, " surely %s, margin %.2f dB (each quantile at the far end of its 95%% interval: worst accepted "
               "%.4f, highest rejected %.4f)\n", v.surely ? "met" : "not met", v.surelyMarginDb, v.worstAcceptLow,
               v.highestRejectHigh);
  }
  const int maxStep = 50;
  // Searches around the first nominal tone only, so c.nominal must hold at least one. It uses the
  // same setup l, and so the same noise, offset and limits as the check above.
  const PassingStep step = LargestPassingStep(l, c.nominal[0], maxStep, n, w.limits);
  if (step.point == 0) {
    SinkPrintf(out, "largest passing step around %.10g Hz: none (a set 1 Hz apart does not meet the limits)\n",
               c.nominal[0]);
  } else {
    // A result equal to maxStep means that the search ended at its bound, not that 51 Hz failed,
    // so the line says so.
    SinkPrintf(out, "largest passing step around %.10g Hz (the fewest tables leaving every accepted tone within "
               "step/2 of one): %d Hz%s; surely (each quantile at the far end of its 95%% interval): %d Hz\n",
               c.nominal[0], step.point, step.point == maxStep ? " (or more: the search stops there)" : "",
               step.surely);
  }
}

}  // namespace

// Answers false as soon as a part cannot write one of its files, and the later parts are skipped.
// The limits write no file, so they cannot fail the run.
bool RunConditions(const Conditions& c, const ConditionSet& set, TextSink& out, ConditionWork& w) {
  w.c = &c;
  w.set = &set;
  // Seeded once for the whole run: the parts draw from this source one after another, so switching
  // one on or off can change the random numbers of those after it.
  SeedNoise(w.n, c.seed);
  SayThreshold(w, out);
  // Must come before any MakeWave, which builds each wave from these times, here and again in
  // RunDetection and RunTwoTone.
  SampleTimes(set.period, w.t);
  if (c.detection || c.twoTone || c.shortTones) {
    // At most DetectionTablesMax waves are made. The limits do not need them, since their setup
    // takes tables and frequencies, so a run with limits alone skips this.
    for (long i = 0; i < set.count && i < DetectionTablesMax; ++i) MakeWave(w.t, TableHz(set, i), w.waves[i]);
  }
  // What every run shares.
  w.trial.tables = set.tables;
  w.trial.count = set.count;
  w.trial.waves = w.waves;
  // The parts that use w.trial work at the first SNR only; RunDetection alone goes through the
  // whole range. Without noise, sigma is 0 and the amplitude is 1.
  w.trial.amplitude = c.noisy ? AmplitudeOf(c.snr.from) : 1;
  w.trial.sigma = c.noisy ? 1 : 0;
  w.trial.offset = c.offset;
  w.trial.trials = c.trials;
  std::snprintf(w.noise, sizeof w.noise, "no noise");
  if (c.noisy) std::snprintf(w.noise, sizeof w.noise, "%.10g dB SNR", c.snr.from);
  if (c.detection && !RunDetection(w, out)) return false;
  if (c.twoTone && !RunTwoTone(w, out)) return false;
  if (c.shortTones && !RunShortTones(w, out)) return false;
  if (c.limits) RunLimits(w, out);
  return true;
}
