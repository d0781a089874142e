// Stroke plot fonts: the bit grid, the glyph tracer (rasterise, thin, trace), the plot
// font file and the simple stroke font.
#include "draw/PlotFont.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/sys/MessageBox.h"

// ---- bit grid

bool CBitGrid::Create(int width, int height) {
  Free();
  if (width <= 0 || height <= 0) return false;
  // Rows are padded to whole 16-bit words, the layout GetBitmapBits delivers, so RasterizeGlyph
  // can fill this buffer directly. A width of 17 gives (17 + 15) / 16 * 2 = 4 bytes per row.
  m_bytesPerRow = (width + 15) / 16 * 2;
  m_height = height;
  m_bits.assign(static_cast<size_t>(m_bytesPerRow) * static_cast<size_t>(height), 0);
  return true;
}

// Leaves the grid without bits: Bits() is then null, and Inside() turns every read or write away.
void CBitGrid::Free() {
  m_bits.clear();
  m_bits.shrink_to_fit();
  m_height = 0;
  m_bytesPerRow = 0;
}

void CBitGrid::Clear() { std::fill(m_bits.begin(), m_bits.end(), 0); }

// The leftmost pixel of a byte is its highest bit: x = 10 is byte 1 of the row, mask 0x80 >> 2 =
// 0x20. Pixels outside read as clear, which lets the thinning and tracing look past the edges
// without tests of their own.
int CBitGrid::GetBit(int x, int y) const {
  if (!Inside(x, y)) return 0;
  return (m_bits[static_cast<size_t>(y * m_bytesPerRow + x / 8)] & (0x80 >> (x % 8))) != 0 ? 1 : 0;
}

