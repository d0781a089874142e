// Annotation texts of a piece.
#include "draw/PieceLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/RecordLayout.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"

namespace {
constexpr int32_t kCaptionFirstCount = 543, kCaptionSecondCount = 544;
constexpr int32_t kCaptionShrink1 = 807, kCaptionShrink2 = 808;

template <typename T>
T Field(const uint8_t* block, size_t size, size_t offset) {
  T value{};
  if (offset + sizeof value <= size) std::memcpy(&value, block + offset, sizeof value);
  return value;
}

std::string Text(const uint8_t* block, size_t size, size_t offset, size_t room) {
  if (offset >= size) return {};
  const auto* p = reinterpret_cast<const char*>(block + offset);
  return std::string(p, strnlen(p, std::min(room, size - offset)));
}

std::string Caption(int32_t number) {
  char text[128] = {};
  g_textTable.Query(1, number, text);
  return text;
}

std::string Length(float value) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&value, text);
  return text;
}
}  // namespace

PieceLabelFields ReadPieceLabelFields(const uint8_t* block, size_t size) {
  PieceLabelFields f;
  f.arrowStyle = Field<int16_t>(block, size, PieceRec::kGrainType);
  f.textDirection = Field<int16_t>(block, size, PieceRec::kOption);
  f.textHeight = Field<float>(block, size, PieceRec::kLength2);
  f.code = Text(block, size, PieceRec::kPieceName, PieceRec::kNameRoom);
  f.fallbackName = Text(block, size, PieceRec::kSizeName, PieceRec::kNameRoom);
  f.material = Text(block, size, PieceRec::kText, PieceRec::kTextRoom);
  f.shrink1 = Field<float>(block, size, PieceRec::kValue534);
  f.shrink2 = Field<float>(block, size, PieceRec::kValue538);
  f.sizeCount = std::clamp<int16_t>(Field<int16_t>(block, size, PieceRec::kItemCount), 0, PieceRec::kMaxItems);
  for (int i = 0; i < f.sizeCount; ++i) {
    f.sizeNames[i] = Text(block, size, PieceRec::kItemNames + i * PieceRec::kNameRoom, PieceRec::kNameRoom);
    f.quantities[i] = Field<int16_t>(block, size, PieceRec::kItemNumbers + i * 2);
  }
  return f;
}

std::string ComposeSizeList(const PieceLabelFields& f) {
  std::string out;
  char part[160];
  for (int i = 0; i < f.sizeCount; ++i) {
    const int q = f.quantities[i];
    if (q >= 1) {
      std::snprintf(part, sizeof part, "%s*%d ", f.sizeNames[i].c_str(), q);
    } else if (q < 0) {
      const int m = -q;
      std::snprintf(part, sizeof part, "(%s:%s%d,%s%d) ", f.sizeNames[i].c_str(), Caption(kCaptionFirstCount).c_str(),
                    m - m / 2, Caption(kCaptionSecondCount).c_str(), m / 2);
    } else {
      continue;
    }
    out += part;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string ComposeMaterialLine(const PieceLabelFields& f) {
  std::string out = f.material;
  char part[160];
  const float factors[2] = {f.shrink1, f.shrink2};
  const int32_t captions[2] = {kCaptionShrink1, kCaptionShrink2};
  for (int k = 0; k < 2; ++k) {
    if (!(std::fabs(factors[k]) > 0.01f)) continue;
    if (!out.empty()) out += ":";
    std::snprintf(part, sizeof part, "%s:%5.2f", Caption(captions[k]).c_str(),
                  static_cast<double>((factors[k] - 1) * 100));
    out += part;
  }
  return out;
}

std::string ComposeMeasureLine(int32_t caption, float a, float b, bool areas) {
  auto shown = [&](float v) {
    if (!areas) return Length(v);
    const float rounded = g_unitSetting.ParseLength(Length(v).c_str());
    // The parsed value is in centimetres again: formatting converts it once more.
    return Length(rounded);
  };
  // A zero value formats as no text: a piece of one outline has no second value, so
  // the line ends after the first ("Area(1023.147)", never "Area(1023.147,)"), and a
  // piece with nothing measured shows 0.
  std::string first = shown(a);
  const std::string second = shown(b);
  if (first.empty()) first = "0";
  return Caption(caption) + "(" + first + (second.empty() ? "" : "," + second) + ")";
}
