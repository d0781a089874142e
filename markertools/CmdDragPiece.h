// CCmdPartDrag: the sub-tool that carries the default tool's selection with the mouse.
// The pieces follow the pointer one event behind, drawn in XOR; while carried they can
// be turned and flipped with the function keys and the right button, and slid to
// contact or onto a selvedge with the arrow keys. Every change is a pending piece
// action of the current layer: the click that drops the pieces ends the sub-tool and
// the default tool decides what becomes of them. Only an arrow-key slide commits its
// step itself.
#pragma once
#include <memory>
#include <vector>

#include "markerdialogs/RotateFlipPad.h"
#include "base/FPoint.h"
#include "devices/PieceLabels.h"
#include "markerviews/MarkerTools.h"

class CMarkerLayer;
class CViewTransform;
class CPlacedPiece;

namespace markertools {

// The alignment lines as limit lines of the slides: the three horizontal positions
// and the vertical one when shown, -1 otherwise.
void GetAlignmentLimits(const CMarkerWorkspace& ws, float horizontal[3], float* vertical);

// The one-piece edge step: on each side where the piece's box touches the fabric
// rectangle (0, 0)-(10000, width) the piece moves outward by its gap for that side,
// when the moved outline overlaps no piece of the bed inside the width (`exclude`
// left out). With `stopAtOverlap` an overlap ends the step (1); otherwise that side is
// skipped. The moves are pending offset actions.
int StepOffFabricEdges(CViewTransform& view, CMarkerLayer& layer, int32_t bed, CPlacedPiece* piece,
                       const CPlacedPieceList& exclude, bool stopAtOverlap);

// The pieces drawn where they now lie in the view of `ctx` and, when the other marker
// view shows the same bed, there too (the plaid grid of the pieces in the main view),
// with the fabric; the used-length line and the statistics panel refreshed.
void RepaintPieces(CDevicePainter* ctx, const CPlacedPieceList& pieces);
// The box invalidated in the main view and the auxiliary view redrawn.
void InvalidateMarkerArea(const CBoundBox& box);

class CCmdPartDrag : public CCmdAppList, public CPadKeyTarget {
 public:
  static constexpr int kFlags = 24;
  // The right-button settings: the function word and the angle of function 4.
  static constexpr const char* kButtonFile = "$$PexaRBtnFunc";
  enum ButtonFunction { kButtonEnd = 0, kButtonRestore = 1, kButtonFlipH = 2, kButtonFlipV = 3, kButtonRotate = 4 };
  // Texts of the refused turns and flips.
  static constexpr int kNoTurnOne = 40904, kNoTurnSeveral = 40905, kNoFlipOne = 40906, kNoFlipSeveral = 40907,
                       kTiltRefused = 40908;

  // Carries a copy of `selection`; `start` (marker units) is the selection's box centre.
  CCmdPartDrag(const CPlacedPieceList& selection, const FPoint& start);
  ~CCmdPartDrag() override;

  int GetNeedFlags() const override { return 0; }
  // A repaint of the view wiped the feedback: it is drawn again.
  void Draw(CDevicePainter* ctx) override;
  void Suspend(CDevicePainter* ctx) override;
  void Resume(CDevicePainter* ctx) override;
  void Finish(CDevicePainter* ctx) override;
  // Click to drop, and the keys of the key table that turn, flip and slide the pieces
  // with the right button's function.
  CString GetPrompt() const override;
  static constexpr int kCarryPrompt = 41301, kButtonPrompts = 41302;
  int OnEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  // The carried pieces in XOR: drawn once shown, drawn again gone.
  virtual void DrawFeedback(CDevicePainter* ctx);

  // A key while carrying: 1 handled (or nothing to do), 0 a slide or edge step failed.
  int HandleKey(CDevicePainter* ctx, int key);
  // A picture button of the rotation and flip pad: its key, as if pressed here.
  void OnPadKey(UINT key, CDevicePainter* painter) override;
  // Right-button functions 2 to 4; the others end the drag.
  void ApplyButtonFunction(CDevicePainter* ctx, int function, float angle);

  // The settings file's function (0 to 4) and angle; a missing file gives 0 and 1.0.
  static void ReadButtonSettings(int* function, float* angle);

  const FPoint& GetReferencePoint() const { return m_reference; }
  bool IsFeedbackShown() const { return m_shown; }

 private:
  void ShowFeedback(CDevicePainter* ctx);
  void HideFeedback(CDevicePainter* ctx);
  void MoveToPointer(CDevicePainter* ctx);
  void FirstGrainCentre(FPoint* out) const;
  int Rotate(CDevicePainter* ctx, float amount, bool halfTurn);
  int Flip(CDevicePainter* ctx, int code);
  int ResetTurn(CDevicePainter* ctx);
  int Slide(CDevicePainter* ctx, int code, float amount);
  void RepaintAfterDrop(CDevicePainter* ctx);

  FPoint m_pointer{0, 0};
  FPoint m_reference{0, 0};
  // The right button's function and turn, read as the drag starts.
  int m_buttonFunction = kButtonEnd;
  float m_buttonAngle = 1.0f;
  std::vector<std::unique_ptr<CPlacedPiece>> m_snapshot;
  uint8_t m_dialogOpen = 0;
  CDevicePainter* m_padPainter = nullptr;  // while the pad is open
  uint8_t m_inside = 1;
  bool m_shown = false;
};

}  // namespace markertools
