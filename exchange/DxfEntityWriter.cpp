// The DXF entities of the export writers.
#include "exchange/DxfEntityWriter.h"

namespace {

// The layer every INSERT is on.
constexpr int kInsertLayer = 1;
// A block whose flags say nothing but that it may be referenced.
constexpr int kBlockFlags = 64;

}  // namespace

// Taking the entity as an array reference means only literals, whose length is known at compile
// time, can be passed. An empty comment writes no 999 group at all, not an empty one.
template <size_t N>
void CDxfEntityWriter::Start(const char (&entity)[N], std::string_view comment) {
  m_out.Name(0, entity);
  if (!comment.empty()) m_out.Group(999, comment);
}

// The y code follows from the x code: 10 gives 20, and 11 would give 21.
void CDxfEntityWriter::Coordinates(int xCode, const FPoint& p) {
  m_out.Coordinate(xCode, p.x);
  m_out.Coordinate(xCode + 10, p.y);
}

void CDxfEntityWriter::LayerAt(int layer, const FPoint& at) {
  const float xy[2] = {at.x, at.y};
  m_out.LayerPoints(layer, 10, xy, 1);
}

void CDxfEntityWriter::Text(int layer, const FPoint& at, double height, double angle, std::string_view text,
                            DxfTextFormat format) {
  Start("TEXT", {});
  LayerAt(layer, at);
  m_out.Fixed(40, height, format.heightDecimals);
  m_out.Fixed(50, angle, format.angleDecimals);
  m_out.Group(1, text);
  m_out.Name(7, "STANDARD");
}

void CDxfEntityWriter::Point(int layer, const FPoint& at, std::string_view comment) {
  // Without a comment, the entity name, layer and point go out in a single call. With one, the 999
  // group has to stand between the name and the layer, so the name is written separately first.
  // Line and Vertex split the same way.
  if (comment.empty()) {
    const float xy[2] = {at.x, at.y};
    m_out.LayerPoints(layer, 10, xy, 1, "POINT");
    return;
  }
  Start("POINT", comment);
  LayerAt(layer, at);
}

void CDxfEntityWriter::Line(int layer, const FPoint& a, const FPoint& b, std::string_view comment) {
  const float ends[4] = {a.x, a.y, b.x, b.y};
  if (comment.empty()) {
    m_out.LayerPoints(layer, 10, ends, 2, "LINE");
    return;
  }
  Start("LINE", comment);
  m_out.LayerPoints(layer, 10, ends, 2);
}

// The 66 group promises vertices, so the caller must follow with Vertex calls and then
// PolylineEnd, whose SEQEND closes the list for a reader.
void CDxfEntityWriter::PolylineStart(int layer, bool closed, std::string_view comment) {
  Start("POLYLINE", comment);
  m_out.Group(8, layer);
  m_out.Group(66, 1);
  m_out.Group(70, closed ? 1 : 0);
}

void CDxfEntityWriter::Vertex(int layer, const FPoint& at, std::string_view comment) {
  if (comment.empty()) {
    const float xy[2] = {at.x, at.y};
    m_out.LayerPoints(layer, 10, xy, 1, "VERTEX");
    return;
  }
  Start("VERTEX", comment);
  LayerAt(layer, at);
}

void CDxfEntityWriter::PolylineEnd(int layer) {
  m_out.Name(0, "SEQEND");
  m_out.Group(8, layer);
}

// Whatever is written from here until BlockEnd belongs to the block. Its base point is the origin,
// so an Insert position is simply added to the block's coordinates.
void CDxfEntityWriter::BlockStart(int layer, std::string_view name) {
  m_out.Name(0, "BLOCK");
  m_out.Group(8, layer);
  m_out.Group(2, name);
  m_out.Group(70, kBlockFlags);
  Coordinates(10, {0, 0});
}

void CDxfEntityWriter::BlockEnd() { m_out.Name(0, "ENDBLK"); }

void CDxfEntityWriter::Insert(std::string_view name, const FPoint& at) {
  m_out.Name(0, "INSERT");
  m_out.Group(8, kInsertLayer);
  m_out.Group(2, name);
  Coordinates(10, at);
}

void CDxfEntityWriter::SectionStart(std::string_view name) {
  m_out.Name(0, "SECTION");
  m_out.Group(2, name);
}

void CDxfEntityWriter::SectionEnd() { m_out.Name(0, "ENDSEC"); }
