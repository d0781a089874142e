/*
 * Reads the whole file into memory and parses it from there, so that each failure ends in an
 * emptied pattern and a false result.
 */
#include "dialogs/files/QuietRead.h"

#include <vector>

#include "base/FileBytes.h"
#include "base/FileStream.h"
#include "formula/ParametricPattern.h"
#include "platform/sys/Files.h"

bool ReadPatternQuietly(const char* path, CParametricPattern* pattern, bool skipHistory) {
  pattern->Clear();
  std::vector<uint8_t> bytes;
  if (path == nullptr || !FileExists(path) || !ReadWholeFile(path, bytes, false)) return false;
  pattern->SetHistorySkip(skipHistory ? 1 : 0);
  pattern->EnableJournal(false);
  CFileStream stream;
  stream.OpenBytes(bytes.data(), bytes.size());
  const bool read = pattern->Read(stream) == 0 && !pattern->HasDamagedHistory();
  // Runs after a failed read too; both settings end at these values whatever they were before.
  pattern->EnableJournal(true);
  pattern->SetHistorySkip(0);
  if (!read) pattern->Clear();
  return read;
}
