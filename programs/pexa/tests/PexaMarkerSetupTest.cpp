// A new marker (21001) and the piece settings (21006) in the running marker program,
// headless, through the marker set-up dialog: No leaves the marker, Close leaves an
// empty untitled one, New gives the pieces the styles make, and Modify keeps what was
// laid except the pieces of a piece whose settings changed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/MarkerOpen.h"
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"
#include "markerfiles/tests/PackageKit.h"
#include "markersetup/MarkerSetupDlg.h"
#include "markersetup/PartSetGrid.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/PexaWaitView.h"
#include "pattern/PieceOutline.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace vk_pexa_test {
namespace {

using Dlg = CMarkerSetupDlg;
using Key = std::tuple<int, int, int, int, int>;  // style, piece, size, side, set

std::multiset<Key> KeysOf(const CMarkerLayer& layer) {
  std::multiset<Key> out;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece* p = layer.GetPieces().GetAt(i);
    out.insert({p->GetStyleNumber(), p->GetPieceNumber(), p->GetSizeNumber(), p->GetSide(), p->GetSetNumber()});
  }
  return out;
}

class PexaMarkerSetupTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    float width = 10;
    for (const char* name : {"bodice.pac", "skirt.pac"}) {
      PieceGiven piece;
      piece.fabrics = {{"Shell", 1, 0}};
      piece.records = 2;
      piece.width = width;
      width += 5;
      WritePattern(Path(name), {"S", "M", "L"}, piece);
    }
  }
  std::string Path(const char* name) const { return m_private / name; }
  std::string Title() const {
    CString title;
    Frame()->GetWindowText(title);
    return title.GetString();
  }
  static Dlg& SetUpDlg(HWND h) { return *static_cast<Dlg*>(CWnd::FromHandlePermanent(h)); }
  void Add(Dlg& d, const char* name) {
    CommonDialogHook::PushFiles({CString(Path(name).c_str())});
    d.AddStyle();
  }
  static int ShellLayer() { return GetMarkerFile()->FindLayerByName(CString("Shell")); }
  // Runs the command with one step in the set-up dialog.
  void Run(UINT id, const std::function<void(Dlg&)>& step) {
    uitest::DialogScript script;
    script.Then([&](HWND h) { step(SetUpDlg(h)); });
    Frame()->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(script.Opened(), 1);
  }
  // A new marker of both packages, size S of the first cut twice.
  void NewMarker(CMarkerFile* reference) {
    MessageBoxHook::PushAnswer(IDYES);
    Run(21001, [&](Dlg& d) {
      Add(d, "bodice.pac");
      Add(d, "skirt.pac");
      d.StyleCombo().SetCurSel(0);
      d.SelectStyle(0);
      ASSERT_GT(ShellLayer(), 0);
      d.SelectFabric(d.FabricCombo().FindStringExact(-1, "Shell"));
      d.Grid().SetSetCount(ShellLayer(), 1, 0, 2);
      uitest::Click(::GetDlgItem(d.m_hWnd, IDOK));
      // What the dialog hands over, built by the marker model itself.
      if (reference != nullptr) {
        reference->CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
        for (int i = 0; i < d.GetStyles().GetCount(); ++i) {
          auto copy = std::make_unique<CMarkerStyle>();
          copy->CopyFrom(*d.GetStyles().GetAt(i));
          copy->SetOwner(reference);
          ASSERT_EQ(markerfiles::AddStyleToMarker(*reference, copy), 0);
        }
      }
    });
  }
};

