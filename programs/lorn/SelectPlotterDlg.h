// CSelectPlotterDlg (dialog 131): which plotters the print manager serves. It lists
// the user plotters that have a record (never "PRINT") beside the served ones, lets
// the user add and remove, and on OK saves the served list, sorted, into Device.drv.
#pragma once
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDevManager;

class CSelectPlotterDlg : public CDialog {
 public:
  static constexpr UINT IDD = 131;
  static constexpr UINT kOffered = 1000, kServed = 1002, kAdd = 1003, kDelete = 1004;
  static constexpr UINT kOfferedLabel = 1005, kServedLabel = 1006;

  explicit CSelectPlotterDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The plotters that can be served: user plotter names with a record, in order,
  // "PRINT" (any case) left out.
  static std::vector<CString> OfferedPlotters(const CDevManager& devices);
  // The served list without the entries that match no user plotter's record
  // ("PRINT" counts as one).
  static std::vector<CString> PrunedServed(const CDevManager& devices);
  // In alphabetical order, case not counted, one entry per name.
  static std::vector<CString> SortedUnique(std::vector<CString> names);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnRemove();
  void OnOfferedFocus();
  void OnServedFocus();

  CListBox m_offered;
  CListBox m_served;
  // The served names as list 1002 shows them (in the order they came).
  std::vector<CString> m_servedNames;
  // The served list as OK saved it.
  std::vector<CString> m_saved;

 private:
  DECLARE_MESSAGE_MAP()
};
