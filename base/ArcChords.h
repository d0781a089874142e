// The chord points an arc is cut into for outlines, plotting and export: the step
// angle chosen by the arc's size as it will appear, 40 to 5000 chords.
#pragma once
#include <vector>

#include "base/FPoint.h"

struct ArcRecord;

// The step angle (degrees) for an arc whose size measure (its radius times the
// caller's resolution factor) is `sizeMeasure`: 90 below 8, finer at each doubling up
// to 1 from 32768 on.
float ArcStepDegrees(float sizeMeasure);

// The n + 1 points from the arc's start to its end (counter-clockwise; an end not
// above the start runs through a further full turn), n = 2.5 x the sweep in steps,
// at least 40 and at most 5000, each point the previous one turned about the centre.
std::vector<FPoint> ArcChordPoints(const ArcRecord& arc, float sizeMeasure);

// The angle in degrees that a chord of `length` spans on a circle of `radius`:
// 2 asin(length / 2r). False (angle untouched) when no such chord exists: a radius
// of 0 or a chord longer than the diameter.
bool ChordAngle(float length, float radius, float* degrees);
