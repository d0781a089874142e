/*
 * Gives the editing model guarded access to the attached pattern data: element and layer lookups,
 * copies of shapes and the current drawing style. Most lookups start from a packed id, which
 * carries both a piece and an element number, and FindElement splits it to reach one size's
 * instance. Without attached data the methods here answer with null, 0 or an error code. Some
 * operations are only stubs at this level, for derived models to override.
 */
#include "formula/PatternModel.h"

#include <cstring>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "pattern/Shape.h"
#include "pattern/Element.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/RefList.h"
#include "pattern/ShapeGeom.h"

IMPLEMENT_DYNAMIC(CPatternModel, CObject)

CPatternModel::CPatternModel() = default;
CPatternModel::~CPatternModel() = default;

void CPatternModel::ApplyCurrentLineStyle(CShape& shape) const {
  const int16_t code = g_drawState.GetLineStyle();
  // Zero-filled so that styles without extra data store zeros. It also terminates the user path,
  // since the copy below stops one byte short of the path's room.
  uint8_t data[CShape::kStyleDataSize] = {};
  if (code == kLineStyleDashTable) {
    std::memcpy(data, g_drawState.GetDashPattern(), kDashPatternBytes);
  } else if (code >= kLineStyleUserTypeFirst) {
    char name[kLineTypeFileBytes] = {};
    g_drawState.GetLineTypeFile(name);
    std::memcpy(data + StyleData::kUserPath, name, StyleData::kUserPathRoom - 1);
  }
  shape.SetLineStyle(code, data);
  shape.m_penWidth = g_drawState.GetPenWidth();
  shape.m_colour = g_drawState.GetColor();
}

// These stubs report that nothing was found or done. The parametric model overrides the mirror
// functions and the mark placement.
int32_t CPatternModel::FindMirroredElement(int16_t, int32_t, CCommandContext*, int32_t) { return 0; }
int32_t CPatternModel::RemoveElementReferences(int32_t) { return 0; }
int32_t CPatternModel::UpdateMirroredElement(int16_t, int32_t, CCommandContext*, int32_t, int32_t) { return 0; }
int32_t CPatternModel::PlaceMarksAlongChain(CCommandContext*, const CIntArray&, int, const float*, const FPoint&) {
  return 0;
}

int16_t CPatternModel::SetLayerPieceList(int32_t pieceId, int32_t layer, int16_t which, const CIntArray& ids) {
  if (m_data == nullptr) return 1;
  return m_data->SetLayerPieceList(pieceId, layer, which, ids);
}

int32_t CPatternModel::GetElement(int32_t id, CShape& shape) const {
  const CPieceElement* instance = FindElement(id);
  if (instance == nullptr) return 0;
  // The caller gets a copy, so editing the shape does not touch the pattern. When the element is
  // missing, the shape is left alone.
  shape.CopyFrom(*instance);
  return id;
}

int32_t CPatternModel::GetElementAnySize(int32_t id, CShape& shape) const {
  if (m_data == nullptr) return 0;
  const CElement* element = m_data->FindElementById(id);
  if (element == nullptr) return 0;
  auto filled = [&](int32_t pieceId) {
    const CPieceElement* instance = element->FindInstance(pieceId);
    // An instance of empty type counts as missing, so the search goes on to another size.
    if (instance == nullptr || instance->GetType() == kGeomEmpty) return false;
    shape.CopyFrom(*instance);
    return true;
  };
  const int32_t master = m_data->GetMasterPiece();
  const int32_t current = m_data->GetPieceTable().GetCurrentPiece();
  // The id's own piece comes first, then the master, then the current one; || stops at the first
  // with geometry. The id returned is the one passed in, so it does not tell which size supplied
  // the shape.
  if (filled(GetElementIdPiece(id)) || filled(master) || filled(current)) return id;
  for (int position = 1; position <= m_data->GetPieceTable().GetPieceCount(); ++position) {
    // Positions count from 1. Master and current have already been tried.
    const int32_t pieceId = m_data->GetPieceTable().GetPieceIdAt(position);
    if (pieceId != master && pieceId != current && filled(pieceId)) return id;
  }
  return 0;
}

CPieceElement* CPatternModel::FindElement(int32_t id) const {
  if (m_data == nullptr) return nullptr;
  // The piece comes out of the id itself, not from the current size.
  return m_data->FindPieceElement(GetElementIdPiece(id), id);
}

int32_t CPatternModel::GetElementLayer(int32_t id) const {
  const CPieceElement* instance = FindElement(id);
  return instance != nullptr ? instance->m_layerNumber : 0;
}

CLayerPiece* CPatternModel::FindLayerPiece(int32_t pieceId, int32_t layer) const {
  if (m_data == nullptr) return nullptr;
  return m_data->FindLayerPiece(pieceId, layer);
}

CLayerPiece* CPatternModel::GetLayerPieceAt(int32_t pieceId, int index) const {
  if (m_data == nullptr) return nullptr;
  CRefList records;
  m_data->GetPieceLayerRecords(pieceId, records);
  if (index < 0 || index >= records.GetSize()) return nullptr;
  return static_cast<CLayerPiece*>(records.GetAt(index));
}

int CPatternModel::CollectElementsAtPoint(int32_t pieceId, int32_t excludedId, const FPoint& point,
                                          CIntArray& out, float tolerance) const {
  if (m_data == nullptr) {
    out.RemoveAll();
    return 0;
  }
  m_data->FindElementsThroughPoints(pieceId, 1, &point, out, tolerance);
  // The list holds bare element numbers, so the packed id is reduced to its number before it is
  // removed.
  out.RemoveValue(GetElementIdNumber(excludedId));
  return out.GetSize();
}
