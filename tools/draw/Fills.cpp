// Fills and pictures: a fill element bounded by a chain of picked elements, new fill
// settings for an existing fill, and an image file fitted into a picked box.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "draw/SymbolLibrary.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/ImageDecode.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/draw/Regions.h"

namespace {

constexpr int16_t kLengthClass = 6;

// The fill dialog's record.
namespace FillDialog {
constexpr size_t kType = 0;
constexpr size_t kSource = 2;
constexpr size_t kName = 4;
constexpr size_t kNameRoom = 256;
constexpr size_t kValue1 = 260;
constexpr size_t kValue2 = 264;
constexpr size_t kSpacing1 = 268;
constexpr size_t kSpacing2 = 524;
constexpr size_t kColour = 780;
constexpr size_t kPictureValue = 784;
constexpr size_t kOption = 788;
constexpr size_t kSize = 792;
}  // namespace FillDialog

enum : int16_t { kTypeSymbol = 1, kTypeColour = 2, kTypePicture = 3 };
enum : int16_t { kKindColour = 3, kKindPicture = 4 };

// A text field of a record, at most room - 1 characters.
std::string TextAt(const uint8_t* rec, size_t at, size_t room) {
  return std::string(reinterpret_cast<const char*>(rec + at), strnlen(reinterpret_cast<const char*>(rec + at), room - 1));
}

void PutText(uint8_t* rec, size_t at, const std::string& text, size_t room) {
  std::memset(rec + at, 0, room);
  std::memcpy(rec + at, text.data(), std::min(text.size(), room - 1));
}

// A whole file's bytes; false when it cannot be opened or read, or is larger than a
// fill or picture may carry.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  CFileStream file;
  if (path.empty() || !file.Open(path.c_str(), 0, false)) return false;
  std::vector<uint8_t> all;
  uint8_t chunk[65536];
  for (;;) {
    const size_t got = file.ReadUpTo(chunk, sizeof chunk);
    if (got == 0) break;
    all.insert(all.end(), chunk, chunk + got);
    if (all.size() > static_cast<size_t>(kMaxEmbeddedFileBytes)) return false;
  }
  file.Close();
  *bytes = std::move(all);
  return true;
}

// A spacing typed as a plain number counts in the display unit: stored as its value
// in centimetres. A formula (brackets, products, quotients) is kept as typed.
std::string SpacingText(CToolController& c, const std::string& typed) {
  if (typed.empty() || typed.find_first_of("[*/") != std::string::npos) return typed;
  float value = c.EvaluateText(typed.c_str(), static_cast<int>(typed.size()), kLengthClass);
  g_unitSetting.Convert(1, &value);
  char out[kLengthTextSize] = {};
  g_unitSetting.FormatLengthAsIs(&value, out);
  return out;
}

// A loaded symbol as the body a fill repeats: a system symbol's stroke records, or a
// user symbol's primitives, placed without turning.
void PutSymbolBody(const CSymbolItem& symbol, uint8_t* out) {
  using namespace SymbolRec;
  const bool system = symbol.m_kind == CSymbolItem::kKindSystem;
  RecSetI16(out, kSetMarker, 1);
  RecSetF32(out, kVector, 0.0f);
  RecSetF32(out, kVector + 4, 1.0f);
  RecSetF32(out, kSizeValue, symbol.m_scale > 0 ? symbol.m_scale : 1.0f);
  out[kStyle] = system ? 1 : 2;
  out[kOption15] = symbol.m_attributes[0];
  out[kOption16] = symbol.m_attributes[1];
  out[kOption17] = 0;
  const int room = system ? static_cast<int>(kMaxMarks) : static_cast<int>(kMaxElements);
  const int count = std::clamp<int>(symbol.m_count, 0, room);
  RecSetI16(out, kCount, static_cast<int16_t>(count));
  for (int i = 0; i < count; ++i) {
    if (system)
      std::memcpy(out + kMarks + kMarkSize * static_cast<size_t>(i), symbol.m_records[i], kMarkSize);
    else
      symbol.m_primitives[i].ToBytes(out + kElements + COutputPrimitive::kSize * static_cast<size_t>(i));
  }
}

