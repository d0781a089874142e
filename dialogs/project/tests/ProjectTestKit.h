// What the project dialog tests share: the headless display on a private program
// folder with the program's texts and templates, and file helpers.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/TextTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace projecttest {

namespace fs = std::filesystem;

inline void Put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
  }
  void TearDown() override { MessageBoxHook::Reset(); }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};

inline CString Text(int number) { return AfxLoadText(number); }

// A click on a tree item's label, as the user gives it.
inline void ClickTreeItem(HWND tree, HTREEITEM item) {
  RECT r{};
  *reinterpret_cast<HTREEITEM*>(&r) = item;
  ASSERT_TRUE(::SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  uitest::ClickAt(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A click on the first place below a chooser tree's root (a folder: OK is enabled).
inline void ClickFirstPlace(HWND tree) {
  auto root = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  auto first = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
  ASSERT_NE(first, nullptr);
  ClickTreeItem(tree, first);
}

}  // namespace projecttest
