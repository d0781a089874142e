// Piece files: the size and piece-name lists, the placement of the blocks, the
// kinds of outline vertices, and the conversion of each block into the elements
// of one piece in one size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "exchange/DxfImport.h"
#include "exchange/GradeRuleFile.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

bool Contains(const std::vector<CString>& list, const CString& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// The blocks of each piece name, each list in the blocks' order.
std::unordered_map<std::string, std::vector<CDxfBlock*>> BlocksByPieceName(
    const std::vector<std::unique_ptr<CDxfBlock>>& blocks) {
  std::unordered_map<std::string, std::vector<CDxfBlock*>> byName;
  // The lists hold plain pointers into `blocks`, and the keys are copies of the current names.
  // Build the map after BuildSizeList has numbered the duplicate names, and don't use it once the
  // blocks are gone.
  for (const auto& block : blocks) byName[block->m_pieceName.Str()].push_back(block.get());
  return byName;
}

const std::vector<CDxfBlock*>& BlocksNamed(const std::unordered_map<std::string, std::vector<CDxfBlock*>>& byName,
                                           const CString& name) {
  // Static, because the function returns a reference: an unknown name must still yield a list that
  // outlives the call.
  static const std::vector<CDxfBlock*> none;
  const auto it = byName.find(name.Str());
  return it == byName.end() ? none : it->second;
}

// Cuts the text at maxChars and writes no terminator, so the record has to be zero-filled
// beforehand, as AddPieceInfo does.
void CopyText(uint8_t* rec, size_t off, const CString& text, size_t maxChars) {
  const size_t n = std::min<size_t>(size_t(text.GetLength()), maxChars);
  std::memcpy(rec + off, text.GetString(), n);
}

}  // namespace

// The steps depend on each other: BuildSizeList fills in the missing names that ArrangeBlocks and
// ClassifyVertices look blocks up by, and both must be done before ConvertBlock turns vertices
// into elements. A file without blocks succeeds and leaves the pattern empty.
bool CDxfImporter::ConvertBlocks() {
  CPatternData& p = *m_pattern;
  p.Clear();
  if (m_blocks.empty()) return true;
  if (BuildSizeList() == 0) return true;
  ArrangeBlocks();
  // The count passed here is that of the DXF's own sizes, so this must run before the rule file's
  // list may replace m_sizeNames below.
  if (m_state == kDxfStateRules || m_state == kDxfStateBlocks) ClassifyVertices(m_sizeNames.size() == 1);
  // One size in the DXF and a rule file of several: the rule file's sizes, when
  // the DXF's size is among them (else its pieces would land in no size at all).
  const std::vector<CString>& ruleSizes = RuleReader().m_sizeNames;
  // Sizes that only the rule file knows still get a piece, but no elements from a block. With M in
  // the DXF and S, M, L in the rules, three pieces are added and only M is filled.
  if (m_state == kDxfStateRules && m_keepOneSize == 0 && m_sizeNames.size() == 1 && ruleSizes.size() > 1 &&
      Contains(ruleSizes, m_sizeNames[0]))
    m_sizeNames = ruleSizes;

  // Each piece name's place in the list, its first when it is there twice.
  std::unordered_map<std::string, int> pieceIndex;
  for (size_t k = 0; k < m_pieceNames.size(); ++k) pieceIndex.emplace(m_pieceNames[k].Str(), int(k));
  for (size_t i = 0; i < m_sizeNames.size(); ++i) {
    const CString& size = m_sizeNames[i];
    const int32_t id = p.AddPiece(size);
    if (id == 0) {
      ++m_skippedShapes;  // no piece ids left: this size and those after it
      break;
    }
    m_currentPiece = id;
    p.GetPieceTable().SetPieceName(id, size);
    // The palette index runs from 2 to 15 and then repeats: the first size gets 3, the thirteenth
    // 15, the fourteenth 2 and the fifteenth 3 again.
    p.GetPieceTable().SetPieceColor(id, int32_t(GetPaletteColor(int16_t((i + 1) % 14 + 2), nullptr, 0)));
    p.GetPieceTable().SetPieceShown(id, 1);
    if (size == m_sampleSize) p.GetPieceTable().SetCurrentPiece(id);
    p.GetPieceTable().SetSizeRange(0, 0);
    p.GetPieceTable().SetPieceFilter(0);
    for (const auto& block : m_blocks) {
      if (block->m_sizeName != size) continue;
      m_convertBlock = block.get();
      const auto found = pieceIndex.find(block->m_pieceName.Str());
      // The first piece name goes on layer 2, the second on layer 3; a name not in the list would
      // fall on layer 1. The layer depends on the name alone, so one piece has the same layer in
      // every size.
      m_currentLayer = (found == pieceIndex.end() ? -1 : found->second) + 2;
      if (!ConvertBlock(*block)) return false;
    }
  }

  // Every size gets its row in the size table.
  CLabeledTable table;
  for (size_t i = 0; i < m_sizeNames.size(); ++i)
    table.InsertRow(int(i) + 1, m_sizeNames[i].GetLength(), m_sizeNames[i]);
  p.SetSizeTable(table);
  return true;
}

