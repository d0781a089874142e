// Every dialog template of the program folder: it parses, its controls lie inside the
// dialog and do not overlap (a group box may frame others), every control id that
// code looks up exists, and every text number it names is in the text table; and every
// text number the code shows has an English text there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
    // A text written into the template is not translated with the text table: the
    // English studio showed the open dialog's preview caption in Chinese.
    for (char c : std::string(a.text.GetString()))
      if (static_cast<unsigned char>(c) >= 0x80) {
        faults.push_back(where(a) + ": a text of the code page in the template, not in the text table");
        break;
      }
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
      {"a Chinese text in the template", "control groupbox 1000 5 5 80 40 \"\xD4\xA4\xC0\xC0\"\n", AlwaysText, 1},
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
    // A label says what its control is for, not where it stands.
    static const std::regex placeholder("(Option [0-9]+|First|Second|Third)");
    for (const CDialogItemTemplate& it : t.items) {
      char text[128] = {};
      if (it.textNumber >= 0 && Table().Query(1, it.textNumber, text) == 0 && std::regex_match(text, placeholder))
        ADD_FAILURE() << it.kind.Str() << " " << it.id << ": placeholder label \"" << text << "\"";
    }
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

// The marker program's templates in its own resource folder, its own text table
// looked up before the shared one.
bool HasMarkerText(int number) {
  static CTextTable* own = [] {
    auto* table = new CTextTable;
    std::string bytes = ReadAll(std::string(VK_TEST_PROGRAM_DIR) + "/Pexa/pexastr.edt");
    table->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return table;
  }();
  char out[128];
  return own->Query(1, number, out) == 0 || HasText(number);
}

TEST(TemplateCheckTest, EveryTemplateOfTheMarkerProgramIsSound) {
  AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Pexa").c_str());
  std::vector<int> ids = ListDialogTemplates();
  EXPECT_GE(ids.size(), 5u);
  for (int id : ids) {
    SCOPED_TRACE("marker template " + std::to_string(id));
    CDialogTemplate t;
    CTemplateError e;
    ASSERT_TRUE(LoadDialogTemplate(id, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
    for (const std::string& f : Faults(t, &HasMarkerText)) ADD_FAILURE() << f;
  }
  AfxSetResourceFolder(nullptr);
}

// Product sources (.cpp and .h outside tests, builds, fuzz and bench), by path from
// the repository root.
std::map<std::string, std::string> ProductSources() {
  fs::path root = fs::path(VK_TEST_SOURCE_DIR).parent_path();
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory()) {
      std::string name = it->path().filename().string();
      if (name == "tests" || name.rfind("build", 0) == 0 || name[0] == '.' || name == "fuzz" || name == "bench" ||
          name == "testkit") {
        it.disable_recursion_pending();
      }
      continue;
    }
    if (it->path().extension() != ".cpp" && it->path().extension() != ".h") continue;
    files[it->path().string().substr(root.string().size())] = ReadAll(it->path().string());
  }
  return files;
}

// The arguments of a call or the parameters of a definition, split at the commas
// outside brackets; `open` is the position of the opening parenthesis.
std::vector<std::string> SplitArguments(const std::string& text, size_t open) {
  std::vector<std::string> out(1);
  int depth = 0;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) return out;
      --depth;
    }
    if (c == ',' && depth == 0) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return {};
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every `name(` in text[from, to): the name and the place of its parenthesis.
struct Call {
  std::string name;
  size_t open;
  bool isMember = false;  // through an object: `a.Name(` or `p->Name(`
};
std::vector<Call> CallsIn(const std::string& text, size_t from, size_t to) {
  std::vector<Call> calls;
  size_t i = from;
  while (i < to) {
    if (!IsIdentifierChar(text[i]) || std::isdigit(static_cast<unsigned char>(text[i])) ||
        (i > 0 && IsIdentifierChar(text[i - 1]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < to && IsIdentifierChar(text[end])) ++end;
    size_t open = end;
    while (open < to && (text[open] == ' ' || text[open] == '\t')) ++open;
    if (open < to && text[open] == '(') {
      const bool member = (i >= 1 && text[i - 1] == '.') || (i >= 2 && text.compare(i - 2, 2, "->") == 0);
      calls.push_back({text.substr(i, end - i), open, member});
    }
    i = end;
  }
  return calls;
}

// The place just after the bracket that closes the one at `open`.
size_t AfterClose(const std::string& text, size_t open, char in, char out) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == in) ++depth;
    if (text[i] == out && --depth == 0) return i + 1;
  }
  return text.size();
}

