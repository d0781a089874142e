/*
 * Loads a list of piece ids in two stages: the whole file is brought into memory, then parsed from
 * the bytes, and the caller's list is left empty on every failure.
 */
#include "control/GradedLayerList.h"

#include <limits>

#include "base/Folders.h"
#include "base/FileBytes.h"
#include "base/ParFile.h"

bool ParseGradedLayerList(CByteReader& reader, std::vector<int32_t>& ids) {
  ids.clear();
  int32_t count = 0;
  if (!reader.ReadI32(count, "piece count") || count < 1) return false;
  // Checked against what remains before anything is sized by it.
  if (!reader.CheckCount(count, std::numeric_limits<int32_t>::max(), 4, "piece count")) return false;
  // Reached only when the bytes left can hold the ids: a count of 3 needs 12.
  ids.resize(static_cast<size_t>(count));
  for (int32_t& id : ids)
    if (!reader.ReadI32(id, "piece id")) {
      ids.clear();
      return false;
    }
  return true;
}

bool ReadGradedLayerList(std::vector<int32_t>& ids) {
  ids.clear();
  char path[kPathBufferSize] = {};
  BuildFilePath("$$GrdedLayer", g_folders.Path(CDataFolders::kPar), ".par", path);
  std::vector<uint8_t> bytes;
  if (path[0] == '\0' || !ReadWholeFile(path, bytes, true)) return false;
  CByteReader reader(bytes);
  return ParseGradedLayerList(reader, ids);
}
