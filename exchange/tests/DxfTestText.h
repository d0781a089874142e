// DxfText: DXF group text written in a test, entity by entity, in the garment
// dialects the reader takes (R12 entities, BLOCKs, comments 999).
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

// Calls append groups in the order they are made and return the object, so a drawing is one chain.
// Nothing is checked or completed: a test can leave out ENDBLK, SEQEND or EOF on purpose to get a
// broken text.
class DxfText {
 public:
  using Groups = std::initializer_list<std::pair<int, const char*>>;

  // The other writers all go through here, so codes are unpadded and lines end in LF throughout.
  DxfText& Group(int code, const std::string& value) {
    m_s += std::to_string(code) + "\n" + value + "\n";
    return *this;
  }
  DxfText& Raw(Groups groups) {
    for (const auto& [code, value] : groups) Group(code, value);
    return *this;
  }
  DxfText& Section(const char* name) { return Group(0, "SECTION").Group(2, name); }
  DxfText& EndSection() { return Group(0, "ENDSEC"); }
  DxfText& Block(const char* name) { return Group(0, "BLOCK").Group(8, "0").Group(2, name).Group(70, "0"); }
  DxfText& EndBlock() { return Group(0, "ENDBLK"); }
  DxfText& Text(const char* text, float x, float y, float height, float angle, int layer = 1) {
    return Group(0, "TEXT").Group(8, std::to_string(layer)).Group(10, F(x)).Group(20, F(y)).Group(40, F(height))
        .Group(50, F(angle)).Group(1, text);
  }
  DxfText& Line(int layer, float x1, float y1, float x2, float y2, const char* lineType = nullptr) {
    Group(0, "LINE").Group(8, std::to_string(layer));
    if (lineType) Group(6, lineType);
    return Group(10, F(x1)).Group(20, F(y1)).Group(11, F(x2)).Group(21, F(y2));
  }
  DxfText& Circle(int layer, float cx, float cy, float r) {
    return Group(0, "CIRCLE").Group(8, std::to_string(layer)).Group(10, F(cx)).Group(20, F(cy)).Group(40, F(r));
  }
  DxfText& Arc(int layer, float cx, float cy, float r, float a0, float a1) {
    return Group(0, "ARC").Group(8, std::to_string(layer)).Group(10, F(cx)).Group(20, F(cy)).Group(40, F(r))
        .Group(50, F(a0)).Group(51, F(a1));
  }
  // `extra` follows the coordinates, for instance {{38, "0.6"}} for a notch depth; {} adds
  // nothing.
  DxfText& Point(int layer, float x, float y, Groups extra) {
    Group(0, "POINT").Group(8, std::to_string(layer)).Group(10, F(x)).Group(20, F(y));
    return Raw(extra);
  }
  DxfText& Insert(const char* name, float x, float y, float angle) {
    return Group(0, "INSERT").Group(8, "0").Group(2, name).Group(10, F(x)).Group(20, F(y)).Group(50, F(angle));
  }
  // The flag is passed as text and written unchanged. Vertex calls and a SeqEnd must follow to
  // complete the entity.
  DxfText& Polyline(int layer, const char* flag) {
    return Group(0, "POLYLINE").Group(8, std::to_string(layer)).Group(66, "1").Group(70, flag);
  }
  // The vertex itself is on layer 0; a comment goes last, after the coordinates it belongs to.
  DxfText& Vertex(float x, float y, const char* comment = nullptr) {
    Group(0, "VERTEX").Group(8, "0").Group(10, F(x)).Group(20, F(y));
    if (comment) Group(999, comment);
    return *this;
  }
  DxfText& SeqEnd() { return Group(0, "SEQEND").Group(8, "0"); }
  // Returns a copy and leaves the object without the EOF. The final line end is needed, as the
  // reader drops an unterminated line.
  std::string Eof() const { return m_s + "0\nEOF\n"; }
  // Refers into the object, so the result of a chain on a temporary must be copied within the same
  // statement.
  const std::string& str() const { return m_s; }

 private:
  // Four places keep small test distances, such as 5.005 against 5.
  static std::string F(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", double(v));
    return buf;
  }
  std::string m_s;
};
