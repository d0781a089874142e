// The cutting outlines of the sample patterns' pieces (every size of layer 1), as the
// kernel takes them: closed, counter-clockwise point lists in centimetres. Shared by
// the kernel's picture test and its benchmark.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "base/FileStream.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "pattern/ShapeGroup.h"
#include "testkit/PatternSamples.h"

// The outer outline of each piece of the pattern file; empty when it cannot be read.
inline std::vector<std::vector<FPoint>> LoadSampleOutlines(const std::string& path) {
  std::vector<std::vector<FPoint>> out;
  TestPattern pattern;
  CFileStream in;
  if (!in.Open(path.c_str(), 0) || pattern.Read(in) != 0) return out;
  const CPieceTable& table = pattern.GetPieceTable();
  for (int k = 1; k <= table.GetPieceCount(); ++k) {
    const CLayerPiece* piece = pattern.FindLayerPiece(table.GetPieceIdAt(k), 1);
    if (piece == nullptr) continue;
    auto group = std::make_shared<CShapeGroup>();
    if (piece->ToShapeGroup(*group) != 0) continue;
    CPointArray list2, list1;
    float areas[2] = {};
    if (BuildPieceOutlines(*group, &list2, &list1, 0, 1, areas) != 0) continue;
    // The cutting line is id list 2 when the piece has both (list 1 its sewing line).
    const CPointArray& outer = list2.GetSize() > 0 ? list2 : list1;
    if (outer.GetSize() < 4) continue;
    std::vector<FPoint> o;
    for (int i = 0; i < outer.GetSize(); ++i) o.push_back(outer[i]);
    out.push_back(std::move(o));
  }
  return out;
}

// Every sample pattern's outlines, Bodice, Skirt and Trouser in turn.
inline std::vector<std::vector<FPoint>> LoadAllSampleOutlines(const std::string& programDir) {
  std::vector<std::vector<FPoint>> all;
  for (const char* name : {"Bodice", "Skirt", "Trouser"}) {
    auto some = LoadSampleOutlines(programDir + "/Data/" + name + ".pac");
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}
