// The layout file: a layout written and opened again in a new window (added pattern,
// placed pieces mirrored and turned, a plot's strokes), the tail of an empty layout,
// what the style keeps across a layout save, Save and Save As of the layout
// document, and the reader's answer to damaged counts and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "layout/BrowView.h"
#include "layout/LayoutFile.h"
#include "layout/tests/LayoutWindowKit.h"
#include "layout/VintDoc.h"
#include "layout/VintView.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "studio/StyleFile.h"

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The style's pattern file as its own save writes it.
std::vector<uint8_t> PatternBytes(CStyleFile& style) {
  CFileStream stream;
  EXPECT_TRUE(stream.OpenMemory());
  EXPECT_EQ(style.Write(stream), 0);
  const auto bytes = stream.Writer()->Bytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class LayoutFileTest : public LayoutWindowKit {
 protected:
  // A layout of the sample with the sample added again, a plot and four placed pieces,
  // written to `path`; the bytes of its pattern section in *pattern.
  void WriteFullLayout(CVintView* view, const std::string& plot, const std::string& path,
                       size_t* pattern) {
    std::ofstream(plot, std::ios::binary) << "IN;SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;";
    const int styleColumns = view->GetBrowView()->GetListCount();
    ASSERT_EQ(view->AddPatternFile(SamplePath("Skirt.pac").c_str()), 0);
    const int patternColumns = view->GetBrowView()->GetListCount();
    ASSERT_EQ(view->AddPatternFile(plot.c_str()), 0);
    Place(view, 0, 0, 0, 0, {60, 50});
    Place(view, 1, 0, 2, 0, {150, 60});
    Place(view, styleColumns, 0, 0, 90, {250, 70});
    Place(view, patternColumns, 0, 1, 30, {330, 40});
    ASSERT_TRUE(view->WriteLayoutFile(path.c_str()));
    *pattern = PatternBytes(*view->GetStyle()).size();
  }
};

void ExpectSamePlaced(const CLayoutPiece& a, const CLayoutPiece& b) {
  EXPECT_EQ(a.m_sourceColumn, b.m_sourceColumn);
  EXPECT_EQ(a.m_sourcePosition, b.m_sourcePosition);
  EXPECT_EQ(a.m_flip1, b.m_flip1);
  EXPECT_EQ(a.m_flip2, b.m_flip2);
  EXPECT_EQ(a.m_style != nullptr, b.m_style != nullptr);
  const float tolerance = 1e-3f;
  EXPECT_NEAR(a.m_refLine.x1, b.m_refLine.x1, tolerance);
  EXPECT_NEAR(a.m_refLine.y1, b.m_refLine.y1, tolerance);
  EXPECT_NEAR(a.m_refLine.x2, b.m_refLine.x2, tolerance);
  EXPECT_NEAR(a.m_refLine.y2, b.m_refLine.y2, tolerance);
  CBoundBox boxA = a.m_box, boxB = b.m_box;
  const_cast<CLayoutPiece&>(a).GetBoundingBox(boxA);
  const_cast<CLayoutPiece&>(b).GetBoundingBox(boxB);
  EXPECT_NEAR(boxA.xmin, boxB.xmin, tolerance);
  EXPECT_NEAR(boxA.ymin, boxB.ymin, tolerance);
  EXPECT_NEAR(boxA.xmax, boxB.xmax, tolerance);
  EXPECT_NEAR(boxA.ymax, boxB.ymax, tolerance);
  ASSERT_EQ(a.GetShapeCount(), b.GetShapeCount());
}

// One added pattern, one added plot and four placed pieces (one mirrored, one
// turned, one from the added pattern, one from the plot) come back in the same
// places and directions; the file written from the reopened layout is the same file.
TEST_F(LayoutFileTest, LayoutReopensEqualAndWritesTheSameBytes) {
  const std::string plot = Path("outline.plt");
  std::ofstream(plot, std::ios::binary) << "IN;SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;PU;";
  CVintView* view = OpenLayout(SamplePath("Skirt.pac"), false);
  ASSERT_NE(view, nullptr);
  const int styleColumns = view->GetBrowView()->GetListCount();
  ASSERT_GE(styleColumns, 2);
  ASSERT_EQ(view->AddPatternFile(SamplePath("Skirt.pac").c_str()), 0);
  const int patternColumns = view->GetBrowView()->GetListCount();
  ASSERT_EQ(view->AddPatternFile(plot.c_str()), 0);
  ASSERT_EQ(view->GetBrowView()->GetListCount(), patternColumns + 1);
  Place(view, 0, 0, 0, 0, {60, 50});
  Place(view, 1, 0, 2, 0, {150, 60});
  Place(view, styleColumns, 0, 0, 90, {250, 70});
  Place(view, patternColumns, 0, 1, 30, {330, 40});
  ASSERT_EQ(view->GetPlacedCount(), 4);
  view->m_layerChoices.GetAt(0)->m_chosen.RemoveAt(0, 1);

  CStyleFile* style = view->GetStyle();
  const CString stylePath = style->GetPath();
  const std::string first = Path("layout.out");
  ASSERT_TRUE(view->WriteLayoutFile(first.c_str()));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  // The style keeps its own file: a later pattern save does not go into the layout.
  EXPECT_EQ(style->GetPath(), stylePath);

  CVintView* again = OpenLayout(first, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetAddedPatternCount(), 2);
  EXPECT_EQ(again->GetAddedPlot(0), nullptr);
  ASSERT_NE(again->GetAddedPlot(1), nullptr);
  EXPECT_EQ(again->GetBrowView()->GetListCount(), patternColumns + 1);
  ASSERT_EQ(again->GetPlacedCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectSamePlaced(*view->GetPlacedAt(i), *again->GetPlacedAt(i));
    // The source is on the sheet, so the strip no longer offers it.
    const CLayoutPiece* placed = again->GetPlacedAt(i);
    EXPECT_EQ(again->GetBrowView()->GetPiece(placed->m_sourceColumn, placed->m_sourcePosition)->m_available, 0);
  }
  ASSERT_EQ(again->m_layerChoices.GetCount(), 3);
  EXPECT_EQ(again->m_layerChoices.GetAt(0)->m_pattern, again->GetStyle());
  EXPECT_EQ(again->m_layerChoices.GetAt(2)->m_pattern, again->GetAddedPattern(1));
  EXPECT_EQ(again->m_layerChoices.GetAt(0)->m_chosen.GetSize(), view->m_layerChoices.GetAt(0)->m_chosen.GetSize());

  const std::string second = Path("again.out");
  ASSERT_TRUE(again->WriteLayoutFile(second.c_str()));
  EXPECT_EQ(FileBytes(first), FileBytes(second));
}

// An empty layout: the pattern file, then the counts 0, 0, 1 and the style's entry.
TEST_F(LayoutFileTest, EmptyLayoutIsThePatternFileAndThreeCounts) {
  CVintView* view = OpenLayout(SamplePath("Skirt.pac"), false);
  ASSERT_NE(view, nullptr);
  const std::string path = Path("empty.out");
  ASSERT_TRUE(view->WriteLayoutFile(path.c_str()));
  const std::vector<uint8_t> pattern = PatternBytes(*view->GetStyle());
  const std::vector<uint8_t> file = FileBytes(path);
  ASSERT_GT(file.size(), pattern.size());
  EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), file.begin()));
  std::vector<uint8_t> tail(file.begin() + static_cast<long>(pattern.size()), file.end());
  const uint8_t counts[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_GE(tail.size(), sizeof counts);
  EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), tail.begin()));
  // The style's entry: its name, then its present and chosen numbers.
  const CLayerChoice* choice = view->m_layerChoices.GetAt(0);
  const size_t name = static_cast<size_t>(choice->m_name.GetLength());
  EXPECT_EQ(tail.size(), sizeof counts + 4 + name + 1 + 4 + 4 * static_cast<size_t>(choice->m_present.GetSize()) + 4 +
                             4 * static_cast<size_t>(choice->m_chosen.GetSize()));
  EXPECT_EQ(tail[sizeof counts + 4 + name], 0);
}

