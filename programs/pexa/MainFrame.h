// pexa::CMainFrame: the marker program's one frame window. It carries menu 128 with
// the captions of the text table, the tool bar, a status bar of six panes, the three
// docking bars at the top, the small dialog bars, and its own scroll bars with a
// corner box around the main view, which it lays out itself. Scroll gestures become
// view commands; every command of 21000 to 24999 goes to the dispatcher, which also
// decides what is enabled or checked; the bars' layout is kept in
// "$$PexaBarState.par".
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "base/BoundBox.h"
#include "base/ByteSpan.h"
#include "markerdialogs/MarkerBars.h"
#include "markerdialogs/MarkerToolBars.h"
#include "markerdialogs/UsageSheet.h"
#include "markerviews/MarkerInfoPanel.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/PexaView.h"
#include "markerviews/PexaAuxView.h"
#include "markerviews/PexaPartTable.h"
#include "markerviews/PexaWaitView.h"
#include "platform/ui/BarState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SizingBar.h"
#include "platform/ui/StatusBar.h"
#include "shell/ToolBarEx.h"

class CMenu;

namespace pexa {

// The sizes of the three docking bars kept at the head of the bar layout file: per
// bar horizontal, vertical and floating width and height.
struct BarSizes {
  int32_t values[18] = {};
};

// The bar layout file's bytes: the 18 sizes, then the bar state record.
std::vector<uint8_t> WriteBarLayout(const BarSizes& sizes, const SBarState& state);
// false, with the error's offset and field, for bytes that do not read back whole;
// nothing is then to be applied.
bool ReadBarLayout(const uint8_t* data, size_t size, BarSizes* sizes, SBarState* state, CReadError* error);

// The tool tip of a command text: the part after the two characters backslash and n,
// else the part before the first "(", else the whole text; at most 79 characters.
CString CommandTipOf(const CString& text);

class CMainFrame : public CFrameWnd, public CMarkerFramePort, public CViewScrollPort {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  // The command range of the dispatcher.
  static constexpr UINT kFirstCommand = 21000;
  static constexpr UINT kLastCommand = 24999;
  // Control ids of the frame's children.
  static constexpr UINT kPartTableBarId = 123;
  static constexpr UINT kAuxBarId = 124;
  static constexpr UINT kWaitingBarId = 125;
  static constexpr UINT kHorzBarId = 1152;
  static constexpr UINT kVertBarId = 1154;
  static constexpr UINT kCornerId = 1150;
  static constexpr UINT kResource = 128;
  static constexpr int kScrollBarSize = 16;
  static constexpr int kStatusMinHeight = 22;
  static constexpr int kDockDefaultWidth = 280;
  static constexpr int kDockDefaultHeight = 100;
  // The status panes: indicator ids 60001 to 60006.
  static constexpr UINT kFirstPane = 60001;
  static constexpr int kPaneCount = 6;
  static constexpr int kTipBuffer = 80;
  static constexpr const char* kBarLayoutName = "$$PexaBarState";

  CMainFrame();
  ~CMainFrame() override;

  // ---- layout and scroll bars
  void ArrangeClientArea() override;
  void FitScrollBars(CBoundBox& range, CBoundBox& window) override;
  void SwapScrollStates() override;
  void ResetScrollBars(int width, int height) override;
  CScrollBar* GetScrollBar(int direction) override { return direction == 0 ? &m_horzBar : &m_vertBar; }

