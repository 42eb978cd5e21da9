/*
 * Collects the lines of one run that showed a time left and, once the run's end is known, measures
 * them against the time that really remained. StartAudit comes first, then AddToAudit for each row
 * in log order, then EndAudit once. A line waits in Latest until a later row proves that time
 * remained after it, and only then moves to Kept and the counts. The first reading at or below the
 * empty point freezes the audit, and rows after it change nothing.
 */
#include "battlog/report/audit.h"

#include <algorithm>

namespace {

void ClearLatest(RunAudit &a) {
  a.Latest.clear();
  a.LatestOver = a.LatestOverProfile = a.LatestOverRate = 0;
}

// The counts go up before thinning, so Lines covers every line that counts even when Kept holds
// only some of them.
void Keep(RunAudit &a, const AuditPoint &p) {
  ++a.Lines;
  if (p.Basis == BasisProfile) ++a.ProfileLines;
  if (p.Basis == BasisRate) ++a.RateLines;
  if (!a.HaveFirst) {
    a.HaveFirst = true;
    a.FirstMs = p.Ms;
  }
  KeepThinned(a.Kept, a.Thin, p, AuditPointsMax);
}

// The lines at the latest time count once a line comes later (their truth is then above 0).
void KeepLatest(RunAudit &a) {
  for (size_t i = 0; i < a.Latest.size(); ++i) Keep(a, a.Latest[i]);
  // Lines over the limit go straight into the counts. FirstMs needs no care here, as Latest was
  // full and Keep has already set it.
  a.Lines += a.LatestOver;
  a.ProfileLines += a.LatestOverProfile;
  a.RateLines += a.LatestOverRate;
  ClearLatest(a);
}

}  // namespace

void StartAudit(RunAudit &a, uint16_t emptyReading) {
  a.EmptyReading = emptyReading;
  a.ReachedEmpty = false;
  a.EmptyMs = a.LastMs = 0;
  ClearLatest(a);
  a.Kept.clear();
  StartThinning(a.Thin);
  a.Lines = a.ProfileLines = a.RateLines = 0;
  a.HaveFirst = false;
  a.FirstMs = 0;
}

void AddToAudit(RunAudit &a, const LogRow &row) {
  if (a.ReachedEmpty) return;
  if (row.Ms > a.LastMs) KeepLatest(a);
  a.LastMs = row.Ms;
  // A reading of 0 is a failed one and must not pass for an empty battery.
  if (row.Reading != 0 && row.Reading <= a.EmptyReading) {
    a.ReachedEmpty = true;
    a.EmptyMs = row.Ms;
    ClearLatest(a);  // at the empty point itself the truth is 0
    return;
  }
  if (row.HaveMinutes) {
    AuditPoint p = {row.Ms, row.MinutesTenths, row.Basis, row.HaveRange, row.LowTenths, row.HighTenths};
    if (a.Latest.size() < AuditPointsMax) {
      a.Latest.push_back(p);
    } else {
      ++a.LatestOver;
      if (p.Basis == BasisProfile) ++a.LatestOverProfile;
      if (p.Basis == BasisRate) ++a.LatestOverRate;
    }
  }
}

void EndAudit(RunAudit &a, bool stopped, AuditResult &result) {
  // Reaching the empty point wins over a stop line: such a run is audited even if it was stopped
  // later.
  result.Truth = a.ReachedEmpty ? AuditEmptyPoint : stopped ? AuditNone : AuditLastLine;
  result.EndMs = a.ReachedEmpty ? a.EmptyMs : a.LastMs;
  result.Lines = a.Lines;
  result.ProfileLines = a.ProfileLines;
  result.RateLines = a.RateLines;
  result.HaveFirst = a.HaveFirst;
  result.FirstMs = a.FirstMs;
  result.MedianError = 0;
  result.WithinShare = 0;
  result.WildShare = 0;
  result.RangeLines = 0;
  result.RangeShare = 0;
  if (result.Truth != AuditNone && !a.Kept.empty()) {
    std::vector<float> errors(a.Kept.size());
    size_t near = 0, wild = 0, held = 0;
    for (size_t i = 0; i < a.Kept.size(); ++i) {
      const AuditPoint &p = a.Kept[i];
      // Kept lines are earlier than the end, which keeps this divisor above 0. Shown 900 tenths is
      // 5,400,000 ms; against a truth of 3,600,000 ms the error is +0.5.
      double truthMs = static_cast<double>(result.EndMs - p.Ms);
      double shownMs = p.MinutesTenths * 6000.0;
      double error = shownMs / truthMs - 1;
      errors[i] = static_cast<float>(error);
      if (error >= -AuditNear && error <= AuditNear) ++near;
      if (error >= 1 || error <= -0.5) ++wild;
      if (p.HaveRange) {
        ++result.RangeLines;
        // The range is written to a tenth of a minute: it holds the truth to that.
        held += p.LowTenths * 6000.0 <= truthMs + 3000 && truthMs <= p.HighTenths * 6000.0 + 3000;
      }
    }
    result.WildShare = static_cast<double>(wild) / static_cast<double>(a.Kept.size());
    if (result.RangeLines > 0)
      result.RangeShare = static_cast<double>(held) / static_cast<double>(result.RangeLines);
    size_t half = errors.size() / 2;
    // Puts the upper middle error at half with none larger before it, so for an even count the
    // largest of those is the lower middle. Errors -0.1, 0, 0.2 and 0.6 give (0.2 + 0) / 2 = 0.1.
    std::nth_element(errors.begin(), errors.begin() + half, errors.end());
    double median = errors[half];
    if (errors.size() % 2 == 0)
      median = (median + *std::max_element(errors.begin(), errors.begin() + half)) / 2;
    result.MedianError = median;
    result.WithinShare = static_cast<double>(near) / static_cast<double>(a.Kept.size());
  }
  // The swap gives the memory back; clear() would keep the capacity.
  std::vector<AuditPoint>().swap(a.Kept);
  ClearLatest(a);
}
