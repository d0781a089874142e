// CDigiFrame: the document template's frame and the tablet input engine. It keeps a
// copy of the current digitizer's 272-byte settings, runs one of four input modes on
// the tablet's port (free input, special area, input on part, input net part), frames
// the bytes the port reader sends into fixed-length records, parses each into a key
// function and a point, and runs the key function: outline corners, curve points and
// notches, closing, ending, undoing and deleting pieces, the next work area, texts and
// symbols, grain lines with the piece attributes, net-part grading points. Every step
// is confirmed by a tone (3500 Hz for 50 ms, 5000 Hz for 1000 ms for an error) and a
// text in the main frame's information panel.
//
// Everything runs on the user-interface thread; records arrive inside the reader's
// synchronous data message, so a record (with any box it opens) is handled whole
// while the reader waits.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "devices/Plotter.h"
#include "devices/SerialReader.h"
#include "digitizer/ChildFrame.h"
#include "digitizer/TextLibDlg.h"
#include "platform/core/String.h"

class CDevicePainter;
class CPatternData;
class CShape;
class CCmdUI;

// The tones of tablet input.
void DigitAcceptBeep();
void DigitErrorBeep();

class CDigiFrame : public vektab::CChildFrame, public CSizeTabSource {
  DECLARE_DYNCREATE(CDigiFrame)

 public:
  // Input modes; -1 none.
  static constexpr int16_t kModeNone = -1;
  static constexpr int16_t kModeFree = 1;
  static constexpr int16_t kModeSpecialArea = 2;
  static constexpr int16_t kModeOnPart = 3;
  static constexpr int16_t kModeNetPart = 4;
  static constexpr UINT kCommandFreeInput = 32781;
  static constexpr UINT kCommandSpecialArea = 32782;
  static constexpr UINT kCommandOnPart = 32783;
  static constexpr UINT kCommandDigitizerSetting = 32784;
  static constexpr UINT kCommandNetPart = 32787;
  static constexpr UINT kCommandSizeSetting = 32797;
  static constexpr UINT kCommandTextCustom = 32806;
  static constexpr UINT WM_SELECT_SIZE = WM_USER + 320;

  // A corner counts as not set while its x lies within 1 of kUnset.
  static constexpr float kUnset = -1e8f;
  static constexpr int kRecordRoom = 128;
  static constexpr int kMaxElementRecords = 1000;
  // The key functions; a button bound to another number is refused.
  static constexpr int kFunctionCount = 16;
  struct SKeyFunction {
    int16_t function;
    int16_t row;  // its row in the key-setting dialog: the predefined text or name
    int text;     // the text shown when it is taken
  };
  static const SKeyFunction kKeyFunctions[kFunctionCount];
  static const SKeyFunction* FindKeyFunction(int function);

  struct SNotchMark {
    int16_t kind;  // 3 a notch, 31 a notch direction
    FPoint at;
  };
  // Counts of the history arrays after an element, and the number of its first shape.
  struct SElementRecord {
    int32_t points, notches, kinds, firstShape;
  };
  struct SNetOffset {
    int32_t size;  // 1-based
    float dx, dy;
  };
  struct SNetRecord {
    int32_t point;
    std::vector<SNetOffset> offsets;
  };

  CDigiFrame();
  ~CDigiFrame() override;

  const CSizeTabStrip* GetSizeTabs() const override { return &m_tabStrip; }

  // ---- the pattern the engine works on: the active view's, or the one a caller
  // without a window lends (the fuzz target); null when there is none.
  CPatternData* Pattern() const;
  bool HasActiveView() const;
  CPatternData* m_lentPattern = nullptr;

  // ---- settings
  // The current digitizer of a device manager of our own (zeros without one).
  void LoadDigitizerSettings();
  void SetDigitizerSettings(const uint8_t block[CDigitizer::kSettingsSize]);
  int16_t SettingI16(size_t offset) const;
  float SettingF32(size_t offset) const;
  CString SettingText(size_t offset, size_t room) const;
  // The attribute-text option of "$$14601.par" (1 yes).
  void ReadAttributeOption();

