// CCommandKeyDlg (dialog 166): the key texts of the pattern design and grading menus'
// commands, edited in the command table's key-binding list, saved in "VekCom.edt" and
// exported or imported as a command file (".cmm", a copy of it).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "dialogs/library/EditableListCtrl.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CCommandTable;
struct KeyTable;

class CCommandKeyDlg : public CDialog {
  DECLARE_DYNAMIC(CCommandKeyDlg)
 public:
  static constexpr UINT IDD = 166;
  enum : int { kList = 2358, kDesign = 1032, kGrading = 1033, kRebuild = 1106, kExport = 1225, kImport = 1226 };
  static constexpr int kMostBindings = 4096;

  explicit CCommandKeyDlg(CWnd* parent = nullptr);

  // Set before DoModal: the command table whose bindings are edited in place, and
  // the commands of the two menus (command id, text number) in menu order.
  CCommandTable* m_table = nullptr;
  std::vector<std::pair<int32_t, int32_t>> m_menus[2];

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnGroup(UINT id);
  void OnRebuild();
  void OnExport();
  void OnImport();

  // The list from the bindings of the shown group; the list's keys into them.
  void FillList();
  void TakeEdits();
  // Every menu command once per menu item, each keeping its old key.
  void RebuildFromMenus();
  int GetGroup() const { return m_group; }
  CEditableListCtrl& GetList() { return m_list; }

 private:
  KeyTable* Bindings() const;
  CEditableListCtrl m_list;
  int32_t m_group = 0;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