TEST_F(PexaMarkerSetupTest, NoLeavesTheMarkerAndCloseLeavesAnEmptyUntitledOne) {
  ASSERT_TRUE(pexa::HasCommandBody(21001));
  BuildSampleMarker(*GetMarkerFile());
  const int pieces = GetMarkerFile()->GetLayer(0)->GetPieceCount();
  MessageBoxHook::PushAnswer(IDNO);
  {
    uitest::DialogScript none;  // a dialog opening would fail the test
    Frame()->SendMessage(WM_COMMAND, 21001, 0);
  }
  EXPECT_EQ(GetMarkerFile()->GetStyleCount(), 2);
  EXPECT_EQ(GetMarkerFile()->GetLayer(0)->GetPieceCount(), pieces);

  SetCurrentMarkerPath("/somewhere/old.Pxm");
  MessageBoxHook::PushAnswer(IDYES);
  Run(21001, [](Dlg& d) {
    EXPECT_EQ(d.GetStyles().GetCount(), 0);
    uitest::Click(::GetDlgItem(d.m_hWnd, IDCANCEL));
  });
  CMarkerFile* file = GetMarkerFile();
  EXPECT_EQ(file->GetStyleCount(), 0);
  ASSERT_EQ(file->GetLayerCount(), 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(file->GetLayer(i)->GetWidth(), 120.0f);
    EXPECT_EQ(file->GetLayer(i)->GetLength(), 1000.0f);
    EXPECT_EQ(file->GetLayer(i)->GetPieceCount(), 0);
  }
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), "");
  EXPECT_EQ(Title(), "Pexa");
}

TEST_F(PexaMarkerSetupTest, NewGivesThePiecesOfTheStylesAndModifyKeepsWhatDidNotChange) {
  ASSERT_TRUE(pexa::HasCommandBody(21006));
  CMarkerFile reference;
  NewMarker(&reference);
  CMarkerFile* file = GetMarkerFile();
  ASSERT_EQ(file->GetStyleCount(), 2);
  const int shell = ShellLayer();
  ASSERT_GT(shell, 0);
  CMarkerLayer& layer = *file->GetLayer(shell - 1);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(KeysOf(*file->GetLayer(i)), KeysOf(*reference.GetLayer(i))) << "layer " << i + 1;
  // Two sets of S for the first style, one of M and L; two pieces each; the second style
  // one set of every size.
  EXPECT_EQ(layer.GetPieceCount(), (2 + 1 + 1) * 2 + 3 * 2);
  EXPECT_EQ(std::string(GetCurrentMarkerPath()), "");
  EXPECT_EQ(Title(), "Pexa");
  // They wait beside the fabric.
  EXPECT_EQ(file->GetCurrentLayerNumber(), shell);
  auto* waiting = dynamic_cast<CPexaWaitView*>(Frame()->GetWaitingView());
  ASSERT_NE(waiting, nullptr);
  EXPECT_GT(waiting->GetItemCount(), 0);

  // One piece of each of the first style's two pieces laid.
  CPlacedPiece* laid[2] = {};
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    CPlacedPiece* p = layer.GetPieces().GetAt(i);
    if (p->GetStyleNumber() == 1 && p->GetSizeNumber() == 1 && p->GetSetNumber() == 1 && laid[p->GetPieceNumber() - 1] == nullptr)
      laid[p->GetPieceNumber() - 1] = p;
  }
  ASSERT_TRUE(laid[0] != nullptr && laid[1] != nullptr);
  for (int k = 0; k < 2; ++k) {
    laid[k]->SetBedNumber(1);
    laid[k]->SetPlaced(true);
    laid[k]->SetTransform(CPieceTransform(30.0f + 40.0f * k, 20.0f));
  }
  const Key kept{1, laid[0]->GetPieceNumber(), 1, laid[0]->GetSide(), 1};
  const int changed = laid[1]->GetPieceNumber();

  // A side gap of the other piece changed, Modify.
  Run(21006, [&](Dlg& d) {
    ASSERT_EQ(d.GetStyles().GetCount(), 2);
    d.SelectFabric(d.FabricCombo().FindStringExact(-1, "Shell"));
    const int index = d.Grid().PieceIndexOf(changed);
    ASSERT_NE(d.Grid().FindLayerRecord(index, shell), nullptr);
    d.Grid().FindLayerRecord(index, shell)->gaps[0] = 1.5f;
    uitest::Click(::GetDlgItem(d.m_hWnd, Dlg::kModify));
  });
  CMarkerLayer& after = *file->GetLayer(shell - 1);
  EXPECT_EQ(after.GetPieceCount(), (2 + 1 + 1) * 2 + 3 * 2);
  int onBed = 0;
  for (int i = 0; i < after.GetPieceCount(); ++i) {
    const CPlacedPiece* p = after.GetPieces().GetAt(i);
    const Key key{p->GetStyleNumber(), p->GetPieceNumber(), p->GetSizeNumber(), p->GetSide(), p->GetSetNumber()};
    if (p->GetBedNumber() == 0) continue;
    ++onBed;
    EXPECT_EQ(key, kept);
    EXPECT_TRUE(p->GetTransform() == CPieceTransform(30.0f, 20.0f));
  }
  EXPECT_EQ(onBed, 1) << "the changed piece waits again, the other stays laid";
  EXPECT_EQ(file->GetCurrentLayerNumber(), 1);
}

