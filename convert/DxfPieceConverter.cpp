/*
 * Turns the blocks collected by a DXF reader into pattern documents, where each size is an entry
 * of the piece table and each piece name a layer from 2 up. Convert takes over the reader's
 * settings, lists sizes and names, and then fills the caller's document or builds a series of
 * documents saved as numbered files. BuildDocument converts the current size first, because the
 * layers and partners it sets up guide the other sizes. Within a block the later steps look up
 * elements and points made by the earlier ones, so their order matters. Reader and document are
 * held as plain pointers and must stay alive while Convert runs.
 */
#include "convert/DxfPieceConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "convert/FileOptions.h"
#include "convert/PaOutline.h"
#include "exchange/GradeRuleFile.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"

// Taken by the position of a size in its document, starting over after the last colour.
const int32_t kDxfSizeColours[kDxfSizeColourCount] = {
    0x002AA5, 0x005500, 0x00008B, 0x2068FF, 0x008B8B, 0x009300, 0x8E8E38, 0xC07B7B, 0x5BADFF, 0x32CD32,
    0x71B33C, 0xD4FF7F, 0xC09E7D, 0xCBB0EE, 0x00D7FF, 0x00FFFF, 0x00FF00, 0xD0E040, 0xFFFFC0, 0x8CB4D2};