void CBitGrid::SetBit(int x, int y) {
  if (Inside(x, y)) m_bits[static_cast<size_t>(y * m_bytesPerRow + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

void CBitGrid::ClearBit(int x, int y) {
  if (Inside(x, y))
    m_bits[static_cast<size_t>(y * m_bytesPerRow + x / 8)] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
}

// ---- glyph tracer

namespace {

// The codes (a bit for every clear neighbour) of the pixels thinning deletes.
constexpr uint8_t kDeletable[] = {
    2,   3,   6,   7,   8,   9,   11,  12,  13,  15,  16,  17,  20,  21,  22,  23,  31,  34,  35,  38,  39,  40,
    41,  43,  44,  45,  47,  48,  49,  52,  53,  54,  55,  63,  64,  65,  68,  69,  96,  97,  100, 101, 104, 105,
    107, 108, 109, 111, 130, 131, 134, 135, 136, 137, 139, 140, 141, 143, 144, 145, 148, 149, 150, 151, 159, 162,
    163, 166, 167, 168, 169, 171, 172, 173, 175, 176, 177, 180, 181, 182, 183, 192, 193, 196, 197, 208, 209, 212,
    213, 214, 215, 224, 225, 228, 229, 232, 233, 235, 236, 237, 240, 241, 244, 245, 246, 248, 249, 252};
static_assert(sizeof kDeletable == 108, "the deletion table has 108 codes");

struct DeletionTable {
  bool deletable[256] = {};
  constexpr DeletionTable() {
    for (uint8_t code : kDeletable) deletable[code] = true;
  }
};
// Built at compile time with an entry for every 8-bit code, so a neighbour code indexes it without
// a range check.
constexpr DeletionTable kTable;

// Upper left, up, upper right, left, right, lower left, down, lower right.
constexpr int kNeighbourX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
// The position in these two arrays is the bit number in the neighbour code, so kDeletable holds
// good for this order alone. A pixel whose one set neighbour is straight above has the code 255 -
// 2 = 253, which is not in the table: stroke ends survive the thinning. So does a lone pixel, code
// 255.
constexpr int kNeighbourY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Sets bit k for a clear neighbour, not for a set one. Neighbours outside the grid count as clear.
int ClearNeighbourCode(const CBitGrid& grid, int x, int y) {
  int code = 0;
  for (int k = 0; k < 8; ++k)
    if (grid.GetBit(x + kNeighbourX[k], y + kNeighbourY[k]) == 0) code |= 1 << k;
  return code;
}

// Tracing directions 1 to 8.
constexpr int kStepX[8] = {-1, -1, 1, 1, 0, 0, -1, 1};
// Not the order of kNeighbourX/Y: the diagonals come first, then up, down, left, right.
// NextNeighbour takes the first match, so this order decides which branch a trace follows.
constexpr int kStepY[8] = {-1, 1, -1, 1, -1, 1, 0, 0};

// The byte length of the first character: 2 for a byte from 0x80 up with another byte after it, 1
// for a lone one, 0 for null or empty text.
int CharLength(const char* text) {
  if (text == nullptr || text[0] == 0) return 0;
  return static_cast<uint8_t>(text[0]) >= 0x80 && text[1] != 0 ? 2 : 1;
}

}  // namespace

int32_t GetGlyphBitmapHeight() { return g_glyphBitmapHeight; }

// Fills the glyph grid alone; Thin() must follow before strokes can be taken. Only '#' sets a
// pixel, and short or absent rows stay clear.
void CGlyphTracer::SetGlyph(int width, int height, const std::vector<std::string>& rows) {
  m_width = width;
  m_height = height;
  m_glyph.Create(width, height);
  for (int y = 0; y < height && y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < width && x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
      if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') m_glyph.SetBit(x, y);
}

bool CGlyphTracer::RasterizeGlyph(const char* text, const LOGFONT& font, CDC* preview) {
  const int length = CharLength(text);
  if (length == 0 || text[0] == ' ') return false;
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return false;
  // White on black makes the text pixels 1 bits in the monochrome bitmap, which is what the grids
  // take as set.
  dc.SetTextColor(RGB(255, 255, 255));
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  CFont cfont;
  if (!cfont.CreateFontIndirect(&font)) return false;
  CFont* oldFont = dc.SelectObject(&cfont);
  const CSize extent = dc.GetTextExtent(text, length);
  const int w = extent.cx, h = extent.cy;
  // Both sides come out as multiples of 8 with more than 8 pixels of margin on each side of the
  // measured text. A text 40 wide and 96 high gives (96 + 16) / 8 * 8 + 8 = 120 both ways; the
  // width follows the larger extent, so it is never below the height.
  const int width = (std::max(w, h) + 16) / 8 * 8 + 8;
  const int height = (h + 16) / 8 * 8 + 8;
  // The limit keeps every pixel coordinate within the single byte that the packed points and the
  // font file give it. The largest extent that passes is 223, which makes a side of 232 + 8 = 240.
  if (w <= 0 || h <= 0 || width > 240 || height > 240) {
    dc.SelectObject(oldFont);
    return false;
  }
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(width, height, 1, 1, nullptr)) {
    dc.SelectObject(oldFont);
    return false;
  }
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  dc.PatBlt(0, 0, width, height, BLACKNESS);
  // The 8-pixel margin kept here is the one TraceStroke leaves out when it looks for a stroke's
  // start, and the two of them are the 16 that LoadGlyph takes off the cell for the scale.
  RECT box{8, 8, width - 8, height - 8};
  dc.DrawText(text, length, &box, DT_CENTER);
  m_width = width;
  m_height = height;
  g_glyphBitmapHeight = height;
  m_glyph.Create(width, height);
  bitmap.GetBitmapBits(static_cast<DWORD>(m_glyph.BytesPerRow() * height), m_glyph.Bits());
  // The bitmap and the font must be out of the context before their destructors run, as GDI does
  // not delete an object that is still selected. The early returns above put the font back for the
  // same reason.
  if (oldBitmap != nullptr) dc.SelectObject(oldBitmap);
  dc.SelectObject(oldFont);
  Thin();
  if (preview != nullptr)
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if (m_skeleton.GetBit(x, y) != 0) preview->SetPixel(x, y, RGB(0, 0, 0));
  return true;
}

// Works on a copy of the glyph but clears each deleted pixel in both grids, so the glyph grid ends
// up thinned too. Each round peels along the rows and then along the columns, until a round
// deletes nothing. Deletions take effect at once, so the next pixel's code already sees them.
void CGlyphTracer::Thin() {
  m_skeleton.Create(m_width, m_height);
  if (m_glyph.Bits() != nullptr && m_skeleton.Bits() != nullptr)
    std::memcpy(m_skeleton.Bits(), m_glyph.Bits(), static_cast<size_t>(m_glyph.BytesPerRow() * m_height));
  auto tryDelete = [&](int x, int y) {
    if (!kTable.deletable[ClearNeighbourCode(m_skeleton, x, y)]) return false;
    m_skeleton.ClearBit(x, y);
    m_glyph.ClearBit(x, y);
    return true;
  };
  // Every round that goes on has deleted a pixel, so the rounds are bounded by them.
  for (bool deleted = true; deleted;) {
    deleted = false;
    // The outermost rows and columns are left out, so each pixel tested has all eight neighbours
    // inside the bitmap.
    for (int y = 1; y <= m_height - 2; ++y)
      for (int x = 1; x <= m_width - 2; ++x) {
        if (m_skeleton.GetBit(x, y) == 0) continue;
        // A pixel with both horizontal neighbours set is inside the run; the row scan takes pixels
        // off the ends of runs only. On the straight left edge of a thick stroke the three left
        // neighbours are clear, code 1 + 8 + 32 = 41, which is deletable.
        if (m_skeleton.GetBit(x - 1, y) != 0 && m_skeleton.GetBit(x + 1, y) != 0) continue;
        if (tryDelete(x, y)) {
          deleted = true;
          // Passes over the pixel just uncovered. Otherwise it would be the new end of the run,
          // and a single scan could eat the stroke from one side instead of thinning it evenly
          // from both.
          ++x;
        }
      }
    for (int x = 1; x <= m_width - 2; ++x)
      for (int y = 1; y <= m_height - 2; ++y) {
        if (m_skeleton.GetBit(x, y) == 0) continue;
        if (m_skeleton.GetBit(x, y - 1) != 0 && m_skeleton.GetBit(x, y + 1) != 0) continue;
        if (tryDelete(x, y)) {
          deleted = true;
          ++y;
        }
      }
  }
}

// Tries three rules in turn: a direction with two set pixels ahead, then any set neighbour, then a
// pixel beyond a gap. The first keeps a trace on its line where branches meet. The position moves
// only when something is found.
int CGlyphTracer::NextNeighbour(int* x, int* y) const {
  auto set = [&](int k, int steps) {
    return m_skeleton.GetBit(*x + kStepX[k] * steps, *y + kStepY[k] * steps) != 0;
  };
  for (int k = 0; k < 8; ++k)
    if (set(k, 1) && set(k, 2)) {
      *x += kStepX[k];
      *y += kStepY[k];
      return k + 1;
    }
  for (int k = 0; k < 8; ++k)
    if (set(k, 1)) {
      *x += kStepX[k];
      *y += kStepY[k];
      return k + 1;
    }
  // A one-pixel gap is bridged.
  for (int k = 0; k < 8; ++k)
    if (set(k, 2)) {
      *x += 2 * kStepX[k];
      *y += 2 * kStepY[k];
      return k + 1;
    }
  return 0;
}

bool CGlyphTracer::TraceStroke() {
  int x = -1, y = -1;
  // Searches column by column from the left, so strokes come out roughly left to right. Calls
  // resume correctly without any saved position because traced pixels have been cleared.
  for (int cx = 8; cx <= m_width - 8 && x < 0; ++cx)
    for (int cy = 8; cy <= m_height - 8; ++cy)
      if (m_skeleton.GetBit(cx, cy) != 0) {
        x = cx;
        y = cy;
        break;
      }
  if (x < 0) return false;
  m_points.clear();
  // x goes in the low byte and y in the high byte, the order in which BuildGlyph writes them.
  auto pack = [](int px, int py) { return static_cast<uint16_t>((px & 0xFF) | ((py & 0xFF) << 8)); };
  int previous = 0;
  // Each step clears the pixel it leaves, so a trace ends within the pixels set.
  for (;;) {
    // Cleared before the search so that the trace cannot turn back onto it. Pixels of a branch not
    // taken stay set and become later strokes.
    m_skeleton.ClearBit(x, y);
    const int fromX = x, fromY = y;
    const int direction = NextNeighbour(&x, &y);
    if (direction == 0) break;
    // Keeps a point only where the direction changes. A level run from (10,20) to (14,20) keeps
    // its start, as no direction is 0, then nothing until the end point is added after the loop:
    // two points in all.
    if (direction != previous) m_points.push_back(pack(fromX, fromY));
    previous = direction;
  }
  m_points.push_back(pack(x, y));
  m_skeleton.ClearBit(x, y);
  return true;
}

// Traces of a single point are dropped, as they have no line to draw. Each trace clears at least
// one pixel, so the loop comes to an end.
bool CGlyphTracer::NextStroke() {
  while (TraceStroke())
    if (m_points.size() > 1) return true;
  m_skeleton.Free();
  return false;
}

// ---- stored font description

void StoreLogFont(const LOGFONT& f, uint8_t out[kLogFontBytes]) {
  // Field by field, so the stored form does not depend on the structure's layout in memory: 5 x 4
  // bytes of numbers, 8 single bytes and 32 of face name make 60. LoadLogFont must read in the
  // same order.
  CByteWriter w(kLogFontBytes);
  w.WriteI32(f.lfHeight);
  w.WriteI32(f.lfWidth);
  w.WriteI32(f.lfEscapement);
  w.WriteI32(f.lfOrientation);
  w.WriteI32(f.lfWeight);
  for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                 f.lfQuality, f.lfPitchAndFamily})
    w.WriteU8(b);
  w.WriteBytes(f.lfFaceName, LF_FACESIZE);
  std::memcpy(out, w.Data(), kLogFontBytes);
}

void LoadLogFont(const uint8_t in[kLogFontBytes], LOGFONT* f) {
  CByteReader r(in, kLogFontBytes);
  int32_t v[5] = {};
  for (int32_t& x : v) r.ReadI32(x);
  f->lfHeight = v[0];
  f->lfWidth = v[1];
  f->lfEscapement = v[2];
  f->lfOrientation = v[3];
  f->lfWeight = v[4];
  for (BYTE* b : {&f->lfItalic, &f->lfUnderline, &f->lfStrikeOut, &f->lfCharSet, &f->lfOutPrecision,
                  &f->lfClipPrecision, &f->lfQuality, &f->lfPitchAndFamily})
    r.ReadU8(*b);
  r.ReadBytes(f->lfFaceName, LF_FACESIZE);
  // The stored name may fill all its bytes without a terminator, so one is forced.
  f->lfFaceName[LF_FACESIZE - 1] = 0;
}

// ---- plot font file

namespace {

// Bounds what LoadGlyph allocates for one glyph when an index entry holds a nonsensical size.
constexpr int32_t kMaxGlyphBytes = 1 << 20;

// Reads and writes whole ranges at an offset; false on a short transfer.
bool ReadAt(int fd, void* buffer, size_t n, off_t at) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (n > 0) {
    const ssize_t got = pread(fd, p, n, at);
    // 0 is the end of the file, so a range that runs past it fails as a whole, even though the
    // buffer may be partly filled.
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    at += got;
  }
  return true;
}

bool WriteAt(int fd, const void* buffer, size_t n, off_t at) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (n > 0) {
    const ssize_t put = pwrite(fd, p, n, at);
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
    at += put;
  }
  return true;
}

