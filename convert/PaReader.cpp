/*
 * Turns a PA1/PA2 pair into a pattern document and leaves that document empty when any step fails.
 * Read opens the pair through the inherited store, holds the store in its buffer state while
 * BuildPieces runs, then fills the design info and runs the finishing pass. BuildPieces makes the
 * size pieces first, because records find their piece through the slot table, and then walks the
 * records in two passes. The document pointer and the first record error stay in the reader, so
 * FinishPieces and AttachMarks need an earlier build or read to have set the document.
 */
#include "convert/PaReader.h"

#include <cstring>
#include <vector>

#include "base/ElementKinds.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "convert/PaInfoBlock.h"
#include "convert/PaNotchGrouper.h"
#include "convert/PaOutline.h"
#include "convert/PaPieceBuild.h"
#include "convert/PaText.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

constexpr int16_t kGrainLineKind = 4;
constexpr int16_t kFirstNotchKind = 10;
constexpr int16_t kLastNotchKind = 13;
constexpr int kMaxSizeNumber = 199;
constexpr float kNotchWidthCodeScale = 0.1f;

// Size numbers start at 1 and wrap round the slots: 1 gives slot 0, and kPaSizeSlots + 1 gives
// slot 0 again. A number below 1 would give a negative slot, so callers test for that first.
int SlotOf(int sizeNumber) { return (sizeNumber - 1) % kPaSizeSlots; }

// A type-37 record from a notch mark's 32 bytes.
void MakeNotchRecord(const uint8_t* d, uint8_t out[Mark37Rec::kSize]) {
  const int16_t kind = RecI16(d, 20);
  std::memset(out, 0, Mark37Rec::kSize);
  RecSetI16(out, Mark37Rec::kSetMarker, 1);
  // Line kinds 10 to 13 become arm kinds 1 to 4.
  RecSetI16(out, Mark37Rec::kArm1, static_cast<int16_t>(kind - 9));
  RecSetI16(out, Mark37Rec::kArm2, -1);
  RecSetI16(out, Mark37Rec::kMode, 1);
  const float px = RecF32(d, 0), py = RecF32(d, 4), qx = RecF32(d, 8), qy = RecF32(d, 12);
  RecSetF32(out, Mark37Rec::kAnchor, px);
  RecSetF32(out, Mark37Rec::kAnchor + 4, py);
  // The arm is stored as an offset from the anchor, not as a second point: marks at (2, 3) and (2,
  // 5) give (0, 2).
  RecSetF32(out, Mark37Rec::kV1, qx - px);
  RecSetF32(out, Mark37Rec::kV1 + 4, qy - py);
  RecSetF32(out, Mark37Rec::kLength1, RecF32(d, 24));
  // Kind 10 carries its width as a 16-bit count of tenths, so 25 becomes 2.5; the other kinds
  // carry a float four bytes further on.
  RecSetF32(out, 48, kind == kFirstNotchKind ? RecI16(d, 22) * kNotchWidthCodeScale : RecF32(d, 28));
  RecSetI16(out, Mark37Rec::kSide, 1);
}

}  // namespace

CReadError NoSizeError() {
  // A header that names no size gives no piece for any record: nothing a pattern
  // document could show or save.
  CReadError error;
  error.kind = ReadErrorKind::kDamaged;
  error.field = "size names";
  error.context = "header record";
  error.offset = kPaDataHeaderSize + 246;
  return error;
}

bool CPaReader::ReadPattern(const char* path, uint32_t background, CPatternData* data) {
  CPaReader reader;
  return reader.Read(path, background, data);
}

bool CPaReader::Read(const char* path, uint32_t background, CPatternData* data) {
  // Options are loaded afresh here, so values set in m_options before Read are lost; they last
  // only when BuildPieces is called directly.
  m_options = ReadFileOptions();
  m_readError = CReadError{};
  if (data == nullptr) return false;
  m_data = data;
  CPatternModel model;
  StartPaPattern(*data, model);
  m_pairResult = OpenPaPairOf(*this, path);
  if (m_pairResult != kOk) {
    // A refused pair is a failed read, not an empty pattern: the caller says so.
    m_readError = Error();
    data->Clear();
    return false;
  }
  SetBufferState(2);
  BuildPieces(2, background, model);
  SetBufferState(-1);
  // A record error found while building is kept in preference to the missing size name, as it says
  // where the damage is.
  if (m_readError.Ok() && data->GetPieceTable().GetPieceCount() == 0) m_readError = NoSizeError();
  if (!m_readError.Ok()) {
    // A record that cannot be read makes the whole read fail: no half pattern.
    data->Clear();
    return false;
  }
  FillPaInfoBlock(GetHeaderRecord(), data->GetDesignInfo());
  RunPaFinishingPass(*data, m_options[FileOptionsBlock::kPaNoOutlines] != 0, false);
  return true;
}

