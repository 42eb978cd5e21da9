// What a process holds, from /proc: its open file descriptors and its resident memory.
#pragma once

#include <sys/types.h>

#include <string>

// How many descriptors the process has open (the calling process when pid is 0); -1 when /proc
// cannot be read.
int OpenDescriptors(pid_t pid = 0);
// What descriptor fd of process pid points to ("/dev/null", "socket:[123]", ...); empty when closed.
std::string DescriptorTarget(pid_t pid, int fd);
// Resident memory of the calling process in bytes; -1 when /proc cannot be read.
long ResidentBytes();
