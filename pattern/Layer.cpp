// Layers: their layer pieces and the layer record.
#include "pattern/Layer.h"

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "pattern/RecordVersion.h"

// Keeps a layer's number, flag and value and moves just these three through a stream; the layer
// pieces are not part of the record. SetNumber hands a new number to the pieces present and
// CreatePiece gives it to a new one, while Read sets the layer's own number without touching any
// piece.
int16_t WriteLayerVersion(int mode, CFileStream& stream) {
  return TransferRecordVersion(mode, stream, LayerVersion::kCurrent, &CStreamVersions::layer,
                               "layer version");
}

int GetLayerVersion(const CFileStream& stream) {
  return VersionInForce(stream, &CStreamVersions::layer, LayerVersion::kCurrent);
}

void CLayer::Clear() {
  m_pieces.DeleteAll();
  m_flag = 0;
  m_value = 0;
  m_number = 0;
}

void CLayer::SetNumber(int32_t number) {
  m_number = number;
  for (int i = 0; i < m_pieces.GetSize(); ++i)
    if (CLayerPiece* piece = m_pieces.GetAt(i)) piece->m_layerNumber = number;
}

int16_t CLayer::GetValues(int32_t* value) const {
  *value = m_value;
  return m_flag;
}

int CLayer::SetValues(int16_t flag, int32_t value) {
  m_flag = flag;
  // Flag 0 forces the value to 0: SetValues(0, 7) stores 0, SetValues(2, 7) stores 7.
  m_value = flag == 0 ? 0 : value;
  return 0;
}

int CLayer::CreatePiece(int32_t pieceId) {
  if (FindPiece(pieceId) != nullptr) return 1;
  auto piece = std::make_unique<CLayerPiece>();
  // The id is set before Attach, which refuses a second layer piece with the same id.
  piece->m_pieceId = pieceId;
  piece->m_layerNumber = m_number;
  return m_pieces.Attach(piece);
}

int CLayer::GetPieceInfo(int32_t pieceId, uint8_t out[CLayerPiece::kPieceInfoSize]) const {
  const CLayerPiece* piece = FindPiece(pieceId);
  if (piece == nullptr) return 1;
  piece->GetPieceInfo(out);
  return 0;
}

int CLayer::Write(CFileStream& stream) const {
  return WriteI32(stream, m_number) && WriteI16(stream, m_flag) && WriteI32(stream, m_value) ? 0 : 1;
}

int CLayer::Read(CFileStream& stream) {
  int32_t number, value;
  int16_t flag;
  // Same order as in Write. The locals keep the layer as it was if a later field fails.
  if (!ReadI32(stream, number, "layer number") || !ReadI16(stream, flag, "layer flag") ||
      !ReadI32(stream, value, "layer value"))
    return 1;
  m_number = number;
  m_flag = flag;
  m_value = value;
  return 0;
}