// Save writes a layout path (any case of ".out") again; Save As by the chosen name's
// extension; a write that fails says so and keeps the file that was there.
TEST_F(LayoutFileTest, SaveAndSaveAsOfTheLayoutDocument) {
  CVintView* view = OpenLayout(SamplePath("Skirt.pac"), false);
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<CVintDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  CStyleFile* style = view->GetStyle();
  const CString stylePath = style->GetPath();

  const std::string upper = Path("LAYOUT.OUT");
  doc->SetPathName(upper.c_str(), FALSE);
  doc->OnFileSave();
  EXPECT_TRUE(std::filesystem::exists(upper));
  EXPECT_EQ(style->GetPath(), stylePath);

  // A document of a pattern path asks for a name first.
  const std::string chosen = Path("chosen.out");
  doc->SetPathName(SamplePath("Skirt.pac").c_str(), FALSE);
  CommonDialogHook::PushFiles({CString(chosen.c_str())});
  doc->OnFileSave();
  EXPECT_TRUE(std::filesystem::exists(chosen));
  EXPECT_EQ(std::string(doc->GetPathName().GetString()), chosen);
  EXPECT_EQ(style->GetPath(), stylePath);

  // Save As a pattern file: the style takes that path.
  const std::string pattern = Path("copy.pac");
  CommonDialogHook::PushFiles({CString(pattern.c_str())});
  doc->OnFileSaveAs();
  EXPECT_EQ(FileBytes(pattern), PatternBytes(*style));
  EXPECT_EQ(std::string(style->GetPath().GetString()), pattern);

  // Cancel changes nothing.
  CommonDialogHook::PushCancel();
  doc->OnFileSaveAs();
  EXPECT_EQ(std::string(doc->GetPathName().GetString()), pattern);

  // A folder that is not there: said, and false.
  MessageBoxHook::Reset();
  EXPECT_FALSE(view->WriteLayoutFile(Path("none/x.out").c_str()));
  EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find(" failed to open"), std::string::npos);
  // A file in the way that cannot be replaced keeps what it held.
  const std::vector<uint8_t> before = FileBytes(upper);
  std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool written = view->WriteLayoutFile(upper.c_str());
  std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all);
  if (::geteuid() != 0) {
    EXPECT_FALSE(written);
    EXPECT_EQ(FileBytes(upper), before);
  }
  // A name taken by a folder: the whole file is written beside it and cannot take
  // its place; said, and nothing of it is left behind.
  const std::string taken = Path("taken.out");
  std::filesystem::create_directory(taken);
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(m_folder.Path()), std::filesystem::directory_iterator());
  };
  const auto count = entries();
  MessageBoxHook::Reset();
  EXPECT_FALSE(view->WriteLayoutFile(taken.c_str()));
  EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find(" failed to open"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  EXPECT_EQ(entries(), count);
}

