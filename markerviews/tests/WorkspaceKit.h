// What the workspace's tests share: a view and a frame port that record what the
// workspace asks, a plain parent window, and option files written as the dialogs and
// commands write them.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/StylePieceList.h"
#include "markerviews/MarkerPorts.h"
#include "platform/ui/Wnd.h"

namespace wstest {

// Test doubles keep what the workspace asks of them in public fields, and fields a test sets
// beforehand, such as bed, allow, columns and sizes, are the answers it gets. The writers store
// option files in whichever Par folder g_folders names at that moment, so they belong after the
// temporary folder is set up and before LoadOptions.
class RecordingView : public CMarkerViewPort {
 public:
  CWnd* GetPortWindow() override { return nullptr; }
  CDevicePainter* TakePortPainter() override { return nullptr; }
  CDevicePainter* GetPortPainter() override { return nullptr; }
  void ReleasePortPainter() override {}
  int GetPortBed() const override { return bed; }
  void SetPortBed(int b) override { bed = b; }
  void FitPort(int mode) override { calls.push_back("fit " + std::to_string(mode)); }
  void RedrawPort() override { calls.push_back("redraw"); }
  void SetPortCursor(int kind) override { cursor = kind; }
  bool CanStartCommand(int flags) override {
    asked = flags;
    return allow;
  }
  // The -1 tells a call that never came from one that passed 0.
  int bed = 1, cursor = -1, asked = -1;
  bool allow = true;
  std::vector<std::string> calls;
};

class RecordingFrame : public CMarkerFramePort {
 public:
  void SetMainTitle(const char* t) override { title = t; }
  void GetPartTableColumns(CStylePieceList& out) override {
    out.RemoveAll();
    for (CStylePiece* p : columns) out.Add(p);
  }
  void GetPartTableSizes(std::vector<int32_t>& out) override { out = sizes; }
  void HideQuickBar() override { ++hidden; }
  void SetQuickBarStyleCount(int count) override { styleCount = count; }
  std::string title;
  std::vector<CStylePiece*> columns;
  std::vector<int32_t> sizes;
  int hidden = 0, styleCount = -1;
};

class ParentWindow : public CWnd {
 public:
  bool Open() { return CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0) != FALSE; }
  // A parent that was never opened has no handle, so there is nothing to destroy.
  ~ParentWindow() override {
    if (m_hWnd) DestroyWindow();
  }
};

// The name goes without its ending: ReadWriteParFile adds ".par" itself.
inline std::string ParPath(const char* name) { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name; }

inline void WriteWord(const char* name, int16_t value) {
  ReadWriteParFile(2, ParPath(name).c_str(), nullptr, 0, nullptr, 0, 0, &value, 1);
}

// The bits are copied, not converted: 1.0f is stored as the word 0x3F800000, and three values make
// a file of 12 bytes.
inline void WriteFloats(const char* name, std::vector<float> values) {
  std::vector<int32_t> words(values.size());
  std::memcpy(words.data(), values.data(), values.size() * sizeof(float));
  ReadWriteParFile(2, ParPath(name).c_str(), words.data(), static_cast<int16_t>(words.size()), nullptr, 0, 0, nullptr, 0);
}

}  // namespace wstest
