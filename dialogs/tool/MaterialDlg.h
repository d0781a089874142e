// CMaterialDlg (dialog 5628): a table of 50 materials, five groups of ten, each a
// name and a colour. Mode 0 edits the system table "$$SysStuff"; modes 1 and 2 the
// caller's pattern table, which the caller fills before and takes back after OK;
// mode 1 also chooses the current piece's materials with the check boxes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CMaterialDlg : public CDialog {
  DECLARE_DYNAMIC(CMaterialDlg)
 public:
  static constexpr UINT IDD = 5628;
  static constexpr int kGroups = 5;
  static constexpr int kRows = 10;
  static constexpr int kNameBytes = 21;  // 20 characters and a terminator
  static constexpr int kFirstCell = 2441;  // the colour cells made in code

  explicit CMaterialDlg(CWnd* parent = nullptr);

  // Mode 1 results: the chosen materials' names, group by group in index order.
  int32_t m_chosenCount = 0;
  char m_chosenNames[kGroups * kRows][kNameBytes] = {};
  int32_t m_chosen[kGroups][kRows] = {};
  uint32_t m_colours[kGroups][kRows] = {};
  char m_names[kGroups][kRows][kNameBytes] = {};
  int16_t m_group = 1;  // shown group, 1 to 5
  int16_t m_mode = 0;   // 0 system table, 1 pattern table and piece choice, 2 pattern table

  BOOL OnInitDialog() override;
  void OnOK() override;
  // "$$SysStuff": 50 names of 21 bytes, then the 50 colours as 100 16-bit words.
  bool ReadSystemTable();
  bool WriteSystemTable() const;
  // A colour cell clicked: the colour chooser opens with the cell's colour.
  void ChooseColour(int row);

 protected:
  void ShowGroup();
  void StoreGroup();
  void OnGroup(UINT id);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  CStatic m_cells[kRows];
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
