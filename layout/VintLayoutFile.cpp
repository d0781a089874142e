// The layout view's side of the layout file: what the sheet, the added patterns and
// the strip hold, to the file and back.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "layout/BrowView.h"
#include "layout/LayoutCommands.h"
#include "layout/LayoutFile.h"
#include "layout/VintView.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "studio/StyleFile.h"

namespace {

bool EndsWithOut(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".out";
}

void ShowNotWritten(const char* path) {
  char message[1200];
  std::snprintf(message, sizeof message, "%s\n failed to open", path);
  AfxMessageBox(message, MB_OK);
}

std::vector<int32_t> Numbers(const CIntArray& array) {
  return std::vector<int32_t>(array.GetData(), array.GetData() + array.GetSize());
}

}  // namespace

bool CVintView::WriteLayoutFile(const char* path) {
  CStyleFile* style = GetStyle();
  if (style == nullptr || path == nullptr || *path == 0) return false;
  LayoutFileContents contents;
  for (size_t i = 0; i < m_addedPatterns.size(); ++i) {
    contents.patterns.push_back(m_addedPatterns[i].get());
    if (m_addedPlots[i] != nullptr) contents.imports.emplace_back(static_cast<int32_t>(i + 1), m_addedPlots[i].get());
  }
  for (const auto& piece : m_placed) {
    if (piece == nullptr) continue;
    PlacedPieceRecord record;
    record.sourceColumn = piece->m_sourceColumn;
    record.sourcePosition = piece->m_sourcePosition;
    record.flip1 = piece->m_flip1;
    record.flip2 = piece->m_flip2;
    record.scale = piece->m_scale;
    record.line1 = record.line2 = piece->m_refLine;
    contents.pieces.push_back(record);
  }
  for (int i = 0; i < m_layerChoices.GetCount(); ++i) {
    const CLayerChoice* choice = m_layerChoices.GetAt(i);
    if (choice == nullptr) return false;
    contents.choices.push_back({std::string(choice->m_name.GetString()), Numbers(choice->m_present),
                                Numbers(choice->m_chosen)});
  }
  // The pattern section is written from the style as it is: the style keeps its own
  // file, so a later pattern save does not land in the layout file.
  CFileStream stream;
  bool written = stream.OpenSave(path) && style->Write(stream) == 0 && WriteLayoutSections(stream, contents);
  if (written) {
    written = stream.CommitSave();
  } else if (stream.IsOpen()) {
    stream.DiscardSave();
  }
  if (!written) ShowNotWritten(path);
  return written;
}

void CVintView::ReadLayoutFile() {
  if (GetStyle() == nullptr || !EndsWithOut(m_layoutFilePath)) return;
  LayoutFileSections file;
  CReadError error;
  // A damaged file changes nothing shown: the sheet, the strip and the choices stay.
  if (ReadLayoutFilePath(m_layoutFilePath.c_str(), file, &error) != LayoutFileDamage::kNone) {
    AfxMessageBox(DamagedFileText(m_layoutFilePath.c_str(), error).c_str(), MB_OK);
    // Nor may a save go into that file unasked.
    CDocument* doc = GetDocument();
    if (doc != nullptr && doc->GetPathName() == m_layoutFilePath.c_str()) doc->SetPathName("", FALSE);
    return;
  }

  // Added patterns, each with its columns (from its strokes for a plot).
  std::vector<const CShapeGroupList*> plots(file.patterns.size(), nullptr);
  for (const LayoutImportEntry& entry : file.imports) plots[static_cast<size_t>(entry.pattern - 1)] = entry.groups.get();
  for (size_t i = 0; i < file.patterns.size(); ++i) {
    std::unique_ptr<CShapeGroupList> plot;
    if (plots[i] != nullptr) {
      plot = std::make_unique<CShapeGroupList>();
      m_importedShapes.DeleteAll();
      for (int g = 0; g < plots[i]->GetSize(); ++g) {
        auto group = std::make_unique<CShapeGroup>();
        group->CopyFrom(*plots[i]->GetAt(g));
        auto shown = std::make_unique<CShapeGroup>();
        shown->CopyFrom(*plots[i]->GetAt(g));
        plot->Add(std::move(group));
        m_importedShapes.Add(std::move(shown));
      }
      m_importedPending = 1;
    }
    CPatternData* added = file.patterns[i].get();
    m_addedPatterns.push_back(std::move(file.patterns[i]));
    m_addedPlots.push_back(std::move(plot));
    if (m_browView != nullptr) m_browView->AddPattern(added);
    m_importedPending = 0;
  }

  // Placed pieces, rebuilt from their source pieces by their reference lines.
  DeleteAllPlaced();
  for (const PlacedPieceRecord& record : file.pieces) {
    CLayoutPiece* source = m_browView != nullptr ? m_browView->GetPiece(record.sourceColumn, record.sourcePosition)
                                                 : nullptr;
    // The pattern changed since the file was written: the pieces end here.
    if (source == nullptr) break;
    // Rebuilt as undo rebuilds a deleted piece: from the source's line to the
    // stored one (a stored scale other than 1 scales it as the add did).
    RebuildPlacedPiece(this, record, source->m_refLine, record.line2);
  }

  // Layer choices: entry 0 the style's, entry i the i-th added pattern's.
  m_layerChoices.DeleteAll();
  for (size_t i = 0; i < file.choices.size(); ++i) {
    auto choice = std::make_unique<CLayerChoice>();
    choice->m_pattern = i == 0 ? static_cast<CPatternData*>(GetStyle()) : GetAddedPattern(static_cast<int>(i) - 1);
    choice->m_name = file.choices[i].name.c_str();
    for (int32_t n : file.choices[i].present) choice->m_present.Add(n);
    for (int32_t n : file.choices[i].chosen) choice->m_chosen.Add(n);
    m_layerChoices.Add(std::move(choice));
  }
  if (m_browView != nullptr && m_browView->GetSafeHwnd() != nullptr) m_browView->Invalidate(TRUE);
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}
