// What the grading steps of a running command ask of the studio's view, pattern and
// key-in bar: the direction marker of the oblique move (drawn inverting at the grade
// point, the rubber band from it, the direction and the repainted box given to the
// key-in bar), a cut line's points moved as the script's polyline, and cut lines
// gathered and mirrored as the dragged feedback. The key-in steps' calls are handed on
// to the frame's bar once the frame has set it.
#pragma once
#include "control/KeyInSteps.h"
#include "control/StepConstructions.h"

class CKeyInBar;

class CStudioGradingPorts : public CMarkerPort,
                            public CSpecialPointsPort,
                            public CSpecialElementPort,
                            public CKeyInBarPort {
 public:
  // The frame's bar port and its key-in bar; null: none.
  void SetBar(CKeyInBarPort* port, CKeyInBar* bar) {
    m_port = port;
    m_bar = bar;
  }

  // ---- CMarkerPort
  float WorldLength(CDesignController& c, int pixels) override;
  bool GradePoint(const CGeoRef& component, FPoint* p) override;
  void StartRubberLine(CDesignController& c, FPoint a, FPoint b) override;
  void DrawInverted(CDesignController& c, const CGeoRef& element) override;
  void SetDirection(float radians) override;
  void SetRepaintBox(CDesignController& c, FPoint low, FPoint high, int growPixels) override;

  // ---- CSpecialPointsPort
  bool SpecialPoints(int32_t number, std::vector<FPoint>& points) override;
  void DrawSpecialElement(CDesignController& c, int32_t number, int16_t mode) override;
  bool CurrentPieceShown(CDesignController& c) override;
  void DrawStoredCurves(CDesignController& c, int16_t mode) override;

  // ---- CSpecialElementPort
  CGeoRef SpecialPolyline(const CGeoRef& component) override;
  void StartRubberBand(CDesignController& c, FPoint world, int16_t kind) override;
  void EraseFeedback(CDesignController& c, const CGeoRef& element) override;
  void DrawFeedback(CDesignController& c, const CGeoRef& element) override;
  void MirrorInPlace(const CGeoRef& element, FPoint a, FPoint b) override;

  // ---- CKeyInBarPort, handed on to the frame's
  void SetRunningCommand(int32_t command) override;
  void ShowBar(bool delayed) override;
  void BeginRuleInput(int16_t step) override;
  void Measure(int16_t mode, const CGeoRef& first, const CGeoRef& second) override;
  void Refresh() override;
  int16_t ChosenVariant(uint16_t command) override;
  void CheckMenuItem(int32_t command) override;

 private:
  CKeyInBarPort* m_port = nullptr;
  CKeyInBar* m_bar = nullptr;
};
