// The time-left estimate measured on the situations owners meet (traces of battlog-traces.h),
// each against the goals it is held to.
//   battlog-estimate              the situations' table and the goals', in markdown, on standard output
//   battlog-estimate --cost N [--no-learn]
//                                 N readings of a NiMH run through the estimate with 20 learned
//                                 runs (of a steady fall without), between CostStart and CostEnd,
//                                 for an instruction count (callgrind, qemu); the estimate started
//                                 (its grids built) before, between ChooseStart and ChooseEnd
//   battlog-estimate --lines SITUATION SEED
//                                 every line of one run, for tuning by eye
//   ONLY=TEXT battlog-estimate    only the situations whose name holds TEXT, on the first seed (tuning)
// Each situation is run on several noise draws (seeds) and their lines pooled.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/estimate/estimate.h"

namespace {

using traces::Cells;
using traces::Trace;
using traces::TraceShape;

const int32_t WindowMs = 600000;  // the logger's default
const uint32_t Seeds[] = {11, 12, 13, 14, 15};

// What a situation is held to beside the goals every one has.
enum class Kind { Fits, Load, F200Off, Mains, Other };

struct Situation {
  std::string name;
  Kind kind;
  std::vector<TraceShape> learned;  // the folder, newest first
  TraceShape run;
};

struct Pool {
  int before = 0, shown = 0;        // lines before the empty point, those with a figure
  int watched = 0, wild = 0;        // from the first reading with > 10 min left; >= 2x or <= 1/2
  int ranged = 0, held = 0;         // with a figure; the range held the truth
  std::vector<double> errors;       // |shown / true - 1| of lines with a figure
  std::vector<double> widths;       // (high - low) / true
  std::vector<double> laterErrors;  // from 20 min after the change of load, or after the mains
  int mainsLines = 0, mainsBlank = 0;
};

double MedianOf(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

LearnedRun Learn(const Trace &t, const std::string &name) {
  LearnedRun run;
  std::vector<int64_t> ms;
  std::vector<uint16_t> readings;
  if (!LearnRun(name, t.Mode, traces::EmptyReading, t.Ms.data(), t.Readings.data(), t.Ms.size(), run))
    std::abort();
  return run;
}

// The moment the drain changed, in the trace's time: the first reading past the share.
int64_t ChangeMs(const TraceShape &s, const Trace &t) {
  double totalMs = traces::NominalMinutes(s.cells) * 60000.0 * s.scale;
  return static_cast<int64_t>((s.loadFrom - s.startShare) * totalMs) + (t.Ms.size() > 1 ? t.Ms[1] : 0);
}

// Prints every line of a situation's run: for tuning by eye.
bool printLines = false;

void RunOne(const Situation &sit, uint32_t seed, Pool &p) {
  std::vector<LearnedRun> learned;
  for (size_t i = 0; i < sit.learned.size(); ++i) {
    TraceShape s = sit.learned[i];
    s.seed = seed * 100 + static_cast<uint32_t>(i);
    learned.push_back(Learn(traces::MakeTrace(s), "learned-" + std::to_string(i + 1) + ".csv"));
  }
  TraceShape s = sit.run;
  s.seed = seed;
  Trace t = traces::MakeTrace(s);
  Estimate e;
  if (!StartEstimate(e, t.Mode, WindowMs, static_cast<int32_t>(s.intervalMs), traces::EmptyReading, learned))
    std::abort();
  int64_t change = s.loadFrom >= 0 ? ChangeMs(s, t) + 20 * 60000 : -1;
  // Before a change of play or the plug, the truth holds what no estimate can know yet: those
  // lines are measured in the plain situations.
  int64_t from = s.loadFrom >= 0 ? ChangeMs(s, t) : t.MainsFromMs >= 0 ? t.MainsFromMs : 0;
  for (size_t i = 0; i < t.Ms.size() && t.Ms[i] < t.EmptyMs; ++i) {
    TimeLeftFigure f;
    AddReading(e, t.Ms[i], t.Readings[i], f);
    if (printLines)
      std::printf("%6.1f %5u truth %6.1f shown %6.1f [%6.1f, %6.1f] %s%s%s\n", t.Ms[i] / 60000.0,
                  t.Readings[i], (t.EmptyMs - t.Ms[i]) / 60000.0, f.Minutes, f.Low, f.High,
                  LogBasisNames[f.Basis], e.Change.empty() ? "" : " # ", e.Change.c_str());
    bool onMains = t.MainsFromMs >= 0 && t.Ms[i] >= t.MainsFromMs && t.Ms[i] < t.MainsToMs;
    if (onMains) {
      ++p.mainsLines;
      p.mainsBlank += f.Minutes < 0;
      continue;
    }
    if (t.Ms[i] < from) continue;
    double truth = (t.EmptyMs - t.Ms[i]) / 60000.0;
    ++p.before;
    bool watch = truth > 10;
    p.watched += watch;
    if (f.Minutes < 0) continue;
    ++p.shown;
    double error = std::fabs(f.Minutes / truth - 1);
    p.errors.push_back(error);
    p.widths.push_back((f.High - f.Low) / truth);
    if (watch && (f.Minutes >= 2 * truth || f.Minutes <= truth / 2)) ++p.wild;
    ++p.ranged;
    p.held += f.Low <= truth + 1e-9 && truth <= f.High + 1e-9;
    if ((change >= 0 && t.Ms[i] >= change) || (t.MainsToMs >= 0 && t.Ms[i] >= t.MainsToMs))
      p.laterErrors.push_back(error);
  }
  EndEstimate(e);
}

TraceShape Cell(Cells cells, double scale = 1.0) {
  TraceShape s;
  s.cells = cells;
  s.scale = scale;
  return s;
}

std::vector<TraceShape> Folder(Cells cells, int n = 3) {
  std::vector<TraceShape> v;
  for (int i = 0; i < n; ++i) v.push_back(Cell(cells, 0.95 + 0.05 * i));
  return v;
}

std::vector<Situation> Situations() {
  std::vector<Situation> v;
  auto add = [&](std::string name, Kind kind, std::vector<TraceShape> learned, TraceShape run) {
    v.push_back({name, kind, learned, run});
  };
  for (Cells c : {Cells::NiMH, Cells::Alkaline, Cells::Steady, Cells::F200, Cells::F200Wavering})
    for (double scale : {0.75, 1.0, 1.25})
      add(std::string(traces::CellsName(c)) + ", ×" + std::to_string(scale).substr(0, 4), Kind::Fits,
          Folder(c), Cell(c, scale));
  TraceShape half = Cell(Cells::NiMH);
  half.startShare = 0.5;
  add("NiMH, begun half charged", Kind::Fits, Folder(Cells::NiMH), half);
  half.cells = Cells::Alkaline;
  add("alkaline, begun half charged", Kind::Fits, Folder(Cells::Alkaline), half);
  half.cells = Cells::F200;
  half.startShare = 0.6;
  add("F200, begun in its second level", Kind::Fits, Folder(Cells::F200), half);
  TraceShape often = Cell(Cells::NiMH);
  often.intervalMs = 5000;
  add("NiMH, a reading every 5 s", Kind::Fits, Folder(Cells::NiMH), often);
  often.intervalMs = 300000;
  add("NiMH, a reading every 5 min", Kind::Fits, Folder(Cells::NiMH), often);
  std::vector<TraceShape> mixed = {Cell(Cells::Alkaline), Cell(Cells::Alkaline, 1.1), Cell(Cells::NiMH),
                                   Cell(Cells::NiMH, 1.1), Cell(Cells::Alkaline, 0.9)};
  add("NiMH, a folder of both kinds", Kind::Fits, mixed, Cell(Cells::NiMH));
  add("alkaline, a folder of both kinds", Kind::Fits, mixed, Cell(Cells::Alkaline));
  TraceShape noisy = Cell(Cells::NiMH);
  noisy.failShare = 0.03;
  noisy.glitchShare = 0.02;
  add("NiMH, failed reads and glitches", Kind::Fits, Folder(Cells::NiMH), noisy);
  TraceShape onMainsLearned = Cell(Cells::NiMH);
  onMainsLearned.mainsFrom = 0.4;
  add("NiMH, learned from runs with an hour on the mains", Kind::Fits,
      {onMainsLearned, onMainsLearned, onMainsLearned}, Cell(Cells::NiMH));

  add("alkaline, learned from NiMH runs", Kind::Other, Folder(Cells::NiMH), Cell(Cells::Alkaline));
  add("NiMH, learned from alkaline runs", Kind::Other, Folder(Cells::Alkaline), Cell(Cells::NiMH));
  add("NiMH, a tired pair half as long", Kind::Other, Folder(Cells::NiMH), Cell(Cells::NiMH, 0.5));
  add("alkaline, a tired pair half as long", Kind::Other, Folder(Cells::Alkaline),
      Cell(Cells::Alkaline, 0.5));
  for (double factor : {1.7, 0.6})
    for (Cells c : {Cells::NiMH, Cells::Alkaline}) {
      TraceShape load = Cell(c);
      load.loadFrom = 0.4;
      load.loadFactor = factor;
      add(std::string(traces::CellsName(c)) + (factor > 1 ? ", heavier play" : ", lighter play") +
              " from 40 % (×" + std::to_string(factor).substr(0, 3) + ")",
          Kind::Load, Folder(c), load);
    }
  for (double scale : {0.8, 1.2})
    add("F200 short first level, learned run " + std::string(scale < 1 ? "20 % longer" : "20 % shorter"),
        Kind::F200Off, {Cell(Cells::F200ShortFirst)}, Cell(Cells::F200ShortFirst, scale));
  for (Cells c : {Cells::NiMH, Cells::Alkaline}) {
    TraceShape mains = Cell(c);
    mains.mainsFrom = 0.4;
    add(std::string(traces::CellsName(c)) + ", an hour on the mains", Kind::Mains, Folder(c), mains);
  }
  TraceShape mains = Cell(Cells::NiMH);
  mains.mainsFrom = 0.4;
  add("NiMH, an hour on the mains, nothing learned", Kind::Other, {}, mains);
  for (Cells c :
       {Cells::NiMH, Cells::Alkaline, Cells::Steady, Cells::F200, Cells::F200Wavering, Cells::F200ShortFirst})
    add(std::string(traces::CellsName(c)) + ", nothing learned", Kind::Other, {}, Cell(c, 0.9));
  // What the learned runs did not have: an offset of the readings, a start on the mains, a F200
  // run begun at its first boundary, lithium cells, lighter play, a glitch on the mains, a reading
  // every second.
  TraceShape rested = Cell(Cells::NiMH);
  rested.startShare = 0.3;
  rested.offsetCounts = 12;
  add("NiMH, continued after a rest (12 counts higher)", Kind::Fits, Folder(Cells::NiMH), rested);
  rested.cells = Cells::Alkaline;
  rested.offsetCounts = 16;
  add("alkaline, continued after a rest (16 counts higher)", Kind::Fits, Folder(Cells::Alkaline), rested);
  TraceShape step = Cell(Cells::Alkaline);
  step.offsetCounts = -5;
  step.offsetFrom = 0.5;
  add("alkaline, a load step 5 counts lower from 50 %", Kind::Fits, Folder(Cells::Alkaline), step);
  step.cells = Cells::NiMH;
  step.offsetCounts = -3;
  add("NiMH, a load step 3 counts lower from 50 %", Kind::Fits, Folder(Cells::NiMH), step);
  TraceShape lower = Cell(Cells::NiMH);
  lower.offsetCounts = -10;
  add("NiMH, a pair that sits 10 counts lower", Kind::Fits, Folder(Cells::NiMH), lower);
  lower.cells = Cells::Alkaline;
  add("alkaline, a pair that sits 10 counts lower", Kind::Fits, Folder(Cells::Alkaline), lower);
  TraceShape plugged = Cell(Cells::NiMH);
  plugged.mainsAtStartMinutes = 45;
  add("NiMH, begun on the mains", Kind::Mains, Folder(Cells::NiMH), plugged);
  plugged.cells = Cells::Alkaline;
  add("alkaline, begun on the mains", Kind::Mains, Folder(Cells::Alkaline), plugged);
  TraceShape boundary = Cell(Cells::F200, 1.1);
  boundary.startShare = 0.447;  // the first reading the top state, the next the second
  add("F200, begun at its first boundary, learned run 10 % shorter", Kind::F200Off, {Cell(Cells::F200)},
      boundary);
  add("lithium, learned", Kind::Fits, Folder(Cells::Lithium), Cell(Cells::Lithium));
  add("lithium, nothing learned", Kind::Other, {}, Cell(Cells::Lithium, 0.9));
  for (Cells c : {Cells::NiMH, Cells::Alkaline}) {
    TraceShape lighter = Cell(c);
    lighter.loadFrom = 0.3;
    lighter.loadFactor = 0.8;
    add(std::string(traces::CellsName(c)) + ", lighter play from 30 % (×0.8)", Kind::Load, Folder(c),
        lighter);
  }
  TraceShape dips = Cell(Cells::NiMH);
  dips.mainsFrom = 0.4;
  dips.mainsDip = dips.resumeDip = true;
  add("NiMH, a glitch on the mains and a low reading as the fall resumes", Kind::Mains, Folder(Cells::NiMH),
      dips);
  TraceShape second = Cell(Cells::NiMH, 0.5);
  second.intervalMs = 1000;
  add("NiMH ×0.5, a reading every second", Kind::Fits, Folder(Cells::NiMH), second);

  TraceShape fine = Cell(Cells::NiMH);
  fine.intervalMs = 5000;
  add("NiMH, a reading every 5 s, nothing learned", Kind::Other, {}, fine);
  fine.cells = Cells::Alkaline;
  add("alkaline, a reading every 5 s, nothing learned", Kind::Other, {}, fine);
  return v;
}

std::string Percent(double share) {
  if (std::isnan(share)) return "–";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", 100 * share);
  return text;
}

const char *Mark(bool met) { return met ? "met" : "**not met**"; }

void Tables() {
  std::printf(
      "| situation | figure shown | median error | median range width | range holds the truth | ≥2× or ≤½ | "
      "the situation's own | goals |\n|---|---|---|---|---|---|---|---|\n");
  Pool all;
  int missed = 0, situations = 0, heldSituations = 0;
  double heldShares = 0;
  std::vector<std::string> notMet;
  const char *only = std::getenv("ONLY");
  for (const Situation &sit : Situations()) {
    if (only && sit.name.find(only) == std::string::npos) continue;
    Pool p;
    for (uint32_t seed : Seeds) {
      RunOne(sit, seed, p);
      if (only) break;
    }
    double shown = p.before ? static_cast<double>(p.shown) / p.before : 0;
    double median = MedianOf(p.errors), width = MedianOf(p.widths);
    double held = p.ranged ? static_cast<double>(p.held) / p.ranged : NAN;
    double wild = p.watched ? static_cast<double>(p.wild) / p.watched : 0;
    bool met = wild <= 0.01 && (p.ranged == 0 || (held >= 0.85 && held <= 0.97));
    std::string own = "–";
    double later = MedianOf(p.laterErrors);
    switch (sit.kind) {
      case Kind::Fits: met = met && shown >= 0.85 && median <= 0.08 && width <= 0.35; break;
      case Kind::Load:
        own = "from 20 min after the change: " + Percent(later);
        met = met && later <= 0.15;
        break;
      case Kind::F200Off: met = met && median <= 0.15; break;
      case Kind::Mains: {
        double blank = p.mainsLines ? static_cast<double>(p.mainsBlank) / p.mainsLines : 0;
        own = "no figure on the mains: " + Percent(blank) + "; after: " + Percent(later);
        met = met && blank >= 0.95 && later <= 0.10;
        break;
      }
      case Kind::Other: break;
    }
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", sit.name.c_str(), Percent(shown).c_str(),
                Percent(median).c_str(), Percent(width).c_str(), Percent(held).c_str(), Percent(wild).c_str(),
                own.c_str(), Mark(met));
    ++situations;
    if (!met) {
      ++missed;
      notMet.push_back(sit.name);
    }
    if (p.ranged) {
      heldShares += held;
      ++heldSituations;
    }
    all.watched += p.watched;
    all.wild += p.wild;
  }
  std::printf("\n| over every situation | |\n|---|---|\n");
  std::printf("| situations whose goals are met | %d of %d |\n", situations - missed, situations);
  double pooled = heldSituations ? heldShares / heldSituations : 0;
  std::printf("| range holds the truth, situations weighted equally (goal 90 %% ± 3) | %s: %s |\n",
              Percent(pooled).c_str(), Mark(pooled >= 0.87 && pooled <= 0.93));
  std::printf("| lines ≥2× or ≤½ the truth (goal ≤ 1 %% in each) | %s |\n",
              Percent(static_cast<double>(all.wild) / all.watched).c_str());
}

}  // namespace

