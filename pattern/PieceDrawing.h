// What the pattern container's drawing operations share between their files: the
// display words of the current module, the element-type filter, the reference piece,
// a scope that restores the painter's style, label texts and the point labels.
// World units are centimetres, y up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

class CDC;
class CElementPainter;
class CPatternData;

namespace piece_drawing {

// System attribute words the drawing reads.
constexpr int16_t kColourModeWord = 7;   // 0 own colours, 1 size colours of named layers, else by type
constexpr int16_t kGradingKindWord = 69;  // 0 or 1

// The display words of each module (word 24): a block of five per module.
enum class Display : int16_t { kSpecialShown = 0, kLabelsShown = 1, kLabelKind = 2, kRuleArrows = 3 };
int CurrentModule();  // word 24, 0 when outside 0..3
int16_t DisplayWord(Display which);

// Whether the current module's element-type filter lets elements of this type (and
// link kind) be drawn: points, polylines and unknown types always are.
bool PassesElementFilter(int type, int linkKind);

// The piece whose points are marked and labelled: the current piece when shown;
// with grading kind 1 else the first shown piece without a parent; else 0.
int32_t FindReferencePiece(const CPatternData& data);

// The world length of n device pixels along x.
float WorldLengthOfPixels(const CElementPainter& painter, int pixels);

// Saves the painter's mark kind, mark size, line style, pen width and colour mode,
// sets the plain style of marks and labels (solid, mark 1, width 1, palette colours)
// and puts the saved values back when it ends.
class CPlainStyleScope {
 public:
  explicit CPlainStyleScope(CElementPainter& painter);
  ~CPlainStyleScope();
  CPlainStyleScope(const CPlainStyleScope&) = delete;
  CPlainStyleScope& operator=(const CPlainStyleScope&) = delete;

 private:
  CElementPainter& m_painter;
  int16_t m_markKind;
  float m_markSize;
  int16_t m_lineStyle;
  int16_t m_penWidth;
  int16_t m_colourMode;
};

// Label colours on the painter's device context (white on black or black on white),
// the old ones put back when it ends; nothing without a device context.
class CLabelColourScope {
 public:
  CLabelColourScope(CElementPainter& painter, bool whiteBack);
  ~CLabelColourScope();
  CLabelColourScope(const CLabelColourScope&) = delete;
  CLabelColourScope& operator=(const CLabelColourScope&) = delete;

 private:
  CDC* m_dc;
  COLORREF m_back = 0;
  COLORREF m_text = 0;
};

// Draws a text primitive at (x, y): height, alignments, the text cut to 255 bytes.
int16_t DrawLabelText(CElementPainter& painter, float x, float y, float height, int16_t hAlign, int16_t vAlign,
                      const char* text, size_t length);

// The label of a grade point by label kind: 2 its number; 3 the value of its first
// rule of the reference piece; 4 the points that rule's text names; 5 the text
// between "," and ")" of a rule of value 24, else "0". Rules are those of the grade
// point `gradeIndex` in the current grading kind; other kinds give no label.
std::string ComposePointLabel(const CPatternData& data, int kind, int number, int gradeIndex,
                              int32_t referencePiece);

// The markers and labels of the collected points of the reference piece.
void DrawPointMarkers(CElementPainter& painter, CPatternData& data, const std::vector<int32_t>& points,
                      int32_t referencePiece, bool output);

// The grading label records: arrows and their texts around each anchor.
void DrawGradingLabels(CElementPainter& painter, CPatternData& data, bool output);

}  // namespace piece_drawing
