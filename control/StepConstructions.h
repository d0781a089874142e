// Constructions inside execute steps: the notch passes and their records, and the
// corner treatment of the seam allowance steps.
#pragma once
#include <cstdint>
#include <vector>

#include "control/DesignController.h"
#include "control/ParamBranches.h"

// A corner of the seam allowance: the edge's element number, the corner kind and its
// values, and for kind 12 a further element (negated by the record's switch).
struct CornerEntry {
  int32_t element = 0;
  int16_t kind = 0;
  float first = 0;
  float second = 0;
  int32_t further = 0;
};
// The piece tool's two corner tables, the start side (0) and the end side (1).
struct CornerTables {
  static constexpr size_t kRoom = 100;
  std::vector<CornerEntry> side[2];
};
// The corner kinds whose first value lies inside the 86-byte corner record.
inline constexpr int16_t kCornerKindFirst = 1;
inline constexpr int16_t kCornerKindLast = 20;
// Sets the corner of `element` on `side` from the corner record: found or appended.
// false (nothing changed) for a kind outside the record or a full table.
bool SetCornerEntry(CornerTables& tables, int side, int32_t element, const CParRecord& record,
                    int32_t furtherElement);

// The defaults of a new notch record (4878 bytes): words 0 and 1 set to 1.
void NotchRecordDefaults(CParRecord& record);
// The sleeve notch lengths record (220 bytes) with its defaults.
void SleeveNotchDefaults(CParRecord& record);

// What the construction steps need from the tools above.
class CConstructionPort {
 public:
  virtual ~CConstructionPort() = default;
  // The total length of a reference (sum of its components' lengths).
  virtual float Length(const CGeoRef& r) = 0;
  // The notch record applied to reference 1 by the pattern tool.
  virtual void ApplyNotchRecord(CDesignController& c, const CGeoRef& first, CParRecord& record) = 0;
  // The edge and side (0 start, 1 end) of the outline a corner point belongs to;
  // false when it lies on none.
  virtual bool LocateCorner(const CGeoRef& corner, int32_t* element, int* side) = 0;
  // The further element of a kind-12 corner.
  virtual int32_t FurtherElement(CDesignController& c) = 0;
  // The piece tool applies the allowance with its corner tables and finishes the piece.
  virtual void FinishSeamAllowance(CDesignController& c, const CornerTables& corners) = 0;
};

class CNotchSteps : public CStepFamily {
 public:
  explicit CNotchSteps(CConstructionPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  CConstructionPort* m_port;
};

// The seam allowance's record-driven sub-actions (3: the choice, 4: the corners).
class CSeamAllowanceSteps : public CStepFamily {
 public:
  explicit CSeamAllowanceSteps(CConstructionPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;
  const CornerTables& Corners() const { return m_corners; }
  const std::vector<int32_t>& ThirdList() const { return m_third; }

 private:
  CConstructionPort* m_port;
  CornerTables m_corners;
  std::vector<int32_t> m_third;
};
