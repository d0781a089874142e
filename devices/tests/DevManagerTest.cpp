// The device manager and its device file: the block's layout and round trip, the
// blocks it refuses, the lookups and deletions by name, and the record fields.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "devices/DevManager.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Doc.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// A file that cannot be opened reads as an empty vector, with no error of its own, so a comparison
// with the expected bytes is what shows that it is missing.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening truncates what was there, and an empty vector leaves a file of no bytes. The stream
// closes on return, so a load that follows sees the whole content.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A plotter whose every field differs from the defaults.
CPlotter* MakeCutter(const char* name, const char* parity) {
  // The caller owns the result: FillManager passes it on to AddPlotter, while the record and
  // archive tests hold it in a unique_ptr.
  auto* p = new CPlotter;
  p->m_name = name;
  SetDmplWords(*p);
  p->m_separator = " ";
  p->m_terminator = "\n";
  p->m_origin = 1;
  p->m_scale = 0.5f;
  p->m_resolution = 2032;
  p->m_port = "LPT2";
  p->m_baudRate = "19200";
  p->m_dataBits = "7";
  p->m_stopBits = "1.5";
  p->m_parity = parity;
  p->m_flowControl = "Xon \\ Xoff";
  p->m_spoolFolder = "/var/spool/cutter";
  p->m_clothLength = 800;
  p->m_clothWidth = 180;
  p->m_paperLength = 90;
  p->m_paperWidth = 150;
  p->m_penOffsetY = 0.25f;
  p->m_paperOffsetX = 1.5f;
  p->m_endFeed = 10;
  p->m_fontKind = 1;
  p->m_lengthCorrection = 0.01f;
  p->m_widthCorrection = -0.02f;
  p->m_overstep = 0.2f;
  p->m_cutLength = 3;
  p->m_linkLength = 0.2f;
  p->m_toFile = 1;
  return p;
}

CDigitizer MakeTablet() {
  CDigitizer d;
  d.m_name = "Tablet";
  // The values wrap at 256: byte 0 is 1, byte 36 is 253, byte 37 is 4 and byte 271 is 106.
  // Neighbours differ, so settings stored one byte off do not compare equal.
  for (size_t i = 0; i < CDigitizer::kSettingsSize; ++i) d.m_settings[i] = static_cast<uint8_t>(i * 7 + 1);
  return d;
}

// Two plotters and one digitizer, the current names and each name list filled.
void FillManager(CDevManager& m) {
  // The manager takes over the plotters handed to AddPlotter; nothing here or in the tests deletes
  // them afterwards.
  CPlotter* pen = new CPlotter;
  pen->m_name = "Plotter";
  pen->m_protocol = "HPGL";
  m.AddPlotter(pen);
  m.AddPlotter(MakeCutter("Cutter", "Even"));
  m.AddDigitizer(MakeTablet());
  m.SetCurrentDigitizer("Tablet");
  // SetCurrentPlotter writes the name of the kind selected at that moment, so the kind has to be
  // chosen before each call. The manager is left on kind 1, whose name is a network path.
  m.SelectPlotterKind(0);
  m.SetCurrentPlotter("Plotter");
  m.SelectPlotterKind(1);
  m.SetCurrentPlotter("\\\\host\\Cutter");
  m.m_userDigitizers = {"Tablet"};
  m.m_userPlotters = {"Plotter", "Cutter"};
  m.m_extraPlotterNames = {"Cutter"};
}

class DevManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.Ok());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  // The echo setting is shared by the whole process and outlives the fixture, so it is put back
  // for the tests that follow.
  void TearDown() override { MessageBoxHook::SetEcho(true); }
  std::string DevicePath() const { return m_folder / "Device.drv"; }
  ScopedProgramFolder m_folder;
};

