/*
 * Turns the digitizer's commands, mouse input and window messages into zooms, pans, picks and
 * repaints of the pattern. A left click is routed by the frame's input mode: without one it pans,
 * in special-area mode it picks corners, and otherwise it places the work or goes to the current
 * view tool. m_areaClicks links the steps of a special-area pick: PickAreaPoint uses it as the
 * corner index, OnLButtonDown advances or resets it, and OnSetCursor shows the pick cursor while
 * it is below 2.
 */
#include "digitizer/DigiView.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "digitizer/DigiFrame.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiGlobals.h"
#include "pattern/Element.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace vektab {

namespace {

void ShowOwnCursor(int id) { ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id))); }

}  // namespace

BOOL CZoomInTool::OnSetCursor(CWnd*, UINT, UINT) {
  ShowOwnCursor(kCursorZoomIn);
  return TRUE;
}

BOOL CPanTool::OnSetCursor(CWnd*, UINT, UINT) {
  ShowOwnCursor(kCursorPan);
  return TRUE;
}

}  // namespace vektab

IMPLEMENT_DYNCREATE(CDigiView, CShellView)

BEGIN_MESSAGE_MAP(CDigiView, CShellView)
  ON_COMMAND_RANGE(27000, 27999, OnViewCommand)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

}  // namespace

COLORREF CDigiView::BackColorOf(const char* value) {
  // Only a number other than 0 makes the drawing dark; what the studio's settings
  // write ("0" white, "1" black) reads the same here.
  char* end = nullptr;
  // strtol stops at the first character that does not fit: "12abc" reads as 12 and gives black,
  // "0x1" reads as 0 and gives white, and "abc" leaves end at value, which the next test turns
  // into white.
  const long number = value != nullptr ? std::strtol(value, &end, 10) : 0;
  if (value == nullptr || end == value) return kWhite;
  return number == 0 ? kWhite : 0;
}

COLORREF CDigiView::ReadBackColor() {
  const std::string ini = std::string(g_folders.Path(CDataFolders::kProgram)) + "/Attribute.ini";
  char value[64] = {};
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, ini.c_str());
  return BackColorOf(value);
}

// The setting is read once per view and the brush is made from it here. OnEraseBkgnd paints with
// the brush while OnSetCursor tests m_backColor, so the two must be changed together.
CDigiView::CDigiView() : m_backColor(ReadBackColor()) { m_backBrush.CreateSolidBrush(m_backColor); }

CDigiView::~CDigiView() = default;

CDigiDoc* CDigiView::GetDigiDoc() const { return dynamic_cast<CDigiDoc*>(GetDocument()); }

CDigiFrame* CDigiView::GetDigiFrame() const { return dynamic_cast<CDigiFrame*>(GetParentFrame()); }

int CDigiView::FitToPattern() {
  if (GetDigiDoc() == nullptr) return 0;
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  FitPattern(client.Width(), client.Height());
  m_secondBox = m_extent;
  // The vertical bar's page is the height.
  if (CScrollBar* vertical = GetFrameBar(1); vertical != nullptr && vertical->GetSafeHwnd() != nullptr) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = client.Height();
    info.nPage = static_cast<UINT>(client.Height());
    info.nPos = 0;
    vertical->SetScrollInfo(&info);
  }
  if (m_hWnd != nullptr) Invalidate();
  return 1;
}

void CDigiView::AdjustBoxToClient(CBoundBox& box) const {
  if (box.xmin > box.xmax) std::swap(box.xmin, box.xmax);
  if (box.ymin > box.ymax) std::swap(box.ymin, box.ymax);
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  if (client.Height() <= 0 || client.Width() <= 0) return;
  const float w = box.xmax - box.xmin;
  const float h = box.ymax - box.ymin;
  const float cx = (box.xmin + box.xmax) / 2;
  const float cy = (box.ymin + box.ymax) / 2;
  const float a = static_cast<float>(client.Width()) / static_cast<float>(client.Height());
  if (h != 0 && w / h > a) {
    box.ymin = cy - h / a / 2 + 50;
    box.ymax = cy + h / a / 2 - 50;
  } else {
    box.xmin = cx - w * a / 2 + 50;
    box.xmax = cx + w * a / 2 - 50;
  }
}