  // ---- modes
  void OnFreeInput() { ToggleMode(kModeFree); }
  void OnSpecialAreaInput() { ToggleMode(kModeSpecialArea); }
  void OnInputOnPart() { ToggleMode(kModeOnPart); }
  void OnInputNetPart() { ToggleMode(kModeNetPart); }
  void OnUpdateMode(CCmdUI* ui);
  void ToggleMode(int16_t mode);
  // 0 started; 1 refused (the port or the record layout).
  int StartMode(int16_t mode);
  // 0 stopped; 1 the mode keeps running.
  int StopMode();
  void StartInput();
  bool IsRunning() const { return m_running != 0; }
  void OnDigitizerSetting();
  void OnUpdateNotRunning(CCmdUI* ui);
  void OnSizeSetting();
  void OnTextCustom();
  // The text library window, the frame's own; Text Custom shows it.
  CDigitTextLibDlg m_textLibrary;
  void (*m_showTextLibrary)(CDigiFrame& frame) = nullptr;
  // "对称输入" of the text library window (tests may answer it themselves).
  bool (*m_symmetricInputSource)(const CDigiFrame& frame) = nullptr;
  bool ReadSymmetricInput() const;

  LRESULT OnPortData(WPARAM count, LPARAM bytes);
  LRESULT OnPortStatus(WPARAM code, LPARAM text);
  LRESULT OnSelectSize(WPARAM wp, LPARAM lp);
  LRESULT OnSizesChanged(WPARAM wp, LPARAM lp);
  LRESULT OnSizePicked(WPARAM wp, LPARAM lp) { return OnSelectSize(wp, lp); }
  void SetCurrentPieceId(int32_t id) { m_currentPieceId = id; }

  // ---- records
  // Appends delivered bytes; each completed record goes to OnRecord.
  void TakeBytes(const uint8_t* bytes, size_t count);
  // 0 understood (function and point set), 1 an unknown key (function -1).
  int ParseRecord(int* function, FPoint* point);
  void OnRecord();
  // A record layout that frames records: a length of 1 to 128.
  bool RecordLengthUsable() const;
  // Whether the settings' resolution (counts per inch) is above 0.
  bool ResolutionUsable() const;

  // ---- the state machine
  void SetWorkArea();
  void FitViewToArea();
  // 0 taken, 1 refused.
  int DispatchKey();
  int RunFunction(int function, FPoint p);
  // A left click of the view at a drawing point (modes 1, 3 and 4).
  void OnViewClick(FPoint at);
  int KeyGrain(FPoint p);
  int KeyTextMode();

  // ---- outline keys
  int KeyCorner(FPoint p);
  int KeyCurvePoint(FPoint p);
  int KeyNotch(FPoint p);
  int KeyElementPoint(FPoint p, int prompt, bool notch);
  int KeyNotchDirection(FPoint p);
  int KeySnapCorner(FPoint p);
  int KeySnapOnElement(FPoint p);
  int KeyClosePiece(FPoint p);
  int KeyEndPiece(FPoint p);
  int KeyUndo(FPoint p);
  int KeyDeletePiece(FPoint p);
  int KeyNextArea(FPoint p);
  int KeySymbol(FPoint p);
  void DrawElementFeedback(bool erase);
  // The current element (two or more points) as a line or curve through its points,
  // its notch marks as short strokes: what the view draws over the pattern.
  void DrawElementInProgress(CDevicePainter& painter) const;
  bool SnapToVertex(FPoint p, FPoint* out) const;
  bool SnapOntoElement(FPoint p, FPoint* out) const;
  int PlaceText(int row, FPoint p);
  int PlaceSymbol(FPoint p);
  // The symbol of a library file (list 0 system, else user) at p, scaled to `size`.
  int PlaceSymbolFile(const char* path, int userList, float size, FPoint p);
  // 0 completed; 1 refused (the piece has its 1000 elements).
  int CompleteElement(FPoint corner);

  // ---- piece building
  int AddShape(int16_t type, const float* points, const void* second);
  int AddShape(CShape& shape);
  int BuildElement();
  int BuildPieceAttributes();
  void TakePieceName(int row);
  void CloseOutlineRing();
  void FinishPiece();
  void MirrorPiece();
  // Grading rules for the mirrored points of a piece folded about a to b: a point
  // without a grade point whose mirror has one follows it ("P%d=SPS(...)").
  void MirrorFormulas(FPoint a, FPoint b);
  void MoveClear();
  FPoint RotateByGrain(FPoint p) const;
  // The grain line's three points (its ends and the arrow point) for its two digitized
  // ends (point 1, point 2), and its length.
  void GrainLinePoints(FPoint first, FPoint second, FPoint out[3], float* length) const;

