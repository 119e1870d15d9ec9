#pragma once
// The shades that the faces of the scene's objects cast on one face for the sun position of their last projection:
// the object box and height are compared before any face, and within the object every face that casts shadows
// (but the face itself and its own frame face) is clipped onto the face's projection.

#include <vector>

#include "shading/objects/shd_object.h"

namespace tarvik {

// Adds to face's shades those cast by the faces of obstacle. Nothing when obstacle casts no shadows, or its
// projected box misses the face's or lies wholly farther from the sun.
void ShadeFaceWithObject(TFace& face, const TShdObject& obstacle);

// The whole pass for one face: ClearShades, every obstacle, then the shaded area. Returns the linear shading
// factor (0 for a face turned away counts as 1: a face that does not see the sun is wholly shaded).
double ShadeFaceWithObjects(TFace& face, const std::vector<const TShdObject*>& obstacles);

}  // namespace tarvik
