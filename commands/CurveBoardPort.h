// The curve board in the view the controller draws in: the board curve laid at the
// centre of the view, drawn inverting (so that drawing it again takes it off exactly),
// dragged by the rubber band that carries the script's stored curve, the pointer moved
// onto it, the library curve's length in the status line, and the board's bar shown
// and hidden through the frame that owns it.
#pragma once
#include "control/ParamBranches.h"

// The frame's bar of the board's buttons.
class CCurveBoardBar {
 public:
  virtual ~CCurveBoardBar() = default;
  virtual bool IsBoardBarVisible() const = 0;
  // Shown or hidden, and the frame's layout recalculated.
  virtual void SetBoardBarVisible(bool visible) = 0;
};

class CCurveBoardPort : public CCurveLibraryPort {
 public:
  // The frame's bar; null: none (the bar is then never visible).
  void SetBar(CCurveBoardBar* bar) { m_bar = bar; }

  // The free-text piece of the status line's tool part.
  void ShowStatus(const char* text) override;
  bool LibraryToolBarVisible() override;
  void SetLibraryToolBarVisible(bool visible) override;
  // The world point at the centre of the painter's view window; (0, 0) without one.
  FPoint ViewCentre(CDesignController& c) override;
  void MoveCursorTo(CDesignController& c, FPoint world) override;
  // The script's stored curves drawn inverting over the view, each along the course
  // the curve rubber band draws, so that the band's first move takes them off.
  void DrawStoredCurve(CDesignController& c, bool highlighted) override;
  void StartRubberBand(CDesignController& c, FPoint world, int16_t kind) override;

 private:
  CCurveBoardBar* m_bar = nullptr;
};

// The program's board port (vekmain hands it its frame's bar).
CCurveBoardPort& CurveBoardPort();
