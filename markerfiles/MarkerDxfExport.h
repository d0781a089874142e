// The DXF export of a marker's pieces: one block per placed piece of every layer, with
// its outline, cutting and net lines, grain line, notch lines, points and holes,
// internal lines and texts on numbered layers, the marker's style and units as texts,
// and one insert of every block. Millimetres: marker centimetres times ten.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/FPoint.h"

class CDxfOutput;
class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;
struct PlotContentOptions;

namespace markerfiles {

class CMarkerDxfExporter {
 public:
  virtual ~CMarkerDxfExporter() = default;

  // Builds the file in memory and renames it over `path`. False when it cannot be
  // written (the old file kept, `error` "Can't open the file").
  bool Export(const char* path, const CMarkerFile& file, const PlotContentOptions& options,
              std::string* error = nullptr);
  // The whole file: the empty header, the blocks, the texts and inserts, EOF. The
  // options are copied with their switched-off groups cleared: word 1 or 3 writes
  // notch lines (3 with 2 variant A's too), 4 texts, 5 internal lines, holes, points,
  // marks, symbols, drawing blocks and fills, 30 the press lines of the net outline.
  void WriteMarker(const CMarkerFile& file, const PlotContentOptions& options, CDxfOutput& out);
  // One piece's block; its name is made unique against `names`, to which it is added.
  void WritePieceBlock(const PlotContentOptions& options, const CMarkerLayer& layer, const CPlacedPiece& piece,
                       const CMarkerFile& file, CDxfOutput& out, std::set<std::string>& names);

  // "<piece name>-<set>-<L|R>-<O|X>": the label of a piece's block and its first text.
  static std::string PieceLabel(const CPlacedPiece& piece, const CMarkerFile& file);

  float m_scale = 10.0f;
  int32_t m_layer = 1;

 private:
  std::vector<std::string> m_blocks;  // in writing order, for the inserts
  std::string m_lastStyle;
  bool m_anyPiece = false;
};

// Outline arcs (cutting and net lines): trunc(sweep x radius) points, 3 to 45, from
// start to end; an arc with start and end on one angle goes the full circle. Degrees.
std::vector<FPoint> FlattenOutlineArc(float cx, float cy, float radius, float startDegrees, float endDegrees);
// Internal arcs: steps of at most 0.15 / radius and a chord error of 0.01, at most 48
// of them, then the end point.
std::vector<FPoint> FlattenInternalArc(float cx, float cy, float radius, float startDegrees, float endDegrees);

// The export's file name: ".dxf" appended unless the name ends in it (any case).
std::string WithDxfExtension(const std::string& name);

}  // namespace markerfiles
