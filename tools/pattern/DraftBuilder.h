// DraftBuilder: the steps of a garment draft made in the geometry engine, each
// refusing once an earlier step could not be made, so that a draft stops at its first
// missing point and the size it belongs to is skipped. Centimetres, y up.
#pragma once
#include "base/ElementKinds.h"
#include "geometry/GeometryEngine.h"

// A construction that stops at the first element it cannot make.
struct DraftBuilder {
  bool failed = false;
  CGeoRef Need(CGeoRef r) {
    if (r.kind == kRefEmpty) failed = true;
    return r;
  }
  CGeoRef Point(float x, float y) { return Need(g_geometry.MakePoint(&x, &y)); }
  CGeoRef Line(CGeoRef a, CGeoRef b) {
    if (failed || a.kind == kRefEmpty || b.kind == kRefEmpty) return Need(CGeoRef{});
    return Need(g_geometry.MakeLine(a, b));
  }
  CGeoRef At(CGeoRef e, float d, CGeoRef from) {
    if (failed) return {};
    return Need(g_geometry.PointAtDistance(e, &d, from));
  }
  // The point `d` from P at right angles to E, on R's side (the other for d < 0).
  CGeoRef Across(CGeoRef e, CGeoRef p, float d, CGeoRef r) {
    if (failed) return {};
    return Need(g_geometry.PointAtAngleFrom(1, nullptr, e, p, &d, r));
  }
  CGeoRef Crossing(CGeoRef a, CGeoRef b, CGeoRef nearest) {
    if (failed) return {};
    return Need(g_geometry.Intersect(a, b, nearest));
  }
  // Where the circle about P with radius rp meets the one about Q with radius rq,
  // nearest R; none when they do not meet.
  CGeoRef Circles(CGeoRef p, float rp, CGeoRef q, float rq, CGeoRef r) {
    if (failed) return {};
    const CGeoRef a = g_geometry.MakeCircle(1, &p, &rp);
    const CGeoRef b = g_geometry.MakeCircle(1, &q, &rq);
    if (a.kind != kGeomArc || b.kind != kGeomArc) return Need(CGeoRef{});
    return Need(g_geometry.Intersect(a, b, r));
  }
  CGeoRef Clone(CGeoRef e) {
    if (failed) return {};
    return Need(g_geometry.CloneElement(e));
  }
  // The part of E between its points A and B.
  CGeoRef Part(CGeoRef e, CGeoRef a, CGeoRef b) {
    if (failed) return {};
    return Need(g_geometry.GetSubElement(e, a, a, b, b));
  }
  // The smooth curve through n points spaced evenly along the chain.
  CGeoRef Smooth(CGeoRef chain, int16_t n) {
    if (failed) return {};
    CGeoRef out;
    g_geometry.DivideIntoPoints(chain, n, &out);
    return Need(out);
  }
};
