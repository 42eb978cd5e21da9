#include "battery/sampling.h"

#include <fcntl.h>

#include <stdio.h>
#include <stdlib.h>

#include "state/state.h"
#include "battery/devices.h"

namespace {

// Little-endian on the console; decoded by hand so the host's byte order does not matter.
uint16_t Le16(const uint8_t *bytes) { return (uint16_t)(bytes[0] | (bytes[1] << 8)); }

uint16_t ReadF100() {
  int fd = OpenDevice(BattDevicePath, O_RDONLY);
  if (fd < 0) {
    printf("Error opening \"%s\"\n", BattDevicePath);
    return 0;
  }
  // One buffer for all samples: a read that delivers nothing counts the previous sample again.
  uint8_t sample[2] = {0, 0};
  uint32_t sum = 0;
  for (int i = 0; i < BattSampleCount; ++i) {
    ReadDevice(fd, sample, sizeof sample);
    sum += Le16(sample);
  }
  CloseDevice(fd);
  uint16_t average = (uint16_t)(sum / BattSampleCount);
  printf("Value from %s: %u\n", BattDevicePath, (unsigned)average);
  return average;
}

uint16_t ReadF200() {
  int fd = OpenDevice(AdcDevicePath, O_RDONLY);
  if (fd < 0) {
    printf("Error opening \"%s\"\n", AdcDevicePath);
    return 0;
  }
  ControlDevice(fd, AdcBatteryRequest, 0);  // the driver's answer plays no part
  // Starts outside 0..3 so that at least one record is read.
  uint8_t record[4] = {4, 0, 0, 0};
  int reads = 0;
  while (Le16(record) > 3) {
    if (reads == AdcMaxRecords || ReadDevice(fd, record, sizeof record) <= 0) {
      CloseDevice(fd);
      printf("Error reading \"%s\"\n", AdcDevicePath);
      return 0;
    }
    ++reads;
  }
  CloseDevice(fd);
  uint16_t value = Le16(record);
  printf("Value from %s: %u\n", AdcDevicePath, (unsigned)value);
  return AdcStateReadings[value];
}

uint16_t ReadDebug() {
  int reading = rand() % DebugReadingSpan + DebugReadingBase;
  printf("Random value: %i\n", reading);
  return (uint16_t)reading;
}

}  // namespace

uint16_t ReadBattery(uint8_t mode) {
  switch (mode) {
    case ModeF100: return ReadF100();
    case ModeF200: return ReadF200();
    case ModeDebug: return ReadDebug();
    default: return 0;
  }
}
