// CPlaidMatchDlg (5613): plaid and stripe matching of a style's pieces on the fabrics
// in use. One style and one fabric at a time: the strip of the style's pieces for the
// fabric (CPieceStrip), the work area (CPexaGridSetEdit) where pieces lie on the
// fabric's grid and matching points are set, the radio groups choosing what a click
// does, and the dialog's tool bar (172). OK runs the matching pass: every fabric's
// links solved and the results written into the style pieces' extra grid points.
//
// Use: AddStyle with copies of the caller's styles, DoModal, take the style pieces
// back after IDOK (GetStyle), then FreeStyles in every case.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/FPoint.h"
#include "marker/StylePieceList.h"
#include "markerdialogs/MarkerToolBars.h"
#include "markersetup/GridSetEdit.h"
#include "markersetup/PieceStrip.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CMarkerLayer;
class CMarkerStyle;
class CMatchTable;
class CPlaidMatchDlg;

// The strip of the dialog: a press in it goes to the dialog, which owns what a click
// on a strip piece does.
class CPlaidMatchStrip : public CPieceStrip {
 public:
  CPlaidMatchDlg* m_dlg = nullptr;
  void OnLButtonDown(UINT flags, CPoint point);

 protected:
  DECLARE_MESSAGE_MAP()
};

// What the per-size flags of a style's listed pieces are at loading: one entry per
// size of the style (size number - 1), 2 for a size without pieces; every size with
// pieces is controlled (1) and only one is shown: the size that holds every listed
// piece when there is one, else the size that appears last.
void InitialSizeFlags(const CStylePieceList& pieces, int sizeCount, std::vector<int>* shown,
                      std::vector<int>* controlled);
// The style combo's name of a pattern file: the text after the last separator ("\"
// or "/") cut before its first ".".
CString StyleFileTitle(const char* path);

class CPlaidMatchDlg : public CDialog, public CGridSetHost {
 public:
  static constexpr UINT IDD = 5613;
  static constexpr int kFontHeight = 12;
  static constexpr int kStripPage = CPieceStrip::kCells;
  // Controls.
  static constexpr int kStyleCombo = 1001, kFabricCombo = 1137, kStrip = 1005, kWorkArea = 1007, kHintLine = 1036,
                       kToolBarPlace = 1059;
  static constexpr int kActionGroup = 2432, kStripeMatching = 2426, kPlaidMatching = 2427, kToPiece = 2428,
                       kDeletePoint = 2430, kMovePiece = 2429;
  static constexpr int kModeGroup = 2431, kSinglePiece = 2433, kPieceToPiece = 2434;
  static constexpr int kDirectionGroup = 2445, kFirstDirection = 2446, kSecondDirection = 2447;
  static constexpr int kPointGroup = 2435, kIntersection = 2436, kMidpoint = 2437, kEndPoint = 2438;
  static constexpr int kOffsetFrame = 2439, kOffsetCheck = 2440, kOffsetLabel1 = 2441, kOffsetLabel2 = 2442,
                       kOffsetEdit1 = 2443, kOffsetEdit2 = 2444;
  // Tool bar commands.
  static constexpr int kCmdZoomBox = 1017, kCmdZoomOut = 1018, kCmdFit = 2425, kCmdRedrawAll = 1020,
                       kCmdEmptyArea = 1027, kCmdAllPieces = 1031, kCmdClearPoints = 2373, kCmdRedraw = 1022,
                       kCmdFabricTable = 1037, kCmdSaveFabric = 1012, kCmdOpenFabric = 1002, kCmdSizes = 1006,
                       kCmdPreviousPage = 1008, kCmdNextPage = 1010;
  static constexpr int kCaption = 40201;
  static constexpr int kTextNoStyleName = 962, kTextConflict = 40230;
  static constexpr int kTextSaveFailed = 40547, kTextOpenFailed = 40543;

  explicit CPlaidMatchDlg(CWnd* parent = nullptr);
  ~CPlaidMatchDlg() override;

