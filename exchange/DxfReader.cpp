// The DXF reader: groups, the main pass, BLOCKs, the ENTITIES section and the
// entity readers, with the flavour (state word) the file shows.
#include "exchange/DxfReader.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/FileBytes.h"
#include "exchange/GradeRuleFile.h"
#include "platform/sys/MessageBox.h"

namespace {

// Fixed texts of the reader's messages (GBK): "%s does not exist", "opening %s failed".
constexpr const char* kMissingText = "%s\xB2\xBB\xB4\xE6\xD4\xDA";
constexpr const char* kOpenFailedText = "\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE%s\xCA\xA7\xB0\xDC";

// The tolerance applies to each axis on its own, so points up to the tolerance apart in both x and
// y still count as near: with 0.1, (0, 0) and (0.1, 0.1) match although the distance between them
// is larger.
bool Near(const DxfVertex& a, const DxfVertex& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line that holds a group code: digits, a minus sign before them allowed.
bool IsGroupCode(const CString& line) {
  // Expects a line already trimmed of blanks, because a blank anywhere in it fails the digit test.
  // "70" and "-5" are codes; "-", "+5" and an empty line are not.
  const std::string& s = line.Str();
  size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (!IsDigit(s[i])) return false;
  return true;
}

// An absent line type counts as solid, like CONTINUOUS in any letter case; every other name gives
// 1.
int16_t DashedFor(const CString& lineType) {
  return lineType.IsEmpty() || lineType.CompareNoCase("CONTINUOUS") == 0 ? 0 : 1;
}

// The layer number before the first ',' of a comment 999; `fallback` without one.
int32_t CommentLayer(const CString& comment, int32_t fallback) {
  // With "3,2" the result is 3. Text before the comma that holds no number gives 0 rather than the
  // fallback, since only a missing comma selects the fallback.
  const int comma = comment.Find(',');
  if (comma < 0) return fallback;
  CString head = comment.Left(comma);
  head.Trim();
  return ParseDxfInt(head);
}

// The format must hold exactly one %s, which takes the path.
void ShowPathMessage(const char* format, const char* path, UINT type) {
  CString text;
  text.Format(format, path);
  AfxMessageBox(text, type);
}

}  // namespace

// Constructor and destructor are defined here, not in the header, because the header only
// forward-declares CDxfRuleReader and unique_ptr needs the complete type to create and delete it.
CDxfReader::CDxfReader() : m_ruleReader(std::make_unique<CDxfRuleReader>()) {}

CDxfReader::~CDxfReader() = default;

void CDxfReader::ResetRuleReader() { m_ruleReader = std::make_unique<CDxfRuleReader>(); }

bool CDxfReader::ReadTextLine(CString& text) {
  if (!m_lines.ReadLine(text)) return false;
  ++m_lineCount;
  return true;
}

// Everything above this method relies on code and value advancing together. On failure the outputs
// keep their previous contents, so callers must stop on false instead of testing them again.
bool CDxfReader::ReadGroup(int32_t& code, CString& value) {
  CString line;
  for (;;) {
    if (!ReadTextLine(line)) return false;
    // A line that is not a code is passed over: that is how the reader finds its
    // way back after a value it did not expect.
    if (line.IsEmpty() || IsDigit(line[0])) break;
  }
  // The value is the very next line, also an empty one (a group with an empty
  // value must not take the next group's code as its value).
  CString next;
  // The untrimmed length separates a line with no characters from one holding only blanks: both
  // give an empty value, but only the first has length 0 and may be skipped below.
  size_t length = 0;
  if (!m_lines.ReadRawLine(next, &length)) return false;
  ++m_lineCount;
  if (m_valueSkipsEmptyLines && length == 0) {
    // A line with no character between a code and its value is passed over, but an
    // empty value stays one: the line after it is then the next group's code.
    CDxfLineReader ahead = m_lines;
    // The look-ahead runs on a copy, so the real position moves only if the next line is accepted.
    // After code 1, an empty line and then "FRONT" give the value "FRONT"; an empty line and then
    // "0" give an empty value, and "0" is left to be read as the next code.
    CString after;
    if (ahead.ReadLine(after) && !IsGroupCode(after)) {
      m_lines = ahead;
      next = after;
      ++m_lineCount;
    }
  }
  code = ParseDxfInt(line);
  value = next;
  return true;
}

// Counts each problem but keeps only the text of the first, so later calls raise the skipped count
// without changing the reported reason.
void CDxfReader::Note(const char* problem) {
  ++m_skipped;
  if (m_problem.IsEmpty()) m_problem = problem;
}

// A successful call already counts the record, so call it once per record, directly before
// storing, and last among the conditions. The total runs over all blocks and ENTITIES and is not
// reset by ReadBytes.
bool CDxfReader::RoomForRecord() {
  if (m_records >= kMaxDxfRecords) {
    Note("more entities than the reader takes");
    return false;
  }
  ++m_records;
  return true;
}

bool CDxfReader::ReadFile(const char* path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ShowPathMessage(kMissingText, path, MB_OK);
    return false;
  }
  // A file beyond the limit is refused before anything is read into memory.
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // When file_size fails it returns the largest uintmax_t value, so without the test of ec such a
  // file would be reported as too large.
  if (!ec && size > kMaxDxfFileBytes) {
    ShowPathMessage("%s is too large to import", path, MB_ICONSTOP);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) {
    ShowPathMessage("Open file %s failed", path, MB_OK);
    if (!ReadWholeFile(path, bytes, false)) {
      ShowPathMessage(kOpenFailedText, path, MB_OK);
      return false;
    }
  }
  // Companion rules: the same path with ".rul" in place of the extension.
  std::filesystem::path rules(path);
  // For "a/b.dxf" this gives "a/b.rul". The companion is read and the state set before the main
  // pass, because the entity readers consult the state while they run.
  rules.replace_extension(".rul");
  if (std::filesystem::exists(rules, ec)) {
    m_ruleReader->Read(rules.string().c_str());
    m_state = kDxfStateRules;
  }
  ReadBytes(bytes.data(), bytes.size());
  return true;
}

