/*
 * Drives a docking bar that types values and tokens into edits and turns per-size entries into
 * grading rules, with a second face that lists the pattern's layers. BeginRuleInput sets up the
 * state for the running command in m_command, and Refresh rebuilds the whole face from that state,
 * so handlers change a field and then refresh. Typed text goes from the edits into m_values, is
 * reworked by m_grid, and is written as rules by ApplyValueForm or, as raw formula text, by
 * ApplyFormulaForm. GoOnWithScript then moves the command script on, so it has to run while
 * m_command and m_step still describe the finished entry. The key-in type lives in the shared
 * g_sysAttr words, not in the bar.
 */
#include "studio/KeyInBar.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/Containers.h"
#include "base/DoubleByte.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "control/ControllerMessages.h"
#include "studio/StudioController.h"
#include "control/InputController.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "platform/ui/App.h"
#include "platform/ui/Message.h"

// EN_SETFOCUS is reflected back to the edit, so each edit can report its own focus and the bar
// needs no handler per edit id.
IMPLEMENT_DYNAMIC(CKeyInValueEdit, CEdit)
BEGIN_MESSAGE_MAP(CKeyInValueEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetFocusReflect)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CHoverBitmapButton, CButton)
BEGIN_MESSAGE_MAP(CHoverBitmapButton, CButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CKeyInBar, CSizingControlBar)
BEGIN_MESSAGE_MAP(CKeyInBar, CSizingControlBar)
  ON_COMMAND_RANGE(CKeyInBar::kIdTypeFirst, CKeyInBar::kIdTypeFirst + 2, OnKeyInType)
  ON_COMMAND(CKeyInBar::kIdSaveVariables, OnSaveAsVariables)
  ON_COMMAND(CKeyInBar::kIdSaveSizeTable, OnSaveToSizeTable)
  ON_COMMAND_RANGE(CKeyInBar::kIdRuleFirst, CKeyInBar::kIdRuleFirst + 7, OnRuleButton)
  ON_COMMAND_RANGE(CKeyInBar::kIdVariantFirst, CKeyInBar::kIdVariantFirst + 11, OnVariantButton)
  ON_COMMAND(CKeyInBar::kIdFactorButton, OnMeasureFactors)
  ON_COMMAND(CKeyInBar::kIdLayerButton, OnLayerStripToggle)
  ON_COMMAND_RANGE(CKeyInBar::kIdKeyFirst, CKeyInBar::kIdKeyFirst + 34, OnKeypadButton)
  ON_WM_HSCROLL()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_MESSAGE(CHoverBitmapButton::kHoverMessage, OnVariantHover)
END_MESSAGE_MAP()

namespace {

// These are indexes into g_sysAttr.m_words. The size scheme word picks where columns come from: 0
// takes the main pieces, other values take the size numbers of the pieces.
constexpr int16_t kWordStepInput = 8;
constexpr int16_t kWordKeyInMode = 21;
constexpr int16_t kWordSizeScheme = 69;
constexpr int kFontHeight = 12;
constexpr int kCenter = 2;  // a centred list column
constexpr int kLayersShown = CLayerStrip::kCells;
constexpr UINT kCommandWholePattern = 12112;  // the grading view shows the whole pattern again

// The captions are also the input: OnKeypadButton reads the button's text back and types it, so
// changing a caption changes what the key enters. "CR" is compared by text in TypeIntoTarget. The
// order fixes the layout, 14 keys in each of the first two rows and 7 wide ones in the third.
const char* const kKeyTexts[CKeyInBar::kKeys] = {
    "1",  "2",  "3",  "4",   "5",   "6",   "7",   "8",   "9",   "0",   "+",    "-",    "*",    "/",
    "/2", "/3", "/4", "/6",  "1/2", "1/3", "1/4", "1/6", ",",   ".",   "[",    "]",    "CR",   "BS",
    "0.1", "0.01", "0.001", "1/8", "1/16", "1/32", "1/64"};

// The texts the bar shows (their numbers in the text table).
enum : int {
  kTextValues = 537, kTextSizeTable = 504, kTextVariables = 505, kTextSaveVariables = 538,
  kTextFactor = 554, kTextLayers = 21550, kTextStep = 930, kTextAddStep = 929, kTextApply = 901,
  kTextCancel = 902, kTextName = 502, kTextSubLabel = 506, kTextValue = 519, kTextVariable = 507,
  kTextFormulaValue = 508,
};

// The variant commands: the slot of their choice, their buttons and the text of the
// first button's tip (the others follow).
struct VariantRow {
  int32_t command;
  // Index into m_choices, which is shared by the commands, so two rows with the same slot would
  // overwrite each other's choice.
  int16_t slot;
  int16_t buttons;
  int tipFirst;
};
// Slot 3 does not occur here; BeginRuleInput sets it directly for command 14015.
constexpr VariantRow kVariantRows[] = {
    {14009, 1, 3, 21554}, {14019, 4, 2, 21560}, {14008, 5, 3, 21571}, {14020, 6, 2, 21562},
    {14022, 7, 3, 21564}, {14023, 8, 4, 21567}, {14007, 9, 8, 21574}, {14701, 10, 2, 21582},
};
// Null means the command has no variants; callers treat that as zero buttons.
const VariantRow* FindVariant(int32_t command) {
  for (const VariantRow& r : kVariantRows)
    if (r.command == command) return &r;
  return nullptr;
}
// The stored value of button i, counted from 1. Command 14007 has a gap: its buttons 0 to 3 give 1
// to 4, and buttons 4 to 7 give 9 to 12.
int16_t VariantValue(int32_t command, int i) {
  return static_cast<int16_t>(command == 14007 && i >= 4 ? i + 5 : i + 1);
}

// The texts of the two rule labels for a command at a step.
void LabelTexts(int32_t command, int32_t step, int* first, int* second) {
  *first = *second = 0;
  // A number left at 0 gives an empty label, because Text() does not query the table for 0.
  switch (command) {
    case 14002: case 14003: case 14004: case 14006: case 14027: *first = 540; *second = 541; break;
    case 14009: *first = *second = 852; break;
    case 14015: case 14019: *first = *second = 15; break;
    // For commands that run in several steps the label follows the step, and steps not named here
    // leave it blank.
    case 14008:
      *first = step == 3 ? 841 : step == 4 ? 842 : step == 5 ? 853 : 0;
      *second = *first;
      break;
    case 14020:
      *first = step == 3 ? 515 : step == 4 ? 804 : 0;
      *second = *first != 0 ? 15 : 0;
      break;
    case 14022:
      *first = step == 3 ? 111 : step == 4 ? 854 : 0;
      *second = step == 3 ? 112 : step == 4 ? 859 : 0;
      break;
    case 14023:
      *first = step == 3 || step == 5 ? 841 : step == 4 || step == 6 ? 842 : 0;
      *second = *first != 0 ? 15 : 0;
      break;
    case 14105: *first = 38; *second = 39; break;
    case 14106: case 14110: case 14303: *first = *second = 40; break;
    case 14701:
      if (step >= 3 && step <= 7) { *first = 542; *second = 806; }
      break;
    default: break;
  }
}

// A window that is not created yet reads as empty text, so callers need no handle check.
CString WindowText(CWnd& w) {
  CString s;
  if (w.m_hWnd != nullptr) w.GetWindowText(s);
  return s;
}

}  // namespace

// ---- value edits

void CKeyInValueEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  // Without an attached bar this behaves as a plain edit.
  if (m_bar != nullptr) {
    // Enter takes the same path as the Apply button, so the typed columns are read before the rule
    // is written.
    if (ch == VK_RETURN) {
      m_bar->OnRuleButton(CKeyInBar::kIdRuleFirst + 2);
      return;
    }
    // All four arrows move between edits, so none of them moves the caret inside the text.
    if (ch == VK_LEFT || ch == VK_RIGHT || ch == VK_UP || ch == VK_DOWN) {
      m_bar->MoveEditFocus(this, ch);
      return;
    }
  }
  CEdit::OnKeyDown(ch, repeat, flags);
}

void CKeyInValueEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch == '\r' || ch == '\n' || ch == 27) return;  // Enter applied at key down; Escape does nothing
  CEdit::OnChar(ch, repeat, flags);
}

// Mouse moves over a button go to the button and not to the bar, so the bar's own OnMouseMove
// misses them. The message carries no position; OnVariantHover asks for the cursor itself.
void CHoverBitmapButton::OnMouseMove(UINT flags, CPoint p) {
  if (CWnd* parent = GetParent()) parent->SendMessage(kHoverMessage, 0, 0);
  CButton::OnMouseMove(flags, p);
}

void CKeyInValueEdit::OnSetFocusReflect() {
  if (m_bar == nullptr) return;
  // From here on keypad keys go into this edit. The host is told first, since SetCurrentEdit may
  // rewrite the texts of the edits.
  if (CKeyInBarHost* host = m_bar->GetHost()) host->SetKeyInTarget(this);
  m_bar->SetCurrentEdit(this);
}

// ---- the bar

CKeyInBar::CKeyInBar() { m_values.Clear(); }

CKeyInBar::~CKeyInBar() = default;

// Returns a reference into the shared settings, so assigning to it changes the type for everyone
// who reads that word. 0 is value columns, 1 the size table, 2 the variables and 3 the measure
// list.
int16_t& CKeyInBar::KeyInType() { return g_sysAttr.m_words[kWordKeyInMode]; }

CPatternData* CKeyInBar::Pattern() const { return g_designController.GetPatternData(); }

CString CKeyInBar::Text(int number) const {
  // The buffer starts zeroed, so number 0 gives an empty string.
  char out[128] = {};
  if (number != 0) g_textTable.Query(1, number, out);
  return out;
}

// Skipping windows without a handle lets the layout code run over controls that were not created.
void CKeyInBar::ShowControl(CWnd& w, bool show) {
  if (w.m_hWnd != nullptr) w.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Every control is created without WS_VISIBLE; nothing shows until the Refresh at the end decides
// which ones belong to the current face. m_font has to exist before the first control gets it.
void CKeyInBar::CreateControls(CFont* systemFont) {
  // With no usable system font the other LOGFONT fields stay zero and GDI chooses its defaults.
  LOGFONT lf{};
  if (systemFont != nullptr && systemFont->GetSafeHandle() != nullptr) systemFont->GetLogFont(&lf);
  lf.lfHeight = kFontHeight;
  // A CFont must be empty before CreateFontIndirect attaches a new handle to it.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  auto font = [this](CWnd& w) { w.SetFont(&m_font); };
  const DWORD child = WS_CHILD;

  for (int j = 0; j < kKeys; ++j) {
    CRect r;
    // Keys are 21 wide in the first two rows. Key 15, "/3", lands in the second row at left 6 + 21
    // * 1 = 27.
    if (j < 14) r = CRect(6 + 21 * j, 3, 27 + 21 * j, 23);
    else if (j < 28) r = CRect(6 + 21 * (j - 14), 23, 27 + 21 * (j - 14), 43);
    else r = CRect(7 + 42 * (j - 28), 43, 48 + 42 * (j - 28), 63);
    m_keys[j].Create(kKeyTexts[j], child | BS_PUSHBUTTON, r, this, kIdKeyFirst + j);
    font(m_keys[j]);
  }
  m_layerButton.Create(Text(kTextLayers), child | BS_PUSHBUTTON, CRect(6, 69, 47, 89), this, kIdLayerButton);
  const int typeTexts[3] = {kTextValues, kTextSizeTable, kTextVariables};
  for (int u = 0; u < 3; ++u) {
    // WS_GROUP on the first radio alone makes the three one group, so choosing one clears the
    // other two.
    m_typeRadios[u].Create(Text(typeTexts[u]), child | BS_AUTORADIOBUTTON | (u == 0 ? WS_GROUP : 0),
                           CRect(56 + 88 * u, 68, 134 + 88 * u, 90), this, kIdTypeFirst + u);
    font(m_typeRadios[u]);
  }
  m_measureButtons[0].Create(Text(kTextSaveVariables), child | BS_PUSHBUTTON, CRect(5, 68, 80, 90), this, kIdSaveVariables);
  m_measureButtons[1].Create(Text(kTextSizeTable), child | BS_PUSHBUTTON, CRect(85, 68, 160, 90), this, kIdSaveSizeTable);
  // The rule labels come first, as the bar's members do: they share the ids 601 and
  // 602 with the factor controls, which the bar therefore never looks up by id.
  for (int u = 0; u < 2; ++u)
    m_labels[u].Create("111111", child | SS_CENTER | WS_GROUP, CRect(376, 24 + 18 * u, 443, 42 + 18 * u), this, kIdLabel + u);
  m_factorButton.Create(Text(kTextFactor), child | BS_PUSHBUTTON, CRect(112, 68, 187, 90), this, kIdFactorButton);
  m_factorEdits[0].Create(child | WS_BORDER, CRect(219, 69, 254, 89), this, kIdFactor1);
  m_factorEdits[1].Create(child | WS_BORDER, CRect(261, 69, 296, 89), this, kIdFactor2);
  m_list.Create(child | LVS_REPORT, CRect(315, 3, 990, 87), this, kIdList);
  m_list.Attach(this);
  for (int q = 0; q < 4; ++q)
    m_ruleButtons[q].Create("", child | BS_PUSHBUTTON, CRect(315, 3 + 20 * q, 379, 23 + 20 * q), this, kIdRuleFirst + q);
  const int ruleTexts[4] = {kTextStep, kTextAddStep, kTextApply, kTextCancel};
  for (int q = 0; q < 4; ++q) m_ruleButtons[q].SetWindowText(Text(ruleTexts[q]));
  // Each column is a check box over two edits. Edit 2 * c is the dx row and 2 * c + 1 the dy row;
  // the parity of an edit's index is relied on by EditIndex's callers.
  for (int c = 0; c < CRuleGrid::kShownColumns; ++c) {
    const int left = 443 + 55 * c, right = 498 + 55 * c;
    AfxCreateControl(&m_checks[c], WC_BUTTON, "", child | BS_AUTOCHECKBOX | WS_TABSTOP, CRect(left, 3, right, 21), this,
                     kIdCheckFirst + c, WS_EX_STATICEDGE);
    for (int row = 0; row < 2; ++row) {
      CKeyInValueEdit& e = m_edits[2 * c + row];
      AfxCreateControl(&e, WC_EDIT, "", child | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL,
                       CRect(left, 21 + 18 * row, right, 39 + 18 * row), this, kIdEditFirst + 2 * c + row, WS_EX_STATICEDGE);
      e.Attach(this);
    }
  }
  // These become rule buttons 4 to 7. OnRuleButton maps them to toggling below the base, toggling
  // above it, and paging left and right.
  const struct { const char* text; CRect r; } more[4] = {
      {"S", CRect(498, 63, 553, 83)}, {"L", CRect(553, 63, 608, 83)},
      {"<-", CRect(828, 63, 883, 83)}, {"->", CRect(883, 63, 938, 83)}};
  for (int q = 0; q < 4; ++q) m_ruleButtons[4 + q].Create(more[q].text, child | BS_PUSHBUTTON, more[q].r, this, kIdRuleFirst + 4 + q);
  for (int q = 0; q < kVariants; ++q) {
    // VariantButtonAt gets only a button count and a point, so it has to agree with this geometry:
    // 48 by 48 squares from x 390, y 24. Move both together.
    m_variants[q].Create("", child | BS_PUSHBUTTON, CRect(390 + 48 * q, 24, 438 + 48 * q, 72), this, kIdVariantFirst + q);
  }
  m_layerScroll.Create(child | SBS_HORZ, CRect(75, 69, 900, 89), this, kIdLayerScroll);
  // OnLButtonDown tests clicks against this same rectangle in the bar's coordinates, so the two
  // have to stay equal.
  m_strip.Create("", child | SS_CENTERIMAGE, CRect(75, 3, 900, 68), this, kIdLayerStrip);
  // Every child writes in the bar's font.
  for (CWnd* w : {static_cast<CWnd*>(&m_layerButton), static_cast<CWnd*>(&m_measureButtons[0]),
                  static_cast<CWnd*>(&m_measureButtons[1]), static_cast<CWnd*>(&m_factorButton),
                  static_cast<CWnd*>(&m_factorEdits[0]), static_cast<CWnd*>(&m_factorEdits[1]),
                  static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_labels[0]), static_cast<CWnd*>(&m_labels[1]),
                  static_cast<CWnd*>(&m_strip)})
    font(*w);
  for (CButton& b : m_ruleButtons) font(b);
  for (CButton& b : m_checks) font(b);
  for (CKeyInValueEdit& e : m_edits) font(e);
  for (CButton& b : m_variants) font(b);
  m_tip.Create(this, systemFont);
  m_firstLayer = 0;
  m_strip.SetFirstLayer(0);
  // The stored type is loaded before Refresh, which lays everything out by it.
  KeyInType() = ReadKeyBarType();
  Refresh();
}

