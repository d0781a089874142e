// The command key dialog; see CommandKeyDlg.h.
#include "dialogs/system/CommandKeyDlg.h"

#include <cstring>
#include <string>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/Files.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Lists the key bindings of one group at a time and writes the typed keys back into the command
// table's own array. A row is tied to its binding by order alone: filling the list and reading it
// back walk the array with the same group filter. So edits have to be read back before the group
// changes or the list is filled again. Export and import work on the saved key file, not on the
// list, which is why export saves first and import loads afterwards.
constexpr DWORD kEditLabels = 0x200;  // the keys are edited in place
constexpr int kTextCaption = 20201;
constexpr int kTextRebuild = 20202;
constexpr int kTextCommandColumn = 20203;
constexpr int kTextKeyColumn = 20204;
constexpr int kTextExport = 915;
constexpr int kTextImport = 20031;
constexpr int kCommandColumnWidth = 200, kKeyColumnWidth = 128;
constexpr const char* kCommandFilter = "Command File(*.cmm)|*.cmm||";

// A menu text as the list shows it: cut at its first "(" and then at its first
// backslash (a shortcut or an accelerator after it).
std::string CutText(const CString& text) {
  // "Open(O)\Ctrl+O" becomes "Open". When a mark is absent, find gives npos and substr keeps the
  // whole text.
  std::string s = text.GetString();
  s = s.substr(0, s.find('('));
  return s.substr(0, s.find('\\'));
}

std::string CommandText(int32_t number) { return CutText(AfxLoadText(number)); }

std::string KeyFile() { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/VekCom.edt"; }

std::string CommandFilePath(const CString& chosen) {
  char path[kPathBufferSize] = {};
  BuildFilePath(chosen.GetString(), "", ".cmm", path);
  return path;
}

}  // namespace

IMPLEMENT_DYNAMIC(CCommandKeyDlg, CDialog)
BEGIN_MESSAGE_MAP(CCommandKeyDlg, CDialog)
  ON_COMMAND_RANGE(1032, 1033, OnGroup)
  ON_BN_CLICKED(1106, OnRebuild)
  ON_BN_CLICKED(1225, OnExport)
  ON_BN_CLICKED(1226, OnImport)
END_MESSAGE_MAP()

CCommandKeyDlg::CCommandKeyDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The pointer leads into the command table itself, so changes through it need no copying back. It
// is null while no table is set, and the callers test for that.
KeyTable* CCommandKeyDlg::Bindings() const { return m_table != nullptr ? m_table->GetKeyTable() : nullptr; }

BOOL CCommandKeyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list has to be attached to its control before the style, column and fill calls below,
  // which act on its window.
  m_list.SubclassDlgItem(kList, this);
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTextCaption).GetString());
  SetDlgItemText(kDesign, CutText(AfxLoadText(1012)).c_str());
  SetDlgItemText(kGrading, CutText(AfxLoadText(1013)).c_str());
  SetDlgItemText(kRebuild, AfxLoadText(kTextRebuild));
  SetDlgItemText(kExport, AfxLoadText(kTextExport));
  SetDlgItemText(kImport, AfxLoadText(kTextImport));
  SetDlgItemText(IDOK, AfxLoadText(901));
  m_group = 0;
  CheckRadioButton(kDesign, kGrading, kDesign);
  m_list.ModifyStyle(0, kEditLabels);
  // TakeEdits compares column 0 with the binding's command text, so a changed command name would
  // keep the typed key from being stored.
  m_list.SetReadOnlyColumn(0, TRUE);
  FillList();
  return TRUE;
}

void CCommandKeyDlg::FillList() {
  m_list.DeleteAllItems();
  // Columns move down as one is deleted, so column 0 is deleted until the call fails. Without
  // this, each refill would add two more columns.
  while (m_list.DeleteColumn(0)) {
  }
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  m_list.InsertColumn(0, AfxLoadText(kTextCommandColumn).GetString(), LVCFMT_LEFT, kCommandColumnWidth);
  m_list.InsertColumn(1, AfxLoadText(kTextKeyColumn).GetString(), LVCFMT_LEFT, kKeyColumnWidth);
  const KeyTable* keys = Bindings();
  if (keys == nullptr || keys->bindings == nullptr) return;
  int row = 0;
  for (int i = 0; i < keys->count; ++i) {
    const KeyBinding& b = keys->bindings[i];
    // With groups 0, 1, 0 and group 0 shown, rows 0 and 1 stand for bindings 0 and 2.
    if (b.group != m_group) continue;
    m_list.InsertItem(row, CommandText(b.titleText).c_str());
    m_list.SetItemText(row, 1, b.name);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ++row;
  }
}

