#include "base/StatusText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/TextTable.h"
#include "base/UnitSetting.h"

namespace {

// Text numbers of the table.
constexpr int kTextLength = 12;        // before the tool line's length
constexpr int kTextUnit = 13;          // before the unit name
constexpr int kTextPosition = 14;      // before the cursor position
constexpr int kTextSecondLength = 15;  // before the position line's length
constexpr int kTextCaption12 = 16;     // caption number 12
constexpr int kTextUnitNames = 20;     // 20 + unit code: mm, cm, Jog, inch

// Copies a text into a field, cut to fit.
template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

template <size_t N>
void SetText(char (&field)[N], const char* text) {
  SetText(field, std::string(text ? text : ""));
}

std::string QueryText(int number) {
  char out[128];
  g_textTable.Query(1, number, out);
  return out;
}

// "[" + the parts + "]", built by appending: prepending to a temporary string
// draws a false overlap warning from gcc 12 in optimised builds.
std::string Bracketed(std::initializer_list<std::string_view> parts) {
  std::string s(1, '[');
  for (const std::string_view part : parts) s.append(part);
  s.push_back(']');
  return s;
}

// "[label value]" of a length in centimetres shown in the display unit, or the
// empty text for a length of at most 0.001.
template <size_t N>
void SetLengthPiece(char (&field)[N], int label, const float* length) {
  if (!length || !(std::fabs(*length) > 0.001f)) {
    field[0] = '\0';
    return;
  }
  char value[kLengthTextSize];
  float copy = *length;
  g_unitSetting.FormatDisplayLength(&copy, value);
  SetText(field, Bracketed({QueryText(label), value}));
}

template <size_t N, size_t M, size_t K>
void JoinPieces(char (&line)[N], const char (&pieces)[K][M]) {
  line[0] = '\0';
  size_t used = 0;
  for (size_t i = 0; i < K && used + 1 < N; ++i) {
    const size_t n = std::min(strnlen(pieces[i], M), N - 1 - used);
    std::memcpy(line + used, pieces[i], n);
    used += n;
  }
  line[used] = '\0';
}

}  // namespace

int CStatusText::Compose(int kind, int item, int number, const float* length, FPoint* point,
                         const char* text) {
  const long absItem = item < 0 ? -static_cast<long>(item) : item;
  switch (kind) {
    case 0:
      m_prompt[0] = m_toolLine[0] = m_positionLine[0] = '\0';
      break;
    case 1:
      if (absItem == 0) m_prompt[0] = '\0';
      if (absItem == 1) SetText(m_prompt, text);
      break;
    case 2:
      if (absItem == 0) {
        m_toolLine[0] = '\0';
        break;
      }
      ComposeTool(static_cast<int>(absItem > 5 ? 6 : absItem), number, length, text);
      JoinPieces(m_toolLine, m_toolPieces);
      break;
    case 3:
      if (absItem == 0) {
        m_positionLine[0] = '\0';
        break;
      }
      ComposePosition(static_cast<int>(absItem > 3 ? 4 : absItem), length, point);
      JoinPieces(m_positionLine, m_positionPieces);
      break;
    default:
      break;
  }
  return 0;
}

void CStatusText::ComposeTool(int item, int number, const float* length, const char* text) {
  switch (item) {
    case 1:
      SetText(m_toolPieces[0], text);
      break;
    case 2:
      if (number >= 1 && number <= 11)
        SetText(m_toolPieces[1], QueryText(number));
      else if (number == 12)
        SetText(m_toolPieces[1], QueryText(kTextCaption12));
      else
        m_toolPieces[1][0] = '\0';
      break;
    case 3:
      if (number >= 1)
        std::snprintf(m_toolPieces[2], sizeof m_toolPieces[2], "[%3d]", number);
      else
        m_toolPieces[2][0] = '\0';
      break;
    case 4:
      SetLengthPiece(m_toolPieces[3], kTextLength, length);
      break;
    case 5:
      SetText(m_toolPieces[4], text);
      break;
    default:
      break;
  }
}

void CStatusText::ComposePosition(int item, const float* length, FPoint* point) {
  switch (item) {
    case 1:
      SetText(m_positionPieces[0],
              Bracketed({QueryText(kTextUnit), ":", QueryText(kTextUnitNames + g_unitSetting.GetUnit())}));
      break;
    case 2: {
      if (!point) break;
      g_unitSetting.Convert(2, &point->x);
      g_unitSetting.Convert(2, &point->y);
      char xy[640];  // room for any two floats
      std::snprintf(xy, sizeof xy, "%8.2f,%8.2f", static_cast<double>(point->x),
                    static_cast<double>(point->y));
      SetText(m_positionPieces[1], Bracketed({QueryText(kTextPosition), xy}));
      break;
    }
    case 3:
      SetLengthPiece(m_positionPieces[2], kTextSecondLength, length);
      break;
    default:
      break;
  }
}