  // ---- what the workspace asks of the frame
  void SetMainTitle(const char* title) override;
  // A new marker, layer or style: the part table back to its start and the waiting
  // view built again.
  void RefreshPartTable() override;
  void ResetPartTable() override;
  void GetPartTableColumns(CStylePieceList& out) override;
  void GetPartTableSizes(std::vector<int32_t>& out) override;
  CMarkerViewPort* GetWaitingView() override;
  CMarkerViewPort* GetAuxView() override;
  bool IsAuxBarVisible() override;
  bool AuxShowsMarker() override { return !m_auxBar.GetView().IsOwnFileMode(); }
  // The bars whose menu items carry a check mark while they are shown.
  enum class Bar { kPartTable, kAux, kWaiting, kStatus };
  bool IsBarShown(Bar bar);
  void ShowPieceInfo(const CPlacedPiece* piece) override { m_pieceInfoBar.ShowPiece(piece); }
  void SetQuickBarStyleCount(int count) override { m_fileQuickBar.SetStyleCount(count); }
  void HideQuickBar() override {
    if (m_fileQuickBar.m_hWnd) m_fileQuickBar.ShowWindow(SW_HIDE);
  }
  void HidePieceInfo() override {
    if (m_pieceInfoBar.m_hWnd) m_pieceInfoBar.ShowWindow(SW_HIDE);
  }

  // ---- commands
  // The dispatcher (Dispatcher.cpp): what the command reached, for the tests.
  enum class Reach { kNothing, kNoLayer, kEntry };
  Reach DispatchMarkerCommand(UINT id);
  void OnMarkerCommand(UINT id) { DispatchMarkerCommand(id); }
  void OnUpdateMarkerCommand(CCmdUI* ui);
  // The command's tip from the menu table's text; 1 when the id has a text, else 0.
  int GetCommandTip(UINT id, CString& tip) const;
  // Undo and redo of the current layer: the one way every undo takes.
  void UndoMarker(bool redo);
  // The cutting files of the current layer (CutterOutput.cpp): each asks for the file
  // name and writes it, or shows why it could not.
  void OutputCutTxt(int16_t outlineSource);
  void OutputCutTac(int16_t outlineSource);
  void OutputCutGgt(int16_t outlineSource, int16_t notchMode);
  void OutputCutIso();
  // The path of a plot file in the current plotter's spool folder, ".plt"; an empty
  // name makes one from the marker, the computer and the time. Empty when the name
  // is refused or there is no folder.
  CString& BuildPlotFilePath(CString& result, const char* name);

  // ---- the bar layout
  void SaveBarLayout();
  void LoadBarLayout();
  BarSizes CollectBarSizes() const;

  BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;

  // ---- message handlers
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  BOOL DestroyWindow() override;
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnNeedTip(UINT id, NMHDR* nm, LRESULT* result);

  CPexaView* GetMainView() const;
  // The idle prompt is what the main view's tool waits for, so that a closed menu
  // gives the status line back to the running tool.
  void GetMessageString(UINT id, CString& message) const override;

  CStatusBar m_statusBar;
  CMarkerToolBar m_toolBar;
  CPexaAuxBar m_auxBar;
  CPexaPartTblBar m_partTableBar;
  CPexaWaitBar m_waitingBar;
  CPieceInfoBar m_pieceInfoBar;
  CMarkerInfoPanel m_infoPanel;
  CFileQuickBar m_fileQuickBar;
  CScaleBar m_scaleBar;
  CScrollBar m_vertBar;
  CScrollBar m_horzBar;
  CStatic m_corner;
  int32_t m_scrollPos[2] = {0, 0};
  int32_t m_scrollBarSize = kScrollBarSize;
  // Saved states: vertical nMax, horizontal nMax, vertical nPos, horizontal nPos.
  int32_t m_savedScroll[4] = {0, 0, 0, 0};
  uint8_t m_scrolling = 0;
  int32_t m_gestureCode = -1;
  int32_t m_gestureStep = 0;
  int32_t m_gestureStart = 0;
  CBoundBox m_gestureWindow;
  // Command id to its menu text number, from the menu table.
  std::map<UINT, int> m_commandTexts;
  // The file quick-select bar's show word, as last written.
  int16_t m_fileSetWord = -1;
  // The material usage sheet of the run: what was typed in it outlives its dialog.
  CUsageSheet m_usageSheet;

  // Menu 128's popups and items take their texts from the menu table.
  void RelabelMenu(CMenu* menu);

 private:
  void OnScroll(int direction, UINT code, UINT pos);
  // The menu's captions, the bar layout and the removed items, once the menu is on.
  void FinishMenu();
  bool m_menuFinished = false;

  DECLARE_MESSAGE_MAP()
};

}  // namespace pexa
