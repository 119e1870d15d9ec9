#pragma once
// The small view that shows orientations: the tilt and azimuth of one plane (possibly laid on a base slope) or
// the angle between two planes, as arrows for the normals, arcs for the angles, construction lines and texts.
// What is computed here: the angles, the arcs' scales, sweeps and slices, the texts and their alignment, and which
// items are shown in which colour; the view turns them into lines, disks and labels.
#include <array>
#include <string>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/view/scene_nodes.h"

namespace tarvik {

enum TGLOTItem : uint8_t {
  otiArrow,
  otiArrowText,
  otiAngle,
  otiAngleText,
  otiProjAbs,
  otiProjOrd,
  otiAxisAbs,
  otiAxisOrd,
};
// A set of items, bit i for item i.
using TGLOTItems = uint8_t;
inline constexpr TGLOTItems kAllOTItems = 0xFF;
inline constexpr TGLOTItems OTItem(TGLOTItem aItem) { return static_cast<TGLOTItems>(1u << aItem); }

struct TOrientationArc {
  double Scale = 0;  // radius of the arc
  double SweepDeg = 0;
  int Slices = 2;
  // The arc turns from direction From towards direction Towards (unit vectors of the display, z up) by SweepDeg.
  TVector3f From{0, 1, 0}, Towards{1, 0, 0};
};

// A straight line of the display, from A to B (display units: the normal has length 1).
struct TOrientationLine {
  TVector3f A, B;
};

// Where a text goes: its anchor in the display and how it lies about the anchor's pixel.
enum class TOTTextAlign : uint8_t { Left, Center, Right };
enum class TOTTextLayout : uint8_t { Top, Center, Bottom };  // Top: the text hangs below the anchor
struct TOrientationText {
  TVector3f Anchor;
  TOTTextAlign Align = TOTTextAlign::Center;
  TOTTextLayout Layout = TOTTextLayout::Top;
};

// A text of the display as the view paints it: its words, its place and its colour.
struct TOrientationLabel {
  std::string Text;
  TOrientationText Place;
  TVector4f Color;
};

// The points of an arc as a fan: the centre (0, 0, 0), then Slices + 1 points along the arc.
TVertexArray OrientationArcFan(const TOrientationArc& aArc);

class TGLOrientationsTool {
 public:
  using TColors = std::array<TVector4f, 8>;

  // The tilt and azimuth of a plane tilted by aTiltRef on a base slope aSlopeBase of azimuth aAzimBase, in the
  // hemisphere of aSignLat (radians).
  void Update(double aTiltRef, double aAzimBase, double aSlopeBase, double aSignLat);
  // The angle between two planes (radians); the base slopes do not enter.
  double UpdateAngle(double aTiltRef1, double aAzimBase1, double aSlopeBase1, double aTiltRef2, double aAzimBase2,
                     double aSlopeBase2, double aSignLat);

  // The visible items of the three groups as batches over everything, in the display's units placed by aModel;
  // the arrows with their heads, the construction lines dashed, the arcs as translucent fans. Never picked.
  void CollectDrawLists(const TNodeRenderInfo& aInfo, const TMatrix4d& aModel,
                        std::vector<TNodeDrawList>& bLists) const;

  // The texts shown, in the items' text colours: the arrows' names just past their tips (tilt, azimuth, then the
  // angle's two) and the angles' values beside their arcs (tilt, azimuth, angle); empty texts and hidden items
  // left out.
  std::vector<TOrientationLabel> Labels() const;

  // The arrows' names, set by the dialog; kept until set again.
  std::string TiltText, AzimuthText, AngleText1, AngleText2;

  // Every item of the set takes the colour.
  static void SetColor(TColors& bColors, TGLOTItems aItems, TVector4f aValue);
  // The same on the tilt, azimuth or angle group; a colour changed asks the drawing again.
  void SetTiltColor(TGLOTItems aItems, TVector4f aValue) { SetGroupColor(TiltColors, aItems, aValue); }
  void SetAzimuthColor(TGLOTItems aItems, TVector4f aValue) { SetGroupColor(AzimuthColors, aItems, aValue); }
  void SetAngleColor(TGLOTItems aItems, TVector4f aValue) { SetGroupColor(AngleColors, aItems, aValue); }
  // The three visible sets and the 24 colours of another display (not its orientation nor its texts).
  void Assign(const TGLOrientationsTool& aSource);
  // Whether a change of the sets or colours asks the drawing again (cleared by the view once drawn).
  bool Changed = true;
  void SetTiltVisible(TGLOTItems aItems);
  void SetAzimuthVisible(TGLOTItems aItems);
  void SetAngleVisible(TGLOTItems aItems);
  TGLOTItems TiltVisible() const { return fTiltVisible; }
  TGLOTItems AzimuthVisible() const { return fAzimuthVisible; }
  TGLOTItems AngleVisible() const { return fAngleVisible; }

  TColors TiltColors, AzimuthColors, AngleColors;

  // Results of Update.
  double Tilt = 0, Azimuth = 0;  // radians
  double AzimuthDeg = 0;         // the azimuth shown, in the hemisphere's sense
  std::string TiltAngleText, AzimuthAngleText;
  TOrientationArc TiltArc, AzimuthArc;
  double AzimuthArrowScale = 0;  // the normal's horizontal part
  bool AzimuthTextRightJustified = false;
  bool AzimuthTextAtBottom = false;
  // The normal (unit; the scene's frame: z up, y towards the equator, x to its right seen from above) and the
  // lines drawn.
  TVector3f TiltArrow{0, 0, 1};
  TOrientationLine TiltProjAbs, TiltProjOrd, TiltAxisAbs, TiltAxisOrd;
  TOrientationLine AzimuthArrow, AzimuthProjAbs, AzimuthProjOrd, AzimuthAxisAbs, AzimuthAxisOrd;
  TOrientationText TiltArrowTextPlace, TiltAngleTextPlace, AzimuthArrowTextPlace, AzimuthAngleTextPlace;
  // Results of UpdateAngle.
  double Angle = 0;
  std::string AngleAngleText;
  TOrientationArc AngleArc;
  TVector3f AngleArrow1{0, 0, 1}, AngleArrow2{0, 0, 1};
  TOrientationText AngleArrowTextPlace1, AngleArrowTextPlace2, AngleAngleTextPlace;

  TGLOrientationsTool();

 private:
  void SetGroupColor(TColors& bColors, TGLOTItems aItems, TVector4f aValue);
  TGLOTItems fTiltVisible = kAllOTItems, fAzimuthVisible = kAllOTItems, fAngleVisible = 0;
};

}  // namespace tarvik
