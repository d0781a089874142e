// The running marker program on a private X server: File > Open shows the marker open
// dialog on a Data folder holding the sample ".Pxm", an old ".mrk" and an old ".mk1"/".mk2"
// pair; each old marker opens converted and untitled, Save asks for a name and writes a ".Pxm", and that
// file opens again into the same marker (the carry-over written at exit equals it).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"
// Last: Xlib's macros (through the kit).
#include "programs/pexa/tests/PexaRunKit.h"

namespace {

using namespace pexa_run;

std::string PairFile(const Mk1Fixture& f, bool index) {
  std::vector<uint8_t> mk1, mk2;
  WriteMk1Pair(f, mk1, mk2);
  const std::vector<uint8_t>& b = index ? mk1 : mk2;
  return std::string(b.begin(), b.end());
}

bool TypeIntoDialog(const std::string& display, const std::string& path) {
  return uitest::RunTool(display, "key ctrl+a BackSpace") &&
         uitest::RunTool(display, "type --delay 20 '" + path + "'") && uitest::RunTool(display, "key Return");
}

TEST(PexaOpenX11Test, AnOldPairOpensConvertedAndSavesAsAPexaMarker) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  MenuPath open, save;
  CPoint fileMenu;
  {
    PexaFolder reference;
    ASSERT_TRUE(reference.Ok());
    RunHeadless(reference, [&](CPexaApp&, pexa::CMainFrame& frame) {
      open = FindMenuItem(frame.m_hWnd, 21002);
      save = FindMenuItem(frame.m_hWnd, 21003);
      fileMenu = FileMenu(frame.m_hWnd);
    });
  }
  ASSERT_GE(open.downs, 1);
  ASSERT_GE(save.downs, 1);
  const std::string pictures = PictureFolder();
  const Mk1Fixture pair = Mk1SampleFixture(7);

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  RunningPexa pexa{server};
  ASSERT_TRUE(pexa.Start("Data/pair.mk1", PairFile(pair, true))) << pexa.Log();
  ASSERT_TRUE(pexa.f.data.Write("Data/pair.mk2", PairFile(pair, false)));
  const std::vector<uint8_t> mrk = MrkWriterKit(MrkFixture{}).Write();
  ASSERT_TRUE(pexa.f.data.Write("Data/old.mrk", std::string(mrk.begin(), mrk.end())));

  // The ".mrk" first: its split halves have no partners, so it opens converted and
  // untitled with the message that counts what was dropped; unchanged, so the pair
  // that follows replaces it without a question.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), open));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Open") > 0; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  ASSERT_TRUE(TypeIntoDialog(server.Name(), pexa.f.data / "Data/old.mrk"));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Vekora") > 0; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_open_mrk_dropped.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(30s, [&] {
    return CountWindows(server.Name(), "Open") == 0 && CountWindows(server.Name(), "Vekora") == 0 &&
           CountWindows(server.Name(), "Pexa    ") == 0;
  })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_open_mrk.png"));

  ASSERT_TRUE(ChooseFromMenu(server.Name(), open));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Open") > 0; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_open_dialog.png"));
  ASSERT_TRUE(TypeIntoDialog(server.Name(), pexa.f.data / "Data/pair.mk1"));
  // Opened untitled: the title names no file.
  ASSERT_TRUE(WaitFor(30s, [&] {
    return CountWindows(server.Name(), "Open") == 0 && CountWindows(server.Name(), "Pexa    ") == 0;
  })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_open_mk1.png"));

  // Save asks for a name: "converted" is written as "converted.Pxm".
  ASSERT_TRUE(ChooseFromMenu(server.Name(), save));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Save") > 0; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  const std::string saved = pexa.f.data / "Data/converted.Pxm";
  ASSERT_TRUE(TypeIntoDialog(server.Name(), pexa.f.data / "Data/converted"));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Pexa    " + saved) > 0; })) << pexa.Log();
  const std::string bytes = ReadAll(saved);
  ASSERT_FALSE(bytes.empty());

  // Open it again: the same marker, now titled with its path.
  ASSERT_TRUE(ChooseFromMenu(server.Name(), open));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Open") > 0; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  ASSERT_TRUE(TypeIntoDialog(server.Name(), saved));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Open") == 0; })) << pexa.Log();
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << "the program did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_open_saved.png"));
  EXPECT_TRUE(pexa.Exit(fileMenu)) << pexa.Log();
  EXPECT_TRUE(ReadAll(pexa.f.data / kCarryOver) == bytes) << "the reopened marker differs from its file";
}

}  // namespace
