// Plain drawings written by ezdxf (a test-only dependency, run with Debian's own
// python3) import as the plain conversion says, in millimetres and in inches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "exchange/tests/DxfImportTestKit.h"
#include "testkit/PatternSamples.h"

TEST(EzdxfImportTest, PlainDrawingsOfEzdxf) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ezdxf_import_" + std::to_string(::getpid()));
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-ezdxf is not installed";
  }
  std::filesystem::create_directories(dir);
  const std::string command = "timeout 120 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) +
                              "/tests/ezdxf_plain.py " + dir.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << "ezdxf (python3-ezdxf) is needed: " << command;
  struct Row {
    const char* file;
    float factor;
  };
  for (const Row row : {Row{"plain_mm.dxf", 0.1f}, Row{"plain_inch.dxf", 2.54f}}) {
    SCOPED_TRACE(row.file);
    CDxfInPar par;  // automatic unit: the inch file says ENGLISH; the other gets mm
    ScopedImportPar saved(par);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    TestPattern pattern;
    CDxfImporter importer;
    ASSERT_TRUE(importer.ImportFile((dir / row.file).string().c_str(), pattern));
    EXPECT_EQ(importer.m_state, kDxfStatePlain);
    const auto rows = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
    // Layer 1: the arc and the circle, two lines, the polyline (the text of the
    // ENTITIES section is no element); layers 2 and 3: the block's line and circle.
    ASSERT_EQ(rows.size(), 9u);
    const int16_t types[9] = {3, 3, 2, 2, 8, 3, 2, 3, 2};
    const int32_t layers[9] = {1, 1, 1, 1, 1, 2, 2, 3, 3};
    for (size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(k);
      // The drawing's own elements are 1 to 5; an insert's copies take numbers after
      // those its working layer used.
      if (k < 5) {
        EXPECT_EQ(rows[k].number, int32_t(k) + 1);
      }
      if (k > 0) {
        EXPECT_GT(rows[k].number, rows[k - 1].number);
      }
      EXPECT_EQ(rows[k].type, types[k]);
      EXPECT_EQ(rows[k].layer, layers[k]);
    }
    const float f = row.factor;
    EXPECT_NEAR(rows[0].points[0], 50 * f, 1e-3);  // arc centre
    EXPECT_NEAR(rows[0].points[2], 10 * f, 1e-3);
    EXPECT_NEAR(rows[0].points[4], 90, 1e-3);
    EXPECT_NEAR(rows[1].points[4], 360, 1e-3);     // the circle as a full arc
    EXPECT_NEAR(rows[2].points[2], 100 * f, 1e-3);
    CShape dashed;
    pattern.GetElementShape(PackElementId(4, pattern.GetPieceTable().GetCurrentPiece(), 0), dashed);
    EXPECT_EQ(dashed.m_lineStyle, 1);
    EXPECT_EQ(rows[4].points.size(), 10u);  // the closed polyline repeats its first vertex
    EXPECT_NEAR(rows[4].points[4], 40 * f, 1e-3);
    // The block turned by 90 degrees and moved to (100, 0): its line runs up.
    EXPECT_NEAR(rows[6].points[0], 100 * f, 1e-3);
    EXPECT_NEAR(rows[6].points[3], 10 * f, 1e-3);
    EXPECT_NEAR(rows[8].points[1], 80 * f, 1e-3);
    EXPECT_NEAR(rows[8].points[2], 10 * f, 1e-3);
    // Millimetres were assumed for the file without units, with the message.
    EXPECT_EQ(MessageBoxHook::ShownCount(), row.factor == 0.1f ? 1 : 0);
  }
  std::filesystem::remove_all(dir);
}