// The file open and locked for one glyph's reading or building.
class CLockedFile {
 public:
  explicit CLockedFile(const std::string& path) {
    // Without O_CREAT a file not built yet is not made here: the descriptor stays -1 and LoadGlyph
    // returns 0.
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Waits until any other holder lets go. A file that cannot be locked is treated as one that
    // cannot be opened.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~CLockedFile() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  // A copy would close the same descriptor a second time.
  CLockedFile(const CLockedFile&) = delete;
  CLockedFile& operator=(const CLockedFile&) = delete;
  int Fd() const { return m_fd; }

 private:
  int m_fd = -1;
};

// One index entry, 4 + 2 + 4 = 10 bytes in the file. A stroke count of 0 means not built yet, -1
// built without any strokes, and above 0 the number of strokes at the offset.
struct GlyphEntry {
  int32_t offset = 0;
  int16_t strokes = 0;
  int32_t size = 0;
};

bool ReadEntry(int fd, int slot, GlyphEntry* e) {
  uint8_t b[CPlotFont::kIndexEntryBytes];
  // The index follows the header directly: slot 57 starts at 64 + 57 x 10 = 634.
  if (!ReadAt(fd, b, sizeof b, CPlotFont::kHeaderBytes + static_cast<off_t>(slot) * CPlotFont::kIndexEntryBytes))
    return false;
  CByteReader r(b, sizeof b);
  return r.ReadI32(e->offset) && r.ReadI16(e->strokes) && r.ReadI32(e->size);
}

bool WriteEntry(int fd, int slot, const GlyphEntry& e) {
  CByteWriter w(CPlotFont::kIndexEntryBytes);
  w.WriteI32(e.offset);
  w.WriteI16(e.strokes);
  w.WriteI32(e.size);
  return WriteAt(fd, w.Data(), w.Size(),
                 CPlotFont::kHeaderBytes + static_cast<off_t>(slot) * CPlotFont::kIndexEntryBytes);
}

}  // namespace

