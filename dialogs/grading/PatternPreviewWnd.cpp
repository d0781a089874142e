// The pattern preview window; see PatternPreviewWnd.h.
#include "dialogs/grading/PatternPreviewWnd.h"

#include <algorithm>

#include "base/BoundBox.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "control/ControllerMessages.h"
#include "studio/StudioController.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "pattern/PatternBounds.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"
#include "platform/ui/App.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace {

// In world units, added on each side of the whole pattern. It also gives an empty pattern a window
// with a size, from -10 to 10 both ways.
constexpr float kBoundsMargin = 10.0f;
// These scale the world window, not the picture, so the factor below 1 zooms in. One step in and
// one out leave 0.9 * 1.1 = 0.99 of the window.
constexpr float kWheelIn = 0.9f, kWheelOut = 1.1f;
constexpr UINT kReplyMessage = WM_USER + 100;

}  // namespace

BEGIN_MESSAGE_MAP(CPatternPreviewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(kReplyMessage, OnReply)
  ON_COMMAND_RANGE(CPatternPreviewWnd::kZoomBox, CPatternPreviewWnd::kWholePattern, OnZoomCommand)
END_MESSAGE_MAP()

CPatternPreviewWnd::CPatternPreviewWnd() : m_painter(std::make_unique<CDevicePainter>()) {}
CPatternPreviewWnd::~CPatternPreviewWnd() = default;

// Decides who gets the mouse: while one of these four commands is the controller's current script,
// clicks and moves are forwarded to it, and a left click starts no pan.
bool CPatternPreviewWnd::GradingCommandRunning() {
  const CCommandScript* script = g_designController.GetCurrentScript();
  if (script == nullptr) return false;
  const int16_t id = script->GetCommandId();
  return id == 14803 || id == 14804 || id == 14806 || id == 14807;
}

void CPatternPreviewWnd::SetWorldWindow(const WorldRect& world) {
  m_world = world;
  ApplyMapping();
}

// Sets the mapping without invalidating anything, so OnPaint can call it for the current client
// size without causing another paint.
void CPatternPreviewWnd::SetTransform() {
  CRect client;
  if (m_hWnd != nullptr) GetClientRect(&client);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  m_painter->SetMapping(0, &device, &m_world);
}

void CPatternPreviewWnd::ApplyMapping() {
  SetTransform();
  if (m_hWnd == nullptr) return;
  // The window's place in the parent is drawn again, background and all.
  CRect place;
  GetWindowRect(&place);
  if (CWnd* parent = GetParent()) {
    parent->ScreenToClient(&place);
    parent->InvalidateRect(&place, TRUE);
  }
  InvalidateRect(nullptr, TRUE);
}

// Uses the painter's present mapping, so points must be converted before the world window is
// changed.
void CPatternPreviewWnd::ToWorld(CPoint p, float* x, float* y) const {
  int32_t dx = p.x, dy = p.y;
  m_painter->Convert(0, x, y, &dx, &dy);
}

// Lends the shared controller this window's painter and pattern for the length of one call, then
// puts back the pair it had. The painter has a DC only while the call runs, and it is detached
// before the CClientDC ends so that no dead DC stays behind. Without a window the call still runs,
// with no DC attached here.
template <typename Call>
void CPatternPreviewWnd::WithController(Call call) {
  CPatternData* pattern = g_designController.GetPatternData();
  CElementPainter* painter = g_designController.GetPainter();
  m_painter->m_window = this;
  g_designController.SetPainter(m_painter.get());
  g_designController.AttachPatternData(m_pattern);
  if (m_hWnd != nullptr) {
    CClientDC dc(this);
    m_painter->AttachDC(&dc);
    call();
    m_painter->AttachDC(nullptr);
  } else {
    call();
  }
  g_designController.SetPainter(painter);
  g_designController.AttachPatternData(pattern);
}

void CPatternPreviewWnd::Forward(int32_t message, UINT flags, CPoint p) {
  WithController([&] { g_designController.OnViewMessage(message, static_cast<intptr_t>(flags), PackPoint(p.x, p.y)); });
}

BOOL CPatternPreviewWnd::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // The lowest byte is red: 0x102030 gives red 0x30, green 0x20 and blue 0x10.
  const uint32_t back = g_elementFilter.GetBackColor();
  dc->FillSolidRect(&client, RGB(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
  return TRUE;
}

void CPatternPreviewWnd::OnPaint() {
  // Made before the null test because it validates the update region; without it an empty preview
  // would be sent WM_PAINT again and again.
  CPaintDC dc(this);
  if (m_pattern == nullptr) return;
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  SetTransform();
  painter.AttachDC(&dc);
  painter.SetPattern(m_pattern, nullptr);
  m_pattern->DrawPieces(&painter, nullptr, 0, 1);
  m_pattern->DrawSpecialElements(&painter, 0);
  painter.AttachDC(nullptr);
}

// DrawFocusRect inverts pixels, so a second call with the same corners removes the box. The
// corners must therefore not change between drawing and erasing.
void CPatternPreviewWnd::DrawBox() {
  if (m_hWnd == nullptr) return;
  CClientDC dc(this);
  CRect box(m_first, m_second);
  box.NormalizeRect();
  dc.DrawFocusRect(&box);
}

// In the zoom box state, step 0 waits for the first corner, step 1 has it with nothing drawn yet,
// and step 2 has a box on the screen. A second click without a move in between is ignored. After a
// zoom the state stays, ready for another box, until the right button ends it.
void CPatternPreviewWnd::OnButtonDown(UINT flags, int x, int y) {
  if (m_pattern == nullptr) return;
  const CPoint p(x, y);
  if (m_state == kZoomBoxState) {
    if (m_step == 0) {
      m_first = p;
      m_step = 1;
    } else if (m_step == 2) {
      m_second = p;
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      ToWorld(m_first, &x0, &y0);
      ToWorld(m_second, &x1, &y1);
      WorldRect box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
      // At least one world unit each way, so the mapping never gets a window without width or
      // height: 40 to 40.3 becomes 40 to 41.
      if (box.x1 - box.x0 < 1) box.x1 = box.x0 + 1;
      if (box.y1 - box.y0 < 1) box.y1 = box.y0 + 1;
      m_step = 0;
      SetWorldWindow(box);
    }
    return;
  }
  if (GradingCommandRunning()) {
    Forward(kInputLButton, flags, p);
    return;
  }
  m_state = kPanState;
  m_step = 1;
  m_first = p;
}

void CPatternPreviewWnd::OnMove(UINT flags, int x, int y) {
  if (m_pattern == nullptr) return;
  const CPoint p(x, y);
  if (m_state == kZoomBoxState) {
    if (m_step == 1) {
      m_second = p;
      DrawBox();
      m_step = 2;
    } else if (m_step == 2) {
      // Erases the old box while m_second still holds its corner.
      DrawBox();
      m_second = p;
      DrawBox();
    }
    return;
  }
  if (m_state == kPanState) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ToWorld(m_first, &x0, &y0);
    ToWorld(p, &x1, &y1);
    // The window moves against the drag. With 0 to 100 shown over 200 pixels, dragging 20 pixels
    // right is 10 units and gives -10 to 90, which keeps the grabbed point under the cursor.
    WorldRect moved{m_world.x0 - (x1 - x0), m_world.y0 - (y1 - y0), m_world.x1 - (x1 - x0), m_world.y1 - (y1 - y0)};
    SetWorldWindow(moved);
    m_first = p;
  }
  if (GradingCommandRunning()) Forward(kInputMove, flags, p);
}

void CPatternPreviewWnd::OnButtonUp(UINT flags, int x, int y) {
  (void)flags;
  if (m_state != kPanState) return;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ToWorld(m_first, &x0, &y0);
  ToWorld(CPoint(x, y), &x1, &y1);
  SetWorldWindow({m_world.x0 - (x1 - x0), m_world.y0 - (y1 - y0), m_world.x1 - (x1 - x0), m_world.y1 - (y1 - y0)});
  m_state = kIdle;
  m_step = 0;
}

void CPatternPreviewWnd::OnWheel(UINT flags, short delta, CPoint point) {
  (void)flags;
  if (m_pattern == nullptr) return;
  float x = 0, y = 0;
  ToWorld(point, &x, &y);
  const float f = delta > 0 ? kWheelIn : kWheelOut;
  // Scales each edge's distance from the cursor, so the point under it stays put: at 25 in a
  // window of 0 to 100, a step in gives 2.5 to 92.5. Only the sign of delta counts, not its size.
  SetWorldWindow({x + (m_world.x0 - x) * f, y + (m_world.y0 - y) * f, x + (m_world.x1 - x) * f, y + (m_world.y1 - y) * f});
}

BOOL CPatternPreviewWnd::OnMouseWheel(UINT flags, short delta, CPoint screen) {
  // The wheel message brings screen coordinates, unlike the other mouse messages, and ToWorld
  // needs client ones.
  ScreenToClient(&screen);
  OnWheel(flags, delta, screen);
  return TRUE;
}

void CPatternPreviewWnd::OnRightButton(UINT flags, int x, int y) {
  if (m_pattern == nullptr) return;
  if (m_state == kZoomBoxState) {
    // With a box on the screen the first right click only drops that box; the next one leaves the
    // zoom box state.
    if (m_step == 2) {
      DrawBox();
      m_step = 0;
    } else {
      m_state = kIdle;
      m_step = 0;
    }
    return;
  }
  if (GradingCommandRunning()) {
    Forward(kInputRButton, flags, CPoint(x, y));
    return;
  }
  // Any other running script also keeps the menu away, though it gets no click from here.
  if (g_designController.GetCurrentScript() != nullptr || m_hWnd == nullptr) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, kZoomBox, AfxLoadText(kTextZoomBox));
  menu.AppendMenu(MF_STRING, kZoomOut, AfxLoadText(kTextZoomOut));
  menu.AppendMenu(MF_STRING, kWholePattern, AfxLoadText(kTextWholePattern));
  CPoint screen(x, y);
  ClientToScreen(&screen);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CPatternPreviewWnd::OnZoomCommand(UINT id) {
  if (m_pattern == nullptr) return;
  switch (id) {
    case kZoomBox:
      m_state = kZoomBoxState;
      m_step = 0;
      break;
    case kZoomOut: {
      const float w = m_world.x1 - m_world.x0, h = m_world.y1 - m_world.y0;
      // Half the size on each side doubles the window around its centre: 0 to 100 becomes -50 to
      // 150.
      SetWorldWindow({m_world.x0 - w / 2, m_world.y0 - h / 2, m_world.x1 + w / 2, m_world.y1 + h / 2});
      break;
    }
    case kWholePattern: {
      CBoundBox box;
      GetPatternBounds(&box, m_pattern, 0, nullptr);
      if (box.IsEmpty()) box = CBoundBox(0, 0, 0, 0);
      SetWorldWindow({box.xmin - kBoundsMargin, box.ymin - kBoundsMargin, box.xmax + kBoundsMargin, box.ymax + kBoundsMargin});
      break;
    }
    default:
      break;
  }
}

// The groups differ in where lParam goes: begin, dialog and execute pass it as the controller's
// first argument, advance as its second, and the redraw group drops it. Unlisted messages are
// ignored, and the result is 0 in every case.
LRESULT CPatternPreviewWnd::OnControllerMessage(WPARAM wParam, LPARAM lParam) {
  const auto message = static_cast<int32_t>(wParam);
  switch (message) {
    case kInputBegin:
    case kInputDialog:
    case kInputExecute:
      WithController([&] { g_designController.OnViewMessage(message, static_cast<intptr_t>(lParam), 0); });
      break;
    case kInputAdvance:
      WithController([&] { g_designController.OnViewMessage(message, 0, static_cast<intptr_t>(lParam)); });
      break;
    case kInputRedraw:
    case kInputTakeElement:
    case kInputFeedback:
    case kInputWait:
    case kInputAuto:
      WithController([&] { g_designController.OnViewMessage(message, 0, 0); });
      break;
    case kInputComplete:
    case kInputEnd:
      // Posted rather than sent, so the main window handles it after this call has returned;
      // wParam tells it whether the command completed or ended.
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(kReplyMessage, wParam, 0);
      break;
    default:
      break;
  }
  return 0;
}
