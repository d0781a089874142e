// CDxfInPar: the user's choices for a DXF import (file unit, notches, grain arrows,
// texts, marks, scale, arrangement) and their parameter file "$$dxfin.par".
#pragma once
#include <cstdint>

#include "base/ByteSpan.h"
#include "platform/core/Object.h"

// Bytes of "$$dxfin.par": the 22 members, little-endian, no header.
constexpr size_t kDxfInParBytes = 62;

class CDxfInPar : public CObject {
  DECLARE_DYNAMIC(CDxfInPar)

 public:
  CDxfInPar() = default;

  // Reads (loading) or writes the 22 members in order, nothing else. Reading
  // changes no member unless all 62 bytes are there.
  bool Serialize(CByteReader& in);
  void Serialize(CByteWriter& out) const;

  // The file in the parameter folder. Load: false, members unchanged, when it is
  // missing, cannot be read or is cut short. Save: false when not written (the old
  // file stays).
  bool Load();
  bool Save() const;
  // The same at an explicit path.
  bool LoadFrom(const char* path);
  bool SaveTo(const char* path) const;

  int16_t m_unit = 0;              // 0 automatic, 1 mm, 2 cm, 3 inch, 4 foot
  int16_t m_grainKind = 0;         // grain-line arrows, 0 to 4
  int16_t m_notchKind = 2;         // 1 O, 2 T, 3 V, 4 U
  int16_t m_notchPerpendicular = 0;
  int16_t m_customNotchSize = 0;
  float m_notchDepth = 0.5f;       // centimetres
  float m_notchWidth = 0.3f;
  int16_t m_attributeTexts = 1;
  int16_t m_customAttributeHeight = 1;
  float m_attributeHeight = 0.8f;
  int16_t m_internalTexts = 1;
  int16_t m_customInternalHeight = 0;
  float m_internalHeight = 0.5f;
  int16_t m_reduceCurvePoints = 0;  // stored, not used by the import
  float m_reductionAngle = 15.0f;
  int16_t m_recogniseGradePoints = 0;
  float m_gradePointAngle = 30.0f;
  float m_scale = 1.0f;             // below 0.0001 counts as 1
  float m_drillDiameter = 0.3f;
  float m_buttonDiameter = 0.5f;
  int16_t m_rearrangePieces = 0;
  int16_t m_alignGradedNests = 0;
};
