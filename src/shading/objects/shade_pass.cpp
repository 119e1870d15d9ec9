/*
 * Gathers on one face the shades cast by a list of obstacles, rejecting whole obstacles by
 * projected box and height before their faces reach ShadeWith.
 */
#include "shading/objects/shade_pass.h"

namespace tarvik {

void ShadeFaceWithObject(TFace& face, const TShdObject& obstacle) {
  if (!obstacle.IsCastingShadows() || face.IsBehind) return;
  const TRect64 fb = face.Sun->AABBProj2D, ob = obstacle.AABBProj2D();
  if (!(fb.Right >= ob.Left && ob.Right >= fb.Left && fb.Top >= ob.Bottom && ob.Top >= fb.Bottom)) return;
  // Strict, so an obstacle whose top only equals the face's lowest point is skipped.
  if (!(obstacle.AABBProj().Max.z > face.Sun->AABBProj.Min.z)) return;
  const bool sameOwner = face.Parent == &obstacle;
  const auto& faces = obstacle.Faces();
  for (size_t i = 0; i < faces.size(); ++i) {
    const TFace& g = *faces[i];
    if (!g.ProjectShadows || &g == &face) continue;
    // FrameFaceIndex refers to the owner's own face list, hence the sameOwner condition.
    if (sameOwner && int(i) == face.FrameFaceIndex) continue;
    face.ShadeWith(g);
  }
}

double ShadeFaceWithObjects(TFace& face, const std::vector<const TShdObject*>& obstacles) {
  face.ClearShades();
  for (const TShdObject* o : obstacles)
    if (o) ShadeFaceWithObject(face, *o);
  return face.GetLinearShadingFactor();
}

}  // namespace tarvik
