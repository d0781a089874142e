// The tool-parameter record: older tool blocks converted on reading, blocks of other
// tools kept byte for byte, and the block handed to its own tool's parameter file
// during a replay, with the user's file given back afterwards.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ToolParamRecord.h"

namespace {

// Lays out one stored record: the type code stands at the start and again before the tool id, then
// come the size and the block. The size is passed separately from the block so that a test can
// store one that does not match.
std::vector<uint8_t> Entry(int16_t id, int32_t storedSize, const std::vector<uint8_t>& block) {
  CByteWriter w;
  w.WriteI16(kRecordToolParam);
  w.WriteU16(0);
  w.WriteI16(0);
  w.WriteI16(kRecordToolParam);
  w.WriteI16(id);
  w.WriteI32(storedSize);
  w.WriteBytes(block.data(), block.size());
  return w.TakeBytes();
}

std::unique_ptr<CToolParamRecord> ReadEntry(const std::vector<uint8_t>& bytes, CReadError* error = nullptr) {
  CByteReader reader(bytes);
  std::unique_ptr<CConstructionRecord> r = ReadConstructionRecord(reader, 220);
  // Copied out here because the reader ends with this function.
  if (error != nullptr) *error = reader.Error();
  // Yields null both when reading failed and when the record is of another type, so callers check
  // the pointer first.
  return std::unique_ptr<CToolParamRecord>(dynamic_cast<CToolParamRecord*>(r.release()));
}

// Puts the word together from its low and high byte; the cast restores the sign.
int16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
int32_t Dword(const std::vector<uint8_t>& b, size_t at) {
  int32_t v;
  // The offsets used are often not multiples of 4, as with 22 or 102, so the value is copied and
  // not read through a pointer.
  std::memcpy(&v, &b[at], 4);
  return v;
}
void PutWord(std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(&b[at], &v, 2); }
void PutDword(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }
void PutFloat(std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); }
// Reads up to the first zero byte, so the block must have one behind the text.
std::string TextAt(const std::vector<uint8_t>& b, size_t at) { return reinterpret_cast<const char*>(&b[at]); }

// A block of n bytes 1, 2, 3 ... (mod 251, never 0).
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> b(n);
  // The values run from 1 to 251 and start again at index 251. As 0 never occurs, a zero in a
  // converted block was put there by the conversion, and a field taken from a nearby wrong offset
  // shows.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(1 + i % 251);
  return b;
}

TEST(ToolParamRecordTest, DartBlockOfThirtyTwoBytesReadsAsTheCurrentLayout) {
  std::vector<uint8_t> old = Counting(32);
  // The old fields get values of their own so that their moves can be followed: the float at 18
  // becomes a text at the same place, the two long values go from 22 and 26 to 276 and 280, and
  // the word at 30 goes to 308. The 18 bytes before them stay.
  PutFloat(old, 18, 2.5f);
  PutDword(old, 22, 0x11223344);
  PutDword(old, 26, 0x55667788);
  PutWord(old, 30, 77);
  std::unique_ptr<CToolParamRecord> r = ReadEntry(Entry(11206, 32, old));
  ASSERT_NE(r, nullptr);
  const std::vector<uint8_t>& b = r->GetBlock();
  ASSERT_EQ(b.size(), 310u);
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 18), std::vector<uint8_t>(old.begin(), old.begin() + 18));
  char length[kLengthTextSize] = {};
  const float v = 2.5f;
  // The expected text is printed with the unit setting in force, so the check does not depend on a
  // particular unit.
  g_unitSetting.FormatLengthAsIs(&v, length);
  EXPECT_EQ(TextAt(b, 18), length);
  EXPECT_EQ(TextAt(b, 146), "");
  EXPECT_EQ(Dword(b, 276), 0x11223344);
  EXPECT_EQ(Dword(b, 280), 0x55667788);
  EXPECT_EQ(Word(b, 284), 1);
  EXPECT_EQ(Word(b, 308), 77);
  // Written again it is a current block, read as it is.
  CByteWriter w;
  WriteConstructionRecord(w, *r);
  std::unique_ptr<CToolParamRecord> again = ReadEntry(w.TakeBytes());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetBlock(), b);
}

