// The construction-step player; see StepPlayerDlg.h.
#include "dialogs/player/StepPlayerDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/CommandTable.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "control/InputController.h"
#include "dialogs/size/SizeTableDlg.h"
#include "dialogs/size/SizeTableModel.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "dialogs/tool/SizeSelectDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "formula/PatternModel.h"
#include "formula/ToolParamRecord.h"
#include "base/SysAttr.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "studio/StyleFile.h"

namespace {

// Numbers of entries in the text table, read through Text().
constexpr int kTextSizeStep = 19001;     // the command name of a size-table step
constexpr int kTextDialogInput = 19002;
constexpr int kTextClickInput = 19003;
constexpr int kTextEndInput = 19004;
constexpr int kTextListInput = 19005;
constexpr int kTextOtherInput = 19006;
constexpr int kTextApply = 19007;
constexpr int kTextPastEnd = 19008;
constexpr int kTextSaveBefore = 19009;
constexpr int kTextNoSizes = 19011;
constexpr int kTextDeleteCurrent = 19012;
constexpr int kTextDeleteToEnd = 19013;
constexpr int kTextAtFirst = 19014;
constexpr int kTextCaption = 19015;
constexpr int kTextStepInUse = 19016;
constexpr int kTextReplace = 40902;
// HandOver tries the file names Pat0.pa_ to Pat9999.pa_ and gives up after that.
constexpr int kHandOverNames = 10000;
// Longest row text OnApplyInput writes into a record; what lies beyond it is cut off.
constexpr int kMaxRowText = 255;
constexpr int16_t kHighlightColour = 3;

// The menu table: popup position or 99999, command or 99999, text number.
constexpr int32_t kNone = 99999;
// A row with a popup position labels a top-level menu, a row with a command number labels that
// entry and also gives the tool bar button of the same number its tip. The last row, with no
// position and no command, ends the loop in OnInitDialog, so new rows go before it.
constexpr int32_t kMenuTable[][3] = {
    {0, kNone, 1001},     {kNone, 32851, 1003}, {kNone, 32872, 1004}, {kNone, 32873, 1005},
    {kNone, 32874, 1251}, {kNone, 32852, 1015}, {1, kNone, 1252},     {kNone, 32876, 1253},
    {kNone, 32875, 1254}, {2, kNone, 1051},     {kNone, 32877, 1255}, {kNone, 32878, 1256},
    {3, kNone, 1257},     {kNone, 32853, 1258}, {kNone, 32854, 1259}, {kNone, 32855, 1260},
    {kNone, 32856, 1261}, {kNone, 32858, 1262}, {kNone, 32859, 1263}, {kNone, 32857, 1264},
    {kNone, kNone, kNone},
};

// The buffer starts zeroed, so a number for which the query writes nothing gives an empty string.
// The result is a temporary: a pointer taken with GetString() lasts only to the end of the full
// expression it is used in.
CString Text(int number) {
  char text[512] = {};
  g_textTable.Query(1, number, text);
  return text;
}

void Tell(int number) { AfxMessageBox(Text(number).GetString(), MB_OK); }
bool Ask(int number) { return AfxMessageBox(Text(number).GetString(), MB_YESNO | MB_ICONQUESTION) == IDYES; }
// The format must hold exactly one %s, for the path; a message longer than the buffer is cut.
void TellPath(const char* format, const CString& path) {
  char text[1200];
  std::snprintf(text, sizeof text, format, path.GetString());
  AfxMessageBox(text, MB_OK);
}

// Only the path is lowered, so ext must be given in lower case: "A.PAC" matches ".pac", but
// nothing would match ".PAC".
bool HasExtension(const CString& path, const char* ext) {
  const std::string p = path.GetString();
  const size_t n = std::strlen(ext);
  if (p.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(p[p.size() - n + i])) != ext[i]) return false;
  return true;
}

// Only '/' separates folders here. "a/b/x" gives "a/b", a bare "x" gives ".", and "/x" gives an
// empty string, to which HandOver adds "/Pat0.pa_" and so still gets a path in the root.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// False means the file could not be opened, and out is then left as it was. An empty file gives
// true with no bytes, so callers check the size before they look inside.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Replaces the whole file. A stream that did not open is already in the failed state, so the one
// test at the end covers both opening and writing.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The rows the list shows for a record, in order: its texts, which Apply writes back,
// or the one row of a dialog input.
std::vector<std::string> RowsOf(const CConstructionRecord& record) {
  std::vector<std::string> rows;
  // An absent text still takes a row, an empty one, so that row r stays text r when OnApplyInput
  // writes the rows back by position.
  const auto add = [&](const CRecordText& t) { rows.push_back(t ? *t : std::string()); };
  switch (record.GetTypeCode()) {
    case kRecordPoint:
    case kRecordAuxPoint: {
      const auto& r = static_cast<const CPointRecord&>(record);
      for (int i = 0; i < r.GetCount(); ++i) add(r.GetText(i));
      break;
    }
    case kRecordElementPick: {
      const auto& r = static_cast<const CElementPickRecord&>(record);
      for (int i = 0; i < r.GetTextCount(); ++i) add(r.GetText(i));
      break;
    }
    case kRecordTextInput: {
      const auto& r = static_cast<const CTextInputRecord&>(record);
      for (int i = 0; i < r.GetCount(); ++i) add(r.GetText(i));
      break;
    }
    case kRecordTwoPoint: {
      const auto& r = static_cast<const CTwoPointRecord&>(record);
      add(r.GetText(0));
      add(r.GetText(1));
      break;
    }
    // This row is only a label to double-click: the values behind it are a binary block, edited in
    // the tool's own dialog and never read from the row's text.
    case kRecordToolParam: rows.push_back(Text(kTextDialogInput).GetString()); break;
    // Clicks, step ends, element lists and unknown kinds show no rows, and so have nothing to
    // select or apply.
    default: break;
  }
  return rows;
}

}  // namespace