// What a shipped sample gives a style: its size names, for each size the names of its
// pieces in piece-number order, and the grid's columns (its marker pieces).
struct SampleStyle {
  const char* file;
  std::vector<std::string> sizes;
  std::vector<std::vector<std::string>> pieces;
  size_t columns = 0;
};
const char* const kGradedSizes[] = {"36", "38", "40", "42", "44"};
// A garment made ready for a marker: a size per graded size, each with every piece, and
// a column per piece.
SampleStyle Garment(const char* file, const std::vector<std::string>& pieces) {
  SampleStyle out{file, {}, {}, pieces.size()};
  for (const char* size : kGradedSizes) {
    out.sizes.emplace_back(size);
    out.pieces.push_back(pieces);
  }
  return out;
}
// A block as drafted: a family of sizes per piece, all on the base drawing, so that
// every size of every piece is a size of the style with that one piece, and all are
// one column.
SampleStyle Families(const char* file, const std::vector<std::string>& pieces) {
  SampleStyle out{file, {}, {}, 1};
  for (const std::string& piece : pieces)
    for (const char* size : kGradedSizes) {
      out.sizes.push_back(piece + " " + size);
      out.pieces.push_back({piece});
    }
  return out;
}

// The shipped sample patterns as a user starts a marker from them: each added through
// the pattern open dialog, sets and pieces per set typed for every size, and New. The
// dress gives a size per graded size with each of its four pieces, cut from its fabric;
// the blocks a size per size of each piece. The marker holds, for every style, size,
// side and set, the pieces typed, and they are the pieces the marker model makes from
// the same styles.
TEST_F(PexaMarkerSetupTest, TheSamplePatternsGiveTheirPiecesPerSizeAndSet) {
  const SampleStyle samples[] = {
      Garment("Dress.pac", {"Bodice back", "Bodice front", "Skirt back", "Skirt front"}),
      Families("Bodice.pac", {"Back", "Front"}),
      Families("Skirt.pac", {"Back", "Front"}),
      Families("Trouser.pac", {"Back", "Front"}),
  };
  const int count = static_cast<int>(std::size(samples));
  for (const SampleStyle& sample : samples)
    fs::copy_file(fs::path(VK_TEST_PROGRAM_DIR) / "Data" / sample.file, m_private / sample.file);
  // What is typed for size s (1-based) of style k: normal and reversed sets, then
  // first- and second-side pieces of one set. Size 4 has no sets and size 7 no pieces,
  // so that they give nothing.
  struct Typed {
    int normal, reversed, first, second;
  };
  const auto typed = [](int k, int s) {
    if (s == 4) return Typed{0, 0, 1, 0};
    if (s == 7) return Typed{1, 0, 0, 0};
    return Typed{1 + (s + k) % 2, s % 3 == 0 ? 1 : 0, 1, (s + k) % 3 == 0 ? 1 : 0};
  };
  std::multiset<Key> expected;
  CMarkerFile reference;
  int layerNumber = 0;
  MessageBoxHook::PushAnswer(IDYES);
  Run(21001, [&](Dlg& d) {
    // Each pattern's counts typed once it is added, as a user goes: a size left without
    // pieces loses its sets when the next style is added.
    const auto type = [&] {
      for (int k = 0; k < count; ++k) {
        const SampleStyle& sample = samples[k];
        SCOPED_TRACE(sample.file);
        Add(d, sample.file);
        ASSERT_EQ(d.GetStyles().GetCount(), k + 1);
        // The dress names its fabric; the blocks, which name none, take the layer in use.
        layerNumber = GetMarkerFile()->GetUsedLayerNumber(0);
        ASSERT_GE(layerNumber, 1);
        ASSERT_EQ(layerNumber, ShellLayer()) << "the dress's fabric is the layer in use";
        d.SelectFabric(0);
        const CMarkerStyle& style = *d.GetStyles().GetAt(k);
        ASSERT_EQ(d.Grid().GetStyle(), &style);
        std::vector<CString> sizeNames;
        style.GetSizeNames(sizeNames);
        std::vector<std::string> names;
        for (const CString& n : sizeNames) names.emplace_back(n.GetString());
        EXPECT_EQ(names, sample.sizes);
        // Each size's pieces, by piece number: a garment piece keeps its number (its
        // layer) over the sizes, so that it is one column of the grid.
        const int sizes = static_cast<int>(sample.sizes.size());
        std::vector<std::map<int32_t, std::string>> bySize(static_cast<size_t>(sizes));
        std::map<std::string, std::set<int32_t>> numbers;
        for (int i = 0; i < style.GetPieceCount(); ++i) {
          const CStylePiece& piece = *style.GetPiece(i);
          ASSERT_GE(piece.GetSizeNumber(), 1);
          ASSERT_LE(piece.GetSizeNumber(), sizes);
          bySize[static_cast<size_t>(piece.GetSizeNumber() - 1)][piece.GetPieceNumber()] = piece.GetName().GetString();
          numbers[piece.GetName().GetString()].insert(piece.GetPieceNumber());
        }
        for (int s = 0; s < sizes; ++s) {
          std::vector<std::string> pieces;
          for (const auto& [number, name] : bySize[static_cast<size_t>(s)]) pieces.push_back(name);
          EXPECT_EQ(pieces, sample.pieces[static_cast<size_t>(s)]) << "size " << sample.sizes[static_cast<size_t>(s)];
        }
        for (const auto& [name, of] : numbers) EXPECT_EQ(of.size(), 1u) << name << " keeps one piece number";
        EXPECT_EQ(d.Grid().GetPieceNumbers().size(), sample.columns);
        // Every piece is taken whole: an outline of the cutting line and the sewing line
        // inside it.
        for (int i = 0; i < style.GetPieceCount(); ++i) {
          CStylePiece& piece = *style.GetPiece(i);
          CPointArray cutting, sewing;
          float areas[2] = {};
          ASSERT_EQ(BuildPieceOutlines(piece, &cutting, &sewing, 0, 0, areas), 0) << "piece " << i;
          EXPECT_GT(cutting.GetSize(), 10);
          EXPECT_GT(sewing.GetSize(), 10);
          EXPECT_GT(areas[0], areas[1] + 50) << "the seam allowance lies outside the sewing line";
          EXPECT_GT(areas[1], 500) << "a whole piece, not a dart";
          // Its outline is the cutting line, which the grid's columns and the matching's
          // strip go by.
          EXPECT_NEAR(std::fabs(piece.GetArea()), areas[0], areas[0] * 0.01f);
        }
        CPexaPartSetGrid& grid = d.Grid();
        ASSERT_EQ(grid.GetSizeCount(), sizes);
        for (int s = 1; s <= sizes; ++s) {
          const Typed t = typed(k, s);
          ASSERT_EQ(grid.GetSizeState(layerNumber, s), 1) << "a loaded size has one set in every layer";
          grid.SetSetCount(layerNumber, s, 0, t.normal);
          grid.SetSetCount(layerNumber, s, 1, t.reversed);
          for (const auto& [number, name] : bySize[static_cast<size_t>(s - 1)]) {
            auto* record = grid.FindSizeRecord(grid.PieceIndexOf(number), s);
            ASSERT_NE(record, nullptr) << "size " << s << ", " << name;
            record->counts[layerNumber - 1][0] = t.first;
            record->counts[layerNumber - 1][1] = t.second;
            for (int set = 1; set <= t.normal + t.reversed; ++set) {
              for (int n = 0; n < t.first; ++n) expected.insert({style.GetStyleNumber(), number, s, 1, set});
              for (int n = 0; n < t.second; ++n) expected.insert({style.GetStyleNumber(), number, s, 2, set});
            }
          }
        }
      }
    };
    type();
    // A failed step cancels, so that the dialog does not wait.
    uitest::Click(::GetDlgItem(d.m_hWnd, HasFatalFailure() ? IDCANCEL : IDOK));
    if (HasFatalFailure()) return;
    reference.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    for (int i = 0; i < d.GetStyles().GetCount(); ++i) {
      auto copy = std::make_unique<CMarkerStyle>();
      copy->CopyFrom(*d.GetStyles().GetAt(i));
      copy->SetOwner(&reference);
      ASSERT_EQ(markerfiles::AddStyleToMarker(reference, copy), 0);
    }
  });
  ASSERT_GE(layerNumber, 1);
  CMarkerFile* file = GetMarkerFile();
  ASSERT_EQ(file->GetStyleCount(), count);
  const CMarkerLayer& layer = *file->GetLayer(layerNumber - 1);
  EXPECT_EQ(KeysOf(layer), expected);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(KeysOf(*file->GetLayer(i)), KeysOf(*reference.GetLayer(i))) << "layer " << i + 1;
  for (int i = 0; i < layer.GetPieceCount(); ++i) EXPECT_GT(layer.GetPieces().GetAt(i)->Outline().GetSize(), 10);
}

