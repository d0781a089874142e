// What the library control and dialog tests share: the headless display, a private
// program folder with the default texts, and an owner window that logs the messages
// its controls send.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/TextTable.h"
#include "draw/DashPattern.h"
#include "draw/LineType.h"
#include "draw/SymbolLibrary.h"
#include "platform/ui/Display.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/tests/DialogKit.h"
#include "studio/ShellFolderTree.h"
#include "testkit/ScopedProgramFolder.h"

namespace libtest {

// The program's text table as the dialogs' text source.
inline bool TableText(int number, CString* out) {
  char text[128];
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

// A system symbol file of strokes (record kinds 1 and 2 make a plus; the count of
// strokes and their length vary the picture).
inline std::string StrokeSymbolFile(float length, int strokes = 2) {
  CSymbolItem s;
  s.m_kind = CSymbolItem::kKindSystem;
  s.m_count = static_cast<int16_t>(strokes);
  for (int i = 0; i < strokes; ++i) {
    const int16_t kind = static_cast<int16_t>(i % 2 + 1);
    const float a = length / static_cast<float>(i / 2 + 1);
    std::memcpy(s.m_records[i], &kind, 2);
    std::memcpy(s.m_records[i] + 4, &a, 4);
  }
  std::vector<uint8_t> bytes = s.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

// A line style of a solid centre line and a zigzag beside it; the zigzag's unit
// length varies the picture.
inline std::string LineStyleFile(float unit = 0.2f) {
  uint8_t data[CDashPattern::kDataSize] = {};
  data[4] = 2;
  CDashPattern::StoreComponent(data, 0, DashComponent{kDashSolid, 0, 0, 0});
  CDashPattern::StoreComponent(data, 1, DashComponent{kDashZigzag, 0.3f, unit, 0.15f});
  return std::string(reinterpret_cast<const char*>(data), sizeof data);
}

// A user line type of one zigzag polyline over a baseline of `period`, in its file form.
inline std::string ZigLineTypeFile(float period = 2.0f) {
  CLineTypeItem item;
  LineTypePrimitive zig;
  zig.type = 8;
  zig.count = 3;
  zig.points = {{0, 0}, {period / 2, period / 2}, {period, 0}};
  zig.period = period;
  zig.top = period / 2;
  item.SetMotif({zig}, FPoint{0, 0}, FPoint{period, 0});
  std::vector<uint8_t> bytes = item.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

// A file's bytes, empty when it is missing.
inline std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A click on a tree item's label, as a user chooses it.
inline void ClickTreeLabel(CShellFolderTree& tree, HTREEITEM item) {
  RECT r{};
  *reinterpret_cast<HTREEITEM*>(&r) = item;
  ASSERT_TRUE(tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  uitest::ClickAt(tree.m_hWnd, r.left + 6, (r.top + r.bottom) / 2);
}

// The file item of that name right below the tree's root; null when there is none.
inline HTREEITEM TreeFile(CShellFolderTree& tree, const char* name) {
  for (HTREEITEM c : tree.GetFileChildren(tree.GetRootItem())) {
    if (tree.GetItemText(c) == name) return c;
  }
  return nullptr;
}

// One message a control sent to its owner.
struct Sent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window that records every WM_USER and WM_APP message it receives.
class OwnerWindow : public CWnd {
 public:
  bool Open(const CRect& r = CRect(100, 100, 500, 400)) {
    return CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
  }
  ~OwnerWindow() override {
    if (m_hWnd) DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER && message < 0xC000) {
      sent.push_back({message, wParam, lParam});
      if (answer) return answer(message, wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<Sent> Of(UINT message) const {
    std::vector<Sent> out;
    for (const Sent& s : sent) {
      if (s.message == message) out.push_back(s);
    }
    return out;
  }
  std::vector<Sent> sent;
  // Answers the logged messages when set.
  std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    ASSERT_TRUE(owner.Open());
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  OwnerWindow owner;
};

}  // namespace libtest
