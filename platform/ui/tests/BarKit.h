// What the bar tests share: a frame with a menu bar stand-in, three tool bars (two in
// one row at the top, one at the left), a status bar, a resizable bar at the bottom
// and a static splitter of two panes, with commands, prompts, tips and update handlers.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/SizingBar.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolImages.h"
#include "platform/ui/View.h"

namespace bartest {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A pane of the splitter: a plain coloured view.
class TPane : public CView {
  DECLARE_DYNCREATE(TPane)
 public:
  void OnDraw(CDC* dc) override {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, GetDlgCtrlID() % 2 ? RGB(235, 240, 250) : RGB(250, 250, 245));
  }
};

// The menu bar's place: a bar of fixed height at the very top (the menu bar itself is
// another part of the shell).
class TMenuBarStandIn : public CControlBar {
 public:
  static constexpr int kHeight = 20;
  using CWnd::Create;
  BOOL Create(CWnd* parent) { return CreateBar(nullptr, "menu", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, parent, 0xE8F0); }
  CSize CalcFixedLayout(BOOL stretch, BOOL) override { return CSize(stretch ? 32767 : 0, kHeight); }
  void DoPaint(CDC* dc) override {
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    dc->TextOut(8, 3, CString("File   Edit   View   Help"));
  }
};

// Command ids of the bars.
inline constexpr UINT kUndo = 201, kRedo = 202, kGrid = 203;
inline constexpr UINT kLine = 301, kCurve = 302, kOrphan = 61500;  // no handler anywhere
inline constexpr UINT kLongTip = 204, kFullTip = 900;
// Past the frame's command range: the first has an update handler only, the second
// no handler at all.
inline constexpr UINT kPaneCoords = 61502, kPaneIdle = 61501;
inline constexpr UINT kFileBarId = 0xE810, kEditBarId = 0xE811, kToolsBarId = 0xE812, kKeyInId = 125;

// A tool bar and its buttons (0: a separator).
struct SBarButtons {
  CToolBar* bar;
  std::vector<UINT> ids;
};
// The three tool bars of the test frames: "File" and "Edit" in one row at the top,
// "Tools" at the left, each with grippers, tips, prompts and these images (the frame
// has docking enabled).
inline BOOL DockThreeToolBars(CFrameWnd* frame, CCommandImages* images, const SBarButtons& file, const SBarButtons& edit,
                              const SBarButtons& tools) {
  const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY;
  const struct {
    const SBarButtons& b;
    DWORD side;
    UINT id;
    const char* name;
  } bars[] = {{file, CBRS_TOP, kFileBarId, "File"}, {edit, CBRS_TOP, kEditBarId, "Edit"}, {tools, CBRS_LEFT, kToolsBarId, "Tools"}};
  for (const auto& b : bars) {
    if (!b.b.bar->Create(frame, style | b.side, b.id) || !b.b.bar->SetButtons(b.b.ids.data(), static_cast<int>(b.b.ids.size())))
      return FALSE;
    b.b.bar->SetWindowText(b.name);
    b.b.bar->SetSizes(CSize(23, 22), CSize(16, 16));
    b.b.bar->SetCommandImages(images);
    b.b.bar->EnableDocking(CBRS_ALIGN_ANY);
  }
  frame->DockControlBar(file.bar);
  frame->RecalcLayout();
  // The edit bar goes into the file bar's row, right of it.
  CRect r;
  file.bar->GetWindowRect(&r);
  r.OffsetRect(r.Width() + 1, 0);
  frame->DockControlBar(edit.bar, AFX_IDW_DOCKBAR_TOP, &r);
  frame->DockControlBar(tools.bar);
  return TRUE;
}

// Plain 16 x 16 images for the bars' commands: a dark square with the command's last
// digit of rows in a colour, enough to tell them apart on a picture.
inline void MakeBarImages(CCommandImages* images, const UINT* ids, size_t count) {
  std::string text = "size 16 16\ncolour . clear\ncolour k 303030\ncolour b 4070C0\n";
  for (size_t n = 0; n < count; ++n) {
    const UINT id = ids[n];
    text += "image " + std::to_string(id) + " x\n";
    for (int y = 0; y < 16; ++y) {
      std::string row(16, '.');
      for (int x = 2; x < 14; ++x) {
        if (y >= 2 && y < 14) row[static_cast<size_t>(x)] = (y - 2 < static_cast<int>(id % 10) + 1) ? 'b' : 'k';
      }
      text += row + "\n";
    }
    text += "end\n";
  }
  SToolImageSet set;
  SToolImageError error;
  if (!ParseToolImages(text.data(), text.size(), &set, &error)) return;
  images->m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 16, 4);
  for (size_t i = 0; i < set.images.size(); ++i) {
    std::vector<uint32_t> rgb = set.images[i].pixels;
    for (uint32_t& p : rgb) {
      if (p == kToolImageClear) p = 0xFF00FF;
    }
    images->m_images.AddPixels(rgb, 16, 16, RGB(255, 0, 255));
    images->m_index[set.images[i].id] = static_cast<int>(i);
  }
}

