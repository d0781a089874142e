// The copies of placed pieces: CCmdLayCopy (command 21038) copies the selected pieces
// into other layers of the marker, moves them there, or copies them for every size of
// the same piece; CCmdSelfCopy (21037) copies them within the current layer. Every
// copy starts beside the fabric with its placement undone, the style pieces' use,
// sets, quotas and counts following; a cut piece's parts are copied with the whole
// family they come from, under fresh pair numbers. Each layer changed gets one undo
// step.
#pragma once
#include <functional>
#include <vector>

#include "markerviews/MarkerTools.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPieceList;

namespace markertools {

// What the fabric copy dialog answers: the target layers' numbers, the mode and the
// number of copies.
struct LayerCopyRequest {
  enum Mode { kCopy = 0, kMove = 1, kAllSizes = 2 };
  std::vector<int> targets;
  int mode = kCopy;
  int copies = 1;
};

// Results of the copies.
enum CopyResult { kCopied = 0, kCopyRefused = 1, kPairedRefused = 2 };

// Copies (or moves) the selection of the current layer into the target layers: the
// result, kPairedRefused with nothing changed when a move or an all-sizes copy meets a
// piece of a cut, kCopyRefused for fewer than one copy or no target in use.
int CopyToLayers(CMarkerFile& file, const CPlacedPieceList& selection, const LayerCopyRequest& request);
// Makes `copies` copies of each selected piece in the current layer, as one step.
int CopyWithinLayer(CMarkerFile& file, const CPlacedPieceList& selection, int copies);

class CCmdLayCopy : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  static constexpr int kPairedText = 40914;
  // Asks the targets, mode and copies; false on Cancel. The default opens dialog
  // 5641; tests answer it themselves.
  using CopyAsker = std::function<bool(LayerCopyRequest* request)>;
  static void SetCopyAsker(CopyAsker asker);  // null brings the dialog back

  CCmdLayCopy();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
};

class CCmdSelfCopy : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  // Asks the number of copies; false on Cancel. The default opens the value dialog
  // for a count; tests answer it themselves.
  using CountAsker = std::function<bool(int* copies)>;
  static void SetCountAsker(CountAsker asker);  // null brings the dialog back

  CCmdSelfCopy();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
};

}  // namespace markertools
