// The line type registration and change dialogs and their controls; see LineTypeDlg.h.
#include "dialogs/library/LineTypeDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "control/DesignController.h"
#include "draw/LineStyleSet.h"
#include "pattern/LineDefinition.h"
#include "formula/CommandScript.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace R = LineTypeChoiceRecord;

constexpr int kTextBuiltIn = 201;  // 201 solid, 202 dashed, 203 dash-dot
constexpr int kTextAskReplace = 18213, kTextReplaceCaption = 18214, kTextTooSmall = 18215;
constexpr int kTextNameNeeded = 33010, kTextBadName = 33011, kTextNotSaved = 33012;
constexpr float kSmallest = 0.1f;
constexpr int kPreviewInset = 6;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The file name without folder, cut at its first '.'.
std::string ShortName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return file.substr(0, file.find('.'));
}

std::string LineFolder(const char* sub) { return std::string(g_folders.Path(CDataFolders::kLine)) + "/" + sub; }

}  // namespace

// ---- preview cell of a user line type

CLineTypePreviewCell::CLineTypePreviewCell() : m_painter(std::make_unique<CDevicePainter>()) {}
CLineTypePreviewCell::~CLineTypePreviewCell() = default;

void CLineTypePreviewCell::OnCellDraw(CDC* dc) {
  CLibraryDrawState state;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  if (m_lineType.GetPrimitiveCount() <= 0) return;
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(dc);
  float box[4];
  m_lineType.GetMotifBounds(box);
  const DeviceRect device{client.left + kPreviewInset, client.top + kPreviewInset, client.right - kPreviewInset,
                          client.bottom - kPreviewInset};
  const WorldRect world{box[0], box[1], box[2], box[3]};
  painter.SetMapping(0, &device, &world);
  const float path[4] = {box[0], 0, box[2], 0};
  const int16_t two = 2;
  m_lineType.SetPath(2, path, &two);
  const int32_t colour = painter.GetCurrentColour();
  painter.SetCurrentColour(2);
  m_lineType.Draw(painter);
  painter.SetCurrentColour(colour);
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);
}

// ---- line type list

BEGIN_MESSAGE_MAP(CLineTypeListCtrl, CPreviewEdit)
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CLineTypeListCtrl::CLineTypeListCtrl() : m_painter(std::make_unique<CDevicePainter>()) {}
CLineTypeListCtrl::~CLineTypeListCtrl() = default;

void CLineTypeListCtrl::SetColumns(const std::string& name, int nameWidth, const std::string& sample, int sampleWidth) {
  m_nameTitle = name;
  m_nameWidth = nameWidth;
  m_sampleTitle = sample;
  m_sampleWidth = sampleWidth;
}

void CLineTypeListCtrl::AddEntry(int16_t kind, const std::string& path) {
  m_entries.push_back({kind, path});
  m_userTypes.emplace_back();
  m_styles.emplace_back();
  if (kind == 4) {
    auto item = std::make_unique<CLineTypeItem>();
    item->SetName(path.c_str());
    item->Load();  // a file that cannot be read shows no sample
    m_userTypes.back() = std::move(item);
  } else if (kind == 3) {
    m_styles.back().assign(R::kStyleSize, 0);
    ReadLineDefinition(path.c_str(), m_styles.back().data());
  }
  if (m_hWnd) Invalidate();
}

