/*
 * Reads a pattern from disk and rebuilds it as the pieces of a marker style. A load picks its
 * reader by the path's ending; FillStyle then collects the size names and walks sizes and layers,
 * handing each record to TakeLayerRecord, which copies the shapes, translates element numbers into
 * positions, sets up fabric layers and turns the piece. The package and pattern loads share this
 * path and differ there by Mode. Outlines are not built while loading: BuildStyleOutlines does
 * that as a separate step on a filled style.
 */
#include "markerfiles/PackageImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "convert/PaReader.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "geometry/GeometryEngine.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"

namespace markerfiles {

namespace {

constexpr float kPi32 = 3.1415927f;  // pi as a 32-bit float: the turn is worked out in single precision
// The limit BuildStyleOutlines hands to BuildPieceOutlines.
constexpr int kOutlineLimit = 830;

// The last four characters of the path, in small letters; empty for a shorter path.
std::string EndingOf(const char* path) {
  const size_t n = path != nullptr ? std::strlen(path) : 0;
  if (n < 4) return {};
  std::string e(path + n - 4);
  // The cast to unsigned char keeps tolower defined for characters above 127, which may be
  // negative as plain char.
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

bool ReadPac(const char* path, CPatternData& pattern) {
  CFileStream stream;
  if (!stream.Open(path, 0)) return false;
  // Only a result of 1 counts as a failed read; the stream is closed either way.
  const bool ok = pattern.Read(stream) != 1;
  stream.Close();
  return ok;
}

void ShowOpenFailure(const char* path) {
  char text[1100];
  std::snprintf(text, sizeof text, "%s\n failed to open", path);
  AfxMessageBox(text, MB_OK);
}

CString TextAt(const uint8_t* block, size_t offset) {
  return CString(reinterpret_cast<const char*>(block + offset),
                 static_cast<int>(RecTextLen(block, offset, PieceRec::kNameRoom)));
}

// Mark and fill records name elements; in a style piece they name positions among its
// shapes, as its outline lists do.
void RenumberRecordIds(CStylePiece& piece, const std::vector<int32_t>& numbers) {
  // The new value is the 1-based place of the element's number in `numbers`, or 0 when no shape
  // has it. With numbers {7, 12, 9}, an id whose number is 12 becomes 2.
  auto renumber = [&](uint8_t* rec, size_t off) {
    const int32_t number = GetElementIdNumber(RecI32(rec, off));
    const auto it = std::find(numbers.begin(), numbers.end(), number);
    RecSetI32(rec, off, it == numbers.end() ? 0 : static_cast<int32_t>(it - numbers.begin()) + 1);
  };
  for (int s = 0; s < piece.GetShapeCount(); ++s) {
    CShape* shape = piece.GetShape(s);
    auto* rec = shape != nullptr ? static_cast<uint8_t*>(shape->GetGeomDataPtr()) : nullptr;
    if (rec == nullptr) continue;
    if (shape->GetType() == kGeomTwoArmMark) {
      renumber(rec, Mark37Rec::kId1);
    } else if (shape->GetType() == kGeomFill) {
      // The count comes from the record itself, so it is held to the room the id list has.
      const int count = std::clamp<int>(RecI16(rec, FillRec::kIdCount), 0, FillRec::kMaxIds);
      for (int k = 0; k < count; ++k) renumber(rec, FillRec::kIds + static_cast<size_t>(k) * 4);
    }
  }
}

// The fabric entries of a piece information: layers named and sized, the piece's
// counts and tilt limit set in each.
void TakeFabricEntries(CMarkerFile& file, CStylePiece& piece, const uint8_t* block) {
  const int entries = std::clamp<int>(RecI16(block, PieceRec::kItemCount), 0, static_cast<int>(PieceRec::kMaxItems));
  for (int i = 0; i < entries; ++i) {
    int32_t left = 0, right = 0;
    SplitPieceQuantity(RecI16(block, PieceRec::kItemNumbers + 2 * static_cast<size_t>(i)), &left, &right);
    const CString fabric = TextAt(block, PieceRec::kItemNames + PieceRec::kNameRoom * static_cast<size_t>(i));
    // An entry without a name must not reach the lookup below, where the empty name is used to
    // find a free layer.
    if (fabric.IsEmpty()) continue;
    int layerNumber = file.FindLayerByName(fabric);
    // Layer numbers start at 1 while GetLayer takes an index from 0, hence the - 1 here and below.
    // An unknown fabric takes over a layer that has no name yet; a known one keeps its width and
    // length.
    if (layerNumber < 1) {
      layerNumber = file.FindLayerByName(CString());
      CMarkerLayer* fresh = layerNumber >= 1 ? file.GetLayer(layerNumber - 1) : nullptr;
      if (fresh == nullptr) continue;  // every layer has a fabric: the entry is dropped
      fresh->SetName(fabric);
      fresh->SetWidth(kImportedFabricWidth);
      fresh->SetLength(kImportedFabricLength);
      fresh->SetBedCount(1);
      fresh->SetInUse(1);
    }
    CMarkerLayer* layer = file.GetLayer(layerNumber - 1);
    if (layer == nullptr) continue;
    // The right count goes before the left one, the reverse of the order SplitPieceQuantity fills
    // them in.
    piece.SetLayerQuantity(layerNumber, right, left);
    piece.SetLayerTiltLimit(layerNumber, RecF32(block, PieceRec::kItemLengths + 4 * static_cast<size_t>(i)));
    piece.SetLayerUsed(layerNumber, layerNumber);
    layer->SetInUse(1);
  }
}

// The turn that lays the grain line along the fabric: 180 - a x 180 / pi degrees for
// the line's direction a, reversed first when the block says so.
float GrainTurn(const float* points, const uint8_t* block) {
  FPoint from{points[0], points[1]}, to{points[2], points[3]};
  if (RecI16(block, PieceRec::kGrainType) < 0) std::swap(from, to);
  float a = 0;
  CalcSegmentAngle(from, to, &a);
  // Adding the turn to the line's own direction gives 180 degrees: a line at a = pi / 2 is turned
  // by 90.
  return 180.0f - a * 180.0f / kPi32;
}

// The fill's boundary worked out again for the size it belongs to.
struct SizeEvaluator {
  // The context is given the addresses of its sibling members, and the model that of the pattern,
  // so the evaluator must stay where it was built and the pattern must outlive it.
  explicit SizeEvaluator(CPatternData& pattern) {
    model.SetPatternData(&pattern);
    context.SetModel(&model);
    context.SetFormula(&formula);
  }
  void Reevaluate(CShape& shape, int32_t pieceId) {
    // The current size is global drawing state: it is switched for the recomputation and put back,
    // so that other users of g_drawState see no change.
    const int16_t before = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
    context.BindEvaluatorSize(pieceId);
    g_geometry.RecomputeFill(&context, shape);
    g_drawState.SetCurrentSize(before);
  }
  CParamPatternModel model;
  CFormula formula;
  CCommandContext context;
};

// kPackage takes checked sizes only, recomputes fills and stores the record's size name; kPattern
// takes every size and copies fills as they stand.
enum class Mode { kPackage, kPattern };

// The style pieces of one layer record of one size; false when it gives none.
void TakeLayerRecord(CMarkerFile& file, CMarkerStyle& style, int32_t styleNumber, int32_t pieceId,
                     int32_t layerNumber, const CLayerPiece& record, Mode mode, SizeEvaluator* evaluator) {
  // Records without shapes or without any list entry are turned away before NewPiece, so they
  // leave no empty piece in the style.
  if (record.GetShapeCount() < 1) return;
  CIntArray lists[2];
  record.GetIdList(1, lists[0]);
  record.GetIdList(2, lists[1]);
  if (lists[0].GetSize() == 0 && lists[1].GetSize() == 0) return;

  CStylePiece* piece = style.NewPiece();
  if (piece == nullptr) return;
  CPieceKey key;
  // The pattern layer's number serves as the piece number and the piece table's id as the size
  // number; the side is 1.
  key.Set(styleNumber, layerNumber, pieceId, 1);
  piece->SetKey(key);
  piece->SetUsed(true);
  // A 0 marks a list entry whose element has not been met; real positions start at 1.
  std::vector<int32_t> positions[2];
  for (int w = 0; w < 2; ++w) positions[w].assign(static_cast<size_t>(lists[w].GetSize()), 0);
  std::vector<int32_t> numbers;
  float turn = 0;

  for (int s = 0; s < record.GetShapeCount(); ++s) {
    CPieceElement* element = record.GetShapeAt(s);
    if (element == nullptr) continue;
    const int32_t number = element->m_elementNumber;
    numbers.push_back(number);
    const auto position = static_cast<int32_t>(numbers.size());
    // A list entry's sign is kept while its number is replaced: with the list {5, -8} and element
    // 8 as the third shape, the second entry becomes -3. The break leaves only the inner loop, so
    // both lists are searched, and a shape fills one entry in each at most.
    for (int w = 0; w < 2; ++w)
      for (int k = 0; k < lists[w].GetSize(); ++k)
        if (std::abs(lists[w].GetAt(k)) == number) {
          positions[w][static_cast<size_t>(k)] = lists[w].GetAt(k) < 0 ? -position : position;
          break;
        }

    // The fill is recomputed in the pattern's own element, so this has to come before the copy is
    // taken.
    if (mode == Mode::kPackage && evaluator != nullptr && element->GetType() == kGeomFill)
      evaluator->Reevaluate(*element, pieceId);
    auto copy = std::make_unique<CShape>();
    copy->CopyFrom(*element);

    if (copy->GetType() == kGeomPieceInfo) {
      int16_t type = 0;
      float* points = nullptr;
      void* second = nullptr;
      if (copy->CopyPoints(&type, &points, &second) == 0 && points != nullptr && second != nullptr) {
        const auto* block = static_cast<const uint8_t*>(second);
        piece->SetName(TextAt(block, PieceRec::kPieceName));
        if (mode == Mode::kPackage) {
          // m_name is written after SetName, so for a package it ends up holding the size name.
          piece->m_secondName = TextAt(block, PieceRec::kPieceName);
          piece->m_name = TextAt(block, PieceRec::kSizeName);
        }
        TakeFabricEntries(file, *piece, block);
        // The turn is only noted here, because shapes still to come must be turned along with the
        // others.
        turn = GrainTurn(points, block);
      }
      FreeMem(points);
      FreeMem(second);
    }
    piece->AddShape(std::move(copy));
  }
  // Done after the loop, since a mark or fill may name an element that comes later in the record.
  RenumberRecordIds(*piece, numbers);

  piece->RecalcBoundingBox();  // the turn goes about the middle of the shapes as they are
  if (std::fabs(turn) > 0.01f) piece->CShapeGroup::Rotate(turn, nullptr);
  for (int layer = 1; layer <= CStylePiece::kLayers; ++layer) piece->SetLayerAngle(layer, 0);

  bool anyList = false;
  for (int w = 0; w < 2; ++w) {
    // A list is taken whole or not at all: one entry left at 0, as in {2, 0, -3}, drops it.
    if (positions[w].empty() || std::find(positions[w].begin(), positions[w].end(), 0) != positions[w].end())
      continue;
    CIntArray kept;
    kept.SetData(static_cast<int>(positions[w].size()), positions[w].data());
    piece->SetIdList(w + 1, kept);
    anyList = true;
  }
  // Without a list the piece is marked unused, and BuildStyleOutlines will remove it.
  if (!anyList) piece->SetUsed(false);
}

// Sizes, names and pieces from the read pattern; 0, or 1 for a size without a name.
int16_t FillStyle(CMarkerFile& file, CMarkerStyle& style, int32_t styleNumber, CPatternData& pattern,
                  const char* path, Mode mode) {
  const CPieceTable& table = pattern.GetPieceTable();
  const int count = table.GetPieceCount();
  std::vector<CString> names;
  // All names are gathered before the style is touched; ids run from 1 to the count without gaps.
  for (int32_t id = 1; id <= count; ++id) {
    CString name;
    if (table.GetPieceName(id, name) != 0) return 1;
    names.push_back(name);
  }
  if (style.SetSizeNames(names) < 1 || style.GetSizeCount() < 1) return 1;
  style.SetOption(table.GetCurrentPiece());
  style.SetStyleName(pattern.GetDesignInfo().m_styleName);
  style.SetFilePath(path);

  std::unique_ptr<SizeEvaluator> evaluator;
  // One evaluator serves all sizes; in pattern mode it stays null and no fill is recomputed.
  if (mode == Mode::kPackage) evaluator = std::make_unique<SizeEvaluator>(pattern);
  for (int32_t id = 1; id <= count; ++id) {
    if (mode == Mode::kPackage && !table.IsPieceChecked(id)) continue;
    for (int i = 0; i < pattern.GetLayerObjectCount(); ++i) {
      const CLayer* layer = pattern.GetLayerAt(i);
      const CLayerPiece* record = layer != nullptr ? layer->FindPiece(id) : nullptr;
      if (record != nullptr)
        TakeLayerRecord(file, style, styleNumber, id, layer->GetNumber(), *record, mode, evaluator.get());
    }
  }
  return 0;
}

}  // namespace

void SplitPieceQuantity(int16_t quantity, int32_t* left, int32_t* right) {
  if (quantity >= 1) {
    *left = quantity;
    *right = 0;
    return;
  }
  // Widened before the sign change, so that -32768 does not overflow. A quantity of -5 gives n =
  // 5, hence 2 right and 3 left; 0 gives none on either side.
  const int32_t n = -static_cast<int32_t>(quantity);
  *right = n / 2;
  *left = n / 2 + n % 2;
}

int16_t LoadPackageIntoStyle(CMarkerFile& file, CMarkerStyle& style, const char* path) {
  // Read before Clear, so the piece keys get the number the style came with.
  const int32_t styleNumber = style.GetStyleNumber();
  style.Clear();
  const std::string ending = EndingOf(path);
  CParametricPattern pattern;
  bool read = false;
  if (ending == ".pa1")
    read = CPaReader::ReadPattern(path, g_elementFilter.GetBackColor(), &pattern);
  else if (ending == ".pac")
    read = ReadPac(path, pattern);
  // An ending that is neither of the two also arrives here, with nothing read.
  if (!read) {
    ShowOpenFailure(path != nullptr ? path : "");
    style.Clear();
    return 1;
  }
  if (FillStyle(file, style, styleNumber, pattern, path, Mode::kPackage) != 0) {
    style.Clear();
    return 1;
  }
  return 0;
}

int16_t LoadPatternIntoStyle(CMarkerFile& file, int styleIndex, const char* path, CMarkerStyle& scratch) {
  const CMarkerStyle* existing = file.GetStyle(styleIndex);
  if (existing == nullptr || EndingOf(path) != ".pac") return 1;
  CParametricPattern pattern;
  if (!ReadPac(path, pattern)) return 1;
  // A pattern without sizes is refused before the scratch style is changed.
  if (pattern.GetPieceTable().GetPieceCount() < 1) return 1;
  return FillStyle(file, scratch, existing->GetStyleNumber(), pattern, path, Mode::kPattern);
}

int16_t BuildStyleOutlines(CMarkerStyle& style) {
  // Counting down keeps the indices still to be visited valid when a piece is removed.
  for (int i = style.GetPieceCount() - 1; i >= 0; --i) {
    CStylePiece* piece = style.GetPiece(i);
    if (piece == nullptr) continue;
    bool keep = piece->IsUsed();
    if (keep) {
      CPointArray second, first;
      // A piece stays only if the build returns 0 and the chosen outline has at least one point.
      keep = BuildPieceOutlines(*piece, &second, &first, kOutlineLimit, 1, nullptr) == 0;
      const CPointArray& outline = second.GetSize() > 0 ? second : first;
      keep = keep && outline.GetSize() > 0;
      if (keep) piece->SetOutline(outline.GetSize(), outline.GetData());
    }
    if (!keep) style.RemovePiece(piece);
  }
  return 0;
}

}  // namespace markerfiles
