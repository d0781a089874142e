// The key-in bar's work that needs no window: keypad typing into a double-byte
// text, the per-size rule values with their distribute, toggle and page operations,
// the steps-to-offsets turn of apply, the rule texts and the rule parameter files.
// The bar (KeyInBar.h) shows this state in its controls and reads it back.
#pragma once
#include <cstdint>
#include <string>

// What a keypad key does to a text and its selection (character positions): the new
// text (at most kMaxBytes bytes, never ending inside a two-byte character) and the
// caret's character position.
struct KeypadResult {
  std::string text;
  int caret = 0;
};
inline constexpr int kKeypadMaxBytes = 127;
KeypadResult ApplyKeypadKey(const std::string& text, int selStart, int selEnd, const std::string& key);

// The entry of the key-in list under the cell (row, column), -1 for none: the size
// table (type 1) lists its entries in groups of three columns, the variables (type 2)
// in groups of two, four and five groups a row, one fewer while a grading command runs.
int KeyInListEntry(int16_t type, bool running, int row, int column);
// The entry's first column (its name) for a cell of the list.
int KeyInListNameColumn(int16_t type, int column);
// The variant button under a point of the bar (bar client) when `buttons` variant
// buttons are shown, -1 for none: the buttons are 48 pixels wide from x 390, between
// y 23 and 73 (both outside).
int VariantButtonAt(int buttons, int x, int y);

// Rows kinds of the rule entry: which of the dx and dy rows take values.
enum : int16_t {
  kRowsNone = 0,
  kRowsDx = 11,
  kRowsBoth = 20,
  kRowsDxDyOff = 21,  // dx row, dy row shown disabled
  kRowsDyDxOff = 22,  // dy row, dx row shown disabled
};
enum : int16_t { kRulePoint = 1, kRuleCutLine = 2, kRuleElement = 3 };

// Per-size values of the bar: ten value columns, of which the first two are the rule
// entry's dx and dy rows and all of which the measurement fills.
class CKeyInValues {
 public:
  static constexpr int kColumns = 10;
  static constexpr int kMaxSizes = 1024;
  float v[kColumns][kMaxSizes] = {};
  void Clear();
};

// The rule entry's size grid: n sizes (at most 1024), base position b (1-based, 0
// none), the first shown column, one check flag per size and the step-input switch.
class CRuleGrid {
 public:
  static constexpr int kShownColumns = 10;
  int32_t sizeCount = 0;
  int32_t basePosition = 0;
  int32_t firstColumn = 0;
  int32_t checks[CKeyInValues::kMaxSizes] = {};
  int16_t stepInput = 0;
  int16_t rowsKind = kRowsNone;

  bool UsesDx() const { return rowsKind == kRowsBoth || rowsKind == kRowsDx || rowsKind == kRowsDxDyOff; }
  bool UsesDy() const { return rowsKind == kRowsBoth || rowsKind == kRowsDyDxOff; }
  // Every flag 1 but the base size's; the first column so that the base size's is shown.
  void Reset(int32_t count, int32_t base);
  // 401 (equal step, `sameOffset` false) and 402 (the same offset, true): the value
  // typed in the base size's own column spread over the marked sizes. False when
  // nothing was typed there (or no base size).
  bool Distribute(CKeyInValues& values, bool sameOffset) const;
  // 405 / 406: the sizes below (above) the base marked, or unmarked when all are.
  void ToggleBelow();
  void ToggleAbove();
  // 407 / 408: true when the first column moved.
  bool PageLeft();
  bool PageRight();
  // Apply in the value form: a base value multiplied out over every size, else steps
  // turned into offsets from the base (step input on); the base size's values 0.
  void ToOffsets(CKeyInValues& values) const;
};

// The rule texts of a point rule's value form for value columns dx and dy (0 when a
// row made no column), and of the formula form from the typed texts.
std::string PointRuleText(int16_t command, int16_t rowsKind, int dxColumn, int dyColumn, float extra);
std::string PointRuleFormula(int16_t command, int16_t rowsKind, std::string dx, std::string dy, float extra);
std::string ElementRuleText(int dxColumn, int dyColumn);

// The rule parameter files in the Par folder. Each answers ReadWriteParFile's code.
inline constexpr int kRuleTextSize = 80;
inline constexpr int kVariantSlots = 12;
int16_t WritePointRule(const std::string& rule, const int16_t choices[kVariantSlots]);
int16_t WriteElementRule(const std::string& rule, const int16_t choices[kVariantSlots]);
// Formula form: one or two texts.
int16_t WriteCutLineTexts(int16_t rows, int32_t sizeCount, const std::string& dx, const std::string& dy);
// Value form: the dx values, then (two rows) the dy values or, all of them 0, dx again.
int16_t WriteCutLineValues(int16_t rows, int32_t sizeCount, const float* dx, const float* dy);
// The variant choices of "$$PointRule" (choices 0 to 9 are 1 without the file) with
// slot 10 from "$$ElementRule" (1 without it).
void ReadVariantChoices(int16_t choices[kVariantSlots]);
// "$$KeyBarType": the key-in type 0 to 2 (0 without the file).
int16_t ReadKeyBarType();
void WriteKeyBarType(int16_t type);
