// A scripted stand-in for the device layer: each path has a script of read results,
// and every call made is recorded, so tests see exactly what sampling and the probe did.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FakeRead {
  ssize_t result;  // > 0 delivers the first `result` bytes of `bytes`; 0 end of file; -1 error
  std::string bytes;
};

struct FakeDevice {
  bool opens = true;
  int controlResult = -1;       // what the control request returns (a plain file says ENOTTY)
  std::vector<FakeRead> reads;  // past the end every read is end of file
  size_t next = 0;
};

struct FakeCall {
  std::string what;  // "open", "control", "read", "close"
  std::string path;
  int flags = 0;
  unsigned long request = 0;
  unsigned long arg = 0;
  size_t count = 0;
};

struct FakeDeviceTable {
  std::map<std::string, FakeDevice> devices;  // a path missing here cannot be opened
  std::vector<FakeCall> calls;
  std::map<int, std::string> open;  // descriptors not yet closed
  int nextFd = 10;
  int strayCalls = 0;  // calls on descriptors that are not open
};

extern FakeDeviceTable Fake;

void ResetFake();
FakeRead Sample(uint16_t value);  // 2 bytes, little-endian
FakeRead Record(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
FakeRead Value(uint16_t value);  // a record carrying value, upper half zero
FakeRead Eof();
FakeRead Failure();
std::vector<FakeRead> Repeat(const FakeRead &read, int times);
// The calls of one kind, in order.
std::vector<FakeCall> CallsOf(const std::string &what);
