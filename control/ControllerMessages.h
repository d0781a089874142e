// The messages between a pattern view and the input controller. A view sends the
// mouse messages; the controller answers every step by posting kInputReply to the
// view with the next message and its parameter, which the view hands back.
#pragma once
#include <cstdint>

enum : int32_t {
  kInputBegin = 1025,        // wParam the command id
  kInputLButton = 1026,      // wParam the mouse key flags, lParam the point
  kInputRButton = 1027,
  kInputMove = 1028,
  kInputAdvance = 1029,      // lParam the message whose work is done, or 16 / 17
  kInputRedraw = 1030,
  kInputKeyIn = 1031,        // wParam the edit's virtual key, lParam the text
  kInputDialog = 1032,
  kInputExecute = 1033,
  kInputComplete = 1034,
  kInputEnd = 1035,
  kInputTakeElement = 1036,
  kInputFeedback = 1038,
  kInputWait = 1040,
  kInputAuto = 1041,
  kInputKeyUp = 1042,        // wParam 16 Shift or 17 Ctrl
  kInputReply = 1124,        // WM_USER + 100: what the controller posts to the view
};

// Shift and Ctrl, as AdvanceScript takes them and as key releases name them.
constexpr int32_t kKeyShift = 16;
constexpr int32_t kKeyControl = 17;
// Virtual keys of the key-in edit.
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyEscape = 27;  // ends the running command
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyRight = 39;
// Mouse key flags of a click.
constexpr int32_t kMouseShift = 4;
constexpr int32_t kMouseControl = 8;

// A client point as the mouse messages carry it: x low, y high 16 bits.
constexpr intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                               static_cast<uint16_t>(x));
}
constexpr int PointX(intptr_t p) { return static_cast<int16_t>(static_cast<uint32_t>(p) & 0xFFFF); }
constexpr int PointY(intptr_t p) { return static_cast<int16_t>((static_cast<uint32_t>(p) >> 16) & 0xFFFF); }