// ---- damaged layout files

// Every cut of a layout file behind its pattern section, and a stride of cuts
// inside it, is refused and gives nothing; so are flipped counts and a piece's
// scale turned to NaN. The one cut the format cannot tell from a whole file is the
// one right before the plot strokes (a layout without plots ends there).
TEST_F(LayoutFileTest, EveryCutAndFlippedCountIsRefusedWhole) {
  CVintView* view = OpenLayout(SamplePath("Skirt.pac"), false);
  ASSERT_NE(view, nullptr);
  const std::string path = Path("full.out");
  size_t pattern = 0;
  WriteFullLayout(view, Path("outline.plt"), path, &pattern);
  const std::vector<uint8_t> file = FileBytes(path);
  ASSERT_GT(file.size(), pattern + 1000);

  const auto read = [&](const std::vector<uint8_t>& bytes, LayoutFileSections& out, CReadError* error) {
    CFileStream stream;
    EXPECT_TRUE(stream.OpenBytes(bytes.data(), bytes.size()));
    const LayoutFileDamage damage = ReadLayoutFile(stream, out);
    *error = stream.LastReadError();
    return damage;
  };
  LayoutFileSections whole;
  CReadError error;
  ASSERT_EQ(read(file, whole, &error), LayoutFileDamage::kNone);
  ASSERT_EQ(whole.patterns.size(), 2u);
  ASSERT_EQ(whole.pieces.size(), 4u);
  ASSERT_EQ(whole.imports.size(), 1u);

  // The first placed-piece record, found by its bytes behind the pattern section.
  std::vector<uint8_t> piece(PlacedPieceRecord::kBytes);
  PackPlacedPieceRecord(whole.pieces[0], piece.data());
  const auto found = std::search(file.begin() + static_cast<long>(pattern), file.end(), piece.begin(), piece.end());
  ASSERT_NE(found, file.end());
  const size_t firstPiece = static_cast<size_t>(found - file.begin());

  // Cuts a stride apart inside the patterns (each read parses them again), every
  // cut from the piece count on.
  std::vector<size_t> readAsWhole, unnamed;
  for (size_t cut = 0; cut < file.size(); cut += cut + 4 < firstPiece ? 37 : 1) {
    const std::vector<uint8_t> bytes(file.begin(), file.begin() + static_cast<long>(cut));
    LayoutFileSections out;
    if (read(bytes, out, &error) == LayoutFileDamage::kNone) {
      readAsWhole.push_back(cut);
      continue;
    }
    SCOPED_TRACE(cut);
    // Nothing of a damaged file is taken, and the error says where it stopped.
    EXPECT_TRUE(out.patterns.empty() && out.pieces.empty() && out.choices.empty() && out.imports.empty());
    EXPECT_FALSE(error.Ok());
    EXPECT_LE(error.offset, cut);
    if (error.field[0] == 0) unnamed.push_back(cut);
  }
  ASSERT_EQ(readAsWhole.size(), 1u);
  const size_t beforePlots = readAsWhole[0];
  // The layout's own counts and records are named in the error (the pattern and
  // stroke readers name what they can).
  for (size_t cut : unnamed) EXPECT_FALSE(cut + 4 >= firstPiece && cut <= beforePlots) << cut;
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<long>(beforePlots),
                                 file.begin() + static_cast<long>(beforePlots) + 4),
            (std::vector<uint8_t>{1, 0, 0, 0}));

  // Flipped bytes: the added pattern count, a piece's scale, the choice count.
  struct Flip {
    const char* name;
    size_t at;
    std::vector<uint8_t> bytes;
    const char* field;
  };
  constexpr size_t kScaleAt = 4 + 4 + 1 + 1;  // after the column, the position and the flips
  const float nan = std::nanf("");
  std::vector<uint8_t> nanBytes(4);
  std::memcpy(nanBytes.data(), &nan, 4);
  const Flip flips[] = {
      {"added pattern count 3", pattern, {3, 0, 0, 0}, ""},
      {"added pattern count -1", pattern, {0xff, 0xff, 0xff, 0xff}, "added patterns"},
      {"piece count 40", firstPiece - 4, {40, 0, 0, 0}, ""},
      {"a piece's scale NaN", firstPiece + kScaleAt, nanBytes, "placed-piece record"},
      {"choice count 9", firstPiece + 4 * PlacedPieceRecord::kBytes, {9, 0, 0, 0}, "layer choices"},
      {"plot count 2", beforePlots, {2, 0, 0, 0}, ""},
  };
  for (const Flip& flip : flips) {
    SCOPED_TRACE(flip.name);
    std::vector<uint8_t> bytes = file;
    std::copy(flip.bytes.begin(), flip.bytes.end(), bytes.begin() + static_cast<long>(flip.at));
    LayoutFileSections out;
    EXPECT_NE(read(bytes, out, &error), LayoutFileDamage::kNone);
    EXPECT_TRUE(out.patterns.empty() && out.pieces.empty() && out.choices.empty());
    if (*flip.field != 0) EXPECT_STREQ(error.field, flip.field);
  }
}