// Searches the shown pieces for the nearest line or curve, then takes one of its ends, which may
// lie far from the click. With a click at (12, 3) and a line from (0, 0) to (100, 0), the line is
// 3 away, below the limit of 10; its first end is about 12.4 away and its last about 88, so (0, 0)
// is stored. The caller advances m_areaClicks after a 0.
int CDigiView::PickAreaPoint(float x, float y) {
  CDigiFrame* frame = GetDigiFrame();
  CPatternData* pattern = GetPattern();
  if (frame == nullptr || pattern == nullptr || m_areaClicks < 0 || m_areaClicks > 1) return 1;
  const float clip[4] = {x - 5, y - 5, x + 5, y + 5};
  m_painter.SetClipBox(clip);
  m_painter.EnableClipBox(1);
  const FPoint click{x, y};
  bool found = false;
  float best = 0;
  FPoint picked{0, 0};
  int32_t pickedPiece = 0;
  CPieceTable& pieces = pattern->GetPieceTable();
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t piece = pieces.GetShownPieceId(i);
    if (!pieces.IsPieceShown(piece)) continue;
    for (int k = 0; k < pattern->GetElementCount(); ++k) {
      CElement* element = pattern->GetElementAt(k);
      CPieceElement* instance = element != nullptr ? element->FindInstance(piece) : nullptr;
      if (instance == nullptr) continue;
      const int16_t type = instance->GetType();
      if (type != 2 && type != 7) continue;
      const CBoundBox& b = instance->GetBox();
      const float box[4] = {b.xmin, b.ymin, b.xmax, b.ymax};
      if (m_painter.ClassifyBox(box) == 2) continue;
      int16_t copied = 0;
      HeapBlock<float> points;
      HeapBlock<void> second;
      if (instance->CopyPoints(&copied, points.out(), second.out()) != 0 || points.get() == nullptr) continue;
      // A type 2 element has two points; for type 7 the count is the first 16-bit value of the
      // second block, and without that block it is 0 and the element is skipped.
      const int count = type == 2 ? 2 : (second.get() != nullptr ? *static_cast<const int16_t*>(second.get()) : 0);
      if (count < 2) continue;
      if (m_painter.DrawPrimitive(type, points.get(), type == 2 ? nullptr : second.get()) == 2) continue;
      const auto* p = reinterpret_cast<const FPoint*>(points.get());
      FPoint nearest = click;
      if (NearestPointOnElement(type, click, p, count, &nearest) == 0) nearest = click;
      float distance = 0;
      CalcDistance(click, nearest, &distance);
      // The first hit must be closer than 10 and later ones strictly closer than the best so far,
      // so of two equally near elements the one met first wins.
      if (!(found ? distance < best : distance < 10)) continue;
      found = true;
      best = distance;
      pickedPiece = piece;
      // The end nearer the click; the second one on a tie.
      float toFirst = 0, toLast = 0;
      CalcDistance(click, p[0], &toFirst);
      CalcDistance(click, p[count - 1], &toLast);
      picked = toFirst < toLast ? p[0] : p[count - 1];
    }
  }
  // Clipping is switched off before the result is tested, so that neither a refusal nor a hit
  // leaves the painter clipped to the small pick box.
  m_painter.EnableClipBox(0);
  if (!found) return 1;
  if (m_areaClicks == 1) {
    const FPoint& first = frame->m_targetCorner[0];
    // Both coordinates must be within 0.05 to count as the same point: with the first at (100,
    // 100), a pick of (100.04, 99.97) is refused and (100.1, 100) is taken.
    if (std::fabs(first.x - picked.x) <= 0.05f && std::fabs(first.y - picked.y) <= 0.05f) return 1;
  }
  frame->m_targetCorner[m_areaClicks] = picked;
  frame->SetCurrentPieceId(pickedPiece);
  return 0;
}

void CDigiView::OnDraw(CDC* dc) {
  CShellView::OnDraw(dc);
  CDigiFrame* frame = GetDigiFrame();
  if (frame == nullptr || dc == nullptr || GetPattern() == nullptr) return;
  CDC* held = m_painter.GetDC();
  // The painter borrows this DC for the element in progress, drawn after the pattern so that it
  // lies on top, and then gets its former DC back because dc belongs to the current paint.
  m_painter.AttachDC(dc);
  frame->DrawElementInProgress(m_painter);
  m_painter.AttachDC(held);
}