// ---- the controller bound to the copy, given back afterwards

class CStepPlayerDlg::Binding {
 public:
  // While a Binding lives, the shared controller draws into the preview, works on the copy and
  // uses the player's size list. What it had before is kept here first. The copy is attached as a
  // plain pointer, so m_copy must not be replaced before the Binding ends.
  explicit Binding(CStepPlayerDlg& dlg) : m_dlg(dlg), m_controller(*dlg.m_controller) {
    m_painter = m_controller.GetPainter();
    m_data = m_controller.GetModel() != nullptr ? m_controller.GetModel()->GetPatternData() : nullptr;
    m_sizes.Copy(m_controller.GetSizeList());
    m_controller.SetPainter(&dlg.m_preview.GetPainter());
    m_controller.AttachPatternData(dlg.m_copy.get());
    m_controller.SetSizeList(dlg.m_sizeList);
  }
  // Runs on each way out of the scope, early returns included, so the studio gets its own painter,
  // pattern and sizes back. The closing Refresh also clears the highlight: a new highlight must be
  // set after the Binding has ended.
  ~Binding() {
    m_controller.SetPainter(m_painter);
    m_controller.AttachPatternData(m_data);
    m_controller.SetSizeList(m_sizes);
    m_dlg.Refresh();
  }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 private:
  CStepPlayerDlg& m_dlg;
  CInputController& m_controller;
  CElementPainter* m_painter;
  CPatternData* m_data;
  CIntArray m_sizes;
};

BEGIN_MESSAGE_MAP(CStepPreview, CPiecePreview)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStepPreview::Highlight(const CGeoRef& element) {
  m_highlight = element;
  if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
}

// The base class paints the piece first, and the highlight is drawn over it through a client
// context of its own. Without a highlighted element or a shown box, the base picture is all there
// is.
void CStepPreview::OnPaint() {
  CPiecePreview::OnPaint();
  const uint16_t n = CGeometryEngine::GetComponentCount(m_highlight);
  if (n == 0 || GetShownBox().IsEmpty()) return;
  CClientDC dc(this);
  CDevicePainter& painter = GetPainter();
  painter.m_window = this;
  painter.AttachDC(&dc);
  CRect client;
  GetClientRect(&client);
  const CBoundBox& box = GetShownBox();
  // The client area is mapped to the box the base class reports as shown, so that the highlight
  // falls on the lines it belongs to.
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
  painter.SetMapping(0, &device, &world);
  // Components are numbered from 1. One that cannot be turned into a shape is passed over and the
  // others are still drawn.
  for (uint16_t k = 1; k <= n; ++k) {
    CShape shape;
    if (g_geometry.StoreIntoShape(g_geometry.GetComponents(m_highlight, k, k), shape) != 0) continue;
    shape.m_colour = kHighlightColour;
    painter.DrawShape(&shape, 2, nullptr);
  }
  // The painter outlives this function and the context does not, so it is taken off again before
  // dc goes.
  painter.AttachDC(nullptr);
}

IMPLEMENT_DYNAMIC(CStepPlayerDlg, CDialog)

BEGIN_MESSAGE_MAP(CStepPlayerDlg, CDialog)
  ON_COMMAND_RANGE(32851, 32878, OnCommandRange)
  ON_BN_CLICKED(CStepPlayerDlg::kApply, OnApplyInput)
  ON_CBN_SELCHANGE(CStepPlayerDlg::kInputCombo, OnInputSelChange)
  ON_NOTIFY(NM_DBLCLK, CStepPlayerDlg::kInputList, OnListDblClk)
  ON_NOTIFY(NM_CLICK, CStepPlayerDlg::kInputList, OnListClick)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
END_MESSAGE_MAP()

CStepPlayerDlg::CStepPlayerDlg(CWnd* parent)
    : CDialog(IDD, parent), m_copy(std::make_unique<CStyleFile>()), m_controller(&g_designController) {}

// Both wrappers were attached to controls that the dialog template made. Their handles are let go
// here so that the wrappers do not act as owners of those windows when they are destroyed.
CStepPlayerDlg::~CStepPlayerDlg() {
  if (m_combo.m_hWnd != nullptr) m_combo.Detach();
  if (m_list.m_hWnd != nullptr) m_list.Detach();
}

// What follows a literal backslash and n in the text is the tip; without that mark it is the text
// before the first '('. "&Open\nOpen a file" gives "Open a file", and "Back(&B)" gives "Back". A
// null text gives an empty tip, and no tip is longer than 80 bytes.
CString CStepPlayerDlg::TipText(const char* text) {
  // A menu text's mnemonic marks are not shown in a tip ("&&" stands for "&").
  std::string t;
  for (const char* c = text != nullptr ? text : ""; *c != 0; ++c) {
    // Steps to the second '&' of the pair, which is then added below as an ordinary character.
    if (*c == '&' && c[1] == '&') ++c;
    else if (*c == '&') continue;
    t += *c;
  }
  if (const size_t nl = t.find("\\n"); nl != std::string::npos) return t.substr(nl + 2).substr(0, 80).c_str();
  if (const size_t open = t.find('('); open != std::string::npos) return t.substr(0, std::min<size_t>(open, 80)).c_str();
  return t.substr(0, 80).c_str();
}

