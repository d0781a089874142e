// The export writers' shared steps.
#include "exchange/ExportWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "base/TextTable.h"
#include "draw/FlattenShape.h"
#include "draw/OutputPrimitive.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"

namespace {

constexpr int16_t kDefaultDensity = 3;
// The layer a block itself is on in the AAMA and plain DXF files.
constexpr int kBlockLayer = 0;
// The density is the last of the words asked for, so kOptionWords must stay above kDensityWord
// when either changes.
constexpr int kOptionWords = 6;
constexpr int kDensityWord = 5;
// Limits only the name put together from the style name and the layer; a name read from the piece
// record is used at its own length.
constexpr size_t kMaxPieceName = 31;
constexpr int kPrimitiveCurveLevel = 3;
// Flattened primitives go on the internal layer (the TIIP file's "other" class).
constexpr int kPrimitiveLayer = 8;
constexpr int kHeaderTextLayer = 1;
constexpr float kHeaderTextHeight = 5;
constexpr float kNineLineStep = 5.5f;
// About what one block takes in the file; pages reserved beyond what is written are
// never touched.
constexpr size_t kTextBytesPerPiece = 16384;

// The string is built with an explicit length, so the field needs no terminating zero when it
// fills its whole room.
std::string FieldText(const uint8_t* rec, size_t off, size_t room) {
  return std::string(reinterpret_cast<const char*>(rec + off), RecTextLen(rec, off, room));
}

// A value line must stay one line.
std::string OneLine(std::string s) {
  // DXF text alternates a group code line and a value line, so a break inside a value would shift
  // every pair after it. Each break character becomes one blank: "A\r\nB" turns into A, two blanks
  // and B, and the length stays the same.
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

void ShowExportMessage(int32_t number) {
  char text[128] = {};
  g_textTable.Query(1, number, text);
  AfxMessageBox(text, MB_OK);
}

int16_t ReadCurvePointDensity() {
  char path[kPathBufferSize];
  BuildFilePath("$$14505", g_folders.Path(CDataFolders::kPar), ".par", path);
  int16_t words[kOptionWords] = {};
  // An empty path means none could be built. That and any nonzero read result give the default, so
  // a word that was not read is never taken for a level.
  if (path[0] == 0 || ReadWriteParFile(-1, path, nullptr, 0, nullptr, 0, 0, words, kOptionWords) != 0)
    return kDefaultDensity;
  return words[kDensityWord];
}

// The option file is read once, at construction. Begin does not read it again, so a level set with
// SetCurvePointDensity holds for later exports of the same writer.
CExportWriter::CExportWriter(int16_t aamaMode) : m_aamaMode(aamaMode), m_density(ReadCurvePointDensity()) {}

void CExportWriter::Begin(const char* path, CPatternData* pattern) {
  m_pattern = pattern;
  m_styleName = GetFileBaseName(path);
  // m_dxf was constructed on m_out, so the text is emptied by assigning to the same object, not by
  // replacing it.
  m_out = CDxfOutput();
  // m_layerPieces holds plain pointers into the records m_pieces owns; the two are always emptied
  // together.
  m_pieces.DeleteAll();
  m_layerPieces.clear();
  m_inserts.clear();
  m_blockNames.clear();
  m_origin = {0, 0};
  // Without SetClock each export takes its own moment here, and all its header texts then show
  // that one moment.
  if (!m_clockSet) m_clock = std::time(nullptr);
}

bool CExportWriter::Finish(const char* path) {
  // EOF must be the last group of the file, so nothing may be written between this call and the
  // next Begin.
  m_out.Group(0, "EOF");
  if (m_out.Save(path)) return true;
  ShowExportMessage(kTextCannotWrite);
  return false;
}

// Differs from Finish only in the last step: the text is staged in `file`, and the commit is left
// to the caller. The message has already been shown when this returns false.
bool CExportWriter::FinishInto(CFileStream& file, const char* path) {
  m_out.Group(0, "EOF");
  if (m_out.Stage(file, path)) return true;
  ShowExportMessage(kTextCannotWrite);
  return false;
}

// Layers and sizes both count from 1. With 2 layers and 3 sizes, `layersOuter` gives layer 1 sizes
// 1 to 3, then layer 2 sizes 1 to 3; otherwise size 1 on both layers comes first. Either way the
// sizes of one layer are met in piece-table order, which LabelPlaceOf relies on for its bands.
void CExportWriter::CollectPieces(bool layersOuter) {
  const int layers = m_pattern->GetLayerCount(), sizes = m_pattern->GetPieceTable().GetPieceCount();
  const int outer = layersOuter ? layers : sizes, inner = layersOuter ? sizes : layers;
  for (int o = 1; o <= outer; ++o) {
    for (int i = 1; i <= inner; ++i) {
      const int layer = layersOuter ? o : i;
      const int32_t id = m_pattern->GetPieceTable().GetPieceIdAt(layersOuter ? i : o);
      CLayerPiece* lp = m_pattern->FindLayerPiece(id, layer);
      // A size without this layer, or with nothing drawn on it, gets no record and so no block,
      // insert or label band.
      if (lp == nullptr || lp->GetBox().IsEmpty()) continue;
      auto piece = std::make_unique<CExportPiece>();
      piece->m_aamaMode = m_aamaMode;
      piece->m_pattern = m_pattern;
      piece->m_layer = layer;
      piece->m_pieceId = id;
      piece->m_isBase = id == m_pattern->GetPieceTable().GetCurrentPiece() ? 1 : 0;
      piece->m_layerPiece = lp;
      piece->CollectShapes();
      // Sample-size lines are built now because a graded size may stand before the sample in the
      // list and PreparePiece needs the finished lines. Graded sizes wait until their own block is
      // written, which keeps few of their lines in memory at once.
      if (piece->m_isBase) piece->BuildLines();
      LayerPieces& same = m_layerPieces[layer];
      // The plain pointer is taken before the record is moved into the list. Moving a unique_ptr
      // leaves the record at its address, so the pointer stays good until m_pieces is emptied.
      same.sizes.push_back(piece.get());
      if (piece->m_isBase && same.base == nullptr) same.base = piece.get();
      m_pieces.Add(std::move(piece));
    }
  }
  m_out.Reserve(kTextBytesPerPiece * size_t(m_pieces.GetSize()) + m_out.Text().size());
  // A block and an insert for each piece: the names' table is not rebuilt as it grows.
  m_blockNames.reserve(size_t(m_pieces.GetSize()));
  m_inserts.reserve(size_t(m_pieces.GetSize()));
}

void CExportWriter::PreparePiece(CExportPiece& piece) {
  // CollectPieces has already built the lines of a sample-size record; building again would add
  // every line twice.
  if (piece.m_isBase) return;
  const auto same = m_layerPieces.find(piece.m_layer);
  const CExportPiece* base = same != m_layerPieces.end() ? same->second.base : nullptr;
  if (base == nullptr || piece.DeriveFromBase(*base) == 1) {
    // The shapes were collected once before, but BuildLines adds to the lists as they are.
    // Collecting again empties both line lists first, so nothing from the attempt to derive stays
    // in them.
    piece.CollectShapes();
    piece.BuildLines();
  }
}

std::string CExportWriter::PieceSizeName(int32_t pieceId) const {
  CString name;
  m_pattern->GetPieceTable().GetPieceName(pieceId, name);
  return OneLine(static_cast<const char*>(name));
}

namespace {

// The piece information of an export piece, with its grain line; false when it has
// none, and then a grain line across the middle of its box.
bool ReadGrain(const CExportPiece& piece, ShapeGeometry& g, FPoint* grain0, FPoint* grain1) {
  if (g.Load(piece.m_pieceInfo) && g.second && g.type == kGeomPieceInfo) {
    const float* p = g.points;
    *grain0 = {p[0], p[1]};
    *grain1 = {p[2], p[3]};
    // A negative grain type means the line runs the other way, so its ends are swapped here and
    // every caller gets the direction from grain0 to grain1.
    if (RecI16(g.Record(), PieceRec::kGrainType) < 0) std::swap(*grain0, *grain1);
    return true;
  }
  // The substitute takes the middle half of the width: a box from (0, 0) to (40, 20) gives a grain
  // line from (10, 10) to (30, 10).
  const CBoundBox& box = piece.m_layerPiece->GetBox();
  const float cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2, w = box.xmax - box.xmin;
  *grain0 = {cx - w / 4, cy};
  *grain1 = {cx + w / 4, cy};
  return false;
}

}  // namespace

CExportWriter::BlockHead CExportWriter::ReadBlockHead(const CExportPiece& piece) const {
  BlockHead h;
  ShapeGeometry g;
  // `rec` may point into `g`, so the texts are copied into `h` while `g` is alive. Without a
  // record the quantity stays 1 and the text height 0, but the grain line is set in both cases.
  if (ReadGrain(piece, g, &h.grain0, &h.grain1)) {
    const uint8_t* rec = g.Record();
    h.pieceName = OneLine(FieldText(rec, PieceRec::kPieceName, PieceRec::kNameRoom));
    h.sizeName = OneLine(FieldText(rec, PieceRec::kSizeName, PieceRec::kNameRoom));
    h.category = OneLine(FieldText(rec, PieceRec::kItemNames, PieceRec::kNameRoom));
    // The sign is dropped, so a stored -2 counts as 2; a stored 0 stays 0.
    h.quantity = std::abs(int(RecI16(rec, PieceRec::kItemNumbers)));
    h.annotation = OneLine(FieldText(rec, PieceRec::kText, PieceRec::kTextRoom));
    h.textHeight = RecF32(rec, PieceRec::kLength2);
  }
  if (h.pieceName.empty()) {
    h.pieceName = m_styleName + "-" + std::to_string(piece.m_layer);
    // A style name of 30 characters leaves room for the dash but not the layer number;
    // UniqueBlockName then keeps such blocks apart.
    if (h.pieceName.size() > kMaxPieceName) h.pieceName.resize(kMaxPieceName);
  }
  if (h.sizeName.empty()) h.sizeName = PieceSizeName(piece.m_pieceId);
  return h;
}

CExportWriter::LabelPlace CExportWriter::LabelPlaceOf(const CExportPiece& piece, const BlockHead& head) const {
  LabelPlace place{head.grain0, head.grain1, 0};
  const auto same = m_layerPieces.find(piece.m_layer);
  if (same == m_layerPieces.end()) return place;
  // Never empty: an entry is made only in CollectPieces, which puts a record into it at once, so
  // front() is valid.
  const std::vector<const CExportPiece*>& sizes = same->second.sizes;
  const CExportPiece* anchor = same->second.base != nullptr ? same->second.base : sizes.front();
  const auto at = [&](const CExportPiece* p) { return int(std::find(sizes.begin(), sizes.end(), p) - sizes.begin()); };
  // With sizes S, M, L and M the sample, S gets 1 - 0 = 1, M gets 0 and L gets 1 - 2 = -1.
  place.band = at(anchor) - at(&piece);
  // The anchor's own head already carries the right grain line. For another size the result of
  // ReadGrain is not needed, since both ends are filled either way.
  if (anchor != &piece) {
    ShapeGeometry g;
    ReadGrain(*anchor, g, &place.grain0, &place.grain1);
  }
  return place;
}

FPoint CExportWriter::LabelAt(const LabelPlace& place, float d, float bandWidth) {
  // With d 2 and a band width of 10, band 1 stands 12 to the left of the grain line and band -1
  // stands 8 to the right.
  return BesideGrain(place.grain0, place.grain1, place.band == 0 ? d : d + float(place.band) * bandWidth);
}

std::string CExportWriter::UniqueBlockName(const std::string& name) {
  // The usual name is new: one lookup that also enters it.
  if (m_blockNames.insert(name).second) return name;
  std::string unique;
  // Suffixed names are entered and tested too, so a piece really named "A_M_2" is not met again:
  // the next repeat of "A_M" then becomes "A_M_3".
  for (int k = 2;; ++k) {
    unique = name + "_" + std::to_string(k);
    if (m_blockNames.insert(unique).second) return unique;
  }
}

void CExportWriter::WritePieceBlocks() {
  m_dxf.SectionStart("BLOCKS");
  for (int i = 0; i < m_pieces.GetSize(); ++i) {
    CExportPiece& piece = *m_pieces.GetAt(i);
    // The order in this loop matters. The lines must exist before BeginPieceBlock, and StartBlock
    // must set m_origin before texts and geometry are written, because At, X and Y subtract it.
    // The lines are released only after the block is closed.
    PreparePiece(piece);
    BeginPieceBlock(piece);
    const BlockHead head = ReadBlockHead(piece);
    const std::string name = UniqueBlockName(head.pieceName + "_" + head.sizeName);
    m_dxf.BlockStart(kBlockLayer, name);
    StartBlock(piece, name);
    WritePieceTexts(piece, head);
    WritePieceGeometry(piece, head.grain0, head.grain1);
    m_dxf.BlockEnd();
    ReleaseWrittenPiece(piece);
  }
  m_dxf.SectionEnd();
}

void CExportWriter::ReleaseWrittenPiece(CExportPiece& piece) {
  // Sample-size lines must outlive their own block, as graded sizes later in the list are still
  // derived from them.
  if (!piece.m_isBase) piece.DeleteLines();
}

void CExportWriter::WriteHeaderTexts(const std::string* lines, size_t count, float step) {
  // These are file units, neither scaled nor moved by a block origin. With y up the first text is
  // the lowest: nine lines at step 5.5 run from 5.5 to 49.5.
  float y = step;
  for (size_t i = 0; i < count; ++i) {
    m_dxf.Text(kHeaderTextLayer, {0, y}, kHeaderTextHeight, 0, lines[i]);
    y += step;
  }
}

void CExportWriter::WriteNineLineEntities(const std::string& product, const char* tolerance, bool insertsByLayer) {
  m_dxf.SectionStart("ENTITIES");
  const std::string lines[] = {
      "STYLE NAME: " + m_styleName,
      "CREATION DATE: " + TimeText("%Y-%m-%d"),
      "CREATION TIME: " + TimeText("%H:%M"),
      "AUTHOR: VANDRO TECHNOLOGY, CHINA",
      "PRODUCT: " + product,
      "VERSION: 3.0.1",
      "SAMPLE SIZE: " + PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()),
      "UNITS: METRIC",
      std::string("TOLERANCE: ") + tolerance,
  };
  WriteHeaderTexts(lines, std::size(lines), kNineLineStep);
  WriteInserts(insertsByLayer);
  m_dxf.SectionEnd();
}

void CExportWriter::WriteInserts(bool byLayer) {
  // The inserts are put in order by reference, their names not copied.
  std::vector<const BlockInsert*> sorted;
  sorted.reserve(m_inserts.size());
  for (const BlockInsert& ins : m_inserts) sorted.push_back(&ins);
  // The sort must be stable so that blocks of one layer keep their block order.
  if (byLayer)
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BlockInsert* a, const BlockInsert* b) { return a->layer < b->layer; });
  // A block is drawn relative to its lower-left corner, so the insert puts that corner back: a
  // piece whose box starts at x 12.5 cm is inserted at 125.
  for (const BlockInsert* ins : sorted) m_dxf.Insert(ins->name, {ins->x * m_scale, ins->y * m_scale});
}

