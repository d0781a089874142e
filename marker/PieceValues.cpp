/*
 * Checks, compares, combines and copies the small values a marker piece carries. Transforms are
 * accumulated as sums and flag toggles and change coordinates only in Apply, which takes its
 * reference point anew on each call; that is why offsets can be added without being turned. Sum
 * and Difference work on a copy and end in Compose, so the rule for combining turns with mirrors
 * lives in one place. Grid point lists own their entries, so copying a list makes new points.
 */
#include "marker/PieceValues.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "base/GeomKernel.h"

// ---- CPieceKey

int CPieceKey::Set(int32_t style, int32_t piece, int32_t size, int32_t side) {
  // The chain stops at the first refusal: Set(3, 0, 2, 1) stores style 3 and keeps the old piece,
  // size and side. A stored number is at least 1, so a negative answer can only mean refusal.
  if (SetStyleNumber(style) < 0 || SetPieceNumber(piece) < 0 || SetSizeNumber(size) < 0 ||
      SetSide(side) < 0)
    return -1;
  return 0;
}

int CPieceKey::Get(int32_t record[4]) const {
  record[0] = m_style;
  record[1] = m_piece;
  record[2] = m_size;
  record[3] = m_side;
  return 0;
}

int32_t CPieceKey::SetStyleNumber(int32_t value) {
  if (value < 1) return -1;
  return m_style = value;
}

int32_t CPieceKey::SetPieceNumber(int32_t value) {
  if (value < 1) return -1;
  return m_piece = value;
}

int32_t CPieceKey::SetSizeNumber(int32_t value) {
  if (value < 1) return -1;
  return m_size = value;
}

int32_t CPieceKey::SetSide(int32_t side) {
  if (side != 1 && side != 2) return -1;
  return m_side = side;
}

void CPieceKey::CopyFrom(const CPieceKey& other) {
  m_style = other.m_style;
  m_piece = other.m_piece;
  m_size = other.m_size;
  m_side = other.m_side;
}

// A newly constructed key fails here, because its three numbers start at 0; only its side starts
// out acceptable.
bool CPieceKey::IsValid() const {
  return m_style >= 1 && m_piece >= 1 && m_size >= 1 && (m_side == 1 || m_side == 2);
}

bool CPieceKey::Matches(const CPieceKey& other, int mask) const {
  int32_t record[4];
  other.Get(record);
  return Matches(record, mask);
}

// The indexes must follow the order in which Get fills a record. With mask 5 (kStyle | kSize) the
// records (1, 2, 3, 1) and (1, 9, 3, 2) match, since piece and side are not looked at.
bool CPieceKey::Matches(const int32_t record[4], int mask) const {
  if ((mask & kStyle) && m_style != record[0]) return false;
  if ((mask & kPiece) && m_piece != record[1]) return false;
  if ((mask & kSize) && m_size != record[2]) return false;
  if ((mask & kSide) && m_side != record[3]) return false;
  return true;
}

// ---- CPieceTransform

namespace {
// Below these a move or a turn is taken as none.
constexpr float kLeastOffset = 0.001f;
constexpr float kLeastAngle = 0.01f;
}  // namespace

// 0 and 3 are refused too, so a mirror cannot be cleared here. Both bits together can still arise
// from the XOR in Compose.
int CPieceTransform::SetFlip(int32_t flags) {
  if (flags != kFlipLeftRight && flags != kFlipTopBottom) return -1;
  m_flip = flags;
  return 0;
}

// Works in place, in the order move, turn, left-right mirror, top-bottom mirror; Invert and
// Compose rely on that order. Two mirrors together equal a half turn, which keeps the sense of an
// outline, hence the answer 0 for them.
int CPieceTransform::Apply(FPoint* points, int count, FPoint c) const {
  if (std::fabs(m_x) > kLeastOffset || std::fabs(m_y) > kLeastOffset) {
    for (int i = 0; i < count; ++i) {
      points[i].x += m_x;
      points[i].y += m_y;
    }
    // The reference point travels with the points. Otherwise the turn and the mirrors would act
    // about the place the piece has left and shift it once more.
    c.x += m_x;
    c.y += m_y;
  }
  if (std::fabs(m_angle) > kLeastAngle) {
    for (int i = 0; i < count; ++i) RotatePoint(c, m_angle, points[i], &points[i]);
  }
  const bool leftRight = (m_flip & kFlipLeftRight) != 0;
  const bool topBottom = (m_flip & kFlipTopBottom) != 0;
  if (leftRight) {
    // Reflection about the vertical line through c: with c.x at 10, a point at 13 goes to 7.
    for (int i = 0; i < count; ++i) points[i].x = 2 * c.x - points[i].x;
  }
  if (topBottom) {
    for (int i = 0; i < count; ++i) points[i].y = 2 * c.y - points[i].y;
  }
  return leftRight != topBottom ? 1 : 0;
}

