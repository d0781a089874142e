// CPieceTableDlg (dialog 170): the open pattern's size-table measures, or its named
// variables, with one column per checked size. Opened from a formula field's button,
// a double click puts the row's name in square brackets into that field at the
// caret; opened with no field (the main frame's viewer), the variable view also
// deletes a variable and turns one into a new measure. "$$ViewTb" keeps the view and
// the difference switch between openings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

// The field's text with "[name]" put in at the remembered selection (start, end in
// bytes): in front, at the end or at the caret when nothing is selected, in place of
// the selection otherwise. *caret is the byte just after the inserted text.
std::string InsertBracketedName(const std::string& text, int start, int end, const std::string& name, int* caret);

class CPieceTableDlg : public CDialog {
  DECLARE_DYNAMIC(CPieceTableDlg)
 public:
  static constexpr UINT IDD = 170;
  static constexpr int kList = 2358;
  static constexpr int kDifferences = 2029;
  static constexpr int kMeasures = 1032;
  static constexpr int kVariables = 1033;
  static constexpr UINT kDeleteCommand = 10101;
  static constexpr UINT kToMeasureCommand = 32836;

  explicit CPieceTableDlg(CWnd* parent = nullptr);
  ~CPieceTableDlg() override;

  HWND m_target = nullptr;  // the edit that takes a picked name; null: the viewer
  int32_t m_selStart = 0;
  int32_t m_selEnd = 0;
  int16_t m_view = 0;         // 0 size table measures, 1 named variables
  int16_t m_differences = 0;  // 1: each value less the current size's
  int16_t m_hitRow = -1;
  int16_t m_hitColumn = -1;
  std::vector<int32_t> m_sizes;  // piece ids of the columns
  std::vector<float> m_values;   // rows x sizes, row-major

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Fills the list from the pattern of g_designController.
  void Fill();
  // The row and column under a list client point (-1 each when none).
  void HitTest(CPoint p);

 protected:
  void OnDoubleClick(NMHDR* nm, LRESULT* result);
  void OnRightClick(NMHDR* nm, LRESULT* result);
  void OnDifferences();
  void OnView(UINT id);
  void OnDeleteVariable();
  void OnVariableToMeasure();

  CListCtrl m_list;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