void CExportWriter::WritePrimitives(const CShapeFlattener& flattener) {
  for (const COutputPrimitive& p : flattener.GetPrimitives()) {
    if (PrimitiveGeometryKind(p.kind) == kGeomLine)
      WriteLine(kPrimitiveLayer, p.values[0], p.values[1], p.values[2], p.values[3]);
    else
      WriteSegments(kPrimitiveLayer, PrimitivePoints(p));
  }
}

void CExportWriter::WriteSegments(int layer, const std::vector<FPoint>& points) {
  // Starting at 1 makes an empty list or a single point write nothing, with no subtraction from an
  // unsigned size of 0.
  for (size_t i = 1; i < points.size(); ++i)
    WriteLine(layer, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CExportWriter::WriteSegments(int layer, const CExportVertexArray& vertices) {
  for (size_t i = 1; i < vertices.size(); ++i)
    WriteLine(layer, vertices[i - 1].x, vertices[i - 1].y, vertices[i].x, vertices[i].y);
}

void CExportWriter::WriteExportLine(int layer, const CExportLine& line) {
  const CExportVertexArray& v = line.m_vertices;
  switch (line.m_kind) {
    case kExportLineSegment:
      if (v.size() >= 2) WriteLine(layer, v[0].x, v[0].y, v[1].x, v[1].y);
      break;
    case kExportLinePoints: WriteMarkedPolyline(layer, line); break;
    case kExportLinePolyline: WriteSegments(layer, v); break;
    default: break;
  }
}

void CExportWriter::WriteFillLines(const CExportPiece& piece, int layer) {
  for (const CPieceElement* s : piece.m_shapes41) {
    const uint8_t* rec = static_cast<const uint8_t*>(s->GetGeomDataPtr());
    if (rec == nullptr || s->GetType() != kGeomFill) continue;
    // The stored count is held to the items the record has room for, so a wrong count cannot lead
    // the reads below past the item table.
    const int count = std::clamp<int>(RecI16(rec, FillRec::kItemCount), 0, int(FillRec::kMaxItems));
    for (int i = 0; i < count; ++i) {
      const size_t at = FillRec::kItems + FillRec::kItemSize * size_t(i);
      WriteLine(layer, RecF32(rec, at), RecF32(rec, at + 4), RecF32(rec, at + 8), RecF32(rec, at + 12));
    }
  }
}

std::vector<const CShape*> CExportWriter::InternalShapes(const CExportPiece& piece,
                                                         std::vector<std::unique_ptr<CShape>>& temporary) {
  std::vector<const CShape*> internal;
  // The order is that of m_lineShapes, not of the id list.
  for (const CPieceElement* s : piece.m_lineShapes)
    if (piece.m_internalLineIds.Find(s->m_elementNumber) >= 0) internal.push_back(s);
  for (const CPieceElement* s : piece.m_shapes40)
    for (std::unique_ptr<CShape>& item : SymbolItemShapes(s)) {
      // The pointer must be taken before the move. It stays valid as long as `temporary` keeps the
      // shape, so the caller must hold that vector while it uses the result.
      internal.push_back(item.get());
      temporary.push_back(std::move(item));
    }
  return internal;
}

void CExportWriter::WriteFlattened(const CPieceRefs& shapes, bool markers) {
  CShapeFlattener flattener;
  for (const CPieceElement* s : shapes) {
    // The flattener is shared by all shapes; without the reset the primitives of earlier shapes
    // would be written again with each later one.
    flattener.Reset();
    if (markers) {
      flattener.AddPointMarker(s, m_pattern);
    } else {
      flattener.AddType43(s, m_pattern);
    }
    WritePrimitives(flattener);
  }
}

void CExportWriter::StartBlock(const CExportPiece& piece, const std::string& name) {
  const CBoundBox& box = piece.m_layerPiece->GetBox();
  m_origin = {box.xmin, box.ymin};
  m_inserts.push_back({piece.m_layer, name, box.xmin, box.ymin});
}

bool CExportWriter::AssembleOutline(const CExportPiece& piece, const CIntArray& ids, CExportVertexArray& out) {
  out.clear();
  for (int i = 0; i < ids.GetSize(); ++i) {
    const int32_t g = ids.GetAt(i);
    const CExportLine* line = piece.m_elementLines.FindByElement(std::abs(g));
    if (line == nullptr) return false;
    // A line taken backwards (a negative id) is read from its end.
    const CExportVertexArray& v = line->m_vertices;
    if (v.empty()) continue;
    const bool backwards = g < 0;
    // The first line with vertices is taken whole, also when empty lines came before it.
    if (i == 0 || out.empty()) {
      if (backwards)
        out.assign(v.rbegin(), v.rend());
      else
        out.assign(v.begin(), v.end());
      continue;
    }
    // The junction is the chain's last vertex already: it only passes its notch on.
    const ExportVertex& first = backwards ? v.back() : v.front();
    // Only the code, depth and angle are taken over; the position stays that of the vertex already
    // in the chain. Any other code at the junction leaves the chain's vertex as it was.
    if (first.code == kVertexNotchTurn) {
      out.back().code = kVertexNotchTurn;
      out.back().depth = first.depth;
      out.back().angle = first.angle;
    }
    if (backwards)
      out.insert(out.end(), v.rbegin() + 1, v.rend());
    else
      out.insert(out.end(), v.begin() + 1, v.end());
  }
  // The chain closes on its first point, so a notch marked at the end of the last line belongs to
  // the start vertex as well.
  if (!out.empty() && out.back().code == kVertexNotchTurn) {
    out.front().code = kVertexNotchTurn;
    out.front().depth = out.back().depth;
    out.front().angle = out.back().angle;
  }
  return true;
}

std::vector<std::unique_ptr<CShape>> CExportWriter::SymbolItemShapes(const CShape* symbol) {
  std::vector<std::unique_ptr<CShape>> out;
  ShapeGeometry g;
  if (!g.Load(symbol) || g.type != kGeomSymbol || !g.second) return out;
  const uint8_t* rec = g.Record();
  const int form = rec[SymbolRec::kStyle];
  if (form != 2 && form != 3) return out;
  const int count = std::clamp<int>(RecI16(rec, SymbolRec::kCount), 0, int(SymbolRec::kMaxElements));
  for (int i = 0; i < count; ++i) {
    const uint8_t* item = rec + SymbolRec::kElements + SymElem::kSize * size_t(i);
    // Sign and hundreds are stripped from the stored type: -203 gives kind 3.
    const int16_t kind = int16_t(std::abs(RecI16(item, SymElem::kType)) % 100);
    float values[SymElem::kGeometryFloats];
    for (size_t k = 0; k < SymElem::kGeometryFloats; ++k) values[k] = RecF32(item, SymElem::kGeometry + 4 * k);
    int16_t countWord = RecI16(item, SymElem::kData);
    // The count goes to SetGeometry together with `values`, which has fixed room, so it is first
    // held to the most points an item can store.
    if (kind == kGeomSmoothCurve) countWord = std::clamp<int16_t>(countWord, 0, SymElem::kMaxCurvePoints);
    if (kind == kGeomPolyline) countWord = std::clamp<int16_t>(countWord, 0, SymElem::kMaxPolylinePoints);
    auto shape = std::make_unique<CShape>();
    // An item whose geometry is refused is left out, so the result can be shorter than the stored
    // count.
    if (shape->SetGeometry(kind, values, &countWord) == 0) out.push_back(std::move(shape));
  }
  return out;
}

std::vector<FPoint> CExportWriter::PrimitivePoints(const COutputPrimitive& p) {
  const int16_t kind = PrimitiveGeometryKind(p.kind);
  const int count = p.Count();
  std::vector<FPoint> out;
  if (kind == kGeomArc) return ExportArcPoints(p.values);
  if (kind == kGeomSmoothCurve && count > 0) {
    // Room for 8 points per interval plus the last one: 5 control points give 4 * 8 + 1 = 33. The
    // list is then cut to the number really produced, or to nothing when smoothing fails.
    out.resize(size_t(count - 1) * (1u << kPrimitiveCurveLevel) + 1);
    int got = 0;
    if (SmoothCurve(kPrimitiveCurveLevel, reinterpret_cast<const FPoint*>(p.values), count, out.data(), &got) != 0)
      got = 0;
    out.resize(size_t(got));
  } else if (kind == kGeomPolyline) {
    for (int i = 0; i < count; ++i) out.push_back(p.Point(i));
  }
  return out;
}

bool CExportWriter::ReadText(const CShape* shape, FPoint* at, float* height, float* angle, std::string* text) {
  ShapeGeometry g;
  // On false none of the outputs has been touched.
  if (!g.Load(shape) || !g.second || g.type != kGeomText) return false;
  const uint8_t* rec = g.Record();
  *at = {g.points[0], g.points[1]};
  *height = RecF32(rec, TextRec::kHeight);
  // The text is drawn at the sum of both angles; the import keeps the second one.
  *angle = RecF32(rec, TextRec::kAngle) + RecF32(rec, TextRec::kAngle2);
  *text = OneLine(FieldText(rec, TextRec::kText, TextRec::kTextRoom));
  return true;
}

bool CExportWriter::WriteShapeText(int layer, const CShape* shape) {
  FPoint at;
  float height = 0, angle = 0;
  std::string text;
  if (!ReadText(shape, &at, &height, &angle, &text)) return false;
  // Position and height are turned into file units, the angle is not. The position is relative to
  // m_origin, so this belongs after StartBlock of the same piece.
  m_dxf.Text(layer, At(at), height * m_scale, angle, text);
  return true;
}

float CExportWriter::GrainAngle(const FPoint& a, const FPoint& b) {
  float radians = 0;
  CalcSegmentAngle(a, b, &radians);
  return float(radians * 180 / 3.14159265358979);
}

FPoint CExportWriter::BesideGrain(const FPoint& a, const FPoint& b, float d) {
  const FPoint m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l = std::sqrt(dx * dx + dy * dy);
  // Written as a negation so that a length that is not a number also ends here, besides the zero
  // length that would divide by zero.
  if (!(l > 0)) return m;
  // (-dy, dx) / l is the unit vector to the left. For a (0, 0), b (0, 10) and d 2 the middle is
  // (0, 5) and the result (-2, 5).
  return {float(m.x - d * dy / l), float(m.y + d * dx / l)};
}

std::string CExportWriter::TimeText(const char* format) const {
  struct tm local {};
  localtime_r(&m_clock, &local);
  char buf[64];
  // strftime returns 0 when the text does not fit, and the buffer's content is then undefined;
  // building the string from `n` gives an empty text in that case.
  const size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}