const CLineTypeListCtrl::Entry* CLineTypeListCtrl::GetEntry(int index) const {
  return index >= 0 && index < GetEntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

std::string CLineTypeListCtrl::EntryName(int index) const {
  const Entry* e = GetEntry(index);
  if (!e) return std::string();
  if (e->kind >= 0 && e->kind <= 2) return AfxLoadText(kTextBuiltIn + e->kind).GetString();
  return ShortName(e->path);
}

int CLineTypeListCtrl::VisibleRows() const {
  if (!m_hWnd) return 1;
  CRect r;
  GetClientRect(&r);
  return std::max(1, (r.Height() - kRowHeight) / kRowHeight);
}

void CLineTypeListCtrl::SetCurSel(int index) {
  if (!GetEntry(index)) return;
  m_current = index;
  const int rows = VisibleRows();
  if (m_current < m_top) m_top = m_current;
  if (m_current >= m_top + rows) m_top = m_current - rows + 1;
  if (m_hWnd) Invalidate();
}

void CLineTypeListCtrl::OnCellLeftButtonDown(UINT, CPoint point) {
  if (point.y < kRowHeight) return;  // the heading
  const int index = m_top + (point.y - kRowHeight) / kRowHeight;
  if (!GetEntry(index)) return;
  SetCurSel(index);
  if (CWnd* parent = GetParent()) parent->SendMessage(kChosenMessage, static_cast<WPARAM>(index), 0);
}

BOOL CLineTypeListCtrl::OnMouseWheel(UINT, short delta, CPoint) {
  const int most = std::max(0, GetEntryCount() - VisibleRows());
  m_top = std::clamp(m_top + (delta > 0 ? -1 : 1), 0, most);
  Invalidate();
  return TRUE;
}

void CLineTypeListCtrl::DrawSample(CDC* dc, const Entry& e, const CRect& box) {
  const size_t at = static_cast<size_t>(&e - m_entries.data());
  const int y = (box.top + box.bottom) / 2;
  if (e.kind >= 0 && e.kind <= 2) {
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DASHDOT};
    CPen pen;
    pen.CreatePen(kStyles[e.kind], 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(box.left + 4, y);
    dc->LineTo(box.right - 4, y);
    dc->SelectObject(old);
    return;
  }
  CLibraryDrawState state;
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(dc);
  const int32_t colour = painter.GetCurrentColour();
  painter.SetCurrentColour(2);
  const DeviceRect device{box.left + 4, box.top + 2, box.right - 4, box.bottom - 2};
  if (e.kind == 3 && !m_styles[at].empty()) {
    // The style's sample spans a square; square after square along the row.
    const int side = device.bottom - device.top;
    for (int x = device.left; side > 0 && x + side <= device.right; x += side) {
      const DeviceRect square{x, device.top, x + side, device.bottom};
      DrawLineStyleLine(painter, square, m_styles[at].data());
    }
  } else if (e.kind == 4 && m_userTypes[at] && m_userTypes[at]->GetPrimitiveCount() > 0) {
    CLineTypeItem& item = *m_userTypes[at];
    float b[4];
    item.GetMotifBounds(b);
    const float h = std::max(b[3] - b[1], 0.01f);
    // The motif's height fills the row; the row's length takes as many repeats as fit.
    const float length = h * static_cast<float>(device.right - device.left) / static_cast<float>(device.bottom - device.top);
    const WorldRect world{b[0], b[1], b[0] + length, b[3]};
    painter.SetMapping(0, &device, &world);
    const float path[4] = {b[0], 0, b[0] + length, 0};
    const int16_t two = 2;
    item.SetPath(2, path, &two);
    item.Draw(painter);
  }
  painter.SetCurrentColour(colour);
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);
}

