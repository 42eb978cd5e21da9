#include "consolesdl/buttonmap.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

const char *const ButtonDevicePath = "/dev/GPIO";

int OpenButtonDevice() {
  // Not blocking: should the driver wait for a change, a poll of SDL's must still return at once.
  int fd = open(ButtonDevicePath, O_RDONLY | O_NONBLOCK);
  if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

// A read gives four bytes, the state as a 32-bit word in the console's (little-endian) order, a
// set bit for a button held. A regular file standing for the device gives its states in turn.
bool ReadButtonDevice(int fd, uint32_t &raw) {
  unsigned char bytes[4];
  ssize_t n;
  do {
    n = read(fd, bytes, sizeof bytes);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof bytes)) return false;
  raw = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
        static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

// The stick's eight directions, then START to Y, in bits 0 to 15 as in SDL's numbering; the volume
// buttons and the stick's press higher up. One line a button, for an owner to correct.
// clang-format off
const ButtonBit ButtonTable[ButtonCount] = {
    // raw bit, SDL button, name
    {0, 0, "UP"},
    {1, 1, "UP-LEFT"},
    {2, 2, "LEFT"},
    {3, 3, "DOWN-LEFT"},
    {4, 4, "DOWN"},
    {5, 5, "DOWN-RIGHT"},
    {6, 6, "RIGHT"},
    {7, 7, "UP-RIGHT"},
    {8, 8, "START"},
    {9, 9, "SELECT"},
    {10, 10, "L"},
    {11, 11, "R"},
    {12, 12, "A"},
    {13, 13, "B"},
    {14, 14, "X"},
    {15, 15, "Y"},
    {23, 16, "VOL+"},
    {22, 17, "VOL-"},
    {27, 18, "PUSH"},
};
// clang-format on
