// Plot texts: a text primitive turned into line segments and polylines for a plot
// file, either from the stroke fonts (two-byte characters from LIBJA and LIBJD of the
// program folder, single-byte characters from the simple stroke font) or from the
// outlines of a TrueType font. World units (centimetres), y up, degrees.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "base/RecordLayout.h"
#include "platform/gdi/LogFont.h"

// Where the strokes and contours of a plot text go: the plot writer's segment output.
class CPlotTextSink {
 public:
  virtual ~CPlotTextSink() = default;
  virtual void PlotLine(const FPoint& from, const FPoint& to) = 0;
  virtual void PlotPolyline(const FPoint* points, int count) = 0;
};

// The fields of a text primitive that plotting reads.
struct PlotTextPrimitive {
  FPoint anchor;
  std::string text;      // GBK bytes
  float size = 0;        // character size: height and width of a two-byte character
  float angle = 0;       // degrees
  float angle2 = 0;      // degrees
  bool vertical = false; // characters stacked downwards
  int16_t hAlign = 0;
  int16_t vAlign = 0;
};
// The primitive of a type-32 text: its anchor and its 288-byte record (the
// direction word 1 marks vertical text).
PlotTextPrimitive PlotTextFromRecord(const float anchor[2], const uint8_t record[TextRec::kSize]);

// The strokes of one single-byte character of the simple stroke font, each a run of
// points in character units (1 = the character size, y up, from the character's
// origin); false when the character cannot be read. The reader of "VekSimple.fnt"
// serves unless another is set; null sets it back.
using SimpleGlyphReader = bool (*)(uint8_t character, std::vector<std::vector<FPoint>>* strokes);
void SetSimpleGlyphReader(SimpleGlyphReader reader);

// What the plotter record and the settings give the text plotting.
struct PlotTextSettings {
  int16_t fontKind = 0;           // nonzero: stroke fonts; 0: TrueType outlines
  float scale = 1;                // the plotter's scale: below 0.03 small marks grow
  std::string programFolder;      // where LIBJA and LIBJD are
  bool haveOutFont = false;       // the output font of Attribute.ini, when it names one
  LOGFONT outFont;
};
// The output font from Attribute.ini of the program folder ([Font] OutFont, the
// 60-byte font description); false (font untouched) when the key is missing or damaged.
bool ReadPlotOutputFont(const char* programFolder, LOGFONT* font);

// Stroke fonts when the settings ask for them, else outlines; true.
bool DrawPlotText(CPlotTextSink& sink, const PlotTextSettings& settings, const PlotTextPrimitive& text);
// Every glyph is read before anything is drawn: when the fonts cannot be opened or a
// glyph cannot be read, the whole text is plotted from outlines instead, never over
// strokes already plotted.
void DrawStrokeText(CPlotTextSink& sink, const PlotTextSettings& settings, const PlotTextPrimitive& text);
void DrawOutlineText(CPlotTextSink& sink, const PlotTextSettings& settings, const PlotTextPrimitive& text);
