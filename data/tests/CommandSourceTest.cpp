/*
 * Checks the command source compiler from three sides: what it refuses, what it writes, and
 * whether the built program folder agrees with its sources. The refusal rows go through
 * CompileCommandSources and compare the complete error list. The accepted sources are compiled,
 * loaded again through CCommandTable and compared field by field with the parsed commands, so
 * writer and reader have to agree on the record layout. The built files are compared byte for byte
 * before they are loaded the same way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/TextTable.h"
#include "data/tools/CommandSource.h"

namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

// Numbers that the rows use as absent, such as 555 and 20003, must stay out of this list, or their
// errors would no longer arise.
const std::string kTexts =
    "; texts the sources of these tests name\n"
    "20001,Pick something\n"
    "20002,Type something\n"
    "20101,A command\n"
    "20102,Another command\n";

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Used for sources that must fail: it checks the refusal and the empty command bytes itself, and
// leaves the comparison of the messages to the caller.
std::vector<std::string> CompileErrors(const Sources& sources) {
  std::vector<std::string> errors;
  std::vector<uint8_t> commands;
  std::string keys;
  EXPECT_FALSE(CompileCommandSources(Bytes(kTexts), sources, &commands, &keys, &errors));
  EXPECT_TRUE(commands.empty()) << "nothing is written when a source has an error";
  return errors;
}

// A command of two pick steps around which the rows below put one fault each.
std::string Command(const std::string& body) {
  return "command 10001 First\n"  // line 1
         "  name 20101\n"
         "  group none\n"
         "  history 0\n" +
         body + "end\n";
}

// Binary mode keeps line ends and every other byte as stored, which the byte comparisons need. A
// file that cannot be opened gives an empty string and no error, so callers have to notice that
// themselves.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every field of a record read through the command table's reader against its source.
void ExpectRecordEqualsSource(const CommandRecord& r, const SourceCommand& c) {
  SCOPED_TRACE(c.file + ":" + std::to_string(c.line));
  EXPECT_EQ(r.word0, c.nameText);
  EXPECT_STREQ(r.name, c.name.c_str());
  EXPECT_EQ(r.number, c.id);
  // The order here is the order of the words in the record; history, for instance, is words[4]. A
  // field moved in the record has to move in this list too.
  const int32_t words[9] = {c.followUp, c.group, c.first, c.second, c.history, c.layerReset, c.restart, c.copied,
                            c.historyKind};
  // Record words are unsigned 16-bit values while the source fields are signed, so the source side
  // is cast: -9 is compared as 65536 - 9 = 65527.
  for (int w = 0; w < 9; ++w) EXPECT_EQ(r.words[w], static_cast<uint16_t>(words[w])) << "word " << w + 1;
  EXPECT_STREQ(r.shortName, c.shortName.c_str());
  // One byte longer than the code and zeroed, so that a code of four letters is still terminated
  // and a command without a code compares equal to an empty string.
  char code[5] = {};
  std::memcpy(code, &r.extra, 4);  // little-endian bytes, as the file holds them
  EXPECT_STREQ(code, c.code.c_str());
  // Has to be an ASSERT, since the loop below indexes the record's steps by the source's count. It
  // leaves only this helper; the calling test goes on with the next record.
  ASSERT_EQ(r.stepCount, c.steps.size());
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const CommandStep& got = r.steps[i];
    const SourceStep& s = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(got.code[0], s.letter);
    EXPECT_EQ(got.code[1], 0);
    EXPECT_EQ(got.param1, static_cast<uint16_t>(s.count));
    EXPECT_EQ(got.param2, static_cast<uint16_t>(s.prompt));
    const int32_t params[7] = {s.flags, s.mode, s.next, s.alt, s.keys, s.p8, s.p9};
    // The first two parameters have fields of their own, so params[0] is parameter 3 and params[6]
    // is parameter 9.
    for (int p = 0; p < 7; ++p) EXPECT_EQ(got.params[p], static_cast<uint16_t>(params[p])) << "parameter " << p + 3;
    for (char byte : got.unused) EXPECT_EQ(byte, 0);
  }
}

}  // namespace

// Each row holds one fault and the one message it must give. The whole list is compared, so a
// fault that sets off further messages fails the row as well. Faults in a step cite the step's own
// line, while those of the command as a whole, such as an absent text for its name or a missing
// end, cite the line that opens the command.
TEST(CommandSource, RefusesEachFaultNamingFileAndLine) {
  struct Row {
    const char* name;
    Sources sources;
    std::vector<std::string> errors;
  };
  // Gives the restart row a script of two steps, so that its restart step 3 lies just outside.
  const std::string twoSteps = "  step P 1 20001\n  step S 1 20002\n";
  // The jump rows show how the step fields are read. In keys, 3 is a Shift jump to step 3, 300 a
  // Ctrl jump to step 3, and 10000 starts the follow-up command on Shift; flags 1 allows Ctrl and
  // 2 allows Shift. A next or alternative step may lie one past the last step, which is
  // completion, so a script of two steps refuses 4 and not 3. A key jump has no such allowance, so
  // there 3 is already refused.
  const Row rows[] = {
      {"unknown step letter", {{"a.cmd", Command("  step K 1 20001\n")}},
       {"a.cmd:5: unknown step letter \"K\""}},
      {"two-letter step", {{"a.cmd", Command("  step PD 1 20001\n")}}, {"a.cmd:5: unknown step letter \"PD\""}},
      {"next past the completion", {{"a.cmd", Command("  step P 1 20001 next=4\n  step S 1 20002\n")}},
       {"a.cmd:5: next step 4 is outside the script of 2 steps"}},
      {"alternative past the completion", {{"a.cmd", Command("  step P 1 20001\n  step S 1 20002 alt=9\n")}},
       {"a.cmd:6: alternative step 9 is outside the script of 2 steps"}},
      {"Shift jump outside", {{"a.cmd", Command("  step P 1 20001 flags=2 keys=3\n  step S 1 20002\n")}},
       {"a.cmd:5: Shift key jump to step 3 is outside the script"}},
      {"Ctrl jump outside", {{"a.cmd", Command("  step P 1 20001 flags=1 keys=300\n  step S 1 20002\n")}},
       {"a.cmd:5: Ctrl key jump to step 3 is outside the script"}},
      {"Shift jump the flags do not allow", {{"a.cmd", Command("  step P 1 20001 flags=1 keys=2\n" "  step S 1 20002\n")}},
       {"a.cmd:5: Shift key jump on a step whose flags do not allow Shift (2)"}},
      {"follow-up on Shift without one", {{"a.cmd", Command("  step P 1 20001 flags=2 keys=10000\n")}},
       {"a.cmd:5: Shift key begins the follow-up command, but the command has none"}},
      {"unknown action code", {{"a.cmd", Command("  step X 12345 1\n")}},
       {"a.cmd:5: action code 12345 is not one the execute step knows"}},
      {"sub-action outside the action's list", {{"a.cmd", Command("  step X 10417 4\n")}},
       {"a.cmd:5: sub-action 4 of action code 10417 is not one the execute step knows"}},
      {"unknown dialog number", {{"a.cmd", Command("  step L 999 0\n")}},
       {"a.cmd:5: dialog number 999 is not one the step dialogs know"}},
      {"unknown negative panel", {{"a.cmd", Command("  step L -12901 0\n")}},
       {"a.cmd:5: dialog number -12901 is not one the step dialogs know"}},
      {"group 0", {{"a.cmd", "command 10001 A\n  name 20101\n  group 0 0 0\n  history 0\nend\n"}},
       {"a.cmd:3: no command group handles group 0, first 0, second 0"}},
      {"group 11", {{"a.cmd", "command 10001 A\n  name 20101\n  group 11 1 1\n  history 0\nend\n"}},
       {"a.cmd:3: no command group handles group 11, first 1, second 1"}},
      {"second the group does nothing for", {{"a.cmd", "command 10001 A\n  name 20101\n  group 4 1 9\n  history 0\nend\n"}},
       {"a.cmd:3: no command group handles group 4, first 1, second 9"}},
      {"point mode below the captions", {{"a.cmd", "command 10001 A\n  name 20101\n  group 10 2 6\n  history 0\nend\n"}},
       {"a.cmd:3: no command group handles group 10, first 2, second 6"}},
      {"operation of another row",
       {{"a.cmd", "command 10001 A\n  name 20101\n  group 1 1 3\n  operation Circle\n  history 0\nend\n"}},
       {"a.cmd:4: operation Circle is group 1, first 1, seconds 5 to 7, not the group line's 1 1 3 (Line)"}},
      {"operation of no row", {{"a.cmd", "command 10001 A\n  name 20101\n  group 1 1 5\n  operation Circel\n  history 0\nend\n"}},
       {"a.cmd:4: no operation is named \"Circel\""}},
      {"operation on a command without group work",
       {{"a.cmd", "command 10001 A\n  name 20101\n  group none\n  operation Undo\n  history 0\nend\n"}},
       {"a.cmd:4: operation Undo is group 2, first 1, seconds 1 to 1, not the group line's 999 999 999"}},
      {"name text missing", {{"a.cmd", "command 10001 A\n  name 555\n  group none\n  history 0\nend\n"}},
       {"a.cmd:1: name text 555 is not in vekstr.edt"}},
      {"prompt text missing", {{"a.cmd", Command("  step P 1 20001\n  step S 1 20003\n")}},
       {"a.cmd:6: prompt text 20003 is not in vekstr.edt"}},
      {"duplicate id across files", {{"a.cmd", Command("")}, {"b.cmd", "\n" + Command("")}},
       {"b.cmd:2: duplicate command id 10001 (first at a.cmd:1)"}},
      {"duplicate short name", {{"a.cmd", Command("  short ZZ\n") + "command 10002 B\n  name 20102\n  group none\n"
                                                   "  history 0\n  short ZZ\nend\n"}},
       {"a.cmd:7: duplicate short name \"ZZ\" (first at a.cmd:1)"}},
      {"follow-up not in the table", {{"a.cmd", Command("  follow 10009\n")}},
       {"a.cmd:1: follow-up command 10009 is not in the table"}},
      {"21 steps", {{"a.cmd", Command([] {
                      std::string s;
                      for (int i = 0; i < 21; ++i) s += "  step A 0 0\n";
                      return s;
                    }())}},
       {"a.cmd:25: a script holds at most 20 steps; this is step 21"}},
      {"restart step outside", {{"a.cmd", Command("  restart 3\n" + twoSteps)}},
       {"a.cmd:1: restart step 3 is outside the script's 2 steps"}},
      {"no end", {{"a.cmd", "command 10001 A\n  name 20101\n  group none\n  history 0\n"}},
       {"a.cmd:1: command 10001 has no \"end\" line"}},
      {"a command begun before the last one ended",
       {{"a.cmd", "command 10001 A\n  name 20101\n  group none\n  history 0\n" + Command("")}},
       {"a.cmd:1: command 10001 has no \"end\" line"}},
      {"U step without a feedback shape", {{"a.cmd", Command("  step E 1 20001\n  step U 14 0\n")}},
       {"a.cmd:6: feedback shape 14 of a U step is not 1 to 13"}},
      {"no group line", {{"a.cmd", "command 10001 A\n  name 20101\n  history 0\nend\n"}},
       {"a.cmd:1: command 10001 has no \"group\" line"}},
      // The step keeps its place, so the jump of the step after it is not outside.
      {"step field misspelt", {{"a.cmd", Command("  step P 1 20001 nxt=2\n  step S 1 20002\n"
                                                 "  step S 1 20002 next=4\n")}},
       {"a.cmd:5: unknown step field \"nxt=2\" (flags, mode, next, alt, keys, p8, p9)"}},
      {"flags beyond Ctrl and Shift", {{"a.cmd", Command("  step P 1 20001 flags=4\n")}},
       {"a.cmd:5: flags 4 is outside 0 to 3"}},
      {"id not a number", {{"a.cmd", "command 1o001 A\n  name 20101\n  group none\n  history 0\nend\n"}},
       {"a.cmd:1: command id \"1o001\" is not a number"}},
      {"id beyond 16 bits signed", {{"a.cmd", "command 40000 A\n  name 20101\n  group none\n  history 0\nend\n"}},
       {"a.cmd:1: command id 40000 is outside 1 to 32767"}},
      {"short name too long", {{"a.cmd", Command("  short ABCDEFGHIJ\n")}},
       {"a.cmd:5: short name \"ABCDEFGHIJ\" is not 9 or fewer printable characters without a comma"}},
      {"record field unknown", {{"a.cmd", Command("  histroy 1\n")}}, {"a.cmd:5: unknown record field \"histroy\""}},
      {"text outside a command", {{"a.cmd", "step P 1 20001\n"}},
       {"a.cmd:1: expected \"command\" or \"page\", found \"step\""}},
  };
  for (const Row& row : rows) {
    // Names the row in a failure message, since all rows share the one comparison below.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompileErrors(row.sources), row.errors);
  }
}

TEST(CommandSource, CompiledRecordsReadBackThroughTheTableEqualToTheirSources) {
  // Every field away from its default, signed words, CRLF line ends and comments.
  const std::string source =
      "# a file comment\r\n"
      "page 1\r\n"
      "command 10001 First   # trailing comment\r\n"
      "  name 20101\r\n"
      "  follow 10002\r\n"
      "  group 2 1 1\r\n"
      "  history -9\r\n"
      "  layer-reset 2\r\n"
      "  restart 1\r\n"
      "  copied 7\r\n"
      "  history-kind 1\r\n"
      "  short F1\r\n"
      "  code ABCD\r\n"
      "  step P 2 20001 flags=3 mode=4 next=3 alt=4 keys=10201 p8=-1 p9=9\r\n"
      "  step L -14024 0\r\n"
      "  step X 10417 3 next=0\r\n"
      "end\r\n"
      "command 10002 Second\n"
      "  name 20102\n"
      "  group none\n"
      "  history 1\n"
      "end\n";
  // Stands in for the text file: it accepts just the three numbers that the source names, so a
  // number read wrongly from the source would end in an error.
  CCommandSourceCompiler compiler([](int32_t n) { return n == 20001 || n == 20101 || n == 20102; });
  compiler.AddFile("a.cmd", source);
  // The records and the key text are taken only after Finish has succeeded; on a failure the
  // collected errors are printed with the test result.
  ASSERT_TRUE(compiler.Finish()) << ::testing::PrintToString(compiler.Errors());
  ASSERT_EQ(compiler.Commands().size(), 2u);
  EXPECT_EQ(compiler.Commands()[0].steps[2].next, 0);   // "end" written as next=0
  // The first command has three steps, and its second, the L step, writes no next field. The value
  // 3 therefore comes from the compiler's default and not from the source.
  EXPECT_EQ(compiler.Commands()[0].steps[1].next, 3);   // the following step by default
  EXPECT_EQ(compiler.Commands()[1].page, 1);            // the page lasts to the file's end

  const std::vector<uint8_t> commands = compiler.CommandFileBytes();
  const std::string keys = compiler.KeyFileText();
  // Command 10002 has no short name and so gets no row in the key text, though it does get a
  // record in the command file.
  EXPECT_EQ(keys, "1\n1,10001,20101,F1\n");
  const std::vector<uint8_t> keyBytes = Bytes(keys);
  CCommandTable table;
  table.LoadBytes(&commands, &keyBytes);
  ASSERT_TRUE(table.LastReadError().Ok());
  ASSERT_EQ(table.GetRecordCount(), 2);
  // The first command tests the fields with values set, the second those left at their defaults.
  for (int i = 0; i < 2; ++i) ExpectRecordEqualsSource(*table.GetRecord(i), compiler.Commands()[i]);
  EXPECT_EQ(table.GetRecord(0)->words[4], 0xFFF7);  // history mode -9 as its 16-bit word
  EXPECT_EQ(table.FindKeyCommand("F1"), 10001);
}

// The build compiled data/commands into the program folder; what it wrote is what the
// sources say today, and every record reads back equal to its source.
TEST(CommandSource, TheBuiltTableIsTheSourcesCompiled) {
  // Every source of the folder in name order, as the build lists them: a source the
  // build leaves out gives other bytes.
  const std::string dir = VK_TEST_SOURCE_DIR;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/commands"))
    if (entry.path().extension() == ".cmd") paths.push_back(entry.path().string());
  // A directory is listed in no particular order, and the order of the files affects the compiled
  // bytes. All paths share the same folder in front, so sorting whole paths sorts by file name.
  std::sort(paths.begin(), paths.end());
  ASSERT_FALSE(paths.empty());
  Sources sources;
  for (const std::string& path : paths) {
    sources.emplace_back(path, ReadFile(path));
    // Catches a source that could not be read, which ReadFile returns as an empty string and which
    // would otherwise just add no commands.
    ASSERT_FALSE(sources.back().second.empty()) << path;
  }
  const std::string textFile = ReadFile(dir + "/program/vekstr.edt");
  CTextTable texts;
  texts.Parse(reinterpret_cast<const uint8_t*>(textFile.data()), textFile.size());
  // Only the result of the query counts, with 0 taken as found; the text itself is dropped. The
  // lambda holds `texts` by reference, so the table has to outlive the compiler.
  CCommandSourceCompiler compiler([&texts](int32_t n) {
    char text[128];
    return texts.Query(1, n, text) == 0;
  });
  // The full path is passed as the name, so an error or a trace points straight to the source
  // file.
  for (const auto& [name, text] : sources) compiler.AddFile(name, text);
  ASSERT_TRUE(compiler.Finish()) << ::testing::PrintToString(compiler.Errors());

  // Compared before anything is loaded, so a stale build shows up here as differing bytes. An
  // absent file reads as empty and fails the same comparison.
  const std::string built = ReadFile(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3");
  const std::vector<uint8_t> expected = compiler.CommandFileBytes();
  EXPECT_EQ(std::vector<uint8_t>(built.begin(), built.end()), expected);
  EXPECT_EQ(ReadFile(std::string(VK_TEST_PROGRAM_DIR) + "/VekCom.edt"), compiler.KeyFileText());

  const std::vector<uint8_t> builtBytes(built.begin(), built.end());
  const std::string keyText = ReadFile(std::string(VK_TEST_PROGRAM_DIR) + "/VekCom.edt");
  const std::vector<uint8_t> keyBytes = Bytes(keyText);
  CCommandTable table;
  table.LoadBytes(&builtBytes, &keyBytes);
  ASSERT_TRUE(table.LastReadError().Ok());
  // Guards the loop below, which asks the table for as many records as the sources have commands.
  ASSERT_EQ(table.GetRecordCount(), static_cast<int>(compiler.Commands().size()));
  for (size_t i = 0; i < compiler.Commands().size(); ++i)
    ExpectRecordEqualsSource(*table.GetRecord(static_cast<int>(i)), compiler.Commands()[i]);
  for (const SourceCommand& c : compiler.Commands()) {
    // Commands without a short name cannot be found by key and are passed over. A duplicate short
    // name is refused by the compiler, so each one found here must lead to exactly its own
    // command.
    if (!c.shortName.empty()) {
      EXPECT_EQ(table.FindKeyCommand(c.shortName.c_str()), c.id) << c.shortName;
    }
  }
}

// Naming the operation is a check only: the record is the one its group line gives.
TEST(CommandSource, ANamedOperationCompilesToTheSameRecord) {
  // Circle covers the seconds 5 to 7 of group 1, first 1, so the 6 used here agrees with the name;
  // a second of 3 would belong to Line and be refused. The two sources differ only in the
  // operation line.
  const std::string plain = "command 10001 A\n  name 20101\n  group 1 1 6\n  history -2\nend\n";
  const std::string named = "command 10001 A\n  name 20101\n  group 1 1 6\n  operation Circle\n  history -2\nend\n";
  std::vector<uint8_t> plainBytes, namedBytes;
  std::string plainKeys, namedKeys;
  std::vector<std::string> errors;
  ASSERT_TRUE(CompileCommandSources(Bytes(kTexts), {{"a.cmd", plain}}, &plainBytes, &plainKeys, &errors));
  ASSERT_TRUE(CompileCommandSources(Bytes(kTexts), {{"a.cmd", named}}, &namedBytes, &namedKeys, &errors));
  // Both compilations share one error list, so this covers the pair: neither may leave a message,
  // even though both succeeded.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(namedBytes, plainBytes);
  EXPECT_EQ(namedKeys, plainKeys);
}
