// CPartInfoDlg: the part information dialog over one group just taken from the
// pattern: the preview of a piece with its numbered regions, the group's factor,
// totals and remark, a factor per region number, and per piece the area and weighted
// area of each region. OK keeps what was typed (no recalculation); Cancel too, but
// the caller then throws the group away.
#pragma once
#include "dialogs/partinfo/PartInfo.h"
#include "dialogs/partinfo/PartInfoTable.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

// The group table: the group's rows from the top, ten piece rows below.
class CPartInfoGroupTable : public CPartInfoTable {
 public:
  CPartInfoGroupTable() : CPartInfoTable(0) {}
  // The group in view, selected piece and offsets back at 0.
  void ShowGroup(CPartInfoGroup* group) { ResetView(group); }
  // The group's outline totals and every piece's weighted areas from the stored
  // region areas and the factors; the total length stays.
  void Recalculate() override;
};

class CPartInfoDlg : public CDialog {
  DECLARE_DYNAMIC(CPartInfoDlg)
 public:
  enum { IDD = 217 };
  enum : int { kTable = 1662, kVertBar = 1703, kHorzBar = 1748, kCalculate = 1778 };

  explicit CPartInfoDlg(CWnd* parent = nullptr);
  ~CPartInfoDlg() override = default;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCalculate();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnCellMove(WPARAM wp, LPARAM lp);
  LRESULT OnCellEnter(WPARAM wp, LPARAM lp);
  LRESULT OnCellRButton(WPARAM wp, LPARAM lp);
  CPartInfoGroupTable& Table() { return m_table; }
  CPartInfoCellEdit& Editor() { return m_editor; }

  CPartInfoGroup m_group;  // filled by the caller before the dialog runs

 private:
  CPartInfoGroupTable m_table;
  CPartInfoCellEdit m_editor;
  CScrollBar m_vertical;
  CScrollBar m_horizontal;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};

// Places a dialog's controls as both part information dialogs have them: the table,
// its scroll bars and the buttons in the row below, the client area 992 x 672.
struct PartInfoButton {
  int id;
  int text;
  int x;
};
void PlacePartInfoControls(CDialog& dlg, CPartInfoTable& table, CScrollBar& vertical, CScrollBar& horizontal,
                           const PartInfoButton* buttons, int count, int caption, CFont& font);
// A click of the dialog inside the table handed on in table coordinates, anywhere
// else the cell edit ended.
void ForwardPartInfoClick(CDialog& dlg, CPartInfoTable& table, CPoint point, bool right);
