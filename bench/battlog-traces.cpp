#include "battlog-traces.h"

#include <cmath>
#include <random>

namespace traces {
namespace {

const uint8_t ModeF100 = 0;
const uint8_t ModeF200 = 1;
// The F200 state map: the reading of each level's state.
const uint16_t StateReadings[4] = {833, 721, 609, 600};
// F200 levels' shares of the run: unequal on purpose.
const double LevelShare[3] = {0.45, 0.33, 0.22};
const double ShortFirstShare[3] = {0.2, 0.42, 0.38};
// Readings a trace runs on past its nominal end, as a logger does until the power goes.
const int TailReadings = 3;

// The noise-free reading at fraction f of the run (F100 scale).
double Shape(Cells cells, double f) {
  switch (cells) {
    case Cells::NiMH: {
      double knee = f > 0.88 ? 112.0 * std::pow((f - 0.88) / 0.12, 2.5) : 0.0;
      return 745.0 + 55.0 * std::exp(-f / 0.015) - 33.0 * f - knee;
    }
    case Cells::Alkaline:
      return 880.0 - 25.0 * (1.0 - std::exp(-f / 0.03)) - 175.0 * f - 80.0 * std::pow(f, 6.0);
    case Cells::Steady: return 850.0 - 245.0 * f;
    case Cells::Lithium: {
      double cliff = f > 0.9 ? 240.0 * std::pow((f - 0.9) / 0.1, 2.0) : 0.0;
      return 850.0 - 30.0 * f - cliff;
    }
    default: return 0;
  }
}

int LevelAt(const double *share, double f) {
  double edge = 0;
  for (int l = 0; l < 3; ++l) {
    edge += share[l];
    if (f < edge) return l;
  }
  return 3;
}

}  // namespace

std::vector<Cells> AllCells() {
  return {Cells::NiMH, Cells::Alkaline, Cells::Steady, Cells::F200, Cells::F200Wavering};
}

const char *CellsName(Cells cells) {
  switch (cells) {
    case Cells::NiMH: return "NiMH";
    case Cells::Alkaline: return "alkaline";
    case Cells::Steady: return "steady fall";
    case Cells::F200: return "F200 levels";
    case Cells::F200Wavering: return "F200 wavering";
    case Cells::F200ShortFirst: return "F200 short first level";
    case Cells::Lithium: return "lithium";
  }
  return "?";
}

double NominalMinutes(Cells cells) { return cells == Cells::Alkaline ? 240.0 : 300.0; }

Trace MakeTrace(Cells cells, uint32_t seed, double scale, int64_t intervalMs) {
  TraceShape s;
  s.cells = cells;
  s.seed = seed;
  s.scale = scale;
  s.intervalMs = intervalMs;
  return MakeTrace(s);
}

Trace MakeTrace(const TraceShape &shape) {
  Cells cells = shape.cells;
  Trace t;
  t.Name = CellsName(cells);
  bool f200 = cells == Cells::F200 || cells == Cells::F200Wavering || cells == Cells::F200ShortFirst;
  const double *share = cells == Cells::F200ShortFirst ? ShortFirstShare : LevelShare;
  t.Mode = f200 ? ModeF200 : ModeF100;
  std::mt19937 rng(shape.seed);
  std::normal_distribution<double> noise(0.0, 1.6);
  std::uniform_int_distribution<int> coin(0, 99);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double totalMs = NominalMinutes(cells) * 60000.0 * shape.scale;
  t.EmptyMs = -1;
  int trueLevel = 0;
  int lastLevel = 0;  // the level before the last boundary
  int waver = 0;      // readings left in which the state may flip back
  int tail = -1;
  double f = shape.startShare;  // the charge gone
  double mainsLeftMs = -1;      // on the mains while >= 0
  bool mainsDone = false;
  trueLevel = LevelAt(share, f);
  if (shape.mainsAtStartMinutes > 0) {
    mainsLeftMs = shape.mainsAtStartMinutes * 60000.0;
    t.MainsFromMs = 0;
  }
  bool dipDone = false, resumed = false;
  for (int64_t i = 0; tail != 0; ++i) {
    int64_t ms = i * shape.intervalMs;
    if (i > 0) {
      double step = static_cast<double>(shape.intervalMs) / totalMs;
      if (mainsLeftMs >= 0 && shape.mainsAtStartMinutes > 0 && t.MainsFromMs == 0) {
        mainsLeftMs -= shape.intervalMs;
        if (mainsLeftMs < 0) {
          mainsDone = true;
          t.MainsToMs = ms;
        }
      } else if (mainsLeftMs >= 0) {
        f -= shape.mainsGain * shape.intervalMs / (shape.mainsMinutes * 60000.0);
        if (f < 0) f = 0;
        mainsLeftMs -= shape.intervalMs;
        if (mainsLeftMs < 0) {
          mainsDone = true;
          t.MainsToMs = ms;
        }
      } else {
        f += shape.loadFrom >= 0 && f >= shape.loadFrom ? step * shape.loadFactor : step;
      }
      if (!mainsDone && mainsLeftMs < 0 && shape.mainsFrom >= 0 && f >= shape.mainsFrom) {
        mainsLeftMs = shape.mainsMinutes * 60000.0;
        t.MainsFromMs = ms;
      }
    }
    uint16_t reading;
    bool dip = shape.mainsDip && !dipDone && mainsLeftMs >= 0 && t.MainsFromMs >= 0 &&
               ms - t.MainsFromMs >= shape.mainsMinutes * 30000.0;
    if (dip) dipDone = true;
    if (mainsLeftMs >= 0 && !dip) {
      reading = static_cast<uint16_t>(std::lround(MainsReading + noise(rng)));
    } else if (f200) {
      int level = LevelAt(share, f);
      if (cells == Cells::F200Wavering) {
        if (level != trueLevel && level < 3) {
          lastLevel = trueLevel;
          waver = 6;
        }
        trueLevel = level;
        // Before a boundary the next state shows now and then; after it the last one comes back.
        bool early =
            level < 2 && LevelAt(share, f + 4.0 * shape.intervalMs / totalMs) > level && coin(rng) < 30;
        if (waver > 0) {
          --waver;
          if (coin(rng) < 50) level = lastLevel;
        } else if (early) {
          level = level + 1;
        }
      }
      reading = StateReadings[level];
    } else {
      double offset = shape.offsetCounts != 0 && f >= shape.offsetFrom ? shape.offsetCounts : 0;
      bool low = shape.resumeDip && mainsDone && !resumed;
      resumed = resumed || mainsDone;
      double r = std::round(Shape(cells, f) + offset + noise(rng) - (low ? 15 : 0));
      reading = static_cast<uint16_t>(r < 1 ? 1 : r);
    }
    bool real = reading <= EmptyReading;  // the end is what the cells do, whatever the device says
    if (shape.failShare > 0 || shape.glitchShare > 0) {
      double u = unit(rng);
      if (u < shape.failShare)
        reading = 0;
      else if (u < shape.failShare + shape.glitchShare && !f200 && !real)
        // Down only where it stays above the empty point: a glitch below it is another matter.
        reading = static_cast<uint16_t>(reading + (coin(rng) < 50 && reading > EmptyReading + 80 ? -60 : 60));
    }
    t.Ms.push_back(ms);
    t.Readings.push_back(reading);
    if (t.EmptyMs < 0 && real && mainsLeftMs < 0) {
      t.EmptyMs = ms;
      tail = TailReadings;
    }
    if (tail > 0) --tail;
  }
  return t;
}

}  // namespace traces
