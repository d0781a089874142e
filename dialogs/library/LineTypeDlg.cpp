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
#include "studio/StudioController.h"
#include "draw/LineStyleSet.h"
#include "pattern/LineDefinition.h"
#include "formula/CommandScript.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace R = LineTypeChoiceRecord;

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
  if (CCommandScript* script = ControllerOr(m_controller).GetCurrentScript())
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
  ON_MESSAGE(CLineStyleList::kPickedMessage, OnChosen)
END_MESSAGE_MAP()

CLineTypeChangeDlg::CLineTypeChangeDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CLineTypeChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_list.InsertColumn(0, AfxLoadText(18473), LVCFMT_LEFT, 80);
  m_list.InsertColumn(1, AfxLoadText(18476), LVCFMT_LEFT, 280);
  if (!m_record.Read(RecordName().c_str())) m_record.Clear();
  m_record.SetExitOffset(R::kExit);
  auto add = [&](int16_t kind, const std::string& path) {
    CLineStyleEntry e;
    e.kind = kind;
    std::snprintf(e.path, sizeof e.path, "%s", path.c_str());
    m_list.AddEntry(e);
  };
  for (int16_t k = 0; k <= 2; ++k) add(k, std::string());
  const std::string sys = LineFolder("SysDef"), user = LineFolder("UserDef");
  for (const std::string& f : ListFolderFiles(sys, ".ldf")) add(3, sys + "/" + f);
  for (const std::string& f : ListFolderFiles(user, ".lin")) add(4, user + "/" + f);

  const int16_t kind = m_record.Word(R::kKind);
  if (kind >= 0 && kind <= 2) {
    m_list.m_picked = kind;
    ShowCurrent(kind);
  } else if (kind == 3) {
    const std::string stored = m_record.Text(R::kPath, R::kPathRoom);
    int found = -1;
    for (int i = 3; i < m_list.GetEntryCount() && found < 0; ++i)
      if (Lower(m_list.GetEntry(i)->path) == Lower(stored)) found = i;
    m_list.m_picked = found;  // a stored file listed no more: no row is shown as picked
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
    const CLineStyleEntry* e = m_list.GetEntry(m_list.m_picked);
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
        if (ReadWriteParFile(-1, e->path, nullptr, 0, style, static_cast<int16_t>(R::kStyleSize), 1, nullptr, 0) == 0)
          std::memcpy(m_record.Data() + R::kStyle, style, R::kStyleSize);
      }
      m_record.SetText(R::kPath, R::kPathRoom, e->path);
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
