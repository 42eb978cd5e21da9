/*
 * Turns the program's arguments into one CommandLine, or into an error sentence, and holds the
 * usage texts. ParseCommandLine fills in the defaults, lets the first word choose the command,
 * then walks the rest with getopt_long, where the order of arguments matters because files after
 * --learn join its list. Belongs refuses options of other commands, and TakeValue checks and
 * stores the values. Rules that span several options wait until the walk is over, since options
 * may come in either order. On failure the line is left partly filled, so it is fit for use only
 * after a true result.
 */
#include "battlog/logger/options.h"

#include <getopt.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "battery/probe.h"
#include "battlog/format/columns.h"
#include "state/config.h"

namespace {

// The ranges and defaults are typed out here, while Defaults and the --speed check take theirs
// from constants, so a changed constant needs this text changed too. The closing newline matters:
// RunLogger puts this text straight after its own messages.
const char *const LoggerUsage =
    "Usage: battlog [-debug [--cells nimh|alkaline] [--speed N]] [--interval SECONDS]\n"
    "               [--window SECONDS] [--empty READING] [--output FILE]\n"
    "               [--learn FILE... | --no-learn]\n"
    "       battlog --version\n"
    "       battlog report FILE... [--chart FILE.png]\n"
    "       battlog replay LOG [--learn FILE... | --no-learn]\n"
    "       battlog status [FOLDER]\n"
    "       battlog notice TEXT\n"
    "       battlog toggle   (start a logger here, detached, or stop it)\n"
    "       battlog COMMAND --help   (what each command does)\n"
    "Logs one battery reading per interval until SIGTERM, SIGINT, SIGHUP or SIGPWR, to FILE and to\n"
    "standard output.\n"
    "  -debug              a simulated discharge whatever devices are present (first argument\n"
    "                      only); it ends as the power would, a few minutes past empty\n"
    "  --cells KIND        -debug's cells: nimh (five hours, flat then a steep end; the default)\n"
    "                      or alkaline (four hours, a steady fall)\n"
    "  --speed N           -debug's discharge played N times faster, 1 to 10000 (default 1):\n"
    "                      --speed 300 plays a five-hour run in a minute, the log's times too\n"
    "  --interval SECONDS  time between readings, 0.01 to 86400 (default 60)\n"
    "  --window SECONDS    the span of recent readings written in the header (the time left\n"
    "                      no longer uses it), 0.01 to 86400 (default 600; it must hold\n"
    "                      at least 5 readings)\n"
    "  --empty READING     the reading taken as empty, 0 to 65535 (default 608)\n"
    "  --output FILE       a new file to create (default: the next battlog-NNN.csv here);\n"
    "                      an existing file is refused\n"
    "  --learn FILE...     learn the discharge from these complete runs (default: the latest\n"
    "                      complete runs of the same mode in the log's folder)\n"
    "  --no-learn          learn from no earlier run\n"
    "  --version           the version\n";
const char *const ReportUsage = "usage: battlog report FILE... [--chart FILE.png]\n";
const char *const ReplayUsage = "usage: battlog replay LOG [--learn FILE... | --no-learn]\n";
const char *const StatusUsage =
    "usage: battlog status [FOLDER]\n"
    "Tells how the logging in FOLDER (default: this one) goes: the log being written, its start,\n"
    "last reading and time left, or the last run's summary. The log is the highest-numbered\n"
    "battlog-NNN.csv, or, when there is none, the file last written of those that begin as a\n"
    "battlog log (\"# battlog ...\"). With BATTLOG_SCREEN naming a framebuffer it also draws\n"
    "that on the screen, as battlog-status.gpe does on the console.\n";
const char *const NoticeUsage =
    "usage: battlog notice TEXT\n"
    "Draws TEXT on the framebuffer BATTLOG_SCREEN names, as the logger's own notices are drawn;\n"
    "nothing when the variable is unset or names no framebuffer. The console's launchers show\n"
    "their own failures with it.\n";

// OptPositional is 1 because getopt returns 1 for a plain argument when its option string begins
// with '-'. The others start at 256, above any character, so they cannot collide with 'h', '?' or
// ':'.
enum OptionCode {
  OptPositional = 1,
  OptInterval = 256,
  OptWindow,
  OptEmpty,
  OptOutput,
  OptLearn,
  OptNoLearn,
  OptChart,
  OptCells,
  OptSpeed,
  OptVersion
};

// With a NULL flag, getopt_long returns the last column as its code, so --help shares a branch
// with -h. The row of zeros ends the table and must stay last. ParseCommandLine also takes names
// for its messages from here, by index.
const struct option LongOptions[] = {{"interval", required_argument, NULL, OptInterval},
                                     {"window", required_argument, NULL, OptWindow},
                                     {"empty", required_argument, NULL, OptEmpty},
                                     {"output", required_argument, NULL, OptOutput},
                                     {"learn", required_argument, NULL, OptLearn},
                                     {"no-learn", no_argument, NULL, OptNoLearn},
                                     {"chart", required_argument, NULL, OptChart},
                                     {"cells", required_argument, NULL, OptCells},
                                     {"speed", required_argument, NULL, OptSpeed},
                                     {"version", no_argument, NULL, OptVersion},
                                     {"help", no_argument, NULL, 'h'},
                                     {NULL, 0, NULL, 0}};

// Returns false so that a check can store its message and leave in a single statement.
bool Fail(std::string &error, const std::string &message) {
  error = message;
  return false;
}

std::string Quoted(const char *text) { return std::string("'") + text + "'"; }

// Whether an option belongs to the command; the others are unknown to it.
bool Belongs(int code, BattlogCommand command) {
  // A new option needs a case here: the default lets an unlisted code through for whatever command
  // was chosen.
  switch (code) {
    case OptInterval:
    case OptWindow:
    case OptEmpty:
    case OptOutput:
    case OptCells:
    case OptSpeed: return command == CommandLog;
    case OptLearn:
    case OptNoLearn: return command == CommandLog || command == CommandReplay;
    case OptChart: return command == CommandReport;
    default: return true;
  }
}

// Output, Chart and Learn double as a record of what was given: a NULL Output later means a
// numbered log, a NULL Chart lets --chart be taken once, and LearnNearby conflicts with neither
// learning option.
void Defaults(CommandLine &line) {
  line.Command = CommandLog;
  line.Help = false;
  line.Version = false;
  line.Logger.Debug = false;
  line.Logger.IntervalMs = LogIntervalSeconds * 1000;
  line.Logger.WindowMs = LogWindowSeconds * 1000;
  line.Logger.EmptyReading = LogEmptyReading;
  line.Logger.Output = NULL;
  line.Logger.Cells = CellsNiMH;
  line.Logger.Speed = 1;
  line.Logger.Seed = 0;
  line.Files.clear();
  line.Chart = NULL;
  line.Learn = LearnNearby;
  line.LearnFiles.clear();
}

// Output and Chart keep the pointer they are given, so the argument strings must outlive the line.
// A repeated --interval or --output replaces the earlier value, whereas a second --chart is
// refused.
bool TakeValue(int code, const char *name, const char *value, CommandLine &line, std::string &error) {
  if (code == OptInterval || code == OptWindow) {
    int32_t ms = 0;
    // The value goes into a local first, so a refused one leaves the setting as it was. The floor
    // is 10 ms: 10 passes and 9 does not.
    if (!ParseSettingSeconds(value, ms) || ms < 10)
      return Fail(error, std::string(name) + " takes seconds from 0.01 to 86400, not " + Quoted(value));
    (code == OptInterval ? line.Logger.IntervalMs : line.Logger.WindowMs) = ms;
  } else if (code == OptEmpty) {
    if (!ParseReading(value, strlen(value), line.Logger.EmptyReading))
      return Fail(error, "--empty takes a reading from 0 to 65535, not " + Quoted(value));
  } else if (code == OptOutput) {
    if (value[0] == '\0') return Fail(error, "--output needs a file name");
    line.Logger.Output = value;
  } else if (code == OptCells) {
    if (strcmp(value, "nimh") == 0)
      line.Logger.Cells = CellsNiMH;
    else if (strcmp(value, "alkaline") == 0)
      line.Logger.Cells = CellsAlkaline;
    else
      return Fail(error, "--cells takes nimh or alkaline, not " + Quoted(value));
  } else if (code == OptSpeed) {
    // The parser for readings serves here as well, so the narrower range has to be checked
    // afterwards: 0 is a good reading but no speed.
    uint16_t speed = 0;
    if (!ParseReading(value, strlen(value), speed) || speed < 1 || speed > LoggerSpeedMax) {
      char range[80];
      snprintf(range, sizeof range, "--speed takes a whole number from 1 to %ld, not ",
               static_cast<long>(LoggerSpeedMax));
      return Fail(error, range + Quoted(value));
    }
    line.Logger.Speed = speed;
  } else if (code == OptChart) {
    if (line.Chart != NULL) return Fail(error, "--chart given twice");
    // The chart is a PNG picture, whatever the name says: a name that says otherwise is refused
    // rather than written as what it is not.
    size_t n = strlen(value);
    // The length test must come first, as value[n - 5] would otherwise lie before the string. That
    // character must belong to the file's own name: "a.PNG" passes, while ".png" (4 characters)
    // and "charts/.png" (a slash before the dot) are refused.
    if (n < 5 || value[n - 5] == '/' || strcasecmp(value + n - 4, ".png") != 0)
      return Fail(error, "--chart writes a PNG picture: give it a name ending in .png, not " + Quoted(value));
    line.Chart = value;
  }
  return true;
}

}  // namespace

