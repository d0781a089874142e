// CRuleTableDlg (dialog 5634): the editor of a pattern's named grading rules. Sizes
// run across (ten at a time), rules down (ten at a time, an x line and a y line each);
// names and values are edited in place, sizes and rules selected, selected rules
// graded by an even step (Diff) or one offset (Same) from their pending values, rules
// inserted and deleted, and rule table files saved and opened. OK replaces the
// pattern's rule table as one undoable step; Cancel leaves the pattern as it was.
// In point mode the dialog starts with one more rule made from a point's place in
// every size. Pixel coordinates are the dialog's client area; values centimetres.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "dialogs/size/SizeTableDlg.h"
#include "pattern/NamedValues.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CPatternData;

class CRuleTableDlg : public CDialog {
  DECLARE_DYNAMIC(CRuleTableDlg)
 public:
  static constexpr UINT IDD = 5634;
  static constexpr int kSizeColumns = 10;  // size columns on screen
  static constexpr int kRuleRows = 10;     // rules on screen, two lines each
  static constexpr int kNameBytes = 20;    // a rule name is cut to this
  enum : UINT { kClear = 1750, kOpen = 1090, kSave = 2388, kDiff = 1093, kSame = 1094, kLarger = 1095,
                kSmaller = 1096, kDelete = 1240 };
  enum : UINT { kMenuInsert = 36865, kMenuDelete, kMenuDiff, kMenuSame };
  enum : int { kHorzBar = 1301, kVertBar = 1302, kEditor = 1303 };
  // Edit targets.
  enum : int16_t { kEditNone = 0, kEditName, kEditPendingX, kEditPendingY, kEditX, kEditY };

  explicit CRuleTableDlg(CWnd* parent = nullptr);
  ~CRuleTableDlg() override;

  // Set by the opener.
  CPatternData* m_pattern = nullptr;
  int32_t m_mode = 0;               // 0 plain, 1 point mode
  const float* m_points = nullptr;  // point mode: (x, y) per size in piece table order

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The grid: data to cells, cells to data, the in-place edit. EndCellEdit answers 1
  // when the edit is refused (a duplicate name) and stays open.
  void LayoutGrid();
  void RefreshGrid();
  void StoreGrid();
  void BeginCellEdit();
  int EndCellEdit();
  bool IsRuleNameTaken(const std::string& name, int except) const;  // except: 0-based rule
  void AppendRules(int count);
  void InsertRule(int rule);   // 1-based
  void DeleteRules(int rule);  // 0: the selected rules, else one 1-based rule
  void ApplyEvenStep(int rule);
  void ApplySameStep(int rule);
  // Rules without a name dropped; with the step display on, steps back to values.
  void NormalizeRuleTable(CLabeledTable& table) const;
  bool IsSizeSelected(int size) const { return m_selectedSizes.count(size) != 0; }
  bool IsRuleSelected(int rule) const { return m_selectedRules.count(rule) != 0; }

  // State the tests read.
  const CLabeledTable& Table() const { return m_rules.GetTable(); }
  CLabeledTable& Table() { return m_rules.GetTable(); }
  int RuleCount() const;
  int BaseRow() const { return m_base; }
  int16_t StepDisplay() const { return m_stepDisplay; }
  void SetStepDisplay(int16_t on) { m_stepDisplay = on; }
  std::map<int32_t, float>& Pending() { return m_pending; }
  int EditKind() const { return m_editKind; }
  int EditIndex() const { return m_editIndex; }
  void SetEdit(int16_t kind, int16_t index) { m_editKind = kind, m_editIndex = index; }
  int VerticalPosition() const { return m_vPos; }
  int VerticalMaximum() const { return m_vMax; }
  int HorizontalPosition() const { return m_hPos; }
  // The text a cell shows: line 0..19, column -1 the name, -2 the pending value,
  // 0..9 the value of a visible size.
  std::string CellText(int line, int column) const;
  std::string SizeNameText(int column) const { return m_sizeNames[column].text; }

  // Handlers (public for the message map and the tests).
  void OnLButtonDown(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnOpen();
  void OnSave();
  void OnClear();
  void OnDiff();
  void OnSame();
  void OnSelectLarger();
  void OnSelectSmaller();
  void OnDelete();
  void OnRuleMenu(UINT id);
  LRESULT OnCellMove(WPARAM key, LPARAM);
  LRESULT OnCellContextMenu(WPARAM, LPARAM screenPoint);
  LRESULT OnCellEnter(WPARAM, LPARAM);
  // Records the rule row under a right click at a client point for the menu's
  // commands; false above the grid (no menu).
  bool PrepareRuleMenu(CPoint client);
  // The rule row under the last context menu (1-based, visible).
  int MenuRuleRow() const { return m_menuRow; }

 protected:
  struct Cell {
    std::string text;
    std::string shown;  // what the last refresh put there: only a changed text is stored
    bool highlight = false;
  };
  Cell* EditedCell(CRect* rect);
  void SetScrollRanges();
  void ShowContextMenu(CPoint client);
  void Grade(int rule, bool even);
  void DrawCell(CDC& dc, const CRect& r, const Cell& c);
  std::string RuleName(int rule) const;  // 0-based; empty when none

  CNamedRuleTable m_rules;
  int m_base = 0;       // 1-based row of the base size
  int m_sizeCount = 0;  // sizes shown: the table's rows
  int16_t m_stepDisplay = 0;
  std::set<int> m_selectedSizes, m_selectedRules;
  std::map<int32_t, float> m_pending;
  int16_t m_editKind = kEditNone, m_editIndex = 0;
  int m_menuRow = 0;
  int m_vMax = 0, m_vPos = 0, m_hMax = 0, m_hPos = 0;

  Cell m_band[kSizeColumns], m_sizeNames[kSizeColumns];
  Cell m_markers[2 * kRuleRows], m_names[2 * kRuleRows], m_pendingCells[2 * kRuleRows];
  Cell m_values[2 * kRuleRows][kSizeColumns];
  CScrollBar m_hbar, m_vbar;
  CCellNavEdit m_edit;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

// The dialog run modally on `pattern` (point mode with `points`): IDOK or IDCANCEL.
INT_PTR RunRuleTableDialog(CPatternData& pattern, const float* points = nullptr, CWnd* parent = nullptr);