TEST_F(DevManagerTest, FileOfTwoPlottersAndOneDigitizerRoundTripsByteForByte) {
  CDevManager saved;
  FillManager(saved);
  ASSERT_TRUE(saved.SaveDeviceFile());
  const std::vector<uint8_t> first = ReadBytes(DevicePath());
  // The size is fixed, whatever the counts say: the last name list starts at 5752 and has five
  // places of 32 bytes, 5752 + 160 = 5912.
  ASSERT_EQ(first.size(), 5912u);

  CDevManager loaded;
  ASSERT_TRUE(loaded.LoadDeviceFile());
  ASSERT_EQ(loaded.GetPlotterCount(), 2);
  ASSERT_EQ(loaded.GetDigitizerCount(), 1);
  EXPECT_EQ(*loaded.GetPlotterAt(0), *saved.GetPlotterAt(0));
  EXPECT_EQ(*loaded.GetPlotterAt(1), *saved.GetPlotterAt(1));
  EXPECT_TRUE(*loaded.GetDigitizerAt(0) == *saved.GetDigitizerAt(0));
  EXPECT_EQ(loaded.GetCurrentDigitizerName(), "Tablet");
  EXPECT_EQ(loaded.GetCurrentPlotterName(0), "Plotter");
  EXPECT_EQ(loaded.GetCurrentPlotterName(1), "\\\\host\\Cutter");
  EXPECT_EQ(loaded.m_userPlotters, saved.m_userPlotters);
  EXPECT_EQ(loaded.m_userDigitizers, saved.m_userDigitizers);
  EXPECT_EQ(loaded.m_extraPlotterNames, saved.m_extraPlotterNames);

  // Storing the loaded manager again also catches a value that the load drops and the comparisons
  // above do not look at.
  ASSERT_TRUE(loaded.SaveDeviceFile());
  EXPECT_EQ(ReadBytes(DevicePath()), first);
  // No temporary of the save is left beside the file.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(m_folder.Path())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST_F(DevManagerTest, BlockPutsEachPartAtItsOffset) {
  CDevManager m;
  FillManager(m);
  const std::vector<uint8_t> b = m.StoreBlock();
  EXPECT_EQ(RecI32(b.data(), 0), 2);
  EXPECT_EQ(RecI16(b.data(), 4), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[6]), "Tablet");
  // The five digitizer names come first, 32 bytes each, and the settings follow as a group: 6 + 5
  // * 32 = 166. Five settings of 272 bytes then end at 166 + 1360 = 1526, where the plotter count
  // stands.
  EXPECT_EQ(b[166], MakeTablet().m_settings[0]);
  EXPECT_EQ(b[166 + 271], MakeTablet().m_settings[271]);
  EXPECT_EQ(RecI16(b.data(), 1526), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[1528]), "Plotter");
  // Plotter records are 760 bytes each, with room for five: 1528 + 5 * 760 = 5328, the offset of
  // the current digitizer's name.
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[1528 + 760]), "Cutter");
  EXPECT_EQ(RecI32(b.data(), 1528 + 760 + 52), 2032);         // resolution
  EXPECT_EQ(RecI16(b.data(), 1528 + 760 + 758), 1);           // toFile, the record's last field
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[5328]), "Tablet");
  // The current plotter names of kind 0 and kind 1 follow in 32-byte fields. The network path is
  // stored whole; it is cut to the bare name only when the record is looked up.
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[5360]), "Plotter");
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[5392]), "\\\\host\\Cutter");
  // Each name list is a 16-bit count and five 32-byte names, 162 bytes in all, so the counts stand
  // at 5426, 5588 and 5750.
  EXPECT_EQ(RecI16(b.data(), 5426), 1);
  EXPECT_EQ(RecI16(b.data(), 5588), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[5590 + 32]), "Cutter");
  EXPECT_EQ(RecI16(b.data(), 5750), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[5752]), "Cutter");
}

