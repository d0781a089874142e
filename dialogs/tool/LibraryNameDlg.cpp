// The library item name dialog; see LibraryNameDlg.h.
#include "dialogs/tool/LibraryNameDlg.h"

#include <cstdio>
#include <cstring>

#include "base/Folders.h"
#include "dialogs/tool/ToolDialog.h"
#include "base/ParFile.h"
#include "studio/StudioController.h"
#include "formula/PatternModel.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kTextFileExists = 996;   // "The file exists already. Replace it?"
constexpr int kTextNameTaken = 997;    // "A measure of this name exists already."
constexpr int kTextBadName = 18136;    // "A name may not hold a folder separator."

struct ModeRow {
  int caption;
  int folder;        // g_folders index; -1: no file
  const char* sub;   // sub-folder or ""
  const char* ext;
};
constexpr ModeRow kModes[] = {
    {18133, CDataFolders::kSymbol, "SysDef", ".sdf"},
    {18134, CDataFolders::kLine, "SysDef", ".ldf"},
    {18132, CDataFolders::kText, "", ".czl"},
    {18135, CDataFolders::kText, "", ".wzf"},
    {872, -1, "", ""},
    {33942, -1, "", ""},
};

const ModeRow* RowOf(int mode) { return mode >= 1 && mode <= 6 ? &kModes[mode - 1] : nullptr; }

}  // namespace

IMPLEMENT_DYNAMIC(CLibraryNameDlg, CDialog)

BEGIN_MESSAGE_MAP(CLibraryNameDlg, CDialog)
END_MESSAGE_MAP()

CLibraryNameDlg::CLibraryNameDlg(int16_t mode, CWnd* parent) : CDialog(IDD, parent), m_mode(mode) {}

BOOL CLibraryNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  if (const ModeRow* row = RowOf(m_mode)) SetWindowText(AfxLoadText(row->caption).GetString());
  SetDlgItemText(IDOK, AfxLoadText(901).GetString());
  if (m_mode != 6) m_name.clear();
  SetDlgItemText(kName, m_name.c_str());
  ::SendMessage(::GetDlgItem(m_hWnd, kName), EM_LIMITTEXT, 255, 0);
  GotoDlgCtrl(GetDlgItem(kName));
  return FALSE;
}

std::string CLibraryNameDlg::PathFor(const std::string& name) const {
  const ModeRow* row = RowOf(m_mode);
  if (row == nullptr || row->folder < 0) return {};
  std::string folder = g_folders.Path(row->folder);
  if (row->sub[0] != '\0') folder += std::string("/") + row->sub;
  char path[kPathBufferSize] = {};
  BuildFilePath(name.c_str(), folder.c_str(), row->ext, path);
  return path;
}

void CLibraryNameDlg::OnOK() {
  CString text;
  GetDlgItemText(kName, text);
  std::string name = text.GetString();
  if (name.size() > 255) name.resize(255);
  if (m_mode == 6) {
    m_name = name;
    CDialog::OnOK();
    return;
  }
  // The name becomes a file name: a separator would make it a path of its own and
  // put the file outside its library folder.
  if (m_mode >= 1 && m_mode <= 4 && name.find_first_of("/\\") != std::string::npos) {
    MessageBox(AfxLoadText(kTextBadName).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (m_mode == 5) {
    if (CPatternModel* model = g_designController.GetModel()) {
      for (int i = 0; i < model->GetSizeCount(); ++i) {
        char label[128] = {};
        model->GetSizeColumnLabel(i, label);
        if (!name.empty() && name == label) {
          MessageBox(AfxLoadText(kTextNameTaken).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
          return;
        }
      }
    }
  } else if (!name.empty()) {
    const std::string path = PathFor(name);
    if (FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      if (MessageBox(AfxLoadText(kTextFileExists).GetString(), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
  }
  m_name = name;
  CDialog::OnOK();
}