// Reached before and after the readings of --cost: an instruction counter notes its count at each.
extern "C" __attribute__((noinline)) void CostStart() { __asm__ volatile(""); }
extern "C" __attribute__((noinline)) void CostEnd() { __asm__ volatile(""); }
// Reached before and after the estimate is started: the learned runs' grids built.
extern "C" __attribute__((noinline)) void ChooseStart() { __asm__ volatile(""); }
extern "C" __attribute__((noinline)) void ChooseEnd() { __asm__ volatile(""); }

namespace {

// N readings through the estimate, for an instruction count of AddReading.
int Cost(long readings, bool learn) {
  std::vector<LearnedRun> learned;
  for (uint32_t s = 0; s < 20; ++s)
    learned.push_back(Learn(traces::MakeTrace(Cells::NiMH, 500 + s, 0.9 + 0.01 * s), "learned.csv"));
  if (!learn) learned.clear();
  // Steady cells without learning: the cells' shapes alone.
  Trace t = traces::MakeTrace(learn ? Cells::NiMH : Cells::Steady, 7, std::max(readings, 300L) / 300.0);
  Estimate e;
  ChooseStart();
  if (!StartEstimate(e, t.Mode, WindowMs, 60000, traces::EmptyReading, learned)) return 1;
  ChooseRuns(e, t.Readings[0]);
  ChooseEnd();
  int shown = 0;
  long n = std::min(readings, static_cast<long>(t.Ms.size()));
  CostStart();
  for (long i = 0; i < n; ++i) {
    TimeLeftFigure f;
    AddReading(e, t.Ms[i], t.Readings[i], f);
    if (f.Minutes >= 0) ++shown;
  }
  CostEnd();
  EndEstimate(e);
  std::printf("%ld readings, %d shown\n", n, shown);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--cost") == 0)
    return Cost(std::atol(argv[2]), !(argc == 4 && std::strcmp(argv[3], "--no-learn") == 0));
  if (argc == 4 && std::strcmp(argv[1], "--lines") == 0) {  // --lines SITUATION SEED
    printLines = true;
    for (const Situation &sit : Situations())
      if (sit.name.find(argv[2]) != std::string::npos) {
        Pool p;
        RunOne(sit, static_cast<uint32_t>(std::atol(argv[3])), p);
        return 0;
      }
    return 1;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: battlog-estimate [--cost READINGS [--no-learn]]\n");
    return 2;
  }
  Tables();
  return 0;
}
