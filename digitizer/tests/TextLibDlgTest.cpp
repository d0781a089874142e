// The text library and its two editing dialogs, headless: what they show without and
// with stored files, what OK, Open, Save and the "..." buttons store, and the fields
// the editing dialogs keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "digitizer/DigiGlobals.h"
#include "digitizer/DigitTextAttrDlg.h"
#include "digitizer/PieceNameDlg.h"
#include "digitizer/TextLibDlg.h"
#include "digitizer/TextLibFiles.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Print.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using uitest::DialogScript;

// The span only points into `s`, so the string has to outlive every use of it.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The members are destroyed in reverse order, so `library` goes before the folder its files live
// in. Tests that drive an editing dialog on its own leave `library` without a window.
class TextLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    // Kept before it is replaced, so that TearDown can put the old folder back for later tests in
    // the same process.
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_VEKTAB_RESOURCES);
    LoadOwnTexts(VK_VEKTAB_RESOURCES "/vektabstr.edt");
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  // The window goes first, while the texts and the resource folder it was built from are still in
  // place. A test may never have opened the library, hence the handle check.
  void TearDown() override {
    if (library.GetSafeHwnd() != nullptr) library.DestroyWindow();
    FreeOwnTexts();
    AfxSetResourceFolder(saved.GetString());
    MessageBoxHook::Reset();
  }
  // Opens the library modeless, so the test goes on beside it and TearDown closes it. The failed
  // Create is an EXPECT because an ASSERT cannot leave a function that returns a value.
  HWND Open() {
    EXPECT_TRUE(library.Create(nullptr));
    library.ShowWindow(SW_SHOWNORMAL);
    return library.GetSafeHwnd();
  }
  static CString Text(HWND dlg, int id) { return uitest::Text(dlg, id); }
  // Replaces the whole text of the edit at once; no key strokes and no focus are involved.
  static void Type(HWND dlg, int id, const std::string& text) { SetWindowText(GetDlgItem(dlg, id), text.c_str()); }
  static void Click(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }
  std::string Par(const char* name) const { return folder.Read(std::string("Par/") + name); }
  // Pictures land one level above the test program's folder.
  static std::string PngPath(const char* name) { return std::string(VK_TEST_PROGRAM_DIR) + "/../" + name; }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CString saved;
  CDigitTextLibDlg library;
};

// Key 1's text edit, key D's; name 0#'s edit, F#'s.
constexpr int kKey1 = 1109, kKeyD = 1046, kName0 = 1135, kName2 = 1088, kNameF = 1102;

