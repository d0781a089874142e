// Cursors: the text reader (forms, inverse forms, refusals with their lines), our own
// numbered cursors loaded from the program folder with the forms and hot spots the
// pattern view uses, made cursors, and WM_SETCURSOR choosing the class cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/TempFolder.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace {

// Gives count picture rows of 32 equal pixels, each with its newline. The default makes a whole
// picture; a smaller count leaves room for a special row or makes a picture that is too short.
std::string Rows(char fill, int count = kCursorSize) {
  std::string out;
  for (int i = 0; i < count; ++i) out += std::string(kCursorSize, fill) + "\n";
  return out;
}

// A form whose top-left pixels are black, white, screen and inverted, the rest screen.
std::string Sample(int id, const char* tail = "") {
  return "cursor " + std::to_string(id) + " sample\nhotspot 3 30\n#o.~" + std::string(kCursorSize - 4, '.') + "\n" +
         Rows('.', kCursorSize - 1) + "end\n" + tail;
}

// Reads one drawn cursor and one derived from it in a single text, then checks the derived one
// against the first.
TEST(CursorText, ReadsFormsAndInverseForms) {
  std::vector<SCursorForm> forms;
  SCursorError error;
  // The comment and the blank line end in CR LF and the rest in LF, so both endings are covered.
  // The sample's first picture row also starts with '#', which must count as a black pixel there
  // and not as a comment. Cursor 8 has no hot spot, picture or "end" of its own.
  ASSERT_TRUE(ParseCursorText("# a comment\r\n\r\n" + Sample(7, "cursor 8 white inverse 7  # swapped\n"), &forms, &error))
      << error.line << ": " << error.message;
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].id, 7);
  EXPECT_EQ(forms[0].hotX, 3);
  EXPECT_EQ(forms[0].hotY, 30);
  // Four neighbours cover the four pixel kinds, and the far corner (31, 31) shows that the last
  // row and column are reached.
  const std::string first = {CursorPixel(forms[0], 0, 0), CursorPixel(forms[0], 1, 0), CursorPixel(forms[0], 2, 0),
                             CursorPixel(forms[0], 3, 0), CursorPixel(forms[0], 31, 31)};
  EXPECT_EQ(first, "#o.~.");
  // The masks as the system keeps them: AND 0 XOR 0 black, AND 0 XOR 1 white.
  EXPECT_EQ(forms[0].andMask[0], 0x3F);  // 0011 1111: black and white are drawn
  // The leftmost pixel is the highest bit. Screen is AND 1 XOR 0 and inverted is AND 1 XOR 1, so
  // "#o.~...." gives the XOR bits 0 1 0 1 0 0 0 0.
  EXPECT_EQ(forms[0].xorMask[0], 0x50);  // 0101 0000: white and inverted
  const std::string second = {CursorPixel(forms[1], 0, 0), CursorPixel(forms[1], 1, 0), CursorPixel(forms[1], 2, 0),
                              CursorPixel(forms[1], 3, 0)};
  // Only black and white change places; screen and inverted pixels stay as they were.
  EXPECT_EQ(second, "o#.~");
  // The hot spot comes from cursor 7, as the inverse line names none.
  EXPECT_EQ(forms[1].hotX, 3);
  EXPECT_EQ(forms[1].name, CString("white"));
}

