// What the cut list tests share: a pattern of one size whose layer pieces carry piece
// attribute blocks naming materials and quantities, and the bytes a list writes.
#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/FileStream.h"
#include "base/RecordLayout.h"
#include "dialogs/cutlist/CutList.h"
#include "testkit/PatternSamples.h"

namespace cutlisttest {

using Entries = std::vector<std::pair<std::string, int16_t>>;

struct CutPattern {
  CutPattern() {
    size = data.GetPieceTable().AddPiece("M");
    data.GetPieceTable().SetCurrentPiece(size);
    data.GetPieceTable().RebuildShownList();
  }
  // A piece on `layer`: an outline line and its attribute block.
  void Piece(int32_t layer, const char* name, const Entries& entries, const char* remark = "") {
    std::vector<uint8_t> block(PieceRec::kSize, 0);
    std::memcpy(block.data() + PieceRec::kPieceName, name, std::strlen(name));
    std::memcpy(block.data() + PieceRec::kText, remark, std::strlen(remark));
    RecSetI16(block.data(), PieceRec::kItemCount, static_cast<int16_t>(entries.size()));
    for (size_t e = 0; e < entries.size(); ++e) {
      std::memcpy(block.data() + PieceRec::kItemNames + e * PieceRec::kNameRoom, entries[e].first.data(),
                  entries[e].first.size());
      RecSetI16(block.data(), PieceRec::kItemNumbers + e * 2, entries[e].second);
    }
    const float line[4] = {0, 0, 10.0f * layer, 20};
    data.Place(number++, size, layer, kGeomLine, line, nullptr);
    const float grain[6] = {1, 1, 1, 8, 1, 8};
    data.Place(number++, size, layer, kGeomPieceInfo, grain, block.data());
  }
  TestPattern data;
  int32_t size = 0;
  int32_t number = 1;
};

inline std::string Bytes(const CCutList& list) {
  CFileStream out;
  if (!out.OpenMemory() || list.Write(out) != 0) return "<failed>";
  const auto& b = out.Writer()->Bytes();
  return std::string(b.begin(), b.end());
}

}  // namespace cutlisttest