namespace {

// Tolerance per axis, so a square and not a circle around the point. Outlines and vertex kinds are
// compared in the file's own unit, notch positions after scaling.
constexpr float kNear = 0.005f;
// How far, per axis and after scaling, a notch may lie from the element that carries it.
constexpr float kNotchSearch = 0.05f;
constexpr size_t kPieceBlockBytes = 1194;
constexpr size_t kMarkBytes = 80;

bool Coincide(float ax, float ay, float bx, float by) {
  return std::fabs(ax - bx) < kNear && std::fabs(ay - by) < kNear;
}
bool Coincide(const FPoint& a, const FPoint& b) { return Coincide(a.x, a.y, b.x, b.y); }
bool SameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

void PutI16(uint8_t* b, size_t at, int16_t v) { std::memcpy(b + at, &v, 2); }
void PutI32(uint8_t* b, size_t at, int32_t v) { std::memcpy(b + at, &v, 4); }
void PutF32(uint8_t* b, size_t at, float v) { std::memcpy(b + at, &v, 4); }
// Cuts the text at `max` bytes and writes no terminator: the buffers passed here start zeroed, and
// that ends the text.
void PutText(uint8_t* b, size_t at, const CString& s, size_t max) {
  std::memcpy(b + at, s.GetString(), std::min(static_cast<size_t>(s.GetLength()), max));
}

std::vector<FPoint> PointsOf(const DxfPolyline& line) {
  std::vector<FPoint> p;
  for (const DxfVertex& v : line.vertices) p.push_back({v.x, v.y});
  return p;
}

// The foot of p on the point list taken as a polyline and its distance.
struct Foot {
  FPoint at{0, 0};
  double distance = 1e30;
};
Foot NearestOnPolyline(const std::vector<FPoint>& q, const FPoint& p) {
  Foot best;
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    const double dx = q[i + 1].x - q[i].x, dy = q[i + 1].y - q[i].y, len2 = dx * dx + dy * dy;
    // The parameter of the perpendicular foot, 0 at the segment's start and 1 at its end; the
    // clamp below keeps the foot on the segment. A segment of zero length takes its start point
    // instead of dividing by zero.
    double t = len2 > 0 ? ((p.x - q[i].x) * dx + (p.y - q[i].y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const FPoint f{static_cast<float>(q[i].x + t * dx), static_cast<float>(q[i].y + t * dy)};
    const double d = std::hypot(p.x - f.x, p.y - f.y);
    if (d < best.distance) best = {f, d};
  }
  return best;
}
// The stored points of a line or curve (a curve's trim cell left out).
std::vector<FPoint> StoredPoints(const CShape& shape) {
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  std::vector<FPoint> out;
  if (shape.CopyPoints(&type, &points, &second) != 0 || points == nullptr) return out;
  int n = 0;
  if (type == kGeomLine) n = 2;
  else if (type == kGeomSmoothCurve && second != nullptr) n = *static_cast<const int16_t*>(second);
  for (int i = 0; i < n; ++i) out.push_back({points[2 * i], points[2 * i + 1]});
  FreeMem(points);
  FreeMem(second);
  return out;
}

// Any value of 0 or less turns the other way: {1, 0} becomes {0, 1} for 1 and {0, -1} for -1.
FPoint Turned(const FPoint& v, int quarter) {  // v turned by quarter * 90 degrees
  return quarter > 0 ? FPoint{-v.y, v.x} : FPoint{v.y, -v.x};
}

}  // namespace

CDxfPieceConverter::CDxfPieceConverter() = default;
CDxfPieceConverter::~CDxfPieceConverter() = default;

// Keeps the message for the caller and shows it; the methods that call this then return their
// failure value.
void CDxfPieceConverter::Fail(const std::string& message) {
  m_failure = message;
  AfxMessageBox(message.c_str(), MB_OK);
}

// ---- settings, sizes and pieces

void CDxfPieceConverter::TakeSettings(CDxfFileReader& reader) {
  // Kept because BuildDocument and AddGradeRules go back to the reader for its blocks and rules.
  m_reader = &reader;
  m_options = reader.m_options;
  m_layers = reader.m_layers;
  m_curvePoints = reader.m_curvePoints;
  m_outlineMode = reader.m_curveMode;
  m_importType = reader.m_importType;
  // One factor for ratio and unit together. Lengths such as radii, text heights and grade offsets
  // are multiplied by it directly; angles are not.
  m_scale = reader.m_sizeRatio * DxfUnitFactor(reader.m_unit);
  // The import dialog's split angle decides corners; without one the dialog's default.
  m_cornerAngle = reader.m_splitAngle > 0 && reader.m_splitAngle < 180 ? reader.m_splitAngle : kDefaultCornerAngle;
  m_splitByPieces = reader.m_convertByPiece;
  m_piecesPerFile = reader.m_piecesPerFile;
  m_splitBySizes = reader.m_convertBySize;
  m_sizesPerFile = reader.m_sizesPerFile;
  // The group size is the step of the loop in Convert: 0 would never advance, and a negative
  // number would become a huge unsigned step.
  if (m_splitByPieces == 1 && m_piecesPerFile < 1) m_piecesPerFile = 1;
  if (m_splitBySizes == 1 && m_sizesPerFile < 1) m_sizesPerFile = 1;
  m_path = reader.m_fileName.GetString();
  const FileOptionsBlock words = ReadFileOptions();
  m_baseSizeOnly = words.words[FileOptionsBlock::kDxfBaseSizeOnly];
  m_noIntersections = words.words[FileOptionsBlock::kDxfNoIntersections];
}

// Fills m_sizes and sets m_buildingIndex, the one-based place of the building size. On return the
// list has at least one name and the index lies within it; BuildPieceNames and Convert subtract 1
// without a check.
void CDxfPieceConverter::BuildSizeList(CDxfFileReader& reader) {
  m_sizes.clear();
  m_buildingIndex = 0;
  const CDxfRuleReader& rules = reader.RuleReader();
  const CString& fileSample = reader.m_sampleSize;
  auto indexOf = [&](const CString& name, size_t limit) -> int {
    for (size_t i = 0; i < std::min(limit, m_sizes.size()); ++i)
      if (SameName(m_sizes[i], name)) return static_cast<int>(i) + 1;
    return 0;
  };
  // With at most one size in the rule file, the sizes come from the blocks in file order, without
  // repeats and ignoring case. Blocks of sizes S, M, m and L with sample M give S, M, L and index
  // 2.
  if (rules.m_sizeCount <= 1) {
    for (int i = 0; i < reader.GetPieceCount(); ++i) {
      const CString& size = reader.GetPiece(i)->m_sizeName;
      if (size.GetLength() == 0 || indexOf(size, m_sizes.size()) != 0) continue;
      m_sizes.push_back(size);
      if (fileSample.GetLength() != 0 && SameName(fileSample, size)) m_buildingIndex = static_cast<int>(m_sizes.size());
    }
    if (fileSample.GetLength() == 0) m_buildingIndex = 1;
    if (m_sizes.empty()) m_sizes.push_back("None");
    // The sample size is named but no block has it. It goes in front so that the document still
    // gets its entry: S and L with sample M become M, S, L.
    if (m_buildingIndex == 0) {
      m_sizes.insert(m_sizes.begin(), fileSample);
      m_buildingIndex = 1;
    }
    return;
  }
  m_sizes = rules.m_sizeNames;
  const bool ruleSample = rules.m_sampleSize.GetLength() != 0;
  // The rule file's sample size goes before the one in the DXF file. If the chosen name is not in
  // the list it is put in front, and the index becomes 1 at the end.
  const CString building = ruleSample ? rules.m_sampleSize : fileSample;
  if (building.GetLength() != 0) {
    m_buildingIndex = indexOf(building, ruleSample ? static_cast<size_t>(rules.m_sizeCount) : m_sizes.size());
    if (m_buildingIndex == 0) m_sizes.insert(m_sizes.begin(), building);
  }
  // A rule file that announces sizes it does not list still gives one size.
  if (m_sizes.empty()) m_sizes.push_back("None");
  if (m_buildingIndex == 0) m_buildingIndex = 1;
}

// Names of the building size come first, then those found only in other sizes. Blocks without a
// name are left out, though BuildDocument still converts them when its plan lists no pieces.
void CDxfPieceConverter::BuildPieceNames(CDxfFileReader& reader) {
  m_pieceNames.clear();
  const CString& building = m_sizes[static_cast<size_t>(m_buildingIndex - 1)];
  for (int i = 0; i < reader.GetPieceCount(); ++i) {
    const CDxfBlock& b = *reader.GetPiece(i);
    if (b.m_pieceName.GetLength() != 0 && SameName(b.m_sizeName, building)) m_pieceNames.push_back(b.m_pieceName);
  }
  for (int i = 0; i < reader.GetPieceCount(); ++i) {
    const CDxfBlock& b = *reader.GetPiece(i);
    if (b.m_pieceName.GetLength() == 0) continue;
    if (std::none_of(m_pieceNames.begin(), m_pieceNames.end(), [&](const CString& n) { return SameName(n, b.m_pieceName); }))
      m_pieceNames.push_back(b.m_pieceName);
  }
}

bool CDxfPieceConverter::HasPiece(const DocPlan& plan, const CString& name) const {
  // An empty list stands for all pieces, which is how the unsplit plan and the plans by size leave
  // it.
  if (plan.pieces.empty()) return true;
  return std::any_of(plan.pieces.begin(), plan.pieces.end(), [&](const CString& n) { return SameName(n, name); });
}

// ---- the driver

int16_t CDxfPieceConverter::Convert(CDxfFileReader& reader, CPatternData& data) {
  // Results of an earlier run are dropped first, so the failure text, notes and file list belong
  // to this call alone. 0 is success and 1 failure.
  m_failure.clear();
  m_writtenFiles.clear();
  m_outputFolder.clear();
  m_notes.clear();
  TakeSettings(reader);
  if (reader.GetPieceCount() == 0) {
    // An empty document would pass for an import: say there was nothing to take.
    Fail("file " + m_path + " holds no pieces: there is nothing to import");
    return 1;
  }
  BuildSizeList(reader);
  BuildPieceNames(reader);
  const CString building = m_sizes[static_cast<size_t>(m_buildingIndex - 1)];

  // A split flag counts only at exactly 1, and with both at 1 the split by sizes wins. If neither
  // is 1 but one is nonzero, the call fails with a message that is stored but not shown.
  if (m_splitBySizes != 1 && m_splitByPieces != 1) {
    if (m_splitBySizes != 0 || m_splitByPieces != 0) {
      m_failure = "no conversion for these split settings";
      return 1;
    }
    DocPlan plan;
    for (size_t i = 0; i < m_sizes.size(); ++i) plan.sizes.push_back(static_cast<int>(i));
    plan.building = building;
    BuildDocument(data, plan);
    return 0;
  }

  const bool bySizes = m_splitBySizes == 1;
  if (!bySizes && m_pieceNames.empty()) {
    // No named piece to put into a file: say so rather than leave an empty document.
    Fail("file " + m_path + " has no named pieces to convert");
    return 1;
  }
  if (!MakeOutputFolder()) return 1;
  // The caller's document takes the first group and this one is reused for all later groups, so on
  // return `data` holds the content of file 1.
  CPatternData second;
  // BuildDocument does not classify vertices for a size group, because its current entry is the
  // group's first size and need not be the building size. It is done here, while the building
  // blocks of the whole file are at hand.
  if (bySizes) {
    // Every block's vertices once, each against the first building block of its name.
    std::vector<CDxfBlockPiece*> bases;
    for (int i = 0; i < reader.GetPieceCount(); ++i)
      if (SameName(reader.GetPiece(i)->m_sizeName, building)) bases.push_back(reader.GetPiece(i));
    for (int i = 0; i < reader.GetPieceCount(); ++i) {
      CDxfBlockPiece* b = reader.GetPiece(i);
      const CDxfBlock* partner = nullptr;
      if (!SameName(b->m_sizeName, building))
        for (CDxfBlockPiece* base : bases)
          if (SameName(base->m_pieceName, b->m_pieceName)) {
            partner = base;
            break;
          }
      ClassifyVertices(*b, partner);
    }
  }
  const size_t total = bySizes ? m_sizes.size() : m_pieceNames.size();
  const size_t group = static_cast<size_t>(bySizes ? m_sizesPerFile : m_piecesPerFile);
  int n = 1;
  // Seven sizes at three per file give k = 0, 3, 6, so files 1 and 2 hold three sizes each and
  // file 3 the last one.
  for (size_t k = 0; k < total; k += group, ++n) {
    CPatternData& d = k == 0 ? data : second;
    DocPlan plan;
    plan.sizeGroup = bySizes;
    plan.grade = !bySizes;
    if (bySizes) {
      for (size_t i = k; i < std::min(total, k + group); ++i) plan.sizes.push_back(static_cast<int>(i));
      plan.building = m_sizes[static_cast<size_t>(plan.sizes.front())];
    } else {
      for (size_t i = 0; i < m_sizes.size(); ++i) plan.sizes.push_back(static_cast<int>(i));
      for (size_t i = k; i < std::min(total, k + group); ++i) plan.pieces.push_back(m_pieceNames[i]);
      plan.building = building;
    }
    BuildDocument(d, plan);
    // A failed save ends the run; files saved before it stay on disk and in m_writtenFiles.
    if (!SaveDocument(d, n)) return 1;
  }
  return 0;
}

// Empties the document and fills it for one plan: table entries for the sizes, then the blocks of
// the current size, then those of the others. Grade rules are made only when the plan asks for
// them, which is the split by pieces.
void CDxfPieceConverter::BuildDocument(CPatternData& d, const DocPlan& plan) {
  m_doc = &d;
  d.Clear();
  d.SetAutoAttach(m_noIntersections == 1 ? 0 : 1);
  PatternDesignInfo& info = d.GetDesignInfo();
  std::memset(info.m_styleName, 0, sizeof info.m_styleName);
  std::memset(info.m_author, 0, sizeof info.m_author);
  // The limits leave the last byte of each zeroed field untouched, so a name that is cut is still
  // terminated.
  std::strncpy(info.m_styleName, m_reader->m_styleName.GetString(), std::min<size_t>(31, sizeof info.m_styleName - 1));
  std::strncpy(info.m_author, m_reader->m_author.GetString(), std::min<size_t>(31, sizeof info.m_author - 1));

  CPieceTable& table = d.GetPieceTable();
  int32_t current = 0;
  for (size_t i = 0; i < plan.sizes.size(); ++i) {
    const CString& name = m_sizes[static_cast<size_t>(plan.sizes[i])];
    const int32_t id = d.AddPiece(name);
    table.SetPieceColor(id, kDxfSizeColours[i % kDxfSizeColourCount]);
    table.SetPieceShown(id, 1);
    table.SetPieceChecked(id, 1);
    d.GetSizeTable().AppendRow(name.GetLength(), name);
    if (current == 0 && SameName(name, plan.building)) current = id;
  }
  // A size group always works from its first entry; the other plans fall back to it when the
  // building name is not among their sizes. Positions in the table count from 1.
  if (plan.sizeGroup || current == 0) current = table.GetPieceIdAt(1);
  table.SetCurrentPiece(current);
  table.SetSizeRange(0, 0);
  table.SetPieceFilter(0);
  CString building;
  table.GetPieceName(current, building);
  // Layer 1 gets no block: the pieces start at layer 2, and AlignSizes counts from there too.
  d.AddPieceToLayer(current, 1);

  m_layerNames.clear();
  m_partners.clear();
  const int count = m_reader->GetPieceCount();
  for (int i = 0; i < count; ++i) {
    CDxfBlockPiece& b = *m_reader->GetPiece(i);
    if (!SameName(b.m_sizeName, building) || !HasPiece(plan, b.m_pieceName)) continue;
    m_layerNames.push_back(b.m_pieceName);
    m_partners.push_back(&b);
    // Taken after the push_back, so the first piece gets layer 2. The search for the other sizes
    // below adds 2 to a zero-based place and must arrive at the same number.
    const int32_t layer = static_cast<int32_t>(m_layerNames.size()) + 1;
    d.AddPieceToLayer(current, layer);
    // Base blocks get their vertex kinds in this pass, before the blocks of other sizes copy them
    // in the next one.
    if (!plan.sizeGroup) ClassifyVertices(b, nullptr);
    ConvertBasePiece(current, layer, b, plan.grade ? 1 : 0);
  }
  // A size group ignores the base-size-only option, which would leave just the first size in each
  // file.
  if (m_baseSizeOnly == 0 || plan.sizeGroup) {
    for (int pos = 1; pos <= table.GetPieceCount(); ++pos) {
      const int32_t w = table.GetPieceIdAt(pos);
      if (w <= 0 || w == current) continue;
      CString wName;
      table.GetPieceName(w, wName);
      for (int i = 0; i < count; ++i) {
        CDxfBlockPiece& b = *m_reader->GetPiece(i);
        if (!SameName(b.m_sizeName, wName) || !HasPiece(plan, b.m_pieceName)) continue;
        auto at = std::find_if(m_layerNames.begin(), m_layerNames.end(), [&](const CString& n) { return SameName(n, b.m_pieceName); });
        // A piece the current size lacks gets the next layer. It has no partner, so its vertices
        // are judged on their own and no attributes are filled in.
        if (at == m_layerNames.end()) at = m_layerNames.insert(m_layerNames.end(), b.m_pieceName);
        const int32_t layer = static_cast<int32_t>(at - m_layerNames.begin()) + 2;
        CDxfBlockPiece* partner = nullptr;
        for (CDxfBlockPiece* p : m_partners)
          if (SameName(p->m_pieceName, b.m_pieceName)) {
            partner = p;
            break;
          }
        d.AddPieceToLayer(w, layer);
        if (!plan.sizeGroup) ClassifyVertices(b, partner);
        ConvertSizePiece(w, layer, partner, b);
      }
    }
  }
  CNamedValueList& values = d.GetNamedValues();
  for (int i = 0; i < 50; ++i) {
    CNamedValue item;
    item.value = 0xFFFFFF;
    values.Add(item);
  }
  // Aligning comes before arranging, because arranging measures the common box of all sizes on a
  // layer, and aligning changes that box.
  if (m_options.alignSizes == 1) AlignSizes();
  if (m_options.rearrange != 0) ArrangeLayers();
}

// ---- output files

bool CDxfPieceConverter::MakeOutputFolder() {
  // The title is the file name without folder and last extension: "in/shirt.v2.dxf" gives
  // "shirt.v2". A name without a dot gives an empty title and fails below.
  const size_t slash = m_path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  m_title = dot == std::string::npos ? std::string() : name.substr(0, dot);
  if (m_title.empty() || m_title == "." || m_title == "..") {
    Fail("file " + m_path + " has no title for its output folder");
    return false;
  }
  const std::string data = g_folders.Path(CDataFolders::kData);
  std::error_code ec;
  std::string folder = data + "/" + m_title;
  // Takes the first free name of title, title_1, title_2 and so on, so that the files of an
  // earlier import are not overwritten.
  for (int k = 1; std::filesystem::exists(folder, ec); ++k) folder = data + "/" + m_title + "_" + std::to_string(k);
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    Fail("folder " + folder + " could not be made");
    return false;
  }
  m_outputFolder = folder + "/";
  return true;
}