CPlotFont::CPlotFont() = default;

std::string CPlotFont::FontFilePath() {
  std::string folder;
  // A relative path is passed over like an unset one, and HOME is tried next.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    folder = std::string(data) + "/vekora";
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.local/share/vekora";
  } else {
    return "";
  }
  return folder + "/VekFont.ptf";
}

int CPlotFont::GetGlyphIndex(const char* text) const {
  const auto first = static_cast<uint8_t>(text[0]);
  // The signed value plus 128 maps the bytes to 0 to 255, with the upper half first: 0x80 gives 0
  // and 'A' (65) gives 193.
  if (!m_doubleByte) return static_cast<int8_t>(first) + 128;
  if (first < 0x80 || text[1] == 0) return first < 0x80 ? first : static_cast<int8_t>(first) + 128;
  const auto second = static_cast<int8_t>(static_cast<uint8_t>(text[1]));
  // Both bytes count as signed, and 32896 = 32768 + 128 lifts the lowest pair to 0. The pair 0xB0
  // 0xA1 gives 256 x -80 - 95 + 32896 = 12321. Lead bytes from 0x81 up land in 256 to 32767, clear
  // of the slots 0 to 127 of single bytes.
  return 256 * static_cast<int8_t>(first) + second + 32896;
}

bool CPlotFont::BuildFontFile(const LOGFONT& font) {
  // The digit serves two ends: it shows that the font can be drawn before an existing file is
  // replaced, and its bitmap height becomes the cell size stored in the header.
  CGlyphTracer tracer;
  if (!tracer.RasterizeGlyph("9", font)) return false;
  const std::string path = FontFilePath();
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  uint8_t lf[kLogFontBytes];
  StoreLogFont(font, lf);
  CByteWriter w;
  w.WriteBytes(lf, kLogFontBytes);
  w.WriteI32(tracer.Height());
  // A zeroed entry has the stroke count 0, not built yet. The slot count depends on m_doubleByte,
  // which must be the same when glyphs are loaded, or slots would point elsewhere. With double
  // bytes the new file has 64 + 32896 x 10 = 329024 bytes.
  w.WriteZeros(static_cast<size_t>(GetGlyphSlotCount(m_doubleByte)) * kIndexEntryBytes);
  // Written whole and renamed into place, so a plot that reads the old file meanwhile
  // never sees half a new one.
  return SaveBytes(path.c_str(), w);
}