// Opened in a layout window, a damaged layout file says where it is damaged and
// changes nothing the window shows: no added pattern, no piece, the strip's own
// layer choices; and Save then asks for a name instead of writing over the file.
TEST_F(LayoutFileTest, ADamagedLayoutOpensNothingAndIsNotSavedOver) {
  CVintView* view = OpenLayout(SamplePath("Skirt.pac"), false);
  ASSERT_NE(view, nullptr);
  const int ownColumns = view->GetBrowView()->GetListCount();
  const int ownChoices = view->m_layerChoices.GetCount();
  const std::string path = Path("full.out");
  size_t pattern = 0;
  WriteFullLayout(view, Path("outline.plt"), path, &pattern);
  const std::vector<uint8_t> file = FileBytes(path);
  const size_t cuts[] = {pattern + 2, pattern + (file.size() - pattern) / 3, file.size() - 20, file.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    const std::string damaged = Path("damaged.out");
    std::ofstream(damaged, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(cut));
    MessageBoxHook::Reset();
    CVintView* again = OpenLayout(damaged, true);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
    const std::string told = MessageBoxHook::LastText().GetString();
    EXPECT_EQ(told.rfind(damaged + "\nis damaged and was not opened:\n", 0), 0u) << told;
    EXPECT_NE(told.find(" at offset 0x"), std::string::npos) << told;
    EXPECT_EQ(again->GetAddedPatternCount(), 0);
    EXPECT_EQ(again->GetPlacedCount(), 0);
    EXPECT_EQ(again->GetBrowView()->GetListCount(), ownColumns);
    EXPECT_EQ(again->m_layerChoices.GetCount(), ownChoices);
    auto* doc = dynamic_cast<CVintDoc*>(again->GetDocument());
    ASSERT_NE(doc, nullptr);
    CommonDialogHook::PushCancel();
    doc->OnFileSave();
    EXPECT_EQ(FileBytes(damaged).size(), cut);
  }
}

