// The published layouts of the ESICUP strip-packing instances as beds, and Clipper's
// view of outlines, for the placement engine's property test and benchmark.
#pragma once
#include <polyclipping/clipper.hpp>

#include <string>
#include <memory>
#include <vector>

#include "nesting/tests/NestingKit.h"

class CPlacedPiece;

// Clipper's integer unit: 0.0001 cm.
constexpr double kClipperScale = 10000;
ClipperLib::Path ToPath(const Outline& o);
// Whether the common part of a and b is thicker than `depth` somewhere: what is left of
// it after shrinking by half the depth.
bool OverlapDeeperThan(const Outline& a, const Outline& b, double depth);

// The first published layout of an instance: every placed piece's outline, closed and
// counter-clockwise, and the strip width; empty when the file cannot be read.
struct Layout {
  float width = 0;
  std::vector<Outline> pieces;
};
Layout ReadLayout(const std::string& xmlPath);

// The instance folder's file of a published instance ("shirts" ->
// <instances>/shirts/shirts.xml); the folder is the build's, or $VK_NESTING_DIR.
std::string InstancePath(const std::string& name);
// The published layout of the instance when its file is beside the repository; else a
// layout of our own in its place, so that the properties are still checked: about as
// many garment-like pieces (notched, slanted and L-shaped outlines of 3 to 9 cm) laid
// in columns across a 40 cm strip with gaps of 0.2 to 1.2, the same for the same name.
// `published` says which it is.
Layout InstanceLayout(const std::string& name, bool* published = nullptr);

// The layout's pieces that lie on the strip and clear of those laid before them (the
// published layouts are not all free of overlap), on bed 1 of a bed of the strip's
// width, 20 longer than the layout.
struct PublishedBed {
  std::unique_ptr<TestBed> bed;
  std::vector<Outline> laid;
  std::vector<CPlacedPiece*> pieces;
};
PublishedBed LayPublishedBed(const Layout& layout);