bool CDxfPieceConverter::SaveDocument(CPatternData& d, int n) {
  char file[64];
  // File names repeat the title, such as "shirt_1.PAC" for the first group; m_outputFolder already
  // ends with a slash.
  std::snprintf(file, sizeof file, "_%d.PAC", n);
  const std::string path = m_outputFolder + m_title + file;
  // SaveFile writes a temporary file and renames it into place: no half file.
  if (d.SaveFile(path.c_str()) == 1) {
    Fail("file " + path + " failed to save");
    return false;
  }
  m_writtenFiles.push_back(path);
  return true;
}

// ---- point kinds and outlines

void CDxfPieceConverter::ClassifyVertices(CDxfBlock& block, const CDxfBlock* partner) {
  // Vertex kinds are flags that decide where AddPolyline cuts an outline into elements. They come
  // from marked points first, then from a default, and last from grade labels, corner angles or
  // the partner block of the building size.
  bool turnMarks = false, notches = false;
  for (auto& line : block.m_polylines) {
    for (DxfVertex& v : line->vertices) {
      for (const DxfPointRecord& p : block.m_points) {
        if (!Coincide(v.x, v.y, p.x, p.y)) continue;
        if (p.layer == Layer(kLayerTurnPoints)) v.kind |= kDxfTurnPoint, turnMarks = true;
        if (p.layer == Layer(kLayerCurvePoints)) v.kind |= kDxfCurvePoint;
        if (p.layer == Layer(kLayerNotches)) v.kind |= kDxfNotchPoint, notches = true;
      }
      for (const FPoint& t : block.m_turnPoints)
        if (Coincide(v.x, v.y, t.x, t.y)) v.kind |= kDxfTurnPoint, turnMarks = true;
    }
    // If the file marks turn points, an unmarked vertex is a curve point; without such marks each
    // vertex is taken as a turn. The flag carries over from the polylines already handled to the
    // next ones.
    for (DxfVertex& v : line->vertices)
      if (v.kind == 0) v.kind = turnMarks ? kDxfCurvePoint : kDxfTurnPoint;
    // Runs after the default, so a vertex touched only by a notch record keeps its curve or turn
    // kind beside the notch flag.
    for (DxfVertex& v : line->vertices)
      for (const DxfNotchRecord& n : block.m_notches)
        if (Coincide(v.x, v.y, n.x, n.y)) v.kind |= kDxfNotchPoint, notches = true;
  }
  // Turns flat corners into curve points. With a corner angle of 30, a vertex of 160 degrees
  // exceeds 150 and becomes a curve point, while one of 140 stays a turn. First and last vertices
  // and those with curve or notch flags are not touched.
  auto angleRule = [&]() {
    for (auto& line : block.m_polylines) {
      auto& q = line->vertices;
      for (size_t i = 1; i + 1 < q.size(); ++i) {
        if (q[i].kind != 0 && q[i].kind != kDxfTurnPoint) continue;
        const double a = GetVertexAngle(q[i - 1].x, q[i - 1].y, q[i].x, q[i].y, q[i + 1].x, q[i + 1].y) * 180.0 / M_PI;
        if (a > 180.0 - m_cornerAngle) q[i].kind = kDxfCurvePoint;
      }
    }
  };
  if (partner == nullptr) {
    // With the curve point setting on, the marks in the file decide and no angle is measured.
    if (m_curvePoints != 0) return;
    // Graded points are corners: inner vertices without a rule label become curve points and keep
    // their notch flag. If that changed anything, the angle rule is skipped.
    if (!block.m_ruleLabels.empty()) {
      bool changed = false;
      for (auto& line : block.m_polylines) {
        auto& q = line->vertices;
        if (q.size() < 3) continue;
        for (size_t i = 1; i + 1 < q.size(); ++i) {
          const bool ruled = std::any_of(block.m_ruleLabels.begin(), block.m_ruleLabels.end(),
                                         [&](const DxfTextRecord& t) { return Coincide(q[i].x, q[i].y, t.x, t.y); });
          if (ruled) continue;
          const int16_t kind = static_cast<int16_t>((q[i].kind & ~kDxfTurnPoint) | kDxfCurvePoint);
          changed |= kind != q[i].kind;
          q[i].kind = kind;
        }
      }
      if (changed) return;
    }
    angleRule();
    return;
  }
  // The block has notches of its own and the file's marks are to be used, so the kinds found above
  // stay.
  if (m_curvePoints != 0 && notches) return;
  // With equal polyline and vertex counts the partner's kinds are copied, so that each size is cut
  // at the same vertices into matching elements. If only the vertex counts differ, the block keeps
  // its own kinds.
  if (block.m_polylines.size() == partner->m_polylines.size()) {
    for (size_t i = 0; i < block.m_polylines.size(); ++i)
      if (block.m_polylines[i]->vertices.size() != partner->m_polylines[i]->vertices.size()) return;
    for (size_t i = 0; i < block.m_polylines.size(); ++i)
      for (size_t j = 0; j < block.m_polylines[i]->vertices.size(); ++j)
        block.m_polylines[i]->vertices[j].kind = partner->m_polylines[i]->vertices[j].kind;
  } else if (m_curvePoints == 0) {
    angleRule();
  }
}

