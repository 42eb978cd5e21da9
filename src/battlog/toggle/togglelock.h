// The toggle's lock: the folder battlog.lock, made with mkdir (atomic, on the card's vfat too), with
// the holder's pid in it. Two presses at once make one start or one stop: the second finds the first
// at work and does nothing. A lock whose holder is gone (a power cut during a toggle) is broken,
// under a second lock, battlog.lock.break, so that two toggles never both break it and both take it.
#pragma once
#include <string>

enum LockOutcome {
  LockTaken,
  LockBusy,        // another toggle of this folder is at work
  LockUnwritable,  // the folder takes nothing (a read-only or full card)
  LockStuck        // it stayed taken, by no toggle at work, for as long as a toggle waits
};

extern const char *const ToggleLock;

// folder: where the toggle runs, for telling a toggle at work from a number reused. logger: the pid
// the pid file names (0 for none): a logger is no toggle, though its command line is the same.
LockOutcome TakeToggleLock(const std::string &folder, long logger);
void ReleaseToggleLock();
