// The distance grid and the distance line of the marker view.
#include "markertools/CmdDistance.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "draw/DevicePainter.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"

namespace markertools {

namespace {

constexpr float kDefaultCell = 1.0f;
constexpr int kDefaultCount = 3;
constexpr int kMostCells = 10;
constexpr int kArrowCursorKind = 9;
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

uint32_t MainViewBackground() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  auto* main = ws ? dynamic_cast<CPexaView*>(ws->GetMainView()) : nullptr;
  return main ? main->GetBackColor() & 0xFFFFFF : 0;
}

void RedrawPort(CMarkerViewPort* port) {
  if (port != nullptr) port->RedrawPort();
}

}  // namespace

std::vector<std::pair<FPoint, FPoint>> DistanceGridLines(const FPoint& c, float s, int n) {
  std::vector<std::pair<FPoint, FPoint>> lines;
  const float half = float(n) * s * 0.5f;
  auto vertical = [&](float x) { lines.push_back({{x, c.y - half}, {x, c.y + half}}); };
  auto horizontal = [&](float y) { lines.push_back({{c.x - half, y}, {c.x + half, y}}); };
  if (n % 2 == 0) {
    for (int i = 1; i <= n / 2 - 1; ++i) {
      vertical(c.x - float(i) * s);
      vertical(c.x + float(i) * s);
      horizontal(c.y - float(i) * s);
      horizontal(c.y + float(i) * s);
    }
    vertical(c.x);
    horizontal(c.y);
  } else {
    for (int i = 0; i <= n / 2 - 1; ++i) {
      vertical(c.x - (float(i) + 0.5f) * s);
      vertical(c.x + (float(i) + 0.5f) * s);
      horizontal(c.y - (float(i) + 0.5f) * s);
      horizontal(c.y + (float(i) + 0.5f) * s);
    }
  }
  vertical(c.x - half);
  vertical(c.x + half);
  horizontal(c.y - half);
  horizontal(c.y + half);
  return lines;
}

std::string DistanceText(float centimetres) {
  float shown = centimetres;
  g_unitSetting.Convert(2, &shown);
  char text[64];
  std::snprintf(text, sizeof text, " %6.3f ", std::fabs(shown));
  return text;
}

// ---- the grid

CCmdCheckDis::CCmdCheckDis() : CCmdAppList(kFlags) {
  m_name = "CCmdCheckDis";
  char path[kPathBufferSize];
  BuildFilePath(kDistanceToolFile, g_folders.Path(CDataFolders::kPar), "", path);
  int32_t bits = 0;
  int16_t count = 0;
  if (path[0] != '\0' && ReadWriteParFile(1, path, &bits, 1, nullptr, 0, 0, &count, 1) == 0) {
    float cell = 0;
    std::memcpy(&cell, &bits, sizeof cell);
    if (std::isfinite(cell) && cell > 0) m_cell = cell;
    if (count >= 1 && count <= kMostCells) m_count = count;
  }
}

void CCmdCheckDis::DrawGrid(CDevicePainter* ctx) {
  CDC* dc = ctx ? ctx->GetDC() : nullptr;
  if (dc == nullptr) return;
  const uint32_t background = MainViewBackground();
  const int mode = dc->SetROP2(background == 0xFFFFFF ? R2_NOTXORPEN : R2_XORPEN);
  CPen pen(PS_SOLID, 1, ~background & 0xFFFFFF);
  CPen* old = dc->SelectObject(&pen);
  for (const auto& line : DistanceGridLines(m_centre, m_cell, m_count)) {
    const CPoint a = WorldToDevice(ctx, line.first), b = WorldToDevice(ctx, line.second);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
  }
  dc->SelectObject(old);
  dc->SetROP2(mode);
  m_shown = 1;
}

void CCmdCheckDis::Erase(CDevicePainter* ctx) {
  if (m_shown == 0) return;
  DrawGrid(ctx);
  m_shown = 0;
}

void CCmdCheckDis::Suspend(CDevicePainter* ctx) {
  CCmdAppList::Suspend(ctx);
  Erase(ctx);
}

void CCmdCheckDis::Finish(CDevicePainter* ctx) {
  CCmdAppList::Finish(ctx);
  Erase(ctx);
}

int CCmdCheckDis::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (kind == EV_RDOWN) {
    Abort(ctx);
    return 1;
  }
  if (m_workspace) m_workspace->SetViewCursor(kArrowCursorKind);
  switch (kind) {
    case EV_MOVE:
      Erase(ctx);
      m_centre = DeviceToWorld(ctx, CPoint(x, y));
      DrawGrid(ctx);
      break;
    case EV_ENTER:
      m_centre = DeviceToWorld(ctx, CPoint(x, y));
      DrawGrid(ctx);
      break;
    case EV_LEAVE: Erase(ctx); break;
    default: break;
  }
  return 1;
}

// ---- the distance line

CCmdDispDis::CCmdDispDis() : CCmdAppList(kFlags) {
  m_name = "CCmdDispDis";
}

int CCmdDispDis::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (kind == EV_RDOWN) {
    if (m_workspace) {
      RedrawPort(m_workspace->GetMainView());
      if (CMarkerFramePort* frame = m_workspace->GetFramePort()) {
        RedrawPort(frame->GetAuxView());
        RedrawPort(frame->GetWaitingView());
      }
    }
    m_state = 0;
    m_done = 1;
    return 1;
  }
  if (m_state == 0) {
    if (kind != EV_LDOWN) return 1;
    m_start = m_end = CPoint(x, y);
    DrawXorLineDev(ctx, m_start.x, m_start.y, m_end.x, m_end.y, 0);
    m_state = 1;
    return 1;
  }
  if (kind == EV_LDOWN) {
    DrawXorLineDev(ctx, m_start.x, m_start.y, m_end.x, m_end.y, 0);
    m_state = 0;
    return 1;
  }
  if (kind != EV_MOVE) return 1;
  DrawXorLineDev(ctx, m_start.x, m_start.y, m_end.x, m_end.y, 0);
  m_end = CPoint(x, y);
  DrawXorLineDev(ctx, m_start.x, m_start.y, m_end.x, m_end.y, 0);
  const FPoint a = DeviceToWorld(ctx, m_start), b = DeviceToWorld(ctx, m_end);
  m_length = float(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
  if (CDC* dc = ctx ? ctx->GetDC() : nullptr) {
    RECT rect{kTextRect[0], kTextRect[1], kTextRect[2], kTextRect[3]};
    dc->DrawText(DistanceText(m_length).c_str(), -1, &rect, kTextFormat);
  }
  return 1;
}

}  // namespace markertools