// Links the candidates end to end into a closed ring. The chain holds one-based numbers, negative
// for a candidate run backwards, which a zero-based index could not express for the first. Returns
// 0 with an orientation of 1 or -1, or 1 with an empty chain when no ring is found.
int16_t CDxfPieceConverter::ChainOutline(const std::vector<std::vector<FPoint>>& c, std::vector<int>& chain,
                                         int& orientation) {
  chain.clear();
  orientation = 0;
  if (c.empty()) return 1;
  for (const auto& points : c)
    if (points.empty()) return 1;
  if (c.size() == 1) {
    // A single candidate must close on itself and have at least five points, the repeated closing
    // point included; a closed quadrilateral just meets this.
    if (c[0].size() <= 4 || !Coincide(c[0].front(), c[0].back())) return 1;
    chain.push_back(1);
  } else {
    std::vector<bool> used(c.size(), false);
    used[0] = true;
    chain.push_back(1);
    FPoint end = c[0].back();
    // Starts with the first candidate as drawn and adds the first unused one that touches the open
    // end. If the second is drawn the other way round, the chain begins 1, -2. A gap wider than
    // kNear on either axis ends the search.
    while (!Coincide(end, c[0].front())) {
      int found = 0;
      for (size_t i = 0; i < c.size() && found == 0; ++i) {
        if (used[i]) continue;
        if (Coincide(c[i].front(), end)) found = static_cast<int>(i) + 1, end = c[i].back();
        else if (Coincide(c[i].back(), end)) found = -(static_cast<int>(i) + 1), end = c[i].front();
      }
      if (found == 0) {
        chain.clear();
        return 1;
      }
      used[static_cast<size_t>(std::abs(found) - 1)] = true;
      chain.push_back(found);
    }
  }
  std::vector<FPoint> polygon;
  for (size_t k = 0; k < chain.size(); ++k) {
    std::vector<FPoint> p = c[static_cast<size_t>(std::abs(chain[k]) - 1)];
    if (chain[k] < 0) std::reverse(p.begin(), p.end());
    // The next candidate starts at this same point, so it is dropped here to keep it from
    // appearing twice.
    if (k + 1 < chain.size()) p.pop_back();
    polygon.insert(polygon.end(), p.begin(), p.end());
  }
  float area = 0;
  int turn = 0;
  CalcPolygonArea(polygon.data(), static_cast<int>(polygon.size()), &area, &turn);
  orientation = turn < 0 ? -1 : 1;
  return 0;
}

// ---- elements of a block

int32_t CDxfPieceConverter::AddShape(int32_t entry, int32_t layer, const CShape& shape) {
  // Returns what AddElement returns; the callers that check it take a value above 0 as success.
  return m_doc->AddElement(entry, layer, m_doc->GetMaxElementNumber() + 1, shape);
}

// Returns the number of the new element, or 0 when it could not be made. A nonzero link is
// attached with an empty record.
int32_t CDxfPieceConverter::AddLine(int32_t entry, int32_t layer, const DxfLineRecord& line, int16_t link) {
  const FPoint a = Scaled(line.x1, line.y1), b = Scaled(line.x2, line.y2);
  const float p[4] = {a.x, a.y, b.x, b.y};
  const int16_t count = 2;
  CShape shape;
  if (shape.SetGeometry(kGeomLine, p, &count) != 0) return 0;
  if (link != 0) {
    uint8_t record[56] = {};
    shape.SetLink(link, record);
  }
  // AddShape works out the same number for itself, so nothing may be added to the document between
  // these two lines.
  const int32_t number = m_doc->GetMaxElementNumber() + 1;
  return AddShape(entry, layer, shape) > 0 ? number : 0;
}

