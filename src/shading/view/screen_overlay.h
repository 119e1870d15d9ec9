#pragma once
// Drawing in window pixels over the 3D view: the pixel frame of an overlay layer, and the screen handle that
// follows one vertex of an edited object.
//
// A handle follows its vertex by the array and the index, never by the address of the element: the arrays of an
// edited object grow and move while the tools insert and delete vertices, and an address into them would dangle.
#include <string>

#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/view/scene_nodes.h"
#include "shading/view/view_helpers.h"

namespace tarvik {

// The overlay's pixel frame: a point (u, v) drawn by a layer anchored at aAnchor (logical pixels at 96 dpi from the
// top-left corner) lands at this window pixel from the top-left corner; u grows rightwards, v upwards; the anchor
// scales with the dpi, the offsets do not.
TVector3f TGL2DLayerPixel(TVector3f aAnchor, int aDpi, double aU, double aV);
// The layer's model-view matrix over a viewport of aWidth x aHeight pixels (identity projection).
TMatrix4d TGL2DLayerMatrix(TVector3f aAnchor, int aDpi, int aWidth, int aHeight);

class TGLScreenVertex {
 public:
  // Follows a single point (not owned; it must outlive the handle).
  void Init(TVector3f* aVertex, int aIndex);
  // Follows element aIndex of an array (the array itself must outlive the handle, its elements may move).
  void Init(TVertexArray* aVertexArray, int aIndex);
  // The followed vertex, or null when the index lies outside the array.
  TVector3f* GetVertex() const;
  void SetVertexPointer(TVector3f* aPointer) {
    fVertex = aPointer;
    fVertexArray = nullptr;
  }
  void SetColor(TVector4f aColor) { fColor = aColor; }
  TVector4f Color() const { return fColor; }
  int Size() const { return fSize; }
  int Index() const { return fIndex; }
  void Select() { fSelected = true; }
  void Deselect() { fSelected = false; }
  bool Selected() const { return fSelected; }
  // Position := the followed vertex's window pixel with y from the top (as the mouse gives it), z 0; aModel places
  // the vertex's frame. False (Position kept) when the vertex is gone.
  bool UpdatePosition(const TViewCamera& aCamera, const TMatrix4d& aModel);
  // The handle drawn over everything at its vertex (in the frame the vertex's coordinates are meant in): a white
  // rim Size + 2 wide, then the dot of Size in its colour (opaque). Nothing while hidden or when the vertex is gone.
  void DoRender(std::vector<TDrawBatch>& bBatches) const;
  // Handles carry no label: the text is dropped.
  void SetText(const std::string& /*aText*/) {}

  bool Visible = true;
  TVector3f Position{};

 private:
  TVector3f* fVertex = nullptr;
  TVertexArray* fVertexArray = nullptr;
  int fIndex = 0;
  bool fSelected = false;
  TVector4f fColor{0, 0, 0, 1};
  int fSize = 12;
};

}  // namespace tarvik
