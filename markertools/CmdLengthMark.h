// The length marks' editing tools: CCmdLabelLineDel (command 21084) deletes the mark
// nearest a click and CCmdLabelLineMod (21083) edits the two texts of the mark nearest
// a click in the length mark text dialog; each change is one undo step. The marks are
// those of the bed the clicked view shows, within 5 cm of the click along the fabric.
// Both stay for the next click until the right button.
#pragma once
#include <functional>

#include "markerviews/MarkerTools.h"
#include "platform/core/String.h"

class CMarkerLayer;

namespace markertools {

// Takes the mark with the 1-based index out of the layer as one step; 0, or 1 with
// nothing recorded when there is no such mark.
int DeleteLengthMark(CMarkerLayer& layer, int index);
// Gives the mark new texts (before and after it) as one step; 0, or 1 as above.
int SetLengthMarkTexts(CMarkerLayer& layer, int index, const CString& before, const CString& after);

class CCmdLabelLineDel : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  CCmdLabelLineDel();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
};

class CCmdLabelLineMod : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  // Shows the texts of the mark for editing; false on Cancel. The default opens
  // dialog 136; tests answer it themselves.
  using TextAsker = std::function<bool(CString* before, CString* after)>;
  static void SetTextAsker(TextAsker asker);  // null brings the dialog back

  CCmdLabelLineMod();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
};

}  // namespace markertools
