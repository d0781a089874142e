// The import program's DXF path (read, graded, finished and converted into one graded
// pattern document) and the studio's CDxfImporter on one generated AAMA file with its
// rule file (60 pieces of 48 vertices in the sample size, eight sizes), beside a
// tokenizer pass over the same bytes (DxfTokenizer.c), in one run; the ratios of the
// two to each other and to the tokenizer are printed after the table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "DxfTokenizer.h"
#include "FileBenchKit.h"
#include "RatioReporter.h"
#include "convert/DxfPieceConverter.h"
#include "exchange/DxfImport.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"

namespace {

// Three benchmarks share one generated DXF and rule file, built on first use, and main divides
// their times once all have run. The constants fix the load: 48 / 4 = 12 rules a piece, 720 rules
// over 60 pieces, and 8 deltas a rule make 5760 delta lines.
constexpr int kPieces = 60;
constexpr int kVertices = 48;
constexpr int kRuleEvery = 4;  // a grade rule at every fourth vertex
const char* const kSizes[] = {"XS", "S", "M", "L", "XL", "2XL", "3XL", "4XL"};
// kSizeCount must equal the number of names in kSizes and the 8 written out in the rule file's
// head; kSample is the index of "M", which the piece texts and the SAMPLE SIZE line also spell
// out, so these change together.
constexpr int kSizeCount = 8, kSample = 2;

// Collects the whole DXF text in memory as pairs of lines, the group code first and its value on
// the next line.
struct Out {
  std::string s;
  void G(int code, const std::string& value) { s += std::to_string(code) + "\n" + value + "\n"; }
  void F(int code, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    G(code, buf);
  }
  void Text(int layer, const std::string& text, double x, double y) {
    G(0, "TEXT");
    G(8, std::to_string(layer));
    F(10, x);
    F(20, y);
    F(40, 5);
    G(1, text);
  }
};

// The file and its ".rul" in millimetres: piece p a rounded outline 300 x 400 mm with
// its grain line, a drill hole and an internal line, every fourth vertex a rule.
const std::string& GeneratedFile() {
  // The static's initializer runs once per process, so whichever benchmark runs first writes both
  // files and the others reuse the path.
  static const std::string path = [] {
    const std::string p = TempPath("vk_bench_dxf_convert.dxf");
    Out d;
    d.G(0, "SECTION");
    d.G(2, "ENTITIES");
    for (int i = 0; i < kPieces; ++i) {
      d.G(0, "INSERT");
      d.G(8, "0");
      d.G(2, "P" + std::to_string(i));
      // Ten pieces to a row: P23 is inserted at 1200, 1000. The 400 x 500 step exceeds the 300 x
      // 400 outline, so pieces don't overlap.
      d.F(10, 400.0 * (i % 10));
      d.F(20, 500.0 * (i / 10));
    }
    d.G(0, "ENDSEC");
    d.G(0, "SECTION");
    d.G(2, "BLOCKS");
    std::string rules;
    int rule = 0;
    for (int i = 0; i < kPieces; ++i) {
      d.G(0, "BLOCK");
      d.G(8, "0");
      d.G(2, "P" + std::to_string(i));
      d.G(70, "0");
      d.Text(1, "PIECE NAME: P" + std::to_string(i), 50, 250);
      d.Text(1, "SIZE: M", 50, 230);
      d.G(0, "POLYLINE");
      d.G(8, "1");
      d.G(66, "1");
      d.G(70, "1");
      // One vertex more than kVertices: k = 48 wraps to angle 0 and repeats the first point
      // exactly, closing the outline.
      for (int k = 0; k <= kVertices; ++k) {
        const double a = 2 * M_PI * (k % kVertices) / kVertices;
        d.G(0, "VERTEX");
        d.G(8, "1");
        // The cosine term makes the shape uneven: x runs from 15 at half a turn to 315 at angle 0.
        d.F(10, 150 + 150 * std::cos(a) * (1 + 0.1 * std::cos(3 * a)));
        d.F(20, 200 + 200 * std::sin(a));
      }
      d.G(0, "SEQEND");
      // The rule counter isn't reset between pieces, so every number is unique: P0 uses 1 to 12
      // and P1 starts at 13.
      for (int k = 0; k < kVertices; k += kRuleEvery) {
        const double a = 2 * M_PI * k / kVertices;
        // Same formula as the vertex's, so the rule text prints at exactly its vertex's
        // coordinates; change both together.
        d.Text(1, "#" + std::to_string(++rule), 150 + 150 * std::cos(a) * (1 + 0.1 * std::cos(3 * a)),
               200 + 200 * std::sin(a));
        rules += "RULE: DELTA " + std::to_string(rule) + "\n";
        for (int s = 0; s < kSizeCount; ++s) {
          char pair[48];
          // Deltas grow with the distance from the sample size: at angle 0, x is -10.00 for XS,
          // 0.00 for M and 25.00 for 4XL.
          std::snprintf(pair, sizeof pair, "%.2f,%.2f\n", 5.0 * (s - kSample) * std::cos(a),
                        6.0 * (s - kSample) * std::sin(a));
          rules += pair;
        }
      }
      // Layer 7 carries the vertical grain line from 150,60 to 150,340, layer 8 a horizontal
      // internal line from 100,300 to 200,300.
      for (int layer : {7, 8}) {
        d.G(0, "LINE");
        d.G(8, std::to_string(layer));
        d.F(10, layer == 7 ? 150 : 100);
        d.F(20, layer == 7 ? 60 : 300);
        d.F(11, layer == 7 ? 150 : 200);
        d.F(21, layer == 7 ? 340 : 300);
      }
      d.G(0, "POINT");
      d.G(8, "13");
      d.F(10, 120);
      d.F(20, 150);
      d.G(0, "ENDBLK");
    }
    d.G(0, "ENDSEC");
    d.G(0, "EOF");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // any benchmark opens it.
    std::ofstream(p, std::ios::binary) << d.s;
    std::string head = "UNITS: METRIC\nNUMBER OF SIZES: 8\nSIZE LIST:";
    for (const char* s : kSizes) head += std::string(" ") + s;
    head += "\nSAMPLE SIZE: M\n";
    std::ofstream(TempPath("vk_bench_dxf_convert.rul"), std::ios::binary) << head << rules << "END\n";
    return p;
  }();
  return path;
}

void BM_ImportConverter(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  MessageBoxHook::SetEcho(false);
  int sizes = 0;
  for (auto _ : state) {
    CDxfFileReader reader;
    reader.m_importType = kDxfImportAuto;
    reader.ClearPieces();
    if (reader.Read(path.c_str()) != 0) state.SkipWithError("the read failed");
    reader.FinishPieces();
    // The document and converter are made anew each pass, so their construction and destruction
    // are timed and no pass adds to an earlier one's pieces.
    CPatternData doc;
    CDxfPieceConverter converter;
    if (converter.Convert(reader, doc) != 0) state.SkipWithError("the conversion failed");
    sizes = doc.GetPieceTable().GetPieceCount();
  }
  state.counters["sizes"] = sizes;
  // This read comes after the loop, outside the timing, and serves only to get the DXF's size; the
  // rule file's bytes aren't counted.
  SetFileCounters(state, ReadAll(path).size());
}

void BM_StudioImporter(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  MessageBoxHook::SetEcho(false);
  int sizes = 0;
  for (auto _ : state) {
    CPatternData doc;
    CDxfImporter importer;
    if (!importer.ImportFile(path.c_str(), doc)) state.SkipWithError("the import failed");
    sizes = doc.GetPieceTable().GetPieceCount();
  }
  state.counters["sizes"] = sizes;
  SetFileCounters(state, ReadAll(path).size());
}

// The floor: the file's bytes read and tokenized in C.
void BM_Tokenizer(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  DxfTokenCounts counts{};
  for (auto _ : state) {
    // The read is inside the loop because the importers also start from the path, so the floor
    // includes file access.
    const std::vector<char> bytes = ReadAll(path);
    if (DxfTokenize(bytes.data(), bytes.size(), &counts) != 0) state.SkipWithError("the tokenizer failed");
    benchmark::DoNotOptimize(counts.sum);
  }
  // DxfTokenize zeroes its counts on each call, so this is one pass's pair count, not a total over
  // the iterations.
  state.counters["pairs"] = double(counts.pairs);
  SetFileCounters(state, ReadAll(path).size());
}

BENCHMARK(BM_ImportConverter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudioImporter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenizer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The reporter gathers the results as they run, so the ratios can be asked for only after
  // RunSpecifiedBenchmarks; the names passed to Ratio must match the registered functions.
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nImport converter over the studio's importer (target: at most 1): %.2f\n",
              reporter.Ratio("BM_ImportConverter", "BM_StudioImporter"));
  std::printf("Over the tokenizer pass (target: 10): converter %.1f, studio's importer %.1f\n",
              reporter.Ratio("BM_ImportConverter", "BM_Tokenizer"), reporter.Ratio("BM_StudioImporter", "BM_Tokenizer"));
  benchmark::Shutdown();
  return 0;
}
