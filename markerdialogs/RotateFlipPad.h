// CRotateFlipPad (5647): the small pad of picture buttons the piece dragging tool opens
// at the cursor while pieces are carried. Each picture button acts as one of the
// tool's keys F1 to F8; a ninth button opens the move parameters; releasing the key
// that the workspace maps to function 1 (the key that opened the pad) closes it.
// The tool lies above this folder, so the pad reaches it through CPadKeyTarget.
#pragma once
#include <memory>

#include "markerdialogs/MarkerButtons.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CDevicePainter;

// What the pad needs of the dragging tool: a key as if pressed in it, with the main
// view's painter (null without a main view).
class CPadKeyTarget {
 public:
  virtual ~CPadKeyTarget() = default;
  virtual void OnPadKey(UINT key, CDevicePainter* painter) = 0;
};

class CRotateFlipPad : public CDialog {
 public:
  static constexpr UINT kTemplate = 5647;
  static constexpr int kMoveParameters = 1011, kNoTurn = 1020;
  static constexpr int kButtonCount = 8;
  struct SButton {
    int id;
    UINT picture, disabled;  // 0: none
    UINT key;
  };
  static const SButton kButtons[kButtonCount];

  explicit CRotateFlipPad(CWnd* parent = nullptr);
  ~CRotateFlipPad() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A key released over a focused button reaches the pad too: the opening key's
  // release lands on whichever button has the focus.
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnKeyUp(UINT key, UINT repeat, UINT flags);

  int m_bMultiple = 0;                // 1: several pieces carried (no turn back to 0)
  CPadKeyTarget* m_pTool = nullptr;  // the tool the keys go to
  CBitmapButtonEx m_buttons[kButtonCount];

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
};
