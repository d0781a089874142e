// CKeyInBar: the docking pane at the bottom of the main frame where the user types
// values for the running command: a keypad that types into the key-in edit, the
// key-in type radios, a list of the size table, the variables or a measurement, the
// grading-rule entry a grading command fills (variant buttons, or per-size value rows
// or formula texts), the measurement panel's buttons and factors, and, in the
// grading module, the layer face's button and scroll bar. What it needs of the main
// frame comes through CKeyInBarHost.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/GeometryEngine.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/SizingBar.h"
#include "shell/VekTipWnd.h"
#include "studio/KeyInEntry.h"
#include "studio/KeyInTokenList.h"
#include "studio/LayerStrip.h"

class CKeyInBar;
class CPatternData;

// The names a measurement is saved under: in mode 1 four (horizontal, vertical and
// straight distance, length along the element), in modes 3, 4 and 6 one; each with
// whether it is to be used.
struct MeasureName {
  CString name;
  bool used = false;
};
class CMeasureNamePort {
 public:
  virtual ~CMeasureNamePort() = default;
  // False when the user cancelled.
  virtual bool AskNames(int16_t mode, std::vector<MeasureName>* names) = 0;
};

// The main frame's side of the bar.
class CKeyInBarHost {
 public:
  virtual ~CKeyInBarHost() = default;
  // The status-bar input edit (null before it is made).
  virtual CEdit* GetStatusInput() = 0;
  // The edit keypad and list input go to; null means the status-bar input edit.
  virtual CWnd* GetKeyInTarget() = 0;
  virtual void SetKeyInTarget(CWnd* target) = 0;
  // The focus to the key-in target (or the status-bar input).
  virtual void FocusKeyInTarget() = 0;
  // Whether the active module window is the grading module's.
  virtual bool IsGradingWindowActive() = 0;
  // The active module window's view, null when there is none.
  virtual CWnd* GetActiveView() = 0;
  // A command run by the main frame's command hub.
  virtual void RunCommand(UINT id) = 0;
};

// A value edit of the rule entry: Enter applies, the arrow keys move between the
// value edits, and getting the focus makes it the key-in target.
class CKeyInValueEdit : public CEdit {
  DECLARE_DYNAMIC(CKeyInValueEdit)
 public:
  void Attach(CKeyInBar* bar) { m_bar = bar; }
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnSetFocusReflect();
  DECLARE_MESSAGE_MAP()

 private:
  CKeyInBar* m_bar = nullptr;
};

// A variant button: tells its parent of every mouse move over it (for the tips).
class CHoverBitmapButton : public CButton {
  DECLARE_DYNAMIC(CHoverBitmapButton)
 public:
  static constexpr UINT kHoverMessage = WM_USER + 809;
  void OnMouseMove(UINT flags, CPoint p);
  DECLARE_MESSAGE_MAP()
};

class CKeyInBar : public CSizingControlBar {
  DECLARE_DYNAMIC(CKeyInBar)

 public:
  // Control ids.
  enum : UINT {
    kIdTypeFirst = 101,
    kIdSaveVariables = 201,
    kIdSaveSizeTable = 202,
    kIdList = 301,
    kIdRuleFirst = 401,  // 401-408
    kIdCheckFirst = 421,  // 421-430
    kIdEditFirst = 441,   // 441-460
    kIdVariantFirst = 501,  // 501-512
    kIdFactorButton = 601,
    kIdFactor1 = 602,
    kIdFactor2 = 603,
    kIdLabel = 601,  // the rule labels share 601 and 602 with the factor controls
    kIdLayerButton = 701,
    kIdLayerScroll = 702,
    kIdLayerStrip = 703,
    kIdKeyFirst = 901,  // 901-935
  };
  static constexpr int kKeys = 35;
  static constexpr int kEdits = 20;
  static constexpr int kVariants = 12;
  static constexpr UINT kTipTimer = 1832;
  static constexpr UINT kTipDelay = 600;  // ms the pointer rests on a variant before its tip

  CKeyInBar();
  ~CKeyInBar() override;

