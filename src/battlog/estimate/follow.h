// How this run follows one learned run, checked as it goes: the run is dropped once this run
// shows it does not follow it (other cells), so that nothing goes on confidently wrong.
//   F100 and simulated: the mean of the window's readings is placed on the learned curve at the
//   mean time of the window (so the mean's lag costs nothing). The speed (learned time per time of
//   this run) is the learned time moved since an anchor against this run's time since it, drawn
//   towards a prior speed while little has passed. The recent speed (a line through the places of
//   the last RecentMs) replaces the anchor when it stands clearly apart: a change of load shows
//   within RecentMs. Time left = (learned time left at the place) / speed, less the time since
//   the window's mean time.
//   F200: the learned durations of the levels still to come, and of this level less the time
//   spent in it, scaled by this run's speed once a whole level has passed.
// The check: each placement predicts where this run will stand CheckAheadMs later; a run whose
// prediction misses by far (and by readings enough to be no noise), twice in a row or once by very
// far, or whose
// speed lies outside MinSpeed .. MaxSpeed once measured, is dropped. How closely the predictions
// held, with what is not yet known of the speed, gives the figure's spread; a check that missed by
// readings enough (a change of load shows there first) makes the range reach the time left at the
// pace it saw, until the next check.
#pragma once
#include <stdint.h>

#include "battlog/estimate/levels.h"
#include "battlog/estimate/profile.h"
#include "battlog/estimate/window.h"

// Speeds in thousandths: 1000 = this run goes as fast as the learned one.
const int64_t MinSpeed = 400, MaxSpeed = 2500;
// Places kept for the recent speed, and the time they span.
const int32_t PaceSamples = 32;
const int64_t RecentMs = 40 * 60000;
const int64_t CheckAheadMs = 10 * 60000;

struct Following {
  bool Dropped;
  bool Anchored;
  int64_t AnchorMs, AnchorPos;  // this run's time and its place on the learned run
  int64_t PriorSpeed;           // the speed taken before the anchor
  int64_t PriorWeightMs;        // as if it had held for this long
  int64_t SampleMs[PaceSamples], SamplePos[PaceSamples];
  int32_t Oldest, Count;
  bool HaveRecent;  // the recent speed of the samples kept
  double Recent, RecentError;
  int64_t RecentMs, RecentPos;  // the samples' mean time and place
  bool Predicting;
  int64_t FromMs, FromPos, FromSpeed;
  int32_t Misses;        // in a row
  int64_t CheckedSpeed;  // the pace the last check saw, where it missed by readings enough; else 0
  int32_t Checks;
  int64_t ErrSquares;  // of the checks' movement ratios less 1, in thousandths squared
};

// A figure of one learned run: the time left and its spread (one standard error, thousandths).
struct RunFigure {
  int64_t LeftMs;
  int64_t SpreadPermille;
  int64_t CheckedLeftMs;  // the time left at the pace the last check saw (else LeftMs): a range bound
};

void StartFollowing(Following &f, const LearnedRun &run);
// After external power: this run's place must be found again; its speed so far is kept.
void ResumeFollowing(Following &f);
// False when there is no figure yet; sets f.Dropped when the run does not fit.
bool FollowCurve(Following &f, const LearnedRun &run, const ReadingWindow &w, int64_t nowMs,
                 RunFigure &figure);
bool FollowLevelRun(Following &f, const LearnedRun &run, const LevelTrack &t, int64_t nowMs,
                    RunFigure &figure);