// Returns the numbers of the elements made, in drawing order, leaving out those that failed.
// ConvertBlock builds its outline lists from them.
std::vector<int32_t> CDxfPieceConverter::AddPolyline(int32_t entry, int32_t layer, const DxfPolyline& line,
                                                     int16_t link) {
  std::vector<int32_t> numbers;
  const auto& q = line.vertices;
  auto make = [&](size_t from, size_t to) {
    std::vector<float> p;
    for (size_t i = from; i <= to; ++i) {
      const FPoint s = Scaled(q[i].x, q[i].y);
      p.push_back(s.x), p.push_back(s.y);
    }
    const int16_t count = static_cast<int16_t>(to - from + 1);
    // Two points make a straight line even when curves are asked for; three or more make a curve.
    const int16_t type = count == 2 ? kGeomLine : kGeomSmoothCurve;
    if (type == kGeomSmoothCurve) p.push_back(0), p.push_back(0);  // the trim cell
    CShape shape;
    if (shape.SetGeometry(type, p.data(), &count) != 0) return;
    if (link != 0) {
      uint8_t record[56] = {};
      shape.SetLink(link, record);
    }
    const int32_t number = m_doc->GetMaxElementNumber() + 1;
    if (AddShape(entry, layer, shape) > 0) numbers.push_back(number);
  };
  if (q.size() < 2) return numbers;
  // Curve mode cuts at turn points, and neighbours share the cut vertex: six vertices with a turn
  // at index 2 give curves over 0 to 2 and 2 to 5. Otherwise each pair of neighbours becomes a
  // line, five for the same six vertices.
  if (m_outlineMode != 0) {
    size_t from = 0;
    for (size_t i = 1; i < q.size(); ++i)
      if (i + 1 == q.size() || (q[i].kind & kDxfTurnPoint) != 0) make(from, i), from = i;
  } else {
    for (size_t i = 0; i + 1 < q.size(); ++i) make(i, i + 1);
  }
  return numbers;
}

void CDxfPieceConverter::ConvertBasePiece(int32_t entry, int32_t layer, CDxfBlockPiece& block, int16_t grade) {
  ConvertBlock(entry, layer, block, true, grade);
}

// Fills gaps from the building size's block: annotation and category only if empty, the insert
// point only if both coordinates are 0, the quantity in any case. The values are written into the
// reader's block itself.
void CDxfPieceConverter::ConvertSizePiece(int32_t entry, int32_t layer, const CDxfBlockPiece* partner,
                                          CDxfBlockPiece& block) {
  if (partner != nullptr) {
    if (block.m_annotation.GetLength() == 0) block.m_annotation = partner->m_annotation;
    block.m_quantity = partner->m_quantity;
    if (block.m_category.GetLength() == 0) block.m_category = partner->m_category;
    if (block.m_insertX == 0 && block.m_insertY == 0) {
      block.m_insertX = partner->m_insertX;
      block.m_insertY = partner->m_insertY;
    }
  }
  ConvertBlock(entry, layer, block, false, 0);
}

// Puts one block on one layer of one size. `base` marks a block of the current size; grade rules
// need that and a `grade` of 1.
void CDxfPieceConverter::ConvertBlock(int32_t entry, int32_t layer, CDxfBlockPiece& block, bool base, int16_t grade) {
  const bool tiip = m_importType == kDxfImportTiip;
  if (block.m_box.IsEmpty()) block.ComputeBounds();
  AddPieceAttributes(entry, layer, block, block.m_box);

  // The two outlines: the polylines then the lines on each outline layer, chained.
  struct Outline {
    std::vector<std::pair<int, size_t>> members;  // (0 polyline / 1 line, index)
    std::vector<int> chain;
    int orientation = 0;
    bool made = false;
  };
  auto gather = [&](int32_t onLayer) {
    Outline o;
    std::vector<std::vector<FPoint>> candidates;
    for (size_t i = 0; i < block.m_polylines.size(); ++i)
      if (block.m_polylines[i]->layer == onLayer) o.members.push_back({0, i}), candidates.push_back(PointsOf(*block.m_polylines[i]));
    for (size_t i = 0; i < block.m_lines.size(); ++i)
      if (block.m_lines[i].layer == onLayer) {
        const DxfLineRecord& l = block.m_lines[i];
        o.members.push_back({1, i});
        candidates.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
      }
    // The chain's numbers refer to `members`, so both lists must be filled in step, polylines
    // first and then lines.
    o.made = ChainOutline(candidates, o.chain, o.orientation) == 0;
    return o;
  };
  Outline cut = gather(Layer(tiip ? kLayerTiipBoundary : kLayerBoundary));
  Outline sew = gather(Layer(tiip ? kLayerTiipSewLine : kLayerSewLine));
  std::vector<bool> usedPolyline(block.m_polylines.size(), false), usedLine(block.m_lines.size(), false);
  // Creates the elements of a ring and returns their signed numbers in ring order. The members are
  // marked as used, so that the loops for loose elements below pass over them.
  auto makeOutline = [&](Outline& o, int16_t link) {
    CIntArray ids;
    if (!o.made) return ids;
    for (const auto& [kind, index] : o.members) (kind == 0 ? usedPolyline : usedLine)[index] = true;
    std::vector<int32_t> list;
    for (int entryNumber : o.chain) {
      const auto& [kind, index] = o.members[static_cast<size_t>(std::abs(entryNumber) - 1)];
      std::vector<int32_t> made;
      if (kind == 1) {
        const int32_t n = AddLine(entry, layer, block.m_lines[index], link);
        if (n > 0) made.push_back(n);
      } else {
        made = AddPolyline(entry, layer, *block.m_polylines[index], link);
      }
      // A candidate run backwards needs both steps: elements 10, 11, 12 enter the list as -12,
      // -11, -10.
      if (entryNumber < 0) std::reverse(made.begin(), made.end());
      for (int32_t n : made) list.push_back(entryNumber < 0 ? -n : n);
    }
    // Brings each ring to the same turning direction: 5, -6, 7 becomes -7, 6, -5. AddNotchMark
    // reads the side of a square notch from these signs.
    if (o.orientation < 0) {
      std::reverse(list.begin(), list.end());
      for (int32_t& n : list) n = -n;
    }
    for (int32_t n : list) ids.Add(n);
    return ids;
  };
  // The link of the cut line depends on whether there is a sewing line as well, so both rings are
  // searched before either is made.
  const bool both = cut.made && sew.made;
  const CIntArray cutIds = makeOutline(cut, both ? kLinkOutline : kLinkAttach);
  const CIntArray sewIds = makeOutline(sew, kLinkAttach);
  if (CLayerPiece* lp = m_doc->FindLayerPiece(entry, layer)) {
    // List 1 holds the sewing line when both rings exist and otherwise the only ring there is;
    // list 2 is set just for the cut line beside a sewing line.
    if (both) {
      lp->SetIdList(2, cutIds);
      lp->SetIdList(1, sewIds);
    } else if (cut.made) {
      lp->SetIdList(1, cutIds);
    } else if (sew.made) {
      lp->SetIdList(1, sewIds);
    }
  }

  // What belongs to no ring is added without a link, including the lines of an outline layer whose
  // ring did not close.
  for (size_t i = 0; i < block.m_polylines.size(); ++i)
    if (!usedPolyline[i]) AddPolyline(entry, layer, *block.m_polylines[i], 0);
  for (size_t i = 0; i < block.m_lines.size(); ++i)
    if (!usedLine[i]) AddLine(entry, layer, block.m_lines[i], 0);
  // Takes values already scaled; the angles pass through as they are. A full circle runs from 0 to
  // 360.
  auto addArc = [&](float cx, float cy, float r, float a0, float a1) {
    const float p[5] = {cx, cy, r, a0, a1};
    const int16_t count = 1;
    CShape shape;
    if (shape.SetGeometry(kGeomArc, p, &count) == 0) AddShape(entry, layer, shape);
  };
  for (const DxfArcRecord& a : block.m_arcs) {
    const FPoint c = Scaled(a.cx, a.cy);
    addArc(c.x, c.y, a.radius * m_scale, a.startAngle, a.endAngle);
  }
  const int16_t drill = Layer(tiip ? kLayerTiipDrillHoles : kLayerDrillHoles);
  for (const DxfPointRecord& p : block.m_points)
    if (p.layer == drill) {
      const FPoint c = Scaled(p.x, p.y);
      addArc(c.x, c.y, 1.0f, 0, 360);  // a fixed radius, whatever the file's unit
    }
  for (const DxfTextRecord& t : block.m_texts) {
    uint8_t rec[TextRec::kSize] = {};
    PutI16(rec, 0, 1);
    PutI16(rec, 2, 0);
    PutI16(rec, 4, 2);
    PutI16(rec, 6, 2);
    PutI32(rec, 8, 0);
    PutF32(rec, 12, t.angle);
    PutF32(rec, 16, t.height * m_scale);
    // The buffer is zeroed, so text shorter than the limit ends in zeros.
    PutText(rec, TextRec::kText, t.text, TextRec::kMaxText);
    const FPoint at = Scaled(t.x, t.y);
    const float p[2] = {at.x, at.y};
    CShape shape;
    if (shape.SetGeometry(kGeomText, p, rec) == 0) AddShape(entry, layer, shape);
  }
  // Notches come after the outlines because each looks for its host among the layer's elements and
  // for its side in the id lists. The layer piece is looked up afresh here.
  if (CLayerPiece* lp = m_doc->FindLayerPiece(entry, layer))
    for (const DxfNotchRecord& n : block.m_notches) AddNotchMark(*lp, n);
  // Must run after the elements are added and before the move below: the labels are matched to
  // points at the block's own scaled coordinates.
  if (base && grade == 1) AddGradeRules(entry, layer, block);
  // A piece moved beyond the coordinates a pattern holds would lose its arcs on the
  // next read: it stays where the block has it, and the import says so.
  const FPoint move = Scaled(block.m_insertX, block.m_insertY);
  // The box is in the file's unit, so its edges are scaled before the move is added. An empty box
  // leaves only the move itself to test.
  const CBoundBox& box = block.m_box;
  const float farthest = std::max({std::fabs(box.xmin * m_scale + move.x), std::fabs(box.xmax * m_scale + move.x),
                                   std::fabs(box.ymin * m_scale + move.y), std::fabs(box.ymax * m_scale + move.y)});
  const bool inRange = box.IsEmpty() ? std::fabs(move.x) <= kPlacementLimit && std::fabs(move.y) <= kPlacementLimit
                                     : farthest <= kPlacementLimit;
  if ((move.x != 0 || move.y != 0) && !inRange) {
    CString note;
    note.Format("piece %s (size %s) is not placed: its INSERT (%g, %g) lies beyond the drawing's range",
                block.m_pieceName.GetString(), block.m_sizeName.GetString(), double(block.m_insertX),
                double(block.m_insertY));
    m_notes.push_back(note);
  } else if (move.x != 0 || move.y != 0) {
    CIntArray layers;
    layers.Add(layer);
    // Shifts by the difference of the two points, here from the origin to the insert point, and
    // only this layer of this size.
    m_doc->TransformLayers(nullptr, 1, FPoint{0, 0}, move, entry, layers);
  }
}