TEST(ToolParamRecordTest, OlderBlocksMoveTheirFieldsAndCountsStayInsideTheBlock) {
  // One row per older layout: the stored bytes, and a check that gets the converted block. The
  // tool id goes through the full reading path, so finding the right layout is tested along with
  // the moves.
  struct Row {
    const char* name;
    int16_t id;
    std::vector<uint8_t> old;
    std::function<void(const std::vector<uint8_t>&)> check;
  };
  std::vector<uint8_t> measure = Counting(18);
  // These two words are joined into one: 3 + 10 * 4 gives 43 at offset 10, and the words at 14 and
  // 16 move to 12 and 296.
  PutWord(measure, 10, 3);
  PutWord(measure, 12, 4);
  std::vector<uint8_t> zoom = Counting(148);
  PutWord(zoom, 44, 7);  // more entries than the current layout holds
  std::vector<uint8_t> attribute(30788, 0);
  PutWord(attribute, 1464, 25);  // more entries than the current layout holds
  PutWord(attribute, 30786, 9);
  std::vector<uint8_t> drawing = Counting(286);
  // Expected as the text " 1.2500" at the same offset after the conversion.
  PutFloat(drawing, 268, 1.25f);
  const Row rows[] = {
      {"11101 from 10", 11101, Counting(10),
       [](const std::vector<uint8_t>& b) {
         ASSERT_EQ(b.size(), 12u);
         // A zero word is put in front, so the old words move up by 2: offset 0 to 2 and 8 to 10,
         // making 12 bytes of 10.
         EXPECT_EQ(Word(b, 0), 0);
         EXPECT_EQ(Word(b, 2), Word(Counting(10), 0));
         EXPECT_EQ(Word(b, 10), Word(Counting(10), 8));
       }},
      {"12401 from 18", 12401, measure,
       [&](const std::vector<uint8_t>& b) {
         ASSERT_EQ(b.size(), 298u);
         EXPECT_EQ(Word(b, 10), 3 + 10 * 4);
         EXPECT_EQ(Word(b, 12), Word(measure, 14));
         EXPECT_EQ(Word(b, 296), Word(measure, 16));
       }},
      {"11608 from 26", 11805, Counting(26),
       [](const std::vector<uint8_t>& b) {
         ASSERT_EQ(b.size(), 28u);
         // The added zero word goes in before the last one, which moves from 24 to 26.
         EXPECT_EQ(Word(b, 24), 0);
         EXPECT_EQ(Word(b, 26), Word(Counting(26), 24));
       }},
      {"zoom from 148 with 7 entries keeps 5", 16085, zoom,
       [&](const std::vector<uint8_t>& b) {
         ASSERT_EQ(b.size(), 108u);
         // The count is cut from 7 to 5, while the fields behind the entries still have to be
         // found at their old places, 122 and 146, and land at 102 and 106.
         EXPECT_EQ(Word(b, 44), 5);
         EXPECT_EQ(Word(b, 54), 1);
         EXPECT_EQ(Dword(b, 102), Dword(zoom, 122));
         EXPECT_EQ(Word(b, 106), Word(zoom, 146));
       }},
      {"part attribute from 30788 with 25 entries keeps 20", 12207, attribute,
       [](const std::vector<uint8_t>& b) {
         ASSERT_EQ(b.size(), 25118u);
         // The count moves from 1464 to 1194 and is cut from 25 to 20; the last word still
         // arrives, from 30786 at 25116.
         EXPECT_EQ(Word(b, 1194), 20);
         EXPECT_EQ(Word(b, 25116), 9);
       }},
      {"10218 from 286 prints its floats", 10220, drawing,
       [](const std::vector<uint8_t>& b) {
         ASSERT_EQ(b.size(), 792u);
         EXPECT_EQ(TextAt(b, 268), " 1.2500");
         EXPECT_EQ(Word(b, 788), 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CReadError error;
    // The stored size is the true length of the old block, since the size is what selects the
    // conversion.
    std::unique_ptr<CToolParamRecord> r = ReadEntry(Entry(row.id, static_cast<int32_t>(row.old.size()), row.old), &error);
    ASSERT_NE(r, nullptr) << error.Describe();
    EXPECT_EQ(r->GetCommandId(), row.id);
    row.check(r->GetBlock());
  }
}

TEST(ToolParamRecordTest, OtherToolsKeepTheirBlockAndBadSizesAreRefused) {
  // Outside the table the size is the low 16 bits of the stored one.
  const std::vector<uint8_t> block = {1, 0, 2, 0, 3};
  // 0x70005 has 5 in its low half, which matches the five bytes of the block; the 7 above it is
  // dropped.
  std::unique_ptr<CToolParamRecord> r = ReadEntry(Entry(15000, 0x70005, block));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetBlock(), block);
  EXPECT_EQ(r->GetBlockSize(), 5);

  // Each row fails for its own reason: 33 is no size known for the tool, 0x8000 is negative as a
  // 16-bit number, and a block of 310 is announced with 100 bytes following.
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    ReadErrorKind kind;
  } rows[] = {
      {"a size the dart tool never had", Entry(11206, 33, Counting(33)), ReadErrorKind::kDamaged},
      {"negative low half", Entry(15000, 0x8000, {}), ReadErrorKind::kOutOfRange},
      {"block cut short", Entry(11206, 310, Counting(100)), ReadErrorKind::kTruncated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CReadError error;
    EXPECT_EQ(ReadEntry(row.bytes, &error), nullptr);
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
  }
}

class ToolParamReplayTest : public ::testing::Test {
 protected:
  // A running command whose step 0 names the tool.
  void RunCommandNaming(int16_t tool) {
    // Pushed on top of any script already there, so a second call changes which tool the running
    // command names.
    auto script = std::make_unique<CCommandScript>();
    ScriptStep step;
    step.value = static_cast<int16_t>(-tool);  // the sign does not matter
    script->GetCommand().steps.push_back(step);
    context.PushScript(std::move(script));
  }
  static std::string Path(int16_t id) {
    char path[kPathBufferSize];
    // Uses the record's own path function, so the tests look at the very file the record reads and
    // writes.
    CToolParamRecord::BuildToolParamPath(id, path);
    return path;
  }
  static void WriteParFile(int16_t id, const std::vector<uint8_t>& block) {
    CByteWriter w;
    // A parameter file starts with the block size as a float, followed by the block: 310 bytes of
    // block give a file of 314.
    w.WriteF32(static_cast<float>(block.size()));
    w.WriteBytes(block.data(), block.size());
    ASSERT_TRUE(SaveBytes(Path(id).c_str(), w));
  }
  static std::vector<uint8_t> FileBytes(int16_t id) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(Path(id).c_str(), bytes, false);
    return bytes;
  }
  void TearDown() override {
    // Covers the two tools whose files the tests write. Removing a file that does not exist is no
    // error, so tests that leave none need no special case.
    for (int16_t id : {int16_t{11206}, int16_t{15000}}) std::filesystem::remove(Path(id));
  }

  CCommandContext context;
};

TEST_F(ToolParamReplayTest, CaptureTakesTheToolsBlockAndEvaluationGivesItBackOnlyForTheReplay) {
  const std::vector<uint8_t> recorded = Counting(310);
  WriteParFile(11206, recorded);
  RunCommandNaming(11206);
  CToolParamRecord r;
  // Capture finds the tool through step 0 of the running command, so the script has to be pushed
  // and the file written before it.
  ASSERT_EQ(r.Capture(&context, CGeoRef{}, 0), 0);
  EXPECT_EQ(r.GetCommandId(), 11206);
  EXPECT_EQ(r.GetBlock(), recorded);

  // The user changes the tool's settings afterwards.
  const std::vector<uint8_t> users = std::vector<uint8_t>(310, 9);
  WriteParFile(11206, users);
  const std::vector<uint8_t> usersFile = FileBytes(11206);
  {
    // The scope has to be open before Evaluate overwrites the file, as closing it is what brings
    // the user's file back.
    CToolParamReplayScope replay;
    const CGeoRef out = r.Evaluate(&context);
    EXPECT_EQ(out.GetKind(), 0);
    // For this record the reference carries the tool id in its pool index, not a place in the
    // pool.
    EXPECT_EQ(out.GetPoolIndex(), 11206);
    // While the replay runs the tool reads the recorded block.
    const std::vector<uint8_t> during = FileBytes(11206);
    ASSERT_EQ(during.size(), 314u);
    float size = 0;
    std::memcpy(&size, during.data(), 4);
    EXPECT_EQ(size, 310.0f);
    EXPECT_EQ(std::vector<uint8_t>(during.begin() + 4, during.end()), recorded);
  }
  // Afterwards the user's own settings are back.
  EXPECT_EQ(FileBytes(11206), usersFile);
}

TEST_F(ToolParamReplayTest, BlocksForAnotherToolOrOfAnotherSizeAreNotWritten) {
  RunCommandNaming(15000);
  // A pattern's record naming the dart tool, in a step whose command step names
  // another tool: refused.
  std::unique_ptr<CToolParamRecord> dart = ReadEntry(Entry(11206, 310, Counting(310)));
  ASSERT_NE(dart, nullptr);
  // The running command names 15000, so a block for 11206 is turned away and its file is not even
  // created.
  EXPECT_TRUE(dart->Evaluate(&context).IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(Path(11206)));
  // A tool outside the table: the block must have the size its file states.
  std::unique_ptr<CToolParamRecord> other = ReadEntry(Entry(15000, 8, Counting(8)));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->Evaluate(&context).IsEmpty());  // no file states a size
  // The file states 6 bytes and the record holds 8, so this is still refused; with a file of 8
  // below, the same record is accepted.
  WriteParFile(15000, Counting(6));
  EXPECT_TRUE(other->Evaluate(&context).IsEmpty());
  {
    CToolParamReplayScope replay;
    WriteParFile(15000, std::vector<uint8_t>(8, 1));
    EXPECT_EQ(other->Evaluate(&context).GetPoolIndex(), 15000);
  }
  // A file the replay created is removed again; one that was there is given back.
  std::filesystem::remove(Path(15000));
  {
    CToolParamReplayScope replay;
    // The same record that was refused above is accepted once the running command names its tool.
    // No parameter file is needed for the size, since this tool is in the table.
    RunCommandNaming(11206);
    EXPECT_EQ(dart->Evaluate(&context).GetPoolIndex(), 11206);
    EXPECT_TRUE(std::filesystem::exists(Path(11206)));
  }
  // The file did not exist when the scope opened, so giving back the former state means removing
  // it.
  EXPECT_FALSE(std::filesystem::exists(Path(11206)));
}

