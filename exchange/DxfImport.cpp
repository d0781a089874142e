// The DXF import driver: reading, the unit scale, the plain conversion of the
// ENTITIES section and its INSERTs.
#include "exchange/DxfImport.h"

#include "base/ParFile.h"
#include "base/TextTable.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"

namespace {
// "%d entities of %s could not be imported"
constexpr int32_t kSkippedEntitiesText = 15510;

// The table's text with its "%d" and "%s" replaced as words, never used as a format:
// the table is an editable file.
CString SkippedEntitiesText(int count, const char* path) {
  char table[128] = {};
  g_textTable.Query(1, kSkippedEntitiesText, table);
  CString text(table), number;
  number.Format("%d", count);
  int at = text.Find("%d");
  if (at >= 0) text = text.Left(at) + number + text.Mid(at + 2);
  at = text.Find("%s");
  if (at >= 0) text = text.Left(at) + CString(path) + text.Mid(at + 2);
  return text;
}
}  // namespace

bool CDxfImporter::ImportFile(const char* path, CPatternData& pattern) {
  if (!ReadFile(path)) {
    AfxMessageBox("find dxf file error");
    return false;
  }
  return Convert(path, pattern);
}

bool CDxfImporter::Convert(const char* path, CPatternData& pattern) {
  m_skippedShapes = GetSkippedCount();
  ApplyUnits();
  if (m_styleName.IsEmpty()) m_styleName = GetFileBaseName(path);
  m_pattern = &pattern;
  const bool done = m_state != kDxfStatePlain ? ConvertBlocks() : ConvertEntities();
  // What could not be taken is said once, not passed over in silence.
  if (m_skippedShapes > 0) {
    AfxMessageBox(SkippedEntitiesText(m_skippedShapes, path), MB_ICONEXCLAMATION);
  }
  return done;
}

void CDxfImporter::ApplyUnits() {
  m_par.Load();  // a missing file leaves the defaults
  switch (m_par.m_unit) {
    case 0:
      if (m_unitScale < 0) {
        AfxMessageBox("not find unit define");
        m_unitScale = 0.1f;
      }
      break;
    case 1: m_unitScale = 0.1f; break;
    case 2: m_unitScale = 1.0f; break;
    case 3: m_unitScale = 2.54f; break;
    case 4: m_unitScale = 30.48f; break;
    default: m_unitScale = 0.1f; break;
  }
  // A scale that is not a usable positive number counts as 1 (a file written with
  // scale 0 means "no extra scale").
  const float scale = m_par.m_scale;
  m_unitScale *= (scale < 0.0001f || !(scale < 1.0e6f)) ? 1.0f : scale;
}

bool CDxfImporter::AddBlockContents(CDxfBlock& block) {
  for (const DxfArcRecord& arc : block.m_arcs)
    if (!AddArc(arc)) return false;
  for (const DxfLineRecord& line : block.m_lines)
    if (!AddLine(line)) return false;
  for (const auto& line : block.m_polylines)
    if (!AddPolyline(*line)) return false;
  for (DxfTextRecord& text : block.m_texts)
    if (!AddText(text)) return false;
  for (const DxfPointRecord& point : block.m_points)
    if (!AddMark(point)) return false;
  return true;
}

bool CDxfImporter::ConvertEntities() {
  CPatternData& p = *m_pattern;
  p.Clear();
  const int32_t id = p.AddPiece("None");
  if (id == 0) return false;
  m_currentPiece = id;
  p.GetPieceTable().SetPieceName(id, "None");
  p.GetPieceTable().SetPieceColor(id, 65280);
  p.GetPieceTable().SetPieceShown(id, 1);
  p.GetPieceTable().SetCurrentPiece(id);
  p.GetPieceTable().SetSizeRange(0, 0);
  p.GetPieceTable().SetPieceFilter(0);
  m_currentLayer = 1;
  m_convertBlock = &m_entities;
  if (!AddBlockContents(m_entities)) return false;
  for (const DxfInsertRecord& insert : m_entities.m_inserts) {
    ++m_currentLayer;
    if (!InsertBlock(insert)) return false;
  }
  return true;
}

bool CDxfImporter::InsertBlock(const DxfInsertRecord& insert) {
  CDxfBlock* block = nullptr;
  for (const auto& b : m_blocks)
    if (b->m_blockName.CompareNoCase(insert.blockName) == 0) {
      block = b.get();
      break;
    }
  if (block == nullptr) return true;
  const int32_t layer = m_currentLayer;
  m_currentLayer = layer + 1;  // a working layer
  CDxfBlock* outer = m_convertBlock;
  m_convertBlock = block;
  const bool added = AddBlockContents(*block);
  m_convertBlock = outer;
  CShapeGroup group;
  m_pattern->GetPieceGroup(m_currentPiece, m_currentLayer, group);
  m_pattern->RemovePieceFromLayer(m_currentPiece, m_currentLayer);
  m_currentLayer = layer;
  if (!added) return false;
  const FPoint origin{0, 0};
  group.Rotate(insert.angle, &origin);
  group.Move(origin, FPoint{insert.x * m_unitScale, insert.y * m_unitScale});
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    CShape shape;
    if (group.GetShapeCopy(i, shape) != 0) continue;
    if (m_pattern->AddElement(m_currentPiece, m_currentLayer, m_nextElement, shape) != 0)
      ++m_nextElement;
    else
      ++m_skippedShapes;
  }
  return true;
}
