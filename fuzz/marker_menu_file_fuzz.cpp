// libFuzzer entry for the marker view's right-button menu file ("$$14508.par"): any
// bytes are read, entry by entry within what they hold and the view's limit; a count
// beyond them is told apart as damaged, and every text ends within its 260 bytes.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "markerviews/PexaView.h"
#include "shell/ContextMenuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ContextMenuEntry> entries;
  bool damaged = false;
  const int n = ParseContextMenuBytes(data, size, &entries, &damaged, CPexaView::kMaxMenuRecords);
  if (n < 0 || n > CPexaView::kMaxMenuRecords || static_cast<size_t>(n) != entries.size()) std::abort();
  if (static_cast<size_t>(n) * CPexaView::kMenuRecordBytes + 4 > size && n > 0) std::abort();
  for (const ContextMenuEntry& e : entries) {
    if (e.text.GetLength() > CPexaView::kMenuTextBytes) std::abort();
  }
  // Bytes that hold every record they count are not damaged.
  if (size >= 4) {
    int32_t count = 0;
    for (int i = 0; i < 4; ++i) count |= static_cast<int32_t>(data[i]) << (8 * i);
    const bool whole = count <= 0 || (count <= CPexaView::kMaxMenuRecords &&
                                      static_cast<size_t>(count) * CPexaView::kMenuRecordBytes <= size - 4);
    if (whole == damaged) {
      std::fprintf(stderr, "marker_menu_file_fuzz: count %d, damaged %d\n", count, damaged ? 1 : 0);
      std::abort();
    }
  }
  return 0;
}
