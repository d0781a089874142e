// The pictogram text: its shapes drawn on the pixel grid, its faults named by line,
// and the shipped pictograms drawn for every tool-bar button.
#include "data/tools/Pictograms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/gdi/DrawDevice.h"

namespace {

// Colours are held as 0xRRGGBB, the same digits the text writes. kInk and kFill must stay equal to
// the colours k and y in the head that the tests put before each body, or Rows shows '?' for them.
constexpr uint32_t kClear = kToolImageClear, kInk = 0x202020, kFill = 0xF0D060;

std::vector<SToolImage> Read(const std::string& body, SToolImageError* error = nullptr) {
  const std::string text = "size 8 8\ncolour k 202020\ncolour y F0D060\n" + body;
  std::vector<SToolImage> out;
  SToolImageError e;
  EXPECT_TRUE(ReadPictograms(text.data(), text.size(), 8, 8, &out, error != nullptr ? error : &e)) << e.message.GetString();
  return out;
}

// The image as rows of '.' (clear), 'k' (ink) and 'y' (fill).
std::string Rows(const SToolImage& image) {
  std::string s;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t p = image.pixels[i];
    // A colour outside the three shows as '?', so a wrong colour fails the comparison at its own
    // place in the row.
    s += p == kClear ? '.' : p == kInk ? 'k' : p == kFill ? 'y' : '?';
    if (i % 8 == 7) s += '\n';
  }
  return s;
}

