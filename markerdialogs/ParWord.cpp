/*
 * Keeps single 16-bit settings in files of their own; when ParPath yields an empty path, reading
 * returns the fallback and writing does nothing.
 */
#include "markerdialogs/ParWord.h"

#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

void ParPath(const char* name, char out[kPathBufferSize]) {
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", out);
}

}  // namespace

int16_t ReadParWord(const char* name, int16_t fallback) {
  char path[kPathBufferSize];
  ParPath(name, path);
  int16_t value = fallback;
  // Returns `fallback` itself, since a failed read may have changed `value`.
  if (path[0] == '\0' || ReadWriteParFile(-1, path, nullptr, 0, nullptr, 0, 0, &value, 1) != 0) return fallback;
  return value;
}

void WriteParWord(const char* name, int16_t value) {
  char path[kPathBufferSize];
  ParPath(name, path);
  if (path[0] != '\0') ReadWriteParFile(-2, path, nullptr, 0, nullptr, 0, 0, &value, 1);
}
