// CLineTypePreview: the drawing surface of the new line type dialog, showing the line
// type being defined (its motif stepped along its extent) on black.
#pragma once
#include <memory>

#include "dialogs/library/PreviewPane.h"
#include "draw/LineType.h"

class CLineTypePreview : public CPreviewEdit {
 public:
  CLineTypePreview();
  ~CLineTypePreview() override;
  void Draw(CDC* dc) override;

  // Set by the owning dialog: elements, extent and file name.
  CLineTypeItem m_lineType;

 private:
  std::unique_ptr<CDevicePainter> m_painter;
};