// One run through the library's life: the defaults without files, texts longer than their fields,
// OK, Cancel, and a second library that can know the values only from the files.
TEST_F(TextLibraryTest, WithoutFilesItOpensEmptyAndOkStoresTypedTextsAndStaysOpen) {
  HWND h = Open();
  EXPECT_EQ(Text(h, kKey1), "");
  EXPECT_EQ(Text(h, kNameF), "");
  // The piece count starts at 1 when no file gives one.
  EXPECT_EQ(Text(h, 1168), "1");
  EXPECT_EQ(IsDlgButtonChecked(h, 1213), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_FALSE(library.IsSymmetricInput());
  EXPECT_EQ(Text(h, 1107), "Key 1:");
  EXPECT_EQ(Text(h, 1146), "0#:");
  EXPECT_EQ(Text(h, 1119), "...");
  uitest::PumpDialogs();
  EXPECT_TRUE(WriteWindowPng(h, PngPath("digitizer_text_library.png").c_str()));

  Type(h, kKey1, "FRONT");
  // Each long text overruns its field by design: 300 characters for a key text keep 255, 40 for a
  // piece name keep 31 and 70 for the fabric keep 63, which leaves a byte for the terminator each
  // time.
  Type(h, kKeyD, std::string(300, 'd'));
  Type(h, kName2, std::string(40, 'n'));
  Type(h, 1168, "abc");
  Type(h, 1147, std::string(70, 'f'));
  Type(h, 1148, "remark");
  Click(h, 1213);
  Click(h, 1214);
  EXPECT_TRUE(library.IsSymmetricInput());
  Click(h, IDOK);
  EXPECT_TRUE(IsWindowVisible(h));  // OK keeps the library open

  const std::string keys = Par("$$14602.par"), names = Par("$$14604.par");
  // 13 key records of 288 bytes make 3744. The names file is 16 records of 1194 bytes (19104), two
  // 32-bit numbers and two texts of 64 bytes, 19240 in all.
  ASSERT_EQ(keys.size(), 3744u);
  ASSERT_EQ(names.size(), 19240u);
  SKeyTexts k;
  ASSERT_EQ(ReadKeyTextsBytes(Span(keys), k), 0);
  EXPECT_EQ(TextRecordText(k.records[0]), "FRONT");
  // Only the text was typed; the other fields are those of a fresh record: first field 1, both
  // alignments 2, size 1.0.
  EXPECT_EQ(TextRecordI16(k.records[0], TextRecordField::kFirst), 1);
  EXPECT_EQ(TextRecordI16(k.records[0], TextRecordField::kHorzAlign), 2);
  EXPECT_EQ(TextRecordI16(k.records[0], TextRecordField::kVertAlign), 2);
  EXPECT_EQ(TextRecordF32(k.records[0], TextRecordField::kSize), 1.0f);
  // Records 0 to 8 are keys 1 to 9 and records 9 to 12 are keys A to D, so key D is the last one.
  EXPECT_EQ(TextRecordText(k.records[12]), std::string(255, 'd'));
  SPieceNames n;
  ASSERT_EQ(ReadPieceNamesBytes(Span(names), n), 0);
  EXPECT_EQ(PieceRecordName(n.records[2]), std::string(31, 'n'));
  EXPECT_EQ(PieceRecordTextSize(n.records[2]), 1.0f);
  EXPECT_EQ(n.count, 0);  // "abc" through atoi
  EXPECT_EQ(n.split, 1);
  EXPECT_EQ(n.fabric, std::string(63, 'f'));
  EXPECT_EQ(n.remark, "remark");

  // Cancel hides the library and stores nothing more; a new library reads it all back.
  Type(h, kKey1, "not stored");
  // The edit still holds "not stored" at this point, so unchanged bytes in the file show that
  // Cancel does not gather the edits.
  Click(h, IDCANCEL);
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(Par("$$14602.par"), keys);
  CDigitTextLibDlg again;
  ASSERT_TRUE(again.Create(nullptr));
  HWND a = again.GetSafeHwnd();
  EXPECT_EQ(Text(a, kKey1), "FRONT");
  EXPECT_EQ(Text(a, kName2), CString(std::string(31, 'n').c_str()));
  // The stored 0 wins over the 1 that a library without files shows.
  EXPECT_EQ(Text(a, 1168), "0");
  EXPECT_EQ(IsDlgButtonChecked(a, 1213), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Text(a, 1148), "remark");
  EXPECT_FALSE(again.IsSymmetricInput());  // the switch is not stored
  // TearDown looks after `library` only, so this second window is closed here.
  again.DestroyWindow();
}

// An edit's text reaches its record through the library's OK, not while typing. The "..." button
// therefore opens on key 2's empty record, and the dialog's OK then writes both the record and the
// edit over what was typed.
TEST_F(TextLibraryTest, TheKeyDialogShowsTheRecordNotTheUntakenEditAndItsOkReplacesTheEdit) {
  HWND h = Open();
  Type(h, 1110, "typed, not taken");  // key 2
  // The steps are queued before the clicks, one for each dialog in the order of the three clicks
  // below: key 2's attributes, name F#, name 0#. Each step ends by closing its dialog.
  DialogScript script;
  script.Then([&](HWND attr) {
    EXPECT_EQ(Text(attr, 1089), "");
    EXPECT_EQ(Text(attr, 1096), "1.00");
    EXPECT_EQ(IsDlgButtonChecked(attr, 1083), static_cast<UINT>(BST_CHECKED));  // centre
    EXPECT_EQ(IsDlgButtonChecked(attr, 1085), static_cast<UINT>(BST_CHECKED));  // middle
    EXPECT_EQ(Text(attr, 1082), "Left");
    EXPECT_EQ(Text(attr, 1084), "Top");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(attr, 1097)));  // one size edit
    uitest::PumpDialogs();
    EXPECT_TRUE(WriteWindowPng(attr, PngPath("digitizer_text_attributes.png").c_str()));
    Type(attr, 1089, "BACK");
    // Direction and horizontal alignment are changed, the vertical one is left alone, so the
    // record must end with 1, 1 and still 2.
    uitest::Click(GetDlgItem(attr, 1080));  // vertical
    uitest::Click(GetDlgItem(attr, 1082));  // left
    Type(attr, 1096, "2.5");
    Type(attr, 1099, "15");
    uitest::Click(GetDlgItem(attr, IDOK));
  });
  script.Then([&](HWND name) {
    EXPECT_EQ(Text(name, 1171), "1.00");
    uitest::PumpDialogs();
    EXPECT_TRUE(WriteWindowPng(name, PngPath("digitizer_piece_name.png").c_str()));
    Type(name, 1051, "SLEEVE");
    Type(name, 1171, "0.75");
    uitest::Click(GetDlgItem(name, IDOK));
  });
  script.Then([&](HWND name) {  // a cancelled edit changes nothing
    Type(name, 1051, "dropped");
    uitest::Click(GetDlgItem(name, IDCANCEL));
  });
  // The buttons belong to key 2, name F# and name 0#, in this order.
  Click(h, 1120);
  Click(h, 1167);
  Click(h, 1152);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Text(h, 1110), "BACK");
  EXPECT_EQ(Text(h, kNameF), "SLEEVE");
  EXPECT_EQ(Text(h, kName0), "");
  // Index 1 is key 2. The library's own OK was never clicked: the editing dialog's OK changes the
  // record in memory at once.
  const TextRecord& r = library.m_keys[1];
  EXPECT_EQ(TextRecordI16(r, TextRecordField::kDirection), 1);
  EXPECT_EQ(TextRecordI16(r, TextRecordField::kHorzAlign), 1);
  EXPECT_EQ(TextRecordI16(r, TextRecordField::kVertAlign), 2);
  EXPECT_EQ(TextRecordF32(r, TextRecordField::kSize), 2.5f);
  EXPECT_EQ(TextRecordF32(r, TextRecordField::kLean), 15.0f);
  EXPECT_EQ(PieceRecordTextSize(library.m_pieces[15]), 0.75f);
  // The whole record is compared, so the cancelled edit may not have touched any byte of it, not
  // just the name.
  EXPECT_EQ(library.m_pieces[0], NewPieceRecord());
}