// Searches group by group for the values that open a part of interest and hands control to its
// reader, which moves the same position forward. A false from any of them means the input ended or
// a limit was reached, and ends the pass; finished blocks stay in m_blocks.
void CDxfReader::ReadBytes(const uint8_t* data, size_t size) {
  SetBytes(data, size);
  m_lineCount = 0;
  // Without this, an "EOF" left from an earlier pass would keep the loop from starting.
  m_value.Empty();
  while (m_value.CompareNoCase("EOF") != 0) {
    if (!Next()) break;
    if (m_value == "$EXTMIN") {
      if (!ReadExtMin()) break;
    } else if (ValueIs("BLOCK")) {
      m_section = 0;
      if (!ReadBlock()) break;
    } else if (ValueIs("ENTITIES")) {
      m_section = 1;
      if (!ReadEntities()) break;
    }
    if (m_lines.AtEnd()) break;
  }
  // Both pointers only borrow: blocks belong to m_blocks or the reader, polylines to their block.
  // They are valid only while a part is being read.
  m_currentBlock = nullptr;
  m_currentPolyline = nullptr;
}

namespace {

// Extents of 1e20 are DXF's mark for "not computed yet": no lower corner to take.
float ExtentValue(const CString& value) {
  // Both signs are covered: 1e20 and -1e20 give 0, so the later subtraction from insert positions
  // changes nothing.
  const float v = ParseDxfFloat(value);
  return std::fabs(v) >= 1.0e19f ? 0.0f : v;
}

}  // namespace