// Every damaged block leaves the manager as it was: its records and its names.
TEST_F(DevManagerTest, RefusesBadBlocksAndKeepsItsState) {
  CDevManager good;
  FillManager(good);
  const std::vector<uint8_t> block = good.StoreBlock();
  struct Row {
    const char* name;
    size_t offset;  // a count word set to `value`, or the size to cut to
    int16_t value;
    bool cut;
  };
  // Five is the most a count may say, so 6 is the first value past the limit. The -1 row checks
  // that a negative count is refused too and does not pass as being below five. 5911 is one byte
  // less than the full block.
  const Row rows[] = {
      {"digitizer count 6", 4, 6, false},      {"plotter count 6", 1526, 6, false},
      {"plotter count -1", 1526, -1, false},   {"user digitizer count 6", 5426, 6, false},
      {"user plotter count 6", 5588, 6, false}, {"extra name count 32767", 5750, 32767, false},
      {"short by one byte", 5911, 0, true},    {"empty file", 0, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh copy for each row, so that one row's damage is not carried into the next.
    std::vector<uint8_t> bad = block;
    if (row.cut) {
      bad.resize(row.offset);
    } else {
      RecSetI16(bad.data(), row.offset, row.value);
    }
    // The same bytes go to the device file, so that LoadBlock and LoadDeviceFile are both tried on
    // them below.
    WriteBytes(DevicePath(), bad);
    CDevManager m;
    FillManager(m);
    // The third plotter makes this manager differ from the block, which holds two. A load that
    // replaced the records before it found the damage would show as a count other than 3.
    m.AddPlotter(new CPlotter);
    CReadError error;
    EXPECT_FALSE(m.LoadBlock(bad.data(), bad.size(), &error));
    EXPECT_FALSE(error.Ok());
    EXPECT_FALSE(m.LoadDeviceFile());
    EXPECT_EQ(m.GetPlotterCount(), 3);
    EXPECT_EQ(m.GetDigitizerCount(), 1);
    EXPECT_EQ(m.m_userPlotters.size(), 2u);
    EXPECT_EQ(m.GetCurrentPlotterName(0), "Plotter");
  }
  // A block one byte too long is not one this program wrote either.
  std::vector<uint8_t> longer = block;
  longer.push_back(0);
  CDevManager m;
  // The error argument may be left out. The length has to match exactly, so 5913 bytes are refused
  // although the first 5912 form a good block.
  EXPECT_FALSE(m.LoadBlock(longer.data(), longer.size()));
  // Neither load function shows a message on a refused block; telling the user is left to the
  // caller.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(DevManagerTest, MissingFileIsAQuietFailure) {
  CDevManager m;
  EXPECT_FALSE(m.LoadDeviceFile());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  // No name was set for the selected kind, so the lookup finds no record and gives null.
  EXPECT_EQ(m.GetCurrentPlotter(), nullptr);
}

TEST_F(DevManagerTest, ZeroCountsEmptyRecordsAndListsButKeepStoredNames) {
  CDevManager empty;
  // A current name is kept as text and need not belong to a record. It is stored and loaded even
  // with no digitizer in the block, and the lookup then gives null.
  empty.SetCurrentDigitizer("Gone");
  const std::vector<uint8_t> block = empty.StoreBlock();
  CDevManager m;
  FillManager(m);
  ASSERT_TRUE(m.LoadBlock(block.data(), block.size()));
  EXPECT_EQ(m.GetPlotterCount(), 0);
  EXPECT_EQ(m.GetDigitizerCount(), 0);
  EXPECT_TRUE(m.m_userPlotters.empty() && m.m_userDigitizers.empty() && m.m_extraPlotterNames.empty());
  EXPECT_EQ(m.GetCurrentDigitizerName(), "Gone");
  EXPECT_EQ(m.GetCurrentDigitizer(), nullptr);
}

// A failed save keeps the previous file whole and says so.
TEST_F(DevManagerTest, FailedSaveReportsAndKeepsTheOldFile) {
  CDevManager m;
  FillManager(m);
  ASSERT_TRUE(m.SaveDeviceFile());
  const std::vector<uint8_t> before = ReadBytes(DevicePath());
  // The folder in the path does not exist, so nothing can be written there. The message names
  // Device.drv, and the count of 1 shows that one failure gives one message.
  EXPECT_FALSE(m.SaveDeviceFileAs((m_folder / "no such folder/Device.drv").c_str()));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(MessageBoxHook::LastText()), "Device.drv failed to save\n Can the file read only?");
  // A folder where the file should be: the rename cannot replace it.
  std::filesystem::create_directory(m_folder / "Blocked.drv");
  EXPECT_FALSE(m.SaveDeviceFileAs((m_folder / "Blocked.drv").c_str()));
  EXPECT_EQ(ReadBytes(DevicePath()), before);
  // The chosen folder with a backslash before the name, as the set-up page passes it.
  EXPECT_TRUE(m.SaveDeviceFileAs((m_folder.Path() + "\\Copy.drv").c_str()));
  EXPECT_EQ(ReadBytes(m_folder / "Copy.drv"), before);
}

// The block never holds more than its fields allow: the first five records and names.
TEST_F(DevManagerTest, MoreThanFiveRecordsStoreTheFirstFive) {
  CDevManager m;
  for (int k = 0; k < 7; ++k) {
    auto* p = new CPlotter;
    p->m_name.Format("P%d", k);
    m.AddPlotter(p);
    m.m_userPlotters.push_back(p->m_name);
  }
  // With no kind selected yet this sets the name of kind 1. The 32-byte field keeps 31 characters
  // and a closing zero, so 40 letters come back as 31.
  m.SetCurrentPlotter(std::string(40, 'y').c_str());
  const std::vector<uint8_t> block = m.StoreBlock();
  CDevManager back;
  ASSERT_TRUE(back.LoadBlock(block.data(), block.size()));
  EXPECT_EQ(back.GetPlotterCount(), 5);
  // P0 to P4 are kept in the order they were added; P5 and P6 are dropped without failing the
  // store.
  EXPECT_EQ(back.GetPlotterAt(4)->m_name, "P4");
  EXPECT_EQ(back.m_userPlotters.size(), 5u);
  EXPECT_EQ(back.GetCurrentPlotterName(1), std::string(31, 'y').c_str());
}

