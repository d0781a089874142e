// The line-style set: loading it from the library files at start-up, writing the user
// libraries back at the end, and the look-ups the painter, the flattener and the
// shape records make in it.
#include "draw/LineStyleSet.h"

#include "base/Folders.h"
#include "base/ParFile.h"
#include "pattern/Shape.h"

namespace {

// Fills one set of line styles from the library files and hands it out through two global hooks,
// one for flattening and one for line-type look-ups. Loading starts by unloading, so it can be
// repeated, and sets the hooks last, once the lists are filled. Unloading clears the hooks before
// the lists are emptied.
void Empty(CLibraryList& list) {
  list.DeleteAll();
  list.RemoveAllPaths();
}

}  // namespace

// Unloading here keeps the global hooks from pointing at a destroyed set.
CLineStyleSet::~CLineStyleSet() { Unload(); }

void CLineStyleSet::LoadSystemLineStyles() {
  Unload();
  struct Builtin {
    CDashLineStyle& item;
    const char* name;
    const char* ext;
  };
  const Builtin builtins[] = {
      {m_dashLine, "DashLine", ".DFS"}, {m_dashDotLine, "DashDotLine", ".DFD"}, {m_cutLine, "System", ".CUT"}};
  for (const Builtin& b : builtins) {
    char path[kPathBufferSize];
    BuildFilePath(b.name, g_folders.Path(CDataFolders::kLine), b.ext, path);
    b.item.SetName(path);
    b.item.Load();
  }
  m_dashStyles.Load();
  m_dashDotStyles.Load();
  m_symbols.Load(CSymbolItem::kKindUser);
  m_lineTypes.Load();
  SetFlattenLineStyles(this);
  // A set other than the global one serves the flattener only.
  if (this == &g_lineStyles) SetUserLineTypeFinder(this);
}

void CLineStyleSet::SaveLineStyleLibraries() {
  m_dashStyles.SaveAll();
  m_dashDotStyles.SaveAll();
  m_symbols.SaveAll();
  m_lineTypes.SaveAll();
}

void CLineStyleSet::Unload() {
  // Another set's installation is left alone.
  if (GetFlattenLineStyles() == this) SetFlattenLineStyles(nullptr);
  if (GetUserLineTypeFinder() == this) SetUserLineTypeFinder(nullptr);
  Empty(m_dashStyles);
  Empty(m_dashDotStyles);
  Empty(m_symbols);
  Empty(m_lineTypes);
}

// The path is matched as given, whereas CLineTypeLibrary::Find first adds folder and extension.
CLineStyleRenderer* CLineStyleSet::FindLibraryStyle(LineStyleFamily family, const char* path) {
  switch (family) {
    case LineStyleFamily::kDash:
      return dynamic_cast<CDashLineStyle*>(m_dashStyles.GetItem(FindLibraryItemByName(m_dashStyles, path)));
    case LineStyleFamily::kDashDot:
      return dynamic_cast<CDashLineStyle*>(m_dashDotStyles.GetItem(FindLibraryItemByName(m_dashDotStyles, path)));
    case LineStyleFamily::kUserLineType:
      return m_lineTypes.GetItem(FindLibraryItemByName(m_lineTypes, path));
  }
  return nullptr;
}

// Each call refills the same member, so a pointer returned earlier shows the newest data.
CLineStyleRenderer* CLineStyleSet::GetDashPattern(const uint8_t* data) {
  m_dashPattern.SetData(data);
  return &m_dashPattern;
}
