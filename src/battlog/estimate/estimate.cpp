/*
 * Turns a run's readings, one at a time, into a time-left figure. StartEstimate picks the learned
 * runs, builds the references and starts the grid and the power watch, so it must succeed before
 * the first AddReading. Each AddReading then goes from power watch to grid to posterior to figure,
 * and the posterior's ceiling goes back to the watch for the next reading.
 */
#include "battlog/estimate/estimate.h"

#include <new>

#include "battlog/estimate/observe.h"
#include "battlog/estimate/summary.h"
#include "state/modes.h"

namespace {

void NoFigure(TimeLeftFigure &figure, EstimateBasis basis) {
  figure.Minutes = figure.Low = figure.High = -1;
  figure.Basis = basis;
}

// The highest reading any reference starts at, with the largest offset: the ceiling before the
// first posterior (a run that begins on the mains is seen at once).
int32_t FirstCeiling16(const StateGrid &g) {
  int32_t top = 0;
  for (size_t k = 0; k < g.Grids.size(); ++k)
    if (g.Grids[k].Ref.Count16[0] > top) top = g.Grids[k].Ref.Count16[0];
  return top + MaxOffsetCounts * 16;
}

// Says what the estimate uses from this reading on, when that changed.
void NoteChange(Estimate &e, EstimateBasis basis, bool unsure, const char *why) {
  // A reason given by the caller is noted even when basis and unsure stay the same.
  if (basis == e.Basis && unsure == e.Unsure && why == NULL) return;
  if (why == NULL)
    why = unsure                  ? "the range is too wide for a figure"
          : basis == BasisProfile ? "the learned runs fit best"
          : e.Used.empty()        ? "the cells' shapes"
                                  : "the learned runs fit worse than the cells' shapes";
  e.Change = std::string(unsure ? "unsure" : LogBasisNames[basis]) + "; " + why;
  e.Basis = basis;
  e.Unsure = unsure;
}

}  // namespace

// ref is scratch: ReferenceOfRun is called for its verdict, and StartEstimate builds the
// references again from the indices.
std::vector<size_t> FittingRuns(const std::vector<LearnedRun> &learned, uint8_t mode, uint16_t emptyReading) {
  std::vector<size_t> used;
  Reference ref;
  for (size_t i = 0; i < learned.size() && used.size() < MaxLearnedRuns; ++i)
    if (learned[i].Mode == mode && ReferenceOfRun(learned[i], emptyReading, ref)) used.push_back(i);
  return used;
}

bool StartEstimate(Estimate &e, uint8_t mode, int32_t, int32_t, uint16_t emptyReading,
                   const std::vector<LearnedRun> &learned) {
  e.Mode = mode;
  e.EmptyReading = emptyReading;
  e.Chosen = false;
  e.Started = false;
  e.LastMs = 0;
  e.Basis = BasisNone;
  e.Unsure = false;
  e.Described = false;
  e.Change.clear();
  try {
    e.Learned = learned;
    e.Used = FittingRuns(learned, mode, emptyReading);
    std::vector<Reference> refs;
    for (size_t i = 0; i < e.Used.size(); ++i) {
      Reference ref;
      ReferenceOfRun(learned[e.Used[i]], emptyReading, ref);
      refs.push_back(ref);
    }
    ShapeReferences(emptyReading, refs);
    // In F200 mode the grid fits no offset, so every cell's offset stays 0.
    if (!StartGrid(e.Grid, refs, mode != ModeF200)) return false;
  } catch (const std::bad_alloc &) {
    return false;
  }
  e.Basis = e.Used.empty() ? BasisRate : BasisProfile;
  StartPower(e.Power, FirstCeiling16(e.Grid));
  return true;
}

// StartEstimate has already settled the runs and the grid; this only sets the flag.
void ChooseRuns(Estimate &e, uint16_t) { e.Chosen = true; }

void AddReading(Estimate &e, int64_t ms, uint16_t reading, TimeLeftFigure &figure) {
  NoFigure(figure, BasisNone);
  e.Change.clear();
  if (reading == 0) return;
  e.Chosen = true;
  // The first reading gets 0, which ObserveGrid weighs as a whole step with no fading.
  int64_t elapsed = e.Started ? ms - e.LastMs : 0;
  if (elapsed < 0) elapsed = 0;
  e.Started = true;
  e.LastMs = ms;
  PowerVerdict power = e.Mode == ModeF100 ? WatchPower(e.Power, reading) : PowerBattery;
  // The grid is held on the mains, yet LastMs has already moved: after mains readings at 600000
  // and 660000, one at 720000 has an elapsed of 60000.
  if (power == PowerMainsBegins || power == PowerOnMains) {
    if (power == PowerMainsBegins)
      NoteChange(e, BasisMains, false, "the readings rose above what the cells give");
    figure.Basis = BasisMains;
    return;
  }
  // Must come before ObserveGrid, which compares the reading with the places set here.
  AdvanceGrid(e.Grid, elapsed);
  // After the mains the readings place the run afresh, as a run begun on a partial charge.
  if (power == PowerMainsEnds) ForgetEvidence(e.Grid);
  // A glitch uses up its time but adds no evidence.
  if (power != PowerGlitch) ObserveGrid(e.Grid, ObservationOf(e.Mode, reading, e.EmptyReading), elapsed);
  Posterior post;
  bool has = Summarize(e.Grid, !e.Used.empty(), post);
  if (has) SetCeiling(e.Power, post.Ceiling16);
  // Tested after the grid and the ceiling are updated, so a reading at the empty point still
  // counts as evidence.
  if (reading <= e.EmptyReading) {
    figure.Minutes = figure.Low = figure.High = 0;
    figure.Basis = BasisNone;
    return;
  }
  if (!has) return;
  bool shown = FigureOf(post, e.Unsure, figure);
  // Taken before the basis is blanked for an unshown figure, so that NoteChange gets the real one.
  EstimateBasis basis = figure.Basis;
  if (!shown) figure.Basis = BasisNone;
  if (!e.Described) {  // the first line says what it says; a line of its own from the next change on
    e.Described = true;
    e.Basis = basis;
    e.Unsure = !shown;
    return;
  }
  NoteChange(e, basis, !shown, power == PowerMainsEnds ? "the fall resumed" : NULL);
}

void EndEstimate(Estimate &e) {
  EndGrid(e.Grid);
  e.Learned.clear();
  e.Used.clear();
}
