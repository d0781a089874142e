// The repeating zoom window at a typed scale (12114), as the main frame takes its
// completed script: the window starts at the picked point and shows the pattern at the
// typed scale (1: full size on a screen of 0.028 cm a pixel), and the command goes on
// for the next window.
#pragma once

class CCommandScript;
class CVekView;

// Screen centimetres a device pixel is taken to be, and the view's own reduction.
inline constexpr float kScreenPixelWidth = 0.028f;
inline constexpr float kZoomAtScaleReduction = 3.0f;

// Sets the view's window from the script's point and scale and posts the advance that
// lets the command start again. False (nothing changed) when the script has no point
// or its scale is not above zero.
bool ZoomWindowAtScale(CVekView& view, CCommandScript& script);
