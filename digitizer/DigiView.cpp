#include "digitizer/DigiView.h"

#include <cstdlib>
#include <string>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "digitizer/ChildFrame.h"
#include "digitizer/DigiDoc.h"
#include "platform/gdi/DC.h"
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

void CDigiView::OnViewCommand(UINT id) {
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

void CDigiView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  FitToPattern();
}