void CLineTypeListCtrl::OnCellDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = nullptr;
  if (CWnd* parent = GetParent()) {
    if (CFont* f = parent->GetFont()) oldFont = dc->SelectObject(f);
  }
  // The heading: both titles centred over their columns.
  CRect head(client.left, client.top, client.right, client.top + kRowHeight);
  dc->FillSolidRect(&head, RGB(64, 64, 64));
  dc->SetTextColor(RGB(255, 255, 255));
  CRect nameHead(head.left, head.top, head.left + m_nameWidth, head.bottom);
  CRect sampleHead(nameHead.right, head.top, nameHead.right + m_sampleWidth, head.bottom);
  dc->DrawText(m_nameTitle.c_str(), -1, &nameHead, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->DrawText(m_sampleTitle.c_str(), -1, &sampleHead, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const int rows = VisibleRows();
  for (int r = 0; r < rows; ++r) {
    const int index = m_top + r;
    const Entry* e = GetEntry(index);
    if (!e) break;
    const int top = client.top + kRowHeight * (r + 1);
    CRect row(client.left, top, client.right, top + kRowHeight);
    if (index == m_current) dc->FillSolidRect(&row, RGB(0, 0, 160));
    CRect name(row.left, row.top, row.left + m_nameWidth, row.bottom);
    CRect sample(name.right, row.top, std::min<int>(row.right, name.right + m_sampleWidth), row.bottom);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText(EntryName(index).c_str(), -1, &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawSample(dc, *e, sample);
  }
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
}

// ---- registration dialog

IMPLEMENT_DYNAMIC(CLineTypeRegisterDlg, CDialog)

CLineTypeRegisterDlg::CLineTypeRegisterDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLineTypeRegisterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_preview.SubclassDlgItem(kPreview, this);
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(18211).GetString());
  struct Label {
    int id, text;
  };
  for (const Label& l : {Label{2339, 18212}, Label{1175, 513}, Label{1177, 33022}, Label{IDOK, 901}, Label{IDCANCEL, 902}})
    SetDlgItemText(l.id, AfxLoadText(l.text).GetString());
  SetDlgItemText(kWidth, "");
  SetDlgItemText(kHeight, "");
  if (CWnd* name = GetDlgItem(kName)) name->SendMessage(EM_LIMITTEXT, 255, 0);
  // The repeat and origin from the first pick, the motif from the second.
  if (CCommandScript* script = g_designController.GetCurrentScript())
    m_preview.m_lineType.BuildFromGeometry(script->m_pickedFirst[0], script->m_pickedFirst[1]);
  m_preview.Invalidate();
  return TRUE;
}

void CLineTypeRegisterDlg::Close(int16_t flag, int result) {
  CToolRecord record(2);
  if (flag == kExitCancel && !record.Read("11103")) record.Clear();
  record.SetExitFlag(flag);
  record.Write("11103");
  EndDialog(result);
}

