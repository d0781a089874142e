// CBitmapButton: an owner-drawn push button that shows a picture for each of its
// states (up, down, focused, disabled) instead of a face and a text. The pictures are
// bitmap resources of the resource folder ("Bitmap/<number>.bmp" or "Bitmap/<name>"),
// drawn as they are; a state without its own picture shows the up picture. The button
// must have the owner-drawn style (BS_OWNERDRAW, "ownerbutton" in a template).
#pragma once
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

// A bitmap resource of the resource folder ("Bitmap/<fileName>") as an image list:
// cut into images `imageWidth` wide (0: one image, the whole picture), pixels of
// `mask` clear when `flags` holds ILC_MASK; null when it cannot be read.
std::unique_ptr<CImageList> LoadBitmapResource(const char* fileName, int imageWidth, UINT flags, COLORREF mask,
                                               int initial = 1, int grow = 0);

class CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)
 public:
  enum EPicture { kUp, kDown, kFocus, kDisabled, kPictureCount };

  CBitmapButton();
  ~CBitmapButton() override;

  // The pictures by resource number (0: none); FALSE when the up picture cannot be read.
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
  // The same by resource name (a file name in the Bitmap folder; null: none).
  BOOL LoadBitmaps(const char* up, const char* down = nullptr, const char* focus = nullptr,
                   const char* disabled = nullptr);
  // Sizes the button to its up picture.
  void SizeToContent();
  // The picture a draw in `state` (ODS_ bits) shows; null when none is loaded.
  const CImageList* PictureFor(UINT state) const;
  bool HasPicture(EPicture which) const { return m_pictures[which] != nullptr; }

  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::unique_ptr<CImageList> m_pictures[kPictureCount];
};