// What the fill dialog chose, as the fields of a fill's data from its kind on, and
// the picture file's bytes for a picture fill.
struct FillSettings {
  std::vector<uint8_t> fields = std::vector<uint8_t>(FillRec::kSize, 0);
  std::vector<uint8_t> picture;
  int16_t kind = 0;
};

enum class SettingsRead { kDone, kNoRecord, kNoPicture };

// The settings of the fill dialog's record (its 792 bytes).
SettingsRead FillSettingsOf(CToolController& c, const uint8_t* r, FillSettings* s) {
  uint8_t* f = s->fields.data();
  const int16_t type = RecI16(r, FillDialog::kType);
  const int16_t source = RecI16(r, FillDialog::kSource);
  s->kind = type;
  if (type == kTypeSymbol) s->kind = static_cast<int16_t>(source + 1);
  if (type == kTypeColour) s->kind = kKindColour;
  if (type == kTypePicture) s->kind = kKindPicture;
  RecSetI16(f, FillRec::kStyle, s->kind);
  RecSetI16(f, FillRec::kSpacingMode, RecI16(r, FillDialog::kOption));
  RecSetI32(f, FillRec::kRotation, 0);
  RecSetF32(f, FillRec::kAngles, RecF32(r, FillDialog::kValue1));
  RecSetF32(f, FillRec::kAngles + 4, RecF32(r, FillDialog::kValue2));
  PutText(f, FillRec::kFamilyText0, SpacingText(c, TextAt(r, FillDialog::kSpacing1, 256)), FillRec::kTextRoom);
  PutText(f, FillRec::kFamilyText1, SpacingText(c, TextAt(r, FillDialog::kSpacing2, 256)), FillRec::kTextRoom);
  const std::string name = TextAt(r, FillDialog::kName, FillDialog::kNameRoom);
  if (type == kTypeSymbol) {
    CSymbolItem symbol;
    symbol.SetName(name.c_str());
    // A symbol that cannot be read leaves the body empty: the fill shows its boundary.
    if (symbol.LoadSymbolLibrary(source == 0 ? 1 : 2) == 0) {
      if (source != 0) symbol.ScaleToSize(1.0f);
      PutSymbolBody(symbol, f + FillRec::kSymbol);
    }
  } else if (type == kTypeColour) {
    RecSetI32(f, FillRec::kColour, RecI32(r, FillDialog::kColour));
  } else if (type == kTypePicture) {
    RecSetF32(f, FillRec::kScale, RecF32(r, FillDialog::kPictureValue));
    if (!ReadWholeFile(name, &s->picture)) return SettingsRead::kNoPicture;
    RecSetI32(f, FillRec::kTailSize, static_cast<int32_t>(s->picture.size()));
  }
  return SettingsRead::kDone;
}

// The settings of the command's record; a missing record is kNoRecord.
SettingsRead ReadFillSettings(CToolController& c, int32_t file, FillSettings* s) {
  CParRecord record(FillDialog::kSize);
  if (!record.Read(file)) return SettingsRead::kNoRecord;
  return FillSettingsOf(c, record.Bytes().data(), s);
}

// The settings written over a fill's data from its kind on; its boundary list, the
// word after the kind and its texts of reference and start stay.
std::vector<uint8_t> WithSettings(const uint8_t* old, const FillSettings& s) {
  std::vector<uint8_t> rec(FillRec::kSize + s.picture.size(), 0);
  std::memcpy(rec.data(), s.fields.data(), FillRec::kSize);
  if (old != nullptr) {
    std::memcpy(rec.data(), old, FillRec::kStyle);
    std::memcpy(rec.data() + FillRec::kBoundarySource, old + FillRec::kBoundarySource, 2);
    std::memcpy(rec.data() + FillRec::kAnchorText, old + FillRec::kAnchorText, 2 * FillRec::kTextRoom);
  }
  if (!s.picture.empty()) std::memcpy(rec.data() + FillRec::kSize, s.picture.data(), s.picture.size());
  return rec;
}

