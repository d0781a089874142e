// The preview of an open dialog with a child template: a window of its own over the
// inside of the template's preview box (the box would cover what the dialog drew
// under it), painted by the dialog, and the information text below the box.
#pragma once
#include <functional>

#include "platform/ui/Wnd.h"

class CDC;
class CDevicePainter;
class CFileDialog;
class CPatternData;
struct FileDialogPlaces;

class CPreviewPane : public CWnd {
  DECLARE_DYNAMIC(CPreviewPane)
 public:
  std::function<void(CDC*)> m_paint;
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// After ArrangeFileDialog: the preview box `boxId` 10 pixels right of the file list and
// 5 above the path bar's top, `pane` made over its inside (5 in from the sides and the
// bottom, 15 below its top), the information text `infoId` emptied under the box (20 in
// from its left, 10 below it, as high as the box), the dialog sized to the box's right
// + 15 by the template's height + 30 and centred on its parent. The box's place.
CRect PlacePreviewBox(CFileDialog* dialog, const FileDialogPlaces& places, int boxId, int infoId, CPreviewPane& pane);

// Paints a pattern preview into the pane: the background, then (when `pattern` is not
// null) every checked piece fitted 10 pixels inside, every element kind shown.
void PaintPatternPreview(CPreviewPane& pane, CDC* dc, COLORREF background, CDevicePainter& painter,
                         CPatternData* pattern);
