/*
 * Converts points to and from fractions of a segment's length or a box's sides, picks filter bits,
 * and rewrites element ids in arrays and text. Both segment conversions take length and unit
 * direction from one helper, which answers a zero-length segment with zeros instead of dividing by
 * it. Coordinate differences are taken in double and narrowed to float only for the result.
 * Nothing is kept between calls, and the id functions change the caller's array or text in place.
 */
#include "base/SegmentFrame.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/UnitSetting.h"

namespace {

constexpr double kFrameTolerance = 0.0001;
constexpr float kCoincide = 0.005f;

struct Frame {
  double length, ux, uy;
};

Frame SegmentFrameOf(const FPoint& p1, const FPoint& p2) {
  double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
  double len = geom::Length(dx, dy);
  if (len <= 0) return {0, 0, 0};
  return {len, dx / len, dy / len};
}

// Fraction of v between lo and hi; 0 for an empty range.
float Fraction(float v, float lo, float hi) {
  double w = double(hi) - lo;
  return w != 0 ? static_cast<float>((double(v) - lo) / w) : 0.0f;
}

// Element numbers have at most 7 digits (20 bits); longer runs are no reference.
constexpr size_t kMaxNumberDigits = 7;

}  // namespace

int ToSegmentFrame(const FPoint& point, const FPoint& p1, const FPoint& p2, float* along,
                   float* across) {
  if (PointsCoincide(p1.x, p1.y, p2.x, p2.y, kCoincide)) return 1;
  Frame f = SegmentFrameOf(p1, p2);
  // The products with the unit direction below are distances; dividing by the length again makes
  // them fractions. With p1 (0, 0), p2 (10, 0) and point (5, 2): 5 / 10 = 0.5 along, 2 / 10 = 0.2
  // across.
  double px = double(point.x) - p1.x, py = double(point.y) - p1.y;
  double d = geom::Length(px, py);
  if (d < kFrameTolerance) {
    *along = 0;
    *across = 0;
  } else if (std::fabs(d - f.length) < kFrameTolerance) {
    *along = 1;
    *across = 0;
  } else {
    *along = static_cast<float>((px * f.ux + py * f.uy) / f.length);
    *across = static_cast<float>((f.ux * py - f.uy * px) / f.length);
  }
  return 0;
}

void FromSegmentFrame(FPoint* out, const FPoint& p1, const FPoint& p2, float along, float across) {
  Frame f = SegmentFrameOf(p1, p2);
  double r = f.length * geom::Length(along, across);
  if (r < kFrameTolerance) {
    *out = p1;
  } else if (std::fabs(r - f.length) < kFrameTolerance) {
    *out = p2;
  } else {
    // Fractions back to distances; across is then laid off along (-uy, ux), the direction turned
    // left.
    double a = along * f.length, c = across * f.length;
    *out = {static_cast<float>(p1.x + a * f.ux - c * f.uy), static_cast<float>(p1.y + a * f.uy + c * f.ux)};
  }
}

void ToBoxFrame(const FPoint& point, const CBoundBox& box, FPoint* out) {
  CBoundBox b = box;
  b.Normalize();
  *out = {Fraction(point.x, b.xmin, b.xmax), Fraction(point.y, b.ymin, b.ymax)};
}

// Fractions are not clamped: between sides 2 and 6, 0.25 gives 3 and 1.5 gives 8.
void FromBoxFrame(FPoint* out, const CBoundBox& box, const FPoint& relative) {
  CBoundBox b = box;
  b.Normalize();
  *out = {static_cast<float>(b.xmin + (double(b.xmax) - b.xmin) * relative.x),
          static_cast<float>(b.ymin + (double(b.ymax) - b.ymin) * relative.y)};
}

int32_t GetElementFilterBit(int type, int linkKind) {
  switch (type) {
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve:
      if (linkKind == kLinkAttach) return kFilterAttachedLine;
      if (linkKind == kLinkOutline) return kFilterOutlineLine;
      return kFilterPlainLine;
    case kGeomText: return kFilterText;
    case kGeomPieceInfo: return kFilterPieceInfoAny;
    case kGeomTwoArmMark: return kFilterTwoArmMark;
    case kGeomSymbol: return kFilterSymbol;
    case kGeomFill: return kFilterFill;
    case kGeomPicture: return kFilterPicture;
    case kGeomDrawBlock: return kFilterDrawBlock;
    default: return kFilterPlainLine;
  }
}

void StripIdPieces(CIntArray& ids) {
  int32_t* data = ids.GetData();
  for (int i = 0; i < ids.GetSize(); ++i) {
    // Widened to 64 bits so that negating the lowest 32-bit value does not overflow.
    int64_t id = data[i];
    int32_t number = GetElementIdNumber(static_cast<int32_t>(id < 0 ? -id : id));
    data[i] = id < 0 ? -number : number;
  }
}

int RenumberTextReferences(char* text, char marker, const CIntArray& oldIds, const CIntArray& newIds) {
  std::string out;
  std::string digits;
  bool collecting = false;
  int replaced = 0;
  // Ends a run of digits after a marker: the new number when the old one is listed,
  // else the digits as written.
  auto flush = [&]() {
    collecting = false;
    if (digits.empty()) return;
    int found = -1;
    // The limit also keeps std::stoi within int range, so it does not throw. Values are compared,
    // not spellings: "007" matches element 7. The first match wins among duplicates.
    if (digits.size() <= kMaxNumberDigits) {
      int32_t number = std::stoi(digits);
      for (int j = 0; j < oldIds.GetSize() && found < 0; ++j)
        if (GetElementIdNumber(oldIds.GetAt(j)) == number) found = j;
    }
    if (found >= 0 && found < newIds.GetSize()) {
      char formatted[16];
      CUnitSetting::FormatInteger(GetElementIdNumber(newIds.GetAt(found)), formatted);
      out += formatted;
      ++replaced;
    } else {
      out += digits;
    }
    digits.clear();
  };
  size_t length = strnlen(text, kReferenceTextMax);
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (collecting && c >= '0' && c <= '9') {
      digits += c;
      continue;
    }
    // The run ends before c is copied, so the number keeps its place and a marker right behind it
    // can start another run.
    if (collecting) flush();
    out += c;
    if (c == marker) collecting = true;
  }
  // A number that ends the text has no following character to end its run.
  flush();
  // The result was built apart, so text is still untouched here. The copy includes the terminator,
  // at most 256 bytes.
  if (out.size() > static_cast<size_t>(kReferenceTextMax)) return -1;
  memcpy(text, out.c_str(), out.size() + 1);
  return replaced;
}