// Each row holds one fault. The line and the exact message are both checked, so rewording a
// message in the parser means changing this table too.
TEST(CursorText, RefusesMalformedTextWithItsLine) {
  struct Row {
    const char* name;
    std::string text;
    int line;
    const char* message;
  };
  const std::string head = "cursor 5 x\nhotspot 1 1\n";
  const Row rows[] = {
      {"short row", head + Rows('.', 3) + std::string(31, '.') + "\n", 6, "picture row 4: 31 characters, 32 expected"},
      {"long row", head + std::string(33, '#') + "\n", 3, "picture row 1: 33 characters, 32 expected"},
      {"strange pixel", head + "x" + std::string(31, '.') + "\n", 3, "picture row 1: 'x' is none of . # o ~"},
      {"too few rows", head + Rows('.', 31) + "end\n", 34, "picture row 32: 3 characters, 32 expected"},
      {"no end", head + Rows('.') + "cursor 6 y\n", 35, "cursor 5 has no end"},
      {"ends early", head + Rows('.', 10), 0, "cursor 5 ends early: 10 picture rows"},
      {"no hot spot", "cursor 5 x\nend\n", 2, "cursor 5 has no hot spot"},
      {"hot spot outside", "cursor 5 x\nhotspot 32 0\n", 2, "hotspot wants x and y from 0 to 31"},
      {"negative hot spot", "cursor 5 x\nhotspot -1 0\n", 2, "hotspot wants x and y from 0 to 31"},
      {"a second hot spot is a picture row", "cursor 5 x\nhotspot 1 1\nhotspot 1 1\n", 3,
       "picture row 1: 11 characters, 32 expected"},
      {"id zero", "cursor 0 x\n", 1, "cursor id \"0\" is not 1 to 65535"},
      {"id too large", "cursor 65536 x\n", 1, "cursor id \"65536\" is not 1 to 65535"},
      {"no name", "cursor 5\n", 1, "cursor wants <id> <name> [inverse <id>]"},
      {"twice", Sample(5) + Sample(5), 36, "cursor 5 is given twice"},
      {"inverse of a later one", "cursor 9 w inverse 5\n" + Sample(5), 1, "inverse of \"5\": no such cursor before"},
      {"word outside", "hotspot 1 1\n", 1, "\"hotspot\" outside a cursor"},
      {"unknown word", "cursor 5 x\nhot 1 1\n", 2, "unknown word \"hot\""},
      {"end with more", head + Rows('.') + "end now\n", 35, "end takes nothing after it"},
      {"too large", std::string((1 << 20) + 1, '#'), 0, "larger than 1 MB"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The list starts with one form so that a refused text can be seen to leave it alone: neither
    // cleared nor added to.
    std::vector<SCursorForm> forms = {SCursorForm{}};
    SCursorError error;
    EXPECT_FALSE(ParseCursorText(r.text, &forms, &error));
    EXPECT_EQ(error.line, r.line);
    EXPECT_EQ(error.message, r.message);
    EXPECT_EQ(forms.size(), 1u);  // untouched
  }
  // Ids 1 to 257 all differ, so the duplicate check stays quiet, and at about 1,090 bytes a sample
  // the text is near 280 KB, well below the 1 MB limit. That leaves the count as the only reason
  // to refuse.
  std::string many;
  for (int i = 1; i <= 257; ++i) many += Sample(i);
  SCursorError error;
  EXPECT_FALSE(ParseCursorText(many, nullptr, &error));
  EXPECT_EQ(error.message, "more than 256 cursors");
}

// Where the form has its drawn pixels, as one box (x0, y0, x1, y1 inclusive).
CRect DrawnBox(const SCursorForm& f) {
  // The box starts inside out, so the first drawn pixel sets all four sides. A form with nothing
  // drawn keeps left and top at 32 and right and bottom at -1.
  CRect box(kCursorSize, kCursorSize, -1, -1);
  for (int y = 0; y < kCursorSize; ++y)
    for (int x = 0; x < kCursorSize; ++x)
      if (CursorPixel(f, x, y) != '.') {
        box.left = std::min<int>(box.left, x);
        box.top = std::min<int>(box.top, y);
        box.right = std::max<int>(box.right, x);
        box.bottom = std::max<int>(box.bottom, y);
      }
  // Right and bottom are the last drawn pixels themselves, so the width in pixels is right - left
  // + 1.
  return box;
}

// Loads each black and white pair by number and compares the two pixel by pixel, so a change to
// one picture must be made in its partner as well.
TEST(Cursors, TheProgramFoldersCursorsHaveTheirFormsAndHotSpots) {
  // The resource folder is a setting shared by the whole test program, so a test sets it before it
  // loads anything by number.
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  struct Row {
    int black, white;
    int hotX, hotY;
    char atHot;  // the pixel under the hot spot of the black form
  };
  const Row rows[] = {
      {169, 1106, 12, 7, '#'},   // pointing hand: the finger's tip
      {170, 1105, 16, 15, '#'},  // bow-tie: where the triangles meet
      {168, 1103, 15, 25, '#'},  // triangle pointing down: its tip
      {167, 1102, 15, 16, '#'},  // crosshair: the crossing
  };
  for (const Row& r : rows) {
    // Names the black cursor's number in any failure below, since the checks are the same for each
    // pair.
    SCOPED_TRACE(r.black);
    HCURSOR black = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(r.black));
    HCURSOR white = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(r.white));
    ASSERT_NE(black, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(r.black)), black);  // one handle a number
    EXPECT_EQ(CursorId(black), 0);  // not a stock cursor
    SCursorForm b, w;
    ASSERT_TRUE(GetCursorForm(black, &b));
    ASSERT_TRUE(GetCursorForm(white, &w));
    EXPECT_EQ(b.hotX, r.hotX);
    EXPECT_EQ(b.hotY, r.hotY);
    EXPECT_EQ(w.hotX, r.hotX);
    EXPECT_EQ(w.hotY, r.hotY);
    EXPECT_EQ(CursorPixel(b, r.hotX, r.hotY), r.atHot);
    // The white form is the black one with the colours swapped.
    for (int y = 0; y < kCursorSize; ++y)
      for (int x = 0; x < kCursorSize; ++x) {
        const char pb = CursorPixel(b, x, y), pw = CursorPixel(w, x, y);
        // The pixel's place is added to the message because this check runs 1,024 times for a
        // pair.
        EXPECT_EQ(pw, pb == '#' ? 'o' : pb == 'o' ? '#' : pb) << x << "," << y;
      }
  }
  // The triangle's tip is its lowest pixel; the crosshair is symmetric about its spot.
  SCursorForm tri, cross;
  GetCursorForm(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(168)), &tri);
  GetCursorForm(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(167)), &cross);
  // Row 25 is also the triangle's hot spot row in the table above.
  EXPECT_EQ(DrawnBox(tri).bottom, 25);
  const CRect c = DrawnBox(cross);
  // For a shape centred on column 15 the sides are 15 - k and 15 + k, which add up to 30 whatever
  // the size k. The next check does the same for row 16.
  EXPECT_EQ(c.left + c.right, 2 * 15);
  EXPECT_EQ(c.top + c.bottom, 2 * 16);
  // A number that has no cursor gives null, not a stock shape in its place.
  EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(4242)), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(167)), nullptr);  // no instance: stock shapes only
  AfxSetResourceFolder("");
}

