#pragma once
// The part of an image a fill amount shows, as triangles in the image's unit square (u right,
// v up, 0..1), following the fill method, origin and direction of the engine's Image.
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/ui/Image.h"

namespace cab::frontend {

// Three points per triangle. Not Filled (or amount 1): the whole square. Amount 0: nothing.
std::vector<Vector2> FillTriangles(ImageType type, FillMethod method, int origin, bool clockwise,
                                   float amount);

// The unit-square region a preserveAspect image keeps for a picture of `pictureAspect` (w/h) in a
// rectangle of `rectAspect`: min and max corner.
void FitAspect(float pictureAspect, float rectAspect, Vector2& min, Vector2& max);

}  // namespace cab::frontend