bool CPlotFont::IsFontFileMissing() const {
  const std::string path = FontFilePath();
  struct stat st {};
  return path.empty() || ::stat(path.c_str(), &st) != 0;
}

int CPlotFont::BuildGlyph(int fd, const char* text, const LOGFONT& font) {
  // The caller must hold the lock, or another program could append at the same end. The index
  // entry is left to the caller, who writes it after the strokes, so a slot does not point at data
  // still to be written.
  off_t at = ::lseek(fd, 0, SEEK_END);
  if (at < 0) return -1;
  CGlyphTracer tracer;
  if (!tracer.RasterizeGlyph(text, font)) return -1;
  int strokes = 0;
  CByteWriter w;
  while (tracer.NextStroke()) {
    const std::vector<uint16_t>& points = tracer.Points();
    // Each stroke is a 16-bit point count and then x and y as a byte each: three points take 2 + 6
    // = 8 bytes. NextPointCount and NextPoint read this form back.
    w.WriteI16(static_cast<int16_t>(points.size()));
    for (uint16_t p : points) {
      w.WriteU8(static_cast<uint8_t>(p & 0xFF));
      w.WriteU8(static_cast<uint8_t>(p >> 8));
    }
    ++strokes;
  }
  if (w.Size() > 0 && !WriteAt(fd, w.Data(), w.Size(), at)) return -1;
  return strokes;
}