// Covers cursors from two other sources: a folder that has none, and masks handed over in memory.
TEST(Cursors, AFolderWithoutCursorsGivesNoneAndMadeCursorsKeepTheirMasks) {
  TempFolder folder;
  AfxSetResourceFolder(folder.Path().c_str());
  EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(167)), nullptr);
  AfxSetResourceFolder("");
  uint8_t andMask[kCursorMaskBytes], xorMask[kCursorMaskBytes];
  // The bytes within a mask all differ, and the XOR mask runs the other way, so exchanged masks or
  // bytes out of order would show in the comparison below.
  for (int i = 0; i < kCursorMaskBytes; ++i) {
    andMask[i] = static_cast<uint8_t>(i);
    xorMask[i] = static_cast<uint8_t>(255 - i);
  }
  // Only 32 by 32 is accepted, and here the size is the sole fault.
  EXPECT_EQ(CreateCursor(nullptr, 1, 2, 16, 16, andMask, xorMask), nullptr);
  // Here the size is right but hot spot x is 32, one past the last column, 31.
  EXPECT_EQ(CreateCursor(nullptr, 32, 2, 32, 32, andMask, xorMask), nullptr);
  HCURSOR made = CreateCursor(nullptr, 1, 2, 32, 32, andMask, xorMask);
  SCursorForm f;
  ASSERT_TRUE(GetCursorForm(made, &f));
  EXPECT_EQ(std::vector<uint8_t>(f.andMask, f.andMask + kCursorMaskBytes),
            std::vector<uint8_t>(andMask, andMask + kCursorMaskBytes));
  EXPECT_EQ(std::vector<uint8_t>(f.xorMask, f.xorMask + kCursorMaskBytes),
            std::vector<uint8_t>(xorMask, xorMask + kCursorMaskBytes));
  EXPECT_TRUE(DestroyCursor(made));
  // Once destroyed, the handle no longer leads to a form.
  EXPECT_FALSE(GetCursorForm(made, &f));
  // A stock cursor has a handle but no form to read.
  EXPECT_FALSE(GetCursorForm(LoadCursor(nullptr, IDC_CROSS), &f));
}

