// The line-style set: loading every member from the program folder, the line-type
// library and what its exit save writes (and what it must keep), shape records that
// name user line types with and without the library file, the painter's look-up and
// its cut-and-link style.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/LineStyleSet.h"
#include "draw/tests/PainterKit.h"
#include "pattern/PrimRecords.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string UserDef(const ScopedProgramFolder& folder, const char* name) {
  return folder / (std::string("Line/UserDef/") + name);
}

// Unloads the global set whatever the test's outcome.
struct LoadedStyles {
  LoadedStyles() { g_lineStyles.LoadSystemLineStyles(); }
  ~LoadedStyles() { g_lineStyles.Unload(); }
};

TEST(LineStyleSet, LoadsEveryMemberOfTheProgramFolderAndInstallsItself) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  LoadedStyles loaded;
  float lengths[2];
  EXPECT_TRUE(g_lineStyles.GetSystemDashLengths(lengths));
  EXPECT_TRUE(g_lineStyles.GetSystemDashDotLengths(lengths));
  EXPECT_TRUE(g_lineStyles.m_cutLine.GetLengths(lengths));
  EXPECT_EQ(g_lineStyles.m_dashStyles.GetItemCount(), 2);
  EXPECT_EQ(g_lineStyles.m_dashDotStyles.GetItemCount(), 2);
  // The sample line types, sorted by name, each loaded with a period.
  const char* names[] = {"CrossStitch.lin", "Ticks.lin", "Wave.lin", "Zigzag.lin"};
  ASSERT_EQ(g_lineStyles.m_lineTypes.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(std::string(g_lineStyles.m_lineTypes.GetPathAt(i)), UserDef(folder, names[i]));
    const CLineTypeItem* item = g_lineStyles.m_lineTypes.GetItem(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetLoadState(), LibraryLoadState::kLoaded) << item->GetReadError().Describe();
    EXPECT_GT(item->GetPeriod(), 1);
    EXPECT_GT(item->GetPrimitiveCount(), 0);
  }
  EXPECT_EQ(GetFlattenLineStyles(), &g_lineStyles);
  // Library styles are found by the path the shape's data names.
  uint8_t data[CShape::kStyleDataSize] = {};
  std::memcpy(data + StyleData::kUserPath, "Wave", 4);
  EXPECT_EQ(FindLineStyleRenderer(&g_lineStyles, kLineStyleUserTypeFirst + 2, data),
            g_lineStyles.m_lineTypes.GetItem(2));
  std::memcpy(data + StyleData::kUserPath, "Gone", 4);
  EXPECT_EQ(FindLineStyleRenderer(&g_lineStyles, kLineStyleUserTypeFirst, data), nullptr);
  // The painter's look-up by name.
  CDevicePainter painter;
  EXPECT_EQ(painter.FindUserLineType("Zigzag"), 3);
  EXPECT_EQ(painter.FindUserLineType(UserDef(folder, "Ticks.lin").c_str()), 1);
  EXPECT_EQ(painter.FindUserLineType("Gone"), -1);
  EXPECT_EQ(painter.FindUserLineType(""), -1);

  g_lineStyles.Unload();
  EXPECT_EQ(GetFlattenLineStyles(), nullptr);
  EXPECT_EQ(painter.FindUserLineType("Zigzag"), -1);
}

TEST(LineStyleSet, EmptyUserFoldersLeaveTheLibrariesEmpty) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  LoadedStyles loaded;
  EXPECT_EQ(g_lineStyles.m_lineTypes.GetSize(), 0);
  EXPECT_EQ(g_lineStyles.m_symbols.GetSize(), 0);
  // Without the built-in files the dashed codes have no lengths (they draw solid).
  float lengths[2];
  EXPECT_FALSE(g_lineStyles.GetSystemDashLengths(lengths));
}

TEST(LineStyleSet, ExitSaveWritesOnlyWhatLoadedAndChanged) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  const std::string damaged = UserDef(folder, "Damaged.lin");
  const std::vector<uint8_t> damagedBytes = {1, 0, 2, 3};
  WriteBytes(damaged, damagedBytes);
  // A file of a newer version: it reads, but this program cannot write it back whole.
  std::vector<uint8_t> newer = FileBytes(UserDef(folder, "Wave.lin"));
  ASSERT_GT(newer.size(), 2u);
  newer[0] = 2;
  WriteBytes(UserDef(folder, "Newer.lin"), newer);

  LoadedStyles loaded;
  CLineTypeLibrary& types = g_lineStyles.m_lineTypes;
  ASSERT_EQ(types.GetSize(), 6);
  const int damagedIndex = types.Find("Damaged"), newerIndex = types.Find("Newer");
  const int zigzag = types.Find("Zigzag"), ticks = types.Find("Ticks");
  ASSERT_GE(damagedIndex, 0);
  EXPECT_EQ(types.GetItem(damagedIndex)->GetLoadState(), LibraryLoadState::kFailed);
  EXPECT_EQ(types.GetItem(newerIndex)->GetLoadState(), LibraryLoadState::kLoaded);

  // Changed in the run: the damaged one (must keep its file), the newer one (must
  // keep its file) and Zigzag (written). Ticks unchanged: its file is left alone
  // even when someone else has written it meanwhile.
  for (int i : {damagedIndex, newerIndex, zigzag}) types.GetItem(i)->FitToBox(1, 1);
  types.GetItem(damagedIndex)->SetChanged(true);
  const std::vector<uint8_t> othersTicks = {9, 9, 9};
  WriteBytes(UserDef(folder, "Ticks.lin"), othersTicks);

  g_lineStyles.SaveLineStyleLibraries();
  EXPECT_EQ(FileBytes(damaged), damagedBytes);
  EXPECT_EQ(FileBytes(UserDef(folder, "Newer.lin")), newer);
  EXPECT_EQ(FileBytes(UserDef(folder, "Ticks.lin")), othersTicks);
  EXPECT_EQ(FileBytes(UserDef(folder, "Zigzag.lin")), types.GetItem(zigzag)->ToBytes());
  EXPECT_FALSE(types.GetItem(zigzag)->IsChanged());
  (void)ticks;

  // Saved during the run and the library reloaded: read back as written.
  types.Load();
  const CLineTypeItem* back = types.GetItem(types.Find("Zigzag"));
  ASSERT_NE(back, nullptr);
  float box[4];
  back->GetMotifBounds(box);
  EXPECT_NEAR(std::max(box[2] - box[0], box[3] - box[1]), 1, 1e-4);
}

