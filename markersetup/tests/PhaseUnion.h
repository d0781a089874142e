// PhaseUnion: positions modulo a repeat kept by a weighted union-find, the solver's
// independent counterpart in its tests and its benchmark: each node's position
// relative to its root, per root the absolute position once a tie fixes it, and the
// worst disagreement met (the distance to the nearest whole repeat).
#pragma once
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

class PhaseUnion {
 public:
  PhaseUnion(int n, double repeat) : m_parent(n), m_weight(n, 0.0), m_anchor(n, NAN), m_repeat(repeat) {
    std::iota(m_parent.begin(), m_parent.end(), 0);
  }
  int Find(int a) {
    if (m_parent[a] == a) return a;
    const int root = Find(m_parent[a]);
    m_weight[a] += m_weight[m_parent[a]];
    m_parent[a] = root;
    return root;
  }
  double Weight(int a) {
    Find(a);
    return m_weight[a];
  }
  // pos[b] - pos[a] = delta.
  void Relate(int a, int b, double delta) {
    const int ra = Find(a), rb = Find(b);
    const double wa = m_weight[a], wb = m_weight[b];
    if (ra == rb) {
      Mismatch(wb - wa - delta);
      return;
    }
    m_parent[rb] = ra;
    m_weight[rb] = wa + delta - wb;
    if (!std::isnan(m_anchor[rb])) Fix(ra, m_anchor[rb] - m_weight[rb]);
  }
  void Tie(int a, double position) { Fix(Find(a), position - Weight(a)); }
  bool Tied(int a) { return !std::isnan(m_anchor[Find(a)]); }
  double Position(int a) { return m_anchor[Find(a)] + Weight(a); }
  double WorstMismatch() const { return m_worst; }
  double Distance(double d) const {
    double x = std::fmod(d, m_repeat);
    if (x < 0) x += m_repeat;
    return std::min(x, m_repeat - x);
  }

 private:
  void Fix(int root, double at) {
    if (std::isnan(m_anchor[root]))
      m_anchor[root] = at;
    else
      Mismatch(at - m_anchor[root]);
  }
  void Mismatch(double d) { m_worst = std::max(m_worst, Distance(d)); }
  std::vector<int> m_parent;
  std::vector<double> m_weight, m_anchor;
  double m_repeat;
  double m_worst = 0;
};