TEST_F(PexaMarkerSetupTest, SaveAndOpenInTheDialogGoThroughTheProgramsMarkerFiles) {
  NewMarker(nullptr);
  std::ofstream(Path("bad.Pxm"), std::ios::binary) << "not a marker";
  Run(21006, [&](Dlg& d) {
    CommonDialogHook::PushFiles({CString(Path("plan").c_str())});
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(Title(), "Pexa    " + Path("plan.Pxm"));
    EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("plan.Pxm"));
    // A file that does not read: the reader's reason, the marker and the set-up kept.
    CommonDialogHook::PushFiles({CString(Path("bad.Pxm").c_str())});
    MessageBoxHook::PushAnswer(IDNO);  // not saved first
    MessageBoxHook::PushAnswer(IDOK);
    EXPECT_FALSE(d.Open());
    EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find(Path("bad.Pxm")), std::string::npos);
    EXPECT_EQ(GetMarkerFile()->GetStyleCount(), 2);
    EXPECT_EQ(d.GetStyles().GetCount(), 2);
    EXPECT_EQ(std::string(GetCurrentMarkerPath()), Path("plan.Pxm"));
    // The saved marker opens, and the set-up starts again on its styles.
    d.DeleteStyle();
    CommonDialogHook::PushFiles({CString(Path("plan.Pxm").c_str())});
    MessageBoxHook::PushAnswer(IDNO);
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.GetStyles().GetCount(), 2);
    EXPECT_EQ(d.StyleCombo().GetCount(), 2);
    uitest::Click(::GetDlgItem(d.m_hWnd, IDCANCEL));
  });
  EXPECT_EQ(GetMarkerFile()->GetStyleCount(), 2);
  EXPECT_EQ(Title(), "Pexa    " + Path("plan.Pxm"));
}