// Commands without a case of their own, logging among them, get the full usage.
const char *UsageOf(BattlogCommand command) {
  switch (command) {
    case CommandReport: return ReportUsage;
    case CommandReplay: return ReplayUsage;
    case CommandStatus: return StatusUsage;
    case CommandNotice: return NoticeUsage;
    default: return LoggerUsage;
  }
}

// Returns false with error set, or true with the line filled in. The command word counts in first
// place alone: in "battlog -debug report" the second word is an unknown argument to the logger.
bool ParseCommandLine(int argc, char **argv, CommandLine &line, std::string &error) {
  Defaults(line);
  // -debug counts only as the first argument, as the monitor takes it; getopt sees what follows.
  int first = 1;
  if (AsksForDebug(argc, argv)) {
    line.Logger.Debug = true;
    first = 2;
  } else if (argc > 1 && strcmp(argv[1], "report") == 0) {
    line.Command = CommandReport;
    first = 2;
  } else if (argc > 1 && strcmp(argv[1], "replay") == 0) {
    line.Command = CommandReplay;
    first = 2;
  } else if (argc > 1 && strcmp(argv[1], "status") == 0) {
    line.Command = CommandStatus;
    first = 2;
  } else if (argc > 1 && strcmp(argv[1], "notice") == 0) {
    line.Command = CommandNotice;
    first = 2;
  }
  // Left to getopt, a late -debug would be read as a cluster of short options and reported as
  // unknown. The words are compared before getopt sorts out values, so "--output -debug" is
  // refused here too.
  for (int i = first; i < argc; ++i)
    if (strcmp(argv[i], "-debug") == 0 && line.Command == CommandLog)
      return Fail(error, "-debug must be the first argument");

  // getopt takes argv[0] for the program's name: the word before the first argument stands in.
  int count = argc - first + 1;
  // For "battlog report a.csv", argc is 3 and first is 2, so count is 2, args[0] is "report" and
  // args[1] is "a.csv".
  char **args = argv + first - 1;
  optind = 0;             // a fresh start, for a caller that parses more than once
  opterr = 0;             // the messages are this program's own
  bool learning = false;  // positional arguments after --learn are the runs to learn from
  bool speedGiven = false, cellsGiven = false;
  for (;;) {
    // Stays -1 unless a long option is matched, which is how the code below tells a known option
    // from an unreadable one.
    int index = -1;
    // The argument getopt looks at: optind moves past it only at the end of a cluster ("-dash.csv").
    int at = optind < 1 ? 1 : optind;
    // The leading '-' hands over plain arguments in the order typed, which the --learn list
    // depends on. The ':' makes a missing value come back as ':' rather than '?'.
    int code = getopt_long(count, args, "-:h", LongOptions, &index);
    if (code == -1) break;
    const char *arg = code == '?' && index < 0 && at < count ? args[at] : args[optind - 1];
    // After "--interval 5" arg is the "5", so a matched option's name comes from the table, which
    // also spells out an abbreviated one.
    std::string name = index >= 0 ? std::string("--") + LongOptions[index].name : arg;
    // Leaves before the closing checks, so "battlog report --help" works without a file. A mistake
    // earlier on the line is still reported first.
    if (code == 'h') {
      line.Help = true;
      return true;
    }
    if (code == OptVersion) {
      line.Version = true;
      return true;
    }
    if (code == '?' || (code != OptPositional && code != ':' && !Belongs(code, line.Command))) {
      std::string what = "unknown option " + Quoted(index >= 0 ? name.c_str() : arg);
      if (line.Command != CommandLog && arg[0] == '-' && arg[1] != '-')
        what += " (a file whose name begins with '-' goes after '--')";
      return Fail(error, what);
    }
    if (code == ':') {
      bool file = strcmp(arg, "--output") == 0 || strcmp(arg, "--chart") == 0 || strcmp(arg, "--learn") == 0;
      return Fail(error, std::string(arg) + (file ? " needs a file name" : " needs a value"));
    }
    if (code == OptPositional) {
      // The logger takes no plain arguments, report takes several, and the other commands take
      // one: "replay a.csv b.csv" fails at b.csv.
      if (learning)
        line.LearnFiles.push_back(optarg);
      else if (line.Command == CommandLog || (line.Command != CommandReport && !line.Files.empty()))
        return Fail(error, "unknown argument " + Quoted(optarg));
      else
        line.Files.push_back(optarg);
      continue;
    }
    // Another option ends the list: in "--learn a.csv b.csv --window 300 c.csv" the first two
    // files are learned from and c.csv is not. Plain arguments skip this line through the continue
    // above.
    learning = code == OptLearn;
    speedGiven = speedGiven || code == OptSpeed;
    cellsGiven = cellsGiven || code == OptCells;
    // Both branches test for the other option, so the pair is refused in either order. A repeated
    // --learn adds to the list.
    if (code == OptLearn) {
      if (line.Learn == LearnNone) return Fail(error, "--learn and --no-learn exclude each other");
      line.Learn = LearnNamed;
      line.LearnFiles.push_back(optarg);
    } else if (code == OptNoLearn) {
      if (line.Learn == LearnNamed) return Fail(error, "--learn and --no-learn exclude each other");
      line.Learn = LearnNone;
    } else if (!TakeValue(code, name.c_str(), optarg, line, error)) {
      return false;
    }
  }
  // Files here are not added to the --learn list, so "replay --learn a.csv -- run.csv" learns from
  // a.csv and replays run.csv.
  for (int i = optind; i < count; ++i) {  // after "--": files only
    if (line.Command == CommandLog || (line.Command != CommandReport && !line.Files.empty()))
      return Fail(error, "unknown argument " + Quoted(args[i]));
    line.Files.push_back(args[i]);
  }
  // Interval and speed are both final by now. 60000 ms at speed 6000 leaves 10 ms and passes; at
  // 10000 it leaves 6 and fails.
  if (line.Logger.IntervalMs / line.Logger.Speed < 10)
    return Fail(error, "--speed leaves less than 0.01 s between readings: lower it or lengthen the interval");
  // The flags are needed because "--speed 1" or "--cells nimh" leaves the same values as the
  // defaults. When both were given, the message names --speed.
  if (!line.Logger.Debug && (speedGiven || cellsGiven))
    return Fail(error, std::string(speedGiven ? "--speed" : "--cells") +
                           " is for the simulated discharge: give -debug first");
  // A status without a folder passes these checks, as its usage gives a default.
  if (line.Command == CommandReport && line.Files.empty()) return Fail(error, "no log to report on");
  if (line.Command == CommandReplay && line.Files.empty())
    return Fail(error, "replay needs the log to replay");
  if (line.Command == CommandNotice && line.Files.empty()) return Fail(error, "notice takes one TEXT");
  return true;
}
