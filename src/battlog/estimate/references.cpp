#include "battlog/estimate/references.h"

#include "battery/level.h"
#include "battlog/format/levelnames.h"
#include "state/config.h"
#include "state/modes.h"

namespace {

// Past the empty point a reference stands this many counts below it at once, and falls on by
// BeyondFall16 per run length: a reading above the empty point says the cells are not past it
// (the F200's last state included), not merely that they are a count or two off.
const int32_t BeyondStep16 = 40 * 16;
const int32_t BeyondFall16 = 200 * 16;
// A F200 learned run: the reading at its start, above the high level's boundary by what fresh
// cells give over it (the F100's readings of full cells stand 20-50 counts above 832).
const int32_t F200Top16 = (LevelHighTop + 40) * 16;

// The project's shapes: the reading above the empty point (counts) at shares 0, 1/32, ... 1 of
// the discharge. NiMH and alkaline are the curves of the debug mode's simulated cells (the
// project's model of them: a drop from the charger's peak, a long plateau and a knee; a steady
// fall that steepens); lithium (primary) cells hold flat, then fall off a cliff in the last tenth; a straight
// fall stands for cells of no kind above.
const int32_t ShapeSteps = 32;
struct Shape {
  const char *Name;
  int32_t Above[ShapeSteps + 1];
};
const Shape Shapes[] = {
    {"NiMH cells", {192, 143, 136, 134, 133, 132, 131, 130, 129, 128, 127, 126, 125, 124, 123, 122, 121,
                    120, 119, 117, 116, 115, 114, 113, 112, 111, 110, 109, 108, 105, 91,  57,  0}},
    {"alkaline cells", {272, 251, 239, 232, 226, 220, 215, 209, 204, 198, 193, 187, 182, 176, 171, 165, 159,
                        154, 147, 141, 135, 128, 120, 113, 104, 95,  85,  74,  62,  49,  35,  18,  0}},
    {"lithium cells", {242, 241, 240, 239, 238, 237, 236, 235, 235, 234, 233, 232, 231, 230, 229, 228, 227,
                       226, 225, 224, 223, 222, 221, 221, 220, 219, 218, 217, 216, 215, 188, 115, 0}},
    {"a steady fall", {272, 264, 255, 246, 238, 230, 221, 212, 204, 196, 187, 178, 170, 162, 153, 144, 136,
                       128, 119, 110, 102, 94,  85,  76,  68,  60,  51,  42,  34,  26,  17,  8,   0}},
};
const int32_t ShapeCount = sizeof Shapes / sizeof Shapes[0];
// A shape's nominal length: the middle of what a pair of AA cells gives the GP2X (3-8 hours).
const int64_t ShapeLengthMs = static_cast<int64_t>(300) * 60000;

}  // namespace

bool ReferenceOfRun(const LearnedRun &run, uint16_t emptyReading, Reference &ref) {
  ref.Name = run.Name;
  ref.Learned = true;
  ref.LengthMs = run.DurationMs;
  if (run.DurationMs <= 0) return false;
  if (run.Mode != ModeF200) {
    for (int32_t i = 0; i <= RefPoints; ++i)
      ref.Count16[i] = CurveReading16(run, run.DurationMs * i / RefPoints);
    ref.Count16[RefPoints] = emptyReading * 16;
    return true;
  }
  if (run.FirstLevel != 0) return false;
  // The boundaries, in sixteenths, at each level's entry; linear between them.
  const int32_t at16[LogLevelCount] = {F200Top16, LevelHighTop * 16, LevelLowTop * 16, emptyReading * 16};
  for (int32_t i = 0; i <= RefPoints; ++i) {
    int64_t ms = run.DurationMs * i / RefPoints;
    int32_t l = 0;
    while (l < 2 && run.LevelMs[l + 1] >= 0 && run.LevelMs[l + 1] <= ms) ++l;
    int64_t from = run.LevelMs[l], to = run.LevelMs[l + 1];
    ref.Count16[i] = to > from
                         ? at16[l] - static_cast<int32_t>((at16[l] - at16[l + 1]) * (ms - from) / (to - from))
                         : at16[l + 1];
  }
  return true;
}

void ShapeReferences(uint16_t emptyReading, std::vector<Reference> &refs) {
  for (int32_t s = 0; s < ShapeCount; ++s) {
    Reference ref;
    ref.Name = Shapes[s].Name;
    ref.Learned = false;
    ref.LengthMs = ShapeLengthMs;
    for (int32_t i = 0; i <= RefPoints; ++i) {
      int32_t step = i * ShapeSteps / RefPoints, rest = i * ShapeSteps % RefPoints;
      int32_t a = Shapes[s].Above[step], b = step < ShapeSteps ? Shapes[s].Above[step + 1] : a;
      ref.Count16[i] = (emptyReading + a) * 16 + (b - a) * 16 * rest / RefPoints;
    }
    refs.push_back(ref);
  }
}

int32_t ReferenceCount16(const Reference &ref, int32_t share) {
  if (share <= 0) return ref.Count16[0];
  if (share >= ShareOne)
    return ref.Count16[RefPoints] - BeyondStep16 -
           static_cast<int32_t>((static_cast<int64_t>(share - ShareOne) * BeyondFall16) >> ShareShift);
  const int32_t stepShift = ShareShift - 7;  // RefPoints = 128 steps
  int32_t i = share >> stepShift, rest = share & ((1 << stepShift) - 1);
  return ref.Count16[i] + (((ref.Count16[i + 1] - ref.Count16[i]) * rest) >> stepShift);
}
