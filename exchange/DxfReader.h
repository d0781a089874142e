// CDxfReader: reads an ASCII DXF file of the garment dialects (plain drawings, piece
// files with one BLOCK per piece and size, the comment dialect that carries line
// classes in comments 999) into records in file units; and the records.
// Nothing here knows the pattern data model: CDxfImporter turns the records into
// pattern pieces. Coordinates and lengths are in file units, angles in degrees.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/FPoint.h"
#include "exchange/DxfTextLines.h"
#include "platform/core/String.h"

class CDxfRuleReader;

// Limits on what one DXF file may make the reader hold. A file beyond them is read
// as far as the limits allow and the reader says what it passed over.
constexpr size_t kMaxDxfFileBytes = 256u << 20;   // the whole file, read at once
constexpr size_t kMaxDxfBlocks = 65536;           // BLOCKs
constexpr size_t kMaxDxfRecords = 8u << 20;       // entities of all blocks together
constexpr size_t kMaxDxfPolylineVertices = 32767; // a polyline element's 16-bit count

struct DxfRefPoint {
  int16_t flag = -1;  // -1 unset, 1 set
  float x = 0;
  float y = 0;
};

struct DxfTextRecord {
  int32_t layer = 8;
  float x = 0, y = 0;
  float height = 0.8f;
  float angle = 0;
  CString text;
};

struct DxfLineRecord {
  int32_t layer = 8;
  int16_t dashed = 0;  // 1 when the entity names a line type other than CONTINUOUS
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct DxfArcRecord {
  int32_t layer = 8;
  int16_t dashed = 0;
  float cx = 0, cy = 0, radius = 0;
  float startAngle = 0, endAngle = 0;
};

struct DxfPointRecord {
  int16_t layer = -1;
  float x = 0, y = 0;
};

// A notch at a point; width is worked out by the importer and only carried along.
struct DxfNotchRecord {
  float x = 0, y = 0, depth = 0, width = 0, angle = 0;
};

struct DxfInsertRecord {
  int32_t unused = 0;
  CString blockName;
  float x = 0, y = 0, angle = 0;
  float scaleX = 1, scaleY = 1;
};

// Vertex kinds: bits set by the importer from the points on the outline; in the
// comment dialect the digit of the vertex comment instead.
constexpr int16_t kDxfTurnPoint = 1;
constexpr int16_t kDxfCurvePoint = 2;
constexpr int16_t kDxfNotchPoint = 4;

struct DxfVertex {
  int16_t kind = 0;
  float x = 0, y = 0;
};

struct DxfPolyline {
  int32_t layer = 8;
  int16_t dashed = 0;
  uint8_t closed = 0;
  std::vector<DxfVertex> vertices;
};

// One BLOCK (a piece in one size) or the ENTITIES section.
class CDxfBlock {
 public:
  virtual ~CDxfBlock() = default;

  CString m_blockName;
  CString m_pieceName;
  CString m_sizeName;
  CString m_annotation;
  int32_t m_quantity = 1;
  CString m_category;
  float m_nameTextHeight = 1.0f;
  float m_nameTextAngle = 0;
  DxfRefPoint m_placementOffset;  // added to every point on conversion
  DxfRefPoint m_gradeReference;   // the midpoint of a LINE on layer 5
  std::vector<DxfInsertRecord> m_inserts;
  std::vector<DxfNotchRecord> m_notches;
  std::vector<DxfPointRecord> m_points;
  std::vector<DxfTextRecord> m_ruleLabels;  // texts that begin with '#'
  std::vector<FPoint> m_turnPoints;         // POINTs on layer 2
  std::vector<DxfTextRecord> m_texts;
  std::vector<DxfArcRecord> m_arcs;
  std::vector<DxfLineRecord> m_lines;
  std::vector<std::unique_ptr<DxfPolyline>> m_polylines;
};

// The flavour of the file the reader has seen (its state word).
constexpr int16_t kDxfStatePlain = 0;     // geometry in ENTITIES: a plain drawing
constexpr int16_t kDxfStateRules = 1;     // a piece file with a ".rul" companion
constexpr int16_t kDxfStateBlocks = 2;    // a piece file without rules
constexpr int16_t kDxfStateComments = 3;  // vertex comments carry the point kinds

class CDxfReader {
 public:
  CDxfReader();
  CDxfReader(const CDxfReader&) = delete;
  CDxfReader& operator=(const CDxfReader&) = delete;
  virtual ~CDxfReader();

  // Reads the file and its ".rul" companion. False, with a message, when the file
  // is missing or cannot be opened; true otherwise, also when it ends early (what
  // was complete is kept; Problem() says what was passed over).
  bool ReadFile(const char* path);
  // The main pass over a DXF file's bytes (the companion already read or not).
  void ReadBytes(const uint8_t* data, size_t size);
  // Sets the bytes the line and group primitives read, without a pass over them.
  void SetBytes(const uint8_t* data, size_t size) {
    m_lines = CDxfLineReader(data, size);
    m_lines.KeepLastLineWithoutEnd(m_lastLineWithoutEnd);
  }