void CPaReader::FinishPieces() {
  if (m_data != nullptr) RunPaOutlinePass(*m_data, false);
}

void CPaReader::AttachMarks() {
  if (m_data != nullptr) RunPaMarkAttachment(*m_data);
}

// Does nothing without mode 2 and a document in the model. Records are matched to pieces by size
// number and to layers by garment number.
void CPaReader::BuildPieces(int16_t mode, uint32_t background, CPatternModel& model) {
  if (mode != 2 || model.GetPatternData() == nullptr) return;
  m_data = model.GetPatternData();
  CPatternData& data = *m_data;
  data.Clear();
  data.SetAutoAttach(m_options[FileOptionsBlock::kPaNoIntersections] == 1 ? 0 : 1);
  GroupPieces();
  GetNotchGrouper()->Run();
  // A base size of 0 means none is named: no piece is then made current or master here.
  const int baseSize = GetBaseSizeNumber() & 0xFFFF;

  CPaPieceBuild build(model, background);
  // An entry of 0 marks a slot without a name; its records are dropped below.
  int32_t slots[kPaSizeSlots] = {};
  const int garments = GetPieceCount();
  for (int slot = 0; slot < kPaSizeSlots; ++slot) {
    if (GetSizeNameLength(slot) < 1) continue;
    const int32_t id = build.AddSizePiece(GetSizeName(slot), GetSizeNameLength(slot), GetSizeColor(slot));
    slots[slot] = id;
    if (baseSize >= 1 && slot == SlotOf(baseSize)) {
      data.GetPieceTable().SetCurrentPiece(id);
      data.SetMasterPiece(id);
    }
    for (int layer = 1; layer <= garments; ++layer) data.AddPieceToLayer(id, layer);
  }
  data.GetPieceTable().SetSizeRange(0, 0);
  data.GetPieceTable().SetPieceFilter(0);

  // Both buffers serve all records in turn, so bytes past what the present record moved may be
  // left from an earlier one.
  std::vector<uint8_t> buffer(kPaDataBufferBytes), companion(kPaCompanionBufferBytes);
  uint8_t entry[kPaEntrySize];
  const int32_t current = data.GetPieceTable().GetCurrentPiece();
  // The first pass takes the records of the current piece, which is the base size where one was
  // found, and the second takes the rest. Record order is kept within a pass.
  for (int pass = 1; pass <= 2; ++pass) {
    // The other size pieces still exist with this option, but receive no records.
    if (pass == 2 && m_options[FileOptionsBlock::kPaBaseSizeOnly] == 1) break;
    for (int r = 1; r <= GetRecordCount(); ++r) {
      std::memset(entry, 0, sizeof entry);
      const int read = ReadRecord(r, entry, buffer, companion);
      // The first failure is kept while the walk goes on; Read then discards the whole document.
      if (read == 2 && m_readError.Ok()) m_readError = RecordError();
      if (read != 0) continue;
      const int16_t type = PaGetI16(entry + kPaEntryType);
      const int16_t size = PaGetI16(entry + kPaEntrySizeNumber);
      // Deleted records carry their type negated and empty ones have type 0, so both are skipped
      // here, as is an entry ReadRecord marked with -1.
      if (type <= 0 || size < 1 || size > kMaxSizeNumber) continue;
      const int32_t piece = slots[SlotOf(size)];
      // Records of a size without a named slot have no piece to go to.
      if (piece == 0 || (pass == 1) != (piece == current)) continue;
      // The sign of the piece number is ignored: -3 and 3 both go to garment 3.
      const int32_t garment = std::abs(PaGetI16(entry + kPaEntryPiece));
      const CPaStyleWords style{PaGetI16(entry + kPaEntryStyle1), PaGetI16(entry + kPaEntryStyle1 + 2),
                                PaGetI16(entry + kPaEntryStyle1 + 4)};
      const int16_t lineKind = PaGetI16(entry + kPaEntryLineKind);
      const uint8_t* d = buffer.data();
      // Grain lines are handed over as candidates and make no element of their own.
      if (type == kGeomLine && lineKind == kGrainLineKind) {
        const float line[4] = {RecF32(d, 0), RecF32(d, 4), RecF32(d, 8), RecF32(d, 12)};
        build.AddGrainCandidate(piece, garment, line, style, false);
        continue;
      }
      if (type == kGeomPieceInfo) {
        CPaPieceAttributes attributes;
        if (ParsePieceAttributes(d, buffer.size(), &attributes))
          build.AddPieceAttributes(piece, garment, attributes, style, false);
        continue;
      }
      CShape shape;
      shape.m_colour = build.ColourOf(PaGetI16(entry + kPaEntryColour));
      shape.m_lineStyle = style.lineStyle;
      shape.m_markKind = style.markKind;
      shape.m_penWidth = style.third;
      const int16_t count = PaGetI16(companion.data());
      std::vector<float> values;
      // The returned pointer is into `values`, so it holds only until the next call.
      auto floats = [&](size_t n) {
        values.resize(n);
        for (size_t i = 0; i < n; ++i) values[i] = RecF32(d, i * 4);
        return values.data();
      };
      // Starts as a failure, so a type without a case, or a case left early, adds no element.
      int16_t made = 1;
      switch (type) {
        case kGeomPoint:
          // For mark kinds above 10 the entry's line kind bytes are read as a float mark size.
          if (style.markKind > 10) shape.m_markSize = PaGetF32(entry + kPaEntryLineKind);
          made = shape.SetGeometry(kGeomPoint, floats(2), nullptr);
          break;
        case kGeomLine:
        case kGeomArc:
        case kGeomSmoothCurve:
        case kGeomPolyline: {
          // Strokes of line kinds 10 to 13 make no element; two-arm mark records are what put
          // notches into the document here.
          if (lineKind >= kFirstNotchKind && lineKind <= kLastNotchKind) break;
          const int16_t n = type == kGeomLine ? int16_t{2} : type == kGeomArc ? int16_t{1} : count;
          // A smooth curve holds one point more than its count: a count of 5 takes 12 floats,
          // where a polyline takes 10.
          const size_t nFloats = type == kGeomLine ? 4 : type == kGeomArc ? 5
                                 : type == kGeomSmoothCurve ? (static_cast<size_t>(n) + 1) * 2
                                                            : static_cast<size_t>(n) * 2;
          if (nFloats * 4 > buffer.size()) break;
          made = shape.SetGeometry(type, floats(nFloats), &n);
          break;
        }
        case kGeomText: {
          uint8_t text[TextRec::kSize] = {};
          const uint8_t* c = companion.data();
          RecSetI16(text, TextRec::kSetMarker, 1);
          RecSetI16(text, TextRec::kQuarterTurn, RecI16(c, 0));
          RecSetI16(text, TextRec::kHAlign, RecI16(c, 4));
          RecSetI16(text, TextRec::kVAlign, RecI16(c, 6));
          RecSetF32(text, TextRec::kAngle, RecF32(d, 24));
          RecSetF32(text, TextRec::kAngle2, RecF32(d, 32));
          RecSetF32(text, TextRec::kHeight, RecF32(d, 8));
          const int16_t length = RecI16(c, 8);
          // The characters start after the ten-byte head. The stored length is held to 0 or more
          // and to the room behind the head, and the cut then applies the record's own limit.
          const size_t room = companion.size() - 10;
          const std::string t = PaCutText(reinterpret_cast<const char*>(c + 10),
                                          length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), room),
                                          TextRec::kMaxText);
          std::memcpy(text + TextRec::kText, t.data(), t.size());
          made = shape.SetGeometry(kGeomText, floats(2), text);
          break;
        }
        case kGeomTwoArmMark: {
          uint8_t mark[Mark37Rec::kSize];
          MakeNotchRecord(d, mark);
          made = shape.SetGeometry(kGeomTwoArmMark, floats(2), mark);
          break;
        }
        default:
          break;
      }
      if (made == 0) build.AddElement(piece, garment, shape);
    }
    build.EndPass();
  }
  // Runs after the passes, when the piece attributes of the records taken have been handed over.
  build.FillMaterialList();
}
