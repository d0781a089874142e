#include "testkit/EsicupReader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

int EsicupInstance::Demanded() const {
  int n = 0;
  for (const EsicupPiece& p : pieces) n += p.quantity;
  return n;
}

namespace {

struct Tag {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  bool closing = false, selfClosing = false;
  int line = 0;
};

struct Fault {
  int line;
  std::string element, why;
};

// Walks the markup tag by tag; text between tags is not needed by the reader.
class Scanner {
 public:
  explicit Scanner(const std::string& text) : m_text(text) {}
  // false at the end of the text.
  bool Next(Tag& tag) {
    for (;;) {
      while (m_pos < m_text.size() && m_text[m_pos] != '<') Advance();
      if (m_pos >= m_text.size()) return false;
      if (Starts("<!--")) {
        Skip("-->");
        continue;
      }
      if (Starts("<?") || Starts("<!")) {
        Skip(">");
        continue;
      }
      break;
    }
    tag = Tag();
    tag.line = m_line;
    Advance();  // '<'
    if (Peek() == '/') tag.closing = true, Advance();
    tag.name = Name();
    if (tag.name.empty()) throw Fault{m_line, "?", "a tag without a name"};
    for (;;) {
      Spaces();
      if (m_pos >= m_text.size()) throw Fault{tag.line, tag.name, "the tag is not closed"};
      if (Peek() == '>') {
        Advance();
        return true;
      }
      if (Peek() == '/') {
        Advance();
        if (Peek() != '>') throw Fault{m_line, tag.name, "'/' not followed by '>'"};
        Advance();
        tag.selfClosing = true;
        return true;
      }
      std::string key = Name();
      if (key.empty()) throw Fault{m_line, tag.name, "an attribute without a name"};
      Spaces();
      if (Peek() != '=') throw Fault{m_line, tag.name, "attribute " + key + " has no value"};
      Advance();
      Spaces();
      const char quote = Peek();
      if (quote != '"' && quote != '\'') throw Fault{m_line, tag.name, "attribute " + key + " is not quoted"};
      Advance();
      std::string value;
      while (m_pos < m_text.size() && m_text[m_pos] != quote) value += m_text[m_pos], Advance();
      if (m_pos >= m_text.size()) throw Fault{tag.line, tag.name, "attribute " + key + " is not closed"};
      Advance();
      tag.attributes.emplace_back(key, value);
    }
  }

 private:
  char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
  void Advance() {
    if (m_text[m_pos] == '\n') ++m_line;
    ++m_pos;
  }
  bool Starts(const char* s) const { return m_text.compare(m_pos, std::char_traits<char>::length(s), s) == 0; }
  void Skip(const char* end) {
    const size_t at = m_text.find(end, m_pos);
    const size_t stop = at == std::string::npos ? m_text.size() : at + std::char_traits<char>::length(end);
    while (m_pos < stop) Advance();
  }
  void Spaces() {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) Advance();
  }
  std::string Name() {
    std::string s;
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.')) break;
      s += c;
      Advance();
    }
    return s;
  }

  const std::string& m_text;
  size_t m_pos = 0;
  int m_line = 1;
};

const std::string* Attribute(const Tag& t, const char* key) {
  for (const auto& a : t.attributes)
    if (a.first == key) return &a.second;
  return nullptr;
}

const std::string& Required(const Tag& t, const char* key) {
  const std::string* v = Attribute(t, key);
  if (!v) throw Fault{t.line, t.name, std::string("attribute ") + key + " is missing"};
  return *v;
}

double Number(const Tag& t, const char* key) {
  const std::string& s = Required(t, key);
  const char* begin = s.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (end == begin || (end && *end) || errno == ERANGE || !std::isfinite(v))
    throw Fault{t.line, t.name, std::string("attribute ") + key + " is not a number: \"" + s + "\""};
  return v;
}