TEST_F(DevManagerTest, CurrentPlotterFollowsKindAndNetworkName) {
  CDevManager m;
  FillManager(m);
  auto* second = new CPlotter;
  second->m_name = "Plotter";
  // The resolution tells the two records named Plotter apart: the first keeps the default of 1016,
  // this one has 1.
  second->m_resolution = 1;
  m.AddPlotter(second);
  auto* lower = new CPlotter;
  lower->m_name = "cutter";
  m.AddPlotter(lower);
  // The constructor's kind is 1: the marker program's name.
  EXPECT_EQ(CDevManager().GetPlotterKind(), 1);
  m.SelectPlotterKind(1);
  ASSERT_NE(m.GetCurrentPlotter(), nullptr);
  EXPECT_EQ(m.GetCurrentPlotter()->m_name, "Cutter");  // after the last backslash, case kept
  m.SelectPlotterKind(0);
  ASSERT_NE(m.GetCurrentPlotter(), nullptr);
  EXPECT_EQ(m.GetCurrentPlotter()->m_resolution, 1016);  // the first of two equal names
  // Kind 0 is selected here, so only its name is cleared and kind 1 keeps the network path. An
  // empty name finds no record.
  m.SetCurrentPlotter("");
  EXPECT_EQ(m.GetCurrentPlotter(), nullptr);
  EXPECT_EQ(m.GetCurrentPlotterName(1), "\\\\host\\Cutter");
  ASSERT_NE(m.GetUserPlotter(1), nullptr);
  EXPECT_EQ(m.GetUserPlotter(1)->m_name, "Cutter");
  // An index past the end of the list gives null, and so does a listed name that has no record, as
  // with the digitizer below.
  EXPECT_EQ(m.GetUserPlotter(2), nullptr);
  m.m_userDigitizers.push_back("Unknown");
  EXPECT_EQ(m.GetUserDigitizer(1), nullptr);
  ASSERT_NE(m.GetCurrentDigitizer(), nullptr);
}

TEST_F(DevManagerTest, DeletingRecordsMendsNamesAndLists) {
  CDevManager m;
  FillManager(m);
  m.SelectPlotterKind(1);
  // The plain name replaces the network path FillManager left for kind 1, so the deleted record is
  // the current one under its own name.
  m.SetCurrentPlotter("Cutter");
  m.DeletePlotter("Cutter");
  EXPECT_EQ(m.GetPlotterCount(), 1);
  EXPECT_EQ(m.GetCurrentPlotterName(1), "Plotter");  // the first remaining record
  EXPECT_EQ(m.GetCurrentPlotterName(0), "Plotter");  // not current: untouched
  EXPECT_EQ(m.m_userPlotters, std::vector<CString>{"Plotter"});
  EXPECT_TRUE(m.m_extraPlotterNames.empty());
  EXPECT_EQ(m.GetCurrentDigitizerName(), "Tablet");
  // With the last record gone there is none to fall back on, so the names of both kinds become
  // empty.
  m.DeletePlotter("Plotter");
  EXPECT_EQ(m.GetCurrentPlotterName(0), "");
  EXPECT_EQ(m.GetCurrentPlotterName(1), "");
  m.DeletePlotter("Nothing");
  EXPECT_EQ(m.GetPlotterCount(), 0);

  // The plotter list gets an entry with the digitizer's name, to show that deleting a digitizer
  // leaves the plotter lists alone even when the names are equal.
  m.m_userPlotters = {"Tablet"};
  m.DeleteDigitizer("Tablet");
  EXPECT_EQ(m.GetDigitizerCount(), 0);
  EXPECT_TRUE(m.m_userDigitizers.empty());
  EXPECT_EQ(m.m_userPlotters, std::vector<CString>{"Tablet"});
  EXPECT_EQ(m.GetCurrentDigitizerName(), "");
}