// The element numbers a chain's component ids name, in chain order.
std::vector<int32_t> ChainNumbers(const int32_t* ids, int n) {
  std::vector<int32_t> numbers;
  for (int k = 0; k < n && ids != nullptr; ++k) numbers.push_back(GetElementIdNumber(std::abs(ids[k])));
  return numbers;
}

}  // namespace

namespace {

// Outcome of making a fill over a region.
enum class FillMade { kMade, kNoChain, kFailed };

// The fill of the settings over the region of `parts` in the current size: the chain
// started from the start formula's point when there is one, its boundary numbers, the
// reference point `placed`'s (its tag text kept) or the outline's first point; the
// fill computed. The chained boundary through `boundary` and `count`.
FillMade FillOverRegion(CToolController& c, const FillSettings& settings, const CGeoRef& parts,
                        const CGeoRef& placed, const std::string& start, CShape& shape, CGeoRef* boundary,
                        int* count) {
  HeapBlock<int32_t> ids;
  int n = g_geometry.ChainComponents(1, nullptr, parts, boundary, ids.out());
  if (n < 2) return FillMade::kNoChain;
  std::vector<uint8_t> rec = WithSettings(nullptr, settings);
  RecSetI16(rec.data(), FillRec::kSetMarker, 1);
  RecSetI16(rec.data(), FillRec::kBoundarySource, 0);
  if (!start.empty() && c.HasEvaluator()) {
    // The chain starts from the point the formula gives inside the outline's box.
    const CBoundBox box = g_geometry.GetBounds(*boundary);
    const float frame[6] = {box.xmin, box.ymin, box.xmin, box.ymin, box.xmax, box.ymax};
    c.SetEvaluatorFrame(frame);
    c.EvaluateText(start.c_str(), static_cast<int>(start.size()), kLengthClass);
    const FPoint seed = c.EvaluatorPoint();
    n = g_geometry.ChainComponents(2, &seed, parts, boundary, ids.out());
    if (n < 2) n = g_geometry.ChainComponents(1, nullptr, parts, boundary, ids.out());
    if (n < 2) return FillMade::kNoChain;
    PutText(rec.data(), FillRec::kSeedText, start, FillRec::kTextRoom);
  }
  *count = n;
  const std::vector<int32_t> numbers = ChainNumbers(ids.get(), n);
  if (numbers.empty() || numbers.size() > FillRec::kMaxIds) return FillMade::kFailed;
  RecSetI16(rec.data(), FillRec::kIdCount, static_cast<int16_t>(numbers.size()));
  for (size_t k = 0; k < numbers.size(); ++k) RecSetI32(rec.data(), FillRec::kIds + 4 * k, numbers[k]);
  // The reference point: the tag's own text when one was placed, else the outline's
  // first point.
  FPoint reference{};
  if (CGeometryEngine::GetComponentCount(placed) > 0) {
    PutText(rec.data(), FillRec::kAnchorText, TagTextOf(placed), FillRec::kTextRoom);
    reference = PointOfRef(g_geometry.GetComponents(placed, 1, 1));
  } else {
    CPointArray outline;
    g_geometry.GetOutlinePoints(*boundary, ids.get(), &outline);
    if (outline.GetSize() > 0) reference = outline[0];
  }
  const float point[2] = {reference.x, reference.y};
  if (shape.SetGeometry(kGeomFill, point, rec.data()) != 0) return FillMade::kFailed;
  g_geometry.RecomputeFill(&c, shape);
  return FillMade::kMade;
}

// The boundary's components as shapes of the group.
void AddBoundaryShapes(const CGeoRef& boundary, int count, CShapeGroup& out) {
  for (int k = 1; k <= count; ++k) {
    auto part = std::make_unique<CShape>();
    const uint16_t at = static_cast<uint16_t>(k);
    if (g_geometry.StoreIntoShape(g_geometry.GetComponents(boundary, at, at), *part) == 0) {
      part->m_colour = 2;
      out.AddShape(std::move(part));
    }
  }
}

}  // namespace

