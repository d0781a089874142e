// CFilePreview: a file's contents ready to draw small, for the open dialog's preview
// and the file view's thumbnails: a pattern (read quietly, without its construction
// steps), a DXF file through the DXF importer, or a plot file's strokes. A file is
// read again only when its path or its modification time changed, so a repaint
// never reads the disk and a bad file is reported once, not on every paint.
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>

#include "pattern/ShapeGroup.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "shell/InfoDB.h"
#include "studio/StyleFile.h"

class CDevicePainter;

class CFilePreview {
 public:
  enum Kind : int { kNothing = 0, kPattern, kDxf, kPlot };
  // The kind of a path by its extension (".pac", ".dxf", ".plt", any letter case).
  static int KindOf(const char* path);

  // Makes the preview of `path` as `kind`; false when it cannot be read (an empty
  // preview). The same path with the same modification time is not read again.
  bool Load(const char* path, int kind);
  void Clear();
  // Draws every element of every shown, checked piece of the pattern (each kind of
  // element), or every stroke of the plot, fitted into `device`.
  void Draw(CDevicePainter& painter, const CRect& device);

  bool IsLoaded() const { return m_loaded; }
  int Kind() const { return m_kind; }
  CStyleFile& Style() { return m_style; }
  CShapeGroupList& Groups() { return m_groups; }
  // The style information that came with the file: a pattern's own block, a DXF
  // file's style name and author (31 bytes at most each); zero otherwise.
  const StyleInfoRecord& Info() const { return m_info; }
  // How many times a file was read from disk (what the cache saves).
  int ReadCount() const { return m_reads; }

 private:
  CStyleFile m_style;
  CShapeGroupList m_groups;
  StyleInfoRecord m_info;
  CString m_path;
  std::time_t m_mtime = 0;
  int m_kind = kNothing;
  bool m_loaded = false;
  int m_reads = 0;
};
