// CMarkerWorkspace (g_markerWorkspace): the marker program's hub between the marker
// file and its windows. It holds the display and editing options read from their own
// ".par" files in the Par folder, the output flags mirrored into the system attribute
// block and the element filter, the 100-colour palette, the alignment lines, the move
// parameters and key map, the next-piece positions of the space bar, and the
// carry-over marker "sys$data.tem" kept from one run to the next. Lengths are
// centimetres. Built empty; LoadOptions reads the files (start-up, never a static
// constructor).
#pragma once
#include <cstdint>
#include <vector>

#include "base/BoundBox.h"
#include "platform/core/Object.h"

class CComboBox;
class CDevicePainter;
class CMarkerFramePort;
class CMarkerViewPort;
class CPlacedPiece;
class CStatusBar;
class CWnd;

class CMarkerWorkspace : public CObject {
 public:
  // ---- names of the option files (Par folder, ".par")
  static constexpr const char* kStuffColorFile = "$$PexaStuffColor";
  static constexpr const char* kPartColorFile = "$$PexaPartColor";
  static constexpr const char* kGridShowFile = "$$PexaGridShow";
  static constexpr const char* kGridToStuffFile = "$$PexaGridToStuff";
  static constexpr const char* kGridToPartFile = "$$PexaGridToPart";
  static constexpr const char* kFillPartFile = "$$PxmFillpart";
  static constexpr const char* kLineHFile = "$$PexaLineH";
  static constexpr const char* kLineVFile = "$$PexaLineV";
  static constexpr const char* kDoubleLineFile = "$$PexaDbline";
  static constexpr const char* kEntityMarkFile = "$$PxmEnMark";
  static constexpr const char* kRotateLockFile = "$$PexaRotaLock";
  static constexpr const char* kTurnLockFile = "$$PexaTurnLock";
  static constexpr const char* kNoOffsetFile = "$$PexaNoOffset";
  static constexpr const char* kOverlapFile = "$$PexaOverLap";
  static constexpr const char* kShowTypeFile = "$$Pexashowtype";
  static constexpr const char* kLinePositionsFile = "$$PexalineVH";
  static constexpr const char* kMoveParamFile = "$$Pexatran";
  static constexpr const char* kOutFlagFile = "$$PexaOutFlag";
  static constexpr const char* kAutoMarkFile = "$$PexaAutoMark";
  static constexpr const char* kFileSetFile = "$$PexaFileSet";
  static constexpr const char* kFileNameFile = "$$Pexafilename";
  // The carry-over marker: name and extension in the Par folder.
  static constexpr const char* kCarryOverName = "sys$data";
  static constexpr const char* kCarryOverExt = ".tem";
  static constexpr const char* kBadSuffix = ".bad";

  // ---- sizes and limits
  static constexpr int kPaletteSize = 100;      // 0..49 fabrics, 50..99 pieces
  static constexpr int kOutFlagWords = 100;     // the words of "$$PexaOutFlag"
  static constexpr int kOutputFlags = 50;       // the workspace's array; o0..o32 used
  static constexpr int kMaxPanels = 100;
  static constexpr int kKeyCodes = 8;
  static constexpr int kAutoSaveEvery = 10;     // NoteChange calls per carry-over save
  static constexpr int kPathSize = 256;
  static constexpr int kStatusTextMargin = 10;  // a pane's borders and the text's inset

  // The display options, indexes into GetDisplayOption.
  enum DisplayOption {
    kSolidFill = 0, kHorizontalLines, kVerticalLine, kSourceOutline, kSolidMarking,
    kRotationLock, kFlipLock, kGapBeyondSelvedge, kOverlapAllowed, kColourMode, kDisplayOptionCount
  };

  // The actions of TranslateKey.
  enum KeyAction {
    kKeyNone = 0, kKeyShift = 1, kKeyTab = 2, kKeyEnter = 3, kKeySpace = 4, kKeyX = 6, kKeyZ = 7,
    kKeyDelete = 8, kKeyA = 9, kKeyS = 10, kKeyRotate = 11, kKeyF1 = 12, kKeyF2 = 13, kKeyF8 = 14,
    kKeyLeft = 17, kKeyRight = 18, kKeyUp = 19, kKeyDown = 20
  };

  // One position of the space bar's walk, per layer and style.
  struct NextPieceRecord {
    int32_t layer, style, piece, size, side, setKind;
  };

  CMarkerWorkspace();  // every option at its default, no file read
  CMarkerWorkspace(const CMarkerWorkspace&) = delete;
  CMarkerWorkspace& operator=(const CMarkerWorkspace&) = delete;
  ~CMarkerWorkspace() override;

  // Reads the option files of the Par folder, in the order of construction: frame
  // metrics, key codes, reference box and mark; colour tables; the options; the output
  // flags with the system attribute words and the filter mask; half-automatic
  // placement. A missing or damaged file gives that option's default.
  void LoadOptions();

