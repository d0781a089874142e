// Random edits of the laid sample marker (its second layer holds every piece on bed 1)
// merged back: a size's quantity, one gap of one piece in the layer, a reloaded style,
// a deleted style. Every piece of an unchanged style piece, set and side keeps its bed,
// transform and outlines; every piece of a changed one waits on bed 0; every style
// piece's placed counts are what a recount of the layer gives; no link leaves the marker.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "markersetup/SetUpMerge.h"

namespace {

constexpr int kLaid = 2;

using Key = std::tuple<int, int, int, int, int>;  // style, piece, size, side, set
struct Seen {
  int bed;
  CPieceTransform transform;
  std::vector<FPoint> outline, outline2;
};

std::multimap<Key, Seen> PiecesOf(const CMarkerLayer& layer) {
  std::multimap<Key, Seen> out;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece* p = layer.GetPieces().GetAt(i);
    out.insert({{p->GetStyleNumber(), p->GetPieceNumber(), p->GetSizeNumber(), p->GetSide(), p->GetSetNumber()},
                {p->GetBedNumber(), p->GetTransform(), PointsOf(p->Outline()), PointsOf(p->Outline2())}});
  }
  return out;
}

bool SameTransform(const CPieceTransform& a, const CPieceTransform& b) {
  FPoint x, y;
  a.GetOffset(&x);
  b.GetOffset(&y);
  return x == y && a.GetAngle() == b.GetAngle() && a.GetFlip() == b.GetFlip();
}

bool LoadSample(CMarkerFile& file) {
  file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);  // as the program starts
  CFileStream stream;
  if (!stream.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Samples.pxm").c_str(), 0)) return false;
  const bool ok = file.Load(stream) == 0;
  stream.Close();
  return ok;
}

}  // namespace

TEST(SetUpMergeSample, RandomEditsKeepWhatDidNotChange) {
  std::mt19937 random(101);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    CMarkerFile file;
    ASSERT_TRUE(LoadSample(file));
    ASSERT_GT(file.GetStyleCount(), 1);
    for (int i = 0; i < file.GetStyleCount(); ++i) file.GetStyle(i)->SetModified(true);
    const auto before = PiecesOf(*file.GetLayer(kLaid - 1));
    ASSERT_FALSE(before.empty());

    CMarkerStyleList setUp;
    for (int i = 0; i < file.GetStyleCount(); ++i) {
      auto copy = std::make_unique<CMarkerStyle>();
      copy->CopyFrom(*file.GetStyle(i));
      setUp.Add(std::move(copy));
    }
    const int edit = round % 4;
    CMarkerStyle& edited = *setUp.GetAt(int(random() % unsigned(setUp.GetCount())));
    const int32_t style = edited.GetStyleNumber();
    const int32_t size = int32_t(random() % unsigned(edited.GetSizeCount())) + 1;
    CStylePiece* gapPiece = nullptr;
    std::vector<int16_t> reloaded(size_t(file.GetStyleCount() + 5), 0);
    if (edit == 0) {
      ASSERT_EQ(edited.AddSets(kLaid, size, 0, 1), 0);
    } else if (edit == 1) {
      gapPiece = edited.GetPiece(int(random() % unsigned(edited.GetPieceCount())));
      float gaps[4];
      gapPiece->GetLayerRegionBox(kLaid, gaps);
      gaps[random() % 4] += 0.5f;
      gapPiece->SetLayerRegionBox(kLaid, gaps);
    } else if (edit == 2) {
      reloaded[size_t(style - 1)] = 1;
    }
    CMarkerStyleList* list = &setUp;
    CMarkerStyleList without;
    if (edit == 3) {
      for (int i = 0; i < setUp.GetCount(); ++i)
        if (setUp.GetAt(i)->GetStyleNumber() != style) {
          auto copy = std::make_unique<CMarkerStyle>();
          copy->CopyFrom(*setUp.GetAt(i));
          without.Add(std::move(copy));
        }
      list = &without;
    }
    ASSERT_EQ(markersetup::MergeSetUpIntoMarker(file, *list, int(reloaded.size()), reloaded.data()), 0);
    const auto after = PiecesOf(*file.GetLayer(kLaid - 1));
    int kept = 0, waiting = 0;

    for (const auto& [key, now] : after) {
      const auto [s, piece, sz, side, set] = key;
      EXPECT_FALSE(edit == 3 && s == style) << "a deleted style's piece";
      const bool changed = (edit == 2 && s == style) ||
                           (edit == 1 && gapPiece != nullptr && s == style && piece == gapPiece->GetPieceNumber() &&
                            sz == gapPiece->GetSizeNumber());
      const auto was = before.equal_range(key);
      if (changed || was.first == was.second) {
        EXPECT_EQ(now.bed, 0) << "style " << s << " piece " << piece << " size " << sz << " set " << set;
        ++waiting;
        continue;
      }
      bool found = false;
      for (auto it = was.first; it != was.second && !found; ++it)
        found = it->second.bed == now.bed && SameTransform(it->second.transform, now.transform) &&
                it->second.outline == now.outline && it->second.outline2 == now.outline2;
      EXPECT_TRUE(found) << "style " << s << " piece " << piece << " size " << sz << " set " << set
                         << " lost its place";
      kept += found ? 1 : 0;
    }
    // The other styles' pieces stay where they were; an edit other than a deletion
    // leaves pieces waiting.
    EXPECT_GT(kept, 0);
    if (edit != 3) EXPECT_GT(waiting, 0);

    // Placed counts against a recount, and every link inside the marker.
    std::set<const CStylePiece*> own;
    for (int i = 0; i < file.GetStyleCount(); ++i)
      for (int k = 0; k < file.GetStyle(i)->GetPieceCount(); ++k) own.insert(file.GetStyle(i)->GetPiece(k));
    std::map<const CStylePiece*, int> counted;
    const CMarkerLayer& layer = *file.GetLayer(kLaid - 1);
    for (int i = 0; i < layer.GetPieceCount(); ++i) {
      const CPlacedPiece* p = layer.GetPieces().GetAt(i);
      EXPECT_TRUE(p->GetStylePiece() == nullptr || own.count(p->GetStylePiece()));
      if (p->IsOnBed() && p->IsPlaced() && !p->HasPairNumber()) ++counted[p->GetStylePiece()];
    }
    for (const CStylePiece* sp : own) {
      int32_t placed[4];
      sp->GetLayerPlacedCounts(kLaid, placed);
      EXPECT_EQ(placed[0] + placed[1] + placed[2] + placed[3], counted[sp]);
    }
  }
}
