// The kinds of elements and primitives, each code named once: the type a shape's
// geometry and a stored record carry, the kinds of a shape's link, the kinds only
// the geometry engine's references take, and the mark and line-style codes a shape
// is drawn with. The values are stored in files: never renumber one.
#pragma once
#include <cstddef>
#include <cstdint>

// X(name, code, meaning): the geometry types of shapes and records.
#define VK_ELEMENT_KINDS(X)                                                                  \
  X(kGeomPoint, 1, "a point")                                                                \
  X(kGeomLine, 2, "a line: a SegmentRecord, or two points where a function says so")         \
  X(kGeomArc, 3, "an arc: an ArcRecord")                                                     \
  X(kGeomSmoothCurve, 7, "a smooth curve: control points followed by the trim cell")         \
  X(kGeomPolyline, 8, "a polyline: a point list")                                            \
  X(kGeomText, 32, "a text record: anchor point first, angle the eighth float")              \
  X(kGeomPieceInfo, 36, "the piece attributes: three points and the piece's texts")          \
  X(kGeomTwoArmMark, 37, "a two-arm mark: a corner and the ends of its two arms")            \
  X(kGeomSymbol, 40, "a symbol: up to five marks, each a small drawing")                     \
  X(kGeomFill, 41, "a fill: the boundary element ids and the fill's style")                  \
  X(kGeomPicture, 42, "a picture: a frame and an image block (in the engine, a size cell)")  \
  X(kGeomDrawBlock, 43, "a drawing block: a frame and a list of drawn sub-records")          \
  X(kGeomMarkChain, 44, "cut points: a chain of points with named cut points along it")      \
  X(kGeomEmpty, -99, "an empty geometry: the element keeps its place without a shape")

// X(name, code, meaning): the kinds of a shape's link record.
#define VK_LINK_KINDS(X)                                                       \
  X(kLinkAttach, 38, "attached to other elements ('&'): a 56-byte link record") \
  X(kLinkOutline, 39, "part of a piece outline ('\\''): a 32-byte link record")

// X(name, code, meaning): the kinds only the geometry engine's references take;
// its other references carry a geometry type above.
#define VK_ENGINE_KINDS(X)                                                    \
  X(kRefEmpty, 0, "the empty reference: an unusable input's answer")          \
  X(kRefTagged, 54, "a tagged point naming a pattern element")                \
  X(kRefTaggedNoElement, 55, "a tagged point without an element")             \
  X(kRefComposite, 59, "a composite: a run of references")                    \
  X(kRefJoined, 159, "a joined composite: a run of references end to end")

#define VK_KIND_ENUMERATOR(name, code, meaning) name = code,
// One enumeration, so that the codes of all three lists compare with each other.
enum : int {
  VK_ELEMENT_KINDS(VK_KIND_ENUMERATOR)
  VK_LINK_KINDS(VK_KIND_ENUMERATOR)
  VK_ENGINE_KINDS(VK_KIND_ENUMERATOR)
};
#undef VK_KIND_ENUMERATOR

// One row of a kind list, for tables and tests that walk every code.
struct KindInfo {
  int code;
  const char* name;
  const char* meaning;
};

#define VK_KIND_ROW(name, code, meaning) {code, #name, meaning},
inline constexpr KindInfo kElementKinds[] = {VK_ELEMENT_KINDS(VK_KIND_ROW)};
inline constexpr KindInfo kLinkKinds[] = {VK_LINK_KINDS(VK_KIND_ROW)};
inline constexpr KindInfo kEngineKinds[] = {VK_ENGINE_KINDS(VK_KIND_ROW)};
#undef VK_KIND_ROW

// The row of a geometry type, null for a code that is not one.
constexpr const KindInfo* FindElementKind(int code) {
  for (const KindInfo& row : kElementKinds)
    if (row.code == code) return &row;
  return nullptr;
}

// ---- ranges the code tests

// A point, line, arc, smooth curve or polyline: the kinds a point's geometry
// engine expands into points (the range, so 4 to 6 pass too, as they always have).
constexpr bool IsBasicKind(int kind) { return kind >= kGeomPoint && kind <= kGeomPolyline; }
// A line to a polyline: the kinds that run through points at their ends.
constexpr bool IsPathKind(int kind) { return kind >= kGeomLine && kind <= kGeomPolyline; }
// A smooth curve or a polyline: a point list with its count in front.
constexpr bool IsPointListKind(int kind) { return kind == kGeomSmoothCurve || kind == kGeomPolyline; }
// A line, arc or smooth curve: the kinds that can carry a link.
constexpr bool CanCarryLink(int kind) { return kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve; }
constexpr bool IsLinkKind(int kind) { return kind == kLinkAttach || kind == kLinkOutline; }
// A text, or a kind made of several parts (piece information, two-arm mark, symbol,
// fill, picture, drawing block): no path of it runs from a start to an end.
constexpr bool IsTextOrCompoundKind(int kind) {
  return kind == kGeomText || kind == kGeomPieceInfo || kind == kGeomTwoArmMark ||
         (kind >= kGeomSymbol && kind <= kGeomDrawBlock);
}

// ---- mark kinds of a point

constexpr int16_t kMarkSolid = 1;           // a solid mark, the kind drawing an item list uses
constexpr int16_t kMarkSizedFirst = 11;     // 11 to 15: marks drawn at the shape's mark size
constexpr int16_t kMarkSizedLast = 15;
constexpr int16_t kMarkScaled = 99;         // a mark drawn at the stored size (newer records)
constexpr bool IsSizedMarkKind(int kind) { return kind >= kMarkSizedFirst && kind <= kMarkSizedLast; }

// ---- line-style codes

