// Dialog templates: what a good template gives, the faults a bad one is refused for
// (with its line), loading by id from the resource folder, and texts by number.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/tests/TempFolder.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

// One template with six kinds of control, read through the fields the parser fills in.
TEST(DialogTemplateTest, GoodTemplateGivesItsControlsKindsStylesAndTexts) {
  // Line ends are mixed on purpose, CR LF and LF. A control's text comes in three forms here:
  // #number for the text table, a quoted literal with escaped quotes, and "-" for none.
  const std::string text =
      "; a comment line\r\n"
      "dialog 1610\r\n"
      "caption #58000   ; trailing comment\n"
      "font 9 \"SimSun\"\n"
      "size 220 180\n"
      "\n"
      "control groupbox 2080 5 5 210 150 #58000\n"
      "control autoradiobutton 2194 10 20 60 10 \"Say \\\"hi\\\"\" group tabstop\n"
      "control edit 2066 10 40 80 12 - number readonly noborder\n"
      "control combobox 2065 10 60 80 60 - droplist sort\n"
      "control scrollbar 7 100 20 10 40 - vert\n"
      "control listview 8 120 20 90 50 - singlesel clientedge\n";
  CDialogTemplate t;
  CTemplateError e;
  ASSERT_TRUE(ParseDialogTemplate(text.data(), text.size(), &t, &e)) << e.line << ": " << e.message.GetString();
  EXPECT_EQ(t.id, 1610);
  EXPECT_EQ(t.captionNumber, 58000);
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.face, "SimSun");
  EXPECT_EQ(t.size, CSize(220, 180));
  ASSERT_EQ(t.items.size(), 6u);
  const CDialogItemTemplate* radio = t.Item(2194);
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->className, "Button");
  // Button types are numbers within the masked bits and not single flags, so the mask is needed
  // before comparing.
  EXPECT_EQ(radio->style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
  EXPECT_TRUE(radio->style & WS_GROUP);
  EXPECT_TRUE(radio->style & WS_TABSTOP);
  EXPECT_EQ(radio->text, "Say \"hi\"");
  // The template gives x, y, width and height, while the rectangle holds edges: 10 + 60 is 70 and
  // 20 + 10 is 30.
  EXPECT_EQ(radio->rect, CRect(10, 20, 70, 30));
  const CDialogItemTemplate* edit = t.Item(2066);
  EXPECT_TRUE(edit->style & ES_NUMBER);
  EXPECT_TRUE(edit->style & ES_READONLY);
  EXPECT_FALSE(edit->style & WS_BORDER);  // "noborder" took the kind's border away
  // The line has no "tabstop" word; this style comes with the edit kind.
  EXPECT_TRUE(edit->style & WS_TABSTOP);
  // -1 means that no text number was given, which is how "-" and quoted texts differ from #number.
  EXPECT_EQ(edit->textNumber, -1);
  EXPECT_EQ(edit->text, "");
  const CDialogItemTemplate* combo = t.Item(2065);
  // The low two bits hold the combo box type, and the drop-down list is 3, both bits set.
  EXPECT_EQ(combo->style & 3, CBS_DROPDOWNLIST);
  EXPECT_TRUE(combo->style & CBS_SORT);     // "sort" means the combo box's own bit
  EXPECT_EQ(t.Item(7)->style & SBS_VERT, SBS_VERT);
  EXPECT_TRUE(t.Item(8)->exStyle & WS_EX_CLIENTEDGE);
  EXPECT_EQ(t.Item(2080)->textNumber, 58000);
}