class TFrame : public CFrameWnd {
 public:
  TMenuBarStandIn m_menu;
  CStatusBar m_status;
  CToolBar m_fileBar, m_editBar, m_toolsBar;
  CSizingControlBar m_keyIn;
  CSplitterWnd m_splitter;
  CCommandImages m_images;
  bool m_withKeyIn = false;

  void MakeImages() {
    static const UINT ids[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, kUndo, kRedo, kGrid, kLongTip, kFullTip, kLine, kCurve, kOrphan};
    MakeBarImages(&m_images, ids, sizeof ids / sizeof ids[0]);
  }

  BOOL Build(bool withKeyIn) {
    m_withKeyIn = withKeyIn;
    if (!Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, 0, nullptr)) return FALSE;
    if (!m_menu.Create(this)) return FALSE;
    static const UINT panes[] = {ID_SEPARATOR, kPaneCoords, kPaneIdle};
    if (!m_status.Create(this) || !m_status.SetIndicators(panes, 3)) return FALSE;
    m_status.SendMessage(SB_SETMINHEIGHT, 22);
    EnableDocking(CBRS_ALIGN_ANY);
    MakeImages();
    if (!DockThreeToolBars(this, &m_images, {&m_fileBar, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_SAVE}},
                           {&m_editBar, {kUndo, kRedo, kGrid, kLongTip, kFullTip}}, {&m_toolsBar, {kLine, kCurve, kOrphan}}))
      return FALSE;
    m_toolsBar.SetButtonStyle(0, TBBS_CHECKGROUP);
    m_toolsBar.SetButtonStyle(1, TBBS_CHECKGROUP);
    if (withKeyIn) {
      if (!m_keyIn.Create("m_KeyBoardBar", this, CSize(186, 100), TRUE, kKeyInId, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return FALSE;
      m_keyIn.SetBarStyle(m_keyIn.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
      m_keyIn.EnableDocking(CBRS_ALIGN_ANY);
      DockControlBar(&m_keyIn, AFX_IDW_DOCKBAR_BOTTOM);
    }
    if (!m_splitter.CreateStatic(this, 1, 2)) return FALSE;
    if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(TPane), CSize(200, 0), nullptr)) return FALSE;
    if (!m_splitter.CreateView(0, 1, RUNTIME_CLASS(TPane), CSize(0, 0), nullptr)) return FALSE;
    RecalcLayout();
    return TRUE;
  }

  void GetMessageString(UINT id, CString& message) const override {
    switch (id) {
      case ID_FILE_NEW: message = "Makes a new pattern\nNew"; return;
      case ID_FILE_OPEN: message = "Opens a pattern\nOpen"; return;
      case ID_FILE_SAVE: message = "Saves the pattern\nSave"; return;
      case kUndo: message = "Takes the last step back\nUndo"; return;
      case kRedo: message = "Does the step again\nRedo"; return;
      case kGrid: message = "Shows the grid\nGrid"; return;
      case kLongTip: message = CString("Long\n") + CString(std::string(100, 'x').c_str()); return;
      default: CFrameWnd::GetMessageString(id, message);
    }
  }

  void OnCmd(UINT id) { Log().push_back("cmd:" + std::to_string(id)); }
  void OnUpdateRedo(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnUpdateGrid(CCmdUI* ui) { ui->SetCheck(1); }
  void OnUpdateCoords(CCmdUI* ui) { ui->SetText("12.50, 3.00"); }
  // A handler that fills the whole tip buffer and leaves no terminator.
  BOOL OnFullTip(UINT, NMHDR* nm, LRESULT* result) {
    auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(nm);
    std::fill(std::begin(tt->szText), std::end(tt->szText), 'y');
    *result = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

// The rectangle of a window in the frame's client coordinates.
inline CRect RectIn(CWnd* frame, HWND h) {
  CRect r;
  ::GetWindowRect(h, &r);
  frame->ScreenToClient(&r);
  return r;
}

}  // namespace bartest
