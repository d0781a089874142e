// POINT, SIZE, RECT and their class forms CPoint, CSize, CRect: integer coordinates
// as windows and device contexts use them (y down, right and bottom exclusive).
#pragma once
#include <algorithm>
#include <ostream>

#include "platform/core/Types.h"

// Together with SIZE and RECT this is a plain aggregate of LONGs, so the class forms below can
// fill it by brace initialization and add only functions.
struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// The member order matters: CDC::LPtoDP and CDC::DPtoLP treat a RECT as an array of two POINTs,
// (left, top) followed by (right, bottom). Reordering or inserting a member would break that cast.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Either component may be negative, since a CSize also serves as the difference between two
// points.
class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int x, int y) : SIZE{x, y} {}
  CSize(SIZE s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const CSize& o) const { return !(*this == o); }
  CSize operator+(CSize o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(CSize o) const { return CSize(cx - o.cx, cy - o.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x, int y) : POINT{x, y} {}
  CPoint(POINT p) : POINT(p) {}
  CPoint(SIZE s) : POINT{s.cx, s.cy} {}
  void Offset(int dx, int dy) { x += dx; y += dy; }
  void Offset(POINT p) { Offset(p.x, p.y); }
  void Offset(SIZE s) { Offset(s.cx, s.cy); }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint& operator+=(SIZE s) { Offset(s); return *this; }
  CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
  CPoint& operator+=(POINT p) { Offset(p); return *this; }
  CPoint& operator-=(POINT p) { Offset(-p.x, -p.y); return *this; }
  CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  // Subtracting a point gives a distance, while subtracting a size gives another point: (7, 5) -
  // (2, 1) is the CSize [5 x 4].
  CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
};

// Holds its edges exactly as given: constructors and setters don't order them, so right may be
// less than left until NormalizeRect is called. It adds no data members to RECT.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  // A null pointer gives the zero rectangle, which UnionRect relies on for its operands. CopyRect
  // and EqualRect, by contrast, dereference their argument unchecked.
  CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
  // The size is added to the corner, so (10, 20) with [30 x 40] gives (10, 20)-(40, 60).
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when the edges are out of order; no absolute value is taken.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division rounds toward zero, so edges 0 and 5 give 2, and edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // These conversions let a CRect be passed by name where an LPRECT or LPCRECT is expected; the
  // pointer refers to this object itself.
  operator RECT*() { return this; }
  operator const RECT*() const { return this; }

  // Empty: no area (a zero or negative width or height).
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Stricter than IsRectEmpty: (5, 5)-(5, 9) is empty but not null.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Right and bottom edges are outside.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(const RECT* r) { *static_cast<RECT*>(this) = *r; }
  bool EqualRect(const RECT* r) const {
    return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
  }
  // Both sides move, so the width grows by 2 * dx and the height by 2 * dy: (10, 10)-(20, 20)
  // inflated by (2, 3) becomes (8, 7)-(22, 23).
  void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
  void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  // Nothing stops the edges from crossing: a width of 10 deflated by 6 becomes -2, which
  // IsRectEmpty reports as empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Moves by the distance from the present corner, so the size is kept: (10, 10)-(30, 20) moved to
  // (0, 5) becomes (0, 5)-(20, 15).
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  // Needed after mapping through a negative scale, which exchanges top and bottom; the tests in
  // this class expect ordered edges.
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // The common part; an empty result is set to (0, 0, 0, 0) and answers false.
  bool IntersectRect(const RECT* a, const RECT* b) {
    // The arguments are computed before SetRect stores anything, so a or b may be this rectangle,
    // as in operator&=. (0, 0)-(10, 10) with (5, 5)-(20, 20) gives (5, 5)-(10, 10).
    SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    // Rectangles that merely touch end here: a right edge of 10 against a left edge of 10 leaves
    // zero width.
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }
  // The bounding rectangle; an empty rectangle takes no part.
  bool UnionRect(const RECT* a, const RECT* b) {
    // The copies turn a null operand into an empty rectangle, so the last branch, which reads
    // through a and b, is reached only with two real ones.
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) *this = rb;
    else if (rb.IsRectEmpty()) *this = ra;
    else SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom));
    // True only when both operands were empty; the copied one may still have nonzero coordinates,
    // such as (5, 5)-(5, 9), so they are cleared.
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }

  bool operator==(const RECT& r) const { return EqualRect(&r); }
  bool operator!=(const RECT& r) const { return !EqualRect(&r); }
  // Two CRects compare as rectangles (else C++20 finds the RECT form both ways round).
  bool operator==(const CRect& r) const { return EqualRect(&r); }
  bool operator!=(const CRect& r) const { return !EqualRect(&r); }
  CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
  CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
  CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
  CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
  // The success flag is dropped here; a caller recognizes disjoint rectangles by the zero
  // rectangle returned.
  CRect operator&(const RECT& r) const { CRect o; o.IntersectRect(this, &r); return o; }
  CRect operator|(const RECT& r) const { CRect o; o.UnionRect(this, &r); return o; }
};

inline std::ostream& operator<<(std::ostream& os, const POINT& p) { return os << "(" << p.x << ", " << p.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, const SIZE& s) { return os << "[" << s.cx << " x " << s.cy << "]"; }
// Prints edges, not a size: (0, 0)-(10, 20).
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
