// CDigitController (g_digitController): the controller the pattern tools run under
// in the digitizer program. It keeps the controller machinery and the model wiring of
// the drafting floor (the program's pattern model and formula evaluator, the pattern
// data the frame attaches) and does none of the interactive design work: pieces are
// built from tablet input by the frame, so every step, tool and cursor operation that
// the studio's design controller takes over does nothing here and answers 0.
#pragma once
#include <cstdint>
#include <memory>

#include "base/Containers.h"
#include "control/ToolController.h"

class CDigitController : public CToolController {
 public:
  CDigitController();
  ~CDigitController() override;

  int16_t ExecuteStep(CGeoRef* references) override;
  int16_t GetDialogResult(int16_t number, int16_t keepInput) override;
  std::unique_ptr<CStepDialog> CreateStepDialog(int16_t number) override;
  int16_t ExecuteGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) override;
  int16_t ExecuteStepGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) override;
  int16_t OnKeyInText(int32_t key, const char* text) override;
  int16_t RegradeChangedElements(CIntArray& sizes, int16_t fromLayers) override;
  int16_t RegradeGradedLayers() override;
  int16_t OnMouseMove(int32_t keyFlags, intptr_t point) override;
  void TrackModeThree(intptr_t point) override;
  void TrackPlain(intptr_t point) override;
  void TrackSnap(intptr_t point) override;
  void TrackOther(intptr_t point) override;

  CIntArray m_list1;
  CIntArray m_list2;
  int32_t m_field = 0;
};

extern CDigitController g_digitController;
