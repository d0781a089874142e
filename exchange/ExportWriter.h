// CExportWriter: what the AAMA, DXF and TIIP writers share: the export option read,
// collecting and preparing the export pieces, the block's names, grain line and
// origin, outline assembly, flattened primitives as point lists, and the file text.
// Pattern centimetres are written as millimetres (x 10), relative to the block origin.
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/FPoint.h"
#include "exchange/DxfEntityWriter.h"
#include "exchange/DxfOutput.h"
#include "exchange/ExportPiece.h"

class CPatternData;
class CShapeFlattener;
struct COutputPrimitive;

// Texts of the writers' message boxes.
constexpr int32_t kTextCannotWrite = 15501;
constexpr int32_t kTextCannotWriteRules = 15502;
// Shows the text of `number` in a message box.
void ShowExportMessage(int32_t number);

// One written block and where its INSERT places it (centimetres).
struct BlockInsert {
  int32_t layer = 0;
  std::string name;
  float x = 0, y = 0;
};

// The smoothing level the DXF and TIIP writers take from the export option file
// ("$$14505.par" in the parameter folder, its sixth 16-bit word); 3 when the file is
// missing or too short to hold it.
int16_t ReadCurvePointDensity();

class CExportWriter {
 public:
  CExportWriter(const CExportWriter&) = delete;
  CExportWriter& operator=(const CExportWriter&) = delete;
  virtual ~CExportWriter() = default;

  // The moment and computer name the header texts show (by default the local time
  // of the write and the host's name), so that a file can be reproduced.
  void SetClock(time_t moment) {
    m_clock = moment;
    m_clockSet = true;
  }
  void SetHostName(const char* name) {
    m_hostName = name != nullptr ? name : "";
    m_hostSet = true;
  }
  int16_t GetCurvePointDensity() const { return m_density; }
  void SetCurvePointDensity(int16_t level) { m_density = level; }

  // What a block shows of its piece: names, texts and the grain line.
  struct BlockHead {
    std::string pieceName, sizeName, category, annotation;
    int quantity = 1;
    float textHeight = 0;
    FPoint grain0, grain1;
  };

 protected:
  explicit CExportWriter(int16_t aamaMode);