int16_t CDrawTool::FillArea(int16_t /*variant*/, CToolController& c, CGeoRef* refs) {
  FillSettings settings;
  // Without a confirmed dialog there are no settings; an unreadable picture file
  // would leave a picture fill without its picture.
  if (ReadFillSettings(c, 10218, &settings) != SettingsRead::kDone) return 1;
  CDrawSizeLoop sizes(c, true);
  int32_t number = 0;
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef parts = RegionTags(c, PieceInput(refs[1], i), piece);
    CGeoRef boundary;
    CShape shape;
    int n = 0;
    const FillMade made = FillOverRegion(c, settings, parts, PieceInput(refs[5], i), TagTextOf(PieceInput(refs[9], i)),
                                         shape, &boundary, &n);
    if (made == FillMade::kFailed) return 1;
    if (made == FillMade::kNoChain) {
      sizes.Leave();
      continue;
    }
    c.ApplyCurrentLineStyle(shape);
    const int32_t inserted = c.InsertElement(0, number, PackElementId(g_drawState.GetCurrentLayer(), piece, 0), shape);
    if (inserted < 1) return 1;
    if (number == 0) number = GetElementIdNumber(inserted);
    if (c.GetPainter() != nullptr && c.IsCurrentPieceShown()) c.GetPainter()->DrawShape(&shape, 0, c.GetPatternData());
    sizes.Leave();
  }
  return 0;
}

int16_t CDrawTool::BuildFillPreview(int16_t command, CToolController& c, const uint8_t* record,
                                    const CGeoRef* refs, CShapeGroup& out) {
  FillSettings settings;
  const SettingsRead read = FillSettingsOf(c, record, &settings);
  // The preview's own fill codes: the kind's plus 10.
  RecSetI16(settings.fields.data(), FillRec::kStyle, static_cast<int16_t>(settings.kind + 10));
  const int32_t piece = g_drawState.GetCurrentSize();
  CGeoRef parts;
  CGeoRef placed;
  if (command == 10220) {
    // The picked fill's boundary elements, by number.
    CShape old;
    int32_t id = 0;
    PieceElement(c, refs[0], 1, 1, piece, &id);
    HeapBlock<float> points;
    HeapBlock<void> block;
    int16_t type = 0;
    if (id == 0 || c.GetElement(id, old) == 0 || old.GetType() != kGeomFill ||
        old.CopyPoints(&type, points.out(), block.out()) != 0 || !block)
      return 1;
    const auto* rec = static_cast<const uint8_t*>(block.get());
    std::vector<int32_t> numbers;
    for (int k = 0; k < FillIdCount(rec); ++k) numbers.push_back(RecI32(rec, FillRec::kIds + 4 * static_cast<size_t>(k)));
    parts = NumberTags(c, numbers, piece);
    placed = refs[1];
  } else {
    parts = RegionTags(c, PieceInput(refs[1], 1), piece);
    placed = PieceInput(refs[5], 1);
  }
  CGeoRef boundary;
  int n = 0;
  auto fill = std::make_unique<CShape>();
  // The boundary alone when the picture cannot be read.
  FillSettings none;
  const FillMade made = FillOverRegion(c, read == SettingsRead::kDone ? settings : none, parts, placed,
                                       std::string(), *fill, &boundary, &n);
  if (made == FillMade::kNoChain) return 1;
  AddBoundaryShapes(boundary, n, out);
  if (made != FillMade::kMade || read != SettingsRead::kDone) return 1;
  fill->m_colour = 2;
  out.AddShape(std::move(fill));
  return 0;
}