  // ---- net parts
  int KeyNetBasePoint(FPoint p);
  int KeyNetSizePoint(FPoint p);
  int WriteNetFormulas(int32_t netPoint, const std::vector<SNetOffset>& offsets);
  bool SnapToLayerVertex(FPoint p, FPoint* out) const;
  // ---- special areas
  // After the view picked target corners 1 and 2: the outline section between them
  // (answer 0 after Yes to the direction question: outline elements only, the section
  // walked; 1 after No: the corners alone). 1 found, 0 not (pick again).
  int PickSection(int answer);
  // When special-area input stops: the run's new elements replace the section. 0 done.
  int ReplaceSection();
  int16_t m_areaOrientation = 0;
  // What the stop of a mode could not do, said with its text.
  CString m_stopNote;

  // 1-based position of the current piece among the shown pieces; 0 when not shown.
  int CurrentShownPosition() const;

  // ---- panel output
  void SayText(int number);
  void ShowPlain(const CString& text);
  void SayPrompt(int number);
  void SayPoint(int number, FPoint p, bool first = false);
  CString m_lastInfo;  // what went to the panel last (also without a main window)

  static bool CornerSet(const FPoint& p) {
    return std::fabs(static_cast<double>(p.x) - static_cast<double>(kUnset)) > 1.0;
  }

  // ---- members
  FPoint m_clickPoint{0, 0};
  FPoint m_offset{0, 0};
  uint8_t m_settings[CDigitizer::kSettingsSize] = {};
  bool m_haveDigitizer = false;
  FPoint m_targetCorner[2] = {{kUnset, kUnset}, {kUnset, kUnset}};
  int16_t m_inputMode = kModeNone;
  uint8_t m_areaDirection = 0;
  std::vector<int32_t> m_pickedSection;
  int32_t m_areaFirstElement = 0;
  int32_t m_pickedLayer = 0;
  uint8_t m_symmetric = 0;
  int16_t m_textMode = -1;
  FPoint m_tabletCorner[2] = {{kUnset, kUnset}, {kUnset, kUnset}};
  int16_t m_grainPending = 0;
  FPoint m_grain1{0, 0}, m_grain2{0, 0}, m_grainMid{0, 0};
  float m_grainAngle = 0;
  uint8_t m_firstRecordPending = 1;
  uint8_t m_running = 0;
  uint8_t m_record[kRecordRoom] = {};
  int16_t m_fill = 0;
  FPoint m_parsed{0, 0};
  CSerialReader m_port;

  std::vector<FPoint> m_points;
  std::vector<SNotchMark> m_notches;
  std::vector<int16_t> m_kinds;
  uint8_t m_firstTaken = 0;
  FPoint m_firstPoint{0, 0};
  uint8_t m_lastValid = 0;
  FPoint m_lastPoint{0, 0};
  uint8_t m_attrPending = 0;
  uint8_t m_netChosen = 0;
  int16_t m_attrOption = 0;

  std::vector<FPoint> m_histPoints;
  std::vector<SNotchMark> m_histNotches;
  std::vector<int16_t> m_histKinds;
  std::vector<SElementRecord> m_elements;
  int16_t m_outlineFlag = 0;

  std::vector<SNetRecord> m_netRecords;
  int16_t m_netPoint = 0;
  FPoint m_netBase{0, 0};
  int16_t m_sizeCursor = -1;

  int32_t m_currentLayer = 1;
  int32_t m_currentPieceId = 1;
  int32_t m_nextElement = 1;
  int32_t m_lastShape = -1;
  int32_t m_lastLine = 1;
  int32_t m_runFirstElement = 0;
  int32_t m_runLayerStart = 0;
  std::vector<int32_t> m_outline;
  // The work area and the display box around it (drawing centimetres).
  CBoundBox m_workArea;
  CBoundBox m_displayBox;

 private:
  bool Duplicate(FPoint p) const;
  void ClearElement();
  void ClearHistory();
  void EmptyPieceState();
  // Text mode and attribute text before a function's action; true when taken.
  bool TakeRowInstead(int function, FPoint p, int* result);

  DECLARE_MESSAGE_MAP()
};