void CDigiView::OnViewCommand(UINT id) {
  // Every id from 27000 to 27999 drops the current tool, including ids with no case below. Zoom in
  // and pan then install a tool that stays for the mouse, while display all and zoom out use one
  // that ends with its block.
  SetViewTool(nullptr);
  switch (id) {
    case vektab::kCommandZoomIn: SetViewTool(std::make_unique<vektab::CZoomInTool>(this)); break;
    case vektab::kCommandRedraw:
      Invalidate();
      UpdateWindow();
      break;
    case vektab::kCommandDisplayAll: {
      vektab::CZoomAllTool tool(this);  // its command ran as it was made
      break;
    }
    case vektab::kCommandPan: SetViewTool(std::make_unique<vektab::CPanTool>(this)); break;
    case vektab::kCommandZoomOut: {
      vektab::CZoomOutTool tool(this);
      break;
    }
    default: break;
  }
}

void CDigiView::OnLButtonDown(UINT flags, CPoint p) {
  CDigiFrame* frame = GetDigiFrame();
  if (frame == nullptr || frame->m_inputMode <= 0) {
    // No input mode wants the click: it pans at once.
    if (GetViewTool() == nullptr) SetViewTool(std::make_unique<vektab::CPanTool>(this));
    ToolButtonDown(flags, p);
    return;
  }
  // Special area: two picks on an outline, then the direction question.
  if (frame->m_inputMode == CDigiFrame::kModeSpecialArea) {
    if (m_areaClicks >= 2) return;
    float x = 0, y = 0;
    int32_t dx = p.x, dy = p.y;
    m_painter.Convert(0, &x, &y, &dx, &dy);
    if (PickAreaPoint(x, y) != 0) return;
    if (++m_areaClicks < 2) return;
    const int answer = MessageBox(DigitText(56063).GetString(), DigitText(951).GetString(), MB_YESNO | MB_ICONQUESTION) == IDYES ? 0 : 1;
    // A result of 1 keeps the count at 2, so further clicks in this mode are ignored by the first
    // test; any other result clears both corners and the count, and picking starts again.
    if (frame->PickSection(answer) == 1) {
      frame->SayPrompt(56009);
    } else {
      m_areaClicks = 0;
      frame->m_targetCorner[0] = frame->m_targetCorner[1] = {CDigiFrame::kUnset, CDigiFrame::kUnset};
    }
    return;
  }
  // In free input and on-part input the first click places the work.
  if (frame->m_inputMode != CDigiFrame::kModeSpecialArea && !frame->CornerSet(frame->m_targetCorner[0])) {
    float x = 0, y = 0;
    int32_t dx = p.x, dy = p.y;
    m_painter.Convert(0, &x, &y, &dx, &dy);
    frame->OnViewClick(FPoint{x, y});
    return;
  }
  // The input modes take their clicks with the tablet input.
  if (!ToolButtonDown(flags, p)) CView::OnLButtonDown(flags, p);
}

void CDigiView::OnLButtonUp(UINT flags, CPoint p) {
  if (!ToolButtonUp(flags, p)) CView::OnLButtonUp(flags, p);
}

void CDigiView::OnMouseMove(UINT flags, CPoint p) {
  if (!ToolMouseMove(flags, p)) CView::OnMouseMove(flags, p);
}

void CDigiView::OnRButtonDown(UINT flags, CPoint p) {
  if (!ToolRightButton(flags, p)) CView::OnRButtonDown(flags, p);
}

BOOL CDigiView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (ToolSetCursor(window, hitTest, message)) return TRUE;
  CDigiFrame* frame = GetDigiFrame();
  // A tool's cursor goes first. A black background (0) takes kCursorAreaDark here and a white one
  // (0xFFFFFF) kCursorAreaLight.
  if (frame != nullptr && frame->m_inputMode == CDigiFrame::kModeSpecialArea && m_areaClicks < 2) {
    ::SetCursor(::LoadCursor(AfxGetInstanceHandle(),
                             MAKEINTRESOURCE(m_backColor < 0x800000 ? vektab::kCursorAreaDark : vektab::kCursorAreaLight)));
    return TRUE;
  }
  return CView::OnSetCursor(window, hitTest, message);
}

BOOL CDigiView::OnEraseBkgnd(CDC* dc) {
  if (dc == nullptr) return TRUE;
  CRect client;
  GetClientRect(&client);
  dc->FillRect(&client, &m_backBrush);
  return TRUE;
}

// The whole pattern is fitted anew after the base has handled the size, so a resize drops the
// current zoom and pan.
void CDigiView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  FitToPattern();
}
