// CCmdPartAnyRot, the tool of command 21033: one selected piece turns freely about a
// picked centre. After the selection a click sets the centre; the piece's outline
// follows the pointer round it, and the next click places the piece there in one undo
// step. It runs no collision test.
#pragma once
#include "base/FPoint.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerTools.h"

class CMarkerLayer;

namespace markertools {

// The turn (degrees) and the move that take a piece whose grain-line centre is at
// `centre` round `pivot` so that the centre comes onto the ray from the pivot
// through `to`: the centre goes to the returned point, at its own distance.
FPoint TurnAbout(const FPoint& pivot, const FPoint& centre, const FPoint& to, float* angle);

// Records the turn and the move on the piece as one step (none when the pointer is on
// the pivot); 0, or 1 without a grain-line centre.
int RotatePieceAbout(CMarkerLayer& layer, CPlacedPiece* piece, const FPoint& centre, const FPoint& pivot,
                     const FPoint& to);

class CCmdPartAnyRot : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  CCmdPartAnyRot();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  void Suspend(CDevicePainter* ctx) override;
  void Finish(CDevicePainter* ctx) override;
  // The piece to turn, the centre, then the turn that follows the pointer.
  CString GetPrompt() const override;
  static constexpr int kPiecePrompt = 41307, kCentrePrompt = 41308, kTurnPrompt = 41309;

  // The turning outline's piece, for tests.
  const CPlacedPiece& GetWorkingCopy() const { return m_copy; }

 private:
  void DrawFeedback(CDevicePainter* ctx);
  void EraseFeedback(CDevicePainter* ctx);
  void TurnCopy(CDevicePainter* ctx);

  int m_pressX = 0, m_pressY = 0, m_curX = 0, m_curY = 0;
  bool m_shown = false;
  CPlacedPiece m_copy;
  FPoint m_centre{0, 0};  // the piece's grain-line centre when it was chosen
};

}  // namespace markertools
