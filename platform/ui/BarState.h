// The bar state: where each control bar of a frame is (side and place in its row, or
// floating at a screen point), whether it is shown, and the sizes of resizable bars.
// It is kept in the profile as one binary value ("<name>-Summary", "State"), read
// through a bounds-checked reader; a state that does not read back whole is refused
// and the frame keeps its bars as they are.
//
// Layout (little-endian), version 1:
//   "VKBS", u16 version, i32 screen cx, i32 screen cy,
//   u16 bar count, per bar: u32 id, u8 flags (1 shown, 2 floating, 4 horizontal),
//     i32 float x, i32 float y, i32 MRU width, 3 x (i32 cx, i32 cy) sizes horz/vert/float,
//   u16 side count, per side: u32 dock bar id, u16 entry count, entries u32 (a bar id,
//     0 ends a row).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Rect.h"

// Versions of the bar state.
inline constexpr uint16_t kBarStateVersion1 = 1;  // first layout
inline constexpr uint16_t kBarStateVersion = kBarStateVersion1;
// Limits checked before anything is kept.
inline constexpr int kMaxStateBars = 256;
inline constexpr int kMaxStateSides = 4;
inline constexpr int kMaxStateEntries = 512;

struct SBarInfo {
  uint32_t id = 0;
  bool visible = true;
  bool floating = false;
  bool horz = true;
  CPoint floatPoint{0, 0};
  int mruWidth = 32767;
  CSize sizeHorz, sizeVert, sizeFloat;
};

struct SDockSideInfo {
  uint32_t dockBarId = 0;
  std::vector<uint32_t> entries;  // bar ids, 0 after each row
};

struct SBarState {
  CSize screen;
  std::vector<SBarInfo> bars;
  std::vector<SDockSideInfo> sides;
};

// Why bytes were refused, with the offset and the field.
struct SBarStateError {
  enum Kind { kNone, kTruncated, kOutOfRange, kNewerVersion, kDamaged } kind = kNone;
  size_t offset = 0;
  CString field;
};

std::vector<unsigned char> WriteBarState(const SBarState& state);
bool ReadBarState(const unsigned char* data, size_t size, SBarState* out, SBarStateError* error);

class CFrameWnd;
// The state of the frame's bars as they are now (what SaveBarState keeps).
SBarState CaptureBarState(const CFrameWnd* frame);
// Puts the frame's bars where a state that was read says: sides and rows, floating
// points (kept on the screen), visibility and sizes. Bars the state does not name,
// and names of bars the frame lacks or of sides a bar may not dock on, change nothing.
void ApplyBarState(CFrameWnd* frame, const SBarState& state);