  // ---- the caller's side
  // Appends a style (null: a missing style, listed by its number); owned until FreeStyles.
  void AddStyle(std::unique_ptr<CMarkerStyle> style);
  int GetStyleCount() const { return static_cast<int>(m_styles.size()); }
  CMarkerStyle* GetStyle(int i) const { return m_styles[static_cast<size_t>(i)].get(); }
  // Deletes every match table and every style.
  void FreeStyles();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- what the work area asks
  void ShowHint(int code) override;
  void RefreshHint() override { UpdateHint(); }
  void ApplySettings() override;
  void InvalidateWorkArea() override;

  // ---- state, for the tests
  int ReadAction() const;
  int ReadMode() const;
  int ReadPointType() const;
  int ReadDirection() const;
  int GetStyleIndex() const { return m_styleIndex; }
  int GetFabricIndex() const { return m_fabricIndex; }
  int GetFabricNumber() const;  // of the fabric index among the layers in use; 0 when none
  int GetStripPageCount() const { return m_stripPageCount; }
  int GetStripPage() const { return m_stripPage; }
  const CStylePieceList& GetListedPieces() const { return m_pieces; }
  CPexaGridSetEdit& WorkArea() { return m_workArea; }
  CPlaidMatchStrip& Strip() { return m_strip; }
  CMarkerDialogToolBar& ToolBar() { return m_toolBar; }
  CMatchTable* GetMatchTable() const { return m_matchTable; }
  CMatchTable* FindMatchTable(int32_t layerNumber, int32_t styleNumber) const;
  int GetMatchTableCount() const { return static_cast<int>(m_tables.size()); }
  const std::vector<int>& ShownSizes() const { return m_shown; }
  const std::vector<int>& ControlledSizes() const { return m_controlled; }
  // The matching pass of OK; true when every fabric solved (the results written).
  bool RunMatchingPass();

  // A left press in the strip (strip client coordinates).
  void StripPress(CPoint point);

 protected:
  void OnStyleChosen();
  void OnFabricChosen();
  void OnActionRadio(UINT id);
  void OnModeRadio(UINT id);
  void OnDirectionRadio(UINT id);
  void OnPointRadio(UINT id);
  void OnOffsetChanged();
  void OnToolCommand(UINT id);
  void OnUpdatePreviousPage(CCmdUI* ui);
  void OnUpdateNextPage(CCmdUI* ui);
  BOOL OnNeedTip(UINT id, NMHDR* nm, LRESULT* result);
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CMarkerLayer* LayerOfFabric(int fabricIndex) const;
  CMarkerStyle* CurrentStyle() const;
  void FillFabricCombo();
  void BuildMatchTables();
  void SelectMatchTable();
  void LoadPieces(int oldNumber, int newNumber);
  void TakeOffsets();
  void EnableGroups();
  void UpdateHint();
  void FitAndRedraw();
  void AddPieceNumber(int32_t pieceNumber, bool* added);
  void CreateToolBar();
  void SendSizeFlags();
  // Turns a piece by its angle for a fabric (sign 1) or back (-1) about its box
  // centre, when the angle exceeds 1 degree; the centre of a turn is kept so that
  // turning back puts the piece exactly where it was.
  void TurnPiece(CStylePiece& piece, int layerNumber, int sign);
  void TurnListed(int layerNumber, int sign);
  void ShowConflict(int layerNumber, const CMarkerStyle* style);

  std::vector<std::unique_ptr<CMarkerStyle>> m_styles;
  std::vector<std::unique_ptr<CMatchTable>> m_tables;
  CMatchTable* m_matchTable = nullptr;
  CStylePieceList m_pieces;
  std::vector<int> m_shown, m_controlled;
  std::map<const CStylePiece*, FPoint> m_turnCentres;
  int m_styleIndex = 0, m_fabricIndex = 0, m_firstFabricNumber = 0;
  int m_stripPageCount = 0, m_stripPage = 0;
  CComboBox m_styleCombo, m_fabricCombo;
  CPlaidMatchStrip m_strip;
  CPexaGridSetEdit m_workArea;
  CMarkerDialogToolBar m_toolBar;
  CFont m_font;
};