void CCommandKeyDlg::TakeEdits() {
  KeyTable* keys = Bindings();
  if (keys == nullptr || keys->bindings == nullptr) return;
  int row = 0;
  for (int i = 0; i < keys->count; ++i) {
    KeyBinding& b = keys->bindings[i];
    if (b.group != m_group) continue;
    // A row that no longer shows its binding's command keeps the binding's key.
    if (row < m_list.GetItemCount() && m_list.GetItemText(row, 0) == CommandText(b.titleText).c_str()) {
      const CString key = m_list.GetItemText(row, 1);
      std::memset(b.name, 0, sizeof b.name);
      // The field was zeroed and its last byte is left alone, so the key stays terminated; a
      // longer text is cut to fit.
      std::strncpy(b.name, key.GetString(), sizeof b.name - 1);
    }
    // The row advances even when its key was not taken, which keeps the later rows in step with
    // their bindings.
    ++row;
  }
}

void CCommandKeyDlg::OnGroup(UINT id) {
  // Must run while m_group still names the group in the list; after the change the rows would be
  // matched with the other group's bindings.
  TakeEdits();
  m_group = id == kGrading ? 1 : 0;
  CheckRadioButton(kDesign, kGrading, static_cast<int>(id));
  FillList();
}

// Builds a new array in menu order, group 0 before group 1, and takes each key from the first old
// binding with the same group and command. A command new to the menus starts with an empty key,
// and one no longer in them is dropped with its key. The result is in memory only until SaveKeys
// runs.
void CCommandKeyDlg::RebuildFromMenus() {
  KeyTable* keys = Bindings();
  if (keys == nullptr) return;
  std::vector<KeyBinding> old;
  if (keys->bindings != nullptr) old.assign(keys->bindings, keys->bindings + keys->count);
  std::vector<KeyBinding> rebuilt;
  for (int32_t group = 0; group < 2; ++group) {
    for (const auto& [command, text] : m_menus[group]) {
      if (static_cast<int>(rebuilt.size()) >= kMostBindings) break;
      KeyBinding b{};
      b.group = group;
      b.command = command;
      b.titleText = text;
      for (const KeyBinding& o : old)
        if (o.group == group && o.command == command) {
          std::memcpy(b.name, o.name, sizeof b.name);
          b.name[sizeof b.name - 1] = '\0';
          break;
        }
      rebuilt.push_back(b);
    }
  }
  // Room for at least one binding is asked for, so empty menus give a valid block with a count of
  // 0 rather than a request for zero bytes.
  auto* block = static_cast<KeyBinding*>(AllocMem(sizeof(KeyBinding) * std::max<size_t>(rebuilt.size(), 1)));
  if (block == nullptr) return;  // the old list stays
  if (!rebuilt.empty()) std::memcpy(block, rebuilt.data(), sizeof(KeyBinding) * rebuilt.size());
  // The old array is freed only once the new one is filled, and pointer and count change together
  // so that the table's list stays consistent.
  FreeMem(keys->bindings);
  keys->bindings = block;
  keys->count = static_cast<int32_t>(rebuilt.size());
}

void CCommandKeyDlg::OnRebuild() {
  TakeEdits();
  RebuildFromMenus();
  FillList();
}

void CCommandKeyDlg::OnOK() {
  TakeEdits();
  if (m_table != nullptr) m_table->SaveKeys();
  CDialog::OnOK();
}

void CCommandKeyDlg::OnExport() {
  TakeEdits();
  // The export copies the key file, so the edits have to reach it first. They stay saved even if
  // the file dialog is then cancelled.
  if (m_table != nullptr) m_table->SaveKeys();
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, kCommandFilter, this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kProgram);
  if (dialog.DoModal() != IDOK) return;
  CopyFile(KeyFile().c_str(), CommandFilePath(dialog.GetPathName()).c_str(), false);
}

void CCommandKeyDlg::OnImport() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kCommandFilter, this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kProgram);
  // Nothing chosen, nothing reloaded: the keys typed since the last save stay.
  if (dialog.DoModal() != IDOK) return;
  if (!CopyFile(CommandFilePath(dialog.GetPathName()).c_str(), KeyFile().c_str(), false)) return;
  // TakeEdits is not called after the load: the list still shows the old keys and would write them
  // over the imported ones.
  if (m_table != nullptr) m_table->Load();
  FillList();
  // Fits the loaded bindings to the present menus, so an imported key survives only if its group
  // and command are in m_menus.
  RebuildFromMenus();
  FillList();
}
