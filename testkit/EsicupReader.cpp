/*
 * Turns ESICUP XML text into an EsicupInstance in two stages. While expat runs, its callbacks hand
 * each start and end tag to one Reader, which collects the polygons by id, the lot's pieces and
 * the polygon id of the first board. Once the text has parsed to its end, Finish looks the ids up,
 * so a piece may name a polygon that stands later in the file. A breach found on the way is thrown
 * as a Fault; inside a callback it is stored and the parser stopped, and Parse throws it again for
 * ParseEsicup to turn into false and a message.
 */
#include "testkit/EsicupReader.h"

#include <expat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

// For an instance filled by ParseEsicup the sum fits an int, since Finish refuses a total above
// kEsicupMaxDemanded.
int EsicupInstance::Demanded() const {
  int n = 0;
  for (const EsicupPiece& p : pieces) n += p.quantity;
  return n;
}

namespace {

// One start tag as expat reports it: its name, attributes and line.
struct Tag {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  bool closing = false;
  int line = 0;
};

struct Fault {
  int line;
  std::string element, why;
};

const std::string* Attribute(const Tag& t, const char* key) {
  for (const auto& a : t.attributes)
    if (a.first == key) return &a.second;
  return nullptr;
}

// The returned reference points into the tag and is good only as long as the tag is.
const std::string& Required(const Tag& t, const char* key) {
  const std::string* v = Attribute(t, key);
  if (!v) throw Fault{t.line, t.name, std::string("attribute ") + key + " is missing"};
  return *v;
}

// strtod must use up the whole value apart from white space around it: "12.5 " passes, "12mm" and
// an empty value are refused. errno is cleared first because strtod leaves it alone on success.
// strtod also accepts "inf" and "nan", hence the isfinite test.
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

// Reading through a double lets "3.0" pass as 3 and refuses "2.5". The range is tested before the
// cast, because converting a double that an int cannot hold is undefined.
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
  // The start point of each segment, which leaves the outline open.
  std::vector<EsicupPoint> points;
  int line = 0;
  std::string fault;
};

// An unknown id is reported at the line of the element that names it, a misshapen polygon at the
// polygon's own line.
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

// What the element handlers keep between expat's calls.
class Reader {
 public:
  void Start(const Tag& t) {
    if (open.size() >= 64) throw Fault{t.line, t.name, "nested too deep"};
    // Pushed even while skipping, because End pops once for each end tag and compares the depth
    // with skipDepth.
    open.push_back(t.name);
    if (skipping) return;
    if (t.name == "nfps" || t.name == "ifps" || t.name == "solutions") {
      // The depth counts the skipped element itself. With nfps as the second open element
      // skipDepth is 2: closing a child leaves 2 open and skipping goes on, closing nfps leaves 1
      // and ends it.
      skipping = true, skipDepth = open.size();
      return;
    }
    if (t.name == "boards") inBoards = true;
    else if (t.name == "lot") inLot = true;
    else if (t.name == "piece" && (inBoards || inLot)) {
      if (inLot) {
        if (lot.size() >= static_cast<size_t>(kEsicupMaxPieces)) throw Fault{t.line, t.name, "too many pieces"};
        lot.emplace_back();
        // The pointer stays valid as the lot grows, since a deque's emplace_back does not move its
        // elements; a vector's could.
        piece = &lot.back();
        piece->line = t.line;
        piece->piece.id = Required(t, "id");
        piece->piece.quantity = Count(t, "quantity", 1, kEsicupMaxQuantity);
      } else {
        // With no current piece, orientations listed under a board's piece are passed over.
        piece = nullptr;
      }
    } else if (t.name == "enumeration" && piece) {
      if (piece->piece.angles.size() >= 360) throw Fault{t.line, t.name, "too many orientations"};
      piece->piece.angles.push_back(Number(t, "angle"));
    } else if (t.name == "component" && (inBoards || piece)) {
      if (inBoards) {
        // The first board component wins; later ones are ignored.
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
      // Map entries stay in place when others are inserted, so the pointer holds until End clears
      // it.
      polygon = &polygons[id];
      polygon->line = t.line;
      polygon->points.reserve(declared);
    } else if (t.name == "segment" && polygon) {
      if (static_cast<int>(polygon->points.size()) >= declared)
        throw Fault{t.line, t.name, "more segments than nVertices " + std::to_string(declared)};
      const EsicupPoint a{Number(t, "x0"), Number(t, "y0")};
      const EsicupPoint b{Number(t, "x1"), Number(t, "y1")};
      // The first segment has no predecessor, so `last` is not consulted for it. Only the first
      // gap is recorded, numbered from 1: with two points stored, the segment at hand is number 3.
      if (!polygon->points.empty() && (std::fabs(a.x - last.x) > 1e-6 || std::fabs(a.y - last.y) > 1e-6) &&
          polygon->fault.empty())
        polygon->fault = "segment " + std::to_string(polygon->points.size() + 1) + " (line " + std::to_string(t.line) +
                         ") does not start where the one before ends";
      polygon->points.push_back(a);
      last = b;
    }
  }

  // expat has already matched the end tag with its start.
  void End(const std::string& name) {
    open.pop_back();
    if (skipping) {
      if (open.size() < skipDepth) skipping = false;
      return;
    }
    if (name == "boards") inBoards = false;
    if (name == "lot") inLot = false;
    if (name == "piece") piece = nullptr;
    if (name == "polygon" && polygon) {
      // The order of the tests matters: once the count matches, declared is at least 1, so front()
      // exists for the closing test. A square from (0,0) stores four start points and closes when
      // its fourth segment ends at (0,0) again, within 1e-6.
      if (static_cast<int>(polygon->points.size()) != declared)
        polygon->fault = "nVertices says " + std::to_string(declared) + " but there are " +
                         std::to_string(polygon->points.size()) + " segments";
      else if (declared < 3)
        polygon->fault = "fewer than 3 vertices";
      else if (std::fabs(polygon->points.front().x - last.x) > 1e-6 || std::fabs(polygon->points.front().y - last.y) > 1e-6)
        polygon->fault = "the segments do not close";
      polygon = nullptr;
    }
  }

  // The instance from what was read, once the whole file is through.
  void Finish(int line, EsicupInstance& out) {
    if (boardPolygon.empty()) throw Fault{line, "boards", "no board"};
    const PolygonRecord& board = Used(polygons, boardPolygon, boardLine, "component");
    out.board = board.points;
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const EsicupPoint& p : out.board) x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x), y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
    out.boardWidth = x1 - x0;
    out.boardHeight = y1 - y0;
    // A board whose points all share one x or one y is refused here.
    if (!(out.boardHeight > 0) || !(out.boardWidth > 0)) throw Fault{board.line, "polygon", "the board has no extent"};
    if (lot.empty()) throw Fault{line, "lot", "no piece"};
    long demanded = 0;
    for (PieceRecord& r : lot) {
      if (r.polygon.empty()) throw Fault{r.line, "piece", "piece " + r.piece.id + " has no component"};
      const PolygonRecord& p = Used(polygons, r.polygon, r.line, "piece");
      demanded += r.piece.quantity;
      // Tested after each addition, so the running sum passes the limit by one piece's quantity at
      // most.
      if (demanded > kEsicupMaxDemanded) throw Fault{r.line, "piece", "more pieces demanded than the limit"};
      r.piece.outline = p.points;
      // The outline is a copy, so pieces sharing one polygon can each have their own offset.
      for (EsicupPoint& q : r.piece.outline) q.x += r.dx, q.y += r.dy;
      if (r.piece.angles.empty()) r.piece.angles.push_back(0);
      out.pieces.push_back(std::move(r.piece));
    }
  }

  std::vector<std::string> open;
  std::optional<Fault> fault;  // the first fault of a handler; the parse stops at it

 private:
  std::map<std::string, PolygonRecord> polygons;
  std::deque<PieceRecord> lot;
  std::string boardPolygon;
  int boardLine = 0;
  PieceRecord* piece = nullptr;
  PolygonRecord* polygon = nullptr;
  int declared = 0;
  EsicupPoint last;
  bool inBoards = false, inLot = false, skipping = false;
  size_t skipDepth = 0;
};

