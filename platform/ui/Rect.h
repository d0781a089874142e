// POINT/SIZE/RECT and the CPoint/CSize/CRect helpers windows and messages use.
// Rectangles are in device pixels, right and bottom exclusive, y down.
#pragma once
#include <ostream>

#include "platform/core/Types.h"

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

class CPoint : public POINT {
 public:
  // The default is the origin, so a fresh point or a zero offset needs no further set-up.
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT p) : POINT(p) {}
  void Offset(int dx, int dy) { x += dx; y += dy; }
  friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
  friend CPoint operator+(const CPoint& a, const CPoint& b) { return CPoint(a.x + b.x, a.y + b.y); }
  friend CPoint operator-(const CPoint& a, const CPoint& b) { return CPoint(a.x - b.x, a.y - b.y); }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  // A null pointer gives the all-zero rectangle, which is what lets UnionRect accept null
  // arguments; IntersectRect reads its pointers directly and needs both to be non-null.
  CRect(LPCRECT r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
  CRect(CPoint topLeft, CSize size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division cuts toward zero: 0 and 5 give 2, -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // An inverted rectangle counts as empty too. IsRectNull is stricter: 5,5,5,5 is empty but not
  // null.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // With left 0 and right 10, x = 9 is inside and x = 10 is not, so two rectangles that share an
  // edge do not both claim a point on it.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  // Both sides move, so the width grows by twice dx: 10..20 inflated by 3 becomes 7..23.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  // Nothing stops the sides from crossing: 0..4 deflated by 3 becomes 3..1, which IsRectEmpty
  // reports as empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  // The overlap of a and b; empty (all zero) when they do not overlap.
  bool IntersectRect(LPCRECT a, LPCRECT b);
  // The smallest rectangle holding both; an empty one adds nothing.
  bool UnionRect(LPCRECT a, LPCRECT b);
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

inline bool CRect::IntersectRect(LPCRECT a, LPCRECT b) {
  // Takes the inner edges: 0..10 and 5..20 give 5..10, while the disjoint 0..10 and 20..30 give
  // the inverted 20..10. The result is built in a local, so a or b may point at this rectangle.
  CRect r(a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
          a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom);
  if (r.IsRectEmpty()) r.SetRectEmpty();
  *this = r;
  return !IsRectEmpty();
}

inline bool CRect::UnionRect(LPCRECT a, LPCRECT b) {
  // Copies, so that null becomes an empty rectangle and either argument may be this one.
  CRect ra(a), rb(b);
  // When both are empty, b's coordinates are kept as they are and the result is false.
  if (ra.IsRectEmpty()) { *this = rb; }
  else if (rb.IsRectEmpty()) { *this = ra; }
  else {
    // The outer edges cover any gap as well: 0..10 and 20..30 give 0..30.
    SetRect(ra.left < rb.left ? ra.left : rb.left, ra.top < rb.top ? ra.top : rb.top,
            ra.right > rb.right ? ra.right : rb.right, ra.bottom > rb.bottom ? ra.bottom : rb.bottom);
  }
  return !IsRectEmpty();
}

inline std::ostream& operator<<(std::ostream& os, const CPoint& p) { return os << "(" << p.x << "," << p.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, const CRect& r) {
  return os << "[" << r.left << "," << r.top << " " << r.right << "," << r.bottom << "]";
}