// True while value or formula edits are wanted: keypad face, a running command, and a step that
// takes rows. A step that only picks a variant is not active.
bool CKeyInBar::Active() const { return m_layerStrip == 0 && m_command > 0 && m_grid.rowsKind != kRowsNone; }

// Recomputes the visibility of the whole bar from m_layerStrip, m_command, KeyInType() and
// m_grid.rowsKind. Later steps override earlier ones, so their order matters. While a command runs
// it also ends in SetupSizes, which resets the grid, so calling it during entry drops what was
// typed for most commands.
void CKeyInBar::Refresh() {
  if (m_hWnd == nullptr) return;
  const bool keypad = m_layerStrip == 0;
  const int16_t type = KeyInType();
  // 1: the face.
  for (CButton& r : m_typeRadios) ShowControl(r, keypad);
  for (CButton& k : m_keys) ShowControl(k, keypad);
  ShowControl(m_layerScroll, !keypad);
  ShowControl(m_strip, !keypad);
  // 2: the rule entry.
  LayoutRuleEntry();
  LayoutVariantButtons();
  // 3, 4: the list.
  if (keypad && type != 0) {
    // Idle, the list fills the bar from x 315. During a command it starts at 480, right of the
    // wide formula edits, which end at 465.
    if (m_command == 0) {
      m_list.MoveWindow(315, 3, 990 - 315, 87 - 3);
      ShowControl(m_list, true);
    } else {
      m_list.MoveWindow(480, 3, 990 - 480, 87 - 3);
      ShowControl(m_list, m_grid.rowsKind != kRowsNone);
    }
    // The columns go as well as the rows, because their number and widths depend on the type and
    // on whether a command runs.
    ClearList();
    if (type == 1) FillSizeTableList();
    else if (type == 2) FillVariableList();
    else if (type == 3) FillMeasureList();
  } else {
    ShowControl(m_list, false);
  }
  // 5: the buttons of the face and type.
  const bool grading = g_sysAttr.m_words[kWordModule] == 1;
  if (keypad) {
    // Type 3 has no radio of its own; kIdTypeFirst + 3 would lie past the end of the group.
    if (type != 3) CheckRadioButton(kIdTypeFirst, kIdTypeFirst + 2, kIdTypeFirst + type);
    if (type == 3) {
      // The measure buttons occupy the same strip as the radios and the layer button, so those are
      // hidden here after the first step showed them.
      for (CButton& r : m_typeRadios) ShowControl(r, false);
      ShowControl(m_layerButton, false);
      ShowControl(m_measureButtons[0], true);
      ShowControl(m_measureButtons[1], m_host != nullptr && m_host->IsGradingWindowActive());
      // Modes 3 and 6 take a factor; only mode 3 takes a second one.
      ShowControl(m_factorButton, m_measureMode == 3 || m_measureMode == 6);
      ShowControl(m_factorEdits[0], m_measureMode == 3 || m_measureMode == 6);
      ShowControl(m_factorEdits[1], m_measureMode == 3);
    } else {
      ShowControl(m_layerButton, grading);
      for (CWnd* w : {static_cast<CWnd*>(&m_measureButtons[0]), static_cast<CWnd*>(&m_measureButtons[1]),
                      static_cast<CWnd*>(&m_factorButton), static_cast<CWnd*>(&m_factorEdits[0]),
                      static_cast<CWnd*>(&m_factorEdits[1])})
        ShowControl(*w, false);
    }
  } else {
    for (CWnd* w : {static_cast<CWnd*>(&m_measureButtons[0]), static_cast<CWnd*>(&m_measureButtons[1]),
                    static_cast<CWnd*>(&m_factorButton), static_cast<CWnd*>(&m_factorEdits[0]),
                    static_cast<CWnd*>(&m_factorEdits[1])})
      ShowControl(*w, false);
    ShowControl(m_layerButton, true);
  }
  // 6: the sizes of a running grading command.
  if (keypad && m_command > 0) SetupSizes();
  // 7: the layer face's scroll range.
  if (!keypad && Pattern() != nullptr) {
    CIntArray layers;
    m_strip.SetPattern(Pattern());
    m_firstLayer = 0;
    // The highest first layer that still fills the strip. With 3 layers more than there are cells
    // the range is 0 to 3; with fewer layers than cells it is 0 and nothing scrolls.
    m_lastFirstLayer = std::max(LayerStripLayers(*Pattern(), layers) - kLayersShown, 0);
    m_layerScroll.SetScrollRange(0, m_lastFirstLayer);
    m_layerScroll.SetScrollPos(0);
    m_strip.SetFirstLayer(0);
    m_strip.Invalidate();
  }
}

// Keeps the list's width and fits its height to the bar. A client area less than 5 pixels high
// gives height 0, not a negative one.
void CKeyInBar::FitListToBar() {
  if (m_list.m_hWnd == nullptr) return;
  CRect client, list;
  GetClientRect(&client);
  m_list.GetWindowRect(&list);
  m_list.MoveWindow(315, 3, list.Width(), std::max(client.Height() - 5, 0));
}

void CKeyInBar::OnKeyInType(UINT id) {
  // The message map sends only the three radio ids here, so the result is 0, 1 or 2.
  KeyInType() = static_cast<int16_t>(id - kIdTypeFirst);
  Refresh();
  WriteKeyBarType(KeyInType());
}

void CKeyInBar::OnKeypadButton(UINT id) {
  // The check keeps the subtraction below inside m_keys.
  if (id < kIdKeyFirst || id >= kIdKeyFirst + kKeys) return;
  TypeIntoTarget(WindowText(m_keys[id - kIdKeyFirst]).GetString());
}