// Builds the bar and makes room for it. If the bar cannot be made, the function leaves before
// anything is moved and the step box is never created, which is why other methods test
// m_stepBox.m_hWnd before they use it.
void CStepPlayerDlg::MakeToolBar() {
  static const UINT kButtons[] = {kOpen, kBackToHead, kBackFast, kBack, kForward, kForwardFast,
                                  kForwardToEnd, 0, kGoTo, 0, kStepBox};
  if (!m_toolBar.CreateEx(this) || !m_toolBar.SetButtons(kButtons, static_cast<int>(std::size(kButtons)))) return;
  m_toolBar.SetOwner(this);
  const int box = m_toolBar.CommandToIndex(kStepBox);
  // The last button is turned into a blank gap 60 pixels wide, over which the edit box for the
  // step number is laid at the end of this function.
  m_toolBar.SetButtonInfo(box, kStepBox, TBBS_SEPARATOR, 60);
  // The bar goes below the menu strip; the dialog's controls below both.
  CRect client;
  GetClientRect(&client);
  const HWND strip = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_MENUBAR));
  int top = 0;
  if (strip != nullptr) {
    CRect r;
    ::GetWindowRect(strip, &r);
    top = r.Height();
  }
  const CSize size = m_toolBar.CalcFixedLayout(FALSE, TRUE);
  m_toolBar.MoveWindow(0, top, client.Width(), size.cy);
  const int down = top + size.cy;
  // The bar and the menu strip are skipped because they are already in place. The other children
  // move down by the height of both: with a strip of 20 and a bar of 28 pixels, a control at 10
  // goes to 58, and the window grows by the same 48 below.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == m_toolBar.m_hWnd || child == strip) continue;
    CRect r;
    ::GetWindowRect(child, &r);
    ScreenToClient(&r);
    ::MoveWindow(child, r.left, r.top + down, r.Width(), r.Height(), TRUE);
  }
  CRect window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.Width(), window.Height() + down);
  CRect item;
  m_toolBar.GetItemRect(box, &item);
  item.top += 4;
  item.bottom -= 4;
  m_stepBox.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, item, &m_toolBar, kStepBox);
}

BOOL CStepPlayerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_combo.Attach(::GetDlgItem(m_hWnd, kInputCombo));
  m_list.Attach(::GetDlgItem(m_hWnd, kInputList));
  // The menu bar, labelled from the table; the commands' texts are the bar's tips.
  CMenu menu;
  if (menu.LoadMenu(kMenu)) {
    for (const auto& e : kMenuTable) {
      // This test has to come first: the closing row also has no popup position and would
      // otherwise be taken for a command.
      if (e[0] == kNone && e[1] == kNone) break;
      if (e[0] == kNone) {
        menu.ModifyMenu(static_cast<UINT>(e[1]), MF_BYCOMMAND | MF_STRING, static_cast<UINT>(e[1]), Text(e[2]));
        m_tips[static_cast<UINT>(e[1])] = e[2];
      } else if (e[1] == kNone) {
        // With MF_POPUP the item argument is the submenu handle, so the present submenu is passed
        // in again; only the label changes.
        menu.ModifyMenu(static_cast<UINT>(e[0]), MF_BYPOSITION | MF_STRING | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(::GetSubMenu(menu.m_hMenu, e[0])), Text(e[2]));
      }
    }
    ::SetMenu(m_hWnd, menu.Detach());
  }
  // Comes before the preview is created, since it moves the input list and resizes the window, and
  // the preview's area is worked out from both.
  MakeToolBar();
  // The preview takes the room left of the input list, below the bar.
  CRect client, list;
  GetClientRect(&client);
  ::GetWindowRect(::GetDlgItem(m_hWnd, kInputList), &list);
  ScreenToClient(&list);
  // Stays empty when there is no bar, and the preview then starts at the top of the client area.
  CRect bar(0, 0, 0, 0);
  if (m_toolBar.m_hWnd != nullptr) {
    m_toolBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
  }
  const CRect area(client.left, bar.bottom, list.left - 6, client.bottom);
  AfxCreateControl(&m_preview, WC_STATIC, "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER, area, this, kPreviewId,
                   WS_EX_STATICEDGE);
  m_position = 2;
  SetDialogFont(this, m_font, 13);
  SetWindowText(Text(kTextCaption));
  SetDlgItemText(kApply, Text(kTextApply));
  ShowStep(m_position);
  return TRUE;
}

void CStepPlayerDlg::OnOK() { CDialog::OnOK(); }
void CStepPlayerDlg::OnCancel() { CDialog::OnCancel(); }

int CStepPlayerDlg::StepTotal() const { return m_copy->GetStepList().GetTotalCount(); }

void CStepPlayerDlg::Refresh() {
  // The pool behind a highlighted element does not outlive a replay.
  m_preview.Highlight(CGeoRef{});
  if (m_preview.m_hWnd != nullptr) m_preview.InvalidateRect(nullptr, TRUE);
}

// Guards the commands that replay steps: with no sizes chosen there is nothing to run them for. It
// tells the user itself, so callers just return.
bool CStepPlayerDlg::NeedSizes() {
  if (m_sizeList.GetSize() > 0) return true;
  Tell(kTextNoSizes);
  return false;
}

// m_position is the step to be run next, counted from 1. With 20 steps, position 20 still has one
// to run and position 21 means all have been run.
bool CStepPlayerDlg::PastEnd() {
  if (m_stepCount >= m_position) return false;
  Tell(kTextPastEnd);
  return true;
}

// Runs steps first to last, both included. A range that ends before it starts does nothing, which
// the backward moves rely on when they land on the first step. It needs a live Binding, or the
// steps would run on the studio's own pattern.
void CStepPlayerDlg::Replay(int first, int last) {
  if (last >= first) m_controller->ReplaySteps(first, last - first + 1);
}

