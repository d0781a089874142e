// A marker built in code for the plot output tests: one style "ST01" (number 2) of
// sizes S and M with a style piece per size, and a layer of the given width into
// which pieces are placed as rectangles with their grain line across the middle.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "devices/PlacedPiecePlot.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

struct PlotMarker {
  CMarkerFile file;
  CMarkerStyle* style = nullptr;
  CMarkerLayer* layer = nullptr;
  int serial = 0;

  explicit PlotMarker(float width = 150, int32_t styleNumber = 2) {
    file.CreateLayers(CMarkerFile::kMaxLayers, width, 1000);
    layer = file.GetLayer(0);
    layer->SetInUse(1);
    style = new CMarkerStyle;
    style->SetStyleNumber(styleNumber);
    style->SetStyleName("ST01");
    style->SetFilePath("C:\\styles\\ST01.pac");
    style->SetSizeNames({CString("S"), CString("M")});
    file.AddStyle(std::unique_ptr<CMarkerStyle>(style));
    for (int32_t size = 1; size <= 2; ++size) {
      auto* p = new CStylePiece;
      CPieceKey key;
      key.Set(styleNumber, 1, size, 1);
      p->SetKey(key);
      p->SetName(CString("Front"));
      style->AddPiece(std::unique_ptr<CStylePiece>(p));
    }
  }

  // A placed piece of size M whose outline is the box x0, y0, x1, y1, on `bed`.
  CPlacedPiece* Place(float x0, float y0, float x1, float y1, int32_t bed, int32_t size = 2) {
    auto* p = new CPlacedPiece;
    CPieceKey key;
    key.Set(style->GetStyleNumber(), 1, size, 1);
    p->SetKey(key);
    p->SetSerialNumber(++serial);
    p->SetBedNumber(bed);
    p->SetLayerNumber(1);
    p->SetSetNumber(1);
    p->SetPlaced(true);
    const FPoint outline[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};  // closed, as outlines are kept
    p->SetOutline(5, outline);
    const float box[4] = {x0, y0, x1, y1};
    p->BuildGrainLine((x0 + x1) / 2, (y0 + y1) / 2, box);
    p->SetStylePiece(style->GetPiece(size - 1));
    layer->AddPiece(std::unique_ptr<CPlacedPiece>(p));
    return p;
  }
};

// The only plot options most tests need: pieces as their outline polylines.
inline PlotContentOptions OutlineOptions(bool lengthMarks = false) {
  PlotContentOptions o;
  o.simpleOutline = 1;
  o.lengthMarks = lengthMarks ? 1 : 0;
  return o;
}

inline void AddLengthMark(CMarkerLayer& layer, int32_t bed, float position, const char* first, const char* second) {
  auto mark = std::make_unique<CLengthMark>();
  mark->m_kind = bed;
  mark->m_position = position;
  mark->m_firstText = first;
  mark->m_secondText = second;
  layer.GetLengthMarks().Insert(-1, std::move(mark));
}