struct Session {
  XML_Parser parser;
  Reader reader;
};

int Line(XML_Parser p) { return static_cast<int>(XML_GetCurrentLineNumber(p)); }

// Faults may not unwind through expat's frames: a handler keeps the first and stops
// the parser.
void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Session& s = *static_cast<Session*>(data);
  if (s.reader.fault) return;
  Tag t;
  t.name = name;
  t.line = Line(s.parser);
  for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) t.attributes.emplace_back(a[0], a[1]);
  try {
    s.reader.Start(t);
  } catch (const Fault& f) {
    s.reader.fault = f;
    XML_StopParser(s.parser, XML_FALSE);
  }
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  Session& s = *static_cast<Session*>(data);
  // expat may still report the end of an empty element after the parser was stopped in its start
  // handler; that call must not reach the Reader.
  if (!s.reader.fault) s.reader.End(name);
}

void Parse(const std::string& text, EsicupInstance& out) {
  Session s{XML_ParserCreate(nullptr), Reader()};
  if (s.parser == nullptr) throw Fault{1, "nesting", "the XML parser could not start"};
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> owner(s.parser, &XML_ParserFree);
  XML_SetUserData(s.parser, &s);
  XML_SetElementHandler(s.parser, OnStart, OnEnd);
  // The cast holds because ParseEsicup has already limited the text to kEsicupMaxBytes, 67108864
  // bytes. XML_TRUE marks this as the only and last buffer.
  const XML_Status status = XML_Parse(s.parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
  // Looked at before the status: stopping the parser makes XML_Parse fail too, and its general
  // error would hide the handler's reason.
  if (s.reader.fault) throw *s.reader.fault;
  if (status != XML_STATUS_OK) {
    const std::string element = s.reader.open.empty() ? std::string("nesting") : s.reader.open.back();
    const XML_Error code = XML_GetErrorCode(s.parser);
    // A file cut short names the element it ended in.
    if (code == XML_ERROR_NO_ELEMENTS && !s.reader.open.empty())
      throw Fault{Line(s.parser), element, "not closed at the end of the file"};
    throw Fault{Line(s.parser), element, XML_ErrorString(code)};
  }
  s.reader.Finish(Line(s.parser), out);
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

// When the file cannot be opened `out` keeps its old contents; once parsing starts, ParseEsicup's
// rule applies. An empty file reaches the parser as empty text and is refused there.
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