  void SetHost(CKeyInBarHost* host) { m_host = host; }
  // Where the save buttons get their names; without one they save nothing.
  void SetNamePort(CMeasureNamePort* port) { m_namePort = port; }
  CKeyInBarHost* GetHost() const { return m_host; }

  // ---- the bar
  // Every child window, in a copy of the studio's system font 12 pixels high.
  void CreateControls(CFont* systemFont = nullptr);
  void Refresh();
  void FitListToBar();
  void OnKeyInType(UINT id);
  void OnKeypadButton(UINT id);
  void OnLayerStripToggle();
  // The grading module sets the layer face (1) on and the pattern design module off.
  void SetLayerStripSwitch(int16_t on) { m_layerStrip = on; }
  // The strip repainted when the layer face is on (after layers changed).
  void InvalidateLayerStrip();
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  // A click on the strip's cell of a layer the view does not show adds it to the
  // shown layers.
  void OnLButtonDown(UINT flags, CPoint p);

  // ---- the grading-rule entry
  // The grading command the controller runs (0 none), set before BeginRuleInput.
  void SetGradingCommand(int32_t command) { m_command = command; }
  int32_t GetGradingCommand() const { return m_command; }
  void SetExtraValue(float value) { m_extra = value; }
  void SetRepaintRect(const CRect& r) { m_repaintRect = r; }
  void BeginRuleInput(int16_t step);
  void OnRuleButton(UINT id);
  void OnVariantButton(UINT id);
  void FillRuleColumns();
  void ReadRuleColumns();
  void SetCurrentEdit(CWnd* edit);
  void MoveEditFocus(CWnd* edit, UINT key);
  // The names of the size range, one per size (the piece table's size variants).
  void BuildSizeNames(std::vector<CString>& names) const;
  // The choice stored for a variant command (0 for another command).
  int16_t ChosenVariant(int32_t command) const;
  // The variant tips: the pointer at `p` (bar client) starts, keeps or stops the tip
  // timer; the timer shows the tip of the button it ran for.
  void OnMouseMove(UINT flags, CPoint p);
  LRESULT OnVariantHover(WPARAM, LPARAM);
  void TrackVariantTip(CPoint p);
  void OnTimer(UINT_PTR id);
  int32_t GetTipCommand() const { return m_tipCommand; }
  int16_t GetTipButton() const { return m_tipButton; }
  CVekTipWnd& GetTip() { return m_tip; }

  // ---- the measurement panel (KeyInMeasure.cpp)
  void Measure(int16_t mode, const CGeoRef& first, const CGeoRef& second);
  void FillMeasureList();
  void OnMeasureFactors();
  void OnSaveAsVariables();
  void OnSaveToSizeTable();
  int CheckVariableName(const char* name);
  // The measured column that the size table takes, one value per shown size.
  void MeasuredColumn(int name, float* out) const;

  // ---- state tests and the ports read
  int16_t GetLayerStripSwitch() const { return m_layerStrip; }
  int16_t GetMeasureMode() const { return m_measureMode; }
  int16_t GetPerSize() const { return m_perSize; }
  float GetFactor(int which) const { return which == 1 ? m_factor1 : m_factor2; }
  const CRuleGrid& GetGrid() const { return m_grid; }
  CRuleGrid& GetGrid() { return m_grid; }
  CKeyInValues& GetValues() { return m_values; }
  int16_t GetRowsKind() const { return m_grid.rowsKind; }
  int16_t GetParseKind() const { return m_parseKind; }
  int16_t GetRows() const { return m_rows; }
  int16_t GetRuleKind() const { return m_ruleKind; }
  int GetListColumnCount() const { return m_listColumns; }
  const int16_t* GetVariantChoices() const { return m_choices; }
  CKeyInTokenList& GetList() { return m_list; }
  // What the token list reads: a running command's list holds one token less a row,
  // and the tokens go to the key-in target (the status-bar input without one).
  bool IsNarrowList() const { return m_command > 0; }
  CWnd* GetTokenTarget() const;
  CKeyInValueEdit& GetValueEdit(int k) { return m_edits[k]; }
  CButton& GetRuleCheck(int c) { return m_checks[c]; }
  CButton& GetRuleButton(int q) { return m_ruleButtons[q]; }
  CButton& GetKey(int k) { return m_keys[k]; }
  CHoverBitmapButton& GetVariantButton(int q) { return m_variants[q]; }
  CStatic& GetRuleLabel(int u) { return m_labels[u]; }
  CButton& GetFactorButton() { return m_factorButton; }
  CEdit& GetFactorEdit(int u) { return m_factorEdits[u]; }
  CButton& GetMeasureButton(int u) { return m_measureButtons[u]; }
  CButton& GetTypeRadio(int u) { return m_typeRadios[u]; }
  CButton& GetLayerButton() { return m_layerButton; }
  CScrollBar& GetLayerScroll() { return m_layerScroll; }
  CLayerStrip& GetLayerStrip() { return m_strip; }
  int32_t GetFirstLayer() const { return m_firstLayer; }
  int32_t GetLastFirstLayer() const { return m_lastFirstLayer; }