// Needs at least one block, since the fallback reads m_blocks.front(). Besides building the two
// lists it changes the blocks themselves, filling empty names and numbering duplicates.
int CDxfImporter::BuildSizeList() {
  m_sizeNames.clear();
  m_pieceNames.clear();
  if (m_sampleSize.IsEmpty()) {
    // There is no break, so the last block with turn points decides the sample size. It must be
    // settled before the loop below, which gives it to blocks without a size.
    for (const auto& block : m_blocks)
      if (!block->m_turnPoints.empty()) m_sampleSize = block->m_sizeName;
    if (m_sampleSize.IsEmpty()) m_sampleSize = m_blocks.front()->m_sizeName;
  }
  std::unordered_set<std::string> seen;
  for (const auto& block : m_blocks) {
    if (block->m_pieceName.IsEmpty()) block->m_pieceName = block->m_blockName;
    if (block->m_sizeName.IsEmpty()) block->m_sizeName = m_sampleSize;
    if (seen.insert(block->m_sizeName.Str()).second) m_sizeNames.push_back(block->m_sizeName);
  }
  // Pieces that share a name within a size are told apart: NAMENo1, NAMENo2, ...
  for (const CString& size : m_sizeNames) {
    // The numbers follow block order within the size: two blocks FRONT in M become FRONTNo1 and
    // FRONTNo2. The same number means the same piece in another size only if the blocks come in
    // the same order there.
    std::map<std::string, std::vector<CDxfBlock*>> byName;
    for (const auto& block : m_blocks)
      if (block->m_sizeName == size) byName[block->m_pieceName.Str()].push_back(block.get());
    for (auto& [name, group] : byName) {
      if (group.size() < 2) continue;
      for (size_t k = 0; k < group.size(); ++k) {
        CString suffix;
        suffix.Format("No%d", int(k + 1));
        group[k]->m_pieceName += suffix;
      }
    }
  }
  // Piece names are collected only now, so the list holds the numbered names and each numbered
  // piece gets its own layer.
  seen.clear();
  for (const auto& block : m_blocks)
    if (seen.insert(block->m_pieceName.Str()).second) m_pieceNames.push_back(block->m_pieceName);
  return int(m_sizeNames.size());
}

void CDxfImporter::GetBlockBounds(const CDxfBlock& block, float box[4]) {
  // The box starts inside out, so the first point taken sets all four sides. If it is still inside
  // out at the end, nothing was taken.
  box[0] = box[1] = 1.0e8f;
  box[2] = box[3] = -1.0e8f;
  const auto take = [&](float x, float y) {
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
  };
  for (const DxfLineRecord& l : block.m_lines) {
    take(l.x1, l.y1);
    take(l.x2, l.y2);
  }
  for (const auto& line : block.m_polylines)
    for (const DxfVertex& v : line->vertices) take(v.x, v.y);
  if (box[0] > box[2]) box[0] = box[1] = box[2] = box[3] = 0;  // nothing: the origin
}

// A block that no INSERT names keeps the offset it has. The insert position stays in file units,
// as the unit scale is applied after the offset.
void CDxfImporter::PlaceAtInserts(CDxfBlock& block) {
  const auto found = m_firstInsert.find(block.m_blockName.Str());
  if (found == m_firstInsert.end()) return;
  const DxfInsertRecord& insert = m_entities.m_inserts[found->second];
  block.m_placementOffset = {1, insert.x, insert.y};
}

