#pragma once
// The vertices and faces of one elementary shape while it is being built, before they enter the object; and the
// builders of the shapes made of many parts (trees, cables, handrails, wind turbines, pylons).

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/objects/face.h"

namespace tarvik {

struct TElemShapeBuilder {
  struct TFaceDef {
    TFaceKind kind;
    std::vector<int32_t> idx;
    bool second;  // painted with the object's second colour
  };
  TVertexArray v;
  std::vector<TFaceDef> faces;

  int32_t Add(double x, double y, double z) {
    v.push_back({float(x), float(y), float(z)});
    return int32_t(v.size()) - 1;
  }
  int32_t Add(TVector3f p) {
    v.push_back(p);
    return int32_t(v.size()) - 1;
  }
  void Face(TFaceKind k, std::vector<int32_t> idx, bool second = false) {
    faces.push_back({k, std::move(idx), second});
  }
  // A bar between two rings of four corners (each ring in the same turning order): 8 vertices, 4 side faces.
  void Bar(const std::array<TVector3f, 4>& lo, const std::array<TVector3f, 4>& hi, TFaceKind kind);
};

using TElemParams = std::array<double, 21>;  // [1] .. [20]

// Angles in degrees through the stored factor; tangent kept finite at a right angle.
inline constexpr double kElemDegFactor = 0.01745329;

void BuildElemTree(const TElemParams& P, TElemShapeBuilder& b);
void BuildElemCable(const TElemParams& P, TElemShapeBuilder& b);
void BuildElemHandrail1(const TElemParams& P, TElemShapeBuilder& b);
void BuildElemHandrail2(const TElemParams& P, TElemShapeBuilder& b);
void BuildElemWindTurbine(const TElemParams& P, TElemShapeBuilder& b);
void BuildElemElectricPylon(const TElemParams& P, TElemShapeBuilder& b);

// Height below the ends of a cable of half-span halfSpan and dip dip at abscissa x (0 at the ends, -dip at the
// middle); 0 for a half-span not above 0.
double ElemCatenary(double x, double halfSpan, double dip);

}  // namespace tarvik