// Takes the two groups directly after $EXTMIN, x in code 10 and then y in code 20. A group with
// another code is consumed and leaves that corner value as it was.
bool CDxfReader::ReadExtMin() {
  if (!Next()) return false;
  if (m_code == 10) m_extMin[0] = ExtentValue(m_value);
  if (!Next()) return false;
  if (m_code == 20) m_extMin[1] = ExtentValue(m_value);
  return true;
}

// INSERT is missing here on purpose of flow: ReadEntities handles it itself, while inside a BLOCK
// it falls to PassOver.
CDxfReader::EntityReader CDxfReader::EntityFor() const {
  if (ValueIs("TEXT")) return &CDxfReader::ReadText;
  if (ValueIs("POLYLINE")) return &CDxfReader::ReadPolyline;
  if (ValueIs("POINT")) return &CDxfReader::ReadPoint;
  if (ValueIs("LINE")) return &CDxfReader::ReadLineEntity;
  if (ValueIs("ARC")) return &CDxfReader::ReadArc;
  if (ValueIs("CIRCLE")) return &CDxfReader::ReadCircle;
  return nullptr;
}

// Entered with "BLOCK" as the current value. The block stays owned by the local pointer until
// ENDBLK, while the entity readers fill it through m_currentBlock.
bool CDxfReader::ReadBlock() {
  if (m_blocks.size() >= kMaxDxfBlocks) {
    Note("more blocks than the reader takes");
    return false;
  }
  std::unique_ptr<CDxfBlock> block = NewBlock();
  m_currentBlock = block.get();
  for (;;) {
    bool ok = true;
    if (ValueIs("ENDBLK")) {
      m_blocks.push_back(std::move(block));
      m_currentBlock = nullptr;
      return true;
    }
    // The name is tested before the entity words, so a block named "LINE" is stored as a name and
    // does not start the LINE reader.
    if (m_code == 2) {
      block->m_blockName = m_value;
      ok = Next();
    } else if (EntityReader reader = EntityFor()) {
      // No Next() follows, because an entity reader returns with the next group 0 already current;
      // another read here would lose that entity.
      ok = (this->*reader)();
    } else {
      if (m_code == 0 && !ValueIs("BLOCK") && !ValueIs("SEQEND")) PassOver(m_value);
      ok = Next();
    }
    if (!ok) {
      // The block is dropped with what it held, unless cut blocks are kept.
      if (m_keepsCutBlock) m_blocks.push_back(std::move(block));
      m_currentBlock = nullptr;
      return false;
    }
  }
}

