// The picture static: the pictures cut from a bitmap, one centred or four in framed
// cells with the picked one pressed; the hit test numbers the cells as the drawing
// does; without pictures nothing is drawn. The pleat dialog shows its kind's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/tool/PictureStatic.h"
#include "dialogs/tool/PleatDlg.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/ToolImages.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

class PictureStaticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent = new CFrameWnd;
    ASSERT_TRUE(m_parent->Create(nullptr, "Pictures", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0, nullptr));
    m_parent->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_static.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 90), m_parent, 251));
  }
  void TearDown() override { m_parent->DestroyWindow(); }
  DWORD Pixel(int x, int y) {
    uitest::PumpDialogs();
    return GetWindowPixel(m_static.m_hWnd, x, y);
  }

  CWinApp m_app{"picture static test"};
  CFrameWnd* m_parent = nullptr;
  CPictureStatic m_static;
};

TEST_F(PictureStaticTest, TheHitTestNumbersCellsDownEachColumn) {
  struct Case {
    const char* name;
    int x, y, rows, columns, picked;
  } cases[] = {
      {"top left", 5, 5, 2, 2, 0},     {"bottom left", 5, 60, 2, 2, 1},  {"top right", 70, 5, 2, 2, 2},
      {"bottom right", 70, 60, 2, 2, 3}, {"outside", 120, 5, 2, 2, -1},  {"one row", 70, 5, 1, 3, 2},
      {"no rows", 5, 5, 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_static.SetPicked(7);
    m_static.HitTest(0, c.x, c.y, c.rows, c.columns);
    EXPECT_EQ(m_static.GetPicked(), c.picked);
  }
}

TEST_F(PictureStaticTest, WithoutPicturesNothingIsDrawn) {
  const DWORD before = Pixel(50, 40);
  m_static.SetPicked(0);
  m_static.Invalidate();
  EXPECT_EQ(Pixel(50, 40), before);
  EXPECT_FALSE(m_static.SetImages(0, 9999, 48));  // no such bitmap
  EXPECT_FALSE(m_static.HasImages());
  EXPECT_FALSE(m_static.SetImages(0, 148, 4000));  // wider than the bitmap
  m_static.Invalidate();
  EXPECT_EQ(Pixel(50, 40), before);
}

// The grid's pictures come from one strip of four: the picture drawn in a cell is
// the one whose number the hit test gives there, and that cell is framed pressed.
TEST_F(PictureStaticTest, TheCellHitIsTheCellDrawnPressed) {
  // A strip of four 12 x 12 pictures, each one colour, as bitmap 9001.
  std::string text = "size 12 12\ncolour a FF0000\ncolour b 00FF00\ncolour c 0000FF\ncolour d FFFF00\n";
  for (int i = 0; i < 4; ++i) {
    text += "image " + std::to_string(9001 + i) + " quarter\n";
    for (int row = 0; row < 12; ++row) text += std::string(12, static_cast<char>('a' + i)) + "\n";
    text += "end\n";
  }
  SToolImageSet set;
  SToolImageError error;
  ASSERT_TRUE(ParseToolImages(text.data(), text.size(), &set, &error)) << error.message.GetString();
  const std::vector<unsigned char> strip = MakeToolImageStrip(set);
  std::filesystem::create_directories(std::filesystem::path(BitmapResourcePath(9001)).parent_path());
  std::ofstream(BitmapResourcePath(9001), std::ios::binary).write(reinterpret_cast<const char*>(strip.data()), static_cast<std::streamsize>(strip.size()));
  ASSERT_TRUE(m_static.SetImages(0, 9001, 12));
  const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

  m_static.HitTest(0, 70, 5, 2, 2);  // the top-right cell
  ASSERT_EQ(m_static.GetPicked(), 2);
  m_static.Invalidate();
  std::filesystem::create_directories("pictures");
  uitest::PumpDialogs();
  EXPECT_TRUE(WriteWindowPng(m_parent->m_hWnd, "pictures/picture_static_grid.png"));
  CRect client;
  m_static.GetClientRect(&client);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(testing::Message() << "cell " << row << ", " << column);
      const CRect cell = CPictureStatic::Cell(client, 2, 2, row, column);
      const CPoint middle = cell.CenterPoint();
      m_static.HitTest(0, middle.x, middle.y, 2, 2);
      const int number = m_static.GetPicked();
      ASSERT_GE(number, 0);
      EXPECT_EQ(Pixel(middle.x, middle.y), colours[number]) << "the picture drawn is the one hit";
    }
  m_static.SetPicked(2);
  m_static.Invalidate();
  // The pressed frame: the button face at the top left of the picked cell only.
  const CRect picked = CPictureStatic::Cell(client, 2, 2, 0, 1);
  const CRect other = CPictureStatic::Cell(client, 2, 2, 1, 0);
  EXPECT_EQ(Pixel(picked.left, picked.top + 3), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Pixel(other.left, other.top + 3), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  // Picked outside every cell: no cell pressed.
  m_static.HitTest(0, 500, 500, 2, 2);
  ASSERT_EQ(m_static.GetPicked(), -1);
  m_static.Invalidate();
  EXPECT_EQ(Pixel(picked.left, picked.top + 3), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(PictureStaticTest, ThePleatDialogShowsItsKindsPicture) {
  CPleatDlg dialog;
  ASSERT_TRUE(dialog.Create(CPleatDlg::IDD, m_parent));
  dialog.ShowWindow(SW_SHOW);
  uitest::PumpDialogs();
  const HWND picture = ::GetDlgItem(dialog.m_hWnd, CPleatDlg::kPicture);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(dialog.GetPicture().HasImages());
  EXPECT_EQ(dialog.GetPicture().GetLayout(), 1);
  CImageList pictures[3];
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(pictures[k].Create(48, 32, ILC_MASK | ILC_COLOR24, 1, 0));
    ASSERT_EQ(pictures[k].AddFile(BitmapResourcePath(148 + k).c_str(), CPictureStatic::kTransparent), 0);
  }
  CRect client;
  ::GetClientRect(picture, &client);
  const int left = (client.Width() - 48) / 2, top = (client.Height() - 32) / 2;
  // How many of the shown picture's pixels are each kind's ink.
  auto matches = [&](int k) {
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x)
        if (pictures[k].GetPixel(0, x, y) != CLR_INVALID && GetWindowPixel(picture, left + x, top + y) == pictures[k].GetPixel(0, x, y))
          ++n;
    return n;
  };
  auto inkOf = [&](int k) {
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) n += pictures[k].GetPixel(0, x, y) != CLR_INVALID ? 1 : 0;
    return n;
  };
  for (int kind = 1; kind <= 3; ++kind) {
    SCOPED_TRACE(kind);
    const int radio = 1031 + kind;
    ::CheckRadioButton(dialog.m_hWnd, 1032, 1034, radio);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, radio)));
    uitest::PumpDialogs();
    EXPECT_EQ(matches(kind - 1), inkOf(kind - 1)) << "the kind's picture is whole";
    // The ink of another kind that is not this one's is gone (nothing left behind).
    for (int other = 0; other < 3; ++other) {
      if (other == kind - 1) continue;
      int stray = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
          if (pictures[other].GetPixel(0, x, y) != CLR_INVALID && pictures[kind - 1].GetPixel(0, x, y) == CLR_INVALID &&
              GetWindowPixel(picture, left + x, top + y) == pictures[other].GetPixel(0, x, y))
            ++stray;
      EXPECT_EQ(stray, 0) << "ink of kind " << other + 1;
    }
  }
  dialog.DestroyWindow();
}

}  // namespace
