// The cutting job of a marker: one cut piece per placed piece (outline and notches in
// marker centimetres, x along the fabric, y across it, y = 0 and y = width the
// selvedges), the cut path that merges them, and the TXT/TAC and GGT cutting files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"

namespace markerfiles {

// Notch kinds of a cut notch.
enum CutNotchKind : int32_t {
  kCutSlit = 1,  // A at the outline, B the inner end
  kCutV = 2,     // A and C at the outline, B the apex
  kCutBox = 3,   // A and D at the outline, B and C the inner corners
};

// A crossing code places a point on the outline of vertices 0 to n - 1: k > 0 strictly
// inside the edge from vertex k - 1 to k, -k on vertex k - 1, 0 no crossing.
class CCutNotch : public CObject {
 public:
  FPoint m_points[4] = {};
  int32_t m_kind = 0;
  int32_t m_entry = 0, m_exit = 0;  // set by the path build
  FPoint m_entryPoint = {}, m_exitPoint = {};
};

// The cutter codes of one file kind and the output scale (units per centimetre).
class CCutCodeTable : public CObject {
 public:
  void SetTxtCodes();  // H1* G71* ... M0*
  void SetGgtCodes();  // *M20* ... M00*; the head line is set apart (GgtMarkerLine)

  int32_t m_scale = 0;
  std::string m_slitEndCode, m_endCode, m_toolDown, m_toolUp, m_recordEnd, m_numberPrefix, m_headerCode,
      m_startCode;
};

class CCutPiece : public CObject {
 public:
  CCutPiece();
  ~CCutPiece() override;
  CCutPiece(const CCutPiece&) = delete;
  CCutPiece& operator=(const CCutPiece&) = delete;

  // Stores the outline counter-clockwise (a clockwise buffer is reversed in place, the
  // caller's too) and closed: an open outline gets its first point again, or its last
  // edge would never be cut. Removes earlier notches. 1 for fewer than 3 or more than
  // 32766 points (nothing changed), else 0.
  int SetOutline(FPoint* points, int count);
  // Type 1 slit (A, B), 3 V notch (A, B, C), 4 box notch (A, B, C, D); other types add
  // nothing. Always 0.
  int AddNotch(const FPoint* points, int type);
  void GetBox(float box[4]) const;  // xmin, ymin, xmax, ymax; 100, 100, 0, 0 when empty
  // The piece's own notch direction: 0 notches cut into the piece, 1 V and box notches
  // mirrored outward and slits left out. Without one the piece takes its job's.
  void SetNotchOut(int16_t value) { m_notchOut = value, m_ownNotchOut = true; }
  int16_t GetNotchOut() const { return m_notchOut; }
  bool HasOwnNotchOut() const { return m_ownNotchOut; }
  // The writers hand the job's direction to a piece that has none of its own.
  void TakeJobNotchOut(int16_t value) {
    if (!m_ownNotchOut) m_notchOut = value;
  }
  void Clear();

  // The placed piece's serial number, by which the writers name the piece.
  void SetSerial(int32_t serial) { m_serial = serial; }
  int32_t GetSerial() const { return m_serial; }
  // A notch that the gathering could not make (a notch shape without a direction).
  void AddLostNotch() { ++m_lostNotches; }
  // The notches that are not in the path: those counted above and, after BuildCutPath,
  // those that meet no edge of the outline (slits left out by the notch direction are
  // left out on purpose and not counted).
  int GetUncutNotchCount() const { return m_lostNotches + m_unplacedNotches; }

  // Rebuilds the cut path: polylines in cutting order, every one but the last ending at
  // a slit's inner end. Slits are cut unless the flag is 1 and alwaysCutSlits is off.
  void BuildCutPath(bool alwaysCutSlits);
  // Drops the path's run along the selvedge y = 0 or y = width, so that the knife starts
  // after it and stops before it; arrangements of several runs stay as they are.
  void TrimAtSelvedge(float width);
  // Indices i (1 .. count - 1) of the edges p[i-1] to p[i] that lie along y = 0 or y = W.
  static std::vector<int> FindEdgeSegments(float width, const FPoint* points, int count);