// ---- piece attributes and notch marks

int32_t CDxfPieceConverter::AddPieceAttributes(int32_t entry, int32_t layer, const CDxfBlock& block,
                                               const CBoundBox& box) {
  // The first line on the grain layer gives the grain. Without one it is laid level through the
  // middle half of the box: a box of 40 by 20 from the origin gives (10, 10) to (30, 10).
  const int16_t grainLayer = Layer(m_importType == kDxfImportTiip ? kLayerTiipGrain : kLayerGrain);
  FPoint start{0, 0}, end{0, 0};
  auto grain = std::find_if(block.m_lines.begin(), block.m_lines.end(), [&](const DxfLineRecord& l) { return l.layer == grainLayer; });
  if (grain != block.m_lines.end()) {
    start = Scaled(grain->x1, grain->y1), end = Scaled(grain->x2, grain->y2);
  } else if (!box.IsEmpty()) {
    const FPoint lo = Scaled(box.xmin, box.ymin), hi = Scaled(box.xmax, box.ymax);
    const FPoint c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    start = {(lo.x + c.x) / 2, c.y}, end = {(c.x + hi.x) / 2, c.y};
  }
  const FPoint centre{(start.x + end.x) / 2, (start.y + end.y) / 2};
  const float length = std::hypot(end.x - start.x, end.y - start.y);
  // The third point lies one unit to the side of the centre, at right angles to the grain; for the
  // grain from (10, 10) to (30, 10) it is (20, 11). A grain without length keeps the centre, which
  // avoids dividing by zero.
  FPoint third = centre;
  if (length > 0) {
    const FPoint side = Turned({end.x - centre.x, end.y - centre.y}, 1);
    const float s = std::hypot(side.x, side.y);
    third = {centre.x + side.x / s, centre.y + side.y / s};
  }
  // Starts zeroed, so fields not set below read 0 and the copied texts are terminated.
  std::vector<uint8_t> b(kPieceBlockBytes, 0);
  PutI16(b.data(), 0, 3);
  PutI16(b.data(), PieceRec::kGrainType, m_options.grainArrows);
  PutI16(b.data(), PieceRec::kLengthRule, 2);
  PutF32(b.data(), PieceRec::kLength, length);
  const bool texts = m_options.attributeTexts == 1;
  if (texts) {
    PutText(b.data(), PieceRec::kPieceName, block.m_pieceName, PieceRec::kMaxName);
    PutText(b.data(), PieceRec::kSizeName, block.m_sizeName, PieceRec::kMaxName);
    if (m_importType == kDxfImportTiip) PutText(b.data(), PieceRec::kItemNames, block.m_category, PieceRec::kMaxName);
    // The stored annotation field holds 36 characters; more would run into the
    // grain offset that follows it.
    PutText(b.data(), PieceRec::kText, block.m_annotation, PieceRec::kMaxText);
  }
  PutI16(b.data(), PieceRec::kItemCount, 1);
  // One piece is stored as 1, more as a negative count, so 4 becomes -4. Zero or a negative
  // quantity is stored as -2.
  const int16_t quantity = block.m_quantity == 1 ? 1 : block.m_quantity > 1 ? static_cast<int16_t>(-block.m_quantity) : -2;
  PutI16(b.data(), PieceRec::kItemNumbers, quantity);
  // The fixed height from the options is used as it stands, the height from the file is scaled.
  // Neither may fall below 0.2.
  float height = m_options.fixedAttributeHeight == 1 ? m_options.attributeHeight : block.m_nameTextHeight * m_scale;
  PutF32(b.data(), PieceRec::kLength2, std::max(height, 0.2f));
  PutF32(b.data(), PieceRec::kAngle, block.m_nameTextAngle);
  PutF32(b.data(), PieceRec::kItemLengths, -1.0f);
  const float p[6] = {start.x, start.y, end.x, end.y, third.x, third.y};
  CShape shape;
  if (shape.SetGeometry(kGeomPieceInfo, p, b.data()) != 0) return 0;
  return AddShape(entry, layer, shape);
}

