// The workspace's files: the carry-over marker "sys$data.tem" with the last path
// "$$Pexafilename", the automatic save every tenth change, and the space bar's walk
// through the part table's unplaced pieces.
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"

namespace {

bool FileExists(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::string ParName(const char* name) { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name; }

}  // namespace

void CMarkerWorkspace::GetCarryOverPath(char* out) {
  BuildFilePath(kCarryOverName, g_folders.Path(CDataFolders::kPar), kCarryOverExt, out);
}

int CMarkerWorkspace::LoadMarker(const char* path) {
  g_markerFile.Clear();
  CFileStream stream;
  if (!stream.Open(path, 0)) return 1;
  const int result = g_markerFile.Load(stream) == 0 ? 0 : 1;
  stream.Close();
  return result;
}

int CMarkerWorkspace::SaveMarker(const char* path) {
  // Built in memory and renamed over the old file: a failed save keeps it.
  return g_markerFile.SaveFile(path);
}

void CMarkerWorkspace::RestoreLastMarker() {
  g_markerFile.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  char path[kPathSize] = {};
  GetCarryOverPath(path);
  bool restored = false;
  if (path[0] && FileExists(path)) {
    if (LoadMarker(path) == 0) {
      restored = true;
    } else {
      // Kept aside, so that the next exit's save does not overwrite what may still be
      // recovered from it.
      const std::string aside = std::string(path) + kBadSuffix;
      rename(path, aside.c_str());
    }
  }
  if (!restored) {
    // An empty marker of 50 empty layers.
    g_markerFile.Reset();
    g_markerFile.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  }
  if (restored) {
    char record[kPathSize + 1] = {};
    if (ReadWriteParFile(1, ParName(kFileNameFile).c_str(), nullptr, 0, record, kPathSize, 1, nullptr, 0) != 0)
      record[0] = '\0';
    record[kPathSize - 1] = '\0';  // the record may fill its 256 bytes
    SetCurrentMarkerPath(record);
    g_markerFile.SetCurrentLayerNumber(g_markerFile.GetFirstUsedLayerNumber());
    g_markerFile.SetCurrentStyleIndex(0);
    g_markerFile.RebuildAllMatchRecords();
    if (m_frame) m_frame->SetMainTitle((std::string("Pexa    ") + GetCurrentMarkerPath()).c_str());
  } else if (m_frame) {
    m_frame->SetMainTitle("Pexa");
  }
  RefreshSelectors();
  RedrawAllViews();
}

void CMarkerWorkspace::SaveLastMarker() {
  char path[kPathSize] = {};
  GetCarryOverPath(path);
  if (path[0]) SaveMarker(path);
  char record[kPathSize] = {};
  strncpy(record, GetCurrentMarkerPath(), kPathSize - 1);
  ReadWriteParFile(2, ParName(kFileNameFile).c_str(), nullptr, 0, record, kPathSize, 1, nullptr, 0);
}

void CMarkerWorkspace::NoteChange() {
  m_markerChanged = true;
  if (++m_changeCount >= kAutoSaveEvery) {
    AutoSave();
    m_changeCount = 0;
  }
}

void CMarkerWorkspace::AutoSave() {
  char path[kPathSize] = {};
  GetCarryOverPath(path);
  if (path[0]) SaveMarker(path);
}

// ---- the space bar's walk

void CMarkerWorkspace::RememberNextPiece(int32_t layer, int32_t style, int32_t piece, int32_t size, int32_t side,
                                         int32_t setKind) {
  for (NextPieceRecord& r : m_nextPieces) {
    if (r.layer == layer && r.style == style) {
      r = {layer, style, piece, size, side, setKind};
      return;
    }
  }
  m_nextPieces.push_back({layer, style, piece, size, side, setKind});
}

CPlacedPiece* CMarkerWorkspace::FindNextAt(int32_t layerNumber, const NextPieceRecord& at) {
  CMarkerStyle* style = g_markerFile.FindStyle(at.style);
  CMarkerLayer* layer = g_markerFile.GetLayer(layerNumber - 1);
  if (!style || !layer) return nullptr;
  CPieceKey key;
  if (key.Set(at.style, at.piece, at.size, 1) != 0) return nullptr;
  CStylePiece* stylePiece = style->FindPieceByKey(key);
  if (!stylePiece) return nullptr;
  // The current side and set kind, then side 2 of the same kind, then the reversed
  // sets' sides 1 and 2.
  struct Try { int32_t side, kind; };
  Try tries[4];
  int n = 0;
  tries[n++] = {at.side, at.setKind};
  if (at.side == 1) tries[n++] = {2, at.setKind};
  if (at.setKind == 0) {
    tries[n++] = {1, 1};
    tries[n++] = {2, 1};
  }
  CLayerQueries queries(*layer);
  for (int i = 0; i < n; ++i) {
    CPlacedPieceList found;
    if (queries.FindPiecesOfSet(stylePiece, tries[i].side, tries[i].kind, found, 0) > 0) {
      RememberNextPiece(layerNumber, at.style, at.piece, at.size, tries[i].side, tries[i].kind);
      return found.GetAt(0);
    }
  }
  return nullptr;
}

CPlacedPiece* CMarkerWorkspace::TakeNextPiece(int32_t layer, int32_t style) {
  if (!g_markerFile.FindStyle(style) || !m_frame) return nullptr;
  CStylePieceList columns;
  std::vector<int32_t> sizes;
  m_frame->GetPartTableColumns(columns);
  m_frame->GetPartTableSizes(sizes);
  if (columns.GetCount() == 0 || sizes.empty()) return nullptr;

  NextPieceRecord at{layer, style, columns.GetAt(0)->GetPieceNumber(), sizes.front(), 1, 0};
  for (const NextPieceRecord& r : m_nextPieces) {
    if (r.layer == layer && r.style == style) at = r;
  }
  // Each step moves to a later size or piece, so the walk ends after at most
  // columns x sizes steps.
  for (;;) {
    if (CPlacedPiece* piece = FindNextAt(layer, at)) return piece;
    at.side = 1;
    at.setKind = 0;
    int row = -1;
    for (int i = static_cast<int>(sizes.size()) - 1; i >= 0; --i) {
      if (sizes[i] == at.size) {
        row = i;
        break;
      }
    }
    if (row < 0) return nullptr;
    if (row + 1 < static_cast<int>(sizes.size())) {
      at.size = sizes[row + 1];
      continue;
    }
    int column = -1;
    for (int i = columns.GetCount() - 1; i >= 0; --i) {
      if (columns.GetAt(i)->GetPieceNumber() == at.piece) {
        column = i;
        break;
      }
    }
    // A remembered piece no longer among the columns ends the walk, as the last does.
    if (column < 0 || column + 1 >= columns.GetCount()) return nullptr;
    at.piece = columns.GetAt(column + 1)->GetPieceNumber();
    at.size = sizes.front();
  }
}