// Stroke data belongs to this character only after a result of 1; several of the early returns
// leave the previous character's strokes in the members.
int CPlotFont::LoadGlyph(const char* text, float size, float originX, float originY, float angle) {
  const int length = CharLength(text);
  if (length == 0 || text[0] == ' ') return 0;
  const std::string path = FontFilePath();
  if (path.empty()) return 0;
  const int slot = GetGlyphIndex(text);
  if (slot < 0 || slot >= GetGlyphSlotCount(m_doubleByte)) return 0;
  char character[3] = {text[0], length == 2 ? text[1] : '\0', '\0'};

  // A glyph not built yet is built and appended, then read like any other.
  for (int pass = 0; pass < 2; ++pass) {
    // Opened and locked anew in each pass. The continue below closes the file, and the second pass
    // finds the entry that the first one wrote.
    CLockedFile file(path);
    const int fd = file.Fd();
    if (fd < 0) return 0;
    uint8_t header[kHeaderBytes];
    if (!ReadAt(fd, header, sizeof header, 0)) return 0;
    LOGFONT font;
    LoadLogFont(header, &font);
    // Every glyph is drawn at the same height and weight whatever the stored description holds;
    // the negative value asks for the character height rather than the cell height.
    font.lfHeight = -96;
    font.lfWeight = FW_NORMAL;
    CByteReader cell(header + kLogFontBytes, 4);
    int32_t cellSize = 0;
    cell.ReadI32(cellSize);
    GlyphEntry entry;
    if (!ReadEntry(fd, slot, &entry)) return 0;
    if (entry.strokes == 0) {
      if (pass == 1) return 0;  // another writer left it unbuilt: give up rather than loop
      const off_t end = ::lseek(fd, 0, SEEK_END);
      // The index keeps offsets in 32 bits, so a file grown beyond that takes no more glyphs.
      if (end < 0 || end > INT32_MAX) return 0;
      int strokes = BuildGlyph(fd, character, font);
      // No strokes and a failed build are both stored as -1. A 0 would read as not built and have
      // the character drawn again at every use.
      if (strokes <= 0) strokes = -1;
      const off_t after = ::lseek(fd, 0, SEEK_END);
      entry.offset = static_cast<int32_t>(end);
      entry.strokes = static_cast<int16_t>(std::min(strokes, int{INT16_MAX}));
      // The growth of the file is the glyph's size, which holds because the lock keeps other
      // writers out between the two seeks.
      entry.size = strokes > 0 ? static_cast<int32_t>(after - end) : 0;
      if (!WriteEntry(fd, slot, entry)) return 0;
      if (strokes == -1) {
        m_strokeCount = 0;
        m_data.clear();
        return 0;
      }
      continue;
    }
    if (entry.strokes < 0) {
      m_strokeCount = 0;
      m_data.clear();
      return 0;
    }
    struct stat st {};
    // The entry must lie behind the header and end within the file. The sum is taken in 64 bits,
    // as two large 32-bit values could overflow.
    if (::fstat(fd, &st) != 0 || entry.offset < kHeaderBytes || entry.size < 0 || entry.size > kMaxGlyphBytes ||
        static_cast<int64_t>(entry.offset) + entry.size > st.st_size)
      return 0;
    std::vector<uint8_t> data(static_cast<size_t>(entry.size));
    if (!data.empty() && !ReadAt(fd, data.data(), data.size(), entry.offset)) return 0;
    // Taken over only once the whole range has been read, so a failed read does not leave half a
    // glyph.
    m_data = std::move(data);
    m_strokeCount = entry.strokes;
    m_cursor = 0;
    // The steps below bring the cell into 96 to 254: 60 becomes 96, 120 stays, 300 becomes 254.
    // The divisor for the scale is therefore at least 80.
    int32_t cellPixels = std::abs(cellSize);
    cellPixels = std::max(cellPixels, 10);
    cellPixels = std::max(cellPixels, 96);
    cellPixels = std::min(cellPixels, 254);
    m_cellSize = cellPixels;
    const float textSize = size < 0.01f ? 0.01f : size;
    // The text size is spread over the cell without its two margins: size 10 in a cell of 120
    // gives 10 / 104, about 0.096. The cap of 2 is reached at size 208 in that cell.
    m_scale = std::min(std::fabs(textSize / static_cast<float>(cellPixels - 16)), 2.0f);
    m_originX = originX;
    m_originY = originY;
    m_angle = angle;
    return 1;
  }
  return 0;
}

