/*
 * Checks the labels, markers, dots and arrows that grading adds to drawn pieces, using tables of
 * rows run in loops. A drawing row fills a fresh pattern, sets the display words and rules, makes
 * one drawing call and compares what a recording painter noted. The settings must be in place
 * before that call, since the record holds only its outcome. Label texts are first checked
 * directly through ComposePointLabel and then as drawn by DrawPieces. The element rule arrows go
 * the same way, from the bare geometry of GetRuleArrow to single arrows, then to all of them, and
 * last to those drawn along with the pieces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "pattern/PieceDrawing.h"
#include "pattern/tests/PieceDrawKit.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/GeomSamples.h"

namespace {

using piece_drawing::ComposePointLabel;

// One grading rule as a row states it. AddRule turns pieceA into a piece list of one entry, so a
// rule belongs to either a or b, not to both.
struct Rule {
  bool pieceA;  // else piece b
  int16_t code;
  const char* text;
  int16_t kind = 0;  // grading kind
};

// Piece a (current, master) in the grading module: line 1 from point 7 at (0, 0) to
// point 12 at (10, 0), point element 2 on point 20 at (5, 5); grade points for the
// keys 1 to 12, so that point k has grade index k.
struct LabelledPattern : DrawnPattern {
  LabelledPattern() {
    settings.Module(1);
    data.GetWorkingLayers().Add(1);
    const int32_t ends[2] = {7, 12};
    // The links name points by key, and the coordinates of those keys are entered separately
    // below. Both must agree with the ends of the line, because the expected marks are written as
    // coordinates.
    Line(1, a, 1, 0, 0, 10, 0)->SetLinks(2, ends);
    const int16_t one = 1;
    const int32_t at = 20;
    data.Place(2, a, 1, *MakeGeom(kGeomPoint, {5, 5}, &one))->SetLinks(1, &at);
    data.Point(a, 7, 0, 0, 1, 1);
    data.Point(a, 12, 10, 0, 1, 1);
    data.Point(a, 20, 5, 5, 1, 2);
    // Keys are added in ascending order from 1, which is what makes index and key equal. Point 20
    // is left without a grade point on purpose: it is the one that shows up as a dot at (5, 5) in
    // the drawing tests.
    for (int32_t key = 1; key <= 12; ++key) data.GetGrading().AddGradePoint(key);
    // Hides piece b, so what the tests see drawn comes from a alone.
    data.GetPieceTable().SetPieceShown(b, 0);
  }
  void AddRule(int position, const Rule& rule) {
    CIntArray pieces;
    pieces.Add(rule.pieceA ? a : b);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would run
    // on without the rule.
    ASSERT_EQ(data.GetGrading().SetGradeRules(position, rule.kind, pieces, rule.code, rule.text, 1), 1);  // one rule appended
  }
};

// Labels by kind: the number, the first rule's value, the points its text names, the
// named value of a rule of value 24.
TEST(PieceLabels, ComposeByKind) {
  struct Row {
    const char* name;
    int kind;
    std::vector<Rule> rules;
    std::string expected;
    int16_t gradingKind = 0;
  };
  // For kind 4 the text is read after its first comma, and each P there gives a number. "A,P7+P12"
  // yields 7 and 12; 12 is the labelled point itself and drops out, leaving "12(7)". When no other
  // point remains the whole label is empty, not a bare "12". Kinds 3 and 5 differ when no rule
  // applies: kind 3 gives an empty text, kind 5 gives "0".
  const std::vector<Row> rows = {
      {"number", 2, {}, "12"},
      {"rule value", 3, {{true, 5, "x"}}, "5"},
      {"the first rule of the reference piece", 3, {{false, 9, "x"}, {true, 5, "y"}, {true, 6, "z"}}, "5"},
      {"no rule of the reference piece", 3, {{false, 9, "x"}}, ""},
      {"rules of the other grading kind", 3, {{true, 5, "x", 1}}, ""},
      {"rules of the grading kind in force", 3, {{true, 5, "x", 1}}, "5", 1},
      {"named points", 4, {{true, 1, "A,P7+P12"}}, "12(7)"},
      {"two named points", 4, {{true, 1, "A,P3+P5"}}, "12(3,5)"},
      {"names only its own point", 4, {{true, 1, "A,P12"}}, ""},
      {"no P", 4, {{true, 1, "A,B+C"}}, ""},
      {"P without digits is 0", 4, {{true, 1, "A,P+P4"}}, "12(0,4)"},
      {"only after the first comma", 4, {{true, 1, "P3,P4"}}, "12(4)"},
      {"no comma", 4, {{true, 1, "P3+P4"}}, ""},
      {"named value", 5, {{true, 24, "L,front)x"}}, "front"},
      {"named value without a bracket", 5, {{true, 24, "L,front"}}, "front"},
      {"value not 24", 5, {{true, 7, "L,front)"}}, "0"},
      {"no rule", 5, {}, "0"},
      {"kind 1", 1, {{true, 5, "x"}}, ""},
      {"kind 6", 6, {{true, 5, "x"}}, ""},
      {"kind -2", -2, {{true, 5, "x"}}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LabelledPattern t;
    // Rules count only if their kind equals this word. The same rule of kind 1 gives "" while the
    // word is 0 and "5" once it is 1.
    t.settings.Word(piece_drawing::kGradingKindWord, row.gradingKind);
    // Rules go in at position 12 in the order of the row, and that order decides which one is
    // first. With b 9, a 5, a 6 the rule of b is skipped and 5 is the answer.
    for (const Rule& rule : row.rules) t.AddRule(12, rule);
    // Index and point number are both 12 here, thanks to the numbering of the fixture.
    EXPECT_EQ(ComposePointLabel(t.data, row.kind, 12, 12, t.a), row.expected);
  }
}

// Compared exactly, which works because the expected marks and dots lie on small whole numbers
// that a float holds without rounding.
struct Mark {
  float x, y;
  bool operator==(const Mark&) const = default;
};
// Has no equality of its own: label positions such as 10.12 are not exact in a float, so the test
// compares them field by field with a tolerance.
struct Label {
  std::string text;
  float x, y;
};

// In the grading module the points of the reference piece's elements get a marker and
// a label, or a dot when they have no grade point or labels are off.
TEST(PieceLabels, MarkersAndLabelsOfDrawnPieces) {
  struct Row {
    const char* name;
    int16_t labelsWord;
    // Picks the label text, one below the kind ComposePointLabel takes: 1 gives the number as kind
    // 2 does, and 3 gives the named points as kind 4 does. With 0 the markers stay but have no
    // text.
    int16_t kindWord;
    bool aShown;
    int16_t module;
    std::vector<Mark> marks;
    std::vector<Label> labels;
    std::vector<Mark> dots;
  };
  // In the first row point 7 has a marker but no label, because the only rule sits on point 12.
  // Labels stand 0.12 right of the point and 0.12 below it in y, a tenth of the text height of
  // 1.2. Turning labels off changes the two markers into dots, while hiding the reference piece or
  // leaving the grading module removes the dots as well.
  const std::vector<Row> rows = {
      {"named points", 1, 3, true, 1, {{0, 0}, {10, 0}}, {{"12(7)", 10.12f, -0.12f}}, {{5, 5}}},
      {"numbers", 1, 1, true, 1, {{0, 0}, {10, 0}}, {{"7", 0.12f, -0.12f}, {"12", 10.12f, -0.12f}}, {{5, 5}}},
      {"marks only", 1, 0, true, 1, {{0, 0}, {10, 0}}, {}, {{5, 5}}},
      {"labels off", 0, 3, true, 1, {}, {}, {{0, 0}, {10, 0}, {5, 5}}},
      {"no reference piece", 1, 3, false, 1, {}, {}, {}},
      {"pattern design module", 1, 3, true, 0, {}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LabelledPattern t;
    t.AddRule(12, {true, 1, "A,P7+P12"});
    t.settings.Module(row.module);
    t.settings.Display(1, row.labelsWord);
    t.settings.Display(2, row.kindWord);
    t.data.GetPieceTable().SetPieceShown(t.a, row.aShown ? 1 : 0);
    CDC dc;
    dc.AttachDevice(std::make_shared<CRecordingDevice>());
    // Colours that differ from the white and black used for the labels, so the checks at the end
    // can tell restored colours from leftover ones.
    dc.SetBkColor(RGB(1, 2, 3));
    dc.SetTextColor(RGB(4, 5, 6));
    CRecordingPainter painter;
    painter.dc = &dc;
    EXPECT_EQ(t.data.DrawPieces(&painter, nullptr, 0, 0), 0);
    std::vector<Mark> marks, dots;
    std::vector<Label> labels;
    // The record mixes several kinds of call. Points are the markers and texts the labels;
    // anything else is passed over here.
    for (const CRecordingPainter::Call& call : painter.calls) {
      if (call.type == kGeomPoint) {
        marks.push_back({call.points[0], call.points[1]});
        EXPECT_EQ(call.markKind, 2);
        EXPECT_FLOAT_EQ(call.markSize, 0.6f);  // 6 pixels
        EXPECT_EQ(call.colour, 8);
        EXPECT_EQ(call.colourMode, -1);
      } else if (call.type == kGeomText) {
        labels.push_back({call.text, call.points[0], call.points[1]});
        EXPECT_FLOAT_EQ(call.height, 1.2f);  // 12 pixels
        EXPECT_EQ(call.hAlign, 1);
        EXPECT_EQ(call.vAlign, 1);
        EXPECT_EQ(call.dcBack, RGB(255, 255, 255));  // black on the white view
        EXPECT_EQ(call.dcText, RGB(0, 0, 0));
      }
    }
    EXPECT_EQ(marks, row.marks);
    // Stops the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(labels.size(), row.labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].text, row.labels[i].text);
      EXPECT_NEAR(labels[i].x, row.labels[i].x, 1e-5f);
      EXPECT_NEAR(labels[i].y, row.labels[i].y, 1e-5f);
    }
    // Dots are recorded apart from the other calls, so their order relative to markers and labels
    // is not checked.
    for (const CRecordingPainter::Dot& dot : painter.dots) {
      dots.push_back({dot.x, dot.y});
      EXPECT_EQ(dot.colourCode, kContrastColourCode);
    }
    EXPECT_EQ(dots, row.dots);
    // The style, mark size and device colours are given back.
    EXPECT_EQ(painter.GetLineStyleCode(), 5);
    // Nothing in this test sets these values, so they are the ones the painter starts with.
    EXPECT_EQ(painter.GetMarkKind(), 3);
    EXPECT_EQ(painter.GetPenWidth(), 4);
    EXPECT_EQ(painter.GetMarkSize(), 9);
    EXPECT_EQ(painter.GetColourMode(), 1);
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
  }
}

// A point shared by several elements is marked once; an element's attached points are
// marked too; an outline element (link kind 39) gives no points.
TEST(PieceLabels, CollectedPointsOnce) {
  LabelledPattern t;
  t.settings.Display(1, 1);
  t.settings.Display(2, 0);
  // The same two points in reverse order, so both lines offer 7 and 12 and the second line has
  // nothing new to add.
  const int32_t ends[2] = {12, 7};
  t.Line(3, t.a, 1, 10, 0, 0, 0)->SetLinks(2, ends);
  // The first two arguments are the position: the point appears below as the dot at (3, 1), ahead
  // of the one at (5, 5). It has no grade point, hence a dot and not a marker.
  ASSERT_EQ(t.data.GetPoints().AddAttachedPoint(3, 1, 1), 0);
  const int32_t outline[2] = {7, 12};
  t.data.Place(4, t.a, 1, *AllSamples()[3].Make())->SetLinks(2, outline);
  CRecordingPainter painter;
  t.data.DrawPieces(&painter, nullptr, 0, 0);
  std::vector<Mark> marks;
  for (const CRecordingPainter::Call& call : painter.calls)
    if (call.type == kGeomPoint) marks.push_back({call.points[0], call.points[1]});
  // The order is that of the first line, 7 then 12. The reversed links of element 3 neither repeat
  // a point nor reorder the list.
  EXPECT_EQ(marks, (std::vector<Mark>{{0, 0}, {10, 0}}));
  std::vector<Mark> dots;
  for (const CRecordingPainter::Dot& dot : painter.dots) dots.push_back({dot.x, dot.y});
  EXPECT_EQ(dots, (std::vector<Mark>{{3, 1}, {5, 5}}));  // no grade points
}

// The arrows of the grading label records by direction code, and their texts.
TEST(PieceLabels, GradingLabelArrows) {
  struct Arrow {
    float x1, y1, x2, y2;
  };
  struct Text {
    std::string text;
    float x, y;
    int16_t hAlign, vAlign;
  };
  struct Row {
    int16_t code;
    // Each shaft starts 1 away from the anchor and is 2 long. Odd codes have two shafts leaving
    // the same start: code 1 starts at (9, 10) and runs to (7, 10) and to (9, 12). Even codes have
    // one. Codes 0 and 9 lie outside 1 to 8 and draw nothing.
    std::vector<Arrow> arrows;
    // A text sits at the tip of its shaft, and its alignment follows the direction. "H" has hAlign
    // 1 towards larger x and 3 towards smaller x; "V" has vAlign 3 towards larger y and 1 towards
    // smaller y. The alignment across the shaft is 2.
    std::vector<Text> texts;
  };
  // Anchor (10, 10), first text "H", second "V".
  const std::vector<Row> rows = {
      {1, {{9, 10, 7, 10}, {9, 10, 9, 12}}, {{"H", 7, 10, 3, 2}, {"V", 9, 12, 2, 3}}},
      {2, {{10, 11, 10, 13}}, {{"V", 10, 13, 2, 3}}},
      {3, {{11, 10, 13, 10}, {11, 10, 11, 12}}, {{"H", 13, 10, 1, 2}, {"V", 11, 12, 2, 3}}},
      {4, {{11, 10, 13, 10}}, {{"H", 13, 10, 1, 2}}},
      {5, {{11, 10, 13, 10}, {11, 10, 11, 8}}, {{"H", 13, 10, 1, 2}, {"V", 11, 8, 2, 1}}},
      {6, {{10, 9, 10, 7}}, {{"V", 10, 7, 2, 1}}},
      {7, {{9, 10, 7, 10}, {9, 10, 9, 8}}, {{"H", 7, 10, 3, 2}, {"V", 9, 8, 2, 1}}},
      {8, {{9, 10, 7, 10}}, {{"H", 7, 10, 3, 2}}},
      {0, {}, {}},
      {9, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    DrawnPattern t;
    // The record holds the code at byte 4, the anchor at 6 and 10, and the two texts at 14 and 94.
    // Starting from zeros ends each one-letter text without writing a terminator.
    uint8_t rec[kGradingLabelSize] = {};
    RecSetI16(rec, 4, row.code);
    RecSetF32(rec, 6, 10);
    RecSetF32(rec, 10, 10);
    rec[14] = 'H';
    rec[94] = 'V';
    t.data.GetGradingLabels().Add(rec);
    CRecordingPainter painter;
    // Called directly, so neither the grading switch nor collected points are needed; DrawPieces
    // requires both.
    piece_drawing::DrawGradingLabels(painter, t.data, false);
    std::vector<CRecordingPainter::Call> lines;
    std::vector<Text> texts;
    for (const CRecordingPainter::Call& call : painter.calls) {
      if (call.type == kGeomLine) lines.push_back(call);
      if (call.type == kGeomText) {
        texts.push_back({call.text, call.points[0], call.points[1], call.hAlign, call.vAlign});
        EXPECT_FLOAT_EQ(call.height, 1.2f);
      }
    }
    // An arrow is three lines in a fixed order, shaft, barb, barb, so arrow i begins at 3 * i.
    // Code 1 has two arrows and therefore six lines.
    ASSERT_EQ(lines.size(), 3 * row.arrows.size());
    for (size_t i = 0; i < row.arrows.size(); ++i) {
      const Arrow& want = row.arrows[i];
      EXPECT_EQ(lines[3 * i].points, (std::vector<float>{want.x1, want.y1, want.x2, want.y2})) << i;
      // Two barbs of length 1 from the tip, 15 degrees off the shaft backwards.
      const float ux = (want.x2 - want.x1) / 2, uy = (want.y2 - want.y1) / 2;
      for (size_t k = 1; k <= 2; ++k) {
        const std::vector<float>& barb = lines[3 * i + k].points;
        EXPECT_EQ(barb[0], want.x2);
        EXPECT_EQ(barb[1], want.y2);
        const float bx = barb[2] - barb[0], by = barb[3] - barb[1];
        EXPECT_NEAR(std::hypot(bx, by), 1.f, 1e-4f);
        // The shaft was divided by its length of 2 and the barb has length 1, so this product is
        // the cosine between them. A barb running back from the tip at 15 degrees gives -cos 15,
        // about -0.9659.
        EXPECT_NEAR(bx * ux + by * uy, -0.9659f, 1e-4f);
      }
      // Length and angle are the same for both barbs, so only this check shows that they lie on
      // different sides of the shaft.
      EXPECT_NE(lines[3 * i + 1].points, lines[3 * i + 2].points);
      EXPECT_EQ(lines[3 * i].colour, 1);  // black on the white view
      EXPECT_EQ(lines[3 * i].colourMode, -1);
    }
    ASSERT_EQ(texts.size(), row.texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].text, row.texts[i].text);
      EXPECT_FLOAT_EQ(texts[i].x, row.texts[i].x);
      EXPECT_FLOAT_EQ(texts[i].y, row.texts[i].y);
      EXPECT_EQ(texts[i].hAlign, row.texts[i].hAlign);
      EXPECT_EQ(texts[i].vAlign, row.texts[i].vAlign);
    }
  }
}

// Grading labels come only with the switch and collected points; on output only those
// whose anchor lies on the page (its edge included), at 50 units' height; white on a
// black view.
TEST(PieceLabels, GradingLabelConditions) {
  struct Row {
    const char* name;
    int16_t gradingSwitch;
    bool output;
    bool blackView;
    bool points;
    std::vector<std::string> texts;
    int32_t colour;
  };
  const std::vector<Row> rows = {
      {"screen", 1, false, false, true, {"in", "edge", "off"}, 1},
      {"screen, black view", 1, false, true, true, {"in", "edge", "off"}, 2},
      {"switch off", 0, false, false, true, {}, 0},
      {"no points", 1, false, false, false, {}, 0},
      {"output", 1, true, true, true, {"in", "edge"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LabelledPattern t;
    // Piece b is hidden and has no elements, so no points are collected and the labels stay away
    // although the switch is on.
    if (!row.points) t.data.GetPieceTable().SetCurrentPiece(t.b);  // nothing of the reference piece
    // Turns the point labels off, so that Texts() returns nothing but the grading labels.
    t.settings.Display(1, 0);
    if (row.blackView) g_elementFilter.SetBackColor(0);
    // Only x varies. On output 0 lies on the page edge and is kept, while -0.5 is just past it and
    // is dropped; on screen all three are drawn.
    const std::pair<const char*, float> anchors[] = {{"in", 30}, {"edge", 0}, {"off", -0.5f}};
    for (const auto& [text, x] : anchors) {
      uint8_t rec[kGradingLabelSize] = {};
      // Code 4 has a single shaft carrying the first text, so each record adds exactly one entry
      // to Texts().
      RecSetI16(rec, 4, 4);
      RecSetF32(rec, 6, x);
      RecSetF32(rec, 10, 30);
      // Copies the letters without a terminator; the zeroed record supplies it.
      std::memcpy(rec + 14, text, std::strlen(text));
      t.data.GetGradingLabels().Add(rec);
    }
    CRecordingPainter painter;
    if (row.output)
      t.data.DrawPiecesForOutput(&painter, row.gradingSwitch);
    else
      t.data.DrawPieces(&painter, nullptr, 0, row.gradingSwitch);
    EXPECT_EQ(painter.Texts(), row.texts);
    for (const CRecordingPainter::Call& call : painter.calls)
      if (call.type == kGeomText) {
        EXPECT_EQ(call.colour, row.colour);
        EXPECT_FLOAT_EQ(call.height, row.output ? 5.f : 1.2f);
      }
  }
}

// Labels of single grade points: the marker and its label, a point in a colour of its
// own, and erasing, which repaints around the point and its label.
TEST(PieceLabels, SinglePointLabel) {
  struct Row {
    const char* name;
    int32_t index;
    // 0 draws in the label colour and 5 in colour 5 without a text. The erase value 0x8005 is
    // 32773, too large for int16_t, so the row casts it and it becomes -32763.
    int16_t flags;
    int16_t labelsWord;
    int16_t kindWord;
    std::vector<Mark> marks;
    // The colour the painter is left with, since the call restores the line style but not the
    // colour. It is 8 after a label, the flags value after an own colour or an erase, and 99 when
    // nothing was touched.
    int32_t colour;
    std::vector<std::string> texts;
    // Erasing draws nothing and asks for repainting instead. Point (10, 0) falls on pixel (100,
    // 600), and 3 pixels to each side give 97, 597, 103, 603.
    std::vector<std::vector<int>> invalidated;
  };
  const std::vector<Row> rows = {
      {"label colour", 12, 0, 1, 1, {{10, 0}}, 8, {"12"}, {}},
      {"no label kind", 12, 0, 1, -1, {{10, 0}}, 0, {}, {}},
      {"own colour, point id", 7, 5, 1, 1, {{0, 0}}, 5, {}, {}},
      {"labels off", 12, 0, 0, 1, {}, 99, {}, {}},
      {"erase", 12, static_cast<int16_t>(0x8005), 1, 1, {}, static_cast<int16_t>(0x8005), {},
       {{97, 597, 103, 603}, {}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LabelledPattern t;
    // Single labels are drawn outside the grading module too, whereas DrawPieces adds no marks
    // when the module is 0.
    t.settings.Module(0);
    t.settings.Display(1, row.labelsWord);
    t.settings.Display(2, row.kindWord);
    CRecordingPainter painter;
    EXPECT_EQ(t.data.DrawPointLabel(&painter, row.index, row.flags), 0);
    std::vector<Mark> marks;
    for (const CRecordingPainter::Call& call : painter.calls)
      if (call.type == kGeomPoint) marks.push_back({call.points[0], call.points[1]});
    EXPECT_EQ(marks, row.marks);
    EXPECT_EQ(painter.Texts(), row.texts);
    for (const CRecordingPainter::Call& call : painter.calls)
      if (call.type == kGeomText) {
        EXPECT_FLOAT_EQ(call.height, 2.f);  // 20 pixels
        // The only point that gets a text in these rows is the one at (10, 0). The offset of 0.2
        // is again a tenth of the text height, here 2.
        EXPECT_FLOAT_EQ(call.points[0], 10.2f);
        EXPECT_FLOAT_EQ(call.points[1], -0.2f);
      }
    EXPECT_EQ(painter.GetCurrentColour(), row.colour);
    EXPECT_EQ(painter.invalidated, row.invalidated);
    EXPECT_EQ(painter.GetLineStyleCode(), 5);
  }
  // Without a shown reference piece nothing is drawn; all grade points: those with
  // coordinates get their marker.
  LabelledPattern t;
  t.settings.Module(0);
  t.settings.Display(1, 1);
  t.settings.Display(2, 0);
  CRecordingPainter all;
  EXPECT_EQ(t.data.DrawGradePoints(&all, 0), 0);
  // Twelve grade points exist, but only 7 and 12 have coordinates. The kind word 0 adds no texts,
  // so two markers are the whole record.
  EXPECT_EQ(all.calls.size(), 2u);
  t.data.GetPieceTable().SetPieceShown(t.a, 0);
  CRecordingPainter none;
  EXPECT_EQ(t.data.DrawGradePoints(&none, 0), 0);
  EXPECT_TRUE(none.calls.empty());
}

// The arrow of an element rule: from the element's middle, 2 long at right angles
// towards the rule's side, with barbs to 1 either side of the shaft's middle.
TEST(RuleArrows, Geometry) {
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    int16_t count;
    // 1 is left and 2 is right of the direction in which the element runs. For the line from (3,
    // 10) down to (3, 0), left is towards larger x, so the tip is at (5, 5).
    int16_t side;
    bool made;
    // Three segments of four numbers. For "line, left" the shaft runs from (5, 0) to (5, 2), its
    // middle is (5, 1), and the barbs end 1 to either side at (4, 1) and (6, 1). The barb to the
    // left of the arrow's own heading comes first, which is why the order of x changes for the
    // right side.
    std::vector<float> segments;  // shaft, barb, barb
  };
  // The curve has its inner control point at x = 4, yet the arrow starts at 5: the middle is taken
  // along the course, not from the points. An arc gets no arrow.
  const std::vector<Row> rows = {
      {"line, left", kGeomLine, {0, 0, 10, 0}, 2, 1, true, {5, 0, 5, 2, 5, 2, 4, 1, 5, 2, 6, 1}},
      {"line, right", kGeomLine, {0, 0, 10, 0}, 2, 2, true, {5, 0, 5, -2, 5, -2, 6, -1, 5, -2, 4, -1}},
      {"line running down, left", kGeomLine, {3, 10, 3, 0}, 2, 1, true, {3, 5, 5, 5, 5, 5, 4, 6, 5, 5, 4, 4}},
      {"straight curve", kGeomSmoothCurve, {0, 0, 4, 0, 10, 0, 0, 0}, 3, 1, true,
       {5, 0, 5, 2, 5, 2, 4, 1, 5, 2, 6, 1}},
      {"arc", kGeomArc, {0, 0, 5, 0, 90}, 1, 1, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPieceElement instance;
    ASSERT_EQ(instance.SetGeometry(row.type, row.points.data(), &row.count), 0);
    float segments[3][4] = {};
    ASSERT_EQ(CPatternData::GetRuleArrow(instance, row.side, segments), row.made);
    // Rows without an arrow have an empty segments list, so the loop below would read past its
    // end.
    if (!row.made) continue;
    for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(segments[i / 4][i % 4], row.segments[i], 1e-4f) << i;
  }
}

// Colours by code and rule kind; the answer combines those of the three lines; no
// arrow without a shown current piece, the module's switch, an instance or a rule.
TEST(RuleArrows, ColoursAnswersAndConditions) {
  struct Row {
    const char* name;
    // 0 takes the colour from the rule kind, a positive code is the colour itself, -3 contrasts
    // with the view and -4 matches its background. That is why -3 and -4 swap 1 and 2 when the
    // view turns black.
    int16_t code;
    int16_t ruleKind;
    bool blackView;
    int32_t colour;  // 99: kept
  };
  const std::vector<Row> colours = {
      {"kind 1", 0, 1, false, 7},       {"kind 2", 0, 2, false, 3},      {"kind 3", 0, 3, false, 6},
      {"other kind", 0, 4, false, 99},  {"contrast", -3, 1, false, 1},  {"contrast, black", -3, 1, true, 2},
      {"erase", -4, 1, false, 2},       {"erase, black", -4, 1, true, 1}, {"palette", 5, 1, false, 5},
      {"other negative", -7, 1, false, 99},
  };
  for (const Row& row : colours) {
    SCOPED_TRACE(row.name);
    DrawnPattern t;
    t.settings.Display(3, 1);
    // The filter is global and not a member of the pattern. The row after a black one, such as
    // "erase", expects a white view again.
    if (row.blackView) g_elementFilter.SetBackColor(0);
    t.Line(1, t.a, 1, 0, 0, 10, 0);
    t.data.GetGrading().SetElementRule(1, nullptr, row.ruleKind, 1, 0, 0, 0);
    CRecordingPainter painter;
    EXPECT_EQ(t.data.DrawElementRuleArrow(&painter, 1, row.code), 0);
    ASSERT_EQ(painter.calls.size(), 3u);
    for (const CRecordingPainter::Call& call : painter.calls) {
      EXPECT_EQ(call.colour, row.colour);
      EXPECT_EQ(call.lineStyle, 0);
      EXPECT_EQ(call.penWidth, 1);
    }
    EXPECT_EQ(painter.GetLineStyleCode(), 5);
    EXPECT_EQ(painter.GetPenWidth(), 4);
    EXPECT_EQ(painter.GetColourMode(), 1);
  }

  // The painter hands out one answer per line drawn, so an arrow uses three. Any 1 makes the
  // result 1; otherwise any 0 makes it 0, as in {2, 0, 2}; only three times 2 gives 2.
  struct Answers {
    std::deque<int16_t> answers;
    int16_t result;
  };
  const std::vector<Answers> answers = {
      {{0, 0, 0}, 0}, {{0, 1, 0}, 1}, {{2, 2, 2}, 2}, {{2, 0, 2}, 0}, {{2, 1, 0}, 1},
  };
  for (const Answers& row : answers) {
    DrawnPattern t;
    t.settings.Display(3, 1);
    t.Line(1, t.a, 1, 0, 0, 10, 0);
    t.data.GetGrading().SetElementRule(1, nullptr, 1, 1, 0, 0, 0);
    CRecordingPainter painter;
    painter.answers = row.answers;
    EXPECT_EQ(t.data.DrawElementRuleArrow(&painter, 1, 0), row.result);
  }

  struct Condition {
    const char* name;
    bool shown;
    int16_t word;
    int32_t element;
  };
  // Element 2 is in the current piece but has no rule; element 3 has a rule but its line belongs
  // to piece b.
  const std::vector<Condition> conditions = {
      {"current piece hidden", false, 1, 1},
      {"switched off", true, 0, 1},
      {"no rule", true, 1, 2},
      {"no instance in the current piece", true, 1, 3},
  };
  for (const Condition& row : conditions) {
    SCOPED_TRACE(row.name);
    DrawnPattern t;
    t.settings.Display(3, row.word);
    t.data.GetPieceTable().SetPieceShown(t.a, row.shown ? 1 : 0);
    t.Line(1, t.a, 1, 0, 0, 10, 0);
    t.Line(2, t.a, 1, 0, 0, 10, 0);
    t.Line(3, t.b, 1, 0, 0, 10, 0);
    t.data.GetGrading().SetElementRule(1, nullptr, 1, 1, 0, 0, 0);
    t.data.GetGrading().SetElementRule(3, nullptr, 1, 1, 0, 0, 0);
    CRecordingPainter painter;
    // 2 is also the answer for an arrow wholly outside, so the empty record is what proves that
    // nothing was drawn.
    EXPECT_EQ(t.data.DrawElementRuleArrow(&painter, row.element, 0), 2);
    EXPECT_TRUE(painter.calls.empty());
  }
}

// All arrows: 1 when one was partly visible, else 0 when one was inside, else 2; the
// rules of elements missing from the current piece are passed over.
TEST(RuleArrows, AllArrows) {
  struct Row {
    const char* name;
    // Three answers per arrow, first for element 1 and then for element 3. {2, 2, 2, 0, 1, 0}
    // gives 2 for the first and 1 for the second, together 1. With an empty list every line counts
    // as inside.
    std::deque<int16_t> answers;
    int16_t result;
  };
  const std::vector<Row> rows = {
      {"all inside", {}, 0},
      {"one partly", {2, 2, 2, 0, 1, 0}, 1},
      {"one inside", {2, 2, 2, 0, 2, 2}, 0},
      {"all outside", {2, 2, 2, 2, 2, 2}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawnPattern t;
    t.settings.Display(3, 1);
    t.Line(1, t.a, 1, 0, 0, 10, 0);
    t.Line(2, t.b, 1, 0, 0, 10, 0);
    t.Line(3, t.a, 1, 0, 5, 10, 5);
    // Element 2 gets a rule although its line is in piece b. Passing it over leaves two arrows,
    // hence the six calls expected below.
    for (int32_t element : {1, 2, 3}) t.data.GetGrading().SetElementRule(element, nullptr, 2, 2, 0, 0, 0);
    CRecordingPainter painter;
    painter.answers = row.answers;
    EXPECT_EQ(t.data.DrawElementRuleArrows(&painter, 0), row.result);
    EXPECT_EQ(painter.calls.size(), 6u);
  }
  DrawnPattern t;
  t.settings.Display(3, 1);
  CRecordingPainter painter;
  EXPECT_EQ(t.data.DrawElementRuleArrows(&painter, 0), 2);  // no rules
}

// In the grading module the rules of the reference piece's drawn elements get their
// arrows after the labels, coloured by rule kind (black on output).
TEST(RuleArrows, DrawnWithThePieces) {
  for (bool output : {false, true}) {
    SCOPED_TRACE(output);
    LabelledPattern t;
    t.settings.Display(3, 1);
    t.data.GetGrading().SetElementRule(1, nullptr, 2, 1, 0, 0, 0);
    t.data.GetGrading().SetElementRule(2, nullptr, 1, 1, 0, 0, 0);  // a point element: no arrow
    CRecordingPainter painter;
    if (output)
      t.data.DrawPiecesForOutput(&painter, 0);
    else
      t.data.DrawPieces(&painter, nullptr, 0, 0);
    std::vector<std::vector<float>> lines;
    for (const CRecordingPainter::Call& call : painter.calls)
      if (call.type == kGeomLine) {
        lines.push_back(call.points);
        // The rule is of kind 2, which has colour 3 on screen; output uses 1 instead.
        EXPECT_EQ(call.colour, output ? 1 : 3);
      }
    // Element 1 is a line itself, yet the three lines recorded are the arrow's alone. The second
    // drawing confirms it: with the switch off no line call remains.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::vector<float>{5, 0, 5, 2}));
    t.settings.Display(3, 0);
    CRecordingPainter off;
    t.data.DrawPieces(&off, nullptr, 0, 0);
    for (const CRecordingPainter::Call& call : off.calls) EXPECT_NE(call.type, kGeomLine);
  }
}

}  // namespace
