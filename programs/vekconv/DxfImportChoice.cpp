/*
 * Reads the import settings, converts a read DXF file into a pattern and runs the import dialog.
 * The reader carries both settings and pieces, so it links the steps. Conversion reports its own
 * failures in message boxes, leaving the caller only a true or false to act on.
 */
#include "programs/vekconv/DxfImportChoice.h"

#include <vector>

#include "convert/DxfFileReader.h"
#include "convert/DxfImportDlg.h"
#include "convert/DxfImportSettings.h"
#include "convert/DxfPieceConverter.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"

namespace vekconv {

std::string ApplyDxfImportSettings(CDxfFileReader& reader) {
  std::string error;
  // The settings reach the reader even when an error text comes back, so the error need not stop
  // the import.
  reader.TakeSettings(ReadDxfImportSettings(&error));
  return error;
}

bool ConvertDxfImport(CDxfFileReader& reader, CPatternData& pattern, const char* path) {
  if (reader.CutShortAt() != 0) {
    AfxMessageBox(reader.CutShortText(), MB_ICONSTOP);
    return false;
  }
  CDxfPieceConverter converter;
  if (converter.Convert(reader, pattern) != 0) {
    // The converter said why when it could; the pattern holds nothing of the file.
    if (converter.m_failure.empty()) {
      CString text;
      text.Format("%s\n faild to open", path);
      AfxMessageBox(text, MB_OK);
    }
    // Clears the whole pattern, including anything it held before the call.
    pattern.Clear();
    return false;
  }
  std::vector<CString> notes = reader.ImportNotes();
  // The reader's notes come first, then the converter's, each on its own line of one message.
  notes.insert(notes.end(), converter.m_notes.begin(), converter.m_notes.end());
  if (!notes.empty()) {
    CString text;
    text.Format("%s was imported, but:", path);
    for (const CString& note : notes) text += "\n- " + note;
    AfxMessageBox(text, MB_ICONWARNING);
  }
  return true;
}

// On Cancel `path` keeps its old value.
bool RunDxfImport(CDxfImportDlg& dialog, CString* path) {
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.m_fileName;
  return true;
}

}  // namespace vekconv
