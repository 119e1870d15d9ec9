#pragma once
// A flat SVG 1.1 picture of the PV modules of a scene seen from above: one polygon per module in the colour of its
// string, and a label "S n" on it. Polygons and labels are collected, then written (polygons first, labels after,
// each in the order of addition). Metres become SVG units by Zoom; y is flipped about Height / 4 so that north is up.
//
// Numbers carry three decimals with a point whatever the locale; colours are written "rgb(r, g, b)" from a packed
// colour (red the low byte).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/vertex_arrays.h"

namespace tarvik {

class TModule;
class TShdObject;

class TSvgImage;

class TSvgObject {
 public:
  TSvgImage* Parent = nullptr;
  TVertexArray Poly;
  uint32_t Color = 0;
  std::string Draw() const;
};

class TSvgLabel : public TSvgObject {
 public:
  std::string Text;
  std::string Draw() const;
};

class TSvgImage {
 public:
  TSvgImage(int aWidth, int aHeight);

  void SetDescription(const std::string& aDesc);
  // A module of string aNoString by its four corners (scene metres): its polygon and its black label, anchored at
  // (Zoom (cx - 1), Zoom (cy - 0.4)) from the corners' mean.
  void AddModule(const std::array<TVector3f, 4>& aCorners, int aNoString);
  // A module of the layout on the object carrying its table (its corners taken into the scene frame); nothing for
  // a null module.
  void AddModule(const TModule* aModule, const TShdObject& aCarrier);
  void AddPoly(const TVertexArray& aPoly, uint32_t aColor);
  void AddRectangle(double aX, double aY, double aWidth, double aHeight, uint32_t aColor);
  void AddLabel(double aX, double aY, const std::string& aText, uint32_t aColor);
  // A rectangle written at once (no flip), before what Draw writes later.
  void DrawRectangle(double aX, double aY, double aWidth, double aHeight, uint32_t aColor);
  // Writes the polygons, then the labels.
  void Draw();
  // The whole document as text.
  std::string Text() const;
  // False when the file could not be written.
  bool SaveToFile(const std::string& aFileName) const;

  int Width = 0;
  int Height = 0;
  double Zoom = 1.0;
  std::vector<TSvgObject> Objects;
  std::vector<TSvgLabel> Labels;

  static std::string Num(double aValue);
  static std::string Rgb(uint32_t aColor);
  static std::string Escaped(const std::string& aText);

 private:
  std::vector<std::string> fElements;  // written lines below the svg element, in order
};

// "TARVIK Modules strings SVG export": what the layout's picture is described as.
inline constexpr const char* kSvgModulesDescription = "TARVIK Modules strings SVG export";

}  // namespace tarvik
