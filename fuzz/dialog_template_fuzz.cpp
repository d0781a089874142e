// libFuzzer entry for dialog templates ("Dialog/<id>.dlg"): any bytes are parsed or
// refused with a line; a parsed template keeps its controls within the limits.
#include <cstdio>
#include <cstdlib>

#include "platform/ui/DialogTemplate.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "dialog_template_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDialogTemplate t;
  CTemplateError e;
  if (!ParseDialogTemplate(reinterpret_cast<const char*>(data), size, &t, &e)) {
    if (e.message.IsEmpty()) Fault("a refusal without a reason");
    return 0;
  }
  if (t.id < 1 || t.id > 65535 || t.size.cx < 1 || t.size.cy < 1) Fault("dialog id or size out of range");
  if (static_cast<int>(t.items.size()) > kMaxTemplateItems) Fault("too many controls");
  for (const CDialogItemTemplate& it : t.items) {
    if (it.rect.left < 0 || it.rect.top < 0 || it.rect.Width() < 0 || it.rect.Height() < 0 ||
        it.rect.right > 2 * kMaxDialogUnits || it.rect.bottom > 2 * kMaxDialogUnits) {
      Fault("control rectangle out of range");
    }
    if (it.className.IsEmpty()) Fault("a control without a class");
  }
  return 0;
}
