// The library button strip: one button pressed after every click, the payload handed
// to the parent while it is good, merging payloads within their room, and the hover
// and notify buttons' messages.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/library/LibraryButtons.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Input.h"
#include "studio/KeyInBar.h"

using libtest::ControlTest;
using uitest::PumpDialogs;

namespace {

using Button = CLibraryToggleButton;

// The strip sits on the logging owner window, so a test can act on a button and then look up what
// reached the parent. Fill creates the buttons and gives them a payload kind, and SetEntries
// writes recognisable bytes into a payload; Fill has to come first because SetEntries needs the
// button to exist.
class LibraryButtonsTest : public ControlTest {
 protected:
  void SetUp() override {
    // Opens the owner window, which must exist before the strip can be created as its child. The
    // strip is 31 pixels wide, the width of one button.
    ControlTest::SetUp();
    ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 41, 400), &owner, 500));
  }
  void Fill(int count, int16_t kind) {
    std::vector<uint32_t> off(count), on(count), ids(count);
    for (int i = 0; i < count; ++i) {
      // The three number ranges are kept apart, so that button 2 has 302, 402 and 602.
      off[i] = 300 + i;
      on[i] = 400 + i;
      ids[i] = 600 + i;
    }
    strip.AddButtons(count, off.data(), on.data(), ids.data());
    strip.Layout();
    for (int i = 0; i < count; ++i) strip.GetButton(i)->SetPayloadKind(kind);
  }
  // Button i's payload: count `n` entries, each entry's bytes all equal to its tag.
  void SetEntries(int i, int16_t kind, int n, uint8_t tag) {
    Button* b = strip.GetButton(i);
    // Points into the button's own buffer, so the writes below change the payload that the strip
    // later hands over or merges.
    uint8_t* p = b->GetPayload(kind);
    bool symbol = kind == Button::kPayloadSymbol;
    size_t countAt = symbol ? Button::kSymbolCountAt : Button::kLineStyleCountAt;
    size_t entriesAt = symbol ? Button::kSymbolEntriesAt : Button::kLineStyleEntriesAt;
    // The count is a 16-bit value with the low byte first; with the high byte 0, n can be at most
    // 255.
    p[countAt] = static_cast<uint8_t>(n);
    p[countAt + 1] = 0;
    // Entry e is filled with tag + e, so two entries with tag 8 hold 8s and 9s. The length is not
    // checked, so n must fit the room of the payload.
    for (int e = 0; e < n; ++e) std::memset(p + entriesAt + e * Button::kEntrySize, tag + e, Button::kEntrySize);
  }
  CLibraryButtonStrip strip;
};

TEST_F(LibraryButtonsTest, AClickPressesOnlyItsButtonAndHandsOverThePayload) {
  Fill(4, Button::kPayloadLineStyle);
  ASSERT_EQ(strip.GetPressed(), strip.GetButton(0));  // the first starts on
  CRect r;
  strip.GetButton(2)->GetWindowRect(&r);
  strip.ScreenToClient(&r);
  // Buttons are stacked 31 pixels apart: the third starts at 2 * 31 = 62 and ends at 93.
  EXPECT_EQ(r, CRect(0, 62, 31, 93));
  SetEntries(2, Button::kPayloadLineStyle, 1, 0x42);
  struct Row {
    const char* name;
    int click;
  };
  const Row rows[] = {{"another button", 2}, {"the pressed button again", 2}, {"back to the first", 0}};
  // The clicks fall at 6, 14 and 22, all inside a 31-pixel button.
  int spot = -2;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    owner.sent.clear();
    spot += 8;  // apart, so that two clicks on one button make no double click
    uitest::ClickAt(strip.GetButton(row.click)->m_hWnd, spot, spot);
    EXPECT_EQ(strip.GetPressed(), strip.GetButton(row.click));
    for (int i = 0; i < strip.GetCount(); ++i) EXPECT_EQ(strip.GetButton(i)->GetState(), i == row.click ? 1 : 0);
    // Exactly one message per click, also when the button was already pressed and when, as with
    // button 0, no entries were written.
    auto sent = owner.Of(WM_LIBRARY_BUTTON);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, kPayloadReady);
    // The parent gets the address of the button's own payload, not of a copy, so it is valid only
    // as long as that button exists.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(sent[0].lParam), strip.GetButton(row.click)->GetPayload());
  }
}

