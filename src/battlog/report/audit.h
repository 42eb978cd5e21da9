// How far the time left a run showed was from the truth, for a run that reached the empty point or
// was ended by the power. The true time left at a line is the time from it to the first reading at
// or below the run's empty point, or, for a run with no stop line that never reached it, to its
// last line (taken as where the power went). A line counts when it showed a time left and its true
// time left is above 0; its error is shown / true - 1 (+0.5: half as long again as the truth).
// The lines' times are kept until the truth is known; past AuditPointsMax every other one is
// dropped, as the chart thins its points, so that a long run's figures come from lines spread
// evenly over it and memory stays bounded.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "battlog/format/lines.h"
#include "battlog/format/thinning.h"

// A line that showed a time left.
struct AuditPoint {
  int64_t Ms;
  uint32_t MinutesTenths;
  int Basis;  // an EstimateBasis
  bool HaveRange;
  uint32_t LowTenths, HighTenths;
};

// Lines kept at most (an even number).
const size_t AuditPointsMax = 16384;

struct RunAudit {
  uint16_t EmptyReading;
  bool ReachedEmpty;
  int64_t EmptyMs;                 // the first reading at or below the empty point
  int64_t LastMs;                  // the last line's
  std::vector<AuditPoint> Latest;  // lines at LastMs: whether they count is known at the next line
  // Lines at LastMs past AuditPointsMax (a log whose lines share one time): only counted, so that
  // memory stays bounded; they share the kept ones' time and truth.
  unsigned long LatestOver, LatestOverProfile, LatestOverRate;
  std::vector<AuditPoint> Kept;  // lines that count, thinned
  Thinning Thin;                 // of Kept
  unsigned long Lines;           // lines that count, every one
  unsigned long ProfileLines, RateLines;
  bool HaveFirst;
  int64_t FirstMs;  // the first line that counts
};

// What the truth was taken from.
enum AuditTruth { AuditNone, AuditEmptyPoint, AuditLastLine };

struct AuditResult {
  AuditTruth Truth;
  int64_t EndMs;  // when the true time left reached 0
  unsigned long Lines;
  unsigned long ProfileLines, RateLines;
  bool HaveFirst;
  int64_t FirstMs;
  double MedianError;        // when Lines > 0
  double WithinShare;        // of the lines within 25 % of the truth, 0 to 1
  double WildShare;          // of the lines at least twice or at most half the truth
  unsigned long RangeLines;  // lines that gave a range (1.2.0 on), among those kept
  double RangeShare;         // of those, the ones whose range held the truth
};

// The error within which a time left counts as near the truth.
const double AuditNear = 0.25;

void StartAudit(RunAudit &a, uint16_t emptyReading);
void AddToAudit(RunAudit &a, const LogRow &row);
// stopped: the run ended with its stop line, so that its last line is not where the power went.
// Frees the kept lines.
void EndAudit(RunAudit &a, bool stopped, AuditResult &result);
