// The marker program's resources: every menu item, key and tool-bar button names a
// command the dispatcher's tables or the framework know, every button has its image,
// every text number the menu table and the code name is in the text tables, and
// every cursor the views ask for is there.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/TextTable.h"
#include "markerdialogs/MarkerToolBars.h"
#include "markerviews/MarkerText.h"
#include "markerviews/PexaView.h"
#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/Window.h"
#include "programs/pexa/AboutDlg.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MenuTable.h"
#include "shell/ToolBarEx.h"
#include "testkit/TempProgramFolder.h"

namespace {

// The framework's own commands the menu carries: About and Exit.
const std::set<unsigned> kFrameworkIds = {57664, 57665};
// Items the frame takes out at start.
const std::set<unsigned> kRemovedItems = {21051, 21087};

std::string ResourceFolder() { return std::string(DefaultProgramFolder()) + "/Pexa"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Known(unsigned id) { return pexa::FindCommandRow(id) != nullptr || kFrameworkIds.count(id) != 0; }

void CollectItems(const std::vector<CMenuTemplateItem>& items, std::vector<unsigned>* ids) {
  for (const CMenuTemplateItem& it : items) {
    if (it.kind == CMenuTemplateItem::kItem) ids->push_back(static_cast<unsigned>(it.id));
    CollectItems(it.items, ids);
  }
}

class PexaResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceFolder(ResourceFolder().c_str());
    const std::string shared = ReadAll(std::string(DefaultProgramFolder()) + "/vekstr.edt");
    g_textTable.Parse(reinterpret_cast<const uint8_t*>(shared.data()), shared.size());
    LoadMarkerTextTable((ResourceFolder() + "/pexastr.edt").c_str());
  }
  void TearDown() override {
    FreeMarkerTextTable();
    AfxSetResourceFolder(nullptr);
  }
};

TEST_F(PexaResourcesTest, EveryMenuItemKeyAndButtonIsACommandTheProgramKnows) {
  CMenuTemplate menu;
  CTemplateError error;
  ASSERT_TRUE(LoadMenuTemplate(128, &menu, &error)) << error.message.GetString();
  ASSERT_EQ(menu.items.size(), 12u);
  std::vector<unsigned> items;
  CollectItems(menu.items, &items);
  for (unsigned id : items) EXPECT_TRUE(Known(id) || kRemovedItems.count(id) != 0) << "menu item " << id;
  // Every row of the menu table names a popup or an item of the menu.
  const std::set<unsigned> onMenu(items.begin(), items.end());
  for (const MenuRow* row = kMenuTable; row->command != kMenuByCommand || row->popup != kMenuByCommand; ++row) {
    if (row->command == kMenuByCommand) EXPECT_LT(row->popup, 12);
    else if (row->command != 22957) EXPECT_EQ(onMenu.count(static_cast<unsigned>(row->command)), 1u) << row->command;
  }

  CAccelTemplate keys;
  ASSERT_TRUE(LoadAccelTemplate(128, &keys, &error)) << error.message.GetString();
  std::set<unsigned> keyed;
  for (const auto& entry : keys.entries) keyed.insert(entry.cmd);
  EXPECT_EQ(keyed, (std::set<unsigned>{21001, 21002, 21008, 21009}));

  SToolBarResource bar;
  const std::string text = ReadAll(ResourceFolder() + "/Toolbar/128.tbr");
  int line = 0;
  CString reason;
  ASSERT_TRUE(ParseToolBarResource(text.data(), text.size(), &bar, &line, &reason)) << line << reason.GetString();
  CCommandImages images;
  ASSERT_TRUE(images.Load((ResourceFolder() + "/Bitmap/ToolImages").c_str(), 16, 16));
  int buttons = 0;
  for (unsigned id : bar.buttons) {
    // The places of the layer, style and bed lists are no commands.
    if (id == 0 || id == CMarkerToolBar::kLayerPlace || id == CMarkerToolBar::kStylePlace ||
        id == CMarkerToolBar::kBedPlace)
      continue;
    ++buttons;
    EXPECT_TRUE(Known(id)) << "button " << id;
    EXPECT_GE(images.IndexOf(id), 0) << "image of " << id;
  }
  EXPECT_EQ(buttons, 20);
}

TEST_F(PexaResourcesTest, EveryTextNumberTheMenuTableAndTheCodeNameIsThere) {
  std::vector<int> numbers;
  for (const MenuRow* row = kMenuTable; row->command != kMenuByCommand || row->popup != kMenuByCommand; ++row)
    numbers.push_back(row->text);
  // The view's, the tools' refusals, the About box's and the status panes' first texts.
  for (int n : {CPexaView::kTextCoordinates, 40901, 40903, 40910, CPexaAboutDlg::kTextCaption, CPexaAboutDlg::kTextOk,
                41042, 41043, 41067, 41062, 41063, 41064, 41065, 41022, 41023, 41082, 41044})
    numbers.push_back(n);
  for (int n = 60001; n <= 60006; ++n) numbers.push_back(n);
  for (int n : numbers) {
    CString text;
    EXPECT_TRUE(MarkerTextSource(n, &text)) << "text " << n;
    EXPECT_FALSE(text.IsEmpty()) << "text " << n;
  }
  // The fabric label is the program's own: the shared text means something else.
  CString shared, own;
  char buffer[256] = {};
  ASSERT_EQ(g_textTable.Query(1, 822, buffer), 0);
  shared = buffer;
  ASSERT_TRUE(MarkerTextSource(822, &own));
  EXPECT_NE(std::string(shared), std::string(own));
}

TEST_F(PexaResourcesTest, EveryCursorTheViewsAskForIsThere) {
  for (int id : {186, 135, 137, 1108, 144, 101, 170, 167, 168, 1102, 1103, 1680, 1681}) {
    SCursorForm form;
    HCURSOR cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
    ASSERT_NE(cursor, nullptr) << id;
    EXPECT_TRUE(GetCursorForm(cursor, &form)) << id;
  }
}

TEST_F(PexaResourcesTest, TheBarsAndTheAboutBoxHaveTheControlsTheCodeLooksUp) {
  struct Row {
    int id;
    std::vector<int> controls;
  };
  const Row rows[] = {
      {100, {2322, 2323, 2325, 2324, 2413, 2414, 2415, 2416, 1108, 1109, 1110, 1}},
      {154, {1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 1225, 1226}},
      {1129, {2080, 2081, 2082, 2083, 2084, 2085, 2086, 2087, 2088, 2089, 2090, 2091, 2092, 2093, 2094, 2095, 1007, 1008}},
      {160, {1008, 1}},
  };
  for (const Row& r : rows) {
    CDialogTemplate t;
    ASSERT_TRUE(LoadDialogTemplate(r.id, &t)) << r.id;
    for (int c : r.controls) EXPECT_NE(t.Item(c), nullptr) << r.id << " control " << c;
  }
}

}  // namespace
