// A line-style set for the flattener's tests: system lengths from the test, and
// library renderers that record what they were handed (and append one marker line each).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/FlattenLineStyles.h"
#include "draw/OutputPrimitive.h"
#include "testkit/FixedLineStyles.h"

// Replaces the line styles the flattener consults and logs what each renderer is handed. Once the
// set is installed, a look-up returns a renderer whose Flatten adds a RenderCall to the set's one
// shared call list and a marker line to the output. The renderers point into the set, so it must
// stay in place while they are used.
struct RenderCall {
  std::string renderer;
  bool reversed = false;
  int16_t kind = 0;
  std::vector<float> values;
  int16_t count = 0;
};

class RecordingRenderer : public CLineStyleRenderer {
 public:
  RecordingRenderer(std::string name, std::vector<RenderCall>* calls) : m_name(std::move(name)), m_calls(calls) {}
  void Flatten(bool reversed, int16_t kind, const float* values, const void* counts, const CPatternData*,
               CPrimitiveArray& out) override {
    RenderCall c{m_name, reversed, kind, {}, 0};
    if (counts != nullptr) c.count = *static_cast<const int16_t*>(counts);
    // The length follows from kind and count, so count has to be read first: a polyline of 5
    // points copies 10 floats.
    c.values.assign(values, values + PrimitiveValueCount(kind, c.count));
    m_calls->push_back(c);
    const float mark[4] = {0, 0, 1, 1};
    AppendOutputPrimitive(out, 2, mark, nullptr);
  }

 private:
  std::string m_name;
  std::vector<RenderCall>* m_calls;
};

class TestLineStyles : public CFixedLineStyles {
 public:  std::map<std::string, std::string> library;  // file name (last part of the path) -> renderer name
  std::vector<std::string> asked;              // the paths looked up
  std::vector<RenderCall> calls;
  uint8_t lastPattern[352] = {};

  CLineStyleRenderer* GetSystemDash() override { return &m_dash; }
  CLineStyleRenderer* GetSystemDashDot() override { return &m_dashDot; }
  CLineStyleRenderer* GetSystemCut() override { return &m_cut; }
  CLineStyleRenderer* FindLibraryStyle(LineStyleFamily, const char* path) override {
    asked.push_back(path);
    const std::string p = path;
    // A path without a slash is looked up whole, since npos + 1 wraps to 0.
    auto it = library.find(p.substr(p.find_last_of('/') + 1));
    if (it == library.end()) return nullptr;
    m_found.emplace_back(std::make_unique<RecordingRenderer>(it->second, &calls));
    return m_found.back().get();
  }
  CLineStyleRenderer* GetDashPattern(const uint8_t* data) override {
    std::copy(data, data + 352, lastPattern);
    return &m_pattern;
  }

 private:
  RecordingRenderer m_dash{"system dash", &calls}, m_dashDot{"system dash-dot", &calls}, m_cut{"cut", &calls},
      m_pattern{"dash pattern", &calls};
  // Each successful look-up adds a renderer, even for a repeated name; owning them by pointer
  // keeps earlier results valid when the vector grows.
  std::vector<std::unique_ptr<RecordingRenderer>> m_found;
};

// Installs the styles for a test's lifetime.
struct InstalledStyles {
  TestLineStyles styles;
  InstalledStyles() { SetFlattenLineStyles(&styles); }
  // Runs before the styles member is destroyed, so no dangling set stays installed; it clears the
  // setting rather than restoring a previous set.
  ~InstalledStyles() { SetFlattenLineStyles(nullptr); }
};