// n < 1 empties the copy's drawing (its pieces, size table and history stay); n of 1
// or more deletes steps n to the end.
void CStepPlayerDlg::TruncateSteps(int n) {
  if (n < 1) {
    m_copy->ClearContents();
    return;
  }
  const int total = StepTotal();
  // With 12 steps, n = 9 deletes the four steps 9 to 12; n = 13 deletes none. The deletion goes
  // through the controller, so a Binding must be in force here too. Callers that want the drawing
  // emptied pass a negated position, of which only the sign matters.
  if (n <= total) m_controller->DeleteHistorySteps(n, total - n + 1);
}

// Leaves step n as the last one run. From position 5, going to 7 runs 5 to 7 and ends at position
// 8; going to 3 empties the drawing, runs from the first step to 3 and ends at position 4.
void CStepPlayerDlg::GoTo(int n) {
  if (!NeedSizes()) return;
  if (n > m_stepCount) {
    Tell(kTextPastEnd);
    return;
  }
  // Below the first step there is nothing to run to: the copy would be left empty
  // with a position the history never had.
  if (n < m_firstStep) {
    Tell(kTextAtFirst);
    return;
  }
  {
    Binding bind(*this);
    if (n >= m_position) {
      Replay(m_position, n);
    } else {
      TruncateSteps(-m_firstStep);
      Replay(m_firstStep, n);
    }
  }
  m_position = n + 1;
  ShowStep(m_position);
}

void CStepPlayerDlg::RunCommand(UINT id) {
  // Taken once, before any case changes the members. Cases that end in break go on to ShowStep
  // below; those that return have refreshed the display themselves or need no refresh.
  const int c = m_position, f = m_firstStep, n = m_stepCount;
  switch (id) {
    case kOpen: {
      CFileDialog open(TRUE, "pac", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "PAC Files(*.pac)|*.pac||", this);
      if (open.DoModal() == IDOK) OpenPattern(open.GetPathName().GetString());
      return;
    }
    case kSave: SaveTo(m_path.GetString()); return;
    case kSaveAs: {
      CFileDialog save(FALSE, "pac", m_copy->GetPath().GetString(), OFN_HIDEREADONLY, "PAC Files(*.pac)|*.pac||", this);
      if (save.DoModal() != IDOK) return;
      const CString path = save.GetPathName();
      // The file dialog is opened without the overwrite prompt flag, so the question is put here.
      if (FileExists(path.GetString())) {
        const std::string question = std::string(path.GetString()) + " " + Text(kTextReplace).GetString();
        if (AfxMessageBox(question.c_str(), MB_YESNO) != IDYES) return;
      }
      SaveTo(path.GetString());
      return;
    }
    case kReturn:
      // The steps not yet run are left out of the returned copy: asked first, as Save
      // asks, so that No keeps the player open with them.
      if (c <= n && !Ask(kTextSaveBefore)) return;
      HandOver();
      EndDialog(IDOK);
      return;
    case kExit: EndDialog(IDOK); return;
    case kSizes: OnSizes(); return;
    case kSizeTable: OnSizeTable(); return;
    case kForward:
    case kForwardFast:
    case kForwardToEnd: {
      if (!NeedSizes() || PastEnd()) return;
      // The step after the last one run: one, ten (no further than the end) or all on.
      const int e = id == kForward ? c + 1 : id == kForwardFast ? std::min(c + kFastSteps, n + 1) : n + 1;
      Binding bind(*this);
      // e is the new position, so the last step run is e - 1. Going on fast from position 15 of 20
      // steps gives e = 21 and runs 15 to 20.
      Replay(c, e - 1);
      m_position = e;
      break;
    }
    case kBack:
    case kBackFast:
      if (!NeedSizes()) return;
      // At the first step nothing has been run yet, so there is nothing to take back.
      if (c <= f) {
        Tell(kTextAtFirst);
        return;
      }
      {
        Binding bind(*this);
        // A step is not undone by itself: the drawing is emptied and the steps before the new
        // position are run again. From position 25 with first step 1, a fast move back gives e =
        // 15 and runs 1 to 14. Near the start e is held at f, and the replay then has nothing to
        // run.
        TruncateSteps(-c);
        const int e = id == kBack ? c - 1 : std::max(f, c - kFastSteps);
        Replay(f, e - 1);
        m_position = e;
      }
      break;
    // Needs no sizes, unlike the other moves, because it empties the drawing and runs nothing.
    case kBackToHead: {
      m_position = f;
      Binding bind(*this);
      TruncateSteps(-m_position);
      break;
    }
    case kGoTo: {
      CString text;
      if (m_stepBox.m_hWnd != nullptr) m_stepBox.GetWindowText(text);
      // An empty or non-numeric entry reads as 0, which is below the first step and so is refused
      // by GoTo with a message.
      GoTo(std::atoi(std::string(text.GetString()).substr(0, 255).c_str()));
      return;
    }
    case kDeleteCurrent:
    case kDeleteToEnd:
      if (PastEnd()) return;
      // A step that later steps build on is kept: they would lose what it made.
      if (id == kDeleteCurrent) {
        std::vector<int> users;
        {
          // The Binding ends before the message box or the question opens, so the controller is
          // back on the studio's pattern while the user is deciding.
          Binding bind(*this);
          users = m_controller->StepsUsingHistoryStep(c);
        }
        if (!users.empty()) {
          std::string list;
          for (const int step : users) list += (list.empty() ? "" : ", ") + std::to_string(step);
          char text[1024];
          // The text from the table is used as the format, so it must take a whole number (the
          // step) and then a string (the steps that use it), in that order.
          std::snprintf(text, sizeof text, Text(kTextStepInUse).GetString(), c, list.c_str());
          AfxMessageBox(text, MB_OK);
          return;
        }
      }
      if (Ask(id == kDeleteCurrent ? kTextDeleteCurrent : kTextDeleteToEnd)) {
        Binding bind(*this);
        // The count is taken from the call's result. The position stays as it is and now names the
        // step that followed: deleting step 5 of 8 leaves position 5 on the former step 6, while
        // deleting to the end leaves it one past the last.
        m_stepCount = m_controller->DeleteHistorySteps(c, id == kDeleteCurrent ? 1 : n - c + 1);
      }
      break;
    default: return;
  }
  ShowStep(m_position);
}

