/*
 * Builds the text of battery logs in memory, from readings a test gives or has generated.
 * FallingF100 and F200Steps make the readings, and RunLog strings them between the 1.0.0 header
 * and an optional stop line; a 1.1.0 log is joined by the caller from its own header and line
 * builders. Time columns count from one fixed UTC start, so the same arguments give the same bytes
 * in any time zone. TempFolder owns a directory on disk from its construction to its destruction.
 */
#include "battlog_logs.h"

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <cstdio>

#include "battery/level.h"

namespace {

const time_t Start = 1797328800;  // 2026-12-15T10:00:00Z

}  // namespace

std::string UtcAt(double seconds) {
  // Rounds down, also before the start: 59.9 gives 10:00:59 and -0.5 gives 09:59:59, where a bare
  // cast would give 10:00:00.
  time_t t = Start + static_cast<time_t>(std::floor(seconds));
  struct tm tm;
  gmtime_r(&t, &tm);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string LogHeader(const std::string &mode, const std::string &interval) {
  return "# battlog 1.0.0: battery readings, one line each; a run cut off by the power may end inside a "
         "line\n"
         "# mode " +
         mode + ", interval " + interval + " s, window 600 s, empty at 608, started " + UtcAt(0) +
         "\n"
         "time,seconds,mode,reading,level,minutes_left\n";
}

std::string LogHeader110(const std::string &mode, const std::string &interval, int empty,
                         const std::string &learned, double startedAt) {
  // startedAt moves only the time in this header; ReadingLine110 still dates its lines from the
  // fixed start.
  return "# battlog 1.1.0: battery readings, one line each; a run cut off by the power may end inside a "
         "line\n"
         "# mode " +
         mode + ", interval " + interval + " s, window 600 s, empty at " + std::to_string(empty) +
         ", started " + UtcAt(startedAt) + "\n# learned from " + learned +
         "\ntime,seconds,mode,reading,level,minutes_left,basis\n";
}

std::string ReadingLine110(double seconds, const std::string &mode, int reading,
                           const std::string &minutesLeft, const std::string &basis, int decimals) {
  char line[160];
  // LevelOf is not asked about 0, which stands for no reading; other readings must fit in 16 bits.
  int level = reading == 0 ? 3 : LevelOf(static_cast<uint16_t>(reading));
  std::snprintf(line, sizeof line, "%s,%.*f,%s,%d,%d,%s,%s\n", UtcAt(seconds).c_str(), decimals, seconds,
                mode.c_str(), reading, level, minutesLeft.c_str(), basis.c_str());
  return line;
}

std::string ReadingLine(double seconds, const std::string &mode, int reading,
                        const std::string &minutesLeft) {
  char line[128];
  int level = reading == 0 ? 3 : LevelOf(static_cast<uint16_t>(reading));
  std::snprintf(line, sizeof line, "%s,%.1f,%s,%d,%d,%s\n", UtcAt(seconds).c_str(), seconds, mode.c_str(),
                reading, level, minutesLeft.c_str());
  return line;
}

std::string StopLine(double seconds) {
  char line[64];
  std::snprintf(line, sizeof line, "# stopped after %.1f s\n", seconds);
  return line;
}

std::string RunLog(const std::string &mode, const std::vector<Reading> &readings, double stopSeconds) {
  std::string log = LogHeader(mode);
  for (const Reading &r : readings) log += ReadingLine(r.seconds, mode, r.reading);
  // A stop at 0 s still gets its line; a negative value ends the log on its last reading, as a
  // power cut does.
  if (stopSeconds >= 0) log += StopLine(stopSeconds);
  return log;
}

std::vector<Reading> FallingF100(int minutes, double from, double perHour) {
  std::vector<Reading> v;
  for (int m = 0; m < minutes; ++m) {
    // Runs -2, 0, 2, -1, 1 and repeats, so it adds up to nothing over five minutes.
    int noise = (m * 7) % 5 - 2;  // -2..2, the same every time
    // The fall is cut to a whole number before the noise: from 800 at 30 an hour, minute 3 is
    // 798.5, then 798, then 797.
    v.push_back({m * 60.0, static_cast<int>(from - perHour * m / 60.0) + noise});
  }
  return v;
}

std::vector<Reading> F200Steps(int fullMinutes, int highMinutes, int lowMinutes, int emptyMinutes) {
  std::vector<Reading> v;
  const int counts[4] = {fullMinutes, highMinutes, lowMinutes, emptyMinutes};
  const int readings[4] = {833, 721, 609, 600};
  // The time comes from the readings already in v, so it runs on across states: two full minutes
  // and a high one give 0, 60 and 120 s.
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < counts[s]; ++k) v.push_back({v.size() * 60.0, readings[s]});
  return v;
}

TempFolder::TempFolder() : dir(MakeTempDir("battlog-report")) {}

TempFolder::~TempFolder() { RemoveTree(dir); }

std::string TempFolder::Write(const std::string &name, const std::string &bytes) const {
  WriteFile(Path(name), bytes);
  return Path(name);
}
