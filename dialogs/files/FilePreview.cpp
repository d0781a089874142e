/*
 * Turns a pattern, DXF or plot file into contents held in memory and paints them fitted into a
 * rectangle. Load fills m_style or m_groups depending on the kind, and Draw goes by the remembered
 * kind to pick the same container again. Draw also borrows the shared element filter and drawing
 * state, which it puts back before returning.
 */
#include "dialogs/files/FilePreview.h"

#include <sys/stat.h>

#include <cstring>

#include "base/BoundBox.h"
#include "base/SysAttr.h"
#include "dialogs/files/QuietRead.h"
#include "draw/DevicePainter.h"
#include "exchange/DxfImport.h"
#include "exchange/HpglImport.h"
#include "pattern/PatternBounds.h"
#include "pattern/PieceTable.h"
#include "platform/sys/Files.h"

namespace {

constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
constexpr int16_t kDrawPlain = 1;

std::time_t ModifiedTime(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_mtime : 0;
}

bool EndsWithNoCase(const CString& s, const char* ext) {
  const int n = static_cast<int>(std::strlen(ext));
  return s.GetLength() >= n && s.Right(n).CompareNoCase(ext) == 0;
}

}  // namespace

int CFilePreview::KindOf(const char* path) {
  const CString p(path != nullptr ? path : "");
  if (EndsWithNoCase(p, ".pac")) return kPattern;
  if (EndsWithNoCase(p, ".dxf")) return kDxf;
  if (EndsWithNoCase(p, ".plt")) return kPlot;
  return kNothing;
}

void CFilePreview::Clear() {
  m_style.Clear();
  m_groups.DeleteAll();
  m_info = StyleInfoRecord();
  m_path.Empty();
  m_mtime = 0;
  m_kind = kNothing;
  m_loaded = false;
}

bool CFilePreview::Load(const char* path, int kind) {
  if (path == nullptr || !FileExists(path) || kind == kNothing) {
    Clear();
    return false;
  }
  const std::time_t mtime = ModifiedTime(path);
  // The kind is part of the key too, so the same path asked for as another kind is read anew. A
  // match also hands back an earlier failure.
  if (m_path == path && m_mtime == mtime && m_kind == kind) return m_loaded;
  Clear();
  m_path = path;
  m_mtime = mtime;
  m_kind = kind;
  ++m_reads;
  switch (kind) {
    case kPattern:
      m_loaded = ReadPatternQuietly(path, &m_style, true);
      if (m_loaded) StyleInfoFromDesign(m_style.GetDesignInfo(), &m_info);
      break;
    case kDxf: {
      CDxfImporter importer;
      importer.m_keepOneSize = 1;
      m_style.EnableJournal(false);
      m_loaded = importer.ImportFile(path, m_style);
      m_style.EnableJournal(true);
      if (m_loaded) {
        CutTextAtCharacter(importer.m_styleName, 31, m_info.style);
        CutTextAtCharacter(importer.m_author, 31, m_info.author);
      }
      break;
    }
    case kPlot: {
      CPltImporter importer;
      m_loaded = importer.ReadFile(path, m_groups, 1);
      break;
    }
    default:
      break;
  }
  // Only a loaded pattern keeps its season; the rest get -1, the value DrawPreview also gives its
  // blank record.
  m_info.season = m_kind == kPattern && m_loaded ? m_info.season : -1;
  // A failed reader may have left partial contents. These are dropped, but path, time and kind
  // stay, unlike in Clear, because the test at the top needs them to recognise the file.
  if (!m_loaded) {
    m_style.Clear();
    m_groups.DeleteAll();
  }
  return m_loaded;
}

void CFilePreview::Draw(CDevicePainter& painter, const CRect& device) {
  if (!m_loaded) return;
  CBoundBox box;
  if (m_kind == kPlot) {
    m_groups.UnionBoundingBox(box);
  } else {
    GetPatternBounds(&box, &m_style, 0, nullptr);
  }
  // Leaves before any shared state is changed, as an empty box gives no scale to map by.
  if (box.IsEmpty()) return;
  const DeviceRect d{device.left, device.top, device.right, device.bottom};
  const WorldRect w{box.xmin, box.ymin, box.xmax, box.ymax};
  painter.SetMapping(0, &d, &w);
  // From here to RestoreMask there must be no early return, or the opened mask would stay in force
  // for other drawing.
  g_elementFilter.SaveMask();
  g_elementFilter.SetMask(kAllTypes);
  if (m_kind == kPlot) {
    for (int g = 0; g < m_groups.GetSize(); ++g) {
      const CShapeGroup* group = m_groups.GetAt(g);
      for (int k = 0; k < group->GetShapeCount(); ++k) {
        CShape shape;
        if (group->GetShapeCopy(k, shape) == 0) painter.DrawShape(&shape, kDrawPlain, nullptr);
      }
    }
  } else {
    painter.SetPattern(&m_style, nullptr);
    const CPieceTable& pieces = m_style.GetPieceTable();
    // Both sizes are overwritten for each piece below, so they are kept here and put back after
    // the loop.
    const int16_t size = painter.GetCurrentSize(), drawnSize = g_drawState.GetCurrentSize();
    for (int i = 1; i <= pieces.GetPieceCount(); ++i) {
      const int id = pieces.GetShownPieceId(i);
      if (id == 0 || !pieces.IsPieceChecked(id)) continue;
      CShapeRefList elements;
      m_style.GetPieceElements(id, elements);
      // The painter's size gives the colour; the drawn size is what a piece's label
      // reads (its name and measures, and which size of a nest writes it).
      painter.SetCurrentSize(static_cast<int16_t>(id));
      g_drawState.SetCurrentSize(static_cast<int16_t>(id));
      // Every kind: a plain DXF file's polylines and texts are its whole drawing.
      for (int k = 0; k < elements.GetSize(); ++k) painter.DrawElements(elements.GetAt(k), 0, &m_style);
    }
    painter.SetCurrentSize(size);
    g_drawState.SetCurrentSize(drawnSize);
  }
  g_elementFilter.RestoreMask();
}
