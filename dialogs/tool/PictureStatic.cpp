/*
 * Loads a bitmap file, cuts it into an image list of equally wide pictures and paints either one
 * of them or a framed two-by-two grid. SetImages has to succeed before anything is drawn; until
 * then painting returns at once. HitTest and Draw share the Cell geometry and the same cell
 * numbering, and m_picked carries the result from one to the other. A change of the pick shows at
 * the next paint, since nothing here invalidates the window.
 */
#include "dialogs/tool/PictureStatic.h"

#include "platform/gdi/DC.h"
#include "platform/ui/Window.h"
#include <fstream>
#include <iterator>

#include "base/Folders.h"
#include "platform/gdi/ImageDecode.h"

IMPLEMENT_DYNAMIC(CPictureStatic, CStatic)

BEGIN_MESSAGE_MAP(CPictureStatic, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

std::string BitmapResourcePath(int number) {
  const char* program = g_folders.Path(CDataFolders::kProgram);
  const std::string folder = program != nullptr && program[0] != 0 ? std::string(program) + "/" : std::string();
  return folder + "Bitmap/" + std::to_string(number) + ".bmp";
}

BOOL CPictureStatic::SetImages(int layout, int bitmap, int pictureWidth) {
  // The old pictures go before any check, so each failing return below leaves the control without
  // pictures. The layout is kept even then.
  m_pictures.reset();
  m_layout = layout;
  if (pictureWidth <= 0) return FALSE;
  std::ifstream in(BitmapResourcePath(bitmap), std::ios::binary);
  if (!in) return FALSE;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SDecodedImage image;
  // A bitmap narrower than one picture is refused, as no whole picture could be cut from it.
  if (DecodeImage(bytes.data(), bytes.size(), image) != EImageError::None || image.width < pictureWidth) return FALSE;
  for (uint32_t& p : image.pixels) p &= 0xFFFFFF;  // opaque: the colour as stored
  auto list = std::make_unique<CImageList>();
  if (!list->Create(pictureWidth, image.height, ILC_MASK | ILC_COLOR24, 1, 0) ||
      list->AddPixels(image.pixels, image.width, image.height, kTransparent) < 0)
    return FALSE;
  // The list replaces the member only once it holds its pixels, so a half-built one is never
  // drawn.
  m_pictures = std::move(list);
  return TRUE;
}

CRect CPictureStatic::Cell(const CRect& client, int rows, int columns, int row, int column) {
  // Whole-number division: a client 101 wide with two columns gives cells of 50, and the last
  // pixel column belongs to no cell.
  const int w = client.Width() / columns, h = client.Height() / rows;
  return CRect(client.left + column * w, client.top + row * h, client.left + (column + 1) * w, client.top + (row + 1) * h);
}

void CPictureStatic::HitTest(UINT flags, int x, int y, int rows, int columns) {
  (void)flags;
  // Reset first, so that a point outside the cells, or a bad grid, ends as no pick.
  m_picked = -1;
  if (rows < 1 || columns < 1 || m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const CPoint at(x, y);
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < columns; ++k)
      if (Cell(client, rows, columns, j, k).PtInRect(at)) {
        // One row numbers its cells by column; a grid counts down each column first.
        m_picked = rows == 1 ? k : j + 2 * k;
        return;
      }
}

void CPictureStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Draw(dc, client);
}

void CPictureStatic::Draw(CDC& dc, const CRect& client) const {
  if (m_pictures == nullptr || m_pictures->GetImageCount() == 0) return;
  // The face first, so that a picture drawn before leaves nothing behind where the
  // new one is transparent.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  const CSize size = m_pictures->GetImageSize();
  auto centred = [&](int picture, const CRect& cell) {
    const CPoint at(cell.left + (cell.Width() - size.cx) / 2, cell.top + (cell.Height() - size.cy) / 2);
    m_pictures->Draw(&dc, picture, at, ILD_TRANSPARENT);
  };
  if (m_layout == 1) {
    // In this layout m_picked is itself the index of the picture shown, not a cell number.
    centred(m_picked, client);
    return;
  }
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      // Numbers run 0, 1 down the left column and 2, 3 down the right one.
      const CRect cell = Cell(client, 2, 2, row, column);
      // The cell's pick number (as HitTest gives it) chooses both its picture and
      // its pressed frame, so the picture picked is the one shown pressed.
      const int number = row + 2 * column;
      centred(number, cell);
      if (number == m_picked) dc.Draw3dRect(&cell, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNSHADOW));
      else dc.Draw3dRect(&cell, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
}
