// The two-size pattern the export tests write: FRONT (layer 1) with a sew outline of
// three lines and a curve carrying a notch, a cut outline around it, an internal line
// and arc, a text, a point and its piece information; BACK (layer 2), a rectangle
// without piece information. Size S is M scaled down by 0.9 about the origin.
#pragma once
#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "pattern/PieceTable.h"
#include "testkit/PatternSamples.h"

struct ExportFixture {
  static constexpr float kGraded = 0.9f;

  TestPattern pattern;
  int32_t s = 0, m = 0;  // piece ids

  // `notchInS` leaves the graded size without its notch when false.
  explicit ExportFixture(bool notchInS = true) {
    pattern.GetPieceTable().SetSizeRange(2, 1);
    CPieceTable& table = pattern.GetPieceTable();
    table.AddPiece("S");
    s = pattern.GetPieceTable().GetPieceIdAt(1);
    m = pattern.GetPieceTable().GetPieceIdAt(2);
    table.SetPieceName(s, "S");
    table.SetPieceName(m, "M");
    pattern.GetPieceTable().SetCurrentPiece(m);
    table.RebuildShownList();
    for (int32_t id : {s, m}) table.SetPieceChecked(id, 1);
    for (int32_t id : {s, m}) Front(id, id == s ? kGraded : 1.0f, id == m || notchInS);
    for (int32_t id : {s, m}) Back(id, id == s ? kGraded : 1.0f);
  }

  CPieceElement* Line(int32_t number, int32_t id, int32_t layer, float k, float x1, float y1, float x2, float y2,
                      bool outline) {
    const float p[4] = {k * x1, k * y1, k * x2, k * y2};
    const int16_t two = 2;
    CPieceElement* e = pattern.Place(number, id, layer, kGeomLine, p, &two);
    if (outline) e->SetLinkKind(kLinkOutline);
    return e;
  }

  void Front(int32_t id, float k, bool notch) {
    Line(1, id, 1, k, 0, 0, 20, 0, true);
    Line(2, id, 1, k, 20, 0, 20, 30, true);
    const float top[8] = {k * 20, k * 30, k * 10, k * 34, 0, k * 30, 0, 0};
    const int16_t three = 3;
    pattern.Place(3, id, 1, kGeomSmoothCurve, top, &three)->SetLinkKind(kLinkOutline);
    Line(4, id, 1, k, 0, 30, 0, 0, true);
    // The cut outline 1 cm outside, taken with one element reversed.
    Line(5, id, 1, k, -1, -1, 21, -1, false);
    Line(6, id, 1, k, 21, -1, 21, 36, false);
    Line(7, id, 1, k, -1, 36, 21, 36, false);  // runs left to right: taken reversed
    Line(8, id, 1, k, -1, 36, -1, -1, false);
    Line(9, id, 1, k, 5, 10, 15, 10, false);
    const float arc[5] = {k * 10, k * 20, k * 3, 0, 180};
    const int16_t one = 1;
    pattern.Place(10, id, 1, kGeomArc, arc, &one);
    if (notch) {
      std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
      RecSetI16(rec.data(), Mark37Rec::kArm1, 1);
      RecSetF32(rec.data(), Mark37Rec::kP2, k * 8);  // the seam-side point on the sew line
      RecSetF32(rec.data(), Mark37Rec::kP2 + 4, 0);
      RecSetF32(rec.data(), Mark37Rec::kV1 + 4, 1);
      RecSetF32(rec.data(), Mark37Rec::kV2 + 4, 1);  // into the piece: 90 degrees
      RecSetF32(rec.data(), Mark37Rec::kLength1, 0.5f);
      RecSetF32(rec.data(), Mark37Rec::kLength2, 0.6f);
      const float at[2] = {k * 8, k * -1};
      pattern.Place(11, id, 1, kGeomTwoArmMark, at, rec.data());
    }
    std::vector<uint8_t> text(TextRec::kSize, 0);
    RecSetI16(text.data(), TextRec::kSetMarker, 1);
    RecSetF32(text.data(), TextRec::kAngle, 10);
    RecSetF32(text.data(), TextRec::kAngle2, 5);
    RecSetF32(text.data(), TextRec::kHeight, 1.5f);
    std::memcpy(text.data() + TextRec::kText, "LOGO", 4);
    const float textAt[2] = {k * 3, k * 3};
    pattern.Place(12, id, 1, kGeomText, textAt, text.data());
    const float point[2] = {k * 10, k * 15};
    pattern.Place(13, id, 1, kGeomPoint, point, &one);
    std::vector<uint8_t> info(PieceRec::kSize, 0);
    std::memcpy(info.data() + PieceRec::kPieceName, "FRONT", 5);
    RecSetI16(info.data(), PieceRec::kItemCount, 1);
    std::memcpy(info.data() + PieceRec::kItemNames, "SHELL", 5);
    RecSetI16(info.data(), PieceRec::kItemNumbers, -2);
    std::memcpy(info.data() + PieceRec::kText, "CUT ON FOLD", 11);
    RecSetF32(info.data(), PieceRec::kLength2, 1.0f);
    const float grain[6] = {k * 10, k * 5, k * 10, k * 25, k * 10, k * 15};
    pattern.Place(14, id, 1, kGeomPieceInfo, grain, info.data());
    SetOutlines(id, 1, {2, 3, 4, 1}, {5, 6, -7, 8});
  }

  void Back(int32_t id, float k) {
    Line(21, id, 2, k, 30, 0, 50, 0, true);
    Line(22, id, 2, k, 50, 0, 50, 25, true);
    Line(23, id, 2, k, 50, 25, 30, 25, true);
    Line(24, id, 2, k, 30, 25, 30, 0, true);
    SetOutlines(id, 2, {21, 22, 23, 24}, {});
  }

  void SetOutlines(int32_t id, int32_t layer, std::vector<int32_t> sew, std::vector<int32_t> cut) {
    CLayerPiece* lp = pattern.FindLayerPiece(id, layer);
    CIntArray a, b;
    for (int32_t v : sew) a.Add(v);
    for (int32_t v : cut) b.Add(v);
    lp->SetIdList(1, a);
    lp->SetIdList(2, b);
  }
};