// Types into the host's key-in target, or into the status input if there is none. Ordinary keys
// replace the selection through ApplyKeypadKey; "CR" submits the text.
void CKeyInBar::TypeIntoTarget(const std::string& key) {
  CEdit* status = m_host != nullptr ? m_host->GetStatusInput() : nullptr;
  CWnd* target = m_host != nullptr ? m_host->GetKeyInTarget() : nullptr;
  if (target == nullptr) target = status;
  if (target == nullptr || target->m_hWnd == nullptr) return;
  std::string text = WindowText(*target).GetString();
  if (key == "CR") {
    // Only the status-bar input hands its text to the running command.
    if (target != status) return;
    // The text is copied to the shared buffer before the message is posted, because PostMessage
    // returns before the receiver runs and the input is emptied right after. Text longer than the
    // buffer is cut.
    std::strncpy(g_statusText.m_keyInText, text.c_str(), sizeof g_statusText.m_keyInText - 1);
    // strncpy writes no terminator when the source fills the buffer.
    g_statusText.m_keyInText[sizeof g_statusText.m_keyInText - 1] = 0;
    if (!text.empty()) {
      // Empty input is not submitted; the target just gets the focus back.
      if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr)
        main->PostMessage(WM_USER + 100, WM_USER + 7, 13);
      target->SetWindowText("");
    }
    target->SetFocus();
    return;
  }
  // The edit's selection is in bytes; the keypad works in characters.
  DWORD a = 0, b = 0;
  ::SendMessage(target->m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  // The mapping works with 16-bit lengths, and at most the first 255 bytes of the old text are
  // considered.
  const int16_t n = static_cast<int16_t>(std::min<size_t>(text.size(), 255));
  int16_t start = 0, end = 0;
  // Mode 0 turns byte offsets into character positions. After one double-byte character and one
  // digit the caret is at byte 3 but at character 2.
  MapTextPosition(0, text.c_str(), n, static_cast<int16_t>(a), &start);
  MapTextPosition(0, text.c_str(), n, static_cast<int16_t>(b), &end);
  const KeypadResult r = ApplyKeypadKey(text, start, end, key);
  target->SetWindowText(r.text.c_str());
  // Mapped back to bytes against the new text, since the key may have changed its length. It has
  // to follow SetWindowText, which resets the selection.
  int16_t caret = 0;
  MapTextPosition(1, r.text.c_str(), static_cast<int16_t>(r.text.size()), static_cast<int16_t>(r.caret), &caret);
  ::SendMessage(target->m_hWnd, EM_SETSEL, static_cast<WPARAM>(caret), caret);
  target->SetFocus();
}

void CKeyInBar::OnLayerStripToggle() {
  // Flips between 0, the keypad face, and 1, the layer face.
  m_layerStrip = static_cast<int16_t>(1 - m_layerStrip);
  Refresh();
}

// Keeps m_firstLayer, the strip and the thumb in step. The position argument has meaning only for
// the two thumb codes; the other moves are computed from m_firstLayer and held within 0 and
// m_lastFirstLayer.
void CKeyInBar::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (bar != &m_layerScroll) return;
  int32_t first = m_firstLayer;
  switch (code) {
    case SB_LINELEFT: first = std::max(first - 1, 0); break;
    case SB_LINERIGHT: first = std::min(first + 1, m_lastFirstLayer); break;
    case SB_PAGELEFT: first = std::max(first - 10, 0); break;
    case SB_PAGERIGHT: first = std::min(first + 10, m_lastFirstLayer); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = static_cast<int32_t>(position); break;
    case SB_LEFT: first = 0; break;
    case SB_RIGHT: first = m_lastFirstLayer; break;
    // Codes such as SB_ENDSCROLL leave the layer unchanged and merely set the thumb again.
    default: break;
  }
  // Repaints only on a real change, which saves flicker while the thumb is dragged within one
  // position.
  if (first != m_firstLayer) {
    m_firstLayer = first;
    m_strip.SetFirstLayer(first);
    m_strip.Invalidate();
  }
  m_layerScroll.SetScrollPos(first);
}

void CKeyInBar::InvalidateLayerStrip() {
  if (m_layerStrip == 1 && m_strip.m_hWnd != nullptr) m_strip.Invalidate();
}

void CKeyInBar::OnLButtonDown(UINT flags, CPoint p) {
  CPatternData* data = Pattern();
  // The limits are exclusive, so the strip's outermost pixels do not count. Clicks arrive here
  // because the strip is a static control created without SS_NOTIFY.
  if (m_layerStrip == 1 && data != nullptr && p.x > 75 && p.x < 900 && p.y > 3 && p.y < 68) {
    // Cell under the pointer plus the scroll offset: with first layer 10, a click in the third
    // cell gives index 12.
    const int32_t index = m_firstLayer + (p.x - 75) / CLayerStrip::kCellWidth;
    CIntArray layers;
    // LayerStripLayers also fills the array, so it has to stand before GetAt in this condition. A
    // layer that is already a working layer is left alone; a click adds and never removes.
    if (index < LayerStripLayers(*data, layers) && data->GetWorkingLayers().Find(layers.GetAt(index)) < 0) {
      data->GetWorkingLayers().Add(layers.GetAt(index));
      if (CWnd* view = m_host != nullptr ? m_host->GetActiveView() : nullptr) {
        if (m_host->IsGradingWindowActive()) view->SendMessage(WM_COMMAND, kCommandWholePattern, 0);
        // The rectangle is in the strip's own coordinates, hence without the 75 pixels that
        // separate the strip from the bar's edge.
        const int left = (index - m_firstLayer) * CLayerStrip::kCellWidth;
        const CRect cell(left, 0, left + CLayerStrip::kCellWidth, CLayerStrip::kCellHeight);
        m_strip.InvalidateRect(&cell);
      }
    }
  }
  CSizingControlBar::OnLButtonDown(flags, p);
}

// ---- the list

CWnd* CKeyInBar::GetTokenTarget() const {
  // The same choice of target as in TypeIntoTarget: the host's target first, then the status
  // input. It is null without a host.
  CWnd* target = m_host != nullptr ? m_host->GetKeyInTarget() : nullptr;
  if (target == nullptr && m_host != nullptr) target = m_host->GetStatusInput();
  return target;
}

void CKeyInBar::ClearList() {
  m_list.DeleteAllItems();
  // Deleted from the last to the first, so the remaining indexes stay valid. m_listColumns is the
  // only record of how many there are, so columns have to be added through AddListColumn.
  for (int c = m_listColumns - 1; c >= 0; --c) m_list.DeleteColumn(c);
  m_listColumns = 0;
}

int CKeyInBar::AddListColumn(int text, int width) {
  const int at = m_listColumns++;
  m_list.InsertColumn(at, Text(text), kCenter, width);
  return at;
}

