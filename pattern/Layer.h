// CLayer: a numbered drawing layer of a pattern with one owned layer piece per piece
// on it; the layer record and its version.
#pragma once
#include <cstdint>
#include <memory>

#include "pattern/LayerPiece.h"
#include "pattern/PieceOwnedArray.h"

class CFileStream;

// Layer record versions; each line is what that version brought.
namespace LayerVersion {
constexpr int kCurrent = 200;  // layer number, flag, value
}  // namespace LayerVersion

class CLayer : public CObject {
 public:
  CLayer() = default;
  CLayer(const CLayer&) = delete;
  CLayer& operator=(const CLayer&) = delete;
  ~CLayer() override = default;

  // Deletes every layer piece; flag, value and number 0.
  void Clear();
  int32_t GetNumber() const { return m_number; }
  void SetNumber(int32_t number);  // the layer pieces take it too
  int16_t GetValues(int32_t* value) const;  // the flag; the value into *value
  int SetValues(int16_t flag, int32_t value);  // a flag of 0 stores the value 0; 0

  int GetPieceCount() const { return m_pieces.GetSize(); }
  CLayerPiece* GetPieceAt(int index) const { return m_pieces.GetAt(index); }  // null when out of range
  CLayerPiece* FindPiece(int32_t pieceId) const { return m_pieces.Find(pieceId); }  // null when absent
  // 1 when the piece is present; else appends a new empty layer piece of it, 0.
  int CreatePiece(int32_t pieceId);
  // 1 when a layer piece of the same piece is present (or none is given): the caller
  // keeps it; else the layer takes it over at `position` (at the end when outside its
  // layer pieces), 0.
  int AttachPiece(std::unique_ptr<CLayerPiece>& piece, int position = -1) { return m_pieces.Attach(piece, position); }
  // Takes the layer piece out and hands it to the caller, its index into *position
  // when given; null when absent.
  std::unique_ptr<CLayerPiece> DetachPiece(int32_t pieceId, int* position = nullptr) {
    return m_pieces.Detach(pieceId, position);
  }
  // The piece attribute block of that layer piece; 0, or 1 when absent.
  int GetPieceInfo(int32_t pieceId, uint8_t out[CLayerPiece::kPieceInfoSize]) const;

  // The layer record: number (32-bit), flag (16-bit), value (32-bit). 0, or 1 when a
  // transfer fails (a record cut short changes nothing).
  int Write(CFileStream& stream) const;
  int Read(CFileStream& stream);

 private:
  int16_t m_flag = 0;   // carried through files and undo
  int32_t m_value = 0;  // 0 whenever the flag is 0
  int32_t m_number = 0;
  CPieceOwnedArray<CLayerPiece> m_pieces;
};

// Mode 1 writes the current layer version; any other mode reads an int into the layer
// version in force. 0, or 1 when the stream fails (the version then stays).
int16_t WriteLayerVersion(int mode, CFileStream& stream);
// The version in force on `stream` (its header's, else the starting one).
int GetLayerVersion(const CFileStream& stream);