// Shares the cursor with NextPoint: all points of a stroke must be read before the next count, or
// point bytes would be taken for a count.
int16_t CPlotFont::NextPointCount() {
  if (m_cursor + 2 > m_data.size()) return 0;
  const auto count = static_cast<int16_t>(m_data[m_cursor] | (m_data[m_cursor + 1] << 8));
  m_cursor += 2;
  // A count the data cannot hold is cut to what is there.
  const auto room = static_cast<int16_t>(std::min<size_t>((m_data.size() - m_cursor) / 2, INT16_MAX));
  // A negative count becomes 0. With a count of 5 and 7 bytes left there is room for 3 whole
  // points, so 3 is returned.
  return std::clamp<int16_t>(count, 0, room);
}

bool CPlotFont::NextPoint(FPoint* out) {
  if (m_cursor + 2 > m_data.size()) return false;
  MapGlyphPoint(m_data[m_cursor], m_data[m_cursor + 1], out);
  m_cursor += 2;
  return true;
}

void CPlotFont::MapGlyphPoint(int x, int y, FPoint* out) const {
  // Bitmap rows run downwards and world y upwards, hence the reversed sign of dy below; a positive
  // angle turns counterclockwise. With a cell of 120, scale 0.1, angle 0 and the origin at zero,
  // the point (80,40) has dx = 20, dy = -20 and maps to (2,2).
  const int c = m_cellSize / 2;
  const auto dx = static_cast<float>(x - c), dy = static_cast<float>(y - c);
  const float cs = std::cos(m_angle), sn = std::sin(m_angle);
  out->x = m_scale * (dx * cs + dy * sn) + m_originX;
  out->y = m_scale * (dx * sn - dy * cs) + m_originY;
}

// ---- simple stroke font

int CSimpleStrokeFont::LoadCharacter(char character, FPoint points[kMaxStrokes][kMaxPoints],
                                     int counts[kMaxStrokes]) {
  // The file is read and searched again for every character; nothing is kept between calls.
  const std::string path = std::string(g_folders.Path(CDataFolders::kProgram)) + "/VekSimple.fnt";
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path.c_str(), bytes, false)) {
    char message[kPathBufferSize + 64];
    std::snprintf(message, sizeof message, "Failed to open file %s", path.c_str());
    AfxMessageBox(message);
    return -1;
  }
  const int strokes = ParseCharacter(std::string(bytes.begin(), bytes.end()), character, points, counts);
  ScalePoints(points, counts, strokes);
  return strokes;
}