// Negating the offset is enough because the inverse is meant to be applied about the reference
// point where the piece now lies.
void CPieceTransform::Invert() {
  m_x = -m_x;
  m_y = -m_y;
  // A single mirror turns the sense of rotation: mirror then turn by a equals turn by
  // -a then mirror, so the inverse keeps the angle.
  if (!MirrorsOnce()) m_angle = -m_angle;
}

void CPieceTransform::Compose(const CPieceTransform& other) {
  m_x += other.m_x;
  m_y += other.m_y;
  // Must run before the flip flags change, as MirrorsOnce has to see this transform's own mirror.
  // After a single mirror a further turn counts backwards: 30 degrees with flip 1, followed by 10
  // degrees, gives 20 with flip 1. The result is not brought back into one full circle.
  m_angle = MirrorsOnce() ? m_angle - other.m_angle : m_angle + other.m_angle;
  m_flip ^= other.m_flip;
}

void CPieceTransform::ComposeInverse(const CPieceTransform& other) {
  CPieceTransform inverse(other);
  inverse.Invert();
  Compose(inverse);
}

CPieceTransform CPieceTransform::Sum(const CPieceTransform& other) const {
  CPieceTransform result(*this);
  result.Compose(other);
  return result;
}

CPieceTransform CPieceTransform::Difference(const CPieceTransform& other) const {
  CPieceTransform result(*this);
  result.ComposeInverse(other);
  return result;
}

// ---- CShrinkage

void CShrinkage::Set(int32_t mode, float first, float second) {
  m_mode = mode;
  // Dropping the percentages makes any two settings cleared here equal under operator==.
  if (mode == kNone) first = second = 0;
  m_first = first;
  m_second = second;
}

int CShrinkage::Get(int32_t* mode, float* first, float* second) const {
  if (m_mode == kNone) {
    *mode = kNone;
    *first = *second = 0;
    return 1;
  }
  *mode = m_mode;
  *first = m_first;
  *second = m_second;
  return 0;
}

// Growth of 5 gives 1.05; a shrink of 20 gives 1 / 0.8 = 1.25, the enlargement that a 20 % loss
// brings back to the original length. The outputs count only when the answer is 0, since the first
// may be written before the second percentage turns out to be 100.
int CShrinkage::GetFactors(float* first, float* second) const {
  if (m_mode == kGrowth) {
    *first = m_first / 100.0f + 1.0f;
    *second = m_second / 100.0f + 1.0f;
    return 0;
  }
  if (m_mode != kShrink) return 1;
  if (m_first == 100.0f) return 1;
  *first = 1.0f / (1.0f - m_first / 100.0f);
  if (m_second == 100.0f) return 1;
  *second = 1.0f / (1.0f - m_second / 100.0f);
  return 0;
}

// ---- CGridPoint and its list

void CGridPoint::GetAll(FPoint* point, FPoint* second, int16_t numbers[2]) const {
  *point = m_point;
  *second = m_second;
  numbers[0] = m_numbers[0];
  numbers[1] = m_numbers[1];
}

void CGridPoint::SetAll(float x, float y, const FPoint& second, const int16_t numbers[2]) {
  m_point = {x, y};
  m_second = second;
  m_numbers[0] = numbers[0];
  m_numbers[1] = numbers[1];
}

void CGridPoint::CopyFrom(const CGridPoint& other) {
  m_point = other.m_point;
  m_matchX = other.m_matchX;
  m_matchY = other.m_matchY;
  m_second = other.m_second;
  m_numbers[0] = other.m_numbers[0];
  m_numbers[1] = other.m_numbers[1];
}

CGridPoint* CGridPointList::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return m_points[size_t(index)].get();
}

int CGridPointList::CopyFrom(const CGridPointList& other) {
  // Without this test DeleteAll would empty the source before it is read.
  if (&other == this) return GetSize();
  DeleteAll();
  for (int i = 0; i < other.GetSize(); ++i) {
    const CGridPoint* source = other.GetAt(i);
    // Dropping nulls moves later points to lower indexes: from (a, null, b) this list holds two
    // points, b at index 1, while the answer is 3.
    if (source == nullptr) continue;
    auto copy = std::make_unique<CGridPoint>();
    copy->CopyFrom(*source);
    m_points.push_back(std::move(copy));
  }
  return other.GetSize();
}

// ---- size counts

void SizeCountRecord::SetName(const char* text) {
  std::memset(name, 0, sizeof name);
  // strncpy adds no NUL when the text fills its limit, so the last byte is left to the zero set
  // above. A null text gives an empty name.
  if (text != nullptr) std::strncpy(name, text, kNameSize - 1);
}
