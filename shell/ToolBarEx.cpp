/*
 * Turns tool bar resource text into the buttons of a CFrameToolBar and converts single buttons to
 * and from fixed-size records. LoadToolBarResource reads the file and has ParseToolBarResource
 * check it, and LoadToolBar passes the resulting ids to the bar. SetMode sizes the bar by the icon
 * size and attaches the command images, so it works with the images set before it. When its window
 * is destroyed, a bar first leaves its owner's list and later, if the frame owns it, deletes
 * itself.
 */
#include "shell/ToolBarEx.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)
IMPLEMENT_DYNAMIC(CFrameToolBar, CToolBarEx)

namespace {

// Shifting byte by byte makes the result independent of the machine's byte order: 0x01020304 is
// stored as 04 03 02 01.
void PutLE32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t GetLE32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

// ---- tool bar resources

bool ParseToolBarResource(const char* text, size_t size, SToolBarResource* out, int* errorLine, CString* reason) {
  // Filled here and moved to *out only when the whole text has passed, so a failed parse leaves
  // the caller's resource untouched.
  SToolBarResource r;
  auto fail = [&](int line, const char* why) {
    if (errorLine != nullptr) *errorLine = line;
    if (reason != nullptr) *reason = why;
    return false;
  };
  if (size > static_cast<size_t>(kMaxToolBarBytes)) return fail(0, "the resource is too large");
  std::istringstream in(std::string(text, size));
  std::string line;
  int number = 0;
  bool named = false;
  while (std::getline(in, line)) {
    ++number;
    // getline removes only the line feed, so a file with CR LF line ends still carries the
    // carriage return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t comment = line.find(';');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    long value = 0;
    std::string extra;
    if (word == "toolbar") {
      if (named || !(words >> value) || value <= 0 || value > 0xFFFF) return fail(number, "toolbar wants one id, first");
      r.id = static_cast<int>(value);
      named = true;
    } else if (word == "button") {
      if (!named) return fail(number, "a button before the toolbar line");
      if (!(words >> value) || value <= 0 || value > 0xFFFF) return fail(number, "a button wants a command id 1 to 65535");
      r.buttons.push_back(static_cast<UINT>(value));
    } else if (word == "separator") {
      if (!named) return fail(number, "a separator before the toolbar line");
      r.buttons.push_back(0);
    } else {
      return fail(number, "unknown word");
    }
    // Reached after every accepted line: "button 5 6" leaves the 6 unread and fails, and so does
    // "separator 1".
    if (words >> extra) return fail(number, "more words than the line takes");
    // Separators count towards the limit as well. The check follows the push, so 512 entries pass
    // and the 513th fails.
    if (static_cast<int>(r.buttons.size()) > kMaxToolBarButtons) return fail(number, "too many buttons");
  }
  // number is now the last line read, or 0 for an empty text.
  if (!named) return fail(number, "no toolbar line");
  *out = std::move(r);
  return true;
}

void ButtonToRecord(const TBBUTTON& b, unsigned char* record) {
  PutLE32(record, static_cast<uint32_t>(b.iBitmap));
  PutLE32(record + 4, static_cast<uint32_t>(b.idCommand));
  record[8] = b.fsState;
  record[9] = b.fsStyle;
  // The reserved bytes are written as zero, so equal buttons give identical records;
  // RecordToButton does not read them back.
  record[10] = record[11] = 0;
  PutLE32(record + 12, static_cast<uint32_t>(b.dwData));
  PutLE32(record + 16, static_cast<uint32_t>(b.iString));
}

TBBUTTON RecordToButton(const unsigned char* record) {
  TBBUTTON b{};
  b.iBitmap = static_cast<int32_t>(GetLE32(record));
  b.idCommand = static_cast<int32_t>(GetLE32(record + 4));
  b.fsState = record[8];
  b.fsStyle = record[9];
  b.dwData = GetLE32(record + 12);
  b.iString = static_cast<int32_t>(GetLE32(record + 16));
  return b;
}

// ---- CFrameToolBar

CFrameToolBar::CFrameToolBar() = default;

CFrameToolBar::~CFrameToolBar() = default;

bool LoadToolBarResource(UINT id, SToolBarResource* out) {
  CString path;
  path.Format("%s/Toolbar/%u.tbr", static_cast<const char*>(AfxGetResourceFolder()), id);
  std::ifstream in(static_cast<const char*>(path), std::ios::binary);
  if (!in) return false;
  std::string text(std::istreambuf_iterator<char>(in), {});
  SToolBarResource r;
  if (!ParseToolBarResource(text.data(), text.size(), &r, nullptr, nullptr) || r.id != static_cast<int>(id)) return false;
  *out = std::move(r);
  return true;
}

BOOL CFrameToolBar::LoadToolBar(UINT id) {
  SToolBarResource r;
  if (!LoadToolBarResource(id, &r)) return FALSE;
  return SetButtons(r.buttons.data(), static_cast<int>(r.buttons.size()));
}

void CFrameToolBar::SetMode(int16_t mode) {
  m_mode = mode;
  if (mode < kToolBarMain || mode > kToolBarPlot) return;
  const int button = m_largeIcons != 0 ? kLargeButton : kSmallButton;
  m_imageWidth = m_imageHeight = m_largeIcons != 0 ? kLargeImage : kSmallImage;
  // The authored images have one size; a large bar shows them in its larger buttons.
  const CSize image = m_pCommandImages != nullptr ? m_pCommandImages->m_images.GetImageSize() : CSize(16, 16);
  SetSizes(CSize(button, button), image);
  SetCommandImages(m_pCommandImages);
}

// Index 0 is deleted each time because the remaining buttons move down by one.
void CFrameToolBar::RemoveAllButtons() {
  while (GetCount() > 0) SendMessage(TB_DELETEBUTTON, 0, 0);
}

void CFrameToolBar::DrawImage(CDC* dc, int index, CPoint point) const {
  if (m_pCommandImages != nullptr) m_pCommandImages->m_images.Draw(dc, index, point, ILD_NORMAL);
}

LRESULT CFrameToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // The owner drops its pointer here, while the bar is still a whole object; the deletion in
    // PostNcDestroy comes later.
    if (m_pFrame != nullptr) m_pFrame->ForgetToolBar(this);
  }
  return CToolBarEx::WindowProc(message, wParam, lParam);
}

void CFrameToolBar::PostNcDestroy() {
  // The object may be gone after this line, so nothing may follow that uses a member. A bar
  // without the flag stays with whoever holds it.
  if (m_frameOwned != 0) delete this;
}