  // ---- windows
  void SetFramePort(CMarkerFramePort* frame) { m_frame = frame; }
  CMarkerFramePort* GetFramePort() const { return m_frame; }
  void SetMainView(CMarkerViewPort* view) { m_mainView = view; }
  CMarkerViewPort* GetMainView() const { return m_mainView; }
  // The docking bars "Select Table" (123), "All View" (124) and "Select View" (125).
  void SetDockingBars(CWnd* partTable, CWnd* aux, CWnd* waiting);
  CWnd* GetPartTableBar() const { return m_partTableBar; }
  CWnd* GetAuxBar() const { return m_auxBar; }
  CWnd* GetWaitingBar() const { return m_waitingBar; }
  void SetSelectors(CComboBox* layer, CComboBox* style, CComboBox* bed);
  CComboBox* GetLayerSelector() const { return m_layerSelector; }
  CComboBox* GetStyleSelector() const { return m_styleSelector; }
  CComboBox* GetBedSelector() const { return m_bedSelector; }

  // ---- painters and beds
  CDevicePainter* GetMainPainter();      // null without a main view
  CDevicePainter* GetAuxPainter();       // with a fresh DC while the aux bar is shown
  CDevicePainter* GetShownAuxPainter();  // without a DC while the aux bar is shown
  void ReleasePainter(CDevicePainter* painter);
  bool IsMainViewPainter(const CDevicePainter* painter) const;
  bool IsAuxViewPainter(const CDevicePainter* painter) const;
  int GetPainterBed(const CDevicePainter* painter) const;
  int GetMainBed() const;
  int GetAuxBed() const;
  void SetAuxBed(int bed);
  bool AuxViewFollowsMainBed() const;
  void SetActiveView(CMarkerViewPort* view) { m_activeView = view; }
  CMarkerViewPort* GetActiveView() const { return m_activeView; }
  void SetViewCursor(int kind);
  void SetStatusBar(CStatusBar* bar) { m_statusBar = bar; }
  CStatusBar* GetStatusBar() const { return m_statusBar; }
  void SetStatusText(const char* text, int pane, int style);
  void AddPanel(CWnd* panel);
  // The frame's panels go with it.
  void ClearPanels() { m_panelCount = 0; }
  int GetPanelCount() const { return m_panelCount; }
  CWnd* GetPanel(int i) const { return i >= 0 && i < m_panelCount ? m_panels[i] : nullptr; }
  // The frame metrics taken by LoadOptions: caption height, dialog-frame width and height.
  const int32_t* GetFrameMetrics() const { return m_frameMetrics; }

  // ---- selection
  void SelectStyle(int index);
  void SelectUsedLayer(int index);
  void SelectLayer(int number);
  void SelectBed(int bed);
  void RefreshSelectors();
  // Refills the bed selector with "1" .. the bed count held to 1..10; the first chosen.
  void FillBedSelector(int bedCount);
  bool PrepareCommand(int flags);
  // The statistics panel refreshed with the current layer and the main view's bed.
  void UpdateInfoPanel();

  // ---- redraw
  void RedrawAllViews();
  void FitAllViews();
  void UpdateGridFlag(const CDevicePainter* painter);
  void DrawMatchMark(CDevicePainter* painter);

  // ---- options and values
  int16_t GetDisplayOption(int option) const;
  void SetDisplayOption(int option, int16_t value);
  int16_t GetColourMode() const { return m_displayOptions[kColourMode]; }
  bool IsHalfAutoPlacement() const { return m_halfAuto != 0; }
  void SetHalfAutoPlacement(bool on) { m_halfAuto = on ? 1 : 0; }
  bool IsGridShown() const { return m_gridShown != 0; }
  void SetGridShown(bool on) { m_gridShown = on ? 1 : 0; }
  bool IsGridActive() const { return m_gridActive != 0; }
  bool IsMatchToFabric() const { return m_matchToFabric != 0; }
  void SetMatchToFabric(bool on);
  bool IsMatchToPiece() const { return m_matchToPiece != 0; }
  void SetMatchToPiece(bool on);
  bool IsPreviewMode() const { return m_previewMode != 0; }
  void SetPreviewMode(bool on) { m_previewMode = on ? 1 : 0; }
  // The cutting data (reverse-cut elements, start points) shown on the pieces.
  bool IsCutInfoShown() const { return m_cutInfo != 0; }
  void SetCutInfoShown(bool on) { m_cutInfo = on ? 1 : 0; }
  const int16_t* GetOutputFlags() const { return m_outputFlags; }
  int16_t GetInfoBlockPosition() const { return m_infoBlockPosition; }
  const uint32_t* GetPalette() const { return m_palette; }
  uint32_t* GetPalette() { return m_palette; }
  bool IsMarkBlue() const { return m_markColour != 0; }
  void SetMarkBlue(bool blue) { m_markColour = blue ? 1 : 0; }
  void GetMarkPosition(float* x, float* y) const;
  void SetMarkPosition(float x, float y);
  void ResetMark() { SetMarkPosition(-100.0f, -100.0f); }
  float GetOutputScale() const { return m_outputScale; }
  void SetOutputScale(float scale) { m_outputScale = scale; }
  int16_t GetChangeCount() const { return m_changeCount; }
  // True after an edit (NoteChange) until the marker is saved or another one opened.
  bool IsMarkerChanged() const { return m_markerChanged; }
  void SetMarkerChanged(bool changed) { m_markerChanged = changed; }