// An argument as it names a variable: blanks and a static_cast around it taken off.
std::string ArgumentName(std::string arg) {
  arg = Trim(arg);
  if (arg.rfind("static_cast<", 0) == 0) {
    const size_t open = arg.find('(');
    if (open != std::string::npos && arg.back() == ')') arg = Trim(arg.substr(open + 1, arg.size() - open - 2));
  }
  return arg;
}

// Functions that show a text number given as a parameter: those that hand the parameter
// to AfxLoadText or to the text table's look-up, and those that hand it on to such a
// function. Name -> the positions of such parameters, and the files it is called from:
// a helper named in a header is followed everywhere, one defined only in a source file
// there alone (so a same-named function of another file is not taken for it).
struct HelperUse {
  std::set<size_t> positions;
  std::set<std::string> files;  // empty: every file
};
using Helpers = std::map<std::string, HelperUse>;

bool Follows(const HelperUse& use, const std::string& file) { return use.files.empty() || use.files.count(file); }

Helpers FindTextHelpers(const std::map<std::string, std::string>& files) {
  static const std::set<std::string> kKeywords = {"if", "for", "while", "switch", "catch", "return", "sizeof"};
  struct Function {
    std::string file;
    std::string name;
    std::vector<std::string> params;
    std::vector<std::pair<Call, std::vector<std::string>>> calls;  // in its body, with their arguments
  };
  std::vector<Function> functions;
  for (const auto& [path, text] : files) {
    for (const Call& c : CallsIn(text, 0, text.size())) {
      if (kKeywords.count(c.name)) continue;
      // A definition: the parameter list, then perhaps const or override, then a body.
      size_t at = AfterClose(text, c.open, '(', ')');
      for (const char* word : {"const", "override", "noexcept"}) {
        size_t k = at;
        while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
        if (text.compare(k, std::strlen(word), word) == 0) at = k + std::strlen(word);
      }
      while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      if (at >= text.size() || text[at] != '{') continue;
      Function f;
      f.file = path;
      f.name = c.name;
      for (std::string p : SplitArguments(text, c.open)) {
        p = Trim(p.substr(0, p.find('=')));
        size_t e = p.size();
        while (e > 0 && IsIdentifierChar(p[e - 1])) --e;
        f.params.push_back(p.substr(e));
      }
      const size_t bodyEnd = AfterClose(text, at, '{', '}');
      for (const Call& inner : CallsIn(text, at, bodyEnd)) f.calls.push_back({inner, SplitArguments(text, inner.open)});
      functions.push_back(std::move(f));
    }
  }
  // Names a header declares or defines: such helpers serve other files too.
  std::set<std::string> inHeaders;
  for (const auto& [path, text] : files) {
    if (path.size() < 2 || path.compare(path.size() - 2, 2, ".h") != 0) continue;
    for (const Call& c : CallsIn(text, 0, text.size())) inHeaders.insert(c.name);
  }
  Helpers helpers;
  helpers["AfxLoadText"].positions.insert(0);
  for (bool grew = true; grew;) {
    grew = false;
    for (const Function& f : functions) {
      for (size_t k = 0; k < f.params.size(); ++k) {
        const std::string& name = f.params[k];
        if (name.empty()) continue;
        bool shows = false;
        for (const auto& [call, args] : f.calls) {
          if (call.name == "Query" && args.size() >= 2 && Trim(args[0]) == "1" && ArgumentName(args[1]) == name) shows = true;
          const auto helper = helpers.find(call.name);
          if (helper == helpers.end() || call.name == f.name || !Follows(helper->second, f.file)) continue;
          if (call.name != "AfxLoadText" && call.isMember) continue;
          for (size_t pos : helper->second.positions) shows = shows || (pos < args.size() && ArgumentName(args[pos]) == name);
        }
        if (!shows) continue;
        HelperUse& use = helpers[f.name];
        grew = use.positions.insert(k).second || grew;
        if (!inHeaders.count(f.name)) grew = use.files.insert(f.file).second || grew;
      }
    }
  }
  // A helper named in a header, or defined in several files one of which declares it,
  // is followed everywhere.
  for (auto& [name, use] : helpers)
    if (inHeaders.count(name)) use.files.clear();
  helpers.erase("AfxLoadText");
  return helpers;
}

