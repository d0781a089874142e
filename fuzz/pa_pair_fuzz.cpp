// libFuzzer entry for the PA file pair store: a 4-byte index file length, the index
// file's bytes, then the data file's bytes. A pair that loads must hold no more than its
// files, and every record of it is read, boxed, and the pair edited as the notch
// grouping edits it; a refused pair must say where and why, and keep nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "convert/PaFileStore.h"
#include "convert/PaNotchGrouper.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "pa_pair_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> g_data(kPaDataBufferBytes);
std::vector<uint8_t> g_companion(kPaCompanionBufferBytes);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 4) return 0;
  uint32_t indexSize;
  std::memcpy(&indexSize, bytes, 4);
  indexSize = static_cast<uint32_t>(std::min<size_t>(indexSize, size - 4));
  std::vector<uint8_t> index(bytes + 4, bytes + 4 + indexSize);
  std::vector<uint8_t> data(bytes + 4 + indexSize, bytes + size);
  const size_t indexBytes = index.size(), dataBytes = data.size();

  for (int pair = 1; pair <= 2; ++pair) {
    CPaFileStore store;
    uint8_t header[kPaHeaderRecordSize];
    const int result = store.ReadPairBytes(pair, index, data, header);
    if (result == CPaFileStore::kDamaged) {
      if (store.Error().Ok() || store.Error().field[0] == '\0') Fault("a refusal that names no field");
      store.SetBufferState(2);
      if (store.GetRecordCount() != 0) Fault("a refused pair left records");
      store.SetBufferState(-1);
      continue;
    }
    if (result != CPaFileStore::kOk) continue;
    if (store.GetBaseSizeNumber() < 1 || store.GetBaseSizeNumber() > 200) Fault("a base size out of range");
    if (store.LoadPair(pair, "", "") != CPaFileStore::kOk) Fault("accepted headers that do not load");
    if (store.IndexBytes() > indexBytes + kPaBlockSize || store.DataBytes() > dataBytes + kPaBlockSize)
      Fault("blocks larger than the files");
    store.SetBufferState(2);
    const int count = store.GetRecordCount();
    uint8_t entry[kPaEntrySize];
    for (int n = 1; n <= count; ++n) {
      const int read = store.ReadRecord(n, entry, g_data, g_companion);
      if (read == 2 && PaGetI16(entry) != -1) Fault("an unreadable record not marked");
      if (read != 0) continue;
      CBoundBox box;
      CPaFileStore::GetRecordBounds(PaGetI16(entry), g_data, g_companion, &box);
    }
    const int live = store.GetLiveCount();
    store.GetNotchGrouper()->Run(0);
    if (store.GetLiveCount() > live) Fault("the grouping added more marks than it took drawings");
    if (store.GetDeletedCount() < 0 || store.GetDeletedCount() > store.GetRecordCount())
      Fault("a deleted count beyond the records");
    // More edits: a few records deleted, a mark added.
    for (int n = 1; n <= count && n <= 4; ++n) store.DeleteRecord(n);
    const float mark[5] = {1, 1, 1, 2, 0};
    std::memset(g_data.data(), 0, 64);
    std::memcpy(g_data.data(), mark, sizeof mark);
    uint8_t fresh[kPaEntrySize] = {};
    int added = -1;
    store.AddRecord(37, fresh, g_data, g_companion, &added);
    if (added != 0 && (store.ReadRecord(added, entry, g_data, g_companion) != 0 || PaGetI16(entry) != 37))
      Fault("an added mark does not read back");
    store.SetBufferState(-1);
  }
  return 0;
}