// Shared by the test and the window procedure below; null means the window leaves the choice to
// the default handling.
HCURSOR g_viewCursor = nullptr;
LRESULT SetsItsCursor(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETCURSOR && g_viewCursor) {
    SetCursor(g_viewCursor);
    // TRUE tells the system that the cursor is settled. Falling through to DefWindowProc would put
    // the class cursor back over it.
    return TRUE;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// Sends the same message twice to one window, first without and then with a cursor of its own.
TEST(Cursors, SetCursorMessageTakesTheClassCursorUnlessTheWindowSetsOne) {
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  HCURSOR hand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(169));
  ASSERT_NE(hand, nullptr);
  WNDCLASS wc{0, SetsItsCursor, LoadCursor(nullptr, IDC_CROSS), 0xFFFFFF, "VkCursorView"};
  RegisterClass(&wc);
  HWND h = CreateWindowEx(0, "VkCursorView", "view", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0, nullptr);
  struct Row {
    HCURSOR own;
    HCURSOR shown;
  };
  const Row rows[] = {{nullptr, LoadCursor(nullptr, IDC_CROSS)}, {hand, hand}};
  for (const Row& r : rows) {
    // Clears the cursor first, so a match cannot be left over from the row before.
    SetCursor(nullptr);
    g_viewCursor = r.own;
    // WPARAM is the window under the pointer; LPARAM holds the hit-test code in its low word and
    // the mouse message in its high word.
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), r.shown);
  }
  g_viewCursor = nullptr;
  DestroyWindow(h);
  AfxSetResourceFolder("");
}

// Parent and child have different class cursors, so the result shows whose was taken.
TEST(Cursors, AChildsClassCursorIsNotOverriddenByItsParents) {
  WNDCLASS frame{0, DefWindowProc, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFF, "VkCursorFrame"};
  WNDCLASS view{0, DefWindowProc, LoadCursor(nullptr, IDC_CROSS), 0xFFFFFF, "VkCursorChild"};
  RegisterClass(&frame);
  RegisterClass(&view);
  HWND top = CreateWindowEx(0, "VkCursorFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, 0, nullptr);
  HWND child = CreateWindowEx(0, "VkCursorChild", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, 1, nullptr);
  struct Row {
    HWND under;
    const char* shown;
  };
  // The parent's default handling is asked first but sets only its own cursor.
  const Row rows[] = {{child, IDC_CROSS}, {top, IDC_ARROW}};
  for (const Row& r : rows) {
    SetCursor(nullptr);
    SendMessage(r.under, WM_SETCURSOR, reinterpret_cast<WPARAM>(r.under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Loading the same stock shape again must give the same handle, which is why handles can be
    // compared here.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, r.shown));
  }
  // Destroying the frame takes its child with it.
  DestroyWindow(top);
}

}  // namespace