  // "X<x>Y<y>*" with each value trunc(scale * v + 0.5).
  std::string FormatPoint(float x, float y) const;
  // Builds the path (the GGT record also trims it) and appends the piece record k.
  void WriteTxtRecord(const CCutCodeTable& codes, std::string& out, int k);
  void WriteGgtRecord(const CCutCodeTable& codes, std::string& out, int k, float width, bool alwaysCutSlits);

  int GetOutlineCount() const { return int(m_outline.size()); }
  const FPoint* GetOutline() const { return m_outline.data(); }
  const std::vector<std::unique_ptr<CCutNotch>>& GetNotches() const { return m_notches; }
  const std::vector<std::unique_ptr<CPointArray>>& GetPath() const { return m_path; }

  int32_t m_scale = 100;

 private:
  void WriteRecord(const CCutCodeTable& codes, std::string& out, int k) const;
  void ResetBox();

  int16_t m_notchOut = 0;
  bool m_ownNotchOut = false;
  int32_t m_serial = 0;
  int m_lostNotches = 0, m_unplacedNotches = 0;
  std::vector<std::unique_ptr<CPointArray>> m_path;
  float m_box[4];
  std::vector<FPoint> m_outline;
  std::vector<std::unique_ptr<CCutNotch>> m_notches;
};

// Appends "X<x>Y<y>*" with each value trunc(scale * v + 0.5), the point text of every
// cutting file.
void AppendCutPoint(std::string& out, float x, float y, int scale);

// The text a writer gives with 1: the file could not be made.
inline constexpr const char* kCutFileError = "Can't open the file";

// What a cutting file lacks, said after it was written: the pieces that could not be
// cut and, by piece, the notches that did not reach the file (each piece named by its
// serial number). Empty when the file holds everything.
struct CutFileShortfall {
  std::vector<int32_t> uncutPieces;
  std::vector<std::pair<int32_t, int>> uncutNotches;  // serial, count
  bool Empty() const { return uncutPieces.empty() && uncutNotches.empty(); }
  std::string Text() const;
};

class CCutJob : public CObject {
 public:
  ~CCutJob() override { RemoveAllPieces(); }

  void AddPiece(std::unique_ptr<CCutPiece> piece);
  // The direction for pieces without their own (see CCutPiece::SetNotchOut).
  void SetNotchOut(int16_t value) { m_notchOut = value; }
  void RemoveAllPieces() { m_pieces.clear(); }
  const std::vector<std::unique_ptr<CCutPiece>>& GetPieces() const { return m_pieces; }

  // Both build the whole file in memory and rename it over `path` (CR LF lines). 0 when
  // written or when the job holds no pieces (no file is touched then); 1 when the file
  // cannot be written, the old one kept and `error` given kCutFileError.
  int WriteTxt(const char* path, std::string* error = nullptr);
  // Pieces in 30 cm strips across the lay, up the first strip by box centre y, down the
  // second and so on; a piece no strip reaches joins the strip of its left end (the
  // first or last strip beyond them), so every piece is cut.
  int WriteGgt(const char* path, float usedLength, float width, bool alwaysCutSlits, std::string* error = nullptr);
  // The texts alone, for the writers above and their tests.
  std::string BuildTxt();
  std::string BuildGgt(float usedLength, float width, bool alwaysCutSlits);
  // The pieces (indices into GetPieces) in GGT strip order.
  std::vector<int> GgtOrder(float usedLength, float width) const;
  // What the last file built lacks.
  const CutFileShortfall& GetShortfall() const { return m_shortfall; }

  CCutCodeTable m_codes;

 private:
  void NoteShortfall(const CCutPiece& piece);

  int16_t m_notchOut = 0;
  std::vector<std::unique_ptr<CCutPiece>> m_pieces;
  CutFileShortfall m_shortfall;
};

// "M)<name> W=<width mm>mm L=<length mm>mm*": the name is the marker file's name without
// its folder and without everything from its first "."; empty for an untitled marker.
std::string GgtMarkerLine(const char* markerPath, float width, float usedLength);

}  // namespace markerfiles
