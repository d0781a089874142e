// CPictureStatic: a static control showing pictures cut from one bitmap resource,
// either one picture centred (layout 1) or four in a two-by-two grid of framed cells
// with the picked cell pressed (layout 0). The owner converts its own clicks into
// the control's coordinates and asks HitTest which cell they fall in.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

// The file of the program's bitmap `number`: Bitmap/<number>.bmp of the program
// folder (of the working folder before start-up).
std::string BitmapResourcePath(int number);

class CPictureStatic : public CStatic {
  DECLARE_DYNAMIC(CPictureStatic)
 public:
  static constexpr COLORREF kTransparent = 0xC0C0C0;

  // The old pictures go; the new ones are cut `pictureWidth` wide from bitmap
  // `bitmap`. FALSE when the bitmap cannot be made into pictures (then nothing is shown).
  BOOL SetImages(int layout, int bitmap, int pictureWidth);
  // picked becomes the cell holding the client point (rows x columns), -1 for none.
  // Neither repaints nor tells anyone.
  void HitTest(UINT flags, int x, int y, int rows, int columns);
  int GetPicked() const { return m_picked; }
  void SetPicked(int picked) { m_picked = picked; }
  int GetLayout() const { return m_layout; }
  bool HasImages() const { return m_pictures != nullptr; }

  // Cell (row, column) of a rows x columns grid over `client`.
  static CRect Cell(const CRect& client, int rows, int columns, int row, int column);

  void OnPaint();
  // The picture into any context (the paint's and a test's).
  void Draw(CDC& dc, const CRect& client) const;
  DECLARE_MESSAGE_MAP()

 private:
  int m_layout = 0;
  int m_picked = 0;
  std::unique_ptr<CImageList> m_pictures;
};