namespace {
// Rows of a list filled group by group: entry k goes to row k / groups, group k % groups.
void PutGroupedEntry(CListCtrl& list, int k, int groups, int perGroup, const CString* texts) {
  // With 3 groups, entry 5 goes to row 1, group 2; at 3 texts per entry that is columns 6 to 8.
  // The row is inserted by its group 0 entry, so entries have to come in rising order.
  const int row = k / groups, group = k % groups;
  if (group == 0) {
    list.InsertItem(row, "");
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  for (int t = 0; t < perGroup; ++t) list.SetItemText(row, group * perGroup + t, texts[t]);
}
}  // namespace

void CKeyInBar::FillSizeTableList() {
  const bool running = m_command > 0;
  // A group is 64 + 42 + 62 = 168 wide. Four take 672 of the 675 pixels of the idle list, and
  // three take 504 of the 510 left during a command.
  const int groups = running ? 3 : 4;
  for (int g = 0; g < groups; ++g) {
    AddListColumn(kTextName, 64);
    AddListColumn(kTextSubLabel, 42);
    AddListColumn(kTextValue, 62);
  }
  CPatternData* data = Pattern();
  CPatternModel* model = g_designController.GetModel();
  // The headings are already in place, so without a pattern or model the list shows columns but no
  // rows.
  if (data == nullptr || model == nullptr) return;
  // The values come from the size table row of the pattern's master piece.
  const int row = model->GetSizeTableRow(data->GetMasterPiece());
  const int count = model->GetSizeCount();
  for (int k = 0; k < count; ++k) {
    char label[128] = {}, sub[128] = {}, value[kLengthTextSize] = {};
    model->GetSizeColumnLabel(k, label);
    model->GetSizeColumnSubLabel(k, sub);
    float v = model->GetSizeTableValue(k, row);
    g_unitSetting.FormatDisplayLength(&v, value);
    const CString texts[3] = {label, sub, value};
    PutGroupedEntry(m_list, k, groups, 3, texts);
  }
}

void CKeyInBar::FillVariableList() {
  const bool running = m_command > 0;
  // Idle, five groups of 70 + 64 take 670 of 675 pixels. During a command four groups of 68 + 59
  // take 508 of 510.
  const int groups = running ? 4 : 5;
  for (int g = 0; g < groups; ++g) {
    AddListColumn(kTextVariable, running ? 68 : 70);
    AddListColumn(kTextFormulaValue, running ? 59 : 64);
  }
  // Only a parametric model has named formulas; with any other model the cast gives null and the
  // list stays empty.
  auto* model = dynamic_cast<CParamPatternModel*>(g_designController.GetModel());
  if (Pattern() == nullptr || model == nullptr) return;
  CFormula* formula = g_designController.GetFormula();
  const int count = model->GetNamedFormulaCount();
  for (int k = 0; k < count; ++k) {
    const char* name = nullptr;
    const char* text = nullptr;
    if (model->GetNamedFormula(k, &name, &text) != 0 || name == nullptr) continue;
    // Stays 0 when there is no formula engine or the entry has no text, and is then listed as a
    // zero length.
    float v = 0;
    if (formula != nullptr && text != nullptr)
      v = formula->EvaluateText(&g_designController, text, static_cast<int>(std::strlen(text)));
    char value[kLengthTextSize] = {};
    g_unitSetting.FormatDisplayLength(&v, value);
    const CString texts[2] = {name, value};
    PutGroupedEntry(m_list, k, groups, 2, texts);
  }
}

// ---- the rule entry

void CKeyInBar::BeginRuleInput(int16_t step) {
  // Works on m_command, which has to be set before the call. The layer face is left because
  // Active() is false while it shows, and no edit would appear.
  m_layerStrip = 0;
  KeyInType() = ReadKeyBarType();
  // Loaded before the switch, so that the choice forced for 14015 is not overwritten.
  ReadVariantChoices(m_choices);
  m_step = step;
  m_grid.stepInput = g_sysAttr.m_words[kWordStepInput];
  // The defaults describe a point rule with one dx row; the cases set only what differs.
  // m_parseKind decides through PlainRow which rows are plain numbers and which are lengths.
  int16_t rows = 1, kind = kRulePoint, rowsKind = kRowsDx, parse = 10;
  switch (m_command) {
    case 14002: case 14003: case 14006: rows = 2; rowsKind = kRowsBoth; parse = 20; break;
    case 14004: break;
    case 14007: rowsKind = kRowsNone; parse = 20; break;
    // Step 1 of these commands picks a variant, so no rows are shown until a later step.
    case 14008: case 14009: case 14019: rowsKind = step == 1 ? kRowsNone : kRowsDx; break;
    case 14012: rowsKind = kRowsNone; break;
    case 14015: m_choices[3] = 1; break;
    case 14020:
      rows = 2;
      if (step == 1) {
        rowsKind = kRowsNone;
        // Step 1 takes no numbers and keeps the parse kind it finds.
        parse = m_parseKind;
      } else {
        rowsKind = kRowsBoth;
        parse = step == 3 ? 22 : 20;
      }
      break;
    case 14022: case 14023: rows = 2; rowsKind = step == 1 ? kRowsNone : kRowsBoth; parse = 20; break;
    case 14027: rowsKind = kRowsDyDxOff; parse = 22; break;
    case 14105: rows = 2; kind = kRuleCutLine; rowsKind = kRowsBoth; parse = 20; break;
    case 14106: case 14110: case 14303: kind = kRuleCutLine; break;
    case 14701:
      kind = kRuleElement;
      rows = step == 3 || step == 4 ? 2 : 1;
      // Steps other than 1, 3 and 4 keep the rows of the step before. The int16_t casts give both
      // branches of the conditional one type.
      rowsKind = step == 1 ? int16_t{kRowsNone} : step == 3 || step == 4 ? int16_t{kRowsBoth} : m_grid.rowsKind;
      break;
    default: break;
  }
  m_rows = rows;
  m_ruleKind = kind;
  m_grid.rowsKind = rowsKind;
  m_parseKind = parse;
  // Refresh reads the fields set above, so it has to come last.
  Refresh();
}

int CKeyInBar::VariantCount() const {
  const VariantRow* row = FindVariant(m_command);
  return row != nullptr ? row->buttons : 0;
}

// Gives 0 for a command without variants; real choices start at 1.
int16_t CKeyInBar::ChosenVariant(int32_t command) const {
  const VariantRow* row = FindVariant(command);
  return row != nullptr ? m_choices[row->slot] : 0;
}

void CKeyInBar::LayoutRuleEntry() {
  const bool keypad = m_layerStrip == 0;
  const bool active = Active();
  const int16_t type = KeyInType();
  const int16_t kind = m_grid.rowsKind;
  // Distributing, toggling and paging act on several size columns, which only type 0 shows.
  for (int q : {0, 1, 4, 5, 6, 7}) ShowControl(m_ruleButtons[q], active && type == 0);
  if (keypad && m_command > 0) {
    // No Apply or Cancel for a variant step: clicking a variant applies it by itself through
    // OnVariantButton.
    if (kind == kRowsNone) {
      m_ruleButtons[2].MoveWindow(315, 43, 64, 20);
      m_ruleButtons[3].MoveWindow(315, 63, 64, 20);
      ShowControl(m_ruleButtons[2], false);
      ShowControl(m_ruleButtons[3], false);
    } else {
      // With value columns Apply stands above Cancel. With a formula it moves to the right of
      // Cancel, since the label and edits use the space above.
      if (type == 0) m_ruleButtons[2].MoveWindow(315, 43, 64, 20);
      else m_ruleButtons[2].MoveWindow(379, 63, 64, 20);
      ShowControl(m_ruleButtons[2], true);
      ShowControl(m_ruleButtons[3], true);
    }
  } else {
    ShowControl(m_ruleButtons[2], false);
    ShowControl(m_ruleButtons[3], false);
  }
  if (active) {
    // Type 0 puts the first pair at the head of the size columns. The other types use the same two
    // edits, wider, for one formula per direction.
    if (type == 0) {
      m_edits[0].MoveWindow(443, 21, 55, 18);
      m_edits[1].MoveWindow(443, 39, 55, 18);
    } else {
      m_edits[0].MoveWindow(370, 21, 95, 18);
      m_edits[1].MoveWindow(370, 39, 95, 18);
    }
  }
  // "On" means the row takes input; "shown" also covers a row that is visible but disabled. For
  // kRowsDyDxOff the dx edits appear greyed and only dy can be typed.
  const bool dxOn = kind == kRowsBoth || kind == kRowsDxDyOff || kind == kRowsDx;
  const bool dxShown = dxOn || kind == kRowsDyDxOff;
  const bool dyOn = kind == kRowsBoth || kind == kRowsDyDxOff;
  const bool dyShown = dyOn || kind == kRowsDxDyOff;
  for (int c = 0; c < CRuleGrid::kShownColumns; ++c) {
    // The formula types use column 0 alone, since one formula serves all sizes.
    const bool shown = active && (c == 0 || type == 0);
    ShowControl(m_checks[c], shown && type == 0);
    ShowControl(m_edits[2 * c], shown && dxShown);
    ShowControl(m_edits[2 * c + 1], shown && dyShown);
    if (shown) {
      m_edits[2 * c].EnableWindow(dxOn);
      m_edits[2 * c + 1].EnableWindow(dyOn);
    }
  }
  if (active) {
    int texts[2];
    LabelTexts(m_command, m_step, &texts[0], &texts[1]);
    for (int u = 0; u < 2; ++u) {
      const int left = type == 0 ? 379 : 306;
      m_labels[u].MoveWindow(left, 24 + 18 * u, 64, 18);
      m_labels[u].SetWindowText(Text(texts[u]));
      m_labels[u].Invalidate();
    }
    // Labels follow the enabled rows, so a greyed row has none.
    ShowControl(m_labels[0], dxOn);
    ShowControl(m_labels[1], dyOn);
  } else {
    ShowControl(m_labels[0], false);
    ShowControl(m_labels[1], false);
  }
}

void CKeyInBar::LayoutVariantButtons() {
  const VariantRow* row = FindVariant(m_command);
  // The buttons belong to steps without rows, which is the reverse of Active(); edits and variants
  // never show together.
  const bool on = m_layerStrip == 0 && m_command > 0 && m_grid.rowsKind == kRowsNone && row != nullptr;
  const int count = on ? row->buttons : 0;
  // The buttons gone, their tip goes with them: the pointer may never cross the bar again.
  if (count == 0 && (m_tipCommand != -1 || m_tip.IsShown())) StopVariantTip(-1, -1);
  for (int q = 0; q < kVariants; ++q) {
    if (q >= count) {
      ShowControl(m_variants[q], false);
      continue;
    }
    // row is not null here, because a count above 0 requires it. For 14007 a stored choice of 10
    // marks button 5, whose value is 5 + 5.
    m_variantSelected[q] = m_choices[row->slot] == VariantValue(m_command, q) ? 1 : 0;
    // The variant's number stands in the button; the chosen one is shown pushed.
    char caption[8];
    std::snprintf(caption, sizeof caption, "%d", VariantValue(m_command, q));
    m_variants[q].SetWindowText(caption);
    // SetState draws the button pushed without sending a click.
    m_variants[q].SetState(m_variantSelected[q] != 0);
    ShowControl(m_variants[q], true);
    m_variants[q].Invalidate();
  }
}

void CKeyInBar::SetupSizes() {
  CPatternData* data = Pattern();
  int count = 0, base = 0;
  if (data != nullptr) {
    const CPieceTable& pieces = data->GetPieceTable();
    // Scheme 0 gives one column per main piece, with the current piece as base. Otherwise the
    // columns are the size numbers found in the piece table.
    if (g_sysAttr.m_words[kWordSizeScheme] == 0) {
      count = pieces.GetMainPieceCount();
      base = pieces.GetMainPieceIndex(pieces.GetCurrentPiece());
    } else {
      pieces.GetSizeRange(&count, &base);
      // Base 0 stands for no base; the rule methods check for a base position of at least 1 before
      // touching the columns.
      if (count == 0) base = 0;
    }
  }
  m_grid.Reset(count, base);
  // 14106 and 14303 keep their entries across a refresh; every other command starts empty again.
  if (m_command != 14106 && m_command != 14303) m_values.Clear();
  FillRuleColumns();
  if (m_grid.rowsKind == kRowsNone || m_host == nullptr) return;
  // The status input is off while rule values are typed. Apply and Cancel both turn it on again,
  // and any new way out of a rule has to do the same.
  if (CEdit* status = m_host->GetStatusInput(); status != nullptr && status->m_hWnd != nullptr) status->EnableWindow(FALSE);
  // With dx disabled the focus has to go to the dy row.
  const int row = m_grid.rowsKind == kRowsDyDxOff ? 1 : 0;
  int column = 0;
  // Starts at the base size. Base 4 with first column 0 gives column 3; a base scrolled out of
  // view is clamped to the nearest shown column.
  if (KeyInType() == 0 && m_grid.basePosition >= 1) column = m_grid.basePosition - 1 - m_grid.firstColumn;
  column = std::clamp(column, 0, CRuleGrid::kShownColumns - 1);
  // The target is set first, because FocusKeyInTarget takes no edit of its own.
  m_host->SetKeyInTarget(&m_edits[2 * column + row]);
  m_host->FocusKeyInTarget();
}

// Kind 0 makes both rows plain numbers, 22 only the dx row and 21 only the dy row. All other kinds
// treat both as lengths in the user's unit.
bool CKeyInBar::PlainRow(int row) const {
  return row == 0 ? m_parseKind == 0 || m_parseKind == 22 : m_parseKind == 0 || m_parseKind == 21;
}

CString CKeyInBar::FormatRow(int row, float value) const {
  // Zero is shown as an empty edit, so untouched sizes stay blank.
  if (value == 0.0f) return "";
  char text[kLengthTextSize] = {};
  if (PlainRow(row)) g_unitSetting.FormatLengthAsIs(&value, text);
  else g_unitSetting.FormatDisplayLength(&value, text);
  return text;
}

float CKeyInBar::ParseRow(int row, const char* text) const {
  // Has to split the rows exactly as FormatRow does, or a value would change unit each time the
  // columns are read and filled again.
  return PlainRow(row) ? CUnitSetting::ParseFloat(text) : g_unitSetting.ParseLength(text);
}

// Writes the visible window of m_values, the checks and the size names into the controls. Unread
// typing is overwritten, so callers run ReadRuleColumns first.
void CKeyInBar::FillRuleColumns() {
  if (m_grid.basePosition < 1 || m_grid.rowsKind == kRowsNone || m_hWnd == nullptr) return;
  const bool scheme = g_sysAttr.m_words[kWordSizeScheme] != 0;
  std::vector<CString> names;
  if (scheme) BuildSizeNames(names);
  CPatternData* data = Pattern();
  const int16_t kind = m_grid.rowsKind;
  const bool type0 = KeyInType() == 0;
  for (int c = 0; c < CRuleGrid::kShownColumns; ++c) {
    const int i = m_grid.firstColumn + c;
    const bool inside = i >= 0 && i < CKeyInValues::kMaxSizes;
    // Edits are filled for type 0 only; in the other types the first pair holds formula text that
    // must not be replaced by numbers.
    if (type0 && (kind == kRowsDx || kind == kRowsDxDyOff || kind == kRowsBoth)) {
      m_edits[2 * c].SetWindowText(inside ? FormatRow(0, m_values.v[0][i]) : CString());
      if (kind != kRowsBoth) m_edits[2 * c + 1].SetWindowText("");
    }
    if (type0 && (kind == kRowsDyDxOff || kind == kRowsBoth)) {
      m_edits[2 * c + 1].SetWindowText(inside ? FormatRow(1, m_values.v[1][i]) : CString());
      if (kind == kRowsDyDxOff) m_edits[2 * c].SetWindowText("");
    }
    CString name;
    if (!scheme) {
      // Main pieces count from 1 while i counts from 0. Without data the id stays 0, which also
      // guards the name lookup.
      const int id = data != nullptr ? data->GetPieceTable().GetMainPieceId(i + 1) : 0;
      if (id > 0) data->GetPieceTable().GetPieceName(id, name);
    } else if (i < static_cast<int>(names.size())) {
      name = names[static_cast<size_t>(i)];
    }
    m_checks[c].SetWindowText(name);
    m_checks[c].SetCheck(inside && i < m_grid.sizeCount ? m_grid.checks[i] : 0);
    // The base size's check box is disabled. basePosition counts from 1, so base 3 is column index
    // 2.
    m_checks[c].EnableWindow(i != m_grid.basePosition - 1);
  }
}

// The counterpart of FillRuleColumns: moves the visible edits and checks into m_values and m_grid.
// Sizes outside the visible window keep what they had.
void CKeyInBar::ReadRuleColumns() {
  if (m_grid.basePosition < 1 || m_grid.rowsKind == kRowsNone || m_hWnd == nullptr) return;
  for (int c = 0; c < CRuleGrid::kShownColumns; ++c) {
    const int i = m_grid.firstColumn + c;
    if (i < 0 || i >= CKeyInValues::kMaxSizes) continue;
    // A row the command does not use is not read, so its stored values stay as they are.
    if (m_grid.UsesDx()) m_values.v[0][i] = ParseRow(0, WindowText(m_edits[2 * c]).Left(256));
    if (m_grid.UsesDy()) m_values.v[1][i] = ParseRow(1, WindowText(m_edits[2 * c + 1]).Left(256));
    m_grid.checks[i] = m_checks[c].GetCheck() == BST_CHECKED ? 1 : 0;
  }
}

void CKeyInBar::BuildSizeNames(std::vector<CString>& names) const {
  CPatternData* data = Pattern();
  int count = 0, base = 0;
  if (data != nullptr) data->GetPieceTable().GetSizeRange(&count, &base);
  names.assign(static_cast<size_t>(std::max(count, 0)), CString());
  if (data == nullptr || count <= 0) return;
  const CPieceTable& pieces = data->GetPieceTable();
  std::vector<bool> fixed(names.size(), false);
  // Walks from the last piece to the first, so a piece nearer the front replaces a name given
  // earlier, unless the slot is already fixed by a child of the current piece.
  for (int p = pieces.GetPieceCount(); p >= 1; --p) {
    const int id = pieces.GetPieceIdAt(p);
    const int s = pieces.GetPieceSizeNumber(id);
    // Size numbers count from 1: size s names slot s - 1.
    if (s < 1 || s > count || fixed[static_cast<size_t>(s - 1)]) continue;
    CString name;
    pieces.GetPieceName(id, name);
    const int parent = pieces.GetPieceParent(id);
    // A child's name is split at its first '_' and the part equal to the parent's name is dropped.
    // With parent "A", both "A_38" and "38_A" give "38"; if neither part matches, the whole name
    // stays.
    const int cut = name.Find('_');
    if (parent > 0 && cut >= 0) {
      CString parentName;
      pieces.GetPieceName(parent, parentName);
      const CString left = name.Left(cut), right = name.Mid(cut + 1);
      if (left == parentName) name = right;
      else if (right == parentName) name = left;
    }
    names[static_cast<size_t>(s - 1)] = name;
    if (parent > 0 && parent == pieces.GetCurrentPiece()) fixed[static_cast<size_t>(s - 1)] = true;
  }
}

// Returns false without a live view. For 14003 both Apply and Cancel then stop before changing
// anything, and the command goes on.
bool CKeyInBar::RepaintRuleArea() {
  CWnd* view = m_host != nullptr ? m_host->GetActiveView() : nullptr;
  if (view == nullptr || view->m_hWnd == nullptr) return false;
  view->InvalidateRect(&m_repaintRect);
  return true;
}

void CKeyInBar::OnRuleButton(UINT id) {
  // Takes over the typed text first, since each action below works on m_values and most refill the
  // edits from it.
  ReadRuleColumns();
  const bool hasBase = m_grid.basePosition >= 1;
  switch (id - kIdRuleFirst) {
    case 0:
    case 1:
      // The first button passes false and the second true. The edits are refilled only if
      // Distribute reports success.
      if (hasBase && KeyInType() == 0 && m_grid.Distribute(m_values, id == kIdRuleFirst + 1)) FillRuleColumns();
      break;
    case 2:
      if (hasBase) ApplyRule();
      break;
    case 3: {
      if (m_command == 14003 && !RepaintRuleArea()) return;
      GoOnWithScript(false);
      // Cleared before Refresh, which would otherwise lay out the entry again.
      m_command = 0;
      if (m_host != nullptr) {
        if (CEdit* status = m_host->GetStatusInput(); status != nullptr && status->m_hWnd != nullptr) status->EnableWindow(TRUE);
        // Without a target, keypad keys go to the status input again.
        m_host->SetKeyInTarget(nullptr);
        m_host->FocusKeyInTarget();
      }
      Refresh();
      break;
    }
    case 4:
      if (hasBase) {
        m_grid.ToggleBelow();
        FillRuleColumns();
      }
      break;
    case 5:
      if (hasBase) {
        m_grid.ToggleAbove();
        FillRuleColumns();
      }
      break;
    case 6:
      // PageLeft and PageRight report whether the window moved; at the end of the range nothing is
      // rewritten.
      if (m_grid.PageLeft()) FillRuleColumns();
      break;
    case 7:
      if (m_grid.PageRight()) FillRuleColumns();
      break;
    default: break;
  }
}

// Sets the script's next step and then sends the advance message, which goes out even without a
// script. Applying follows the step's next field, cancelling its alternative field.
void CKeyInBar::GoOnWithScript(bool apply) {
  if (CCommandScript* script = g_designController.GetCurrentScript()) {
    const ScriptStep* step = script->GetCurrentStep();
    // The commands whose first step is the choice of a variant; once chosen, they continue at 3.
    static const int32_t kVariantAtStep1[] = {14009, 14019, 14020, 14022, 14023, 14008, 14701};
    const bool variantChosen =
        apply && ((m_step == 1 && std::find(std::begin(kVariantAtStep1), std::end(kVariantAtStep1), m_command) !=
                                      std::end(kVariantAtStep1)) ||
                  m_command == 14007);
    if (variantChosen) script->m_nextStep = 3;
    else if (step != nullptr) script->m_nextStep = static_cast<int16_t>((apply ? StepNextField(*step) : StepAltField(*step)) - 1);
  }
  g_designController.OnViewMessage(kInputAdvance, 0, 0);
}

void CKeyInBar::ApplyRule() {
  if (m_command == 14003 && !RepaintRuleArea()) return;
  // Types 1 and 2 hold formula text; the others, the measure list among them, hold numbers.
  if (KeyInType() == 1 || KeyInType() == 2) ApplyFormulaForm();
  else ApplyValueForm();
  // The rule is written before the script moves on, and m_command is cleared only afterwards,
  // because both calls still depend on it.
  GoOnWithScript(true);
  if (m_host != nullptr) {
    if (CEdit* status = m_host->GetStatusInput(); status != nullptr && status->m_hWnd != nullptr) status->EnableWindow(TRUE);
    m_host->SetKeyInTarget(nullptr);
    m_host->FocusKeyInTarget();
  }
  m_command = 0;
  FillRuleColumns();
}

void CKeyInBar::ApplyFormulaForm() {
  const std::string dx = m_grid.UsesDx() ? std::string(WindowText(m_edits[0]).GetString()) : std::string();
  const std::string dy = m_grid.UsesDy() ? std::string(WindowText(m_edits[1]).GetString()) : std::string();
  const int32_t n = m_grid.sizeCount;
  switch (m_ruleKind) {
    case kRuleCutLine:
      // A cut line with two rows and an empty dy uses the dx text for both.
      WriteCutLineTexts(m_rows, n, dx, m_rows == 2 && dy.empty() ? dx : dy);
      break;
    case kRuleElement: {
      // An empty dx becomes "0" so that dy keeps its place: dy "B/4" alone gives "0,B/4", while dx
      // alone gives just its own text.
      const std::string x = dx.empty() ? "0" : dx;
      WriteElementRule(dy.empty() ? x : x + "," + dy, m_choices);
      break;
    }
    default:
      WritePointRule(PointRuleFormula(static_cast<int16_t>(m_command), m_grid.rowsKind, dx, dy, m_extra), m_choices);
      break;
  }
  // Cleared by hand, because FillRuleColumns leaves the edits alone in the formula types.
  m_edits[0].SetWindowText("");
  m_edits[1].SetWindowText("");
}

void CKeyInBar::ApplyValueForm() {
  // Converts m_values in place, so it has to run exactly once and before any column is handed on.
  m_grid.ToOffsets(m_values);
  const int32_t n = m_grid.sizeCount;
  float* dx = m_values.v[0];
  float* dy = m_values.v[1];
  CPatternData* data = Pattern();
  switch (m_ruleKind) {
    case kRuleCutLine:
      WriteCutLineValues(m_rows, n, dx, dy);
      break;
    case kRuleElement: {
      // The values go into the pattern's grading as columns, and the rule text refers to them by
      // the numbers returned. Without a pattern both are -1.
      const int x = data != nullptr ? data->GetGrading().AddElementRuleColumn(n, dx) : -1;
      const int y = data != nullptr ? data->GetGrading().AddElementRuleColumn(n, dy) : -1;
      WriteElementRule(ElementRuleText(x, y), m_choices);
      break;
    }
    default: {
      // With no rows, as when a variant has just been picked, no column is added and both numbers
      // stay 0.
      int first = 0, second = 0;
      if (data != nullptr) {
        CPatternGrading& g = data->GetGrading();
        switch (m_grid.rowsKind) {
          case kRowsBoth:
            first = g.AddPieceValueColumn(n, dx);
            second = g.AddPieceValueColumn(n, dy);
            break;
          // The dy column is passed as the first one; rowsKind, which goes along to PointRuleText,
          // tells which direction it is.
          case kRowsDyDxOff: first = g.AddPieceValueColumn(n, dy); break;
          case kRowsDx:
          case kRowsDxDyOff: first = g.AddPieceValueColumn(n, dx); break;
          default: break;
        }
      }
      WritePointRule(PointRuleText(static_cast<int16_t>(m_command), m_grid.rowsKind, first, second, m_extra), m_choices);
      break;
    }
  }
  // Needed for 14106 and 14303 too, whose values SetupSizes does not clear.
  m_values.Clear();
}

void CKeyInBar::OnVariantButton(UINT id) {
  const int i = static_cast<int>(id - kIdVariantFirst);
  if (i < 0 || i >= kVariants) return;
  for (int q = 0; q < kVariants; ++q) m_variantSelected[q] = q == i ? 1 : 0;
  if (const VariantRow* row = FindVariant(m_command); row != nullptr && i < row->buttons) {
    // Stored before the call at the end, since the rule writers receive m_choices.
    m_choices[row->slot] = VariantValue(m_command, i);
    for (int q = 0; q < row->buttons; ++q) {
      m_variants[q].SetState(m_variantSelected[q] != 0);
      ShowControl(m_variants[q], false);
    }
  }
  OnRuleButton(kIdRuleFirst + 2);
}

int CKeyInBar::EditIndex(CWnd* edit) const {
  for (int k = 0; k < kEdits; ++k)
    if (edit == &m_edits[k]) return k;
  // Not one of the bar's value edits; callers then do nothing.
  return -1;
}

void CKeyInBar::SetCurrentEdit(CWnd* edit) {
  // Coming back to the same edit changes nothing, so its counterpart is not cleared twice.
  if (edit == m_currentEdit) return;
  m_currentEdit = edit;
  if (m_command != 14004 && m_command != 14027) return;
  const int k = EditIndex(edit);
  if (k < 0) return;
  // These two commands take a dx or a dy per size, never both.
  ReadRuleColumns();
  // An even index is a dx edit and clears row 1, dy; an odd one clears row 0. The typed text was
  // read just before, so the refill keeps the row being entered.
  const int cleared = k % 2 == 0 ? 1 : 0;
  for (int c = 0; c < CRuleGrid::kShownColumns; ++c) {
    const int i = m_grid.firstColumn + c;
    if (i >= 0 && i < CKeyInValues::kMaxSizes) m_values.v[cleared][i] = 0;
  }
  FillRuleColumns();
}

void CKeyInBar::MoveEditFocus(CWnd* edit, UINT key) {
  const int k = EditIndex(edit);
  if (k < 0) return;
  // Switches to the other row of the same column, for up and down alike. Outside type 0 left and
  // right do this too, as only one column is shown.
  int to = k % 2 == 0 ? k + 1 : k - 1;
  if (KeyInType() == 0) {
    if (key == VK_LEFT) to = (k + 18) % kEdits;
    else if (key == VK_RIGHT) to = (k + 2) % kEdits;
  }
  m_edits[to].SetFocus();
}

// ---- the variant tips

void CKeyInBar::StopVariantTip(int32_t command, int16_t button) {
  // Stops any pending tip and records which button the next one is for; -1, -1 stands for none.
  if (m_hWnd != nullptr) KillTimer(kTipTimer);
  m_tip.Hide();
  m_tipCommand = command;
  m_tipButton = button;
}

void CKeyInBar::TrackVariantTip(CPoint p) {
  if (m_command == 0) {
    if (m_hWnd != nullptr) KillTimer(kTipTimer);
    m_tip.Hide();
    return;
  }
  // A command without variants gives 0 buttons, so no point can hit one and the tip is dropped.
  const VariantRow* row = FindVariant(m_command);
  const int q = VariantButtonAt(row != nullptr ? row->buttons : 0, p.x, p.y);
  if (q < 0) {
    StopVariantTip(-1, -1);
    return;
  }
  if (m_command == m_tipCommand && q == m_tipButton) return;  // the timer runs for it already
  StopVariantTip(m_command, static_cast<int16_t>(q));
  // Set after StopVariantTip, which kills the timer; each change of button therefore restarts the
  // delay.
  if (m_hWnd != nullptr) SetTimer(kTipTimer, kTipDelay, nullptr);
}

void CKeyInBar::OnMouseMove(UINT flags, CPoint p) {
  TrackVariantTip(p);
  CSizingControlBar::OnMouseMove(flags, p);
}

LRESULT CKeyInBar::OnVariantHover(WPARAM, LPARAM) {
  CPoint p;
  ::GetCursorPos(&p);
  // TrackVariantTip expects the bar's client coordinates, as OnMouseMove supplies them.
  ScreenToClient(&p);
  TrackVariantTip(p);
  return 0;
}

void CKeyInBar::OnTimer(UINT_PTR id) {
  if (id == kTipTimer) {
    // Uses the command and button recorded when the timer was set. For 14019, button 1 shows text
    // 21560 + 1 = 21561.
    const VariantRow* row = FindVariant(m_tipCommand);
    const CString text = row != nullptr && m_tipButton >= 0 && m_tipButton < row->buttons
                             ? Text(row->tipFirst + m_tipButton)
                             : CString();
    if (!text.IsEmpty()) {
      CPoint p;
      ::GetCursorPos(&p);
      ScreenToClient(&p);
      m_tip.SetText(text);
      // Offset from the pointer so that the tip does not cover the button under it.
      m_tip.Show(p + CSize(12, 20));
    }
    // Windows timers repeat, so this one is ended after its first tick.
    KillTimer(kTipTimer);
  }
  CSizingControlBar::OnTimer(id);
}
