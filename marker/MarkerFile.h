// CMarkerFile: the document of one marker file: its styles, up to 50 marker layers
// with their placed pieces, three header texts, the label height and the counters.
// It owns its layers and styles; after loading it links every placed piece to the
// style piece it was made from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "platform/core/Object.h"

class CFileStream;
class CMarkerLayer;
class CPlacedPieceList;
struct CMarkerVersions;

class CMarkerFile : public CObject {
 public:
  static constexpr int kMaxLayers = 50;
  static constexpr int kHeader1Size = 32, kHeader2Size = 20, kHeader3Size = 32;
  static constexpr float kDefaultLabelHeight = 5.0f;

  CMarkerFile() = default;
  CMarkerFile(const CMarkerFile&) = delete;
  CMarkerFile& operator=(const CMarkerFile&) = delete;
  ~CMarkerFile() override;

  // Deletes styles and layers; counters and current numbers back to their start.
  // The header texts and the label height stay: the new-marker dialog sets them.
  void Reset();
  // Deletes the styles and empties every layer (its fabric settings stay).
  void Clear();
  // Replaces the layers by `count` new ones of that fabric width and length.
  void CreateLayers(int count, float width, float length);
  int AddStyle(std::unique_ptr<CMarkerStyle> style);  // see CMarkerStyleList::Add

  int32_t GetLastSerialNumber() const { return m_lastSerialNumber; }
  void SetLastSerialNumber(int32_t serial) { m_lastSerialNumber = serial; }
  int32_t GetHighestPairNumber() const { return m_highestPairNumber; }
  void SetHighestPairNumber(int32_t n) { m_highestPairNumber = n; }
  bool IsGridDrawing() const { return m_gridDrawing != 0; }
  void SetGridDrawing(bool on) { m_gridDrawing = on ? 1 : 0; }
  const char* GetHeaderText(int which) const;  // 1..3; null otherwise
  void SetHeaderText(int which, const char* text);  // cut to the field, NUL-padded
  float GetDefaultValue() const { return m_labelHeight; }
  void SetDefaultValue(float height) { m_labelHeight = height < 0 ? 0.0f : height; }

  int GetLayerCount() const { return m_layers.GetCount(); }
  CMarkerLayer* GetLayer(int index) const;  // 0-based; null outside 0..49
  int32_t GetCurrentLayerNumber() const { return m_currentLayer; }
  void SetCurrentLayerNumber(int32_t n);  // 1..50 only
  CMarkerLayer* GetCurrentLayer() const { return GetLayer(m_currentLayer - 1); }
  int FindLayerByName(const CString& name) const { return m_layers.FindByName(name); }
  int GetFirstUsedLayerNumber() const { return m_layers.GetFirstUsed(); }
  CMarkerLayer* GetUsedLayer(int i) const;
  int32_t GetUsedLayerNumber(int i) const;
  int FindUsedLayerIndex(int32_t number) const;
  bool HasPieces() const;
  int ClearAllHistory();

  int CancelPending();
  int CommitStep();
  int Undo();
  int Redo();
  bool CanUndo() const;
  bool CanRedo() const;

  int GetStyleCount() const { return m_styles.GetCount(); }
  CMarkerStyle* GetStyle(int index) const { return m_styles.GetAt(index); }
  CMarkerStyle* FindStyle(int32_t number) const { return m_styles.FindByNumber(number); }
  int FindStyleIndex(int32_t number) const { return m_styles.IndexOfNumber(number); }
  int32_t GetCurrentStyleIndex() const { return m_currentStyle; }
  void SetCurrentStyleIndex(int32_t i) { m_currentStyle = i; }
  CMarkerStyle* GetCurrentStyle() const { return GetStyle(m_currentStyle); }
  // Mode 1 used style pieces only, 0 unused only, else all; -1 without the style.
  int32_t GetMaxPieceNumber(int32_t styleNumber, int mode) const;
  // Size-count records of the current style in the current layer, with its used
  // style pieces and the first of each piece number; -1 without either.
  int CollectSizeCounts(CSizeCountArray& sizes, CStylePieceList& used, CStylePieceList& distinct) const;

  // Links every placed piece to its style piece: by style-piece id for parts of a
  // cut (pair number not 0), else by piece and size number.
  void LinkPieces();

  // Every layer's pieces that the criterion selects (CLayerQueries::SelectPieces),
  // each once; the list's count.
  int SelectPieces(int criterion, int32_t value, CPlacedPieceList& list, int matching) const;
  void RebuildAllMatchRecords();

  // ---- files (".pxm"); each 0, or 1 on failure
  // Writes the document; it changes nothing in it.
  int Save(CFileStream& stream) const;
  // Saves through a temporary file renamed over `path`: a failed save leaves the
  // previous file as it was.
  int SaveFile(const char* path) const;
  // Reads into the layers the document already holds (Reset, then CreateLayers(50,
  // ...), first); on failure the document is cleared, on success the placed pieces
  // are linked to their style pieces. The stream's read error says why it failed.
  int Load(CFileStream& stream);
  int WriteAll(CFileStream& stream) const;
  int ReadAll(CFileStream& stream);
  // For previews: Reset, then the version records and the summary up to the used
  // layers. The header texts go into buffers of 32, 20 and 32 bytes; the style names
  // into a new AllocMem block of count x 64 bytes, the used layers' names into one of
  // count x stride bytes (stride = name width + 1, each name NUL-terminated; no block
  // when the width is 0). Blocks given in are freed first; the caller frees the new
  // ones. 1 when a read fails or a count is negative or beyond its limit.
  int ReadSummaryOnly(CFileStream& stream, char* header1, char* header2, char* header3, int32_t* styleCount,
                      char** styleNames, int32_t* usedLayerCount, int32_t* nameStride, char** layerNames);

 private:
  int32_t m_lastSerialNumber = 0;
  int32_t m_highestPairNumber = 0;
  uint8_t m_gridDrawing = 0;
  int WriteVersions(CFileStream& stream, const CMarkerVersions& versions) const;
  int WriteSummary(CFileStream& stream) const;
  int WriteStyles(CFileStream& stream, const CMarkerVersions& versions) const;
  int WriteLayers(CFileStream& stream) const;
  int ReadVersions(CFileStream& stream, CMarkerVersions& versions);
  int ReadSummary(CFileStream& stream);
  int ReadStyles(CFileStream& stream, const CMarkerVersions& versions);
  int ReadLayers(CFileStream& stream, const CMarkerVersions& versions);

  // One byte beyond each field stays 0, so a text read filling its field still ends.
  char m_header1[kHeader1Size + 1] = {};
  char m_header2[kHeader2Size + 1] = {};
  char m_header3[kHeader3Size + 1] = {};
  float m_labelHeight = kDefaultLabelHeight;
  int32_t m_currentLayer = 1;
  CMarkerLayerList m_layers;
  int32_t m_currentStyle = 0;
  CMarkerStyleList m_styles;
  // The size of the file last read or written: a save reserves about that much at
  // once, since growing a buffer of megabytes step by step copies and faults it in
  // again each time.
  mutable size_t m_sizeHint = 0;
};
