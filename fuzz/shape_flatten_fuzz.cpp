// libFuzzer entry for the shape flattener: a shape record as a pattern file holds it
// (its counts, symbol, fill and drawing-block records, piece attributes, marks and
// name) flattened alone and as an element of a small pattern, with dash styles of any
// lengths and a line-definition file of any bytes for its parallel line. Every
// flattening must end, within the record room, with every record's counts in range.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "draw/FlattenShape.h"
#include "fuzz/FlattenFuzzInput.h"
#include "fuzz/FuzzStartUp.h"
#include "pattern/Shape.h"
#include "testkit/FixedLineStyles.h"
#include "testkit/PatternSamples.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "shape_flatten_fuzz: %s\n", what);
  std::abort();
}

void Check(const CShapeFlattener& f) {
  for (const COutputPrimitive& p : f.GetPrimitives()) {
    const int16_t geom = PrimitiveGeometryKind(p.kind);
    if (geom == 7 && (p.Count() < 0 || p.Count() > COutputPrimitive::kMaxCurvePoints - 1))
      Fault("a curve record holds more points than its room");
    if (geom == 8 && (p.Count() < 0 || p.Count() > COutputPrimitive::kMaxPolylinePoints))
      Fault("a polyline record holds more points than its room");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = StartFuzzProgramFolder();
  if (folder.empty()) Fault("no program folder");
  FlattenFuzzInput input;
  if (!DecodeFlattenFuzzInput(data, size, &input)) return 0;

  // The line definition a parallel line named "f.ldf" reads.
  static const std::string defs = [] {
    const std::string path = std::string(g_folders.Path(CDataFolders::kLine)) + "/SysDef";
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path + "/f.ldf";
  }();
  if (FILE* file = std::fopen(defs.c_str(), "wb")) {
    std::fwrite(input.ldf, 1, input.ldfSize, file);
    std::fclose(file);
  }

  CFileStream in;
  in.OpenBytes(input.record, input.recordSize);
  in.Versions().shape = ShapeVersion::kCurrent;
  in.Versions().geometry = ShapeVersion::kCurrent;
  CShape shape;
  if (shape.Read(in, 0) != 0) return 0;

  static CFixedLineStyles styles;  // the input's lengths; no library style
  styles.dash[0] = input.dash[0], styles.dash[1] = input.dash[1];
  styles.dashDot[0] = input.dashDot[0], styles.dashDot[1] = input.dashDot[1];
  SetFlattenLineStyles(&styles);
  CShapeFlattener alone;
  alone.AddShape(&shape, nullptr);
  Check(alone);

  // As element 1 of piece 1 on layer 2, beside a piece information, so that the
  // pattern's look-ups (edges, outlines, sides) are taken.
  TestPattern pattern;
  pattern.AddPiece("S");
  CPieceElement* placed = pattern.Place(1, 1, 2, shape);
  std::vector<uint8_t> info(PieceRec::kSize, 0);
  const float grain[6] = {0, 0, 0, 10, 0, 5};
  pattern.Place(2, 1, 2, kGeomPieceInfo, grain, info.data());
  if (placed != nullptr) {
    CShapeFlattener inPattern;
    inPattern.AddShape(placed, &pattern);
    Check(inPattern);
  }
  SetFlattenLineStyles(nullptr);
  return 0;
}