// Returns a vector of the given length at right angles to the host, on the left of its drawing
// direction for side 1 and on the right for -1. A point farther than kNear from the host gives (0,
// 0).
FPoint CDxfPieceConverter::GetNotchDirection(const CShape& host, const FPoint& p, int side, float length) {
  const std::vector<FPoint> q = StoredPoints(host);
  FPoint result = p;
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    const FPoint a = q[i], b = q[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len <= 0) continue;
    const Foot foot = NearestOnPolyline({a, b}, p);
    if (foot.distance > kNear) continue;
    // Along the segment from a to b, turned to the side; at b the same direction.
    const FPoint along{static_cast<float>(dx / len * length), static_cast<float>(dy / len * length)};
    const FPoint turned = Turned(along, side);
    // Later segments overwrite earlier ones, so at a vertex shared by two segments the second sets
    // the direction.
    result = {p.x + turned.x, p.y + turned.y};
  }
  return {result.x - p.x, result.y - p.y};
}

// Attaches a notch to the nearest line or curve of the layer and returns AddElement's result, or 0
// when there is no host within reach or the mark cannot be formed.
int32_t CDxfPieceConverter::AddNotchMark(CLayerPiece& piece, const DxfNotchRecord& notch) {
  const FPoint p = Scaled(notch.x, notch.y);
  const CPieceElement* host = nullptr;
  Foot hostFoot;
  std::vector<FPoint> hostPoints;
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CPieceElement* e = piece.GetShapeAt(i);
    if (e == nullptr || (e->GetType() != kGeomLine && e->GetType() != kGeomSmoothCurve)) continue;
    const std::vector<FPoint> q = StoredPoints(*e);
    const Foot f = NearestOnPolyline(q, p);
    // Rejects by axis first, then the smallest true distance wins; at equal distance the element
    // met first stays.
    if (std::fabs(f.at.x - p.x) > kNotchSearch || std::fabs(f.at.y - p.y) > kNotchSearch) continue;
    if (host == nullptr || f.distance < hostFoot.distance) host = e, hostFoot = f, hostPoints = q;
  }
  // The point count matters as well: an element without a segment reports its foot at (0, 0),
  // which a notch near the origin would accept.
  if (host == nullptr || hostPoints.size() < 2) return 0;
  // A point beside its host is taken onto it, so that the mark has a direction.
  const FPoint on = hostFoot.at;
  float position = 0;
  if (!PositionAlongElement(*host, on, kNear, &position)) return 0;

  float length = 0, width = 0;
  if (m_options.customNotchSize == 1) {
    length = m_options.notchLength, width = m_options.notchWidth;
  } else {
    // A depth of 5 at scale 1 gives length 5 and width 2.5. A scaled depth below 0.1 is replaced
    // by 1, with width 0.5.
    length = notch.depth * m_scale;
    if (length < 0.1f) length = 1.0f;
    width = length / 2;
  }
  int16_t form = 4, side = 1;
  FPoint direction{0, 0};
  const int32_t hostNumber = host->m_elementNumber;
  if (m_options.notchSquare == 1) {
    form = 1;
    // The sign of the host in the outline lists tells whether it was drawn along the ring or
    // against it, and the side follows, so square notches point to the same side all around. A
    // host in neither list keeps side 1.
    bool found = false;
    for (int which = 1; which <= 2 && !found; ++which) {
      CIntArray ids;
      piece.GetIdList(which, ids);
      for (int k = 0; k < ids.GetSize() && !found; ++k) {
        if (ids.GetAt(k) == hostNumber) side = 1, found = true;
        else if (ids.GetAt(k) == -hostNumber) side = -1, found = true;
      }
    }
    direction = GetNotchDirection(*host, on, side, length);
  } else {
    // Other notches take their direction from the angle in the file, given in degrees.
    const double r = notch.angle * M_PI / 180.0;
    direction = {static_cast<float>(length * std::cos(r)), static_cast<float>(length * std::sin(r))};
  }
  // Fixed beforehand because the record carries the mark's own number as well as the host's; no
  // element may be added before the AddElement call below.
  const int32_t number = m_doc->GetMaxElementNumber() + 1;
  uint8_t rec[kMarkBytes] = {};
  PutI16(rec, Mark37Rec::kSetMarker, 1);
  // Shapes count from 0 in the options and from 1 in the record.
  PutI16(rec, Mark37Rec::kArm1, static_cast<int16_t>(m_options.notchShape + 1));
  PutI16(rec, Mark37Rec::kArm2, -1);
  PutI16(rec, Mark37Rec::kMode, form);
  // The anchor is the notch's own point; direction and position along the host were taken from its
  // foot on the host.
  PutF32(rec, Mark37Rec::kAnchor, p.x);
  PutF32(rec, Mark37Rec::kAnchor + 4, p.y);
  PutF32(rec, Mark37Rec::kV1, direction.x);
  PutF32(rec, Mark37Rec::kV1 + 4, direction.y);
  PutF32(rec, Mark37Rec::kLength1, length);
  PutF32(rec, 48, width);
  PutI32(rec, Mark37Rec::kId1, PackElementId(hostNumber, piece.m_pieceId, 0));
  PutI32(rec, Mark37Rec::kId2, PackElementId(number, piece.m_pieceId, 0));
  PutI16(rec, Mark37Rec::kSide, side);
  PutI16(rec, Mark37Rec::kEnd, 1);
  PutF32(rec, Mark37Rec::kDistance, position);
  const float point[2] = {p.x, p.y};
  CShape shape;
  if (shape.SetGeometry(kGeomTwoArmMark, point, rec) != 0) return 0;
  return m_doc->AddElement(piece.m_pieceId, piece.m_layerNumber, number, shape);
}

// ---- grade rules

