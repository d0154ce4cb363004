// The framework's point, size and rectangle values over the Win32 structures.
#pragma once

#include "platform/Win32Types.h"

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Adds constructors, comparison and simple arithmetic to the Win32 point, size and rectangle. The
// classes derive from those structures without adding fields, so they can be passed where the
// plain ones are expected. In CRect right and bottom lie just outside the area, and neither
// constructors nor methods reorder the edges.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x, int y) : POINT{x, y} {}
  CPoint(POINT point) : POINT(point) {}  // NOLINT: implicit as in MFC
  // The low word is x and the high word y, each sign-extended so that negative coordinates
  // survive: 0xFFFB000A gives (10, -5).
  explicit CPoint(LPARAM packed) : POINT{SHORT(LOWORD(DWORD_PTR(packed))), SHORT(HIWORD(DWORD_PTR(packed)))} {}
  void Offset(int dx, int dy) { x += dx, y += dy; }
  friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx, int cy) : SIZE{cx, cy} {}
  friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}  // NOLINT: implicit as in MFC
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // Integer division drops the half: edges 0 and 5 give 2.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // Inverted edges count as empty too, although Width or Height is then negative.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  // Left and top edges inside, right and bottom outside, as Win32's PtInRect.
  BOOL PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  // Each side moves, so the width changes by twice dx. Negative values shrink without a stop at
  // zero: width 10 with dx -6 becomes -2.
  void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};
