// What the DXF import tests share: a pattern's elements in a piece as plain rows,
// and an import from a text with given parameters.
#pragma once
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "exchange/DxfImport.h"
#include "pattern/Element.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"

struct ElementRow {
  int32_t number;
  int32_t layer;
  int16_t type;
  std::vector<float> points;  // what CopyPoints gives (the first floats of the geometry)
  std::vector<uint8_t> record;  // the data record of record types
};

// The elements that have an instance in the piece, in element order.
inline std::vector<ElementRow> PieceElements(const CPatternData& p, int32_t piece) {
  std::vector<ElementRow> rows;
  for (int i = 0; i < p.GetElementCount(); ++i) {
    const CElement* e = p.GetElementAt(i);
    if (!e || !e->FindInstance(piece)) continue;
    CShape shape;
    const int32_t id = PackElementId(e->GetNumber(), piece, 0);
    p.GetElementShape(id, shape);
    ElementRow row{e->GetNumber(), p.GetElementLayer(piece, id), shape.GetType(), {}, {}};
    float* pts = nullptr;
    void* second = nullptr;
    int16_t type = 0;
    if (shape.CopyPoints(&type, &pts, &second) == 0) {
      int n = 1;
      if (type == 2) n = 4;
      else if (type == 3) n = 5;
      else if (type == 7 || type == 8) {
        int16_t c = 0;
        std::memcpy(&c, second, 2);
        n = 2 * c;
      } else if (type == 36) n = 6;
      else n = 2;
      row.points.assign(pts, pts + n);
    }
    FreeMem(pts);
    FreeMem(second);
    void* block = nullptr;
    int16_t dataType = 0;
    if (shape.GetGeomData(&dataType, &block) == 0 && block != nullptr && (type == 32 || type == 36 || type == 37)) {
      const size_t size = type == 32 ? 288 : type == 36 ? 1194 : 80;
      row.record.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    }
    FreeMem(block);
    rows.push_back(std::move(row));
  }
  return rows;
}

inline int CountType(const std::vector<ElementRow>& rows, int16_t type) {
  int n = 0;
  for (const ElementRow& r : rows) n += r.type == type;
  return n;
}

// Writes the parameters where the import loads them (removed by the destructor).
struct ScopedImportPar {
  explicit ScopedImportPar(const CDxfInPar& par) { par.Save(); }
  ~ScopedImportPar() {
    std::filesystem::remove(std::string(g_folders.Path(CDataFolders::kPar)) + "/$$dxfin.par");
  }
};

// An import of a DXF text, as ImportFile does after reading.
inline bool ImportText(CDxfImporter& importer, const std::string& text, CPatternData& pattern) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  importer.ReadBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return importer.Convert("drawing.dxf", pattern);
}
