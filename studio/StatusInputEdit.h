// CStatusInputEdit: the one-line edit in the third pane of the main frame's status
// bar. The user types command names and values into it; it hands keys on to the main
// frame as the input controller's messages, lets Ctrl+wheel tune the size of what the
// text and symbol placing commands place, hands the plain wheel to the active module
// window's zoom, and gives the views the keyboard focus back after every click.
#pragma once
#include <cstdint>

#include "platform/ui/Controls.h"

class CCommandContext;

class CStatusInputEdit : public CEdit {
  DECLARE_DYNAMIC(CStatusInputEdit)

 public:
  // The message it posts to the main frame, with one of the controller's message
  // numbers as wParam and the virtual key as lParam.
  static constexpr UINT kInputReply = WM_USER + 100;
  static constexpr UINT kInputAdvance = WM_USER + 5;   // Shift or Ctrl went down
  static constexpr UINT kInputKeyIn = WM_USER + 7;     // typed text, or an arrow for a step
  static constexpr UINT kInputKeyUp = WM_USER + 18;    // Shift or Ctrl went up
  static constexpr UINT kMovePieceTab = WM_USER + 200; // no command: the piece tabs move
  // The two commands whose placed size Ctrl+wheel tunes, and their parameter files.
  static constexpr int16_t kCommandText = 11001;
  static constexpr int16_t kCommandSymbol = 10221;
  static constexpr int kTextRecordSize = 29634;
  static constexpr int kTextFactorOffset = 29624;
  static constexpr int kTextHeightOffset = 530;
  static constexpr int kSymbolRecordSize = 6;
  // Bounds of the factor.
  static constexpr float kMinFactor = 0.01f;
  static constexpr float kMaxFactor = 100.0f;

  // The controller whose running command the keys go to (not owned); null: none runs.
  void AttachController(CCommandContext* context) { m_context = context; }
  // The owner's pointer to the window that takes key-in input instead of this edit;
  // the edit clears it when it gets the focus.
  void AttachFocusTarget(CWnd** target) { m_focusTarget = target; }

  // One wheel step of the placed size: a turn away from the user (delta > 0) makes
  // it smaller by 0.9, towards the user larger by 1.1; 0 becomes the step itself;
  // kept within 0.01 to 100. *step: the factor applied this time.
  static float StepFactor(float factor, short delta, float* step = nullptr);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  // Enter was taken at its key down: its character puts no line break in the edit.
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnLButtonDown(UINT flags, CPoint p);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p);
  void OnSetFocusReflect();
  DECLARE_MESSAGE_MAP()

 private:
  void PostToMainFrame(WPARAM code, UINT key) const;
  // Ctrl+wheel while command 11001 or 10221 runs: the factor in its parameter file
  // and the feedback element follow the wheel.
  void TunePlacedSize(int16_t command, short delta);

  CCommandContext* m_context = nullptr;
  CWnd** m_focusTarget = nullptr;
};
