#include "DxfTokenizer.h"

#include <stdlib.h>
#include <string.h>

// The next line of [*at, end) without its line end (LF or CR LF), zero-terminated in a
// copy of at most `room` - 1 bytes; 0 at the end of the bytes.
static int NextLine(const char** at, const char* end, char* line, size_t room) {
  if (*at >= end) return 0;
  const char* start = *at;
  const char* stop = memchr(start, '\n', (size_t)(end - start));
  const char* next = stop != NULL ? stop + 1 : end;
  if (stop == NULL) stop = end;
  if (stop > start && stop[-1] == '\r') --stop;
  size_t length = (size_t)(stop - start);
  if (length >= room) length = room - 1;
  memcpy(line, start, length);
  line[length] = '\0';
  *at = next;
  return 1;
}

static int IsNumeric(long code) {
  return (code >= 10 && code <= 59) || (code >= 60 && code <= 79) || (code >= 90 && code <= 99) ||
         (code >= 140 && code <= 147) || (code >= 170 && code <= 175) || (code >= 210 && code <= 239) ||
         (code >= 1010 && code <= 1071);
}

int DxfTokenize(const char* data, size_t size, struct DxfTokenCounts* counts) {
  const char* at = data;
  const char* end = data + size;
  char code[64];
  char value[2050];
  counts->pairs = 0;
  counts->numbers = 0;
  counts->sum = 0;
  while (NextLine(&at, end, code, sizeof code)) {
    char* stop = NULL;
    const long c = strtol(code, &stop, 10);
    if (stop == code) return 1;
    if (!NextLine(&at, end, value, sizeof value)) return 1;
    ++counts->pairs;
    if (IsNumeric(c)) {
      counts->sum += strtod(value, NULL);
      ++counts->numbers;
    }
    if (c == 0 && strcmp(value, "EOF") == 0) break;
  }
  return 0;
}
