#include "digitizer/DigitController.h"

#include "control/StudioPatternModel.h"
#include "formula/GradingFormula.h"

// Built with the program's one pattern model and formula evaluator: only their
// addresses are taken here, so the order of the static initialisers does not matter.
CDigitController g_digitController;

CDigitController::CDigitController() {
  SetModel(&g_patternModel);
  SetFormula(&g_patternFormula);
}

CDigitController::~CDigitController() = default;

int16_t CDigitController::ExecuteStep(CGeoRef*) { return 0; }
int16_t CDigitController::GetDialogResult(int16_t, int16_t) { return 0; }
std::unique_ptr<CStepDialog> CDigitController::CreateStepDialog(int16_t) { return nullptr; }
int16_t CDigitController::ExecuteGroup(int16_t, int16_t, int16_t, CGeoRef*) { return 0; }
int16_t CDigitController::ExecuteStepGroup(int16_t, int16_t, int16_t, CGeoRef*) { return 0; }
int16_t CDigitController::OnKeyInText(int32_t, const char*) { return 0; }
int16_t CDigitController::RegradeChangedElements(CIntArray&, int16_t) { return 0; }
int16_t CDigitController::RegradeGradedLayers() { return 0; }
int16_t CDigitController::OnMouseMove(int32_t, intptr_t) { return 0; }
void CDigitController::TrackModeThree(intptr_t) {}
void CDigitController::TrackPlain(intptr_t) {}
void CDigitController::TrackSnap(intptr_t) {}
void CDigitController::TrackOther(intptr_t) {}
