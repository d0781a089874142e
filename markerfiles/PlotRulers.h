// Two services of the marker's plot and print output: the scale rulers along the
// fabric's width and length edges, and typed number lists such as "1,3,5-8".
#pragma once
#include <string>

class CIntArray;
class CShapeGroup;
class CUnitSetting;

namespace markerfiles {

// Appends the two rulers to the group (centimetres, the marker corner at the origin):
// a tick every step of the display unit (100 mm, 10 cm, 10 cun, 4 in) outside the
// edges, every fifth one long and labelled in display units, labels `height` high.
void AddRulerShapes(float length, float width, float height, CShapeGroup& group);
void AddRulerShapes(float length, float width, float height, CShapeGroup& group, const CUnitSetting& units);

// The numbers of a list of items "n" and ranges "a-b" (either order) parted by ",",
// each once and ascending; the text is trimmed in place. 0 and numbers above `limit`
// are left out, so "3-" gives 1 to 3 and a huge range stays bounded.
void ParseNumberList(std::string& text, CIntArray& out, int limit = 9999);

}  // namespace markerfiles