  // The two line-level primitives; false at the end of the file.
  bool ReadTextLine(CString& text);
  bool ReadGroup(int32_t& code, CString& value);

  // What the reader passed over or cut short, for the importer's report: empty
  // when the whole file was taken.
  const CString& Problem() const { return m_problem; }
  int GetSkippedCount() const { return m_skipped; }

  const CDxfRuleReader& RuleReader() const { return *m_ruleReader; }
  CDxfRuleReader& RuleReader() { return *m_ruleReader; }

  int16_t m_date[3] = {0, 0, 0};
  CString m_sampleSize;
  CString m_author;
  CString m_styleName;
  int16_t m_section = 0;  // 0 in a BLOCK, 1 in ENTITIES
  int16_t m_state = kDxfStateBlocks;
  int32_t m_lineCount = 0;
  float m_unitScale = -1.0f;  // centimetres per file unit; -1 when no UNITS was seen
  DxfPolyline* m_currentPolyline = nullptr;
  CDxfBlock* m_currentBlock = nullptr;
  CDxfBlock m_entities;
  float m_extMin[2] = {0, 0};
  std::vector<std::unique_ptr<CDxfBlock>> m_blocks;

 protected:
  // Entity readers: entered with the entity's group 0 current, left with the next
  // group 0 current; false at the end of the file (the entity is dropped).
  bool ReadText();
  bool ReadPolyline();
  bool ReadVertex(DxfPolyline& line, int32_t* commentLayer);
  bool ReadLineEntity();
  virtual bool ReadPoint();
  bool ReadArc();
  bool ReadCircle();
  // An ARC, or a CIRCLE (a whole turn; any angles it carries are passed over).
  bool ReadArcRecord(bool circle);
  bool ReadInsert();
  bool ReadBlock();
  bool ReadEntities();
  bool ReadExtMin();

  // Where another dialect of the garment files reads differently, a subclass says
  // so through these; the defaults are this reader's own rules.
  virtual std::unique_ptr<CDxfBlock> NewBlock() const { return std::make_unique<CDxfBlock>(); }
  virtual CDxfBlock* EntitiesBlock() { return &m_entities; }
  // Whether comments 999 carry the layers (vertex, LINE and POINT layers come from them).
  virtual bool CommentMode() const { return m_state == kDxfStateComments; }
  // Whether a VERTEX reads its comment 999 at all, and what a point-kind digit in it does.
  virtual bool ReadsVertexComments() const { return true; }
  virtual void TakePointKindComment() { m_state = kDxfStateComments; }
  // The layer of a polyline read in comment mode: the last vertex comment's, or
  // `none` (INT32_MIN) when no vertex carried one.
  virtual int32_t CommentPolylineLayer(int32_t layer, int32_t commentLayer) const;
  // The point kind of curve points that lie on their neighbour (thinned away).
  virtual int16_t ThinnedPointKind() const { return 3; }
  // A finished polyline is kept or dropped (true keeps it).
  virtual bool KeepsPolyline(const DxfPolyline&) const { return true; }
  // A finished LINE and TEXT, into the current block.
  virtual void TakeLine(const DxfLineRecord& line);
  virtual void TakeText(DxfTextRecord& text);
  // An entity no reader takes, at its group 0 (its groups are then passed over).
  virtual void PassOver(const CString&) {}

  bool Next() { return ReadGroup(m_code, m_value); }
  bool ValueIs(const char* word) const { return m_value.CompareNoCase(word) == 0; }
  // Room for one more record; false (and the record noted as passed over) when the
  // file holds more than the reader takes.
  bool RoomForRecord();
  void Note(const char* problem);

  // The studio's sorting of a TEXT inside a BLOCK and in ENTITIES.
  void SortBlockText(DxfTextRecord& text);
  void SortEntitiesText(const DxfTextRecord& text);
  // A fresh companion reader, for a reader that reads another file.
  void ResetRuleReader();

  int32_t m_code = 0;
  CString m_value;
  // A line with no character between a code and its value is passed over when a
  // value follows it (not a group code); else the very next line is the value.
  bool m_valueSkipsEmptyLines = false;
  // A last line without a line end is still a line.
  bool m_lastLineWithoutEnd = false;
  // A BLOCK cut short by the end of the file is kept with what it held.
  bool m_keepsCutBlock = false;

 private:
  // The entity reader of the current value, or null.
  using EntityReader = bool (CDxfReader::*)();
  EntityReader EntityFor() const;
  void ThinCurvePoints(std::vector<DxfVertex>& v) const;

  std::unique_ptr<CDxfRuleReader> m_ruleReader;
  CDxfLineReader m_lines;
  size_t m_records = 0;
  int m_skipped = 0;
  CString m_problem;
};
