// Tones: every Beep is logged with its pitch and length; with the sound on it waits
// for the tone's length and rings the display's tone bell, with the sound off it does
// neither.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/ui/Beep.h"

namespace {

struct Rung {
  std::vector<UiBeep::STone> tones;
};

TEST(Beep, LogsEveryToneAndRingsOnlyWithTheSoundOn) {
  Rung rung;
  UiBeep::SetToneBell(
      [](void* self, DWORD f, DWORD ms) { static_cast<Rung*>(self)->tones.push_back({f, ms}); }, &rung);
  UiBeep::TakeTones();

  UiBeep::SetSound(false);
  const auto t0 = std::chrono::steady_clock::now();
  Beep(5000, 1000);
  Beep(3500, 50);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));
  EXPECT_TRUE(rung.tones.empty());

  UiBeep::SetSound(true);
  const auto t1 = std::chrono::steady_clock::now();
  Beep(3500, 20);
  EXPECT_GE(std::chrono::steady_clock::now() - t1, std::chrono::milliseconds(20));
  UiBeep::SetSound(false);
  UiBeep::SetToneBell(nullptr, nullptr);

  const std::vector<UiBeep::STone> all{{5000, 1000}, {3500, 50}, {3500, 20}};
  EXPECT_EQ(UiBeep::TakeTones(), all);
  EXPECT_EQ(rung.tones, (std::vector<UiBeep::STone>{{3500, 20}}));
  EXPECT_TRUE(UiBeep::TakeTones().empty());
  // A message beep is not a tone.
  MessageBeep(0);
  EXPECT_TRUE(UiBeep::TakeTones().empty());
  UiBeep::TakeBeeps();
}

}  // namespace
