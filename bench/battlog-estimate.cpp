// The time-left estimate measured on the traces of battlog-traces.h: per kind of cells, with a
// learned run, without one, and today's estimate (timeleft.h) for comparison.
//   battlog-estimate              the accuracy tables, in markdown, on standard output
//   battlog-estimate --cost N [--no-learn]
//                                 N readings of a NiMH run through the estimate with three learned
//                                 runs (of a steady fall without), between CostStart and CostEnd,
//                                 for an instruction count (callgrind, qemu)
// Each test run is another noise draw of the same cells, its length scaled by 0.75 to 1.25; the
// learned run is one at the nominal length.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/estimate/estimate.h"
#include "battlog-timeleft-1.0.h"

namespace {

using traces::Cells;
using traces::Trace;

const int32_t IntervalMs = 60000;
const int32_t WindowMs = 600000;  // the logger's defaults
const double Scales[] = {0.75, 0.9, 1.1, 1.25};

enum class Method { Learned, Alone, Today };

struct Line {
  bool shown;
  double minutes;
  bool rate;  // basis rate
};

struct Figures {
  double medianError = 0;    // of shown lines before empty, |shown - true| / true
  double within25 = 0;       // share of lines before empty within +-25 %
  double shownShare = 0;     // share of lines before empty with an estimate
  double worst = 0;          // largest |error| of a shown line while more than 10 minutes remain
  double wild = 0;           // share of lines after the first tenth, > 10 min left, >= 2x or <= 1/2
  double twiceShown = 0;     // share of shown lines before empty at least 2x the truth
  double firstPercent = -1;  // first estimate, % of the run; -1: never
  int switches = 0;          // shown <-> blank before empty
  int notRate = 0;           // shown lines whose basis is not rate (without learning)
};

std::vector<Line> Run(Method method, const Trace &t, const std::vector<LearnedRun> &learned) {
  std::vector<Line> lines;
  if (method == Method::Today) {
    old::TimeLeft tl;
    if (!old::StartTimeLeft(tl, t.Mode, WindowMs, IntervalMs, traces::EmptyReading)) std::abort();
    for (size_t i = 0; i < t.Ms.size(); ++i) {
      double m = -1;
      bool has = old::AddReading(tl, t.Ms[i], t.Readings[i], m);
      lines.push_back({has, m, true});
    }
    old::EndTimeLeft(tl);
    return lines;
  }
  Estimate e;
  std::vector<LearnedRun> none;
  if (!StartEstimate(e, t.Mode, WindowMs, IntervalMs, traces::EmptyReading,
                     method == Method::Learned ? learned : none))
    std::abort();
  for (size_t i = 0; i < t.Ms.size(); ++i) {
    double m = -1;
    EstimateBasis b = AddReading(e, t.Ms[i], t.Readings[i], m);
    lines.push_back({b != BasisNone, m, b == BasisRate});
  }
  EndEstimate(e);
  return lines;
}

Figures Measure(const Trace &t, const std::vector<Line> &lines) {
  Figures f;
  std::vector<double> errors;
  int before = 0, within = 0, shown = 0, twice = 0, late = 0, wild = 0;
  bool last = false;
  for (size_t i = 0; i < lines.size() && t.Ms[i] < t.EmptyMs; ++i) {
    const Line &l = lines[i];
    double truth = (t.EmptyMs - t.Ms[i]) / 60000.0;
    double share = static_cast<double>(t.Ms[i]) / t.EmptyMs;
    ++before;
    if (i > 0 && l.shown != last) ++f.switches;
    last = l.shown;
    bool watch = share >= 0.1 && truth > 10;
    if (watch) ++late;
    if (!l.shown) continue;
    if (!l.rate) ++f.notRate;
    ++shown;
    if (f.firstPercent < 0) f.firstPercent = 100.0 * share;
    double error = std::fabs(l.minutes - truth) / truth;
    errors.push_back(error);
    if (error <= 0.25) ++within;
    if (l.minutes >= 2 * truth) ++twice;
    if (truth > 10) f.worst = std::max(f.worst, error);
    if (watch && (l.minutes >= 2 * truth || l.minutes <= truth / 2)) ++wild;
  }
  if (!errors.empty()) {
    std::sort(errors.begin(), errors.end());
    size_t n = errors.size();
    f.medianError = n % 2 ? errors[n / 2] : (errors[n / 2 - 1] + errors[n / 2]) / 2;
  }
  f.within25 = before ? static_cast<double>(within) / before : 0;
  f.shownShare = before ? static_cast<double>(shown) / before : 0;
  f.twiceShown = shown ? static_cast<double>(twice) / shown : 0;
  f.wild = late ? static_cast<double>(wild) / late : 0;
  return f;
}

LearnedRun Learn(const Trace &t, const std::string &name) {
  LearnedRun run;
  if (!LearnRun(name, t.Mode, traces::EmptyReading, t.Ms.data(), t.Readings.data(), t.Ms.size(), run))
    std::abort();
  return run;
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", 100 * share);
  return text;
}

const char *MethodName(Method m) {
  switch (m) {
    case Method::Learned: return "learned run";
    case Method::Alone: return "no learned run";
    case Method::Today: return "today's rate fit";
  }
  return "?";
}

// The goals the estimate is held to, checked over every length of a kind of cells.
struct Goals {
  std::string cells;
  double medianError = 0, within25 = 1, firstPercent = 0, wild = 0;
  int switches = 0;
  double aloneShown = 1, aloneMedian = 0, aloneTwice = 0;
  int aloneNotRate = 0;
};

std::vector<Goals> goals;

const char *Mark(bool met) { return met ? "met" : "**not met**"; }

void GoalTable() {
  std::printf(
      "\n| cells | with a learned run: median error ≤ 15 %% | ≥ 80 %% within ±25 %% | first estimate ≤ 5 %% "
      "| no line ≥2× or ≤½ after the first tenth | switches ≤ 3 | without: what is asked |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const Goals &g : goals) {
    std::string alone = "(no goal)";
    char text[160];
    if (g.cells == "steady fall") {
      std::snprintf(text, sizeof text,
                    "shown on ≥ 80 %% with median error ≤ 15 %%, all `rate`: %s (worst %.0f %%, %.0f %%)",
                    Mark(g.aloneShown >= 0.8 && g.aloneMedian <= 0.15 && g.aloneNotRate == 0),
                    100 * g.aloneShown, 100 * g.aloneMedian);
      alone = text;
    } else if (g.cells == "alkaline") {
      std::snprintf(text, sizeof text, "≤ 10 %% of shown lines ≥2×, all `rate`: %s (worst %.0f %%)",
                    Mark(g.aloneTwice <= 0.1 && g.aloneNotRate == 0), 100 * g.aloneTwice);
      alone = text;
    }
    std::printf(
        "| %s | %s (worst %.0f %%) | %s (worst %.0f %%) | %s (worst %.1f %%) | %s (worst %.0f %%) | %s "
        "(worst %d) | %s |\n",
        g.cells.c_str(), Mark(g.medianError <= 0.15), 100 * g.medianError, Mark(g.within25 >= 0.8),
        100 * g.within25, Mark(g.firstPercent <= 5), g.firstPercent, Mark(g.wild == 0), 100 * g.wild,
        Mark(g.switches <= 3), g.switches, alone.c_str());
  }
}

void Tables() {
  std::printf(
      "| cells | estimate | length | median error | within ±25 %% | shown | worst (>10 min left) "
      "| ≥2× or ≤½ after the first tenth | ≥2× of shown | first estimate | switches |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  uint32_t seed = 1;
  for (Cells cells : traces::AllCells()) {
    std::vector<LearnedRun> learned = {Learn(traces::MakeTrace(cells, 1000 + seed), "learned.csv")};
    Goals g;
    g.cells = traces::CellsName(cells);
    for (Method m : {Method::Learned, Method::Alone, Method::Today}) {
      for (size_t s = 0; s < sizeof Scales / sizeof Scales[0]; ++s) {
        Trace t = traces::MakeTrace(cells, seed * 10 + s, Scales[s]);
        Figures f = Measure(t, Run(m, t, learned));
        std::string first = f.firstPercent < 0 ? "never" : Percent(f.firstPercent / 100);
        std::printf("| %s | %s | ×%.2f | %s | %s | %s | %s | %s | %s | %s | %d |", t.Name.c_str(),
                    MethodName(m), Scales[s], Percent(f.medianError).c_str(), Percent(f.within25).c_str(),
                    Percent(f.shownShare).c_str(), Percent(f.worst).c_str(), Percent(f.wild).c_str(),
                    Percent(f.twiceShown).c_str(), first.c_str(), f.switches);
        if (m == Method::Alone && f.notRate) std::printf(" %d lines not `rate`", f.notRate);
        std::printf("\n");
        if (m == Method::Learned) {
          g.medianError = std::max(g.medianError, f.medianError);
          g.within25 = std::min(g.within25, f.within25);
          g.firstPercent = std::max(g.firstPercent, f.firstPercent < 0 ? 100.0 : f.firstPercent);
          g.wild = std::max(g.wild, f.wild);
          g.switches = std::max(g.switches, f.switches);
        } else if (m == Method::Alone) {
          g.aloneShown = std::min(g.aloneShown, f.shownShare);
          g.aloneMedian = std::max(g.aloneMedian, f.medianError);
          g.aloneTwice = std::max(g.aloneTwice, f.twiceShown);
          g.aloneNotRate += f.notRate;
        }
      }
    }
    goals.push_back(g);
    ++seed;
  }
  GoalTable();
}

}  // namespace

// Reached before and after the readings of --cost: an instruction counter notes its count at each.
extern "C" __attribute__((noinline)) void CostStart() { __asm__ volatile(""); }
extern "C" __attribute__((noinline)) void CostEnd() { __asm__ volatile(""); }

namespace {

// N readings through the estimate, for an instruction count of AddReading.
int Cost(long readings, bool learn) {
  std::vector<LearnedRun> learned;
  for (uint32_t s = 0; s < 3; ++s)
    learned.push_back(Learn(traces::MakeTrace(Cells::NiMH, 500 + s, 0.9 + 0.1 * s), "learned.csv"));
  if (!learn) learned.clear();
  // Steady cells without learning: the fall alone is shown, the costlier path.
  Trace t = traces::MakeTrace(learn ? Cells::NiMH : Cells::Steady, 7, readings / 300.0);
  Estimate e;
  if (!StartEstimate(e, t.Mode, WindowMs, IntervalMs, traces::EmptyReading, learned)) return 1;
  int shown = 0;
  long n = std::min(readings, static_cast<long>(t.Ms.size()));
  CostStart();
  for (long i = 0; i < n; ++i) {
    double m;
    if (AddReading(e, t.Ms[i], t.Readings[i], m) != BasisNone) ++shown;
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
  if (argc != 1) {
    std::fprintf(stderr, "usage: battlog-estimate [--cost READINGS [--no-learn]]\n");
    return 2;
  }
  Tables();
  return 0;
}
