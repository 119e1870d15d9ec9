/*
 * Turns a ground, or a picture laid on the ground, into draw batches for one frame. Both BuildList
 * methods fill in the node, its placement and its shadow flag before testing the parent object, so
 * a node without one still returns those with no batches. Ground faces are coloured by edit,
 * selection and highlight state; a picture gives a border and a textured quad. In a pick pass
 * PickableColor swaps display colours for the node's id colour.
 */
#include <filesystem>

#include "shading/ground/ground_image.h"
#include "shading/ground/ground_object.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_object.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

void TGLGroundObject::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  bList.Node = this;
  bList.Model = fAbsolute;
  bList.CastsShadow = fParentObject != nullptr && fParentObject->IsCastingShadows();
  if (fParentObject == nullptr) return;
  const TShdObject& o = *fParentObject;
  const bool lead = IsLead();
  const bool edited = o.IsBeingEdited();
  uint32_t packed = 0x80FF80;
  if (auto* g = dynamic_cast<const TShdGroundObject*>(&o)) packed = g->Color(0, 0, 0);
  const TVector4f base = ColorToGLVector(packed, 1);
  const bool technical = fViewMode == tViewMode::vmTechnical;
  TDrawBatch b;
  b.Primitive = technical ? TDrawPrimitive::dpLines : TDrawPrimitive::dpTriangles;
  b.Lit = !aInfo.Picking && !technical && fLighting;
  b.Size = static_cast<float>(2 * GLLineScale());
  // An upper bound: a face gives one triangle from its first three indices, so 3 vertices filled
  // or 6 as an outline, and skipped faces only leave spare room.
  b.Data.reserve(static_cast<size_t>(o.NFaces()) * (technical ? 6 : 3));
  const auto& v = o.Vertices();
  for (const auto& fp : o.Faces()) {
    if (!fp || fp->Indices.size() < 3) continue;
    TFace& f = *fp;
    TVector4f c;
    // Editing comes first, so that selection colours never mix with the vertex weights; then a
    // selected face, then a selected node, red for the lead and magenta for the others.
    if (edited)
      c = base;
    else if (f.IsSelected)
      c = lead ? TVector4f{1, 0.3f, 0.3f, 1} : TVector4f{1, 0.3f, 1, 1};
    else if (fSelected)
      c = lead ? TVector4f{1, 0, 0, 1} : TVector4f{1, 0, 1, 1};
    else
      c = base;
    if (fHighlighted && !edited) c = {1, 1, 0, 1};
    // Refreshes the normal stored in the face itself, which a const method can do because it
    // reaches the face through a pointer. It must precede the read of NormalVect.
    f.CalculateNormalVect();
    const TVector3f n = f.NormalVect;
    TVector4f corner[3];
    for (int k = 0; k < 3; ++k) {
      corner[k] = PickableColor(aInfo, c, 0);
      if (edited) {
        const auto it = o.SelectedVertices.find(f.Indices[k]);
        if (it != o.SelectedVertices.end())
          // The weight's colour goes through the pick choice for the edges only, as the filled view shows it as is.
          corner[k] = technical ? PickableColor(aInfo, WeightToColor(it->second), 0) : WeightToColor(it->second);
      }
    }
    // An index outside the vertex array gives the origin instead of a read past its end.
    auto at = [&](int k) -> TVector3f {
      const int32_t i = f.Indices[k];
      return (i >= 0 && i < static_cast<int32_t>(v.size())) ? v[static_cast<size_t>(i)] : TVector3f{};
    };
    if (technical) {
      // Lines take vertices in pairs, so the outline 0-1, 1-2, 2-0 names each corner twice.
      const int order[6] = {0, 1, 1, 2, 2, 0};
      for (int k : order) b.Data.push_back({corner[k], n, at(k)});
    } else {
      for (int k = 0; k < 3; ++k) b.Data.push_back({corner[k], n, at(k)});
    }
  }
  if (!b.Data.empty()) bList.Batches.push_back(std::move(b));
}

TGLGroundImage::TGLGroundImage(TGLShdScene* aScene, TShdObject* aParentObject) : TGLShdObject(aScene, aParentObject) {}

void TGLGroundImage::Build() {
  TGLShdObject::Build();
  StructureChanged();
}

std::string TGLGroundImage::PictureFile() const {
  auto* img = dynamic_cast<const TShdGroundImage*>(fParentObject);
  if (img == nullptr) return "";
  const std::string f = img->GetBitmapFilename();
  // With an error code the file test reports failure without throwing, and a path that cannot be
  // examined counts as no picture.
  std::error_code ec;
  return !f.empty() && std::filesystem::is_regular_file(f, ec) ? f : "";
}

float TGLGroundImage::Opacity() const {
  auto* img = dynamic_cast<const TShdGroundImage*>(fParentObject);
  // The stored opacity counts only with TransformOn: 255 then gives 1 and 51 gives 0.2.
  if (img == nullptr || !img->TransformOn) return 1.0f;
  return static_cast<float>(img->Opacity / 255.0);
}

void TGLGroundImage::BuildList(const TNodeRenderInfo& aInfo, TNodeDrawList& bList) const {
  bList.Node = this;
  bList.Model = fAbsolute;
  bList.CastsShadow = false;
  // The loops below read v[0] to v[3], so fewer than four vertices draw nothing.
  if (fParentObject == nullptr || fParentObject->NVertices() < 4) return;
  const auto& v = fParentObject->Vertices();
  if (fSelected || aInfo.Picking) {
    TDrawBatch border;
    border.Primitive = TDrawPrimitive::dpLines;
    border.Size = static_cast<float>(4 * GLLineScale());
    const TVector4f red = PickableColor(aInfo, {1, 0, 0, 1}, 0);
    for (int k = 0; k < 4; ++k) {
      border.Data.push_back({red, {0, 0, 1}, v[k]});
      border.Data.push_back({red, {0, 0, 1}, v[(k + 1) % 4]});
    }
    bList.Batches.push_back(std::move(border));
  }
  // The picture is pickable only in the realistic view; elsewhere its border alone is.
  if (!aInfo.Picking || fViewMode == tViewMode::vmRealist) {
    TDrawBatch quad;
    quad.Primitive = TDrawPrimitive::dpQuads;
    quad.Lit = !aInfo.Picking && fViewMode == tViewMode::vmRealist && fLighting;
    const TVector4f c = PickableColor(aInfo, {1, 1, 1, Opacity()}, 0);
    for (int k = 0; k < 4; ++k) quad.Data.push_back({c, {0, 0, 1}, v[k]});
    // A texture or blending would alter the flat id colour, and the pixel read back would no
    // longer give this node's id.
    if (!aInfo.Picking) {
      quad.Texture = PictureFile();
      quad.Blend = true;
    }
    bList.Batches.push_back(std::move(quad));
  }
}

}  // namespace tarvik
