// The display without a screen: a fixed screen size; input comes from tests
// (UiInput), pictures stay with the windows (WindowPicture).
#pragma once
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/ui/Display.h"

class CHeadlessDisplay : public CDisplay {
 public:
  const char* Name() const override { return "headless"; }
  CRect ScreenRect() const override { return CRect(0, 0, 1280, 1024); }
  // What reached the screen, once asked to keep it: the presented rectangles of
  // top-level windows, in order (tests read and clear them).
  struct SPresented {
    HWND window;
    CRect rect;
  };
  void KeepPresented(bool keep) {
    std::lock_guard<std::mutex> hold(m_presentLock);
    m_keep = keep;
    m_presented.clear();
  }
  void Present(HWND window, const CRect& rect) override {
    std::lock_guard<std::mutex> hold(m_presentLock);
    if (m_keep) m_presented.push_back({window, rect});
  }
  // A tray host stands in when a test asks for one; the icons it holds are the
  // notification area's (TrayIcons()).
  void SetTrayHost(bool present) { m_trayHost = present; }
  bool HasTrayHost() override { return m_trayHost; }
  bool ShowTrayIcon(HWND, UINT, const SIconPicture&, const CString&) override { return m_trayHost; }
  std::vector<SPresented> TakePresented() {
    std::lock_guard<std::mutex> hold(m_presentLock);
    return std::exchange(m_presented, {});
  }

 private:
  std::mutex m_presentLock;
  bool m_keep = false;
  std::atomic<bool> m_trayHost{false};
  std::vector<SPresented> m_presented;
};