// The text numbers product code shows: literal numbers given to AfxLoadText, to the
// text table's look-up or to a helper that shows its parameter (or constants with
// their number in the same file), and named constants written `kText<Name> = n;  // "text"`.
std::map<int, std::string> TextNumbersShown(const std::map<std::string, std::string>& files, const Helpers& helpers) {
  std::map<int, std::string> used;
  static const std::regex kNamed(R"(\bkText\w*\s*=\s*(\d+)\s*[,;]\s*//\s*")");
  static const std::regex kConstant(R"(\b(k\w+)\s*=\s*(\d+)\s*[,;])");
  auto isNumber = [](const std::string& a) {
    return !a.empty() && std::all_of(a.begin(), a.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  for (const auto& [path, text] : files) {
    // The file's own numbered constants, so a helper given one by name is followed.
    std::map<std::string, int> constants;
    if (text.find(" k") != std::string::npos) {
      for (std::sregex_iterator m(text.begin(), text.end(), kConstant), mend; m != mend; ++m) {
        constants[(*m)[1]] = std::stoi((*m)[2]);
      }
    }
    if (text.find("kText") != std::string::npos) {
      for (std::sregex_iterator m(text.begin(), text.end(), kNamed), mend; m != mend; ++m) used[std::stoi((*m)[1])] = path;
    }
    for (const Call& call : CallsIn(text, 0, text.size())) {
      if (call.isMember && call.name != "Query") continue;
      std::set<size_t> positions;
      if (call.name == "AfxLoadText") positions = {0};
      if (const auto h = helpers.find(call.name); h != helpers.end() && Follows(h->second, path)) {
        positions.insert(h->second.positions.begin(), h->second.positions.end());
      }
      const bool query = call.name == "Query";
      if (positions.empty() && !query) continue;
      const auto args = SplitArguments(text, call.open);
      if (query && args.size() >= 2 && Trim(args[0]) == "1") positions.insert(1);
      for (size_t pos : positions) {
        if (pos >= args.size()) continue;
        const std::string arg = ArgumentName(args[pos]);
        const std::string where = path + " (" + call.name + ")";
        if (arg == "0") continue;  // no text: a helper's "none" (a message box without a caption)
        if (isNumber(arg)) {
          used[std::stoi(arg)] = where;
        } else if (constants.count(arg)) {
          used[constants[arg]] = where;
        }
      }
    }
  }
  return used;
}

TEST(TemplateCheckTest, TheTextScanFollowsHelpers) {
  // A helper two calls away from the look-up, given a literal and a named constant; a
  // helper only its own file knows, and another file's same-named function.
  const std::map<std::string, std::string> files = {
      {"a.h", "int Box(const char* text, int textNumber, UINT type);\n"},
      {"c.cpp", "void G(Grid& m) { m.Caption(70, 3); }\n"},
      {"a.cpp", "std::string Caption(int32_t number) {\n  char t[128];\n  g_textTable.Query(1, number, t);\n"
                "  return t;\n}\n"
                "int Box(const char* text, int textNumber, UINT type) { return Show(Caption(textNumber), type); }\n"
                "int Other(int count) { return count * 2; }\n"},
      {"b.cpp", "constexpr int kDeleteQuestion = 61234;\nvoid F() { Box(\"x\", 61233, 0); Box(\"y\", kDeleteQuestion, 0);"
                " Other(5); AfxLoadText(61235); }\n"}};
  const Helpers helpers = FindTextHelpers(files);
  EXPECT_EQ(helpers.at("Caption").positions, std::set<size_t>{0});
  EXPECT_EQ(helpers.at("Box").positions, std::set<size_t>{1});
  EXPECT_EQ(helpers.count("Other"), 0u);
  const auto used = TextNumbersShown(files, helpers);
  for (int n : {61233, 61234, 61235}) EXPECT_EQ(used.count(n), 1u) << n;
  EXPECT_EQ(used.count(5), 0u);
  EXPECT_EQ(used.count(70), 0u) << "a file-local helper followed into another file";
}

TEST(TemplateCheckTest, EveryTextNumberTheCodeShowsIsInTheTable) {
  const auto files = ProductSources();
  const Helpers helpers = FindTextHelpers(files);
  const auto used = TextNumbersShown(files, helpers);
  EXPECT_TRUE(used.count(64003));  // the scan finds the exchange's range text
  EXPECT_TRUE(used.count(64101));
  EXPECT_TRUE(helpers.count("QueryText"));  // and the helpers that show a number they are given
  EXPECT_TRUE(helpers.count("Box"));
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

namespace {

// The import program's templates in its own resource folder, its own text table
// looked up before the shared one.
bool HasImportText(int number) {
  static CTextTable* own = [] {
    auto* table = new CTextTable;
    std::string bytes = ReadAll(std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv/vekconvstr.edt");
    table->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return table;
  }();
  char out[128];
  return own->Query(1, number, out) == 0 || HasText(number);
}

TEST(TemplateCheckTest, EveryTemplateOfTheImportProgramIsSound) {
  AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv").c_str());
  std::vector<int> ids = ListDialogTemplates();
  EXPECT_GE(ids.size(), 3u);
  for (int id : ids) {
    SCOPED_TRACE("import template " + std::to_string(id));
    CDialogTemplate t;
    CTemplateError e;
    ASSERT_TRUE(LoadDialogTemplate(id, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
    for (const std::string& f : Faults(t, &HasImportText)) ADD_FAILURE() << f;
  }
  AfxSetResourceFolder(nullptr);
}

}  // namespace

namespace {

// The digitizer program's templates in its own resource folder, its own text table
// looked up before the shared one.
bool HasDigitizerText(int number) {
  static CTextTable* own = [] {
    auto* table = new CTextTable;
    std::string bytes = ReadAll(std::string(VK_TEST_PROGRAM_DIR) + "/Vektab/vektabstr.edt");
    table->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return table;
  }();
  char out[128];
  return own->Query(1, number, out) == 0 || HasText(number);
}

TEST(TemplateCheckTest, EveryTemplateOfTheDigitizerProgramIsSound) {
  AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vektab").c_str());
  std::vector<int> ids = ListDialogTemplates();
  EXPECT_NE(std::find(ids.begin(), ids.end(), 130), ids.end()) << "the information panel's dialog";
  for (int id : ids) {
    SCOPED_TRACE("digitizer template " + std::to_string(id));
    CDialogTemplate t;
    CTemplateError e;
    ASSERT_TRUE(LoadDialogTemplate(id, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
    for (const std::string& f : Faults(t, &HasDigitizerText)) ADD_FAILURE() << f;
  }
  AfxSetResourceFolder(nullptr);
}

}  // namespace
