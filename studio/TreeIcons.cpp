/*
 * Turns a 16 by 16 character picture into pixels and adds it to an image list, with magenta
 * standing for clear; the pictures follow as string tables.
 */
#include "studio/TreeIcons.h"

#include <cstdint>
#include <vector>

int AddTreeIcon(CImageList& list, const char* const rows[16], COLORREF a, COLORREF b) {
  // Every pixel starts as the mask colour given to AddPixels below, so unknown characters stay
  // clear. A pure magenta passed as a or b would turn clear too.
  std::vector<uint32_t> pixels(16 * 16, 0xFF00FFu);
  // COLORREF keeps red in the low byte, the pixels keep it in the high one: RGB(255, 128, 0) is
  // 0x0080FF and becomes 0xFF8000.
  auto rgb = [](COLORREF c) { return static_cast<uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Each row must hold 16 characters, as nothing checks its length.
      const char c = rows[y][x];
      uint32_t& p = pixels[static_cast<size_t>(y * 16 + x)];
      if (c == '#') p = 0x202020u;
      else if (c == 'a') p = rgb(a);
      else if (c == 'b') p = rgb(b);
      else if (c == 'w') p = 0xFFFFFFu;
    }
  }
  return list.AddPixels(pixels, 16, 16, RGB(255, 0, 255));
}

const char* const kTreeFolderIcon[16] = {
    "................", "................", ".#####..........", "#aaaaa#.........", "#aaaaaa########.",
    "#aaaaaaaaaaaaaa#", "#abbbbbbbbbbbba#", "#abbbbbbbbbbbba#", "#abbbbbbbbbbbba#", "#abbbbbbbbbbbba#",
    "#abbbbbbbbbbbba#", "#abbbbbbbbbbbba#", "#aaaaaaaaaaaaaa#", ".##############.", "................",
    "................"};
const char* const kTreePageIcon[16] = {
    "..#########.....", "..#wwwwwww##....", "..#wwwwwww#w#...", "..#wwwwwww####..", "..#wwwwwwwwww#..",
    "..#waaaaaaaaw#..", "..#waaaaaaaaw#..", "..#wwwwwwwwww#..", "..#wbbbbbbbbw#..", "..#wwwwwwwwww#..",
    "..#waaaaaaaaw#..", "..#wwwwwwwwww#..", "..#wbbbbbbbbw#..", "..#wwwwwwwwww#..", "..############..",
    "................"};
const char* const kTreeRootIcon[16] = {
    "................", ".##############.", ".#aaaaaaaaaaaa#.", ".#abbbbbbbbbba#.", ".#abbbbbbbbbba#.",
    ".#abbbbbbbbbba#.", ".#abbbbbbbbbba#.", ".#abbbbbbbbbba#.", ".#aaaaaaaaaaaa#.", ".##############.",
    "......####......", "......#aa#......", "...##########...", "...#aaaaaaaa#...", "...##########...",
    "................"};
