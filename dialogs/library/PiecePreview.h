// CPiecePreview: a small picture of pattern geometry on black, fitted to the control.
// Three ways of choosing what it draws: the shape groups it was given (the mode of a
// new preview), the pieces of a pattern whose ids are listed ('c'), or one element
// reference with the pattern's master piece around it inside a given world box ('X').
#pragma once
#include <cstdint>
#include <memory>

#include "base/Containers.h"
#include "shell/LabelStatic.h"
#include "geometry/GeometryEngine.h"
#include "pattern/ShapeGroup.h"

class CDevicePainter;
class CPatternData;

class CPiecePreview : public CLabelStatic {
 public:
  static constexpr int16_t kModeElement = 'X';
  static constexpr int16_t kModePattern = 'c';
  static constexpr int16_t kModeGroups = 0;
  // Centimetres left around the drawing in the pattern and group modes.
  static constexpr float kMargin = 5.0f;

  CPiecePreview();
  ~CPiecePreview() override;

  void SetPattern(CPatternData* pattern);  // mode 'c', repainted
  void SetWorldBox(const float box[4]);    // mode 'X', repainted
  void SetGeoRef(const CGeoRef& ref) { m_element = ref; }
  void SetPieceIds(const CIntArray& ids) { m_pieceIds.Copy(ids); }
  // A deep copy of the group is appended; repainted.
  void AddShapeGroup(const CShapeGroup& group);
  void ClearShapeGroups();  // repainted
  void SetMode(int16_t mode) { m_previewMode = mode; }
  int16_t GetMode() const { return m_previewMode; }
  const CShapeGroupList& GetGroups() const { return m_groups; }
  CDevicePainter& GetPainter() { return *m_painter; }
  // The world window the last paint used.
  const CBoundBox& GetShownBox() const { return m_shown; }

  void OnPaint();

 private:
  void DrawPattern();
  void DrawGroups();

  int16_t m_previewMode = kModeGroups;
  std::unique_ptr<CDevicePainter> m_painter;
  CShapeGroupList m_groups;
  CPatternData* m_pattern = nullptr;
  float m_worldBox[4] = {};
  CGeoRef m_element{};
  CIntArray m_pieceIds;
  CBoundBox m_shown;

  DECLARE_MESSAGE_MAP()
};
