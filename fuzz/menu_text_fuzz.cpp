// libFuzzer entry for the menu and accelerator texts ("Menu/<id>.mnu", "Menu/<id>.acc"):
// any bytes are read by both readers, parsed or refused with a reason; what parses
// keeps within the limits, and a parsed menu builds into a menu of as many items.
#include <cstdio>
#include <cstdlib>

#include "platform/ui/MenuResource.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "menu_text_fuzz: %s\n", what);
  std::abort();
}

int CheckItems(const std::vector<CMenuTemplateItem>& items, int depth) {
  if (depth > kMaxMenuDepth) Fault("popups nested past the limit");
  int count = 0;
  for (const CMenuTemplateItem& it : items) {
    ++count;
    if (it.kind == CMenuTemplateItem::kItem && (it.id < 1 || it.id > 65535)) Fault("command id out of range");
    if (it.text.GetLength() > kMaxMenuText) Fault("text past the limit");
    if (it.kind != CMenuTemplateItem::kPopup && !it.items.empty()) Fault("items under a non-popup");
    // A popup's items lie one level deeper (those of the deepest popup allowed too).
    if (it.kind == CMenuTemplateItem::kPopup) count += CheckItems(it.items, depth + 1);
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  CTemplateError e;
  CMenuTemplate menu;
  if (ParseMenuTemplate(text, size, &menu, &e)) {
    if (menu.id < 1 || menu.id > 65535 || menu.items.empty()) Fault("menu id or items out of range");
    if (CheckItems(menu.items, 0) > kMaxMenuItems) Fault("too many items");
    HMENU h = BuildMenu(menu);
    if (GetMenuItemCount(h) != static_cast<int>(menu.items.size())) Fault("the built menu lost items");
    if (!DestroyMenu(h)) Fault("the built menu could not be destroyed");
  } else if (e.message.IsEmpty()) {
    Fault("a menu refused without a reason");
  }
  CAccelTemplate keys;
  if (ParseAccelTemplate(text, size, &keys, &e)) {
    if (keys.entries.empty() || static_cast<int>(keys.entries.size()) > kMaxAccelEntries) Fault("key count out of range");
    for (const ACCEL& a : keys.entries) {
      if (!(a.fVirt & FVIRTKEY) || a.key == 0 || a.cmd == 0) Fault("a key without its key or command");
    }
    HACCEL h = CreateAcceleratorTable(keys.entries.data(), static_cast<int>(keys.entries.size()));
    if (CopyAcceleratorTable(h, nullptr, 0) != static_cast<int>(keys.entries.size())) Fault("the table lost keys");
    DestroyAcceleratorTable(h);
  } else if (e.message.IsEmpty()) {
    Fault("an accelerator table refused without a reason");
  }
  return 0;
}
