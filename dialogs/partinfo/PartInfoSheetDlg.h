// CPartInfoSheetDlg: the part information sheet dialog over the sheet the grading
// window keeps: one group at a time in CPartInfoSheetTable, stepping between groups,
// calculating, clearing, opening and saving ".pin" files and printing every group.
// Everything it does changes that sheet in place; Cancel undoes nothing.
#pragma once
#include <vector>

#include "dialogs/partinfo/PartInfo.h"
#include "dialogs/partinfo/PartInfoTable.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CDC;

// One block of a printed page: the group and the run of its pieces the block lists.
struct PartInfoPrintBlock {
  int group = 0;
  int firstPiece = 0;
  int pieces = 0;
  int row = 0;  // the block's first row below the two sheet rows
  bool operator==(const PartInfoPrintBlock&) const = default;
};
struct PartInfoPrintPage {
  std::vector<PartInfoPrintBlock> blocks;
  int sheets = 0;  // times the page is printed, five region columns each
};
namespace PartInfoPrint {
constexpr int kColumns = 16;
constexpr int kRows = 58;
constexpr int kGroupRows = 56;   // below the sheet's two rows
constexpr int kMinBlockRows = 7;
constexpr int kMaxBlockPieces = kGroupRows - 2;
constexpr int kRegionsPerSheet = 5;
}  // namespace PartInfoPrint
// The pages a sheet prints on. A group without pieces prints nothing; one of more
// pieces than a page holds goes on over the next pages.
std::vector<PartInfoPrintPage> AssignPartInfoPages(const CPartInfoSheet& sheet);

// The sheet table: the sheet's rows at the top, the group's rows below, nine piece rows.
class CPartInfoSheetTable : public CPartInfoTable {
 public:
  CPartInfoSheetTable() : CPartInfoTable(48) {}
  void SetSheet(CPartInfoSheet* sheet) { m_sheet = sheet; }
  int CurrentGroupNumber() const { return m_groupNumber; }
  void SetCurrentGroupNumber(int number) { m_groupNumber = number; }
  // The group of the current number (back to 0 when past the last) in view.
  void ShowGroup();
  // Every group's totals and weighted areas from the stored areas and factors, then
  // the sheet's; the whole table repainted.
  void Recalculate() override;
  void OnMenuCommand(UINT command) override;
  // Every group printed on the printer context's pages; false when a page failed
  // (the document then aborted). The caller starts the document and ends it.
  bool PrintSheet(CDC& dc);
  void PrintGroup(CDC& dc, const PartInfoPrintBlock& block, int sheet, int x0, int y0, int cw, int ch);

 protected:
  CPartInfoSheet* Sheet() const override { return m_sheet; }
  void PaintSheetRows(CDC& dc) override;
  bool SheetRowsClick(CPoint point) override;
  int PreviewNumber() const override { return m_groupNumber + 1; }

 private:
  CPartInfoSheet* m_sheet = nullptr;
  int m_groupNumber = 0;
};

class CPartInfoSheetDlg : public CDialog {
  DECLARE_DYNAMIC(CPartInfoSheetDlg)
 public:
  enum { IDD = 218 };
  enum : int {
    kTable = 1662, kVertBar = 1703, kHorzBar = 1748, kPrevious = 1776, kNext = 1777, kClear = 1750,
    kOpen = 1090, kSave = 2388, kCalculate = 1778
  };

  explicit CPartInfoSheetDlg(CWnd* parent = nullptr);
  ~CPartInfoSheetDlg() override = default;

  BOOL OnInitDialog() override;
  void OnPrevious();
  void OnNext();
  void OnClear();
  void OnOpen();
  void OnSave();
  void OnCalculate();
  void OnOK() override;  // prints; the dialog stays open
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnCellMove(WPARAM wp, LPARAM lp);
  LRESULT OnCellEnter(WPARAM wp, LPARAM lp);
  LRESULT OnCellRButton(WPARAM wp, LPARAM lp);
  CPartInfoSheetTable& Table() { return m_table; }

  CPartInfoSheet* m_sheet = nullptr;  // the grading window's; set before the run

 private:
  CPartInfoSheetTable m_table;
  CPartInfoCellEdit m_editor;
  CScrollBar m_vertical;
  CScrollBar m_horizontal;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};

// A chosen name with ".pin" appended unless it ends in it (in any case).
CString WithPinExtension(const CString& name);
