// CSizeTableDlg (dialog 138): the size table editor. Ten size columns by twenty
// measure rows of the working table at a time, with the size names, shown check
// boxes, selection cells, measure names, second texts and steps around them, one
// in-place editor moved onto the edited cell, two scroll bars and the command
// buttons. Pattern mode: the caller fills m_model (LoadFromPattern) and takes it back
// after IDOK; standalone mode starts from the last saved table ("$$sizetable").
// Pixel coordinates are the dialog's client area.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/controls/GridEditControls.h"
#include "dialogs/size/SizeTableModel.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CSizeNameLibDlg;
struct SizeTextLayout;

class CSizeTableDlg : public CDialog {
  DECLARE_DYNAMIC(CSizeTableDlg)
 public:
  static constexpr UINT IDD = 138;
  static constexpr int kColumns = 10;  // size columns on screen
  static constexpr int kRows = 20;     // measure rows on screen
  // Command buttons (32768 + k), the shown check boxes (32778 + column).
  enum : UINT {
    kFromText = 32768, kToText, kOpenFile, kSaveFile, kGradeByStep, kGradeByOffset, kNameLibrary, kPrint,
    kSubSizes, kNewTable, kFirstShownBox
  };
  // Context-menu commands.
  enum : UINT {
    kAppendSize = 36865, kAppendFive, kInsertSize, kDeleteSize, kInsertMeasure, kDeleteMeasure, kSizeColour,
    kMakeCurrent, kShowAll, kShowNone
  };
  enum : int { kViewList = 1201, kOption = 1202, kHorzBar = 1203, kVertBar = 1204, kEditor = 1205, kCorner = 1206 };
  static constexpr UINT kCellKey = WM_USER + 97;
  static constexpr UINT kCellEnter = WM_USER + 99;
  static constexpr UINT kViewChange = WM_USER + 90;
  static constexpr UINT kCellMenu = WM_USER + 98;
  static constexpr UINT kSetSizeColour = WM_USER + 1004;

  explicit CSizeTableDlg(CWnd* parent = nullptr);
  ~CSizeTableDlg() override;

  CSizeTableModel m_model;
  int16_t m_saveOnOK = 1;
  int16_t m_patternMode = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Return belongs to the cells: it ends an edit, and never the table unless a
  // button has the focus.
  BOOL PreTranslateMessage(MSG* msg) override;

  // Grid (data to cells, cells to data) and the in-place edit; EndCellEdit 1 when
  // the typed text is refused (the edit stays open).
  void RefreshGrid();
  void StoreGrid();
  void BeginCellEdit();
  int EndCellEdit();
  int ViewCount() const { return static_cast<int>(m_model.ViewList().size()); }
  // The context menu's commands for a right click at p (also stores the clicked
  // column and row); empty: no menu.
  // fromEditor: the right click came through the in-place editor (its corner cells
  // give the value cells' menu, and the show-all and show-none items are left out).
  std::vector<UINT> ContextMenuItems(CPoint p, bool fromEditor = false);
  // The menu of `items` at the client point p, its command posted to the dialog.
  void TrackContextMenu(const std::vector<UINT>& items, CPoint p);
  // The last table file: read in standalone mode, written by OK.
  void LoadLastSizeTable();
  void SaveLastSizeTable();
  static std::string LastTablePath();
  void SetEdit(int kind, int index) {
    m_editKind = kind;
    m_editIndex = index;
  }
  int EditKind() const { return m_editKind; }
  int EditIndex() const { return m_editIndex; }
  int FirstVisibleSize() const { return m_firstSize; }
  int FirstVisibleMeasure() const { return m_firstMeasure; }

  // Handlers (public for the message map and the tests that drive them).
  void OnLButtonDown(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  LRESULT OnCellContextMenu(WPARAM, LPARAM screenPoint);
  LRESULT OnSetSizeColor(WPARAM colour, LPARAM);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSizeCommand(UINT id);
  void OnOpenSizeFile();
  void OnSaveSizeFile();
  void OnGradeByStep();
  void OnGradeByOffset();
  void OnNewTable();
  void OnSubSizes();
  void OnViewSelect();
  LRESULT OnViewChange(WPARAM, LPARAM) {
    OnViewSelect();
    return 0;
  }
  LRESULT OnCellKey(WPARAM key, LPARAM);
  LRESULT OnCellEnter(WPARAM, LPARAM);
  void OnShowNameLibrary();
  LRESULT OnLibraryNames(WPARAM entry, LPARAM);
  LRESULT OnSendMeasureNames(WPARAM, LPARAM);
  void OnDestroy();
  // Text exchange and printing (SizeTextCommands.cpp, SizeTablePrint.cpp).
  void OnImportText();
  void OnExportText();
  // The import once the file is read: 0 taken, 1 refused (the table stays as it was).
  int ImportText(const std::vector<uint8_t>& bytes, const SizeTextLayout& layout);
  void OnPrintTable();
  CSizeNameLibDlg* Library() { return m_library.get(); }
  // The tips of the size columns' tick boxes.
  CToolTipCtrl& Tips() { return m_tips; }
  static constexpr int kTickTipText = 20093;

 protected:
  struct Cell {
    std::string text;
    std::string shown;  // what the last refresh put there: only a changed text is stored
    COLORREF back = 0;
    bool grey = false, frame = false, selected = false, hasBack = false;
  };
  void CreateGrid();
  void FillViewList();
  void ShowSubSizeControls();
  void SetScrollRanges();
  void AppendMeasures(int count);
  void Grade(bool byStep);
  Cell* EditedCell(CRect* rect);
  int RecordAt(int column) const;  // the record of a screen size column, -1 none
  void DrawCell(CDC& dc, const CRect& r, const Cell& c);

  CToolTipCtrl m_tips;
  Cell m_sizeNames[kColumns];
  Cell m_selection[kColumns];
  Cell m_names[kRows], m_seconds[kRows], m_extras[kRows];
  Cell m_values[kRows][kColumns];
  CButton m_shown[kColumns];
  CButton m_buttons[10];
  CStatic m_corner[3];
  CChangeNotifyCombo m_viewList;  // a new choice comes as WM_USER+90
  CButton m_option;
  CScrollBar m_hbar, m_vbar;
  CCellNavEdit m_edit;  // arrows, Enter and the right button come back as posts
  bool m_gridHasKeys = false;  // the grid was clicked last, not tabbed away from
  CFont m_font;
  std::unique_ptr<CSizeNameLibDlg> m_library;
  int m_editKind = 0, m_editIndex = 0;
  int m_contextColumn = 0, m_contextRow = 0;
  int m_firstSize = 0, m_maxFirstSize = 0, m_firstMeasure = 0, m_maxFirstMeasure = 0;
  DECLARE_MESSAGE_MAP()
};