  void GetFabricBox(CBoundBox* box) const;
  void GetHorizontalLineBox1(CBoundBox* box) const;
  void GetHorizontalLineBox2(CBoundBox* box) const;
  void GetHorizontalLineBox3(CBoundBox* box) const;
  void GetVerticalLineBox(CBoundBox* box) const;
  float* GetHorizontalLinePositions() { return m_linePositions; }
  const float* GetHorizontalLinePositions() const { return m_linePositions; }
  void SetHorizontalLinePositions(float y1, float y2, float y3);
  float GetVerticalLinePosition() const { return m_linePositions[3]; }
  void SetVerticalLinePosition(float x);

  // Move parameters: small and large rotation steps (degrees), arrow-key step (cm).
  const float* GetMoveParameters() const { return m_moveParams; }
  void SetMoveParameters(float first, float second, float third);
  // Maps a virtual-key code to a tool action and its value (degrees or centimetres).
  void TranslateKey(uint32_t key, int* action, float* value) const;
  // Runs the move-parameters dialog; on OK takes its three values. IDOK or IDCANCEL.
  int EditMoveParameters(CWnd* parent = nullptr);

  // ---- the space bar's walk
  CPlacedPiece* TakeNextPiece(int32_t layer, int32_t style);
  void RememberNextPiece(int32_t layer, int32_t style, int32_t piece, int32_t size, int32_t side, int32_t setKind);
  void ForgetNextPieces() { m_nextPieces.clear(); }
  const std::vector<NextPieceRecord>& GetNextPieces() const { return m_nextPieces; }

  // ---- the carry-over marker
  // The path of "sys$data.tem" in the Par folder (out holds 256 bytes).
  static void GetCarryOverPath(char* out);
  // Start-up: 50 empty layers, then the carry-over and its path when it loads; a
  // carry-over that does not load is kept aside with ".bad" appended, so the next
  // exit's save does not overwrite it. Title, selectors, redraw.
  void RestoreLastMarker();
  // Exit: the carry-over, then the current path into "$$Pexafilename".
  void SaveLastMarker();
  // Every committed edit: the tenth saves the carry-over.
  void NoteChange();
  void AutoSave();
  int LoadMarker(const char* path);  // 0 done, 1 failed (the marker is then cleared)
  int SaveMarker(const char* path);  // 0 done, 1 failed (the old file stays)

 // The output flags, information block position and element filter from
  // "$$PexaOutFlag" again (its defaults when missing), after the output settings change.
  void LoadOutputFlags();

 private:
  void AfterLayerChange();
  CPlacedPiece* FindNextAt(int32_t layer, const NextPieceRecord& at);

  CWnd* m_partTableBar = nullptr;
  CWnd* m_auxBar = nullptr;
  CWnd* m_waitingBar = nullptr;
  CMarkerViewPort* m_mainView = nullptr;
  CMarkerFramePort* m_frame = nullptr;
  CComboBox* m_layerSelector = nullptr;
  CComboBox* m_styleSelector = nullptr;
  CComboBox* m_bedSelector = nullptr;
  int16_t m_halfAuto = 0;
  int16_t m_gridShown = 0;
  int16_t m_gridActive = 0;
  int16_t m_matchToFabric = 0;
  int16_t m_matchToPiece = 0;
  uint8_t m_previewMode = 0;
  int16_t m_cutInfo = 0;
  int16_t m_displayOptions[kDisplayOptionCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  int16_t m_outputFlags[kOutputFlags] = {};
  int16_t m_infoBlockPosition = 1;
  uint32_t m_palette[kPaletteSize] = {};
  std::vector<NextPieceRecord> m_nextPieces;
  uint8_t m_markColour = 0;
  float m_markPosition[2] = {-100.0f, -100.0f};
  float m_outputScale = 1.0f;
  int16_t m_changeCount = 0;
  bool m_markerChanged = false;
  int32_t m_frameMetrics[3] = {};
  int32_t m_panelCount = 0;
  CWnd* m_panels[kMaxPanels] = {};
  CStatusBar* m_statusBar = nullptr;
  CMarkerViewPort* m_activeView = nullptr;
  float m_linePositions[4] = {10.0f, 30.0f, 50.0f, 50.0f};
  float m_moveParams[3] = {1.0f, 45.0f, 0.1f};
  uint32_t m_keyCodes[kKeyCodes] = {16, 9, 13, 32, 'X', 'Z', 'A', 'S'};
  CBoundBox m_referenceBox{0.0f, 0.0f, 1000.0f, 120.0f};
};
