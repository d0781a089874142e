// Part information data: a sheet of groups of pieces, each piece with the areas of its
// two outlines and of the regions its inner lines cut it into, those areas weighted by
// factors the user types, and totals over pieces and groups. The sheet is what a part
// information file (".pin") holds. Centimetres and square centimetres, y up.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/FPoint.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CFileStream;
struct CReadError;

namespace PartInfoLimits {
constexpr int32_t kMaxText = 4096;       // bytes of a name, remark or text
constexpr int32_t kMaxRegions = 65536;   // regions of a piece, factors of a group
constexpr int32_t kMaxPoints = 1 << 20;  // points of a region outline
constexpr int32_t kMaxPieces = 65536;    // pieces of a group, groups of a sheet
}  // namespace PartInfoLimits

// The area of a closed point list whose last point repeats its first (0 below 3 points).
float PartInfoRegionArea(const std::vector<FPoint>& points);

class CPartInfoPiece : public CObject {
 public:
  CPartInfoPiece() = default;
  CPartInfoPiece(const CPartInfoPiece&) = delete;
  CPartInfoPiece& operator=(const CPartInfoPiece&) = delete;
  ~CPartInfoPiece() override = default;

  void Clear();
  void CopyFrom(const CPartInfoPiece& other);
  int Write(CFileStream& stream) const;  // 0, or -1
  int Read(CFileStream& stream);         // 0, or -1 (the piece then cleared)
  // The region areas taken again from the points into fresh area pairs.
  void MeasureRegions();
  // The area pairs and totals weighted by `factors`; a region without a factor weighs 0.
  void Weight(const std::vector<float>& factors);
  int RegionCount() const { return static_cast<int>(m_regions.size()); }

  float m_regionAreaTotal = 0;
  float m_weightedAreaTotal = 0;
  float m_length = 0;
  float m_mainArea = 0;
  float m_secondArea = 0;
  CString m_name;
  std::vector<std::pair<float, float>> m_areas;  // (area, weighted area) per region
  std::vector<std::vector<FPoint>> m_regions;     // closed outlines, region j the j-th
  CShapeGroup m_shapes;
};

class CPartInfoGroup : public CObject {
 public:
  CPartInfoGroup() = default;
  CPartInfoGroup(const CPartInfoGroup&) = delete;
  CPartInfoGroup& operator=(const CPartInfoGroup&) = delete;
  ~CPartInfoGroup() override = default;

  void Clear();
  void CopyFrom(const CPartInfoGroup& other);
  // The other's pieces copied in after this group's own; the factors grow to the
  // larger count; the totals rebuilt, the total length the sum of both groups'.
  void Merge(const CPartInfoGroup& other);
  int Write(CFileStream& stream) const;
  int Read(CFileStream& stream);
  int FactorCount() const { return static_cast<int>(m_factors.size()); }
  int PieceCount() const { return static_cast<int>(m_pieces.size()); }
  CPartInfoPiece* Piece(int index) const;  // null when out of range
  // The outline totals from the pieces' stored areas, each piece weighted, then the
  // weighted totals; with `measure` the region areas are taken again from the points.
  void Total(bool measure);
  // The text of the first piece's first piece-information shape at byte 36 (empty
  // when there is none): the name the tables show for the group.
  CString DisplayName(int piece = 0) const;

  std::vector<float> m_factors;
  CString m_name;
  float m_factor = 0;
  float m_secondTotal = 0;
  float m_mainTotal = 0;
  float m_weightedSecondTotal = 0;
  float m_weightedMainTotal = 0;
  float m_totalLength = 0;
  CString m_remark;
  std::vector<std::unique_ptr<CPartInfoPiece>> m_pieces;
};

class CPartInfoSheet : public CObject {
 public:
  CPartInfoSheet() = default;
  CPartInfoSheet(const CPartInfoSheet&) = delete;
  CPartInfoSheet& operator=(const CPartInfoSheet&) = delete;
  ~CPartInfoSheet() override = default;

  void Clear();
  // Exchanges the whole contents, so an open can read into a sheet of its own and
  // hand it over only when the whole file was read.
  void Swap(CPartInfoSheet& other) noexcept;
  int Write(CFileStream& stream) const;
  int Read(CFileStream& stream);  // a failed read leaves the sheet empty
  int GroupCount() const { return static_cast<int>(m_groups.size()); }
  CPartInfoGroup* Group(int index) const;  // null when out of range
  // The sheet's totals over its groups as they stand.
  void Total();

  CString m_name;
  float m_factor = 0;
  float m_secondTotal = 0;
  float m_mainTotal = 0;
  float m_weightedSecondTotal = 0;
  float m_weightedMainTotal = 0;
  float m_totalLength = 0;
  CString m_secondText;
  int32_t m_pieceCount = 0;
  CString m_remark;
  std::vector<std::unique_ptr<CPartInfoGroup>> m_groups;
};

// Whole part information files: the sheet record from the first byte to the last.
// Reading refuses a file with bytes after the record; a failed read leaves the sheet
// empty. Saving writes a temporary and renames it over the file. 0, or -1.
// `error` gets where a damaged file stopped.
int ReadPartInfoFile(const char* path, CPartInfoSheet& sheet, CReadError* error = nullptr);
int WritePartInfoFile(const char* path, const CPartInfoSheet& sheet);
// The same record to and from bytes in memory.
int ReadPartInfoBytes(const uint8_t* data, size_t size, CPartInfoSheet& sheet, CReadError* error = nullptr);
std::vector<uint8_t> PartInfoBytes(const CPartInfoSheet& sheet);