// Every row must give a message as well as the line, but the wording is left free.
TEST(DialogTemplateTest, BadTemplatesAreRefusedWithTheirLine) {
  struct Row {
    const char* name;
    const char* text;
    int line;
  };
  // Each text is sound apart from the fault in its name. A missing height shows up as "-" standing
  // where a number is due. The overflowing id has 20 digits, more than 64 bits can hold, so it
  // must be refused and not wrapped into some valid id.
  static const Row kRows[] = {
      {"no dialog line", "size 10 10\n", 1},
      {"no size line", "dialog 5\n", 1},
      {"id zero", "dialog 0\nsize 10 10\n", 1},
      {"id too large", "dialog 70000\nsize 10 10\n", 1},
      {"unknown keyword", "dialog 5\nsize 10 10\nwidget 1\n", 3},
      {"unknown kind", "dialog 5\nsize 10 10\ncontrol gadget 1 0 0 5 5 -\n", 3},
      {"missing height", "dialog 5\nsize 10 10\ncontrol edit 1 0 0 5 -\n", 3},
      {"negative x", "dialog 5\nsize 10 10\ncontrol edit 1 -3 0 5 5 -\n", 3},
      {"huge width", "dialog 5\nsize 10 10\ncontrol edit 1 0 0 99999 5 -\n", 3},
      {"bad text number", "dialog 5\nsize 10 10\ncontrol edit 1 0 0 5 5 #abc\n", 3},
      {"unquoted text", "dialog 5\nsize 10 10\ncontrol edit 1 0 0 5 5 OK\n", 3},
      {"unterminated quote", "dialog 5\nsize 10 10\ncontrol edit 1 0 0 5 5 \"OK\n", 3},
      {"unknown style word", "dialog 5\nsize 10 10\ncontrol edit 1 0 0 5 5 - shiny\n", 3},
      {"font without face", "dialog 5\nfont 9\nsize 10 10\n", 2},
      {"extra words after size", "dialog 5\nsize 10 10 10\n", 2},
      {"number overflow", "dialog 99999999999999999999\nsize 10 10\n", 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CDialogTemplate t;
    CTemplateError e;
    EXPECT_FALSE(ParseDialogTemplate(row.text, std::strlen(row.text), &t, &e));
    EXPECT_EQ(e.line, row.line) << e.message.GetString();
    EXPECT_FALSE(e.message.IsEmpty());
  }
  // One byte over the limit. The line is not checked here.
  std::string big(static_cast<size_t>(kMaxTemplateBytes) + 1, ' ');
  CDialogTemplate t;
  CTemplateError e;
  EXPECT_FALSE(ParseDialogTemplate(big.data(), big.size(), &t, &e));
}

TEST(DialogTemplateTest, LoadsByIdFromTheResourceFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "Dialog");
  // The stream is a temporary, so the file is written and closed at the end of the statement,
  // before anything loads it.
  std::ofstream(dir / "Dialog/77.dlg") << "dialog 77\nsize 50 40\ncontrol edit 3 1 1 20 10 -\n";
  std::ofstream(dir / "Dialog/78.dlg") << "dialog 79\nsize 50 40\n";  // names another id
  std::ofstream(dir / "Dialog/notes.txt") << "x";
  AfxSetResourceFolder(dir.Path().c_str());
  CDialogTemplate t;
  CTemplateError e;
  EXPECT_TRUE(LoadDialogTemplate(77, &t, &e));
  EXPECT_NE(t.Item(3), nullptr);
  // The file is found by its name, but the id inside it must agree: 78.dlg says 79 and is refused.
  EXPECT_FALSE(LoadDialogTemplate(78, &t, &e));
  EXPECT_FALSE(LoadDialogTemplate(80, &t, &e));  // no file
  // The listing goes by file name alone, so 78 appears although it does not load, and notes.txt is
  // left out.
  EXPECT_EQ(ListDialogTemplates(), (std::vector<int>{77, 78}));
  AfxSetResourceFolder(nullptr);  // back to the program's own folder
  // Loading a template that the temporary folder never had shows that the setting really changed
  // back.
  EXPECT_TRUE(LoadDialogTemplate(64100, &t, &e)) << e.message.GetString();
}

// Covers both ways to a text: straight by number, and through a template's pair of number and
// literal.
TEST(DialogTemplateTest, TextsByNumberShowTheNumberWhenMissing) {
  uitest::UseTexts({{5, "five"}});
  EXPECT_EQ(AfxLoadText(5), "five");
  EXPECT_EQ(AfxLoadText(6), "#6");
  // With -1 the literal is used; with a real number, as in the next check, the table wins and the
  // literal is ignored.
  EXPECT_EQ(AfxTemplateText(-1, "literal"), "literal");
  EXPECT_EQ(AfxTemplateText(5, "ignored"), "five");
  // Empties the table, which would otherwise carry "five" into later tests.
  uitest::UseTexts({});
}

}  // namespace