// Fills bytes that no edit shows, sends the file through the library and compares whole files,
// then tries a source that is missing and a target that cannot be made.
TEST_F(TextLibraryTest, DigitTextFilesOpenAndSaveByteForByteAndAnUnreadableOneEmptiesTheTexts) {
  SDigitText lib;
  for (int k = 0; k < kKeyTextCount; ++k) {
    SetTextRecordText(lib.keys[k], "K" + std::to_string(k));
    // The values run from 0x40 to 0x4C and are never zero, so a record rebuilt from its visible
    // fields alone would differ from the source.
    lib.keys[k][20] = static_cast<uint8_t>(0x40 + k);  // bytes no dialog shows
  }
  for (int p = 0; p < kPieceNameCount; ++p) {
    SetPieceRecordName(lib.pieces[p], "P" + std::to_string(p));
    lib.pieces[p][1000] = static_cast<uint8_t>(p + 1);
  }
  lib.fabric = "Cotton";
  lib.remark = "spring";
  const std::string source = folder / "Text/source.dwz", copy = folder / "Text/copy.dwz";
  // Written without the dialog, so the later comparison does not test the library against its own
  // output.
  ASSERT_EQ(SaveDigitText(source.c_str(), lib), 0);
  HWND h = Open();
  library.OpenFile(source.c_str());
  EXPECT_EQ(Text(h, kKeyD), "K12");
  EXPECT_EQ(Text(h, kNameF), "P15");
  EXPECT_EQ(Text(h, 1147), "Cotton");
  // Saving gathers the edits into the records that OpenFile loaded; equal files mean that the
  // hidden bytes 20 and 1000 came through as well.
  library.SaveFile(copy.c_str());
  EXPECT_EQ(folder.Read("Text/copy.dwz"), folder.Read("Text/source.dwz"));
  // 3744 bytes of keys, 19104 of piece names and two 64-byte texts.
  EXPECT_EQ(folder.Read("Text/copy.dwz").size(), 22976u);
  // Save ran OK too.
  EXPECT_EQ(Par("$$14602.par"), folder.Read("Text/source.dwz").substr(0, 3744));

  // A file that cannot be read: every key text and piece name empty, fabric and remark kept.
  library.OpenFile((folder / "Text/missing.dwz").c_str());
  EXPECT_EQ(Text(h, kKey1), "");
  EXPECT_EQ(Text(h, kName0), "");
  EXPECT_EQ(Text(h, 1147), "Cotton");
  EXPECT_EQ(Text(h, 1148), "spring");
  // The records become all zero bytes, not fresh ones: a fresh record has 1 in its first field and
  // size 1.0.
  EXPECT_EQ(library.m_keys[0], TextRecord{});

  // Save to a path that cannot be made: no digit text file, both parameter files.
  std::remove((folder / "Par/$$14602.par").c_str());
  // The save above already wrote both parameter files; with them removed, their presence below can
  // only come from the next save.
  std::remove((folder / "Par/$$14604.par").c_str());
  Type(h, kKey1, "still stored");
  library.SaveFile((folder / "no/such/folder/lib.dwz").c_str());
  EXPECT_FALSE(folder.Has("no/such/folder/lib.dwz"));
  EXPECT_EQ(Par("$$14602.par").size(), 3744u);
  EXPECT_EQ(Par("$$14604.par").size(), 19240u);
  // The first key's text begins at byte 32 of its record, and "still stored" has 12 characters.
  EXPECT_EQ(Par("$$14602.par").substr(32, 12), "still stored");
}

