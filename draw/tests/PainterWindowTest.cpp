// The painter on a window of the headless display: it draws through the window's
// context, and a text in the background colour repaints its area instead.
#include <gtest/gtest.h>

#include "draw/tests/PainterKit.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Wnd.h"

namespace {

TEST(PainterWindow, DrawsIntoTheWindowAndRepaintsBackgroundTexts) {
  InitDisplay(DisplayKind::kHeadless);
  const int16_t savedSmoothing = g_sysAttr.m_words[752];
  g_sysAttr.m_words[752] = 0;
  g_elementFilter.SetBackColor(0xFFFFFF);
  {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    w.ValidateRect(nullptr);
    CDevicePainter painter;
    EXPECT_NE(painter.AttachWindow(&w), nullptr);
    ASSERT_NE(painter.GetDC(), nullptr);
    const DeviceRect d{0, 0, 100, 100};
    const WorldRect world{0, 0, 10, 10};
    painter.SetMapping(0, &d, &world);
    auto line = MakeShape(kGeomLine, {1, 5, 9, 5});
    line->m_colour = 3;  // red
    EXPECT_EQ(painter.DrawShape(line.get(), kDrawNormal, nullptr), kClassInside);
    EXPECT_EQ(GetWindowPixel(w.m_hWnd, 50, 50), RGB(255, 0, 0));

    CRect update;
    EXPECT_FALSE(GetUpdateRect(w.m_hWnd, &update, false));
    auto rec = TextRecord("AB", 1.0f);
    auto text = MakeShape(kGeomText, {2, 8}, rec.data());
    EXPECT_EQ(painter.DrawShape(text.get(), kDrawErase, nullptr), kClassInside);
    ASSERT_TRUE(GetUpdateRect(w.m_hWnd, &update, false));
    EXPECT_TRUE(update.PtInRect(CPoint(25, 25)));  // inside the text's cell
    painter.DetachWindow(&w);
    EXPECT_EQ(painter.GetDC(), nullptr);
    w.DestroyWindow();
  }
  g_sysAttr.m_words[752] = savedSmoothing;
  ShutDownDisplay();
}

}  // namespace
