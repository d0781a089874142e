#include "studio/ViewPickLoop.h"

#include "formula/CommandContext.h"
#include "platform/ui/Message.h"
#include "studio/VekView.h"

namespace {

// The world length of `pixels` of the view.
float WorldLength(CVekView& view, int pixels) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  view.GetPainter().ViewToWorld(0, 0, &x0, &y0);
  view.GetPainter().ViewToWorld(pixels, 0, &x1, &y1);
  return x1 > x0 ? x1 - x0 : x0 - x1;
}

}  // namespace

CViewPickLoop::CViewPickLoop(CCommandContext& context, CVekView& view, int pixels)
    : CContextPickPort(context, WorldLength(view, pixels)), m_view(view) {}

bool CViewPickLoop::WaitMessage(PickMessage& message) {
  MSG m;
  for (;;) {
    if (::GetMessage(&m, nullptr, 0, 0) <= 0) {
      // The program is ending: the outer loop must see the quit too.
      ::PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    const bool view = m.hwnd == m_view.GetSafeHwnd();
    if (view && (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MOUSEMOVE)) {
      const int x = static_cast<int16_t>(LOWORD(m.lParam)), y = static_cast<int16_t>(HIWORD(m.lParam));
      m_view.GetPainter().ViewToWorld(x, y, &message.world.x, &message.world.y);
      message.kind = m.message == WM_LBUTTONDOWN   ? PickMessage::kLeftDown
                     : m.message == WM_RBUTTONDOWN ? PickMessage::kRightDown
                                                   : PickMessage::kMove;
      return true;
    }
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
}