  // Starts an export: the pattern, the style name from the path, an empty file text.
  void Begin(const char* path, CPatternData* pattern);
  // Ends the file and saves it; false, with the message, when it could not be saved.
  bool Finish(const char* path);
  // Ends the file and stages it in `file` for a commit together with another file;
  // false, with the message, when it could not be written.
  bool FinishInto(CFileStream& file, const char* path);
  // Creates the export pieces, layer by layer (`layersOuter`) or size by size.
  void CollectPieces(bool layersOuter);
  // Prepares a graded piece from its base, or from its own geometry when it has no
  // base or does not correspond to it.
  void PreparePiece(CExportPiece& piece);
  BlockHead ReadBlockHead(const CExportPiece& piece) const;
  // Where a block's labels stand. Sizes nest when their blocks are inserted, so every
  // size of a layer writes its labels beside one grain line, the sample size's (the
  // first size's when the layer has no sample), each size in a band of its own across
  // it: band 0 is the sample's, the sizes before it in the piece table take bands on
  // the left (positive), those after it on the right.
  struct LabelPlace {
    FPoint grain0, grain1;
    int band = 0;
  };
  LabelPlace LabelPlaceOf(const CExportPiece& piece, const BlockHead& head) const;
  // The start of a label row `d` to the left of the place's grain line, in a band of
  // `bandWidth` (pattern centimetres).
  static FPoint LabelAt(const LabelPlace& place, float d, float bandWidth);
  // The block name made unique in the file by a "_2", "_3" ... suffix, so that a
  // reader binds each INSERT to its own block.
  std::string UniqueBlockName(const std::string& name);
  // Sets the block origin to the piece's lower-left corner and records the insert.
  void StartBlock(const CExportPiece& piece, const std::string& name);
  // Frees the lines of a graded piece whose block is written: only the sample
  // size's lines serve another block, and the next piece's lines take their room.
  static void ReleaseWrittenPiece(CExportPiece& piece);
  // The AAMA and plain DXF BLOCKS section: each piece prepared and written as a
  // block named "<piece>_<size>" holding the writer's texts and geometry.
  void WritePieceBlocks();
  // The header texts in the ENTITIES section: one line each on layer 1 at x 0, the
  // first at y `step` and each next `step` higher, height 5.
  void WriteHeaderTexts(const std::string* lines, size_t count, float step);
  // The AAMA and plain DXF ENTITIES section: nine header texts (style, date, time,
  // author, `product`, version, sample size, units, `tolerance`) and the inserts.
  void WriteNineLineEntities(const std::string& product, const char* tolerance, bool insertsByLayer);
  // One INSERT per written block, in block order or (`byLayer`) by ascending layer.
  void WriteInserts(bool byLayer);
  // Called for each piece after it is prepared and before its block is written.
  virtual void BeginPieceBlock(const CExportPiece&) {}
  virtual void WritePieceTexts(const CExportPiece& piece, const BlockHead& head) = 0;
  // Each of `shapes` flattened on its own, as point markers or as drawing blocks, and
  // written as the writer's primitives.
  void WriteFlattened(const CPieceRefs& shapes, bool markers);
  // Line primitives as lines, the others as segments through their points, on layer 8.
  void WritePrimitives(const CShapeFlattener& flattener);
  // The writer's line from (x1, y1) to (x2, y2), pattern centimetres.
  virtual void WriteLine(int layer, float x1, float y1, float x2, float y2) = 0;
  virtual void WriteMarkedPolyline(int layer, const CExportLine& line) = 0;
  // A line for every pair of consecutive points.
  void WriteSegments(int layer, const std::vector<FPoint>& points);
  void WriteSegments(int layer, const CExportVertexArray& vertices);
  // A companion or internal line record by its kind: a segment from its first to its
  // second vertex, a marked polyline, or segments.
  void WriteExportLine(int layer, const CExportLine& line);
  // The segments of each fill shape (kind 41) of the piece as lines.
  void WriteFillLines(const CExportPiece& piece, int layer);
  // The internal line shapes of the piece in order, then the drawn items of its symbol
  // shapes, made here and kept in `temporary`.
  static std::vector<const CShape*> InternalShapes(const CExportPiece& piece,
                                                   std::vector<std::unique_ptr<CShape>>& temporary);
  virtual bool WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) = 0;
  // The outline of signed element numbers as one closed vertex list; false when an
  // element has no line (the list then holds what was joined so far).
  static bool AssembleOutline(const CExportPiece& piece, const CIntArray& ids, CExportVertexArray& out);
  // The drawn items of a symbol shape (styles 2 and 3) as shapes of their own, at
  // the coordinates the symbol stores them with; none for other shapes.
  static std::vector<std::unique_ptr<CShape>> SymbolItemShapes(const CShape* symbol);
  // The points of an arc, curve or polyline primitive as the writers write them.
  static std::vector<FPoint> PrimitivePoints(const COutputPrimitive& p);
  // The text of a shape's text record with line breaks made blanks; its position,
  // height and angle (the sum of both angles of the record).
  static bool ReadText(const CShape* shape, FPoint* at, float* height, float* angle, std::string* text);
  // A text shape of the piece as TEXT on `layer`; false when it is no text.
  bool WriteShapeText(int layer, const CShape* shape);
  // The direction of a grain line in degrees (0 to 360).
  static float GrainAngle(const FPoint& a, const FPoint& b);
  // M moved `d` to the left of the direction a -> b (right for negative d); M itself
  // for a grain line of no length.
  static FPoint BesideGrain(const FPoint& a, const FPoint& b, float d);
  std::string TimeText(const char* format) const;
  std::string PieceSizeName(int32_t pieceId) const;

  float X(float x) const { return (x - m_origin.x) * m_scale; }
  float Y(float y) const { return (y - m_origin.y) * m_scale; }
  // A pattern point in the file's units, relative to the block origin.
  FPoint At(float x, float y) const { return {X(x), Y(y)}; }
  FPoint At(const FPoint& p) const { return At(p.x, p.y); }

  int16_t m_aamaMode;
  CDxfOutput m_out;
  CDxfEntityWriter m_dxf{m_out};
  // A piece's outline chain as AssembleOutline gives it; its room is kept from one
  // piece to the next.
  CExportVertexArray m_chain;
  CExportPieceList m_pieces;
  // The export pieces of each layer in piece-table order, and the layer's sample.
  struct LayerPieces {
    std::vector<const CExportPiece*> sizes;
    const CExportPiece* base = nullptr;
  };
  std::unordered_map<int32_t, LayerPieces> m_layerPieces;
  int16_t m_density = 3;
  float m_scale = 10.0f;
  CPatternData* m_pattern = nullptr;
  std::string m_styleName;
  FPoint m_origin{0, 0};
  std::vector<BlockInsert> m_inserts;
  std::unordered_set<std::string> m_blockNames;
  time_t m_clock = 0;
  bool m_clockSet = false;
  std::string m_hostName;
  bool m_hostSet = false;
};
