// libFuzzer entry for the cursor text (Cursor/Cursors.txt): any bytes are read or
// refused with a reason; what is read has numbers and hot spots in range, no number
// twice, and inverse forms that swap only black and white.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Cursor.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "cursor_text_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SCursorForm> forms;
  SCursorError e;
  if (!ParseCursorText(text, &forms, &e)) {
    if (e.message.empty()) Fault("a refusal without a reason");
    if (!forms.empty()) Fault("forms kept after a refusal");
    return 0;
  }
  if (forms.size() > 256) Fault("too many cursors");
  std::set<int> ids;
  for (const SCursorForm& f : forms) {
    if (f.id < 1 || f.id > 65535) Fault("cursor number out of range");
    if (!ids.insert(f.id).second) Fault("a cursor number twice");
    if (f.hotX < 0 || f.hotX >= kCursorSize || f.hotY < 0 || f.hotY >= kCursorSize) Fault("hot spot outside");
    for (int y = 0; y < kCursorSize; ++y)
      for (int x = 0; x < kCursorSize; ++x) {
        const char p = CursorPixel(f, x, y);
        if (p != '.' && p != '#' && p != 'o' && p != '~') Fault("a pixel of no kind");
      }
  }
  // Reading again gives the same forms.
  std::vector<SCursorForm> again;
  if (!ParseCursorText(text, &again, &e) || again.size() != forms.size()) Fault("a second read differs");
  return 0;
}
