// One copy per user: the first claim holds the name, a second one is refused while it
// is held, and the name is free again once the first lets go.
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Window.h"
#include "shell/SingleInstance.h"

namespace {

TEST(SingleInstanceTest, OnlyTheFirstClaimHoldsTheName) {
  // A name of this process alone: other test runs of the user share the folder.
  const std::string name = "VekoraShellTest-" + std::to_string(::getpid());
  CSingleInstance first;
  ASSERT_TRUE(first.Claim(name.c_str(), 0));
  EXPECT_TRUE(first.IsHeld());
  CSingleInstance second;
  EXPECT_FALSE(second.Claim(name.c_str(), 0));
  EXPECT_FALSE(second.IsHeld());
  first.Release();
  CSingleInstance third;
  EXPECT_TRUE(third.Claim(name.c_str(), 0));
  EXPECT_TRUE(third.IsHeld());
}

TEST(SingleInstanceTest, TheMainWindowCarriesTheNameWithItsTag) {
  const std::string name = "VekoraShellMark-" + std::to_string(::getpid());
  CSingleInstance instance;
  ASSERT_TRUE(instance.Claim(name.c_str(), 0));
  CWinApp app("single instance test");
  auto* frame = new CFrameWnd;  // deletes itself when its window goes
  ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0, nullptr));
  instance.MarkMainWindow(frame->m_hWnd, 7);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProp(frame->m_hWnd, name.c_str())), 7u);
  instance.UnmarkMainWindow(frame->m_hWnd);
  EXPECT_EQ(GetProp(frame->m_hWnd, name.c_str()), nullptr);
  frame->DestroyWindow();
}

}  // namespace
