#include "platform/ui/Beep.h"

#include <mutex>
#include <utility>

namespace {

struct BeepState {
  std::mutex lock;
  std::vector<UINT> beeps;
  void (*ring)(void*, UINT) = nullptr;
  void* context = nullptr;
};

BeepState& State() {
  static BeepState state;
  return state;
}

}  // namespace

BOOL MessageBeep(UINT type) {
  BeepState& s = State();
  void (*ring)(void*, UINT) = nullptr;
  void* context = nullptr;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.beeps.push_back(type);
    ring = s.ring;
    context = s.context;
  }
  if (ring) ring(context, type);
  return TRUE;
}

namespace UiBeep {

void SetBell(void (*ring)(void* context, UINT type), void* context) {
  BeepState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.ring = ring;
  s.context = context;
}

std::vector<UINT> TakeBeeps() {
  BeepState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  return std::exchange(s.beeps, {});
}

}  // namespace UiBeep
