/*
 * Turns queued polygons and labels into the text of an SVG document. Content takes one of two
 * routes: the Add methods queue entries in Objects and Labels, while SetDescription and
 * DrawRectangle append finished markup to fElements at once. Draw converts the queues into markup
 * in the same fElements, and Text and SaveToFile read nothing else, so Draw has to run before
 * them. Zoom must be settled before the first addition, because module labels and direct
 * rectangles use it when added but polygons only when drawn.
 */
#include "shading/view/svg_image.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "project/modulelayout/ml_table.h"
#include "shading/modulelayout/ml_module_3d.h"
#include "shading/objects/shd_object.h"

namespace tarvik {

std::string TSvgImage::Num(double aValue) {
  char buf[64];
  // -0.000 would read as a different number to a person; it is 0.
  if (std::fabs(aValue) < 0.0005) aValue = 0;
  const auto r = std::to_chars(buf, buf + sizeof buf, aValue, std::chars_format::fixed, 3);
  return std::string(buf, r.ptr);
}

// The top byte is ignored: 0x00FF8040 gives "rgb(64, 128, 255)".
std::string TSvgImage::Rgb(uint32_t aColor) {
  return "rgb(" + std::to_string(aColor & 255) + ", " + std::to_string((aColor >> 8) & 255) + ", " +
         std::to_string((aColor >> 16) & 255) + ")";
}

std::string TSvgImage::Escaped(const std::string& aText) {
  std::string r;
  // One pass over the source characters, so the ampersand of an entity just written is not escaped
  // a second time.
  for (char c : aText) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

// Poly is in unzoomed metres: with Zoom 2 and Height 400 the point (3, 10) is written as 6, 180,
// since 2 * (100 - 10) = 180.
std::string TSvgObject::Draw() const {
  std::string pts;
  for (const TVector3f& v : Poly)
    pts += TSvgImage::Num(Parent->Zoom * v.x) + "," + TSvgImage::Num(Parent->Zoom * (Parent->Height / 4.0 - v.y)) + " ";
  return "<polygon points=\"" + pts + "\" fill=\"" + TSvgImage::Rgb(Color) + "\"/>";
}

std::string TSvgLabel::Draw() const {
  const TVector3f a = Poly.empty() ? TVector3f{} : Poly.front();
  const double z = Parent->Zoom;
  // The anchor is taken as already zoomed, so only Height / 4 and the small offsets are scaled
  // here. With Zoom 2, Height 400 and anchor (10, 20) the text stands at (11.4, 179.4).
  return "<text x=\"" + TSvgImage::Num(a.x + 0.7 * z) + "\" y=\"" + TSvgImage::Num(z * Parent->Height / 4.0 - a.y - 0.3 * z) +
         "\" font-family=\"Arial\" font-size=\"4px\" font-weight=\"bold\" fill=\"" + TSvgImage::Rgb(Color) + "\">" +
         TSvgImage::Escaped(Text) + "</text>";
}

TSvgImage::TSvgImage(int aWidth, int aHeight) : Width(aWidth), Height(aHeight) {}

void TSvgImage::SetDescription(const std::string& aDesc) { fElements.push_back("<desc>" + Escaped(aDesc) + "</desc>"); }

void TSvgImage::AddModule(const std::array<TVector3f, 4>& aCorners, int aNoString) {
  AddPoly(TVertexArray(aCorners.begin(), aCorners.end()), StringNumberColor(aNoString, false));
  double cx = 0, cy = 0;
  for (const TVector3f& v : aCorners) {
    cx += v.x / 4.0;
    cy += v.y / 4.0;
  }
  AddLabel(Zoom * (cx - 1), Zoom * (cy - 0.4), "S " + std::to_string(aNoString), 0);
}

void TSvgImage::AddModule(const TModule* aModule, const TShdObject& aCarrier) {
  if (aModule == nullptr) return;
  std::array<TVector3f, 4> c = ModuleVertices3D(*aModule, aCarrier, aCarrier.DInclin);
  // Into the scene's frame: in each field's own frame every field's modules would be written over one another at
  // the picture's origin.
  for (TVector3f& v : c) v = aCarrier.LocalToAbsolute(v);
  AddModule(c, aModule->NoStringPar);
}

void TSvgImage::AddPoly(const TVertexArray& aPoly, uint32_t aColor) {
  TSvgObject o;
  o.Parent = this;
  o.Poly = aPoly;
  o.Color = aColor;
  Objects.push_back(std::move(o));
}

// (aX, aY) is the corner with the smallest coordinates, which the flip in Draw puts at the lower
// left. The corners run round the outline so that the polygon does not cross itself.
void TSvgImage::AddRectangle(double aX, double aY, double aWidth, double aHeight, uint32_t aColor) {
  const float x = static_cast<float>(aX), y = static_cast<float>(aY), w = static_cast<float>(aWidth),
              h = static_cast<float>(aHeight);
  AddPoly({{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}}, aColor);
}

void TSvgImage::AddLabel(double aX, double aY, const std::string& aText, uint32_t aColor) {
  TSvgLabel l;
  l.Parent = this;
  l.Poly = {{static_cast<float>(aX), static_cast<float>(aY), 0}};
  l.Color = aColor;
  l.Text = aText;
  Labels.push_back(std::move(l));
}

void TSvgImage::DrawRectangle(double aX, double aY, double aWidth, double aHeight, uint32_t aColor) {
  fElements.push_back("<rect x=\"" + Num(aX * Zoom) + "\" y=\"" + Num(aY * Zoom) + "\" width=\"" + Num(aWidth * Zoom) +
                      "\" height=\"" + Num(aHeight * Zoom) + "\" fill=\"" + Rgb(aColor) + "\"/>");
}

void TSvgImage::Draw() {
  for (TSvgObject& o : Objects) {
    // Parent was set when the entry was added; if the image has been copied or moved since, it
    // would still point at the old one.
    o.Parent = this;
    fElements.push_back(o.Draw());
  }
  // Later SVG elements paint over earlier ones, so labels have to follow the polygons to stay
  // readable. The queues are not emptied: a second call would append everything again.
  for (TSvgLabel& l : Labels) {
    l.Parent = this;
    fElements.push_back(l.Draw());
  }
}

std::string TSvgImage::Text() const {
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  s += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
  if (fElements.empty()) return s + "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\"/>\n";
  s += "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\n";
  // Elements go in unchanged, so text must have passed through Escaped before it reaches
  // fElements.
  for (const std::string& e : fElements) s += "  " + e + "\n";
  return s + "</svg>\n";
}

bool TSvgImage::SaveToFile(const std::string& aFileName) const {
  std::ofstream f(aFileName, std::ios::binary | std::ios::trunc);
  const std::string t = Text();
  f.write(t.data(), static_cast<std::streamsize>(t.size()));
  // Closing flushes the buffer, so a write that fails only at that point still shows in the state
  // tested below.
  f.close();
  return static_cast<bool>(f);
}

}  // namespace tarvik
