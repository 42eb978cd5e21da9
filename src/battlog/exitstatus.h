// battlog's exit statuses, the same for every command.
#pragma once

enum ExitStatus {
  ExitOk = 0,
  ExitFailed = 1,  // a log could not be created, written or reported, or a chart not written
  ExitUsage = 2    // bad arguments, or a log file that exists already
};
