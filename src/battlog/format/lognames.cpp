#include "battlog/format/lognames.h"

#include <string.h>

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHex(char c) { return IsDigit(c) || (Upper(c) >= 'A' && Upper(c) <= 'F'); }

// Whether name matches pattern, letters in any case: 'd' a digit from 1, 'x' a hex digit.
bool Matches(const char *name, const char *pattern) {
  if (strlen(name) != strlen(pattern)) return false;
  for (; *pattern != '\0'; ++name, ++pattern) {
    if (*pattern == 'd'   ? !(IsDigit(*name) && *name != '0')
        : *pattern == 'x' ? !IsHex(*name)
                          : Upper(*name) != *pattern)
      return false;
  }
  return true;
}

}  // namespace

unsigned long LogNumberOf(const char *name) {
  if (strncmp(name, "battlog-", 8) != 0) return 0;
  unsigned long number = 0;
  const char *p = name + 8;
  for (; IsDigit(*p) && number <= LogNumberMax; ++p)
    number = number * 10 + static_cast<unsigned long>(*p - '0');
  return p - name >= 11 && strcmp(p, ".csv") == 0 && number <= LogNumberMax ? number : 0;
}

bool IsLostLogName(const char *name) {
  // Linux's vfat tries BATTLO~1 to ~9, then two letters, four hex digits of a hash and ~1 to ~8.
  return Matches(name, "BATTLO~d.CSV") || Matches(name, "BAxxxx~d.CSV");
}

bool IsCsvName(const char *name) {
  size_t n = strlen(name);
  return n > 4 && name[n - 4] == '.' && Upper(name[n - 3]) == 'C' && Upper(name[n - 2]) == 'S' &&
         Upper(name[n - 1]) == 'V';
}
