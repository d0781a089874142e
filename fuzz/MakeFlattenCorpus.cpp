// Writes the seed corpus of shape_flatten_fuzz into the folder given: a shape of every
// sample type, lines, arcs and curves with every mark and a parallel line named after
// the line definition, in each built-in line style, with usable and degenerate dash
// lengths and line definitions.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "fuzz/FlattenFuzzInput.h"
#include "pattern/Shape.h"
#include "testkit/GeomSamples.h"

namespace {

// Writes the shape to a memory stream and copies the bytes out before the stream goes away; a
// failed write gives an empty record.
std::string Record(const CShape& shape) {
  CFileStream out;
  out.OpenMemory();
  if (shape.Write(out) != 0) return "";
  const std::span<const uint8_t> bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// Makes 352 zero bytes, then sets offset 4 to the count and offsets 16 and 32 to 1 and 2. Only the
// low byte of dashes is stored, so it has to stay within 0 to 255.
std::string LineDefinition(int16_t dashes) {
  std::string d(352, '\0');
  d[4] = char(dashes & 0xFF);
  for (int i = 0; i < 2; ++i) d[16 + 16 * size_t(i)] = char(1 + i);
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_flatten_corpus <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  int written = 0;
  // The folder must already exist, since fopen creates none; a file that cannot be opened is left
  // out of the count.
  auto save = [&](const std::string& name, const float lengths[4], const std::string& ldf, const CShape& shape) {
    const std::string bytes = EncodeFlattenFuzzInput(lengths, ldf, Record(shape));
    FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ++written;
  };
  const float usable[4] = {1, 0.5f, 2, 1};
  // Both lengths of the dash style are zero; the dash-dot style gets one close to zero and one
  // negative.
  const float degenerate[4] = {0, 0, 1e-30f, -5};
  for (const GeomSample& sample : AllSamples()) {
    CShape shape;
    auto geom = sample.Make();
    HeapBlock<float> points;
    HeapBlock<void> second;
    // An empty sample has no points or link to copy, so the shape is made empty directly.
    if (geom->GetType() == kGeomEmpty) {
      shape.MakeEmpty();
    } else {
      geom->CopyPoints(points.out(), second.out());
      shape.SetGeometry(geom->GetType(), points.get(), second.get());
      HeapBlock<void> link;
      // The link is attached only for a positive kind.
      const int16_t kind = geom->GetLink(link.out());
      if (kind > 0) shape.SetLink(kind, link.get());
    }
    shape.m_markKind = 14;
    shape.m_markSize = 2;
    std::string name = sample.name;
    for (char& c : name)
      if (c == ' ') c = '_';
    save(name, usable, LineDefinition(2), shape);
    // The shape is changed in place from here on, so its plain seed is saved first. A line sample
    // yields five seeds: the plain one, three line styles and the degenerate one.
    if (sample.type == kGeomLine || sample.type == kGeomArc || sample.type == kGeomSmoothCurve) {
      shape.m_name.Set("f.ldf");
      shape.m_markSize = 1.5f;
      shape.SetFlags(0x4 | 0x8 | 0x10 | 0x1 | 0x200 | 0x40 | 0x2 | 0x200000 | 0x40000);
      for (int16_t code : {1, 2, 3}) {
        shape.m_lineStyle = code;
        save(name + "_marks_style" + std::to_string(code), usable, LineDefinition(2), shape);
      }
      // The loop leaves style 3 behind, so the style is set again; name, mark size and flags carry
      // over. The definition now holds 40 at offset 4 while still only two entries are filled.
      shape.m_lineStyle = 1;
      save(name + "_degenerate", degenerate, LineDefinition(40), shape);
    }
  }
  std::printf("%d seeds written\n", written);
  return 0;
}
