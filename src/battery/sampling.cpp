/*
 * Takes a battery reading in the way the mode asks for and brings it to one common scale.
 * SampleBattery picks the sampler and returns a BatterySample; ReadBattery logs that outcome and
 * passes on just the reading. The device is opened and closed again within each call, so no
 * descriptor outlives it.
 */
#include "battery/sampling.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include "battery/devices.h"

namespace {

// Little-endian on the console; decoded by hand so the host's byte order does not matter.
uint16_t Le16(const uint8_t *bytes) { return (uint16_t)(bytes[0] | (bytes[1] << 8)); }

BatterySample Result(int outcome, uint16_t reading, uint16_t deviceValue) {
  BatterySample s;
  s.Reading = reading;
  s.Outcome = outcome;
  s.DeviceValue = deviceValue;
  s.ShortReads = 0;
  return s;
}

BatterySample SampleF100() {
  int fd = OpenDevice(BattDevicePath, O_RDONLY);
  if (fd < 0) return Result(SampleOpenFailed, 0, 0);
  // One buffer for all samples: a read that delivers nothing counts the previous sample again.
  uint8_t sample[2] = {0, 0};
  // 32 bits wide because two samples of 40000 would already overflow 16.
  uint32_t sum = 0;
  int shortReads = 0;
  for (int i = 0; i < BattSampleCount; ++i) {
    if (ReadDevice(fd, sample, sizeof sample) != (ssize_t)sizeof sample) ++shortReads;
    sum += Le16(sample);
  }
  CloseDevice(fd);
  uint16_t average = (uint16_t)(sum / BattSampleCount);
  BatterySample s = Result(SampleOk, average, average);
  s.ShortReads = shortReads;
  return s;
}

BatterySample SampleF200() {
  int fd = OpenDevice(AdcDevicePath, O_RDONLY);
  if (fd < 0) return Result(SampleOpenFailed, 0, 0);
  ControlDevice(fd, AdcBatteryRequest, 0);  // the driver's answer plays no part
  // Starts outside 0..3 so that at least one record is read.
  uint8_t record[4] = {4, 0, 0, 0};
  int reads = 0;
  // Bytes 2, 0 decode to 2 and end the loop; 0, 1 decode to 256 and cause another read. Leaving
  // the loop this way guarantees an index of 0..3 for AdcStateReadings below.
  while (Le16(record) > 3) {
    // The limit is tested before the read, so a driver that keeps sending values above 3 cannot
    // hold the caller here forever.
    if (reads == AdcMaxRecords || ReadDevice(fd, record, sizeof record) <= 0) {
      CloseDevice(fd);
      return Result(SampleReadFailed, 0, 0);
    }
    ++reads;
  }
  CloseDevice(fd);
  uint16_t value = Le16(record);
  return Result(SampleOk, AdcStateReadings[value], value);
}

BatterySample SampleDebug() {
  // Gives DebugReadingBase up to DebugReadingBase + DebugReadingSpan - 1.
  uint16_t reading = (uint16_t)(rand() % DebugReadingSpan + DebugReadingBase);
  return Result(SampleOk, reading, reading);
}

const char *DevicePathOf(uint8_t mode) { return mode == ModeF100 ? BattDevicePath : AdcDevicePath; }

}  // namespace

BatterySample SampleBattery(uint8_t mode) {
  switch (mode) {
    case ModeF100: return SampleF100();
    case ModeF200: return SampleF200();
    case ModeDebug: return SampleDebug();
    default: return Result(SampleBadMode, 0, 0);
  }
}

uint16_t ReadBattery(uint8_t mode) {
  BatterySample s = SampleBattery(mode);
  switch (s.Outcome) {
    case SampleOpenFailed: printf("Error opening \"%s\"\n", DevicePathOf(mode)); break;
    case SampleReadFailed: printf("Error reading \"%s\"\n", AdcDevicePath); break;
    case SampleOk:
      if (mode == ModeDebug)
        printf("Random value: %i\n", (int)s.Reading);
      else
        printf("Value from %s: %u\n", DevicePathOf(mode), (unsigned)s.DeviceValue);
      break;
    // A bad mode is not logged; the caller just gets 0.
    default: break;
  }
  return s.Reading;
}
