#include "base/UnitSetting.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One display unit in centimetres, and back; the pairs are not exact reciprocals.
constexpr float kToCm[3] = {0.1f, 1.0f, 3.3333f};
constexpr float kFromCm[3] = {10.0f, 1.0f, 0.300003f};
constexpr float kInchToCm = 2.54f;
constexpr float kCmToInch = 0.39370078f;

bool IsPowerOfTen(int r) {
  for (int p = 1; p <= 10000; p *= 10)
    if (r == p) return true;
  return false;
}

// p: the largest integer with 10^p <= r.
int Decimals(int r) {
  int p = 0;
  for (long d = 10; d <= r; d *= 10) ++p;
  return p;
}

// Removes blanks and the zeros (and point) that add nothing, then a closing
// apostrophe of whole inches.
void FinishLengthText(char* text) {
  char* w = text;
  for (const char* r = text; *r; ++r)
    if (*r != ' ') *w++ = *r;
  *w = '\0';
  size_t n = std::strlen(text);
  if (std::strchr(text, '.')) {
    while (n > 0 && text[n - 1] == '0') text[--n] = '\0';
    if (n > 0 && text[n - 1] == '.') text[--n] = '\0';
  }
  if (n > 0 && text[n - 1] == '\'') text[--n] = '\0';
}

// "%d" without the undefined overflow: the value clamped to int; false when the
// text holds no number.
bool ReadInt(const char* text, long* out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (end == text) return false;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *out = v;
  return true;
}

}  // namespace

void CUnitSetting::SetUnit(int unit) {
  if (unit >= kUnitMM && unit <= kUnitInch) m_unit = static_cast<int16_t>(unit);
}

void CUnitSetting::SetResolution(int resolution) {
  if (resolution >= 1 && resolution <= INT16_MAX) m_resolution = static_cast<int16_t>(resolution);
}

bool CUnitSetting::IsDecimal() const { return m_unit != kUnitInch || IsPowerOfTen(m_resolution); }

int CUnitSetting::FractionBase() const {
  int g = 1;
  while (g < m_resolution) g *= 10;
  return g;
}

void CUnitSetting::Convert(int direction, float* value) const {
  if (m_unit >= kUnitMM && m_unit <= kUnitJog) {
    *value *= direction == 1 ? kToCm[m_unit] : kFromCm[m_unit];
    return;
  }
  if (m_unit != kUnitInch) return;
  const float r = m_resolution;
  const float g = static_cast<float>(FractionBase());
  const float s = *value < 0 ? -1.0f : 1.0f;
  if (direction == 1) {
    const float a = std::fabs(*value);
    const float w = std::trunc(a);
    *value = s * (w + (a - w) * g / r) * kInchToCm;
    return;
  }
  const float h = std::fabs(*value) * kCmToInch;
  const float w = std::trunc(h);
  float result = s * (w + (h - w) * r / g);
  if (!IsPowerOfTen(m_resolution)) {
    // A numerator that rounds up to R/R rolls over into the next whole inch.
    const float mag = std::fabs(result);
    const float m = std::trunc(mag);
    if (std::lround((mag - m) * g) == m_resolution) result = s * (m + 1);
  }
  *value = result;
}

void CUnitSetting::FormatLength(const float* value, char* out) const {
  const float v = *value;
  out[0] = '\0';
  if (!std::isfinite(v) || std::fabs(v) < 0.00001f) return;
  if (IsDecimal()) {
    const int p = Decimals(m_resolution);
    const float d = static_cast<float>(std::pow(10, p));
    const float s = v < 0 ? -1.0f : 1.0f;
    float r = std::trunc((v + 0.5f * s / d) * d) / d;
    if (r == 0) r = 0;  // a negative value that rounds away prints as 0, not -0
    const char* format = p == 1 ? "%7.1f" : p == 2 ? "%7.2f" : p == 3 ? "%8.3f" : "%8.4f";
    std::snprintf(out, kLengthTextSize, format, static_cast<double>(r));
  } else {
    // Whole inches, an apostrophe, then the fraction reduced: 3'5/16, -1'1/2, -5/16.
    const int g = FractionBase();
    const float e = std::trunc(v);
    const float f = std::fabs(v) - std::fabs(e);
    // Cut down, not rounded: 0.5 / G only absorbs the float error of the digits.
    const int n = static_cast<int>(f * g + 0.5f / g);
    int len = 0;
    if (e != 0) len = std::snprintf(out, kLengthTextSize, "%.0f'", static_cast<double>(e));
    if (n != 0) {
      int num = n;
      int den = m_resolution;
      while (num % 2 == 0 && den % 2 == 0) {
        num /= 2;
        den /= 2;
      }
      std::snprintf(out + len, static_cast<size_t>(kLengthTextSize - len), "%s%d/%d",
                    e == 0 && v < 0 ? "-" : "", num, den);
    }
  }
  FinishLengthText(out);
}

void CUnitSetting::FormatDisplayLength(float* value, char* out) const {
  Convert(2, value);
  FormatLength(value, out);
}