  // The key-in types: the system word the bar keeps it in.
  static int16_t& KeyInType();

  DECLARE_MESSAGE_MAP()

 private:
  friend class CKeyInValueEdit;
  CPatternData* Pattern() const;
  // The named-value group called for each used name of the measurement.
  void SaveVariables(const std::vector<MeasureName>& names);
  bool Active() const;
  void LayoutRuleEntry();
  void LayoutVariantButtons();
  void SetupSizes();
  void FillSizeTableList();
  void FillVariableList();
  void ApplyRule();
  void ApplyFormulaForm();
  void ApplyValueForm();
  void GoOnWithScript(bool apply);
  bool RepaintRuleArea();
  // Every column and row of the list deleted.
  void ClearList();
  int AddListColumn(int text, int width);
  CString Text(int number) const;
  CString FormatRow(int row, float value) const;
  float ParseRow(int row, const char* text) const;
  bool PlainRow(int row) const;
  int VariantCount() const;
  int EditIndex(CWnd* edit) const;
  void ShowControl(CWnd& w, bool show);
  // Types `key` into the key-in target as the keypad does.
  void TypeIntoTarget(const std::string& key);
  void StopVariantTip(int32_t command, int16_t button);
  void MeasureDistances();
  void MeasureAngle();
  void MeasureGroups();
  void MeasureElement();
  void MeasureNamedPoint();
  void MeasureChainLength();
  void MeasureNamedPointSum();
  void AddMeasureRow(int row, const CString& name, const CString* cells, int count);

  CKeyInBarHost* m_host = nullptr;
  CMeasureNamePort* m_namePort = nullptr;
  CButton m_checks[CRuleGrid::kShownColumns];
  CKeyInValueEdit m_edits[kEdits];
  CButton m_ruleButtons[8];
  CRuleGrid m_grid;
  CKeyInValues m_values;
  int32_t m_command = 0;
  int32_t m_step = 0;
  int16_t m_rows = 1;
  int16_t m_ruleKind = kRulePoint;
  int16_t m_parseKind = 10;
  float m_extra = 0;
  int16_t m_choices[kVariantSlots] = {};
  CRect m_repaintRect;
  CKeyInTokenList m_list;
  CWnd* m_currentEdit = nullptr;
  CFont m_font;
  CButton m_keys[kKeys];
  CButton m_typeRadios[3];
  CButton m_measureButtons[2];
  CStatic m_labels[2];
  CButton m_factorButton;
  CEdit m_factorEdits[2];
  int16_t m_measureMode = 0;
  int16_t m_perSize = 0;
  float m_factor1 = 1.0f;
  float m_factor2 = 1.0f;
  CGeoRef m_firstRef{};
  CGeoRef m_secondRef{};
  int m_listColumns = 0;
  CHoverBitmapButton m_variants[kVariants];
  uint8_t m_variantSelected[kVariants] = {};
  int16_t m_layerStrip = 0;
  CButton m_layerButton;
  CScrollBar m_layerScroll;
  int32_t m_firstLayer = 0;
  int32_t m_lastFirstLayer = 0;
  CLayerStrip m_strip;
  CVekTipWnd m_tip;
  int32_t m_tipCommand = -1;
  int16_t m_tipButton = -1;
};
