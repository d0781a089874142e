// The frame in which a group routine changes elements itself: once per size piece
// the command applies to, with the drawing state, the painter and the formula
// evaluator following the size, and the size of before put back at the end (a scope
// object, so every return puts it back). The per-element helpers read, draw and
// write back shapes as every such group does.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "geometry/GeometryEngine.h"

class CDesignController;
class CShape;

// What a slot holds for size k of sizeCount; the empty reference when it holds
// nothing for that size (see CSizeLoop::Component).
CGeoRef SizeComponent(CGeoRef slot, int k, int sizeCount);

class CSizeLoop {
 public:
  // Remembers the current size, fills the list of applied sizes and resets the
  // pattern data's renumber map.
  explicit CSizeLoop(CDesignController& controller);
  ~CSizeLoop();
  CSizeLoop(const CSizeLoop&) = delete;
  CSizeLoop& operator=(const CSizeLoop&) = delete;

  int Count() const { return m_sizes.GetSize(); }
  // Makes size k (0-based, list order) current for the drawing state, the painter
  // and the evaluator; its piece id.
  int32_t Enter(int k);
  // The size's work is done: the renumber marks are reset.
  void Leave();
  int32_t Remembered() const { return m_saved; }
  // What a slot holds for size k: a slot rebuilt over the sizes holds either one
  // component per size (each a composite of that size's picks) or each size's picks
  // one after the other (a run of the same length per size).
  CGeoRef Component(CGeoRef slot, int k) const { return SizeComponent(slot, k, Count()); }

 private:
  void MakeCurrent(int32_t piece);

  CDesignController& m_controller;
  CIntArray m_sizes;
  int32_t m_saved = 0;
};

// A composite of kind 159 with one cell per size, each holding the value in its
// first four bytes (the value references of the modify tool's transformations).
CGeoRef ValueCells(float value, int sizes);

// Reads element `id` into the shape; false when it is missing or empty (-1, -99).
bool ReadLiveShape(CDesignController& controller, int32_t id, CShape& shape);
// Draws the shape in the mode (0 normal, -4 erase) when the current piece is shown.
void DrawWhenShown(CDesignController& controller, CShape& shape, int16_t mode);
// The ids of every component of a slot of the picked form (one component per pick).
void ElementsOfPicks(CGeoRef slot, CIntArray& ids);
// Makes the shape a new element of the current layer in the current size; its id.
int32_t InsertInCurrentLayer(CDesignController& controller, const CShape& shape);