bool CStepPlayerDlg::OpenPattern(const char* path, bool withoutHistory) {
  const CString chosen = path != nullptr ? path : "";
  if (!FileExists(chosen.GetString())) {
    TellPath("%s\nnot exist or being used by other program", chosen);
    return false;
  }
  if (!HasExtension(chosen, ".pac") && !HasExtension(chosen, ".pa_")) return false;
  // Read into a new copy: a file that cannot be read leaves the old copy and path.
  auto copy = std::make_unique<CStyleFile>();
  // The journal is off while the file is read and goes on again once the copy has loaded.
  copy->EnableJournal(false);
  copy->SetHistorySkip(withoutHistory ? 1 : 0);
  {
    // Load is given the shared controller, so the pattern it had is noted first and attached again
    // right after, before the result is looked at. A copy that failed to load can then be
    // destroyed without the controller still pointing to it.
    CPatternData* before = m_controller->GetModel() != nullptr ? m_controller->GetModel()->GetPatternData() : nullptr;
    const int loaded = copy->Load(*m_controller, chosen.GetString());
    m_controller->AttachPatternData(before);
    if (loaded == 0) {
      TellPath("%s\n failed to open", chosen);
      return false;
    }
  }
  copy->EnableJournal(true);
  m_path = chosen;
  // The old copy is destroyed here, with the step that m_shownStep points into. Nothing may use
  // that pointer until ShowStep sets it again at the end.
  m_copy = std::move(copy);
  m_dialogValues.clear();
  m_preview.SetPattern(m_copy.get());
  m_sizeList.RemoveAll();
  // The master size always comes first; then the shown sizes that are checked. AddUnique keeps the
  // master from appearing twice.
  m_sizeList.Add(m_copy->GetMasterPiece());
  const CPieceTable& pieces = m_copy->GetPieceTable();
  for (int p = 1; p <= pieces.GetPieceCount(); ++p) {
    const int id = pieces.GetShownPieceId(p);
    if (id > 0 && pieces.IsPieceChecked(id)) m_sizeList.AddUnique(id);
  }
  m_preview.SetPieceIds(m_sizeList);
  const CHistoryStep* first = m_copy->GetStepList().GetStep(0);
  if (first != nullptr) {
    // A size table step at the head of the history is not replayed: the copy already has its
    // table, which emptying the drawing leaves in place. Running then starts at step 2, and the
    // backward moves stop there.
    m_firstStep = first->m_commandId == kSizeTableCommand ? 2 : 1;
    m_stepCount = StepTotal();
    m_position = m_firstStep;
    Binding bind(*this);
    // The file comes with its finished drawing; it is emptied so that the player starts before the
    // first step it runs.
    TruncateSteps(-m_position);
  } else {
    // Nothing to run: the commands refuse until a pattern with steps is opened.
    m_firstStep = 1;
    m_stepCount = 0;
    m_position = 1;
  }
  ShowStep(m_position);
  return true;
}

// Steps from the position on are removed from the copy before it is written, after a question if
// there are any and ask is set. With position 9 of 12 the saved file has 8 steps. m_path changes
// only when the save succeeded.
bool CStepPlayerDlg::SaveTo(const char* path, bool ask) {
  if (ask && m_position <= m_stepCount && !Ask(kTextSaveBefore)) return false;
  {
    Binding bind(*this);
    TruncateSteps(m_position);
  }
  const bool saved = m_copy->Save(path);
  if (!saved) TellPath("%s\n failed to save", path != nullptr ? CString(path) : CString());
  else m_path = path;
  // Counted anew because the cut above may have shortened the history.
  m_stepCount = StepTotal();
  ShowStep(m_position);
  return saved;
}

// Writes the copy, without the steps not yet run, under the first name not taken by a file or a
// folder, then sets m_handOverPath and m_handOver for whoever opened the player. Both stay
// untouched when saving fails or all names are taken.
bool CStepPlayerDlg::HandOver() {
  std::string folder = m_handOverFolder.IsEmpty() ? FolderOf(ToolRecordPath("x")) : m_handOverFolder.GetString();
  for (int n = 0; n < kHandOverNames; ++n) {
    const std::string name = folder + "/Pat" + std::to_string(n) + ".pa_";
    if (FileExists(name.c_str()) || FolderExists(name.c_str())) continue;
    {
      Binding bind(*this);
      TruncateSteps(m_position);
    }
    // A copy that could not be written hands nothing over: the main frame would
    // otherwise open a file that is not there.
    if (!m_copy->Save(name.c_str())) {
      TellPath("%s\n failed to save", CString(name.c_str()));
      return false;
    }
    m_handOverPath = name.c_str();
    m_handOver = 1;
    return true;
  }
  return false;
}

// ---- the inputs of the shown step