void CDxfImporter::GridLayout(const std::vector<CDxfBlock*>& blocks, float gapCm) {
  if (blocks.empty()) return;
  // Offsets are in file units, so the gap is converted back from centimetres: 3 cm at a scale of
  // 0.1 is 30 units.
  const float gap = gapCm / m_unitScale;
  // One more than the whole part of the root, so never zero: 9 blocks give 4 columns and 3 rows.
  const size_t columns = size_t(std::sqrt(double(blocks.size()))) + 1;
  float x = 0, y = 0, tallest = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    // Also true for the first block, so the first row starts one gap up. With a gap of 30 and a
    // tallest block of 100, the rows start at y = 30 and y = 160.
    if (i % columns == 0) {
      x = 0;
      y += gap + tallest;
      tallest = 0;
    }
    float box[4];
    GetBlockBounds(*blocks[i], box);
    blocks[i]->m_placementOffset = {1, x, y};
    x += box[2] - box[0] + gap;
    tallest = std::max(tallest, box[3] - box[1]);
  }
}

// Three layouts: the file's own inserts when rearranging is off, a single grid of all blocks when
// nests are not aligned, and otherwise a grid of the samples with the other sizes laid over them.
void CDxfImporter::ArrangeBlocks() {
  // The first insert of each block name, for the placements at inserts.
  m_firstInsert.clear();
  for (size_t i = 0; i < m_entities.m_inserts.size(); ++i) m_firstInsert.emplace(m_entities.m_inserts[i].blockName.Str(), i);
  if (m_par.m_rearrangePieces == 0) {
    for (const auto& block : m_blocks) PlaceAtInserts(*block);
    return;
  }
  if (m_par.m_alignGradedNests == 0) {
    std::vector<CDxfBlock*> all;
    for (const auto& block : m_blocks) all.push_back(block.get());
    GridLayout(all, 3.0f);
    return;
  }
  // The sample sizes in a grid wide enough for the nests, the other sizes stacked
  // on them by their grade reference points.
  const auto byName = BlocksByPieceName(m_blocks);
  std::vector<CDxfBlock*> samples;
  std::unordered_map<std::string, const CDxfBlock*> sampleOf;  // each name's first sample
  for (const CString& name : m_pieceNames)
    for (CDxfBlock* block : BlocksNamed(byName, name))
      if (block->m_sizeName == m_sampleSize) {
        samples.push_back(block);
        sampleOf.emplace(name.Str(), block);
      }
  // The gap grows with the number of sizes to leave room for larger ones around each sample: five
  // sizes give 15 cm.
  float n = 1;
  if (m_state == kDxfStateRules) n = float(RuleReader().m_sizeCount);
  if (m_state == kDxfStateBlocks) n = float(m_sizeNames.size());
  GridLayout(samples, 3.0f * n);
  for (const CString& name : m_pieceNames) {
    const auto found = sampleOf.find(name.Str());
    const CDxfBlock* sample = found == sampleOf.end() ? nullptr : found->second;
    for (CDxfBlock* block : BlocksNamed(byName, name)) {
      if (block == sample) continue;
      if (sample == nullptr) {
        PlaceAtInserts(*block);
        continue;
      }
      // Shifts the block so that both reference points meet. With the sample at offset (100, 0)
      // and its reference at (10, 20), a block whose reference is (12, 25) gets (98, -5), and both
      // land on (110, 20). If either lacks a reference, the block takes the sample's offset
      // unchanged.
      DxfRefPoint offset = sample->m_placementOffset;
      if (sample->m_gradeReference.flag == 1 && block->m_gradeReference.flag == 1) {
        offset.x += sample->m_gradeReference.x - block->m_gradeReference.x;
        offset.y += sample->m_gradeReference.y - block->m_gradeReference.y;
      }
      block->m_placementOffset = offset;
    }
  }
}