// Runs the attribute dialog alone on a prepared record, once for each row, and changes only the
// rotation and the text.
TEST_F(TextLibraryTest, TheTextDialogStoresWhatItShowsInTheRecordsFields) {
  // The first values go into the record or the edits, the buttons are those expected on opening,
  // and the stored values those expected after OK. Row one: alignment 0 shows as buttons 1087 and
  // 1086 and comes back as 3, though neither was clicked. Row three: direction 7 shows as vertical
  // and comes back as 1, and the rotation "abc" becomes 0.
  struct Case {
    const char* what;
    int16_t direction, horz, vert;
    const char* rotation;
    std::string text;
    int horzButton, vertButton;  // checked on opening
    int16_t storedDirection, storedHorz, storedVert;
    float storedRotation;
    size_t storedLength;
  } cases[] = {
      {"alignment 0 opens as right, stored 3", 0, 0, 0, "12.5", "a", 1087, 1086, 0, 3, 3, 12.5f, 1},
      {"empty rotation stored 0", 1, 1, 1, "", "b", 1082, 1084, 1, 1, 1, 0.0f, 1},
      {"300 characters stored 255", 7, 2, 2, "abc", std::string(300, 'x'), 1083, 1085, 1, 2, 2, 0.0f, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDigitTextAttrDlg d;
    SetTextRecordI16(d.m_record, TextRecordField::kDirection, c.direction);
    SetTextRecordI16(d.m_record, TextRecordField::kHorzAlign, c.horz);
    SetTextRecordI16(d.m_record, TextRecordField::kVertAlign, c.vert);
    d.m_record[24] = 0x5A;  // outside the dialog's fields
    DialogScript script;
    script.Then([&](HWND h) {
      EXPECT_EQ(IsDlgButtonChecked(h, c.horzButton), static_cast<UINT>(BST_CHECKED));
      EXPECT_EQ(IsDlgButtonChecked(h, c.vertButton), static_cast<UINT>(BST_CHECKED));
      // Any direction other than 0 counts as vertical.
      EXPECT_EQ(IsDlgButtonChecked(h, c.direction == 0 ? 1095 : 1080), static_cast<UINT>(BST_CHECKED));
      Type(h, 1098, c.rotation);
      Type(h, 1089, c.text);
      uitest::Click(GetDlgItem(h, IDOK));
    });
    // DoModal returns only after the dialog closes, so the script with the OK click has to be set
    // up before it.
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(TextRecordI16(d.m_record, TextRecordField::kDirection), c.storedDirection);
    EXPECT_EQ(TextRecordI16(d.m_record, TextRecordField::kHorzAlign), c.storedHorz);
    EXPECT_EQ(TextRecordI16(d.m_record, TextRecordField::kVertAlign), c.storedVert);
    EXPECT_EQ(TextRecordF32(d.m_record, TextRecordField::kRotation), c.storedRotation);
    EXPECT_EQ(TextRecordText(d.m_record).size(), c.storedLength);
    EXPECT_EQ(d.m_record[24], 0x5A);
    EXPECT_EQ(TextRecordI16(d.m_record, TextRecordField::kFirst), 1);
  }
}

TEST_F(TextLibraryTest, ThePieceNameDialogKeepsEveryByteButTheNameAndTheTextSize) {
  CPieceNameDlg d;
  // As 7 is odd, any 256 bytes in a row all differ (byte 0 is 3, byte 36 is 255, byte 37 wraps to
  // 6), so moved bytes show up as well as cleared ones.
  for (size_t i = 0; i < kPieceRecordSize; ++i) d.m_record[i] = static_cast<uint8_t>(i * 7 + 3);
  SetPieceRecordName(d.m_record, "old");
  // Copied after the name is set, so the comparison sees only what the dialog did.
  const PieceRecord before = d.m_record;
  DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_EQ(Text(h, 1051), "old");
    Type(h, 1051, std::string(40, 'N'));
    Type(h, 1171, "");
    uitest::Click(GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(PieceRecordName(d.m_record), std::string(31, 'N'));
  EXPECT_EQ(PieceRecordTextSize(d.m_record), 0.0f);  // an empty size
  for (size_t i = 0; i < kPieceRecordSize; ++i) {
    // The two fields the dialog may write: the name in bytes 36 to 67 and the text size, a float,
    // in bytes 486 to 489.
    if ((i >= 36 && i < 68) || (i >= 486 && i < 490)) continue;
    EXPECT_EQ(d.m_record[i], before[i]) << i;
  }
}

// Prints through a private CUPS server and reads the text back out of the PDF, first with a
// cancelled print dialog that must leave no job.
TEST_F(TextLibraryTest, PrintListsTheShownKeyTextsAndPieceNamesOnOnePage) {
  if (access(cupstest::kCupsd, X_OK) != 0) GTEST_SKIP() << cupstest::kCupsd << " is not installed (cups-daemon)";
  if (access("/usr/bin/pdftotext", X_OK) != 0) GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  PrintDialogHook::Reset();
  HWND h = Open();
  Type(h, kKey1, "FRONT");
  Type(h, kKeyD, "HEM");
  Type(h, kNameF, "SLEEVE");
  // The answer is queued before the click that brings up the print dialog.
  PrintDialogHook::PushCancel();
  Click(h, 6);
  EXPECT_TRUE(cupsd.Jobs().empty());
  PrintDialogHook::PushPrinter("Paper", 1);
  Click(h, 6);
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "textlib");
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  // rfind with position 0 can match only at the start, so this asks whether the data begins with
  // the PDF mark.
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::string file = folder / "textlib.pdf";
  cupstest::WriteFile(file, pdf);
  ASSERT_EQ(std::system(("/usr/bin/pdftotext -layout '" + file + "' '" + file + ".txt'").c_str()), 0);
  const std::string text = cupstest::ReadFile(file + ".txt");
  // Titles and lines in their order; the edits' texts, though nothing was stored.
  size_t at = 0;
  // Each search starts behind the previous hit. That checks the order and also tells the two lists
  // apart: the first "9#" is a key, the second one a piece name.
  for (const char* line : {"Key texts", "1# FRONT", "2#", "9#", "A#", "D# HEM", "Attribute texts", "0#", "9#", "E#",
                           "F# SLEEVE"}) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << " in\n" << text;
    at = found + 1;
  }
  // pdftotext ends a page with a form feed, so a second one would mean a second page.
  EXPECT_EQ(text.find("\f", text.find('\f') + 1), std::string::npos) << "one page";
  EXPECT_FALSE(folder.Has("Par/$$14602.par"));
  // Only a picture to look at: it is made where the tool exists, and its result is not checked.
  if (access("/usr/bin/pdftoppm", X_OK) == 0)
    std::system(("/usr/bin/pdftoppm -png -r 40 -singlefile '" + file + "' '" + PngPath("digitizer_text_library_print") + "'").c_str());
}

}  // namespace
