// CRuleModifyDlg (dialog 143): the values of up to five value columns of one grading
// rule, one value per row (per size or per main piece, as the caller decides), eight
// rows at a time. The caller sets the rule text, the rows, the column numbers, the
// values (column k's value of row j at k x rows + j, centimetres, edited in place)
// and the row names; after IDOK it takes the values back. Nothing of a pattern is
// changed here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CRuleModifyDlg : public CDialog {
  DECLARE_DYNAMIC(CRuleModifyDlg)
 public:
  static constexpr UINT IDD = 143;
  static constexpr int kColumns = 5;
  static constexpr int kShownRows = 8;
  static constexpr int kRuleTextSize = 80;
  enum : int { kRuleText = 1009, kFirstLabel = 1011, kFirstValue = 1017, kScrollBar = 1057, kFirstRowName = 1058 };

  explicit CRuleModifyDlg(CWnd* parent = nullptr);

  char m_ruleText[kRuleTextSize] = {};
  int32_t m_rows = 0;
  int32_t m_columns[kColumns] = {};  // below 1: an empty slot
  float* m_values = nullptr;         // kColumns x m_rows, owned by the caller
  std::vector<std::string> m_rowNames;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);

  int FirstShownRow() const { return m_first; }
  int LargestFirstRow() const { return m_largest; }
  // The edit box of column k's i-th shown row.
  static int ValueId(int k, int i) { return kFirstValue + 8 * k + i; }

 private:
  void Fill();
  void ReadBack();
  int m_first = 0;
  int m_largest = 0;
  CScrollBar m_bar;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