// Kinds are bits, so a vertex under both a layer 2 and a layer 4 point is a turn point and a notch
// point. With zeroIsTurn false, unmarked vertices stay 0, which tells ClassifyVertices to take
// their kind from the sample.
void CDxfImporter::ClassifyByOwnPoints(CDxfBlock& block, bool zeroIsTurn) {
  for (const auto& line : block.m_polylines)
    for (DxfVertex& v : line->vertices) {
      for (const DxfPointRecord& p : block.m_points) {
        if (!PointsCoincide(v.x, v.y, p.x, p.y, 0.005f)) continue;
        if (p.layer == 2) v.kind |= kDxfTurnPoint;
        if (p.layer == 3) v.kind |= kDxfCurvePoint;
        if (p.layer == 4) v.kind |= kDxfNotchPoint;
      }
      if (zeroIsTurn && v.kind == 0) v.kind = kDxfTurnPoint;
    }
}

void CDxfImporter::ClassifyVertices(bool singleSize) {
  if (singleSize) {
    for (const auto& block : m_blocks) ClassifyByOwnPoints(*block, true);
    return;
  }
  const auto byName = BlocksByPieceName(m_blocks);
  for (const CString& name : m_pieceNames) {
    CDxfBlock* sample = nullptr;
    for (CDxfBlock* block : BlocksNamed(byName, name))
      if (block->m_sizeName == m_sampleSize) {
        sample = block;
        break;
      }
    // One such piece ends the whole matching. Pieces handled before it keep their kinds, because
    // the second pass only adds bits from the same points and replaces nothing but 0.
    if (sample == nullptr) {
      // A piece without its sample size: every block stands on its own points.
      for (const auto& block : m_blocks) ClassifyByOwnPoints(*block, true);
      return;
    }
    ClassifyByOwnPoints(*sample, true);
    for (CDxfBlock* block : BlocksNamed(byName, name)) {
      if (block == sample) continue;
      ClassifyByOwnPoints(*block, false);
      // Vertices are paired by position alone, polyline k and vertex i, so the counts must agree.
      // If the number of polylines differs, no line of the block is paired; if only one line's
      // vertex count differs, just that line falls back to turn points.
      const bool sameLines = block->m_polylines.size() == sample->m_polylines.size();
      for (size_t k = 0; k < block->m_polylines.size(); ++k) {
        std::vector<DxfVertex>& own = block->m_polylines[k]->vertices;
        const std::vector<DxfVertex>* from = sameLines ? &sample->m_polylines[k]->vertices : nullptr;
        const bool same = from != nullptr && from->size() == own.size();
        for (size_t i = 0; i < own.size(); ++i) {
          // A kind from the block's own points wins over the sample's, and such a vertex inherits
          // no notch either.
          if (own[i].kind != 0) continue;
          if (!same) {
            own[i].kind = kDxfTurnPoint;
            continue;
          }
          const DxfVertex& s = (*from)[i];
          own[i].kind = s.kind;
          // A notch on the sample's vertex is repeated at this block's vertex, with the sample's
          // depth, width and angle. The sample itself was skipped above, so the list being walked
          // is not the one that grows.
          for (const DxfNotchRecord& notch : sample->m_notches)
            if (PointsCoincide(notch.x, notch.y, s.x, s.y, 0.005f)) {
              block->m_notches.push_back({own[i].x, own[i].y, notch.depth, notch.width, notch.angle});
              break;
            }
        }
      }
    }
  }
}

bool CDxfImporter::ConvertBlock(CDxfBlock& block) {
  // The state lives in the importer and would otherwise carry over from the previous block,
  // mirroring one that has no mirror line.
  m_mirrorState = -1;
  if (!AddPieceInfo(block)) return false;
  for (DxfTextRecord& text : block.m_texts)
    if (!AddText(text)) return false;
  for (const auto& line : block.m_polylines)
    if (!AddPolyline(*line)) return false;
  for (const DxfLineRecord& line : block.m_lines)
    if (!AddLine(line)) return false;
  for (const DxfArcRecord& arc : block.m_arcs)
    if (!AddArc(arc)) return false;
  // Points on layers up to 7 are not drawn as marks; those on layers 2 to 4 serve to classify the
  // vertices.
  for (const DxfPointRecord& point : block.m_points)
    if (point.layer > 7 && !AddMark(point)) return false;
  // Notches go in before the mirroring below, so that the other half gets them too.
  if (!AddNotches(block)) return false;
  if (m_mirrorState != 1) return true;

  // The mirrored half: every element but texts and the piece attributes.
  CIntArray numbers;
  // The numbers are taken before any copy is added; otherwise the mirrored elements could be
  // listed and mirrored again.
  m_pattern->GetLayerPieceShapeIds(m_currentPiece, m_currentLayer, numbers);
  const FPoint a{m_mirrorAxis[0], m_mirrorAxis[1]};
  const FPoint b{m_mirrorAxis[2], m_mirrorAxis[3]};
  for (int i = 0; i < numbers.GetSize(); ++i) {
    CShape shape;
    if (m_pattern->GetElementShape(PackElementId(numbers.GetAt(i), m_currentPiece, 0), shape) == 0) continue;
    const int16_t type = shape.GetType();
    if (type == kGeomText || type == kGeomPieceInfo) continue;
    shape.Mirror(3, a, b);
    if (m_pattern->AddElement(m_currentPiece, m_currentLayer, m_nextElement, shape) != 0)
      ++m_nextElement;
    else
      ++m_skippedShapes;
  }
  return true;
}