void CStepPlayerDlg::ShowStep(int n) {
  char number[32] = {};
  CUnitSetting::FormatInteger(n, number);
  if (m_stepBox.m_hWnd != nullptr) m_stepBox.SetWindowText(number);
  // Positions count from 1 and the step list from 0. One past the last step there is no step, and
  // the name and the inputs are cleared.
  m_shownStep = m_copy->GetStepList().GetStep(n - 1);
  // The values are kept by input number, which means something only for the step that was shown,
  // so they must not carry over to another one.
  m_dialogValues.clear();
  CComboBox* combo = (m_combo.m_hWnd != nullptr ? &m_combo : nullptr);
  if (combo != nullptr) combo->ResetContent();
  if (m_shownStep == nullptr) {
    SetDlgItemText(kCommandName, "");
    FillInputList(-1);
    return;
  }
  if (m_shownStep->m_commandId == kSizeTableCommand) {
    SetDlgItemText(kCommandName, Text(kTextSizeStep));
    FillInputList(-1);
    return;
  }
  ScriptCommand command;
  // A result of 0 means the command was found. For an unknown command its number is shown as the
  // name, and its inputs get no prompts.
  const bool known = CCommandScript::FindCommandRecord(g_commandTable, m_shownStep->m_commandId, &command) == 0;
  std::string name = known ? Text(command.nameNumber).GetString() : std::to_string(m_shownStep->m_commandId);
  if (const size_t open = name.find('('); open != std::string::npos) name.resize(open);
  SetDlgItemText(kCommandName, name.c_str());
  // Each record adds one entry, even an empty one, so that the combo's selection is also the
  // record's number. The other methods depend on this, and it holds only as long as the combo does
  // not sort.
  for (int16_t i = 0; i < m_shownStep->GetRecordCount(); ++i) {
    const CConstructionRecord* record = m_shownStep->GetRecord(i);
    CString entry;
    const int16_t kind = record->GetTypeCode();
    switch (kind) {
      case kRecordToolParam: entry = Text(kTextDialogInput); break;
      case kRecordClick: entry = Text(kTextClickInput); break;
      case kRecordStepEnd: entry = Text(kTextEndInput); break;
      case kRecordElementList: entry = Text(kTextListInput); break;
      default:
        if (kind >= kRecordPoint && kind <= kRecordTypeLast) {
          // The index points into the command's script. The prompt there comes from the text table
          // when it has a number and is otherwise taken as written; an index outside the script
          // leaves the entry blank.
          const int index = record->GetArgumentIndex();
          const ScriptStep* step = known && index >= 0 && index < static_cast<int>(command.steps.size())
                                       ? &command.steps[static_cast<size_t>(index)]
                                       : nullptr;
          entry = step == nullptr ? CString() : step->promptNumber > 0 ? Text(step->promptNumber) : CString(step->prompt);
        } else {
          entry = Text(kTextOtherInput);
        }
    }
    if (combo != nullptr) combo->AddString(entry);
  }
  if (combo != nullptr) combo->SetCurSel(0);
  FillInputList(0);
}