int CSimpleStrokeFont::ParseCharacter(const std::string& text, char character,
                                      FPoint points[kMaxStrokes][kMaxPoints], int counts[kMaxStrokes]) const {
  // All counts are cleared first, so unused strokes read as empty. The points beyond a count are
  // not written at all.
  for (int s = 0; s < kMaxStrokes; ++s) counts[s] = 0;
  size_t at = 0;
  bool inBlock = false;
  int strokes = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inBlock) {
      // A block opens with a line of '*' and the character; whatever follows on that line is
      // ignored. Each line after it is one stroke, up to the next line starting with '*' or an END
      // line, so the first block for a character wins.
      inBlock = line.size() >= 2 && line[0] == '*' && line[1] == character;
      continue;
    }
    if ((!line.empty() && line[0] == '*') || line == "END") break;
    if (strokes == kMaxStrokes) continue;  // the buffers hold ten strokes
    // Numbers in pairs, separated by blanks or commas; a number left without its
    // partner is dropped, as are points beyond twenty.
    int n = 0;
    float pending = 0;
    bool havePending = false;
    const char* p = line.c_str();
    while (*p != 0) {
      if (*p == ' ' || *p == ',' || *p == '\t') {
        ++p;
        continue;
      }
      char* next = nullptr;
      const float value = std::strtof(p, &next);
      if (next == p) {
        ++p;  // anything that is no number is passed over
        continue;
      }
      p = next;
      // strtof also accepts words such as "inf" and "nan"; they are dropped without disturbing the
      // pairing.
      if (!std::isfinite(value)) continue;
      if (!havePending) {
        pending = value;
        havePending = true;
        continue;
      }
      havePending = false;
      if (n < kMaxPoints) points[strokes][n++] = {pending, value};
    }
    // A line without a full pair still counts as a stroke, with 0 points, and takes up one of the
    // ten places.
    counts[strokes++] = n;
  }
  return inBlock ? strokes : 0;
}

bool ReadSimpleGlyph(uint8_t character, std::vector<std::vector<FPoint>>* strokes) {
  // Strokes are appended to the caller's list, which is not cleared here, and it is left untouched
  // when the file cannot be opened.
  FPoint points[CSimpleStrokeFont::kMaxStrokes][CSimpleStrokeFont::kMaxPoints];
  int counts[CSimpleStrokeFont::kMaxStrokes];
  CSimpleStrokeFont font;
  // The cast gives bytes from 0x80 up the same char value as in the file's text, so the comparison
  // in ParseCharacter matches them.
  const int n = font.LoadCharacter(static_cast<char>(character), points, counts);
  if (n < 0) return false;
  // The font centres its glyphs: move them into a cell half a size wide and a size high.
  for (int s = 0; s < n && s < CSimpleStrokeFont::kMaxStrokes; ++s) {
    std::vector<FPoint> stroke;
    for (int i = 0; i < counts[s] && i < CSimpleStrokeFont::kMaxPoints; ++i)
      stroke.push_back({points[s][i].x + 0.25f, points[s][i].y + 0.5f});
    strokes->push_back(std::move(stroke));
  }
  return true;
}

void CSimpleStrokeFont::ScalePoints(FPoint points[kMaxStrokes][kMaxPoints], const int counts[kMaxStrokes],
                                    int strokes) const {
  // Works in place, so it must run just once on parsed points. The font's cell is 24 by 48 with
  // its middle at (12,24): with the default factors (24,48) becomes (12 x 0.4 / 24, 24 / 48) =
  // (0.2, 0.5). A stroke count of 0 or below changes nothing.
  for (int s = 0; s < strokes && s < kMaxStrokes; ++s)
    for (int i = 0; i < counts[s] && i < kMaxPoints; ++i) {
      points[s][i].x = (points[s][i].x - 12.0f) * m_xFactor / 24.0f;
      points[s][i].y = (points[s][i].y - 24.0f) * m_yFactor / 48.0f;
    }
}
