// CTextTableDlg (dialog 149): the text tables (".wzf" in the Text folder) of the text
// table command: pick a table in the tree, edit its 16 rows (text, second text,
// height in the display unit) and options; OK saves it and records path, exit word 7
// and the table in "$$11010"; Cancel writes back the last OK's record with 8.
#pragma once
#include <string>

#include "dialogs/library/EditableListCtrl.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/Dialog.h"
#include "studio/ShellFolderTree.h"
#include "tools/text/TextTable.h"

class CTextTableDlg : public CDialog {
  DECLARE_DYNAMIC(CTextTableDlg)
 public:
  static constexpr UINT IDD = 149;
  static constexpr int kTree = 2377;
  static constexpr int kList = 2358;
  static constexpr int kNew = 1047;
  static constexpr int kTreeLabel = 1034;
  static constexpr int kLeft = 321, kCentred = 322;
  static constexpr int kByHeight = 323, kByArea = 324;
  static constexpr int kSpacing = 510;
  static constexpr int kFrame = 1060, kSecondFrame = 1061;

  explicit CTextTableDlg(CWnd* parent = nullptr);

  int32_t m_mode = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnTreePath(WPARAM kind, LPARAM path);
  void OnNew();
  void OnLButtonDown(UINT flags, CPoint p);

  void ShowRows();
  void StoreRows();
  const std::string& GetCurrentPath() const { return m_current; }
  CEditableListCtrl& GetList() { return m_list; }
  CShellFolderTree& GetTree() { return m_tree; }
  // The table's bytes as the dialog holds them (the record's block).
  const uint8_t* GetBlock() const { return m_record.Data() + TextTableSettings::kFile; }

 private:
  bool OpenFirstMatch(const std::string& want);
  void OpenTable(const std::string& path);
  std::string TablePath(const std::string& name) const;

  CEditableListCtrl m_list;
  CShellFolderTree m_tree;
  CToolRecord m_record{TextTableSettings::kSize};
  CTextTableLayout m_table;
  CFont m_font;
  std::string m_current;

  DECLARE_MESSAGE_MAP()
};
