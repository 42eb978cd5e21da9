/*
 * Counts readings in a row above a ceiling, or back under it, and turns the state at MainsAgree.
 */
#include "battlog/estimate/power.h"

void StartPower(PowerWatch &w, int32_t full16) {
  w.OnMains = false;
  w.Ceiling16 = w.Full16 = full16;
  w.Above = w.Below = 0;
}

void SetCeiling(PowerWatch &w, int32_t ceiling16) { w.Ceiling16 = ceiling16; }

PowerVerdict WatchPower(PowerWatch &w, uint16_t reading) {
  // From a ceiling of 900 counts, 930 is not above but 931 is.
  bool above = reading * 16 > (w.OnMains ? w.Full16 : w.Ceiling16) + MainsMarginCounts * 16;
  if (above) {
    w.Below = 0;
    if (w.OnMains) return PowerOnMains;
    if (++w.Above < MainsAgree) return PowerGlitch;
    w.OnMains = true;
    w.Above = 0;
    return PowerMainsBegins;
  }
  w.Above = 0;
  if (!w.OnMains) return PowerBattery;
  // The first reading back under still reports PowerOnMains.
  if (++w.Below < MainsAgree) return PowerOnMains;
  w.OnMains = false;
  w.Below = 0;
  return PowerMainsEnds;
}