TEST_F(LibraryButtonsTest, ThePayloadReachesTheParentBeforeItsButtonCanGo) {
  Fill(2, Button::kPayloadSymbol);
  SetEntries(1, Button::kPayloadSymbol, 1, 0x17);
  uint8_t seen = 0;
  // Reads the payload while the message is being handled, the moment at which the button certainly
  // still exists.
  owner.answer = [&](UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_LIBRARY_BUTTON && wp == kPayloadReady) seen = reinterpret_cast<uint8_t*>(lp)[Button::kSymbolEntriesAt];
    return 0;
  };
  // The same message number serves both ways: with kToggleClicked it goes from a button to the
  // strip, with kPayloadReady from the strip to its parent.
  strip.SendMessage(WM_LIBRARY_BUTTON, kToggleClicked, reinterpret_cast<LPARAM>(strip.GetButton(1)));
  // Caught: a posted address read after the buttons were deleted.
  EXPECT_EQ(seen, 0x17);
  // With the buttons gone, pumping would deliver any message still queued; the count must stay at
  // the one already received.
  strip.DeleteAll();
  PumpDialogs();
  EXPECT_EQ(owner.Of(WM_LIBRARY_BUTTON).size(), 1u);
  // The answer holds a reference to the local variable seen, while the owner window outlives this
  // test body.
  owner.answer = nullptr;
}

TEST_F(LibraryButtonsTest, AButtonWithoutPayloadIsPressedButPostsNothing) {
  Fill(2, Button::kPayloadNone);
  uitest::Click(strip.GetButton(1)->m_hWnd);
  EXPECT_EQ(strip.GetPressed(), strip.GetButton(1));
  EXPECT_TRUE(owner.Of(WM_LIBRARY_BUTTON).empty());
}

TEST_F(LibraryButtonsTest, MergingKeepsWithinThePayloadsRoom) {
  struct Row {
    const char* name;
    int16_t kind;
    int buttons;
    int count;  // button 0's entry count after the merge
  };
  // Button 1 gives two entries and every later button one. Nine buttons offer 2 + 7 = 9 entries
  // for a room of 5, and 26 buttons offer 2 + 24 = 26 for a room of 21.
  const Row rows[] = {
      {"one button: count 0, nothing else changes", Button::kPayloadSymbol, 1, 0},
      {"three symbols: button 1's two entries and button 2's first", Button::kPayloadSymbol, 3, 3},
      {"more symbols than a body has room for", Button::kPayloadSymbol, 9, 5},
      {"more line-style elements than a record has room for", Button::kPayloadLineStyle, 26, 21},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    strip.DeleteAll();
    Fill(r.buttons, r.kind);
    SetEntries(0, r.kind, 3, 0xA0);
    // Multiples of 8 tell the sources apart: button 1 holds 8 and 9, button 2 holds 16. The
    // highest, 25 * 8 = 200, still fits a byte.
    for (int i = 1; i < r.buttons; ++i) SetEntries(i, r.kind, i == 1 ? 2 : 1, static_cast<uint8_t>(i * 8));
    Button* first = strip.GetButton(0);
    // A copy is needed because the merge writes into this same buffer.
    std::vector<uint8_t> before(first->GetPayload(), first->GetPayload() + first->GetPayloadSize());
    strip.MergeIntoFirst();
    const uint8_t* p = first->GetPayload();
    bool symbol = r.kind == Button::kPayloadSymbol;
    size_t countAt = symbol ? Button::kSymbolCountAt : Button::kLineStyleCountAt;
    size_t entriesAt = symbol ? Button::kSymbolEntriesAt : Button::kLineStyleEntriesAt;
    EXPECT_EQ(p[countAt] | (p[countAt + 1] << 8), r.count);
    if (r.buttons == 1) {
      before[countAt] = before[countAt + 1] = 0;
      EXPECT_TRUE(std::equal(before.begin(), before.end(), p));
      continue;
    }
    // Button 1's two entries, then the first entry of each later button.
    EXPECT_EQ(p[entriesAt], 8);
    // Entry 0 is already button 1's, so the three entries button 0 had before the merge are
    // replaced, not extended.
    EXPECT_EQ(p[entriesAt + Button::kEntrySize], 9);
    // From entry 2 on, the entry's index equals its button's number: entry 4 holds 4 * 8 = 32.
    for (int e = 2; e < r.count; ++e) EXPECT_EQ(p[entriesAt + e * Button::kEntrySize], (e) * 8) << "entry " << e;
  }
}

TEST_F(LibraryButtonsTest, HoverAndNotifyButtonsTellTheirWindows) {
  CHoverBitmapButton hover;
  ASSERT_TRUE(hover.Create("h", WS_CHILD | WS_VISIBLE, CRect(60, 10, 90, 40), &owner, 700));
  owner.sent.clear();
  hover.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));  // also with a button held
  hover.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  // Two moves give two messages, so the button reports every move and not just the first one over
  // it.
  EXPECT_EQ(owner.Of(CHoverBitmapButton::kHoverMessage).size(), 2u);

  // A second window, to show that the message goes to m_target and not to the parent. It is
  // declared before the button and therefore outlives it, which keeps the pointer valid.
  libtest::OwnerWindow target;
  ASSERT_TRUE(target.Open(CRect(600, 100, 700, 200)));
  CNotifyButton notify;
  ASSERT_TRUE(notify.Create("n", WS_CHILD | WS_VISIBLE, CRect(100, 10, 130, 40), &owner, 701));
  notify.m_target = &target;
  uitest::Click(notify.m_hWnd);
  EXPECT_EQ(target.Of(WM_NOTIFY_BUTTON_UP).size(), 1u);
}

}  // namespace