int16_t CDrawTool::FillPiece(CToolController& c, CGeoRef* refs) {
  FillSettings settings;
  // A missing record would wipe the fill's symbol, colour or picture with zeros:
  // nothing is changed without a confirmed dialog.
  const SettingsRead read = ReadFillSettings(c, 10220, &settings);
  if (read == SettingsRead::kNoRecord) return 1;
  if (read == SettingsRead::kNoPicture) return 0;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    int32_t id = 0;
    PieceElement(c, refs[0], i, 1, piece, &id);
    CShape shape;
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> block;
    // Only a fill has fill data; any other element is left as it is.
    if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() != kGeomFill ||
        shape.CopyPoints(&type, points.out(), block.out()) != 0 || !block || !points) {
      sizes.Leave();
      continue;
    }
    const bool shown = c.GetPainter() != nullptr && c.IsCurrentPieceShown();
    if (shown) c.GetPainter()->DrawShape(&shape, -4, c.GetPatternData());
    std::vector<uint8_t> rec = WithSettings(static_cast<const uint8_t*>(block.get()), settings);
    if (settings.kind != kKindColour) {
      const CGeoRef placed = PieceInput(refs[1], i);
      PutText(rec.data(), FillRec::kAnchorText,
              CGeometryEngine::GetComponentCount(placed) > 0 ? TagTextOf(placed) : std::string(), FillRec::kTextRoom);
    }
    if (shape.SetGeometry(kGeomFill, points.get(), rec.data()) != 0) {
      sizes.Leave();
      continue;
    }
    g_geometry.RecomputeFill(&c, shape);
    if (shown) c.GetPainter()->DrawShape(&shape, 0, c.GetPatternData());
    c.UpdateElement(kUpdateGeometry | kUpdateGeomData, id, shape);
    sizes.Leave();
  }
  return 0;
}

int16_t CDrawTool::InsertPicture(CToolController& c, const char* path, CGeoRef* refs) {
  std::vector<uint8_t> file;
  if (path == nullptr || !ReadWholeFile(path, &file) || file.empty()) return 1;
  const int n = CGeometryEngine::GetComponentCount(refs[0]);
  if (n < 2) return 1;
  const FPoint a = PointOfRef(g_geometry.GetComponents(refs[0], static_cast<uint16_t>(n - 1), static_cast<uint16_t>(n - 1)));
  const FPoint b = PointOfRef(g_geometry.GetComponents(refs[0], static_cast<uint16_t>(n), static_cast<uint16_t>(n)));
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  SDecodedImage image;
  // A picture without pixels has no proportions to keep: refused.
  if (DecodeImage(file.data(), file.size(), image) != EImageError::None || image.width < 1 || image.height < 1)
    return 1;
  const float w = x1 - x0, h = y1 - y0;
  const float pw = static_cast<float>(image.width), ph = static_cast<float>(image.height);
  if (h / ph >= w / pw) {
    const float fitted = w * ph / pw, middle = (y0 + y1) / 2;
    y0 = middle - fitted / 2, y1 = middle + fitted / 2;
  } else {
    const float fitted = h * pw / ph, middle = (x0 + x1) / 2;
    x0 = middle - fitted / 2, x1 = middle + fitted / 2;
  }
  std::vector<uint8_t> block(PictureRec::kBytes + file.size());
  RecSetI32(block.data(), PictureRec::kByteCount, static_cast<int32_t>(file.size()));
  std::memcpy(block.data() + PictureRec::kBytes, file.data(), file.size());
  // The frame's first corner, its opposite and the corner level with the first.
  const float box[6] = {x0, y0, x1, y1, x1, y0};
  CShape shape;
  if (shape.SetGeometry(kGeomPicture, box, block.data()) != 0) return 1;
  c.ApplyCurrentLineStyle(shape);
  const int32_t made = c.InsertElement(0, 0, PackElementId(g_drawState.GetCurrentLayer(), g_drawState.GetCurrentSize(), 0), shape);
  if (made < 1) return 1;
  if (c.GetPainter() != nullptr && c.IsCurrentPieceShown()) c.GetPainter()->DrawShape(&shape, 0, c.GetPatternData());
  return 0;
}
