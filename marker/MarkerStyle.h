// CMarkerStyle: one style (garment) taking part in a marker file: its pattern path,
// name and size names, its template pieces, and for each of the 50 marker layers one
// set list per size saying how many garment sets are laid there and which of them
// reversed. Also the document's two lists: CMarkerStyleList and CMarkerLayerList.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "marker/MarkerAction.h"
#include "marker/PieceValues.h"
#include "marker/StylePieceList.h"
#include "platform/core/String.h"

class CByteReader;
class CFileStream;
class CMarkerFile;
class CMarkerLayer;
class CMarkerOut;
class CStylePiece;
struct CMarkerVersions;

// The flags of the garment sets of one size in one layer, set 1 first: 0 laid
// normally, 1 reversed. A negative count means the size has no sets in the layer.
class CSetFlagList : public CObject {
 public:
  int32_t GetCount() const { return m_count; }
  int32_t GetFlag(int set) const;  // set 1-based; -1 outside 1..count
  void GetFlags(int32_t* out) const;
  // Stores the count and, when it is 1 or more, that many flags (zeros for null).
  void SetFlags(int32_t count, const int32_t* values);
  void CopyFrom(const CSetFlagList& other);
  void Clear() { SetFlags(0, nullptr); }
  void CountByFlag(int32_t* normal, int32_t* reversed) const;  // flags 0 and 1
  void Append(int32_t flag, int32_t times);
  // Trades count and flags with the other list.
  void Swap(CSetFlagList& other);
  const std::vector<int32_t>& GetFlagArray() const { return m_flags; }
  // The file record: the count, then the flags when it is 1 or more.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

 private:
  int32_t m_count = 0;
  std::vector<int32_t> m_flags;
};

class CMarkerStyle : public CObject {
 public:
  static constexpr int kLayers = 50;
  static constexpr int kPathSize = 256;
  static constexpr int kNameSize = 64;

  CMarkerStyle();
  CMarkerStyle(const CMarkerStyle&) = delete;
  CMarkerStyle& operator=(const CMarkerStyle&) = delete;
  ~CMarkerStyle() override;

  // Deletes the style pieces and set lists and empties the size names.
  void Clear();
  void CopyFrom(const CMarkerStyle& other);

  CMarkerFile* GetOwner() const { return m_owner; }
  void SetOwner(CMarkerFile* owner) { m_owner = owner; }
  int32_t GetStyleNumber() const { return m_styleNumber; }
  void SetStyleNumber(int32_t n) { m_styleNumber = n; }
  bool IsModified() const { return m_changed != 0; }
  void SetModified(bool changed) { m_changed = changed ? 1 : 0; }
  void GetFilePath(char out[kPathSize]) const;
  void SetFilePath(const char* text);  // at most 255 characters kept
  const char* GetFilePath() const { return m_path; }
  void GetStyleName(char out[kNameSize]) const;
  void SetStyleName(const char* text);  // at most 63 characters kept
  const char* GetStyleName() const { return m_name; }
  int16_t GetNotchCut() const { return m_notchCut; }
  void SetNotchCut(int16_t v);  // 0 or 1 only
  int32_t GetOption() const { return m_option; }
  void SetOption(int32_t v) { m_option = v; }

  int GetSizeCount() const { return static_cast<int>(m_sizeNames.size()); }
  int GetSizeName(int size, CString& out) const;  // 1 when size is outside 1..count
  int GetSizeNames(std::vector<CString>& out) const;
  int SetSizeNames(const std::vector<CString>& names);
  int FindSizeName(const char* text) const;  // 0-based; the size count when absent

  int GetPieceCount() const { return m_pieces.GetCount(); }
  CStylePiece* GetPiece(int index) const { return m_pieces.GetAt(index); }
  int AddPiece(std::unique_ptr<CStylePiece> piece);  // 1 taken in; 0 for null
  std::unique_ptr<CStylePiece> RemovePiece(CStylePiece* piece);  // handed over; null when absent
  CStylePiece* NewPiece();
  const CStylePieceList& GetPieces() const { return m_pieces; }
  int SelectPieces(int criterion, int32_t value, CStylePieceList& out, int kindFilter, int matching) const;
  CStylePiece* FindPieceByKey(const CPieceKey& key) const;  // uncut; style, piece, size
  int FindPiecesByPieceAndSize(const CPieceKey& key, CStylePieceList& out) const;
  // The style pieces the file keeps: uncut ones, and the parts of cuts that a placed
  // piece of the owner's layers still uses, with their partners.
  int SelectPiecesToSave(CStylePieceList& out) const;

