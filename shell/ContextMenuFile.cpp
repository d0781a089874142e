/*
 * Reads a menu file of fixed-size records into a list of entries and builds the path such a file
 * has in the Par folder. The file is loaded whole into memory and then taken apart in order, so a
 * short or damaged one yields fewer entries and is not refused.
 */
#include "shell/ContextMenuFile.h"

#include <algorithm>
#include <cstring>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

CString ContextMenuFilePath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return CString(path);
}

int ReadContextMenuFile(const char* path, std::vector<ContextMenuEntry>* entries, bool* damaged, int limit) {
  entries->clear();
  if (damaged != nullptr) *damaged = false;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) return -1;
  CByteReader r(bytes);
  int32_t count = 0;
  if (!r.ReadI32(count, "context menu count") || count <= 0) return 0;
  constexpr uint64_t kEntryBytes = 4 + kContextMenuTextBytes;
  // The count says how many entries there should be; only those the file holds are
  // read, so a damaged count never reads past its end.
  const int64_t held = static_cast<int64_t>(r.Remaining() / kEntryBytes);
  // A count of 3 in a file of 532 bytes leaves 528 bytes after the count, room for 2 records of
  // 264, so 2 are read and the file is marked damaged.
  const int64_t n = std::min<int64_t>({count, held, limit});
  if (damaged != nullptr && n < count) *damaged = true;
  for (int64_t i = 0; i < n; ++i) {
    ContextMenuEntry entry;
    const uint8_t* text = nullptr;
    if (!r.ReadI32(entry.id, "context menu id") ||
        (text = r.Take(kContextMenuTextBytes, "context menu text")) == nullptr)
      break;
    // A text that fills its field has no terminator, so its length is then the full 260 bytes.
    const void* end = std::memchr(text, 0, kContextMenuTextBytes);
    const size_t length =
        end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - text) : kContextMenuTextBytes;
    entry.text = CString(reinterpret_cast<const char*>(text), static_cast<int>(length));
    entries->push_back(entry);
  }
  return static_cast<int>(entries->size());
}
