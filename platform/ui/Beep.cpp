/*
 * Records beeps and tones in one process-wide state and passes them on to callbacks that a display
 * may install. Each access to the state holds its mutex, so calls may come from several threads.
 */
#include "platform/ui/Beep.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace {

struct BeepState {
  std::mutex lock;
  std::vector<UINT> beeps;
  void (*ring)(void*, UINT) = nullptr;
  void* context = nullptr;
  std::vector<UiBeep::STone> tones;
  void (*tone)(void*, DWORD, DWORD) = nullptr;
  void* toneContext = nullptr;
  bool sound = true;
};

BeepState& State() {
  // Built on first use, which C++ guarantees to happen once even when threads race here.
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
  // Called after the lock is released: a callback may then use SetBell or MessageBeep itself,
  // which would otherwise lock the same non-recursive mutex twice.
  if (ring) ring(context, type);
  return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration) {
  BeepState& s = State();
  void (*tone)(void*, DWORD, DWORD) = nullptr;
  void* context = nullptr;
  bool sound = false;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.tones.push_back({frequency, duration});
    tone = s.tone;
    context = s.toneContext;
    sound = s.sound;
  }
  // The tone is already in the log here. With sound on, the wait below happens even without a
  // callback.
  if (!sound) return TRUE;
  if (tone) tone(context, frequency, duration);
  // The caller goes on when the tone has sounded.
  std::this_thread::sleep_for(std::chrono::milliseconds(duration));
  return TRUE;
}

namespace UiBeep {

void SetToneBell(void (*ring)(void* context, DWORD frequency, DWORD duration), void* context) {
  BeepState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.tone = ring;
  s.toneContext = context;
}

void SetSound(bool on) {
  BeepState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.sound = on;
}

bool SoundOn() {
  BeepState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.sound;
}

std::vector<STone> TakeTones() {
  BeepState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  // Takes and empties the log in one locked step, so a tone from another thread lands in this
  // batch or the next.
  return std::exchange(s.tones, {});
}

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