  // ---- set lists (layer 1..50, size 1-based)
  CSetFlagList* GetSetList(int layer, int size) const;  // null when absent
  int32_t GetSetCount(int layer, int size) const;  // 0 when absent
  bool HasSetList(int layer, int size) const;
  int CountSets(int layer, int size, int32_t counts[2]) const;
  int32_t GetSetFlag(int layer, int size, int set) const;
  int GetSetFlags(int layer, int size, int32_t* out) const;
  // The highest set whose flag is value; -1 when none, -2 when the size has no set
  // list there (never a number that could be a set).
  int32_t FindSetOfValue(int layer, int size, int32_t value) const;
  int32_t GetSetCountIfPlaced(int layer, int size) const;
  int32_t GetLayerSetTotal(int layer) const;
  int GetLayerSetListCount(int layer) const;  // entries of layer n's array
  // records[i] = normal and reversed sets of entry i; as many records as entries.
  void GetSetCountsOfLayer(int layer, std::vector<std::pair<int32_t, int32_t>>& out) const;
  int AddSets(int layer, int size, int32_t flag, int32_t times);
  int SetLayerSets(int layer, const int32_t* counts, int stride, const int32_t* flags);
  // For the file reader: appends a set list to layer n; 1 outside 1..50 (dropped).
  int AppendSetList(int layer, std::unique_ptr<CSetFlagList> list);

  void Redo(CStyleAction* action);
  void Undo(CStyleAction* action);

  // The marker file's style record with the style pieces SelectPiecesToSave keeps.
  // Read appends size names, set lists and style pieces; a failed style piece takes
  // all the style's pieces with it. 0, or 1 on failure.
  int Read(CFileStream& stream, const CMarkerVersions& versions);
  int Write(CFileStream& stream, const CMarkerVersions& versions) const;

 private:
  static bool InLayerRange(int layer) { return layer >= 1 && layer <= kLayers; }
  void DeleteSetLists(int layer);

  CMarkerFile* m_owner = nullptr;
  int32_t m_styleNumber = 0;
  uint8_t m_changed = 0;
  char m_path[kPathSize] = {};
  char m_name[kNameSize] = {};
  int16_t m_notchCut = 0;
  std::vector<CString> m_sizeNames;
  int32_t m_option = 0;
  std::vector<std::unique_ptr<CSetFlagList>> m_setLists[kLayers];
  COwnedStylePieces m_pieces;
};

// Type 61: adds a style piece (redo) or takes the one of the key's piece and size out
// (undo). The action owns the piece while the style does not.
class CStyleAddPieceAction : public CStyleAction {
 public:
  explicit CStyleAddPieceAction(std::unique_ptr<CStylePiece> piece = nullptr);
  ~CStyleAddPieceAction() override;
  std::unique_ptr<CStylePiece> m_piece;
  CPieceKey m_key;
};

// Type 64: exchanges the flags of one layer's set list of one size.
class CStyleSetFlagsAction : public CStyleAction {
 public:
  CStyleSetFlagsAction(int32_t layer, int32_t size, int32_t count, const int32_t* flags);
  int32_t m_layer = 0;
  int32_t m_size = 0;
  CSetFlagList m_flags;
};

// Types 62 and 63: recorded by the marker program, no effect in the style.
class CStyleMarkAction : public CStyleAction {
 public:
  explicit CStyleMarkAction(int32_t type) : CStyleAction(type) {}
};

class CMarkerStyleList : public CObject {
 public:
  CMarkerStyleList() = default;
  CMarkerStyleList(const CMarkerStyleList&) = delete;
  CMarkerStyleList& operator=(const CMarkerStyleList&) = delete;
  ~CMarkerStyleList() override;  // the list owns its styles

  int GetCount() const { return static_cast<int>(m_styles.size()); }
  CMarkerStyle* GetAt(int index) const;
  // The index of the style with its number: a style of a number already there is
  // dropped (null too, -1).
  int Add(std::unique_ptr<CMarkerStyle> style);
  CMarkerStyle* FindByNumber(int32_t number) const;
  int IndexOfNumber(int32_t number) const;
  int RemoveAt(int index);  // deleted; 1, or 0 out of range
  int Remove(const CMarkerStyle* style);
  void DeleteAll();

 private:
  std::vector<std::unique_ptr<CMarkerStyle>> m_styles;
};

class CMarkerLayerList : public CObject {
 public:
  static constexpr int kMaxLayers = 50;

  CMarkerLayerList();
  CMarkerLayerList(const CMarkerLayerList&) = delete;
  CMarkerLayerList& operator=(const CMarkerLayerList&) = delete;
  ~CMarkerLayerList() override;  // the list owns its layers

  int GetCount() const { return static_cast<int>(m_layers.size()); }
  CMarkerLayer* GetAt(int index) const;
  // -1 when full (or null); the index of a same-named layer (ignoring case, names not
  // empty); else appends, numbers the layer by its position and answers its index.
  // A layer not appended is dropped.
  int Add(std::unique_ptr<CMarkerLayer> layer);
  int FindByName(const CString& name) const;  // 1-based position, -1 none
  int IndexOfNumber(int32_t number) const;
  int IndexOf(const CMarkerLayer* layer) const;
  int GetUsedIndices(std::vector<int>& out) const;
  int GetIndicesWithPieces(std::vector<int>& out) const;
  int GetFirstUsed() const;  // 1-based; 0 none
  void DeleteAll();

 private:
  std::vector<std::unique_ptr<CMarkerLayer>> m_layers;
};