// Ends at ENDSEC, or returns false when the input runs out. Records already stored in the entities
// block remain in either case.
bool CDxfReader::ReadEntities() {
  m_currentBlock = EntitiesBlock();
  while (!ValueIs("ENDSEC")) {
    bool ok = true;
    if (ValueIs("TEXT")) {
      ok = ReadText();
    } else if (ValueIs("INSERT")) {
      ok = ReadInsert();
    } else if (EntityReader reader = EntityFor()) {
      // Geometry here marks a plain drawing and ends the annotation texts. It must be set before
      // the reader runs, so that a vertex comment inside a polyline can still switch the state to
      // comments afterwards. INSERT leaves the state alone.
      m_state = kDxfStatePlain;
      ok = (this->*reader)();
    } else {
      if (m_code == 0 && !ValueIs("SEQEND")) PassOver(m_value);
      ok = Next();
    }
    if (!ok) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Texts.

bool CDxfReader::ReadText() {
  // The record starts with the defaults of its type, so a TEXT without a group 40 keeps height 0.8
  // and one without a group 8 keeps layer 8. The record is passed on only when the next group 0
  // has been reached.
  DxfTextRecord text;
  if (!Next()) return false;
  while (m_code != 0) {
    switch (m_code) {
      case 1: text.text = m_value; break;
      case 8: text.layer = ParseDxfInt(m_value); break;
      case 10: text.x = ParseDxfFloat(m_value); break;
      case 20: text.y = ParseDxfFloat(m_value); break;
      case 40: text.height = ParseDxfFloat(m_value); break;
      case 50: text.angle = ParseDxfFloat(m_value); break;
      default: break;
    }
    if (!Next()) return false;
  }
  TakeText(text);
  return true;
}

void CDxfReader::TakeText(DxfTextRecord& text) {
  if (m_section == 0)
    SortBlockText(text);
  else
    SortEntitiesText(text);
}

// Sorts by the first matching keyword at the start of the text. Keyword texts fill single fields
// of the block, where a later one overwrites an earlier one, and use no record; labels and free
// texts are moved out of the argument, so the caller must not use it afterwards.
void CDxfReader::SortBlockText(DxfTextRecord& text) {
  CDxfBlock& block = *m_currentBlock;
  bool colon = false;
  const CString value = ValueAfterColon(text.text, &colon);
  if (StartsWithNoCase(text.text, "PIECE")) {
    block.m_pieceName = value;
    block.m_nameTextHeight = text.height;
    block.m_nameTextAngle = text.angle;
  } else if (StartsWithNoCase(text.text, "SIZE") || StartsWithNoCase(text.text, "RUL")) {
    block.m_sizeName = value;
  } else if (StartsWithNoCase(text.text, "QUANTITY")) {
    // "QUANTITY: 2" gives 2. Without a colon the quantity becomes 0, not the block's default of 1.
    block.m_quantity = colon ? ParseDxfInt(value) : 0;
  } else if (StartsWithNoCase(text.text, "CATEGORY") || StartsWithNoCase(text.text, "FABRIC")) {
    block.m_category = value;
  } else if (StartsWithNoCase(text.text, "ANNOTATION")) {
    block.m_annotation = value;
  } else if (StartsWithNoCase(text.text, "#")) {
    if (!RoomForRecord()) return;
    const std::string& s = text.text.Str();
    size_t i = 0;
    while (i < s.size() && s[i] == '#') ++i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // Strips the run of '#' and then blanks or tabs: "## 12" is stored as "12".
    text.text = CString(s.substr(i));
    block.m_ruleLabels.push_back(std::move(text));
  } else if (text.text != "NM") {
    if (!RoomForRecord()) return;
    // Free text keeps only what follows its first colon, so "NOTE: left" is stored as "left";
    // without a colon it is kept whole.
    if (colon) text.text = value;
    block.m_texts.push_back(std::move(text));
  }
}

void CDxfReader::SortEntitiesText(const DxfTextRecord& text) {
  if (m_state == kDxfStatePlain) return;  // annotations have ended
  const CString& t = text.text;
  bool colon = false;
  CString value = ValueAfterColon(t, &colon);
  value.Trim();
  if (StartsWithNoCase(t, "SAMPLE") || StartsWithNoCase(t, "MASTER")) {
    // A keyword without a colon leaves the field as it was, here and for author and style.
    if (colon) m_sampleSize = value;
  } else if (StartsWithNoCase(t, "AUTHOR")) {
    if (colon) m_author = value;
  } else if (StartsWithNoCase(t, "STYLE") || StartsWithNoCase(t, "DESIGN")) {
    if (colon) m_styleName = value;
  } else if (StartsWithNoCase(t, "UNITS")) {
    CString whole = t;
    whole.Trim();
    // Only the last seven characters decide, in any case: "UNITS: ENGLISH" gives 2.54 centimetres
    // per unit, any other UNITS text 0.1, that is millimetres.
    m_unitScale = whole.GetLength() >= 7 && whole.Right(7).CompareNoCase("ENGLISH") == 0 ? 2.54f : 0.1f;
  } else if (StartsWithNoCase(t, "DATE") || StartsWithNoCase(t, "CREATION DATE")) {
    if (!colon) return;
    // The value is split in a working buffer of 260 bytes.
    const std::string s = value.Str().substr(0, 259);
    size_t i = 0;
    // Runs of '-', '_' and '/' count as one separator, so "5/6--7" gives 5, 6, 7 in file order.
    // With fewer than three parts the remaining entries keep their values.
    for (int part = 0; part < 3; ++part) {
      while (i < s.size() && std::strchr("-_/", s[i]) != nullptr) ++i;
      if (i >= s.size()) break;
      const size_t start = i;
      while (i < s.size() && std::strchr("-_/", s[i]) == nullptr) ++i;
      m_date[part] = int16_t(ParseDxfInt(s.substr(start, i - start).c_str()));
    }
  } else if (StartsWithNoCase(t, "GRADE RULE") || StartsWithNoCase(t, "VERSION") ||
             StartsWithNoCase(t, "TOLERANCE") || StartsWithNoCase(t, "PRODUCT") ||
             StartsWithNoCase(t, "CREATION TIME")) {
    // known annotations the import does not use
  } else if (!colon) {
    // The first text that is neither a known keyword nor holds a colon ends the annotations; from
    // then on this method ignores every text while the state stays plain.
    m_state = kDxfStatePlain;
  }
}

// ---------------------------------------------------------------------------
// Polylines.

bool CDxfReader::ReadPolyline() {
  auto line = std::make_unique<DxfPolyline>();
  m_currentPolyline = line.get();
  int32_t commentLayer = INT32_MIN;  // none of the vertices carried one
  if (!Next()) return false;
  while (!ValueIs("SEQEND")) {
    bool ok = true;
    if (m_code == 6) {
      line->dashed = DashedFor(m_value);
      ok = Next();
    } else if (m_code == 8) {
      line->layer = ParseDxfInt(m_value);
      ok = Next();
    } else if (m_code == 70) {
      // The flag is a bit set: closed is its bit 1, whatever else is set.
      if (ParseDxfInt(m_value) & 1) line->closed = 1;
      ok = Next();
    } else if (ValueIs("VERTEX")) {
      // The vertex reader stops on the next group 0, often another VERTEX or SEQEND, which the
      // loop must test as it stands.
      ok = ReadVertex(*line, &commentLayer);
    } else {
      ok = Next();
    }
    if (!ok) {
      m_currentPolyline = nullptr;
      return false;
    }
  }
  std::vector<DxfVertex>& v = line->vertices;
  // The closing point is repeated at the end unless the file already did so within 0.1 per axis.
  // This precedes thinning, which treats the last vertex specially.
  if (line->closed && !v.empty() && !Near(v.back(), v.front(), 0.1f)) v.push_back(v.front());
  // Tested only after all vertices, since a vertex comment of this same polyline may have switched
  // the mode on.
  if (CommentMode()) line->layer = CommentPolylineLayer(line->layer, commentLayer);
  ThinCurvePoints(v);
  m_currentPolyline = nullptr;
  if (KeepsPolyline(*line) && RoomForRecord()) m_currentBlock->m_polylines.push_back(std::move(line));
  // The groups of SEQEND itself, up to the next group 0.
  do {
    // SEQEND is itself a group 0, so one group must be read before the test. The polyline is
    // already stored, and survives when the input ends here.
    if (!Next()) return false;
  } while (m_code != 0);
  return true;
}

bool CDxfReader::ReadVertex(DxfPolyline& line, int32_t* commentLayer) {
  DxfVertex vertex;
  // Coordinates missing from the file are inherited from the previous vertex: after (3, 4), a
  // vertex with only code 10 = 7 becomes (7, 4). The kind is not inherited.
  if (!line.vertices.empty()) vertex = line.vertices.back();
  vertex.kind = 0;
  float depth = 0;
  if (!Next()) return false;
  while (m_code != 0) {
    switch (m_code) {
      case 10: vertex.x = ParseDxfFloat(m_value); break;
      case 20: vertex.y = ParseDxfFloat(m_value); break;
      case 38: depth = ParseDxfFloat(m_value); break;
      case 50:
        // The notch takes the position and depth known at this moment, so groups 10, 20 and 38
        // count only if they came before the 50.
        if (RoomForRecord())
          m_currentBlock->m_notches.push_back({vertex.x, vertex.y, depth, 0, ParseDxfFloat(m_value)});
        break;
      case 999: {
        if (!ReadsVertexComments()) break;
        const int comma = m_value.Find(',');
        if (comma < 0) break;
        *commentLayer = CommentLayer(m_value, 0);
        CString rest = m_value.Mid(comma + 1);
        rest.TrimLeft();
        if (!rest.IsEmpty() && IsDigit(rest[0])) {
          // In "3,2" the 3 becomes the layer and the 2 the kind. Only the first digit after the
          // comma is used. The layer is stored even if no digit follows, and a later vertex
          // overwrites it.
          vertex.kind = int16_t(rest[0] - '0');
          TakePointKindComment();
        }
        break;
      }
      default: break;
    }
    if (!Next()) return false;
  }
  if (line.vertices.size() >= kMaxDxfPolylineVertices)
    Note("a polyline with more vertices than an element holds");
  else
    line.vertices.push_back(vertex);
  return true;
}

int32_t CDxfReader::CommentPolylineLayer(int32_t layer, int32_t commentLayer) const {
  return commentLayer != INT32_MIN ? commentLayer : layer;
}

void CDxfReader::ThinCurvePoints(std::vector<DxfVertex>& v) const {
  const int16_t thinned = ThinnedPointKind();
  // A curve point given by a comment that lies on its neighbour is one point too
  // many; the first and the last vertex stay. Neighbours only are compared.
  size_t i = 0;
  // Keeps at least two vertices. After an erase i stays put, so the survivor is compared with its
  // new neighbour: for x = 0, 5, 5.005, 9 at equal y, with the third of the thinned kind, the
  // third goes and 5 is next compared with 9.
  while (v.size() > 2 && i + 1 < v.size()) {
    const size_t j = i + 1;
    if (Near(v[i], v[j], 0.01f)) {
      const bool last = j + 1 == v.size();
      if (!last && v[j].kind == thinned) {
        v.erase(v.begin() + std::ptrdiff_t(j));
        continue;
      }
      // Against the last vertex the earlier point gives way instead, unless it is the first one.
      if (last && i != 0 && v[i].kind == thinned) {
        v.erase(v.begin() + std::ptrdiff_t(i));
        continue;
      }
    }
    ++i;
  }
}

// ---------------------------------------------------------------------------
// Lines, points, arcs, circles, inserts.

bool CDxfReader::ReadLineEntity() {
  DxfLineRecord line;
  if (!Next()) return false;
  while (m_code != 0) {
    switch (m_code) {
      case 6: line.dashed = DashedFor(m_value); break;
      case 8:
        // In comment mode group 8 is ignored, so the layer comes from a comment 999 or stays at
        // the default 8.
        if (!CommentMode()) line.layer = ParseDxfInt(m_value);
        break;
      case 10: line.x1 = ParseDxfFloat(m_value); break;
      case 20: line.y1 = ParseDxfFloat(m_value); break;
      case 11: line.x2 = ParseDxfFloat(m_value); break;
      case 21: line.y2 = ParseDxfFloat(m_value); break;
      case 999:
        if (CommentMode()) line.layer = CommentLayer(m_value, line.layer);
        break;
      default: break;
    }
    if (!Next()) return false;
  }
  if (RoomForRecord()) TakeLine(line);
  return true;
}

void CDxfReader::TakeLine(const DxfLineRecord& line) {
  // A line on layer 5 from (0, 0) to (10, 4) sets the reference to (5, 2), with flag 1 marking it
  // as set; a later one replaces it. The line is also kept as an ordinary line.
  if (line.layer == 5) m_currentBlock->m_gradeReference = {1, (line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2};
  m_currentBlock->m_lines.push_back(line);
}

bool CDxfReader::ReadPoint() {
  DxfPointRecord point;
  float depth = 0;
  float angle = 0;
  // The mode is fixed once per POINT. In comment mode only position and comment layer are read,
  // and no turn points or notches are derived.
  const bool comments = m_state == kDxfStateComments;
  int32_t layer = -1;
  if (!Next()) return false;
  while (m_code != 0) {
    switch (m_code) {
      case 8:
        if (!comments) layer = ParseDxfInt(m_value);
        break;
      case 10: point.x = ParseDxfFloat(m_value); break;
      case 20: point.y = ParseDxfFloat(m_value); break;
      case 30:
        if (!comments) depth = ParseDxfFloat(m_value);
        break;
      case 38:
        // Group 38 sets both values, so a 39 or 50 must come after it to give a different angle.
        if (!comments) depth = angle = ParseDxfFloat(m_value);
        break;
      case 39:
      case 50:
        if (!comments) angle = ParseDxfFloat(m_value);
        break;
      case 999:
        if (comments) layer = CommentLayer(m_value, -1);
        break;
      default: break;
    }
    if (!Next()) return false;
  }
  // Returns true although the point is not stored: the input is still at a valid group 0 and
  // reading can go on.
  if (!RoomForRecord()) return true;
  point.layer = int16_t(layer);
  CDxfBlock& block = *m_currentBlock;
  if (!comments) {
    if (layer == 2) block.m_turnPoints.push_back({point.x, point.y});
    if (layer == 4) block.m_notches.push_back({point.x, point.y, depth, 0, angle});
  }
  block.m_points.push_back(point);
  return true;
}

bool CDxfReader::ReadArc() { return ReadArcRecord(false); }

bool CDxfReader::ReadCircle() { return ReadArcRecord(true); }

bool CDxfReader::ReadArcRecord(bool circle) {
  DxfArcRecord arc;
  // The full turn is set beforehand, and groups 50 and 51 are ignored for circles so that they
  // cannot cut it short.
  if (circle) arc.endAngle = 360.0f;
  if (!Next()) return false;
  while (m_code != 0) {
    switch (m_code) {
      case 6: arc.dashed = DashedFor(m_value); break;
      case 8: arc.layer = ParseDxfInt(m_value); break;
      case 10: arc.cx = ParseDxfFloat(m_value); break;
      case 20: arc.cy = ParseDxfFloat(m_value); break;
      case 40: arc.radius = ParseDxfFloat(m_value); break;
      case 50: if (!circle) arc.startAngle = ParseDxfFloat(m_value); break;
      case 51: if (!circle) arc.endAngle = ParseDxfFloat(m_value); break;
      default: break;
    }
    if (!Next()) return false;
  }
  if (RoomForRecord()) m_currentBlock->m_arcs.push_back(arc);
  return true;
}

bool CDxfReader::ReadInsert() {
  DxfInsertRecord insert;
  if (!Next()) return false;
  while (m_code != 0) {
    switch (m_code) {
      case 2: insert.blockName = m_value; break;
      case 10: insert.x = ParseDxfFloat(m_value); break;
      case 20: insert.y = ParseDxfFloat(m_value); break;
      case 41: insert.scaleX = ParseDxfFloat(m_value); break;
      case 42: insert.scaleY = ParseDxfFloat(m_value); break;
      case 50: insert.angle = ParseDxfFloat(m_value); break;
      default: break;
    }
    if (!Next()) return false;
  }
  // Moves the insert relative to the drawing's lower corner, so $EXTMIN must have been read first;
  // otherwise the corner is (0, 0). With a corner of (10, 20), an insert at (15, 20) becomes (5,
  // 0).
  insert.x -= m_extMin[0];
  insert.y -= m_extMin[1];
  if (RoomForRecord()) m_currentBlock->m_inserts.push_back(insert);
  return true;
}
