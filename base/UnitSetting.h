// The display unit and resolution (g_unitSetting): converting lengths between
// centimetres and the display unit, and the length and number texts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Unit codes: 0 millimetre, 1 centimetre, 2 "Jog" (3.3333 cm), 3 inch.
enum : int16_t { kUnitMM = 0, kUnitCM = 1, kUnitJog = 2, kUnitInch = 3 };

// Length texts are written into buffers of this size.
constexpr int kLengthTextSize = 128;

class CUnitBase {
 public:
  virtual ~CUnitBase() = default;

 protected:
  int16_t m_unit = kUnitCM;
  int16_t m_resolution = 1000;
};

// The resolution R sets the decimals shown (the largest p with 10^p <= R); for
// inches with an R that is no power of ten it is the denominator of the inch
// fraction, and a display value then holds the numerator as digits after the
// point: with G the smallest power of ten >= R, 3 5/16 inch is the value 3.05.
class CUnitSetting : public CUnitBase {
 public:
  // Codes other than 0..3 and resolutions outside 1..32767 are refused: the
  // setting keeps its value.
  void SetUnit(int unit);
  int16_t GetUnit() const { return m_unit; }
  void SetResolution(int resolution);
  int16_t GetResolution() const { return m_resolution; }

  // Direction 1: display unit to centimetres; any other direction the reverse.
  void Convert(int direction, float* value) const;

  // A value in display units as text (the empty text below 0.00001); out holds
  // kLengthTextSize bytes.
  void FormatLength(const float* value, char* out) const;
  void FormatLengthAsIs(const float* value, char* out) const { FormatLength(value, out); }
  // Converts the caller's value from centimetres to the display unit, then formats it.
  void FormatDisplayLength(float* value, char* out) const;

  // A length typed in the display unit ("12.5", "3'5/16", "-1'1/2", "5/16"), in
  // centimetres. Texts that give no length (over 255 characters, a zero
  // denominator, not a finite number) give 0.
  float ParseLength(const char* text) const;

  static int ParseInteger(const char* text);  // 0 when the text holds none
  static float ParseFloat(const char* text);  // 0 when the text holds none
  // Whether the whole text, blanks around it aside, is one finite number: "12,5",
  // "abc", "", "nan" and "1e39" are not (ParseFloat would read 12 and 0s).
  static bool ParseFiniteNumber(const char* text, float* out);
  // "%d" below 100000 in magnitude, else "%8d"; out holds 16 bytes.
  static void FormatInteger(int value, char* out);

 private:
  bool IsDecimal() const;   // every unit but inches with a fraction resolution
  int FractionBase() const; // G: the smallest power of ten >= R
};

extern CUnitSetting g_unitSetting;

// The value in centimetres of a formula text typed in the display unit. Every number
// typed counts in the display unit and a bracketed name keeps its value: the names
// are turned into the display unit, the text evaluated, the result turned back. So
// "3*2" typed in millimetres is 0.6 cm and "[W]/2" is half of W whatever the unit;
// divisors and factors stay plain numbers. `evaluate` evaluates a text in centimetres.
// A blank text is 0.
float EvaluateTypedLength(const std::string& text, const CUnitSetting& units,
                          const std::function<float(const std::string&)>& evaluate);

// The two halves of that rule, for callers that rewrite a text rather than evaluate
// it: one display unit in centimetres as a number text ("" when the unit is 0), and
// the text with each bracketed name divided by that factor ("[W]" is "([W]/0.1)").
std::string DisplayUnitFactorText(const CUnitSetting& units);
std::string NamesInDisplayUnit(const std::string& text, const std::string& factor);

// A typed length that is one length as a whole, blanks around it aside: a finite
// number in the display unit, or an inch fraction as ParseLength reads it ("1'5/16",
// "-5/16"); into *cm in centimetres. "12,5", "abc", "nan", "1e39" and "" are not.
bool ParseWholeLength(const CUnitSetting& units, const char* text, float* cm);