int Count(const Tag& t, const char* key, int low, int high) {
  const double v = Number(t, key);
  if (v != std::floor(v) || v < low || v > high)
    throw Fault{t.line, t.name, std::string("attribute ") + key + " is out of range " + std::to_string(low) + ".." +
                                    std::to_string(high)};
  return static_cast<int>(v);
}

// The polygon section also holds the no-fit polygons, some of them degenerate: a
// polygon's shape faults are kept and raised only when the problem uses it.
struct PolygonRecord {
  std::vector<EsicupPoint> points;
  int line = 0;
  std::string fault;
};

const PolygonRecord& Used(const std::map<std::string, PolygonRecord>& polygons, const std::string& id, int line,
                          const char* element) {
  const auto p = polygons.find(id);
  if (p == polygons.end()) throw Fault{line, element, "unknown polygon " + id};
  if (!p->second.fault.empty()) throw Fault{p->second.line, "polygon", id + ": " + p->second.fault};
  return p->second;
}

struct PieceRecord {
  EsicupPiece piece;
  std::string polygon;
  double dx = 0, dy = 0;
  int line = 0;
};

void Parse(const std::string& text, EsicupInstance& out) {
  Scanner scan(text);
  Tag t;
  std::vector<std::string> open;
  std::map<std::string, PolygonRecord> polygons;
  std::vector<PieceRecord> lot;
  std::string boardPolygon;
  int boardLine = 0;
  PieceRecord* piece = nullptr;
  PolygonRecord* polygon = nullptr;
  int declared = 0;
  EsicupPoint last;
  bool inBoards = false, inLot = false, skipping = false;
  size_t skipDepth = 0;
  while (scan.Next(t)) {
    if (t.closing) {
      if (open.empty() || open.back() != t.name)
        throw Fault{t.line, t.name, "closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">")};
      open.pop_back();
      if (skipping) {
        if (open.size() < skipDepth) skipping = false;
        continue;
      }
      if (t.name == "boards") inBoards = false;
      if (t.name == "lot") inLot = false;
      if (t.name == "piece") piece = nullptr;
      if (t.name == "polygon" && polygon) {
        if (static_cast<int>(polygon->points.size()) != declared)
          polygon->fault = "nVertices says " + std::to_string(declared) + " but there are " +
                           std::to_string(polygon->points.size()) + " segments";
        else if (declared < 3)
          polygon->fault = "fewer than 3 vertices";
        else if (std::fabs(polygon->points.front().x - last.x) > 1e-6 || std::fabs(polygon->points.front().y - last.y) > 1e-6)
          polygon->fault = "the segments do not close";
        polygon = nullptr;
      }
      continue;
    }
    if (!t.selfClosing) {
      if (open.size() >= 64) throw Fault{t.line, t.name, "nested too deep"};
      open.push_back(t.name);
    }
    if (skipping) continue;
    if (t.name == "nfps" || t.name == "ifps" || t.name == "solutions") {
      if (!t.selfClosing) skipping = true, skipDepth = open.size();
      continue;
    }
    if (t.name == "boards") inBoards = true;
    else if (t.name == "lot") inLot = true;
    else if (t.name == "piece" && (inBoards || inLot)) {
      if (inLot) {
        if (lot.size() >= static_cast<size_t>(kEsicupMaxPieces)) throw Fault{t.line, t.name, "too many pieces"};
        lot.emplace_back();
        piece = &lot.back();
        piece->line = t.line;
        piece->piece.id = Required(t, "id");
        piece->piece.quantity = Count(t, "quantity", 1, kEsicupMaxQuantity);
      } else {
        piece = nullptr;
      }
      if (t.selfClosing) throw Fault{t.line, t.name, "a piece without a component"};
    } else if (t.name == "enumeration" && piece) {
      if (piece->piece.angles.size() >= 360) throw Fault{t.line, t.name, "too many orientations"};
      piece->piece.angles.push_back(Number(t, "angle"));
    } else if (t.name == "component" && (inBoards || piece)) {
      if (inBoards) {
        if (boardPolygon.empty()) boardPolygon = Required(t, "idPolygon"), boardLine = t.line;
      } else {
        if (!piece->polygon.empty()) throw Fault{t.line, t.name, "a piece of more than one component"};
        piece->polygon = Required(t, "idPolygon");
        piece->dx = Attribute(t, "xOffset") ? Number(t, "xOffset") : 0;
        piece->dy = Attribute(t, "yOffset") ? Number(t, "yOffset") : 0;
      }
    } else if (t.name == "polygon") {
      const std::string& id = Required(t, "id");
      declared = Count(t, "nVertices", 1, kEsicupMaxVertices);
      if (polygons.count(id)) throw Fault{t.line, t.name, "polygon " + id + " given twice"};
      if (polygons.size() >= static_cast<size_t>(kEsicupMaxPieces) + 16) throw Fault{t.line, t.name, "too many polygons"};
      polygon = &polygons[id];
      polygon->line = t.line;
      polygon->points.reserve(declared);
      if (t.selfClosing) throw Fault{t.line, t.name, "a polygon without segments"};
    } else if (t.name == "segment" && polygon) {
      if (static_cast<int>(polygon->points.size()) >= declared)
        throw Fault{t.line, t.name, "more segments than nVertices " + std::to_string(declared)};
      const EsicupPoint a{Number(t, "x0"), Number(t, "y0")};
      const EsicupPoint b{Number(t, "x1"), Number(t, "y1")};
      if (!polygon->points.empty() && (std::fabs(a.x - last.x) > 1e-6 || std::fabs(a.y - last.y) > 1e-6) &&
          polygon->fault.empty())
        polygon->fault = "segment " + std::to_string(polygon->points.size() + 1) + " (line " + std::to_string(t.line) +
                         ") does not start where the one before ends";
      polygon->points.push_back(a);
      last = b;
    }
  }
  if (!open.empty()) throw Fault{t.line, open.back(), "not closed at the end of the file"};
  if (boardPolygon.empty()) throw Fault{t.line, "boards", "no board"};
  const PolygonRecord& board = Used(polygons, boardPolygon, boardLine, "component");
  out.board = board.points;
  double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  for (const EsicupPoint& p : out.board) x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x), y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
  out.boardWidth = x1 - x0;
  out.boardHeight = y1 - y0;
  if (!(out.boardHeight > 0) || !(out.boardWidth > 0)) throw Fault{board.line, "polygon", "the board has no extent"};
  if (lot.empty()) throw Fault{t.line, "lot", "no piece"};
  long demanded = 0;
  for (PieceRecord& r : lot) {
    if (r.polygon.empty()) throw Fault{r.line, "piece", "piece " + r.piece.id + " has no component"};
    const PolygonRecord& p = Used(polygons, r.polygon, r.line, "piece");
    demanded += r.piece.quantity;
    if (demanded > kEsicupMaxDemanded) throw Fault{r.line, "piece", "more pieces demanded than the limit"};
    r.piece.outline = p.points;
    for (EsicupPoint& q : r.piece.outline) q.x += r.dx, q.y += r.dy;
    if (r.piece.angles.empty()) r.piece.angles.push_back(0);
    out.pieces.push_back(std::move(r.piece));
  }
}

}  // namespace

bool ParseEsicup(const std::string& text, EsicupInstance& out, std::string& error) {
  out = EsicupInstance();
  if (text.size() > kEsicupMaxBytes) {
    error = "line 1, nesting: the file is larger than the limit";
    return false;
  }
  try {
    Parse(text, out);
  } catch (const Fault& f) {
    error = "line " + std::to_string(f.line) + ", <" + f.element + ">: " + f.why;
    out = EsicupInstance();
    return false;
  }
  return true;
}

bool ReadEsicupFile(const std::string& path, EsicupInstance& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (!ParseEsicup(s.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
