// Writes the seeds of mk1_pair_fuzz into the folder given: the test-side writer's pair
// in each version band (4-byte index length, ".mk1", ".mk2"), with blocks, elements
// and extra pieces.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "markerfiles/tests/Mk1WriterKit.h"

// Fills the same small fixture once per version number, has WriteMk1Pair turn it into an index and
// a data buffer, and joins the two into one seed file named after the version, such as v99.pair.
// The folder has to exist already, since an ofstream creates none.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_mk1_corpus <folder>\n");
    return 2;
  }
  const int16_t versions[] = {99, 101, 110, 122, 133, 152, 162, 172};
  for (int16_t v : versions) {
    Mk1Fixture f;
    f.version = v;
    Mk1Style& st = f.styles[0];
    st.sizeTable[0][0] = 0x0101;
    st.pieceTable[0][0][0] = 0x0100;
    st.oldSizeCounts[0] = 1;
    st.quantities[0][0] = 1;
    st.oldLayer[0] = 1;
    Mk1Piece p;
    p.name = "1-S";
    // The second piece starts as a copy of the first, so the two differ only in name and side.
    Mk1Piece q = p;
    q.name = "#2-S_a";
    q.side = 2;
    f.pieces = {p, q};
    Mk1Block b;
    b.outline = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    b.name = "1-S";
    b.elements = {Mk1Line({0, 0}, {10, 0}, 'M'), Mk1Line({5, 2}, {5, 18}, 0, 4), Mk1Text({2, 2}, 1, "A"),
                  Mk1Polyline({{0, 0}, {1, 1}, {2, 0}}, 'c')};
    Mk1Extra x;
    x.outline = {{1, 1}, {2, 2}};
    x.elements = {Mk1Line({1, 1}, {2, 2})};
    b.extras1 = {x};
    f.blocks = {b};
    std::vector<uint8_t> index, data;
    WriteMk1Pair(f, index, data);
    const uint32_t n = static_cast<uint32_t>(index.size());
    std::ofstream out(std::string(argv[1]) + "/v" + std::to_string(v) + ".pair", std::ios::binary);
    // The index length comes first so that the joined bytes can be split again: the index runs
    // from offset 4 to 4 + n, the data from there to the end.
    out.write(reinterpret_cast<const char*>(&n), 4);
    out.write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  return 0;
}