// The old markers the program opens open in the set-up too: the marker is replaced by
// the converted one and the set-up starts again on its styles.
TEST_F(PexaMarkerSetupTest, OpenInTheDialogReadsOldMarkersAndRefillsTheSetUpFromTheirStyles) {
  const std::vector<uint8_t> mrk = MrkWriterKit(MrkFixture{}).Write();
  std::ofstream(Path("old.mrk"), std::ios::binary)
      .write(reinterpret_cast<const char*>(mrk.data()), static_cast<std::streamsize>(mrk.size()));
  ASSERT_TRUE(SaveMk1Pair(Mk1SampleFixture(), Path("pair")));
  NewMarker(nullptr);
  MessageBoxHook::SetEcho(false);
  Run(21006, [&](Dlg& d) {
    ASSERT_EQ(d.GetStyles().GetCount(), 2);
    // The ".mrk" fixture converts with its placed pieces left out (its report says so),
    // the ".mk1" one with its pieces laid.
    const struct {
      const char* name;
      bool laid;
    } cases[] = {{"old.mrk", false}, {"pair.mk1", true}};
    for (const auto& c : cases) {
      const char* name = c.name;
      SCOPED_TRACE(name);
      CMarkerFile expected;
      std::string error;
      COldMarkerReport report;
      ASSERT_EQ(ReadMarkerFile(Path(name).c_str(), expected, &error, &report), 0) << error;
      std::vector<std::string> paths;
      for (int i = 0; i < expected.GetStyleCount(); ++i)
        if (expected.GetStyle(i) != nullptr && expected.GetStyle(i)->IsModified())
          paths.push_back(expected.GetStyle(i)->GetFilePath());
      ASSERT_FALSE(paths.empty()) << "the fixture's marker carries a style";

      MessageBoxHook::Reset();
      MessageBoxHook::SetEcho(false);
      CommonDialogHook::PushFiles({CString(Path(name).c_str())});
      MessageBoxHook::PushAnswer(IDNO);  // not saved first
      if (report.Dropped() > 0) MessageBoxHook::PushAnswer(IDOK);  // what the conversion left out
      ASSERT_TRUE(d.Open()) << MessageBoxHook::LastText().GetString();
      // The marker is the converted one, the set-up holds its styles and shows the first.
      CMarkerFile* file = GetMarkerFile();
      EXPECT_EQ(file->GetStyleCount(), expected.GetStyleCount());
      ASSERT_EQ(file->GetLayerCount(), expected.GetLayerCount());
      int pieces = 0;
      for (int i = 0; i < expected.GetLayerCount(); ++i) {
        EXPECT_EQ(KeysOf(*file->GetLayer(i)), KeysOf(*expected.GetLayer(i))) << "layer " << i + 1;
        pieces += expected.GetLayer(i)->GetPieceCount();
      }
      EXPECT_EQ(pieces > 0, c.laid);
      ASSERT_EQ(d.GetStyles().GetCount(), static_cast<int>(paths.size()));
      for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(std::string(d.GetStyles().GetAt(static_cast<int>(i))->GetFilePath()), paths[i]);
      EXPECT_EQ(d.StyleCombo().GetCount(), static_cast<int>(paths.size()));
      EXPECT_EQ(d.StyleCombo().GetCurSel(), 0);
      EXPECT_EQ(d.Grid().GetStyle(), d.GetStyles().GetAt(0));
      EXPECT_GT(d.FabricCombo().GetCount(), 0);
      EXPECT_EQ(std::string(GetCurrentMarkerPath()), "") << "an old marker opens without a path";
    }
    uitest::Click(::GetDlgItem(d.m_hWnd, IDCANCEL));
  });
}

}  // namespace
}  // namespace vk_pexa_test