TEST(LineStyleSet, ShapeRecordsKeepUserLineTypesWithOrWithoutTheirFile) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  struct Row {
    const char* stored;
    int16_t codeRead;
    int16_t loaded;     // the code with the library loaded
    std::string path;   // the path the style data holds then
  };
  const Row rows[] = {
      {"Wave.lin", 9950, kLineStyleUserTypeFirst + 2, UserDef(folder, "Wave.lin")},
      {"Zigzag", 9901, kLineStyleUserTypeFirst + 3, UserDef(folder, "Zigzag.lin")},
      // Not in the library: code and path stay as read, so the pattern saves again.
      {"Gone.lin", 9950, 9950, UserDef(folder, "Gone.lin")},
  };
  for (bool withLibrary : {true, false}) {
    if (withLibrary) g_lineStyles.LoadSystemLineStyles();
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.stored) + (withLibrary ? " with" : " without") + " the library");
      uint8_t data[CShape::kStyleDataSize] = {};
      std::memcpy(data + StyleData::kUserPath, row.stored, std::strlen(row.stored));
      const int16_t code = KeepUserLineType(row.codeRead, data);
      EXPECT_EQ(code, withLibrary ? row.loaded : row.codeRead);
      EXPECT_STREQ(reinterpret_cast<const char*>(data + StyleData::kUserPath), row.path.c_str());
    }
    g_lineStyles.Unload();
  }
}

TEST(LineStyleSet, PainterDrawsUserLineTypesAndFallsBackToSolid) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  LoadedStyles loaded;
  PainterFixture f;
  f.painter.m_lineHook = 1;
  uint8_t data[CShape::kStyleDataSize] = {};
  std::memcpy(data + StyleData::kUserPath, "Ticks", 5);
  auto line = MakeShape(kGeomLine, {1, 5, 9, 5});
  line->SetLineStyle(kLineStyleUserTypeFirst + 1, data);
  f.painter.m_recording = 1;
  EXPECT_EQ(f.painter.DrawShape(line.get(), kDrawNormal, nullptr), kClassInside);
  f.painter.m_recording = 0;
  // Ticks: per 2 cm period a bar and two ticks; 8 cm gives 4 periods.
  EXPECT_EQ(f.painter.lines.size(), 12u);
  EXPECT_EQ(size_t(f.painter.GetRecordedPrimitives().GetCount()), f.painter.lines.size());
  // A line type the library does not hold: the line is drawn solid.
  std::memcpy(data + StyleData::kUserPath, "Gone\0", 5);
  line->SetLineStyle(kLineStyleUserTypeFirst + 1, data);
  f.painter.lines.clear();
  f.painter.DrawShape(line.get(), kDrawNormal, nullptr);
  ASSERT_EQ(f.painter.lines.size(), 1u);
  EXPECT_EQ(f.painter.lines[0][2], 9);
}

TEST(LineStyleSet, CutLinkStyleStepsTheKnifeWhenThePainterPointsAtIt) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  LoadedStyles loaded;
  PainterFixture f;
  f.painter.m_lineHook = 1;
  auto line = MakeShape(kGeomLine, {0, 5, 9, 5});
  g_cutLinkStyle.SetLengths(2, 0.5f, 0.1f);
  f.painter.m_cutLineStyle = &g_cutLinkStyle;
  f.painter.DrawShape(line.get(), kDrawCutLine, nullptr);
  // Cut 2, link 0.5: 0-2, 2.5-4.5, 5-7, 7.5-9.
  ASSERT_EQ(f.painter.lines.size(), 4u);
  EXPECT_FLOAT_EQ(f.painter.lines[1][0], 2.5f);
  EXPECT_FLOAT_EQ(f.painter.lines[3][2], 9);
  // Without a link there is nothing to step: the knife cuts through.
  g_cutLinkStyle.SetLengths(2, 0, 0.1f);
  f.painter.lines.clear();
  f.painter.DrawShape(line.get(), kDrawCutLine, nullptr);
  EXPECT_EQ(f.painter.lines.size(), 1u);
  f.painter.m_cutLineStyle = nullptr;
}

}  // namespace