void CDxfPieceConverter::AddGradeRules(int32_t entry, int32_t, const CDxfBlock& block) {
  // Turns each rule label of a block into a grade point that moves by one offset per document
  // size, kept in value columns.
  const CDxfRuleReader& rules = m_reader->RuleReader();
  CPieceTable& table = m_doc->GetPieceTable();
  const int n = table.GetPieceCount();
  // Each document size takes the offsets of its own name in the rule file's size
  // list (0 for a size the file lacks), so an inserted building size shifts nothing.
  std::vector<int> column(static_cast<size_t>(n), -1);
  for (int j = 1; j <= n; ++j) {
    CString name;
    table.GetPieceName(table.GetPieceIdAt(j), name);
    for (size_t k = 0; k < rules.m_sizeNames.size(); ++k)
      if (SameName(rules.m_sizeNames[k], name)) {
        column[static_cast<size_t>(j - 1)] = static_cast<int>(k);
        break;
      }
  }
  for (const DxfTextRecord& t : block.m_ruleLabels) {
    // Labels are matched to rules by number, not by text: "# 12" and a rule named "12" both give
    // 12.
    const char* s = t.text.GetString();
    while (*s == '#' || *s == ' ' || *s == '\t') ++s;
    const long number = std::strtol(s, nullptr, 10);
    const DxfGradeRule* rule = nullptr;
    for (const auto& r : rules.m_rules)
      if (std::strtol(r->name.GetString(), nullptr, 10) == number) {
        rule = r.get();
        break;
      }
    if (rule == nullptr || rule->values.empty()) continue;
    // One row for each document size. A size without a column, or beyond the rule's values, keeps
    // the offset 0.
    std::vector<float> xs(static_cast<size_t>(n), 0), ys(static_cast<size_t>(n), 0);
    bool hasX = false, hasY = false;
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
      const int k = column[j];
      if (k < 0 || static_cast<size_t>(k) >= rule->values.size()) continue;
      const auto [dx, dy] = rule->values[static_cast<size_t>(k)];
      // Offsets up to 0.001 in the file's unit count as none. An axis with no offset in any size
      // gets no column, and a rule with neither axis is skipped.
      if (std::fabs(dx) > 0.001f) xs[j] = dx * m_scale, hasX = true;
      if (std::fabs(dy) > 0.001f) ys[j] = dy * m_scale, hasY = true;
    }
    if (!hasX && !hasY) continue;
    const FPoint at = Scaled(t.x, t.y);
    // Finds the point made by the block's elements at the label; a label that meets no point is
    // passed over.
    const int32_t point = m_doc->GetPoints().FindPointAt(entry, at.x, at.y);
    if (point < 0) continue;
    CPatternGrading& grading = m_doc->GetGrading();
    const int32_t gp = grading.AddGradePoint(point);
    if (gp < 1) continue;
    const int dxColumn = hasX ? grading.AddPieceValueColumn(n, xs.data()) : 0;
    const int dyColumn = hasY ? grading.AddPieceValueColumn(n, ys.data()) : 0;
    char formula[96];
    // Point 3 with x offsets alone in column 5 gives "P3=mov(P3,D5,0)".
    if (hasX && hasY) std::snprintf(formula, sizeof formula, "P%d=mov(P%d,D%d,D%d)", gp, gp, dxColumn, dyColumn);
    else if (hasX) std::snprintf(formula, sizeof formula, "P%d=mov(P%d,D%d,0)", gp, gp, dxColumn);
    else std::snprintf(formula, sizeof formula, "P%d=mov(P%d,0,D%d)", gp, gp, dyColumn);
    CIntArray pieces;
    pieces.Add(entry);
    grading.SetGradeRules(gp, 0, pieces, 2, formula, 0);
  }
}

// ---- aligning and arranging

void CDxfPieceConverter::AlignSizes() {
  // Moves the sizes of each piece so that their boxes share one centre, layer by layer. The
  // current size is the reference and stays where it is.
  CPatternData& d = *m_doc;
  if (d.GetLayerCount() <= 1) return;
  CPieceTable& table = d.GetPieceTable();
  const int32_t current = table.GetCurrentPiece();
  auto boxOf = [&](int32_t entry, int32_t layer, CBoundBox& box) {
    return d.FindLayerPiece(entry, layer) != nullptr && d.GetLayerPieceBounds(entry, layer, box) == 0 && !box.IsEmpty();
  };
  auto centre = [](const CBoundBox& b) { return FPoint{(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2}; };
  for (int32_t layer = 2; layer <= d.GetLayerCount(); ++layer) {
    CBoundBox box;
    int refPos = 0;  // 0: the current entry
    FPoint ref{0, 0};
    if (boxOf(current, layer, box)) {
      ref = centre(box);
    } else {
      // Without the current size on this layer, the first size with a box becomes the reference.
      // The sizes before it have none, so the loop below may start right after it.
      for (int pos = 1; pos <= table.GetPieceCount() && refPos == 0; ++pos)
        if (boxOf(table.GetPieceIdAt(pos), layer, box)) refPos = pos, ref = centre(box);
      if (refPos == 0) continue;
    }
    CIntArray layers;
    layers.Add(layer);
    for (int pos = refPos + 1; pos <= table.GetPieceCount(); ++pos) {
      const int32_t id = table.GetPieceIdAt(pos);
      if (id == current || !boxOf(id, layer, box)) continue;
      d.TransformLayers(nullptr, 1, centre(box), ref, id, layers);
    }
  }
}

// Lays the pieces out in rows, tallest first, with gaps of 5. All sizes of a layer move by the
// same amount, so their alignment is kept.
void CDxfPieceConverter::ArrangeLayers() {
  CPatternData& d = *m_doc;
  CPieceTable& table = d.GetPieceTable();
  struct Record {
    int32_t layer;
    CBoundBox box;
  };
  std::vector<Record> records;
  for (int pos = 1; pos <= table.GetPieceCount(); ++pos) {
    const int32_t id = table.GetPieceIdAt(pos);
    for (int32_t layer = 1; layer <= d.GetLayerCount(); ++layer) {
      CBoundBox box;
      if (d.FindLayerPiece(id, layer) == nullptr || d.GetLayerPieceBounds(id, layer, box) != 0 || box.IsEmpty()) continue;
      auto at = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.layer == layer; });
      // One box per layer, grown over all sizes that have something on it.
      if (at == records.end()) records.push_back({layer, box});
      else at->box.Union(box);
    }
  }
  if (records.empty()) return;
  // With falling heights the first piece of a row is its tallest, which the row step below relies
  // on. Layers of equal height keep their order.
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.box.GetHeight() > b.box.GetHeight(); });
  double width = 0;
  for (const Record& r : records) width += r.box.GetWidth();
  const double h = records.back().box.GetHeight();
  // The smallest height is taken as at least 3, since width / 18 is width / 3 / 6. A total width
  // of 360 with a height of 10 gives 6, hence 2 rows of about 180.
  const double c = h >= 3 ? width / h / 6 : width / 18;
  const int rows = static_cast<int>(std::sqrt(std::max(c, 0.0)));
  // Without at least one full row in the estimate the limit is out of reach, and all pieces go
  // into a single row.
  const double target = rows > 0 ? width / rows : 1e30;
  // The tallest piece is the corner of the layout and does not move itself.
  const float x0 = records.front().box.xmin, y0 = records.front().box.ymin;
  double t = 0, b = 0, f = 0;
  int e = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    // `t` adds up the widths in the row and `e` the gaps: after a piece 50 wide the next starts at
    // x0 + 55.
    const FPoint to{static_cast<float>(x0 + t + 5 * e), static_cast<float>(y0 + b - f)};
    const FPoint move{to.x - r.box.xmin, to.y - r.box.ymin};
    CIntArray layers;
    layers.Add(r.layer);
    for (int pos = 1; pos <= table.GetPieceCount(); ++pos) {
      const int32_t id = table.GetPieceIdAt(pos);
      if (d.FindLayerPiece(id, r.layer) != nullptr && (move.x != 0 || move.y != 0))
        d.TransformLayers(nullptr, 1, FPoint{0, 0}, move, id, layers);
    }
    t += r.box.GetWidth();
    ++e;
    if (t >= target) {
      // Starts a new row below: down by the height of its first piece and a further gap. With a
      // height of 20 the second row's bottom is y0 - 25 and its top y0 - 5.
      t = 0, e = 0, f += 5;
      if (i + 1 < records.size()) b -= records[i + 1].box.GetHeight();
    }
  }
}
