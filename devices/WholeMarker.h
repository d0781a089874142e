// The whole marker drawn as it comes out of the plotter: the plot groups of every bed's
// pieces laid one bed after another along x, each bed framed by its fabric outline with
// its length marks, and the marker information table above or to the right of it all.
// World coordinates in centimetres (x along the fabric, y across it), degrees.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/String.h"

class CDevicePainter;
class CMarkerFile;
class CMarkerStyle;
class CPatternData;
class CShape;
class CShapeGroup;
class CShapeGroupList;
struct PlotContentOptions;

// Draws the current layer of `file` through the painter in `colorCode` (handed to
// every DrawShape). Layout 1 puts the information table above the marker, 2 to its
// right, anything else draws none; `fileText` is its first line. `bedSelection` is a
// bed number, or 0 or less for all beds. `extent` (xmin, ymin, xmax, ymax) receives
// the extent of the drawing; it is left as it was when the layer is missing or has
// no piece inside the fabric band on the selected beds. Piece-information shapes are
// drawn with one scratch pattern document per style; the painter gets back the
// pattern document it had before the call.
void DrawWholeMarker(CDevicePainter& painter, CMarkerFile& file, const char* fileText, int16_t layout,
                     const PlotContentOptions& options, int32_t bedSelection, int16_t colorCode, float extent[4]);

// The shape groups DrawWholeMarker draws, in drawing order (per bed its piece groups,
// fabric outline and length marks, then the information table), built into `out`
// with the extent as DrawWholeMarker reports it. False when nothing would be built.
bool BuildWholeMarkerGroups(CMarkerFile& file, const char* fileText, int16_t layout,
                            const PlotContentOptions& options, int32_t bedSelection, float extent[4],
                            CShapeGroupList& out);

// The fabric outline of one bed of used length `length`: four lines from (0, 0) round
// the rectangle, or the parallelogram whose upper edge is shifted by `skewOffset`.
void BuildFabricOutlineGroup(float length, float width, bool parallelogram, float skewOffset, CShapeGroup& group);

// The line and text shapes of plotted markers: a line (x0, y0)-(x1, y1); a text centred
// on (x, y), turned by `angle` degrees, `height` high (at most 255 bytes of it). Null
// when the shape cannot be made.
std::unique_ptr<CShape> MakePlotLine(float x0, float y0, float x1, float y1);
std::unique_ptr<CShape> MakePlotText(std::string_view text, float x, float y, float angle, float height);

// One scratch pattern document per style of a marker, for what the drawing and plot
// code reads of a piece's pattern (its piece-information shapes, notches): a piece
// entry per size named with the size name, and on each entry a layer per style piece
// (numbered piece number + 1) with its first piece-information shape and its outline
// elements with the layer's two outline lists. The plot and print of a marker hold
// them while they draw; the placed pieces' groups find theirs by style number.
class CStyleDocuments {
 public:
  explicit CStyleDocuments(const CMarkerFile& file);
  ~CStyleDocuments();
  CStyleDocuments(const CStyleDocuments&) = delete;
  CStyleDocuments& operator=(const CStyleDocuments&) = delete;

  // The entry of the document named `name`, the first equal one; 0 when none is.
  static int32_t FindEntry(const CPatternData& document, const CString& name);

  int GetCount() const { return static_cast<int>(m_documents.size()); }
  int32_t GetStyleNumber(int k) const { return m_numbers[static_cast<size_t>(k)]; }
  CPatternData* GetDocument(int k) const { return m_documents[static_cast<size_t>(k)].get(); }
  // The document of the style numbered `styleNumber`; null when the marker has none.
  CPatternData* FindDocument(int32_t styleNumber) const;

 private:
  static void Fill(const CMarkerStyle& style, CPatternData& d);

  std::vector<std::unique_ptr<CPatternData>> m_documents;
  std::vector<int32_t> m_numbers;
};
