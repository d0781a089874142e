/*
 * Builds each numbered path in a 256-byte buffer and unlinks it, skipping paths emptied because
 * they did not fit and counting only the files really removed.
 */
#include "markerfiles/TempLayerFiles.h"

#include <cstdio>

#include <unistd.h>

void GetTempLayerFilePath(const char* folder, int n, char* out) {
  const int written = snprintf(out, 256, "%s/TempLayer%d.lts", folder ? folder : "", n);
  if (written < 0 || written >= 256) out[0] = '\0';
}

int DeleteTempLayerFiles(const char* folder) {
  int deleted = 0;
  char path[256];
  for (int n = 1; n <= kTempLayerFileCount; ++n) {
    GetTempLayerFilePath(folder, n, path);
    if (path[0] && unlink(path) == 0) ++deleted;
  }
  return deleted;
}