void CStepPlayerDlg::FillInputList(int input) {
  CListCtrl* list = (m_list.m_hWnd != nullptr ? &m_list : nullptr);
  if (list == nullptr) return;
  // The highlight belonged to a row of the input shown before, so it goes along with the rows.
  m_preview.Highlight(CGeoRef{});
  list->DeleteColumn(0);
  list->DeleteAllItems();
  list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  CRect r;
  list->GetClientRect(&r);
  list->InsertColumn(0, "", LVCFMT_LEFT, r.Width());
  // The old rows and column are already gone by now, so an input of -1, as ShowStep passes when
  // there is nothing to show, leaves an empty list.
  if (input < 0 || m_shownStep == nullptr || input >= m_shownStep->GetRecordCount()) return;
  int k = 0;
  for (const std::string& row : RowsOf(*m_shownStep->GetRecord(static_cast<int16_t>(input)))) {
    const int at = list->InsertItem(k++, row.c_str());
    // Rows are selected as they are added, so that OnApplyInput, which refuses to work without a
    // selection, can be used straight away.
    list->SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

void CStepPlayerDlg::OnInputSelChange() {
  const CComboBox* combo = (m_combo.m_hWnd != nullptr ? &m_combo : nullptr);
  FillInputList(combo != nullptr ? combo->GetCurSel() : -1);
}

// Writes the list back into the selected record: all its rows, not just the selected ones. Nothing
// is replayed here; the new values count when the step is next run.
void CStepPlayerDlg::OnApplyInput() {
  CListCtrl* list = (m_list.m_hWnd != nullptr ? &m_list : nullptr);
  const CComboBox* combo = (m_combo.m_hWnd != nullptr ? &m_combo : nullptr);
  if (list == nullptr || combo == nullptr || m_shownStep == nullptr) return;
  if (list->GetNextItem(-1, LVNI_SELECTED) < 0) return;
  const int input = combo->GetCurSel();
  if (input < 0 || input >= m_shownStep->GetRecordCount()) return;
  CConstructionRecord* record = m_shownStep->GetRecord(static_cast<int16_t>(input));
  const auto rowText = [&](int r) { return std::string(list->GetItemText(r, 0).GetString()).substr(0, kMaxRowText); };
  // The rows as the record's texts, as many as it had.
  const auto rowTexts = [&](int count) {
    std::vector<CRecordText> texts;
    for (int r = 0; r < count && r < list->GetItemCount(); ++r) texts.emplace_back(rowText(r));
    return texts;
  };
  switch (record->GetTypeCode()) {
    case kRecordPoint:
    case kRecordAuxPoint: {
      auto* point = static_cast<CPointRecord*>(record);
      point->SetTexts(rowTexts(point->GetCount()));
      break;
    }
    case kRecordElementPick: {
      auto* pick = static_cast<CElementPickRecord*>(record);
      pick->SetTexts(rowTexts(pick->GetTextCount()));
      break;
    }
    case kRecordTextInput: {
      auto* typed = static_cast<CTextInputRecord*>(record);
      typed->SetTexts(rowTexts(typed->GetCount()));
      break;
    }
    case kRecordTwoPoint: {
      auto* two = static_cast<CTwoPointRecord*>(record);
      const std::vector<CRecordText> texts = rowTexts(2);
      // Both texts are set together or not at all.
      if (texts.size() == 2) two->SetTexts(texts[0], texts[1]);
      break;
    }
    case kRecordToolParam: {
      // The values a double click took after the dialog's OK; else the tool's file,
      // but only as a confirmed record: one that a Cancel wrote is not the step's.
      auto* param = static_cast<CToolParamRecord*>(record);
      const auto taken = m_dialogValues.find(input);
      if (taken != m_dialogValues.end()) {
        param->SetBlock(param->GetCommandId(), taken->second);
        break;
      }
      char path[256] = {};
      CToolParamRecord::BuildToolParamPath(param->GetCommandId(), path);
      std::vector<uint8_t> file;
      // The file is a four-byte size followed by the block, whose last two bytes are the exit
      // code, low byte first. Six bytes is thus the least that can be read: in a file of 20 bytes
      // the block is bytes 4 to 19 and the exit code bytes 18 and 19.
      if (path[0] == 0 || !ReadBytes(path, file) || file.size() < 6) break;
      const std::vector<uint8_t> block(file.begin() + 4, file.end());
      const int16_t exit = static_cast<int16_t>(block[block.size() - 2] | (block[block.size() - 1] << 8));
      if (exit == kExitOk) param->SetBlock(param->GetCommandId(), block);
      break;
    }
    default:
      break;
  }
}

void CStepPlayerDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  OnInputListDblClk();
  if (result != nullptr) *result = 0;
}

BOOL CStepPlayerDlg::OnToolTipNeedText(UINT, NMHDR* hdr, LRESULT* result) {
  auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(hdr);
  if (result != nullptr) *result = 0;
  const auto tip = m_tips.find(static_cast<UINT>(hdr->idFrom));
  // Buttons without a menu text leave the tip as it came in.
  if (tip == m_tips.end()) return TRUE;
  const CString text = TipText(Text(tip->second).GetString());
  // The text is copied into the structure's own buffer, since the local string is gone once this
  // returns; a longer text is cut to fit.
  std::snprintf(tt->szText, sizeof tt->szText, "%s", text.GetString());
  tt->lpszText = tt->szText;
  return TRUE;
}

void CStepPlayerDlg::OnListClick(NMHDR*, LRESULT* result) {
  OnInputListClick();
  if (result != nullptr) *result = 0;
}

// Shows in the preview the element that the selected row stands for. Only points and element picks
// resolve to geometry; for other kinds the highlight stays as it is.
void CStepPlayerDlg::OnInputListClick() {
  CListCtrl* list = (m_list.m_hWnd != nullptr ? &m_list : nullptr);
  const CComboBox* combo = (m_combo.m_hWnd != nullptr ? &m_combo : nullptr);
  if (list == nullptr || combo == nullptr || m_shownStep == nullptr) return;
  const int input = combo->GetCurSel();
  if (input < 0 || input >= m_shownStep->GetRecordCount()) return;
  CConstructionRecord* record = m_shownStep->GetRecord(static_cast<int16_t>(input));
  const int16_t kind = record->GetTypeCode();
  if (kind != kRecordPoint && kind != kRecordAuxPoint && kind != kRecordElementPick) return;
  // The record is resolved in the master size of the copy; the drawing state's size
  // is given back after.
  const int16_t size = g_drawState.GetCurrentSize();
  g_drawState.SetCurrentSize(static_cast<int16_t>(m_copy->GetMasterPiece()));
  CGeoRef picked{};
  {
    Binding bind(*this);
    const CGeoRef all = record->Evaluate(m_controller);
    for (int r = list->GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list->GetNextItem(r, LVNI_SELECTED)) {
      // Row 0 is component 1. With several rows selected the last one that has a component wins,
      // and with none the result stays empty and clears the highlight.
      const uint16_t k = static_cast<uint16_t>(r + 1);
      if (k <= CGeometryEngine::GetComponentCount(all)) picked = g_geometry.GetComponents(all, k, k);
    }
  }
  g_drawState.SetCurrentSize(size);
  // Has to follow the end of the Binding, whose Refresh would wipe the highlight out again.
  m_preview.Highlight(picked);
}

void CStepPlayerDlg::OnInputListDblClk() {
  CListCtrl* list = (m_list.m_hWnd != nullptr ? &m_list : nullptr);
  const CComboBox* combo = (m_combo.m_hWnd != nullptr ? &m_combo : nullptr);
  if (list == nullptr || combo == nullptr || m_shownStep == nullptr) return;
  const int input = combo->GetCurSel();
  if (input < 0 || input >= m_shownStep->GetRecordCount()) return;
  CConstructionRecord* record = m_shownStep->GetRecord(static_cast<int16_t>(input));
  const int16_t kind = record->GetTypeCode();
  if (kind == kRecordToolParam) {
    auto* param = static_cast<CToolParamRecord*>(record);
    char path[256] = {};
    CToolParamRecord::BuildToolParamPath(param->GetCommandId(), path);
    if (path[0] == 0) return;
    // No dialog for this command means nothing to edit. This is settled before the tool's file is
    // touched.
    std::unique_ptr<CStepDialog> dialog = m_controller->CreateStepDialog(param->GetCommandId());
    if (dialog == nullptr) return;
    // The tool's own file holds the user's last values: the dialog opens on the
    // step's values and the file is given back afterwards, whatever the answer.
    std::vector<uint8_t> live;
    const bool hadFile = ReadBytes(path, live);
    // Builds the file as OnApplyInput reads it: the block size as a four-byte float, then the
    // block itself.
    std::vector<uint8_t> bytes(4, 0);
    const float size = static_cast<float>(param->GetBlockSize());
    std::memcpy(bytes.data(), &size, 4);
    bytes.insert(bytes.end(), param->GetBlock().begin(), param->GetBlock().end());
    WriteBytes(path, bytes);
    dialog->DoModal();
    std::vector<uint8_t> after;
    if (ReadBytes(path, after) && after.size() >= 6) {
      const std::vector<uint8_t> block(after.begin() + 4, after.end());
      const int16_t exit = static_cast<int16_t>(block[block.size() - 2] | (block[block.size() - 1] << 8));
      // Values are kept only after an OK, under the number of this input. The record itself does
      // not change until OnApplyInput takes them; showing another step drops them.
      if (exit == kExitOk) m_dialogValues[input] = block;
    }
    if (hadFile) WriteBytes(path, live);
    else DeleteFile(path);
    return;
  }
  if (kind != kRecordPoint && kind != kRecordAuxPoint && kind != kRecordElementPick && kind != kRecordTextInput &&
      kind != kRecordTwoPoint)
    return;
  CLibraryNameDlg name(6, this);
  // Each selected row is edited in a dialog of its own, one after the other. An OK changes the
  // list's text only, and the record waits for OnApplyInput.
  for (int r = list->GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list->GetNextItem(r, LVNI_SELECTED)) {
    name.m_name = std::string(list->GetItemText(r, 0).GetString()).substr(0, 256);
    if (name.DoModal() == IDOK) list->SetItemText(r, 0, name.m_name.c_str());
  }
}

// The master size stays first in the list whatever was chosen. Steps already run are not run again
// here; the new list reaches the controller with the next Binding.
void CStepPlayerDlg::OnSizes() {
  CSizeSelectDlg select(this);
  select.m_mode = 2;
  select.m_pattern = m_copy.get();
  if (select.DoModal() != IDOK) return;
  m_sizeList.RemoveAll();
  m_sizeList.Add(m_copy->GetMasterPiece());
  for (int i = 0; i < select.m_result.GetSize(); ++i) m_sizeList.AddUnique(select.m_result.GetAt(i));
  m_preview.SetPieceIds(m_sizeList);
  Refresh();
}

bool CStepPlayerDlg::OnSizeTable() {
  CPieceTable& pieces = m_copy->GetPieceTable();
  const int filter = pieces.GetPieceFilter();
  // Filter 1 is lifted while the table is loaded and edited; the former filter is given back on
  // Cancel as well as after OK.
  if (filter == 1) pieces.SetPieceFilter(0);
  CSizeTableDlg editor(this);
  editor.m_patternMode = 1;
  editor.m_saveOnOK = 0;  // the edit is the copy's, never the editor's last table
  editor.m_model.LoadFromPattern(*m_copy);
  std::vector<std::pair<int32_t, bool>> old;
  for (int i = 1; i <= pieces.GetPieceCount(); ++i) {
    // The order matters: TakeSizeTable takes entry i of this list to be row i + 1 of the old size
    // table.
    const int32_t id = pieces.GetPieceIdAt(i);
    old.emplace_back(id, pieces.IsPieceChecked(id));
  }
  CLabeledTable oldSizes;
  // Kept before the dialog opens, as the measures to compare the edited ones with.
  m_copy->GetSizeTable(oldSizes);
  if (editor.DoModal() != IDOK) {
    pieces.SetPieceFilter(filter);
    return false;
  }
  TakeSizeTable(editor.m_model, oldSizes, old);
  // Set after the tables have been replaced, so that the filter lands on the rebuilt piece table.
  m_copy->GetPieceTable().SetPieceFilter(filter);
  CPieceTable& rebuilt = m_copy->GetPieceTable();
  for (int i = 1; i <= rebuilt.GetShownPieceCount(); ++i) rebuilt.SetPieceShown(rebuilt.GetShownPieceId(i), 1);
  Refresh();
  return true;
}

// Takes the edited table into the copy in two stages: first it drops the piece data that no longer
// fits the sizes, working from the old ids, then it replaces the tables as a whole.
void CStepPlayerDlg::TakeSizeTable(CSizeTableModel& model, const CLabeledTable& oldSizes,
                                   const std::vector<std::pair<int32_t, bool>>& oldSizesShown) {
  CLabeledTable sizes;
  model.GetSizeTable(sizes);
  for (size_t i = 0; i < oldSizesShown.size(); ++i) {
    const auto [id, wasShown] = oldSizesShown[i];
    const int k = model.RecordOfId(id);
    // The size was deleted in the editor, so its piece data goes too.
    if (k < 0) {
      m_copy->RemovePieceData(id);
      continue;
    }
    const CSizeRecord& r = model.data.records[static_cast<size_t>(k)];
    // Piece data is left alone for sizes that are not shown and for those that have a parent size.
    if (r.shown != 1 || r.parentId > 0) continue;
    // A size that was not shown before, or whose measures changed, loses its old piece data. Rows
    // count from 1 in both tables and a size may have moved: the third old size, now record 1, is
    // compared as old row 3 with new row 2.
    if (!wasShown || SizeMeasuresChanged(oldSizes, static_cast<int>(i) + 1, sizes, k + 1)) m_copy->RemovePieceData(id);
  }
  CPieceTable rebuilt;
  std::vector<int32_t> checked;
  // Fills both the new piece table and the list of checked sizes; the list is handed to the copy
  // at the end, after the tables.
  BuildPieceTableFromSizes(model, sizes, model.data.colours, rebuilt, checked);
  rebuilt.SetCurrentPiece(model.data.currentSizeId);
  // The sub-size count lives in the copy's own piece table: a setting of the studio's
  // is not the copy's to change.
  m_copy->SetTables(rebuilt, sizes, model.companions[0], model.companions[1], model.companions[2], model.companions[3],
                    model.companions[4]);
  m_copy->SetExtraIds(static_cast<int>(checked.size()), checked.data());
}
