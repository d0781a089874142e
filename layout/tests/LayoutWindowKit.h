// Test fixture of the layout window tests: a layout window (document, frame, strip
// and sheet) on a style read from a pattern or layout file, and pieces of the strip
// put on the sheet as a user would leave them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout/BrowView.h"
#include "layout/VintDoc.h"
#include "layout/VintView.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "studio/StyleFile.h"
#include "studio/tests/StudioWindowKit.h"

class LayoutWindowKit : public StudioWindowTest {
 protected:
  void SetUp() override {
    StudioWindowTest::SetUp();
    MessageBoxHook::SetEcho(false);
    MessageBoxHook::Reset();
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    CommonDialogHook::Reset();
    StudioWindowTest::TearDown();
  }
  CMultiDocTemplate* MakeTemplate() override {
    return new CMultiDocTemplate(31139, RUNTIME_CLASS(CVintDoc), RUNTIME_CLASS(CVintFrame), RUNTIME_CLASS(CVintView));
  }
  // A layout window on the style read from `path` (a pattern or a layout file), the
  // layout sections read when `layoutFile` is set.
  CVintView* OpenLayout(const std::string& path, bool layoutFile) {
    auto* doc = dynamic_cast<CVintDoc*>(m_template->OpenDocumentFile(nullptr));
    EXPECT_NE(doc, nullptr);
    if (doc == nullptr) return nullptr;
    CStyleFile* style = g_styleRegistry.CreateStyle();
    EXPECT_EQ(style->Load(m_context, path.c_str()), 1) << path;
    g_styleRegistry.AddRef(style);
    doc->SetStyle(style);
    CVintView* view = doc->GetLayoutView();
    EXPECT_NE(view, nullptr);
    if (view == nullptr) return nullptr;
    if (layoutFile) {
      view->m_layoutFilePath = path;
      doc->SetPathName(path.c_str(), FALSE);
    }
    view->GetParentFrame()->MoveWindow(0, 0, 900, 560);
    Pump();
    view->InitStyleView();
    Pump();
    return view;
  }
  std::string Path(const char* name) const { return m_folder.Path() + "/" + name; }

  // A copy of the browse piece put on the sheet: mirrored (mode 1 or 2), turned and
  // moved with its reference line's middle to `to`.
  static CLayoutPiece* Place(CVintView* view, int column, int position, int mirror, float turn, FPoint to) {
    CLayoutPiece* source = view->GetBrowView()->GetPiece(column, position);
    EXPECT_NE(source, nullptr);
    if (source == nullptr) return nullptr;
    source->m_available = 0;
    auto piece = std::make_unique<CLayoutPiece>();
    piece->CopyFrom(*source);
    piece->m_available = 0;
    piece->m_sourceColumn = column;
    piece->m_sourcePosition = position;
    if (mirror == 1) piece->m_flip1 = 1;
    if (mirror == 2) piece->m_flip2 = 1;
    if (mirror != 0) piece->Mirror(static_cast<int16_t>(mirror), nullptr, FPoint());
    piece->Rotate(turn, piece->GetRefLineCenter());
    piece->Move(piece->GetRefLineCenter(), to);
    CLayoutPiece* placed = piece.get();
    view->AppendPlaced(piece.release());
    return placed;
  }
};