TEST_F(ToolParamReplayTest, WithoutABlockTheHeldReferenceComesBackAndNoFileIsTouched) {
  RunCommandNaming(11206);
  CToolParamRecord r;
  EXPECT_EQ(r.Capture(&context, CGeoRef{}, 0), 1);  // the tool has no file
  // Kind 1 and index 33 differ from the kind 0 and tool id that a handed-over block would return,
  // so the checks below show which way Evaluate went.
  CGeoRef held = CGeometryEngine::MakeRef(1, 0, 1, 33);
  r.SetResult(held);
  const CGeoRef out = r.Evaluate(&context);
  EXPECT_EQ(out.GetKind(), 1);
  EXPECT_EQ(out.GetPoolIndex(), 33);
  EXPECT_FALSE(std::filesystem::exists(Path(11206)));
  // A command step without a tool.
  CCommandContext plain;
  auto script = std::make_unique<CCommandScript>();
  // A default step names no tool, so there is no file to look for and Capture reports 1.
  script->GetCommand().steps.push_back(ScriptStep{});
  plain.PushScript(std::move(script));
  EXPECT_EQ(r.Capture(&plain, CGeoRef{}, 0), 1);
}

TEST_F(ToolParamReplayTest, CaptureOfAnOlderFileConvertsAndOfAnUnknownSizeFails) {
  RunCommandNaming(11206);
  // 286 bytes is an older size of this tool's block, so Capture converts it to 310 just as reading
  // a stored record does.
  WriteParFile(11206, Counting(286));
  CToolParamRecord r;
  ASSERT_EQ(r.Capture(&context, CGeoRef{}, 0), 0);
  EXPECT_EQ(r.GetBlockSize(), 310);
  WriteParFile(11206, Counting(300));
  EXPECT_EQ(r.Capture(&context, CGeoRef{}, 0), 1);
  // The failed capture also drops the block taken before: the size is 0, not the earlier 310.
  EXPECT_EQ(r.GetBlockSize(), 0);
}

}  // namespace