void CLineTypeRegisterDlg::OnOK() {
  GetDlgItemText(kName, m_name);
  std::string name = m_name.GetString();
  if (name.size() > 255) name.resize(255);
  // A line type without a name could never be listed or chosen.
  if (name.empty()) {
    AfxMessageBox(AfxLoadText(kTextNameNeeded).GetString(), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(kName));
    return;
  }
  // The name is a file name in UserDef: no folder of its own.
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    AfxMessageBox(AfxLoadText(kTextBadName).GetString(), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(kName));
    return;
  }
  const std::string folder = LineFolder("UserDef");
  char path[kPathBufferSize] = {};
  BuildFilePath(name.c_str(), folder.c_str(), ".lin", path);
  if (FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
    if (::MessageBox(AfxLoadText(kTextAskReplace).GetString(), AfxLoadText(kTextReplaceCaption).GetString(),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
  }
  CString text;
  GetDlgItemText(kWidth, text);
  const float width = g_unitSetting.ParseLength(text.GetString());
  if (!(width > kSmallest)) {
    AfxMessageBox(AfxLoadText(kTextTooSmall).GetString(), MB_OK);
    GotoDlgCtrl(GetDlgItem(kWidth));
    return;
  }
  GetDlgItemText(kHeight, text);
  const float height = g_unitSetting.ParseLength(text.GetString());
  if (!(height > kSmallest)) {
    AfxMessageBox(AfxLoadText(kTextTooSmall).GetString(), MB_OK);
    GotoDlgCtrl(GetDlgItem(kHeight));
    return;
  }
  CLineTypeItem& item = m_preview.m_lineType;
  item.FitToBox(width, height);
  item.SetName(path);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A line type that was not written is not registered: said, and the dialog stays.
  if (item.Save() != 0) {
    AfxMessageBox(AfxLoadText(kTextNotSaved).GetString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  g_lineStyles.m_lineTypes.Load();
  Close(kExitOk, IDOK);
}

void CLineTypeRegisterDlg::OnCancel() { Close(kExitCancel, IDCANCEL); }

// ---- change dialog

IMPLEMENT_DYNAMIC(CLineTypeChangeDlg, CDialog)

BEGIN_MESSAGE_MAP(CLineTypeChangeDlg, CDialog)
  ON_MESSAGE(CLineTypeListCtrl::kChosenMessage, OnChosen)
END_MESSAGE_MAP()

CLineTypeChangeDlg::CLineTypeChangeDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLineTypeChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_list.SetColumns(AfxLoadText(18473).GetString(), 80, AfxLoadText(18476).GetString(), 300);
  if (!m_record.Read(RecordName().c_str())) m_record.Clear();
  m_record.SetExitOffset(R::kExit);
  for (int16_t k = 0; k <= 2; ++k) m_list.AddEntry(k, std::string());
  const std::string sys = LineFolder("SysDef"), user = LineFolder("UserDef");
  for (const std::string& f : ListFolderFiles(sys, ".ldf")) m_list.AddEntry(3, sys + "/" + f);
  for (const std::string& f : ListFolderFiles(user, ".lin")) m_list.AddEntry(4, user + "/" + f);

  const int16_t kind = m_record.Word(R::kKind);
  if (kind >= 0 && kind <= 2) {
    m_list.SetCurSel(kind);
    ShowCurrent(kind);
  } else if (kind == 3) {
    const std::string stored = m_record.Text(R::kPath, R::kPathRoom);
    int found = -1;
    for (int i = 3; i < m_list.GetEntryCount() && found < 0; ++i)
      if (Lower(m_list.GetEntry(i)->path) == Lower(stored)) found = i;
    if (found >= 0) m_list.SetCurSel(found);
    m_storedUnlisted = found < 0;
    SetDlgItemText(kCurrent, ShortName(stored).c_str());
  }
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(m_mode == kModeCurrent ? 18474 : 18472).GetString());
  SetDlgItemText(kLabel, AfxLoadText(18475).GetString());
  SetDlgItemText(IDOK, AfxLoadText(901).GetString());
  SetDlgItemText(IDCANCEL, AfxLoadText(902).GetString());
  return TRUE;
}

void CLineTypeChangeDlg::ShowCurrent(int index) {
  if (index >= 0 && index < m_list.GetEntryCount()) SetDlgItemText(kCurrent, m_list.EntryName(index).c_str());
}

LRESULT CLineTypeChangeDlg::OnChosen(WPARAM index, LPARAM) {
  const int i = static_cast<int>(index);
  if (i < 0 || i >= m_list.GetEntryCount()) return 0;
  m_chose = true;
  ShowCurrent(i);
  return 0;
}

void CLineTypeChangeDlg::OnOK() {
  if (!(m_storedUnlisted && !m_chose)) {
    const CLineTypeListCtrl::Entry* e = m_list.GetEntry(m_list.GetCurSel());
    if (!e) {
      AfxMessageBox("none line type selected", MB_OK);
      return;
    }
    if (e->kind <= 2) {
      m_record.SetWord(R::kKind, e->kind);
    } else {
      m_record.SetWord(R::kKind, 3);
      if (e->kind == 3) {
        // The whole system line style; a file that cannot be read keeps the area.
        uint8_t style[R::kStyleSize] = {};
        if (ReadWriteParFile(-1, e->path.c_str(), nullptr, 0, style, static_cast<int16_t>(R::kStyleSize), 1, nullptr, 0) == 0)
          std::memcpy(m_record.Data() + R::kStyle, style, R::kStyleSize);
      }
      m_record.SetText(R::kPath, R::kPathRoom, e->path.c_str());
    }
  }
  m_record.SetExitFlag(kExitOk);
  m_record.Write(RecordName().c_str());
  EndDialog(IDOK);
}

void CLineTypeChangeDlg::OnCancel() {
  m_record.SetExitFlag(kExitCancel);
  m_record.Write(RecordName().c_str());
  EndDialog(IDCANCEL);
}
