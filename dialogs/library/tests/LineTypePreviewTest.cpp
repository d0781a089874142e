// The line-type preview: an empty line type is a black box, a line type shows its
// motif stepped along its extent with the origin marked.
#include <gtest/gtest.h>

#include "dialogs/library/LineTypePreview.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Picture.h"

namespace {

using libtest::ControlTest;

int Lit(HWND h, int fromRow, int toRow) {
  int w = 0, ht = 0;
  std::vector<DWORD> px = GetWindowPixels(h, &w, &ht);
  int n = 0;
  for (int y = std::max(0, fromRow); y < std::min(ht, toRow); ++y)
    for (int x = 0; x < w; ++x) n += px[static_cast<size_t>(y * w + x)] != 0 ? 1 : 0;
  return n;
}

TEST_F(ControlTest, LineTypePreviewDrawsTheMotifOrNothing) {
  CLineTypePreview preview;
  ASSERT_TRUE(preview.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), &owner, 1065));
  uitest::PumpDialogs();
  EXPECT_EQ(Lit(preview.m_hWnd, 0, 100), 0);  // no elements yet: black
  // A zigzag motif over a baseline of 4 cm, repeated twice along the extent.
  LineTypePrimitive zig;
  zig.type = 8;
  zig.count = 5;
  zig.points = {{0, 0}, {1, 1}, {2, -1}, {3, 1}, {4, 0}};
  zig.period = 4;
  zig.top = 1;
  zig.bottom = -1;
  preview.m_lineType.SetMotif({zig}, FPoint{0, 0}, FPoint{4, 0});
  preview.Invalidate();
  uitest::PumpDialogs();
  EXPECT_GT(Lit(preview.m_hWnd, 0, 40), 0);    // above the baseline
  EXPECT_GT(Lit(preview.m_hWnd, 60, 100), 0);  // and below it
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_line_type_preview.png";
  EXPECT_TRUE(WriteWindowPng(preview.m_hWnd, png.c_str()));
}

}  // namespace