// Texts are cut to their fields; each parity name comes back whole though its field
// has room for four characters only.
TEST_F(DevManagerTest, RecordFieldsThroughTheStoredRecord) {
  // Space is the name with five characters, one more than the field holds, and the empty text has
  // to stay empty and not turn into None.
  for (const char* parity : {"None", "Odd", "Even", "Mark", "Space", ""}) {
    SCOPED_TRACE(parity);
    std::unique_ptr<CPlotter> p(MakeCutter("Cutter", parity));
    uint8_t rec[CPlotter::kRecordSize];
    p->StoreRecord(rec);
    CPlotter back;
    back.LoadRecord(rec);
    EXPECT_EQ(back, *p);
  }
  CPlotter fresh;
  // The default protocol has ten characters and its field keeps nine, so a stored new plotter
  // comes back as HPGL/HPGL and does not equal the original.
  EXPECT_EQ(fresh.m_protocol, "HPGL/HPGL2");
  uint8_t rec[CPlotter::kRecordSize];
  fresh.m_spoolFolder = std::string(300, 's').c_str();
  fresh.StoreRecord(rec);
  CPlotter back;
  back.LoadRecord(rec);
  EXPECT_EQ(back.m_protocol, "HPGL/HPGL");
  EXPECT_EQ(back.m_spoolFolder.GetLength(), 255);
  // The spool folder's field starts at byte 104 of the record and is 256 bytes long; its last byte
  // has to be the closing zero even when the text is too long.
  EXPECT_EQ(rec[104 + 255], 0);
}

TEST_F(DevManagerTest, ArchiveFormsKeepOrLeaveThePortTexts) {
  std::unique_ptr<CPlotter> p(MakeCutter("Cutter", "Space"));
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole form" : "short form");
    std::vector<BYTE> bytes;
    // Both archives work on the same byte vector and the storing one is still open when the
    // loading one reads, so stored bytes have to reach the vector at once.
    CArchive out(CArchive::store, &bytes);
    whole ? p->SerializeAll(out) : p->Serialize(out);
    CPlotter back;
    CArchive in(CArchive::load, &bytes);
    whole ? back.SerializeAll(in) : back.Serialize(in);
    // An error here would mean that loading asked for more bytes than storing had written, that
    // is, that the two directions disagree on the fields.
    EXPECT_FALSE(in.HasError());
    CPlotter expected = *p;
    if (!whole) {
      // The short form leaves out these seven texts, so a newly made plotter still has its
      // defaults in them after loading. A text added to the short form has to be taken off this
      // list.
      const CPlotter defaults;
      expected.m_port = defaults.m_port;
      expected.m_baudRate = defaults.m_baudRate;
      expected.m_dataBits = defaults.m_dataBits;
      expected.m_stopBits = defaults.m_stopBits;
      expected.m_parity = defaults.m_parity;
      expected.m_flowControl = defaults.m_flowControl;
      expected.m_spoolFolder = defaults.m_spoolFolder;
    }
    EXPECT_EQ(back, expected);
  }
  CDigitizer d = MakeTablet();
  std::vector<BYTE> bytes;
  CArchive out(CArchive::store, &bytes);
  d.Serialize(out);
  CDigitizer back;
  CArchive in(CArchive::load, &bytes);
  back.Serialize(in);
  EXPECT_TRUE(back == d);
  const CDigitizer& same = back;
  back = same;  // copying onto itself keeps it
  EXPECT_TRUE(back == d);
}

// The default program folder ships one HPGL plotter, current for both programs, and
// the tablet model of our own, current for the digitizer program.
TEST(DefaultDeviceFile, HoldsOnePlotterCurrentForBothProgramsAndOneTablet) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  CDevManager m;
  ASSERT_TRUE(m.LoadDeviceFile());
  ASSERT_EQ(m.GetPlotterCount(), 1);
  ASSERT_EQ(m.GetDigitizerCount(), 1);
  const CDigitizer* tablet = m.GetCurrentDigitizer();
  ASSERT_NE(tablet, nullptr);
  EXPECT_EQ(tablet->m_name, "Vekora Tablet 12");
  int16_t length = 0;
  // The settings are plain bytes, so the 16-bit value is copied out; reading it through a cast
  // pointer would depend on alignment.
  std::memcpy(&length, tablet->m_settings + CDigitizer::kRecordLength, 2);
  EXPECT_EQ(length, 12);
  // The settings begin with the port name as zero-terminated text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tablet->m_settings)), "COM1");
  for (int16_t kind : {0, 1}) {
    m.SelectPlotterKind(kind);
    ASSERT_NE(m.GetCurrentPlotter(), nullptr);
    EXPECT_EQ(m.GetCurrentPlotter()->m_name, "Plotter");
    EXPECT_EQ(m.GetCurrentPlotter()->m_protocol, "HPGL");
    EXPECT_EQ(m.GetCurrentPlotter()->m_cmdInit, "IN");
  }
  // One plotter and one digitizer take the same 5912 bytes as a full set, since unused places are
  // stored too.
  EXPECT_EQ(std::filesystem::file_size(folder / "Device.drv"), 5912u);
}

}  // namespace