// ---- the reader alone, over bytes

struct Bytes {
  std::vector<uint8_t> data;
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& Raw(const void* p, size_t n) {
    data.insert(data.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return *this;
  }
  Bytes& Record(float scale = 1.0f, float x = 1.0f) {
    PlacedPieceRecord r;
    r.scale = scale;
    r.line1 = r.line2 = {x, 0, x, 1};
    uint8_t b[PlacedPieceRecord::kBytes];
    PackPlacedPieceRecord(r, b);
    return Raw(b, sizeof b);
  }
  Bytes& Choice(const char* name, int32_t present, int32_t chosen) {
    I32(static_cast<int32_t>(std::strlen(name))).Raw(name, std::strlen(name) + 1);
    I32(present);
    for (int32_t i = 1; i <= present; ++i) I32(i);
    I32(chosen);
    for (int32_t i = 1; i <= chosen; ++i) I32(i);
    return *this;
  }
};

TEST(LayoutFileReaderTest, DamagedSectionsAreRefusedWhole) {
  const float nan = std::nanf("");
  struct Row {
    const char* name;
    Bytes bytes;
    LayoutFileDamage damage;
    const char* field;  // where the stream's error says it stopped
    size_t pieces;
    size_t choices;
  };
  const Row rows[] = {
      {"whole, no plot strokes", Bytes().I32(0).I32(2).Record().Record().I32(1).Choice("Skirt", 2, 1),
       LayoutFileDamage::kNone, "", 2, 1},
      {"negative present count: none", Bytes().I32(0).I32(0).I32(1).Choice("A", -5, 0), LayoutFileDamage::kNone, "", 0,
       1},
      {"pattern count past the bytes", Bytes().I32(0x7fffffff), LayoutFileDamage::kAddedPatterns, "added patterns", 0,
       0},
      {"negative pattern count", Bytes().I32(-1), LayoutFileDamage::kAddedPatterns, "added patterns", 0, 0},
      {"piece count past the bytes", Bytes().I32(0).I32(3).Record().Record(), LayoutFileDamage::kPieces,
       "placed pieces", 0, 0},
      {"piece count that overflows", Bytes().I32(0).I32(0x7fffffff).Record(), LayoutFileDamage::kPieces,
       "placed pieces", 0, 0},
      {"a record without numbers", Bytes().I32(0).I32(3).Record().Record(nan).Record().I32(1).Choice("A", 0, 0),
       LayoutFileDamage::kPieces, "placed-piece record", 0, 0},
      {"an endless line", Bytes().I32(0).I32(1).Record(1.0f, INFINITY).I32(1).Choice("A", 0, 0),
       LayoutFileDamage::kPieces, "placed-piece record", 0, 0},
      {"more choices than patterns", Bytes().I32(0).I32(0).I32(2).Choice("A", 0, 0).Choice("B", 0, 0),
       LayoutFileDamage::kChoices, "layer choices", 0, 0},
      {"name past the bytes", Bytes().I32(0).I32(0).I32(1).I32(1000).Raw("Ab", 3).I32(0).I32(0),
       LayoutFileDamage::kChoices, "choice name length", 0, 0},
      {"negative name length", Bytes().I32(0).I32(0).I32(1).I32(-7).I32(0).I32(0).I32(0), LayoutFileDamage::kChoices,
       "choice name length", 0, 0},
      {"chosen count past the bytes", Bytes().I32(0).I32(0).I32(1).I32(1).Raw("A", 2).I32(0).I32(400000000),
       LayoutFileDamage::kChoices, "chosen pieces", 0, 0},
      {"plot strokes without a pattern", Bytes().I32(0).I32(0).I32(1).Choice("A", 0, 0).I32(1).I32(200).I32(1).I32(0),
       LayoutFileDamage::kImports, "plots", 0, 0},
      {"file ends in the middle of a count", Bytes().I32(0).I32(0).Raw("\1\0", 2), LayoutFileDamage::kChoices,
       "layer choices", 0, 0},
      {"bytes after the last section", Bytes().I32(0).I32(0).I32(1).Choice("A", 0, 0).I32(0).I32(1).Raw("\7", 1),
       LayoutFileDamage::kTrailingBytes, "bytes after the plot strokes", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CFileStream stream;
    ASSERT_TRUE(stream.OpenBytes(row.bytes.data.data(), row.bytes.data.size()));
    LayoutFileSections file;
    EXPECT_EQ(ReadLayoutSections(stream, file), row.damage);
    EXPECT_STREQ(stream.LastReadError().field, row.field);
    EXPECT_EQ(file.pieces.size(), row.pieces);
    EXPECT_EQ(file.choices.size(), row.choices);
    EXPECT_TRUE(file.patterns.empty());
  }
}

// Pieces whose source the strip no longer has end the pieces; the layout read so
// far stays and the choices are still taken.
TEST_F(LayoutFileTest, PiecesEndAtOneWhoseSourceIsGone) {
  CVintView* view = OpenLayout(SamplePath("Skirt.pac"), false);
  ASSERT_NE(view, nullptr);
  const std::vector<uint8_t> pattern = PatternBytes(*view->GetStyle());
  PlacedPieceRecord good, gone;
  good.line1 = good.line2 = {50, 40, 50, 60};
  gone = good;
  gone.sourceColumn = 999;
  Bytes file;
  file.Raw(pattern.data(), pattern.size()).I32(0).I32(3);
  for (const PlacedPieceRecord* r : {&good, &gone, &good}) {
    uint8_t b[PlacedPieceRecord::kBytes];
    PackPlacedPieceRecord(*r, b);
    file.Raw(b, sizeof b);
  }
  file.I32(1).Choice("Mine", 1, 1);
  const std::string path = Path("gone.out");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data.data()),
                                              static_cast<std::streamsize>(file.data.size()));
  CVintView* again = OpenLayout(path, true);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->GetPlacedCount(), 1);
  EXPECT_NEAR(again->GetPlacedAt(0)->GetRefLineCenter().x, 50, 1e-3);
  EXPECT_NEAR(again->GetPlacedAt(0)->GetRefLineCenter().y, 50, 1e-3);
  ASSERT_EQ(again->m_layerChoices.GetCount(), 1);
  EXPECT_STREQ(again->m_layerChoices.GetAt(0)->m_name.GetString(), "Mine");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

}  // namespace