constexpr int16_t kLineStyleDashTable = 99;       // the shape's own dash table in its style data
constexpr int16_t kLineStyleUserDashFirst = 101;      // 101 to 200: a user dash style (".dsh")
constexpr int16_t kLineStyleUserDashDotFirst = 201;   // from 201: a user dash-dot style (".ddh")
constexpr int16_t kLineStyleCutLine = 999;         // the cut line a cutting plotter's knife follows
constexpr int16_t kLineStyleUserTypeFirst = 9901;  // codes from 9901 name a user line type
// Codes above 98 keep their data in the shape's style data.
constexpr bool LineStyleHasData(int code) { return code >= kLineStyleDashTable; }

// ---- element filter bits

// X(name, bit, meaning): the categories of the element filter's masks, a set bit
// showing its category. An element's bit comes from its kind and link; a recorded
// drawing item's from the hundreds of its negative item code (item codes -1 to
// -100 take the first listed there, and so on); the line marks are the measures and
// the like that the geometry engine draws on lines, arcs and curves.
#define VK_FILTER_BITS(X)                                                                            \
  X(kFilterLineMarks1, 0x1, "line marks of items -501 to -600")                                       \
  X(kFilterLineMarks2, 0x2, "line marks of items -201 to -300")                                       \
  X(kFilterLineMarks3, 0x4, "line marks of items -301 to -400")                                       \
  X(kFilterLineMarks4, 0x8, "line marks of items -401 to -500")                                       \
  X(kFilterLineMarks5, 0x10, "line marks of items -701 to -800")                                      \
  X(kFilterPieceInfo1, 0x20, "a part of the piece information")                                      \
  X(kFilterPieceInfo2, 0x40, "a part of the piece information")                                      \
  X(kFilterPieceInfo3, 0x80, "a part of the piece information")                                      \
  X(kFilterPieceInfo4, 0x100, "a part of the piece information")                                     \
  X(kFilterPieceInfo5, 0x200, "a part of the piece information")                                     \
  X(kFilterPieceInfo6, 0x400, "a part of the piece information")                                     \
  X(kFilterAttachedLine, 0x800, "lines, arcs and curves attached to others (link 38); items -1 to -100") \
  X(kFilterOutlineLine, 0x1000, "lines, arcs and curves of an outline (link 39); items -101 to -200")  \
  X(kFilterLineMarks6, 0x2000, "line marks of items -601 to -700")                                    \
  X(kFilterTwoArmMark, 0x4000, "two-arm marks")                                                       \
  X(kFilterText, 0x8000, "texts")                                                                     \
  X(kFilterSymbol, 0x10000, "symbols")                                                                \
  X(kFilterFill, 0x20000, "fills")                                                                    \
  X(kFilterPicture, 0x40000, "pictures")                                                              \
  X(kFilterDrawBlock, 0x80000, "drawing blocks")                                                      \
  X(kFilterPlainLine, 0x100000, "lines, arcs and curves without a link, and kinds without a bit")     \
  X(kFilterMarkChain, 0x200000, "cut-point chains")                                                   \
  X(kFilterLineMarks7, 0x1000000, "line marks of items below -800")                                   \
  X(kFilterPieceInfo7, 0x2000000, "a part of the piece information")                                 \
  X(kFilterPieceInfo8, 0x4000000, "a part of the piece information")

// X(name, bit, meaning): the selection category of a shape (CShape::GetFilterBit),
// which the masks of element picking test.
#define VK_SELECT_CATEGORIES(X)                                                                     \
  X(kSelectPlain, 1, "lines, arcs, curves and polylines without a link; kinds without a category") \
  X(kSelectAttached, 2, "lines, arcs and curves attached to others (link 38)")                     \
  X(kSelectOutline, 4, "lines, arcs and curves of an outline (link 39)")                           \
  X(kSelectTwoArmMark, 8, "two-arm marks")                                                         \
  X(kSelectText, 16, "texts")                                                                      \
  X(kSelectPieceInfo, 32, "piece information")                                                     \
  X(kSelectPoint, 64, "points and symbols")                                                        \
  X(kSelectFill, 128, "fills")                                                                     \
  X(kSelectPicture, 512, "pictures")                                                               \
  X(kSelectDrawBlock, 1024, "drawing blocks")

#define VK_BIT_ENUMERATOR(name, bit, meaning) name = bit,
enum : int32_t { VK_FILTER_BITS(VK_BIT_ENUMERATOR) };
enum : int32_t { VK_SELECT_CATEGORIES(VK_BIT_ENUMERATOR) };
#undef VK_BIT_ENUMERATOR

#define VK_BIT_ROW(name, bit, meaning) {bit, #name, meaning},
inline constexpr KindInfo kFilterBits[] = {VK_FILTER_BITS(VK_BIT_ROW)};
inline constexpr KindInfo kSelectCategories[] = {VK_SELECT_CATEGORIES(VK_BIT_ROW)};
#undef VK_BIT_ROW

// Every part of the piece information: its element shows when any of them does.
inline constexpr int32_t kFilterPieceInfoAny = kFilterPieceInfo1 | kFilterPieceInfo2 | kFilterPieceInfo3 |
                                               kFilterPieceInfo4 | kFilterPieceInfo5 | kFilterPieceInfo6 |
                                               kFilterPieceInfo7 | kFilterPieceInfo8;
// Every category of the line marks: the mark drawing of a line, arc or curve runs
// only when one of them shows.
inline constexpr int32_t kFilterLineMarksAny = kFilterLineMarks1 | kFilterLineMarks2 | kFilterLineMarks3 |
                                               kFilterLineMarks4 | kFilterLineMarks5 | kFilterLineMarks6 |
                                               kFilterLineMarks7;