float CUnitSetting::ParseLength(const char* text) const {
  if (!text) return 0;
  char buffer[256];
  const size_t length = std::strlen(text);
  if (length >= sizeof buffer) return 0;
  std::memcpy(buffer, text, length + 1);

  // Whole part before the apostrophe, fraction after it; a fraction alone ("5/16",
  // "-5/16") is a part of one display unit.
  char* whole = buffer;
  char* fraction = std::strchr(buffer, '\'');
  if (fraction) {
    *fraction++ = '\0';
  } else if (std::strchr(buffer, '/')) {
    fraction = buffer;
    whole = buffer + length;
  }

  float value = 0;
  char* end = nullptr;
  const float w = std::strtof(whole, &end);
  if (end != whole) value = w;

  if (fraction && *fraction) {
    char* denText = std::strchr(fraction, '/');
    if (denText) *denText++ = '\0';
    long num = 0;
    ReadInt(fraction, &num);
    if (denText && *denText) {
      long den = 0;
      ReadInt(denText, &den);
      if (den == 0) return 0;
      // num/den of a display unit; in inch-fraction values the digits after the
      // point count R-ths of an inch in G-ths.
      const double scale = IsDecimal() ? 1.0 : static_cast<double>(m_resolution) / FractionBase();
      const double part = static_cast<double>(num) / den * scale;
      const char* lead = whole + std::strspn(whole, " \t");
      value += static_cast<float>(*lead == '-' ? -part : part);
    }
  }
  Convert(1, &value);
  return std::isfinite(value) ? value : 0;
}

int CUnitSetting::ParseInteger(const char* text) {
  long v = 0;
  if (!text || !ReadInt(text, &v)) return 0;
  return static_cast<int>(v);
}

float CUnitSetting::ParseFloat(const char* text) {
  if (!text) return 0;
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  return end != text && std::isfinite(v) ? v : 0;
}

bool CUnitSetting::ParseFiniteNumber(const char* text, float* out) {
  if (text == nullptr) return false;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text, &end);
  if (end == text || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  if (out != nullptr) *out = v;
  return true;
}

void CUnitSetting::FormatInteger(int value, char* out) {
  std::snprintf(out, 16, value > -100000 && value < 100000 ? "%d" : "%8d", value);
}

// ---- typed lengths

std::string DisplayUnitFactorText(const CUnitSetting& units) {
  float unit = 1;  // one display unit in centimetres
  units.Convert(1, &unit);
  if (unit == 0) return {};
  // The shortest text that reads back as the same float: texts stay short enough for
  // the evaluator, the value exact.
  char factor[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(factor, sizeof factor, "%.*g", digits, static_cast<double>(unit));
    if (std::strtof(factor, nullptr) == unit) break;
  }
  return factor;
}

std::string NamesInDisplayUnit(const std::string& text, const std::string& factor) {
  // Each bracketed name divided by the unit: its value in display units.
  std::string scaled;
  for (size_t i = 0; i < text.size();) {
    const size_t open = text.find('[', i);
    if (open == std::string::npos) {
      scaled += text.substr(i);
      break;
    }
    const size_t close = text.find(']', open);
    if (close == std::string::npos) {
      scaled += text.substr(i);
      break;
    }
    scaled += text.substr(i, open - i);
    scaled += "(" + text.substr(open, close - open + 1) + "/" + factor + ")";
    i = close + 1;
  }
  return scaled;
}

float EvaluateTypedLength(const std::string& text, const CUnitSetting& units,
                          const std::function<float(const std::string&)>& evaluate) {
  if (text.find_first_not_of(" \t") == std::string::npos) return 0;
  float unit = 1;  // one display unit in centimetres
  units.Convert(1, &unit);
  const std::string factor = DisplayUnitFactorText(units);
  if (factor.empty()) return 0;
  return evaluate(NamesInDisplayUnit(text, factor)) * unit;
}

namespace {

// Digits, at least one, and nothing else.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool ParseWholeLength(const CUnitSetting& units, const char* text, float* cm) {
  if (text == nullptr) return false;
  std::string t = text;
  const size_t first = t.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  t = t.substr(first, t.find_last_not_of(" \t") - first + 1);
  const size_t apostrophe = t.find('\'');
  const size_t slash = t.find('/');
  if (apostrophe == std::string::npos && slash == std::string::npos) {
    if (!CUnitSetting::ParseFiniteNumber(t.c_str(), nullptr)) return false;
  } else {
    // [whole'] numerator/denominator, or whole' alone.
    const std::string whole = apostrophe != std::string::npos ? t.substr(0, apostrophe) : "";
    std::string fraction = apostrophe != std::string::npos ? t.substr(apostrophe + 1) : t;
    if (apostrophe != std::string::npos && !CUnitSetting::ParseFiniteNumber(whole.c_str(), nullptr)) return false;
    if (apostrophe == std::string::npos && !fraction.empty() && fraction[0] == '-') fraction.erase(0, 1);
    if (!fraction.empty() || apostrophe == std::string::npos) {
      const size_t bar = fraction.find('/');
      if (bar == std::string::npos || !AllDigits(fraction.substr(0, bar)) || !AllDigits(fraction.substr(bar + 1)) ||
          std::strtol(fraction.c_str() + bar + 1, nullptr, 10) == 0)
        return false;
    }
  }
  const float value = units.ParseLength(t.c_str());
  if (!std::isfinite(value)) return false;
  if (cm != nullptr) *cm = value;
  return true;
}
