/*
 * Replaces the four device calls with versions that work on the table Fake instead of real files.
 * A test resets the table, fills in devices and their read scripts, runs the code and then
 * inspects the recorded calls. Opening a listed path hands out a new descriptor, and later calls
 * find their device through it until it is closed. Calls on other descriptors fail and are counted
 * as stray.
 */
#include "unit/battery_fake_devices.h"

#include <cstring>

#include "battery/devices.h"

FakeDeviceTable Fake;

void ResetFake() { Fake = FakeDeviceTable(); }

// Low byte first: 609 is 0x0261 and becomes 0x61, 0x02.
FakeRead Sample(uint16_t value) { return {2, std::string{(char)(value & 0xFF), (char)(value >> 8)}}; }

FakeRead Record(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return {4, std::string{(char)b0, (char)b1, (char)b2, (char)b3}};
}

FakeRead Value(uint16_t value) { return Record(value & 0xFF, value >> 8, 0, 0); }
FakeRead Eof() { return {0, ""}; }
FakeRead Failure() { return {-1, ""}; }

std::vector<FakeRead> Repeat(const FakeRead &read, int times) { return std::vector<FakeRead>(times, read); }

std::vector<FakeCall> CallsOf(const std::string &what) {
  std::vector<FakeCall> out;
  for (const FakeCall &c : Fake.calls)
    if (c.what == what) out.push_back(c);
  return out;
}

namespace {

FakeDevice *DeviceOf(int fd, const char *what, FakeCall *call) {
  call->what = what;
  auto it = Fake.open.find(fd);
  if (it == Fake.open.end()) {
    ++Fake.strayCalls;
    return nullptr;
  }
  call->path = it->second;
  return &Fake.devices[it->second];
}

}  // namespace

int OpenDevice(const char *path, int flags) {
  FakeCall call;
  call.what = "open";
  call.path = path;
  call.flags = flags;
  Fake.calls.push_back(call);
  // Looked up with find, as indexing would add the path as a device that opens.
  auto it = Fake.devices.find(path);
  if (it == Fake.devices.end() || !it->second.opens) return -1;
  int fd = Fake.nextFd++;
  Fake.open[fd] = path;
  return fd;
}

int ControlDevice(int fd, unsigned long request, unsigned long arg) {
  FakeCall call;
  FakeDevice *dev = DeviceOf(fd, "control", &call);
  call.request = request;
  call.arg = arg;
  Fake.calls.push_back(call);
  return dev ? dev->controlResult : -1;
}

ssize_t ReadDevice(int fd, void *buf, size_t count) {
  FakeCall call;
  FakeDevice *dev = DeviceOf(fd, "read", &call);
  call.count = count;
  Fake.calls.push_back(call);
  if (!dev) return -1;
  if (dev->next >= dev->reads.size()) return 0;
  const FakeRead &r = dev->reads[dev->next++];
  if (r.result <= 0) return r.result;
  // A scripted read is used up whole: asking for 2 bytes of a 4-byte record drops the other 2.
  size_t n = (size_t)r.result < count ? (size_t)r.result : count;
  memcpy(buf, r.bytes.data(), n);
  return (ssize_t)n;
}

int CloseDevice(int fd) {
  FakeCall call;
  DeviceOf(fd, "close", &call);
  Fake.calls.push_back(call);
  return Fake.open.erase(fd) ? 0 : -1;
}
