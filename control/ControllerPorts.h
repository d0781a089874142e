// The calls the controller makes upward, to the windows, dialogs and command groups
// that sit above it: each a small interface that the program implements and hands
// to the controller at start-up (tests hand in their own). A port left unset makes
// the call do nothing, as a window that is not there would.
#pragma once
#include <cstdint>
#include <memory>

#include "geometry/GeometryEngine.h"

class CDesignController;

// The view the controller is bound to: every step is answered by posting
// WM_INPUT_REPLY to it with the next message and its parameter.
class CViewReplyPort {
 public:
  virtual ~CViewReplyPort() = default;
  virtual void PostReply(int32_t message, intptr_t parameter) = 0;
  // The whole view invalidated with erase (message 1030).
  virtual void Redraw() {}
};

// The main frame's services the controller and its dialog steps use.
class CFramePort {
 public:
  virtual ~CFramePort() = default;
  // A message box with an OK button.
  virtual void ShowMessage(const char* /*text*/) {}
  // A panel of the frame shown for a negative dialog number (the reference-pattern
  // window for -14806 and -14803, the rotation-point panel for -14007).
  virtual void ShowPanel(int16_t /*number*/) {}
  // The key-in bar shown and refreshed.
  virtual void ShowKeyInBar() {}
  // The curve library's small tool bar taken out of the layout when it is shown.
  virtual void HideLibraryToolBar() {}
  // Whether Ctrl is held down now.
  virtual bool IsControlDown() const { return false; }
  // The text of the frame's key-in edit replaced.
  virtual void SetKeyInText(const char* /*text*/) {}
};

// A step dialog (an L step): modal for a positive number, a modeless panel for a
// negative one.
class CStepDialog {
 public:
  virtual ~CStepDialog() = default;
  virtual int DoModal() = 0;
  virtual void ShowModeless() {}
};

// What the factory table asks for: the dialog's number, its template and the value
// of its mode field (0: the dialog has none).
struct StepDialogSpec {
  int16_t number = 0;
  int16_t resource = 0;
  int32_t mode = 0;
  int16_t commandField = 0;  // the curve library's command field, else 0
  CDesignController* controller = nullptr;  // whose command asks (its pattern and picks)
};

// Makes the dialogs of the subsystems above; null when that dialog is not available.
class CStepDialogFactory {
 public:
  virtual ~CStepDialogFactory() = default;
  virtual std::unique_ptr<CStepDialog> MakeStepDialog(const StepDialogSpec& spec) = 0;
};

// A command group routine (1 to 10): first and second parameter of the command
// record and the input references; its result code.
class CCommandGroup {
 public:
  virtual ~CCommandGroup() = default;
  virtual int16_t RunGroup(CDesignController& controller, int16_t first, int16_t second, CGeoRef* refs) = 0;
};

// The work of an execute step's action-code family: the tool objects' step routines
// and the parameter-record, key-in bar and construction branches. It reads what it
// needs from the controller's current script and answers how the script goes on.
enum class StepNext : int8_t {
  kNext,       // the step's next step
  kAlt,        // the step's alternative step
  kStep,       // the 0-based step the answer names
  kEnd,        // the command ends
  kTool,       // the routine set the script's next step itself
  kUnchanged,  // the routine left the next step as it was
};
struct StepAnswer {
  StepNext next = StepNext::kNext;
  int16_t step = 0;  // for kStep
};
class CStepFamily {
 public:
  virtual ~CStepFamily() = default;
  virtual StepAnswer RunStep(CDesignController& controller, uint16_t action, int16_t subAction, CGeoRef* refs) = 0;
};