TEST(Pictograms, ShapesFallOnTheirPixels) {
  struct Row {
    const char* name;
    const char* body;
    const char* rows;
  };
  // The triangle's corners are (0,7), (6,7) and (0,1), so its slope runs through x = y - 1: row 4
  // has ink at columns 0 and 3 and fill at 1 and 2. The arc's angles start at the right and pass
  // over the top, which is why 0 to 180 leaves rows 1 to 3 of the ring.
  const Row rows[] = {
      {"a diagonal line and a dot", "line k 0 0 3 3\ndot k 7 0\n",
       "k......k\n.k......\n..k.....\n...k....\n........\n........\n........\n........\n"},
      {"a filled rectangle", "rect k y 1 1 4 3\n",
       "........\n.kkkk...\n.kyyk...\n.kkkk...\n........\n........\n........\n........\n"},
      {"a triangle filled", "polygon k y 0 7 6 7 0 1\n",
       "........\nk.......\nkk......\nkyk.....\nkyyk....\nkyyyk...\nkyyyyk..\nkkkkkkk.\n"},
      {"a ring", "circle k - 3 3 2\n",
       "........\n..kkk...\n.k...k..\n.k...k..\n.k...k..\n..kkk...\n........\n........\n"},
      {"the upper half of the ring", "arc k 3 3 2 0 180\n",
       "........\n..kkk...\n.k...k..\n.k...k..\n........\n........\n........\n........\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<SToolImage> images = Read(std::string("pictogram 7 Seven\n") + row.body + "end\n");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].id, 7u);
    EXPECT_EQ(Rows(images[0]), row.rows);
  }
}

TEST(Pictograms, FaultsAreNamedByTheirLine) {
  struct Row {
    const char* name;
    const char* body;
    int line;  // of the body; the head takes three
  };
  // The last two numbers of a rect are its width and height: from column 4, a width of 5 reaches 9
  // on a grid of 8. An id given twice is reported at the second heading, and a missing end at the
  // last line that was read.
  const Row rows[] = {
      {"an unknown word", "pictogram 1 A\nsquiggle k 0 0\nend\n", 2},
      {"a colour not defined", "pictogram 1 A\nline q 0 0 1 1\nend\n", 2},
      {"a point off the grid", "pictogram 1 A\nline k 0 0 8 1\nend\n", 2},
      {"a rectangle past the edge", "pictogram 1 A\nrect k - 4 4 5 2\nend\n", 2},
      {"an id twice", "pictogram 1 A\ndot k 0 0\nend\npictogram 1 B\n", 4},
      {"a pictogram of nothing", "pictogram 1 A\nend\n", 2},
      {"no end", "pictogram 1 A\ndot k 0 0\n", 2},
      {"magenta", "colour m FF00FF\n", 1},
      {"another size", "size 16 16\n", 1},
      {"an arc that turns back", "pictogram 1 A\narc k 3 3 2 90 10\nend\n", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string text = std::string("size 8 8\ncolour k 202020\ncolour y F0D060\n") + row.body;
    std::vector<SToolImage> out;
    SToolImageError e;
    EXPECT_FALSE(ReadPictograms(text.data(), text.size(), 8, 8, &out, &e));
    EXPECT_EQ(e.line, row.line + 3) << e.message.GetString();
    EXPECT_FALSE(e.message.IsEmpty());
  }
}

TEST(Pictograms, APictogramTakesItsIdsPlaceInTheStrip) {
  SToolImageSet set;
  set.width = set.height = 8;
  set.images = {{1, "One", std::vector<uint32_t>(64, 0x123456)}, {2, "Two", std::vector<uint32_t>(64, 0x654321)}};
  // Id 2 is already in the set and has its pixels replaced where it stands, while id 3 is new and
  // lengthens the strip to three. Id 1 has no pictogram and must keep its flat colour.
  MergePictograms(Read("pictogram 2 Two\ndot k 0 0\nend\npictogram 3 Three\ndot k 1 1\nend\n"), &set);
  ASSERT_EQ(set.images.size(), 3u);
  EXPECT_EQ(set.images[0].pixels[0], 0x123456u);
  EXPECT_EQ(set.images[1].id, 2u);
  EXPECT_EQ(set.images[1].pixels[0], kInk);
  EXPECT_EQ(set.images[2].id, 3u);
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every button of the shipped tool bars is drawn as a pictogram of what it does: the
// buttons were tiles with a three-letter abbreviation. The pictograms are written
// into one picture for a person to look at.
TEST(Pictograms, EveryToolBarButtonHasAPictogram) {
  const std::filesystem::path data = VK_TEST_SOURCE_DIR;
  const std::string text = ReadAll(data / "pictograms.txt");
  std::vector<SToolImage> drawn;
  SToolImageError e;
  ASSERT_TRUE(ReadPictograms(text.data(), text.size(), 16, 16, &drawn, &e)) << e.line << ": " << e.message.GetString();
  std::set<unsigned> ids;
  for (const SToolImage& image : drawn) ids.insert(image.id);
  // The pixel images drawn before the tiles of toolimages.txt are pictures too.
  std::istringstream images(ReadAll(data / "toolimages.txt"));
  // Reading stops at the first line that mentions a tile, so the images after it do not count as
  // pictures. The id starts after the six characters of "image ", and stoul ends at the first
  // character that is no digit.
  for (std::string line; std::getline(images, line) && line.find("a tile in the colour") == std::string::npos;)
    if (line.rfind("image ", 0) == 0) ids.insert(static_cast<unsigned>(std::stoul(line.substr(6))));
  for (const auto& entry : std::filesystem::directory_iterator(data / "program" / "Toolbar")) {
    std::istringstream bar(ReadAll(entry.path()));
    for (std::string word; bar >> word;) {
      // The bar is read word by word, so the layout of its lines does not matter; the id is the
      // word right after "button".
      if (word != "button") continue;
      unsigned id = 0;
      bar >> id;
      EXPECT_TRUE(ids.count(id) != 0) << entry.path().filename().string() << ": button " << id << " has no pictogram";
    }
  }
  // Twelve to a row, each at three times its size on the face of a bar.
  const int scale = 3, cell = 18 * scale, across = 12;
  // Rounds up so that a part-filled last row gets its space: 13 images give (13 + 11) / 12 = 2
  // rows.
  const int rows = (static_cast<int>(drawn.size()) + across - 1) / across;
  CRasterDevice picture(across * cell, rows * cell, RGB(212, 208, 200));
  for (size_t i = 0; i < drawn.size(); ++i) {
    // A cell is 54 pixels wide and an image takes 48, so the offset of 3 leaves an even margin
    // around it. Image 13 stands in column 1 of row 1, at (57, 57).
    const int ox = static_cast<int>(i % across) * cell + scale, oy = static_cast<int>(i / across) * cell + scale;
    for (int y = 0; y < 16 * scale; ++y)
      for (int x = 0; x < 16 * scale; ++x) {
        // Dividing by the scale repeats each source pixel over a 3 by 3 block: x = 7, y = 5 reads
        // pixel 1 * 16 + 2 = 18.
        const uint32_t p = drawn[i].pixels[static_cast<size_t>((y / scale) * 16 + x / scale)];
        // Clear pixels are skipped so that the bar's face shows through.
        if (p != kToolImageClear) picture.SetPixel(ox + x, oy + y, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
      }
  }
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(picture.WritePng("pictures/pictograms.png"));
}

}  // namespace
