// Every dialog template of the program folder: it parses, its controls lie inside the
// dialog and do not overlap (a group box may frame others), every control id that
// code looks up exists, and every text number it names is in the text table; and every
// text number the code shows has an English text there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "base/TextTable.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DlgDefs.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The program folder's text table.
CTextTable& Table() {
  static CTextTable* t = [] {
    auto* table = new CTextTable;
    std::string bytes = ReadAll(std::string(VK_TEST_PROGRAM_DIR) + "/vekstr.edt");
    table->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return table;
  }();
  return *t;
}

bool HasText(int number) {
  char out[128];
  return Table().Query(1, number, out) == 0;
}

// Containers: a group box or a frame may hold other controls.
bool IsContainer(const CDialogItemTemplate& it) { return it.kind == "groupbox" || it.kind == "frame"; }

// The rectangle a control takes when closed (a combo box's height includes its list).
CRect Footprint(const CDialogItemTemplate& it) {
  CRect r = it.rect;
  if (it.kind == "combobox" && (it.style & 3) != CBS_SIMPLE) r.bottom = r.top + std::min<int>(r.Height(), 14);
  return r;
}

bool Contains(const CRect& outer, const CRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// What is wrong with a template, one line each.
std::vector<std::string> Faults(const CDialogTemplate& t, bool (*hasText)(int)) {
  std::vector<std::string> faults;
  auto where = [](const CDialogItemTemplate& it) {
    return it.kind.Str() + " " + std::to_string(it.id) + " (line " + std::to_string(it.line) + ")";
  };
  if (t.captionNumber >= 0 && !hasText(t.captionNumber)) faults.push_back("caption text #" + std::to_string(t.captionNumber));
  CRect dialog(0, 0, t.size.cx, t.size.cy);
  std::set<int> ids;
  for (size_t i = 0; i < t.items.size(); ++i) {
    const CDialogItemTemplate& a = t.items[i];
    if (a.id >= 0 && !ids.insert(a.id).second) faults.push_back(where(a) + ": id used twice");
    if (!Contains(dialog, Footprint(a))) faults.push_back(where(a) + ": outside the dialog");
    if (a.textNumber >= 0 && !hasText(a.textNumber)) faults.push_back(where(a) + ": text #" + std::to_string(a.textNumber));
    for (size_t j = i + 1; j < t.items.size(); ++j) {
      const CDialogItemTemplate& b = t.items[j];
      CRect ra = Footprint(a), rb = Footprint(b), both;
      if (!both.IntersectRect(&ra, &rb)) continue;
      if ((IsContainer(a) && Contains(ra, rb)) || (IsContainer(b) && Contains(rb, ra))) continue;
      faults.push_back(where(a) + " overlaps " + where(b));
    }
  }
  return faults;
}

CDialogTemplate Parse(const std::string& text) {
  CDialogTemplate t;
  CTemplateError e;
  EXPECT_TRUE(ParseDialogTemplate(text.data(), text.size(), &t, &e)) << e.message.GetString();
  return t;
}

bool AlwaysText(int) { return true; }
bool NoText(int) { return false; }

TEST(TemplateCheckTest, TheCheckFindsEachKindOfFault) {
  struct Row {
    const char* name;
    const char* controls;
    bool (*hasText)(int);
    size_t faults;
  };
  static const Row kRows[] = {
      {"clean", "control edit 1 5 5 40 12 -\ncontrol edit 2 5 20 40 12 -\n", AlwaysText, 0},
      {"overlap", "control edit 1 5 5 40 12 -\ncontrol edit 2 30 10 40 12 -\n", AlwaysText, 1},
      {"group box around its controls", "control groupbox -1 2 2 90 40 -\ncontrol edit 2 5 10 40 12 -\n", AlwaysText, 0},
      {"group box cut by a control", "control groupbox -1 2 2 50 40 -\ncontrol edit 2 40 10 40 12 -\n", AlwaysText, 1},
      {"outside", "control edit 1 80 5 40 12 -\n", AlwaysText, 1},
      {"closed combo above a control", "control combobox 1 5 5 40 80 -\ncontrol edit 2 5 22 40 12 -\n", AlwaysText, 0},
      {"id twice", "control edit 1 5 5 40 12 -\ncontrol edit 1 5 20 40 12 -\n", AlwaysText, 1},
      {"missing text", "control ltext -1 5 5 40 10 #99999\n", NoText, 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CDialogTemplate t = Parse(std::string("dialog 5\nsize 100 60\n") + row.controls);
    EXPECT_EQ(Faults(t, row.hasText).size(), row.faults);
  }
}

TEST(TemplateCheckTest, EveryTemplateOfTheProgramFolderIsSound) {
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  std::vector<int> ids = ListDialogTemplates();
  ASSERT_FALSE(ids.empty());
  for (int id : ids) {
    SCOPED_TRACE("template " + std::to_string(id));
    CDialogTemplate t;
    CTemplateError e;
    ASSERT_TRUE(LoadDialogTemplate(id, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
    for (const std::string& f : Faults(t, &HasText)) ADD_FAILURE() << f;
  }
  // The ids the common dialogs' code looks up.
  for (const auto& [templateId, controls] : CommonDialogControlIds()) {
    SCOPED_TRACE("template " + std::to_string(templateId));
    CDialogTemplate t;
    ASSERT_TRUE(LoadDialogTemplate(templateId, &t));
    for (int c : controls) EXPECT_NE(t.Item(c), nullptr) << "control " << c;
  }
  AfxSetResourceFolder(nullptr);
}

// The text numbers product code names: AfxLoadText(n), the text table's own look-ups
// with a literal number, and named constants written `kText<Name> = n;  // "text"`.
TEST(TemplateCheckTest, EveryTextNumberTheCodeShowsIsInTheTable) {
  fs::path root = fs::path(VK_TEST_SOURCE_DIR).parent_path();
  static const std::regex kUses[] = {std::regex(R"(AfxLoadText\(\s*(\d+)\s*\))"),
                                     std::regex(R"(\bkText\w*\s*=\s*(\d+)\s*[,;]\s*//\s*")"),
                                     std::regex(R"(g_textTable\.Query\(\s*1\s*,\s*(\d+))")};
  std::map<int, std::string> used;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string path = it->path().string();
    std::string rel = path.substr(root.string().size());
    if (it->is_directory()) {
      std::string name = it->path().filename().string();
      if (name == "tests" || name.rfind("build", 0) == 0 || name[0] == '.' || name == "fuzz" || name == "bench") {
        it.disable_recursion_pending();
      }
      continue;
    }
    if (it->path().extension() != ".cpp" && it->path().extension() != ".h") continue;
    std::string text = ReadAll(path);
    if (text.find("AfxLoadText") == std::string::npos && text.find("kText") == std::string::npos &&
        text.find("g_textTable") == std::string::npos) {
      continue;
    }
    for (const std::regex& re : kUses) {
      for (std::sregex_iterator m(text.begin(), text.end(), re), mend; m != mend; ++m) used[std::stoi((*m)[1])] = rel;
    }
  }
  EXPECT_TRUE(used.count(64003));  // the scan finds the exchange's range text
  EXPECT_TRUE(used.count(64101));
  for (const auto& [number, file] : used) EXPECT_TRUE(HasText(number)) << "#" << number << " used in " << file;
}

}  // namespace

namespace {

// A number given twice would show whichever line the table kept, not the one meant.
TEST(TemplateCheckTest, NoTextNumberIsGivenTwice) {
  std::istringstream lines(ReadAll(std::string(VK_TEST_PROGRAM_DIR) + "/vekstr.edt"));
  std::map<long, int> firstLine;
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    if (line.empty() || line[0] == ';') continue;
    const size_t comma = line.find(',');
    if (comma == std::string::npos || comma == 0) continue;
    char* end = nullptr;
    const long number = std::strtol(line.c_str(), &end, 10);
    if (end != line.c_str() + comma) continue;
    auto [it, fresh] = firstLine.emplace(number, n);
    EXPECT_TRUE(fresh) << "#" << number << " on line " << n << " and line " << it->second;
  }
  EXPECT_TRUE(firstLine.count(4100));  // the table was found and read
}

}  // namespace
