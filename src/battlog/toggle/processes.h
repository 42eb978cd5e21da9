// What /proc tells of another process: which program it runs, where, with which arguments, and
// whether it has ended. The toggle acts on a process only when all of it says "this folder's
// logger", as a pid file outlives its process and its number may be given to any other.
#pragma once
#include <string>
#include <vector>

// A pid as a file holds it: digits only, one line, above 0. False for anything else.
bool ParsePid(const std::string &text, long &pid);
// /proc/PID/cmdline's bytes as the arguments (NUL-separated; the last one ends with NUL).
std::vector<std::string> ArgumentsOf(const std::string &cmdline);
// The arguments of a logger the toggle (or the launcher before it) started: a program named
// battlog, with "toggle" alone, or with nothing at all. A battlog run by hand with any other
// arguments is someone else's.
bool IsLoggerCommand(const std::vector<std::string> &args);
// The arguments of a run of the toggle itself: a program named battlog with "toggle" alone.
bool IsToggleCommand(const std::vector<std::string> &args);
// /proc/PID/exe's link names folder's battlog, or the file that was there when it was replaced.
bool IsProgramOf(const std::string &exe, const std::string &folder);

// A /proc link's target ("" when it cannot be read), and a /proc file's bytes.
std::string ProcLink(long pid, const char *what);
bool ReadProcFile(long pid, const char *what, std::string &bytes);
// The process has ended, or never was: no /proc entry, or a zombie.
bool HasEnded(long pid);
// The process is a logger this toggle started in folder: its program, its working folder and its
// arguments (IsLoggerCommand) all say so, and it has not ended.
bool IsLoggerOf(long pid, const std::string &folder);
// The process is another run of the toggle in folder, still at work.
bool IsToggleIn(long pid, const std::string &folder);
// The log a logger has open in folder (a battlog-NNN.csv, perhaps "... (deleted)"), or "".
std::string LogOpenBy(long pid, const std::string &folder);
