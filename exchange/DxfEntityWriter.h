// CDxfEntityWriter: the DXF entities the AAMA, plain DXF and TIIP writers write (text,
// point, line, polyline with its vertices, block and insert), group by group, in file
// units. An optional comment is written as a 999 group right after the entity's name,
// where the TIIP file carries its line class and point number.
#pragma once
#include <string_view>

#include "base/FPoint.h"
#include "exchange/DxfOutput.h"

// How many decimals a text's height and angle are written with.
struct DxfTextFormat {
  int heightDecimals = 2;
  int angleDecimals = 2;
};

class CDxfEntityWriter {
 public:
  explicit CDxfEntityWriter(CDxfOutput& out) : m_out(out) {}

  // TEXT: layer, insertion point (10, 20), height (40), angle (50), value (1), style
  // STANDARD (7).
  void Text(int layer, const FPoint& at, double height, double angle, std::string_view text, DxfTextFormat format = {});
  // POINT at `at` (10, 20).
  void Point(int layer, const FPoint& at, std::string_view comment = {});
  // LINE from a (10, 20) to b (11, 21).
  void Line(int layer, const FPoint& a, const FPoint& b, std::string_view comment = {});
  // POLYLINE with vertices following (66 1) and its closed flag (70).
  void PolylineStart(int layer, bool closed, std::string_view comment = {});
  void Vertex(int layer, const FPoint& at, std::string_view comment = {});
  // SEQEND on `layer`.
  void PolylineEnd(int layer);
  // BLOCK header: layer, name, flags 64, base point (0, 0).
  void BlockStart(int layer, std::string_view name);
  void BlockEnd();
  // INSERT of block `name` on layer 1 at `at`.
  void Insert(std::string_view name, const FPoint& at);
  void SectionStart(std::string_view name);
  void SectionEnd();

 private:
  template <size_t N>
  void Start(const char (&entity)[N], std::string_view comment);
  void Coordinates(int xCode, const FPoint& p);
  // The layer (8) and the point (10, 20).
  void LayerAt(int layer, const FPoint& at);

  CDxfOutput& m_out;
};