bool CDxfImporter::AddPieceInfo(CDxfBlock& block) {
  // The first line on this layer is the grain line; any further ones are ignored here.
  const int32_t grainLayer = m_state == kDxfStateComments ? 3 : 7;
  float grain[6];
  const DxfLineRecord* line = nullptr;
  for (const DxfLineRecord& l : block.m_lines)
    if (l.layer == grainLayer) {
      line = &l;
      break;
    }
  if (line != nullptr) {
    grain[0] = line->x1;
    grain[1] = line->y1;
    grain[2] = line->x2;
    grain[3] = line->y2;
    // The third point lies one file unit right of and above the middle: a grain from (0, 0) to
    // (10, 0) puts it at (6, 1).
    grain[4] = (line->x1 + line->x2) / 2 + 1;
    grain[5] = (line->y1 + line->y2) / 2 + 1;
  } else {
    float box[4];
    GetBlockBounds(block, box);
    const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    // Without a grain line, a horizontal one spans the middle half of the bounds: a box from (0,
    // 0) to (100, 40) gives (25, 20) to (75, 20).
    grain[0] = (box[0] + cx) / 2;
    grain[1] = cy;
    grain[2] = (box[2] + cx) / 2;
    grain[3] = cy;
    grain[4] = cx + 1;
    grain[5] = cy + 1;
  }
  uint8_t rec[PieceRec::kSize] = {};
  RecSetI16(rec, PieceRec::kSetMarker, 3);
  for (int i = 0; i < 4; ++i) RecSetF32(rec, PieceRec::kValues + 4 * size_t(i), grain[i]);
  RecSetI16(rec, PieceRec::kGrainType, m_par.m_grainKind);
  RecSetI16(rec, PieceRec::kLengthRule, 2);
  RecSetF32(rec, PieceRec::kLength, 1.0f);
  RecSetI16(rec, PieceRec::kDirection, 0);
  // With attribute texts off, the name, size, category and annotation fields stay zero, while the
  // quantity is still written.
  const bool texts = m_par.m_attributeTexts != 0;
  if (texts) {
    CopyText(rec, PieceRec::kPieceName, block.m_pieceName, PieceRec::kMaxName);
    CopyText(rec, PieceRec::kSizeName, block.m_sizeName, PieceRec::kMaxName);
  }
  RecSetI16(rec, PieceRec::kItemCount, 1);
  if (texts) CopyText(rec, PieceRec::kItemNames, block.m_category, PieceRec::kMaxName);
  RecSetI16(rec, PieceRec::kItemNumbers, int16_t(block.m_quantity));
  if (texts) CopyText(rec, PieceRec::kText, block.m_annotation, PieceRec::kMaxText);
  RecSetI16(rec, PieceRec::kOption, 0);
  // The custom height is used as given; the block's own is in file units and gets scaled. Either
  // is raised to at least 0.2, so a file height of 1 at a scale of 0.1 becomes 0.2, not 0.1.
  float height = m_par.m_customAttributeHeight != 0 ? m_par.m_attributeHeight : block.m_nameTextHeight * m_unitScale;
  RecSetF32(rec, PieceRec::kLength2, std::max(height, 0.2f));
  RecSetF32(rec, PieceRec::kAngle, block.m_nameTextAngle);
  RecSetF32(rec, PieceRec::kItemLengths, -1.0f);
  return AddShape(kGeomPieceInfo, grain, rec, 0);
}
