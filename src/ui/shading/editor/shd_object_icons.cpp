/*
 * Paints small icons with QPainter in code and hands them out by name. A name is looked up in a
 * table of drawing functions, the match is run on a blank 16 by 16 pixmap, and the result is kept
 * in a cache so that later requests for that name don't paint again. Names without a picture get
 * the one under "DefaultObject". The small polygon helpers share one coordinate system, pixels
 * with y growing downwards, and leave their pen and brush set on the painter. The cache has no
 * lock and pixmaps belong to the GUI thread, so icons must be requested there.
 */
#include "ui/shading/editor/shd_object_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvik::ui {

namespace {

using TDraw = std::function<void(QPainter&)>;

// A fourth number is the alpha: the zone fill at 170 lets the background show through, while the
// other colours are opaque.
const QColor kModule(30, 60, 150), kModuleEdge(200, 210, 235), kShape(150, 150, 150), kShapeDark(90, 90, 90),
    kRoof(170, 70, 50), kGreen(60, 150, 60), kTrunk(120, 80, 40), kFrame(40, 40, 40), kZone(250, 215, 110, 170),
    kZoneEdge(190, 120, 20), kSun(255, 200, 40), kSunEdge(220, 140, 0);

QPolygonF Poly(std::initializer_list<std::pair<double, double>> aPts) {
  QPolygonF p;
  for (const auto& [x, y] : aPts) p << QPointF(x, y);
  return p;
}

// Pen and brush stay set on return. A drawing that goes on with its own lines or paths inherits
// them unless it sets others.
void Fill(QPainter& p, const QPolygonF& aPoly, const QColor& aFill, const QColor& aEdge = kFrame) {
  p.setPen(QPen(aEdge, 1));
  p.setBrush(aFill);
  p.drawPolygon(aPoly);
}

// A PV panel: the modules' blue with the lines between them.
void Panel(QPainter& p, const QPolygonF& aPoly, int aCols = 3) {
  Fill(p, aPoly, kModule);
  // The dividing lines need two opposite edges, corners 0 to 1 and 3 to 2, so any other corner
  // count gets just the fill.
  if (aPoly.size() != 4) return;
  p.setPen(QPen(kModuleEdge, 1));
  // Starts at 1 because the outline already draws both ends: 3 columns give 2 lines, 1 column
  // gives none.
  for (int i = 1; i < aCols; ++i) {
    const double t = double(i) / aCols;
    // Joins points at the same fraction of both edges, so the lines follow a slanted panel. For
    // "Table" at t = 1/3 the line runs from (4.33, 12) to (8.33, 5).
    p.drawLine(aPoly[0] + (aPoly[1] - aPoly[0]) * t, aPoly[3] + (aPoly[2] - aPoly[3]) * t);
  }
}

// A box seen from above and the front: its top, front and side.
void Box(QPainter& p, double x0, double y0, double x1, double y1, double d, const QColor& aColor) {
  // The front's corners are (x0, y0) and (x1, y1); the depth d goes right and up. The whole box
  // therefore reaches x1 + d and y0 - d: 1, 6, 11, 15 with d = 4 fills x 1 to 15 and y 2 to 15.
  Fill(p, Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}), aColor);
  Fill(p, Poly({{x0, y0}, {x0 + d, y0 - d}, {x1 + d, y0 - d}, {x1, y0}}), aColor.lighter(125));
  Fill(p, Poly({{x1, y0}, {x1 + d, y0 - d}, {x1 + d, y1 - d}, {x1, y1}}), aColor.darker(125));
}

QPolygonF Regular(int aSides, double aR, double aCx = 8, double aCy = 8) {
  QPolygonF p;
  for (int i = 0; i < aSides; ++i) {
    // The quarter turn taken off puts the first corner at the top, as y grows downwards: with
    // radius 7 around (8, 8) it is (8, 1).
    const double a = 2 * 3.14159265358979 * i / aSides - 3.14159265358979 / 2;
    p << QPointF(aCx + aR * std::cos(a), aCy + aR * std::sin(a));
  }
  return p;
}

// The asymmetric form only moves the ridge from x = 8 to x = 10; the eaves stay at 2 and 14, one
// pixel outside the walls.
void House(QPainter& p, bool aAsym) {
  Fill(p, Poly({{3, 8}, {13, 8}, {13, 14}, {3, 14}}), kShape);
  Fill(p, aAsym ? Poly({{2, 8}, {10, 2}, {14, 8}}) : Poly({{2, 8}, {8, 2}, {14, 8}}), kRoof);
  Fill(p, Poly({{7, 10}, {9, 10}, {9, 14}, {7, 14}}), kShapeDark);
}

// Built on the first call and kept until exit, so references into it stay valid. Names match
// exactly, case included, and if a name is listed twice the first entry wins without a warning.
const std::map<std::string, TDraw, std::less<>>& Pictures() {
  static const std::map<std::string, TDraw, std::less<>> pictures = {
      // PV fields.
      {"Table", [](QPainter& p) { Panel(p, Poly({{1, 12}, {11, 12}, {15, 5}, {5, 5}})); }},
      {"RectField", [](QPainter& p) { Panel(p, Poly({{1, 3}, {15, 3}, {15, 13}, {1, 13}}), 4); }},
      {"PolygonalField", [](QPainter& p) { Fill(p, Poly({{2, 13}, {14, 13}, {14, 6}, {8, 2}, {2, 6}}), kModule); }},
      {"ShedField",
       [](QPainter& p) {
         // Each row is the same panel moved 1 right and 4 down, so the third has its lower edge at
         // y = 13, from x = 3 to 13.
         for (int r = 0; r < 3; ++r) Panel(p, Poly({{1.0 + r, 5.0 + 4 * r}, {11.0 + r, 5.0 + 4 * r},
                                                    {13.0 + r, 2.0 + 4 * r}, {3.0 + r, 2.0 + 4 * r}}), 2);
       }},
      {"SunShieldField",
       [](QPainter& p) {
         Fill(p, Poly({{2, 1}, {4, 1}, {4, 15}, {2, 15}}), kShape);
         for (int r = 0; r < 3; ++r) Panel(p, Poly({{4.0, 2.0 + 5 * r}, {14.0, 3.0 + 5 * r}, {14.0, 5.0 + 5 * r},
                                                    {4.0, 4.0 + 5 * r}}), 1);
       }},
      {"DomeField",
       [](QPainter& p) {
         Fill(p, Poly({{1, 13}, {8, 4}, {9, 6}, {3, 14}}), kModule);
         Fill(p, Poly({{8, 4}, {15, 13}, {13, 14}, {7, 6}}), kModule.lighter(130));
       }},
      {"Tracker",
       [](QPainter& p) {
         // The post goes first so that the panel covers its top, between y = 8 and 10.
         Fill(p, Poly({{7, 8}, {9, 8}, {9, 15}, {7, 15}}), kShape);
         Panel(p, Poly({{1, 10}, {13, 10}, {15, 4}, {3, 4}}));
       }},
      // Grounds.
      {"Ground",
       [](QPainter& p) { Fill(p, Poly({{1, 14}, {1, 9}, {5, 6}, {9, 9}, {12, 5}, {15, 8}, {15, 14}}), kGreen); }},
      {"BifacialGround",
       [](QPainter& p) {
         Fill(p, Poly({{1, 14}, {1, 9}, {15, 9}, {15, 14}}), kGreen);
         Panel(p, Poly({{3, 7}, {11, 7}, {13, 3}, {5, 3}}), 2);
       }},
      {"GroundImage",
       [](QPainter& p) {
         Fill(p, Poly({{1, 3}, {15, 3}, {15, 13}, {1, 13}}), QColor(230, 230, 210));
         Fill(p, Poly({{2, 12}, {6, 7}, {9, 10}, {11, 8}, {14, 12}}), kGreen);
       }},
      {"Building",
       [](QPainter& p) {
         House(p, false);
         // Painted after the house to stand on the roof. The right slope passes (12, 6), which is
         // where the chimney's outer foot ends.
         Fill(p, Poly({{10, 3}, {12, 3}, {12, 6}, {10, 6}}), kShapeDark);
       }},
      {"DefaultField", [](QPainter& p) { Panel(p, Poly({{1, 13}, {12, 13}, {15, 4}, {4, 4}})); }},
      // Zones: an outline on the ground, drawn as the tool draws it.
      {"PolyZone", [](QPainter& p) { Fill(p, Poly({{1, 13}, {3, 3}, {10, 1}, {15, 7}, {11, 14}}), kZone, kZoneEdge); }},
      {"RectZone", [](QPainter& p) { Fill(p, Poly({{1, 3}, {15, 3}, {15, 13}, {1, 13}}), kZone, kZoneEdge); }},
      {"LassoZone",
       [](QPainter& p) {
         QPainterPath path;
         path.moveTo(2, 9);
         path.cubicTo(1, 2, 10, 0, 14, 4);
         path.cubicTo(16, 8, 12, 15, 7, 14);
         // Ends on the starting point (2, 9), which closes the outline without closeSubpath.
         path.cubicTo(4, 13, 5, 11, 2, 9);
         p.setPen(QPen(kZoneEdge, 1));
         p.setBrush(kZone);
         p.drawPath(path);
       }},
      // Marks.
      {"Check",
       [](QPainter& p) {
         p.setPen(QPen(kGreen.darker(130), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.setBrush(Qt::NoBrush);
         p.drawPolyline(Poly({{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}));
       }},
      {"Sun",
       [](QPainter& p) {
         p.setPen(QPen(kSunEdge, 1.2, Qt::SolidLine, Qt::RoundCap));
         for (int i = 0; i < 8; ++i) {
           const double c = std::cos(2 * 3.14159265358979 * i / 8), s = std::sin(2 * 3.14159265358979 * i / 8);
           // Rays start at radius 5 to leave a gap: the disc with half its pen reaches 4.2, and
           // the round cap begins at 4.4. The outer end with its cap reaches 15.9, just inside the
           // pixmap.
           p.drawLine(QPointF(8 + 5 * c, 8 + 5 * s), QPointF(8 + 7.3 * c, 8 + 7.3 * s));
         }
         p.setBrush(kSun);
         p.drawEllipse(QPointF(8, 8), 3.6, 3.6);
       }},
      {"Open",
       [](QPainter& p) { Fill(p, Poly({{1, 4}, {6, 4}, {7, 6}, {15, 6}, {15, 14}, {1, 14}}), QColor(230, 190, 80)); }},
      {"Open (green)",
       [](QPainter& p) { Fill(p, Poly({{1, 4}, {6, 4}, {7, 6}, {15, 6}, {15, 14}, {1, 14}}), kGreen.lighter(130)); }},
      // Elementary shapes.
      {"Triangle", [](QPainter& p) { Fill(p, Poly({{1, 14}, {15, 14}, {10, 2}}), kShape); }},
      {"IsocelTriangle", [](QPainter& p) { Fill(p, Poly({{2, 14}, {14, 14}, {8, 2}}), kShape); }},
      {"RectangleTriangle", [](QPainter& p) { Fill(p, Poly({{2, 14}, {14, 14}, {2, 2}}), kShape); }},
      {"Rectangle", [](QPainter& p) { Fill(p, Poly({{1, 4}, {15, 4}, {15, 12}, {1, 12}}), kShape); }},
      {"Trapeze", [](QPainter& p) { Fill(p, Poly({{1, 13}, {15, 13}, {11, 4}, {5, 4}}), kShape); }},
      {"RegularPolygon", [](QPainter& p) { Fill(p, Regular(6, 7), kShape); }},
      {"Pseudocircle", [](QPainter& p) { Fill(p, Regular(16, 7), kShape); }},
      {"Parallelepipede", [](QPainter& p) { Box(p, 1, 6, 11, 15, 4, kShape); }},
      {"DefaultObject", [](QPainter& p) { Box(p, 1, 6, 11, 15, 4, kShape); }},
      {"DefaultObj", [](QPainter& p) { Box(p, 1, 6, 11, 15, 4, kShape); }},
      {"Pyramid",
       [](QPainter& p) {
         Fill(p, Poly({{1, 14}, {10, 14}, {8, 2}}), kShape);
         Fill(p, Poly({{10, 14}, {15, 11}, {8, 2}}), kShape.darker(125));
       }},
      {"TriangularPrism",
       [](QPainter& p) {
         Fill(p, Poly({{1, 14}, {9, 14}, {5, 6}}), kShape.lighter(120));
         // Shares the front's edge from (9, 14) to (5, 6) and repeats it moved by 6 right and 4
         // up; changing one face means changing the other.
         Fill(p, Poly({{9, 14}, {15, 10}, {11, 2}, {5, 6}}), kShape);
       }},
      {"HexagonalPrism",
       [](QPainter& p) {
         Fill(p, Poly({{2, 5}, {5, 2}, {11, 2}, {14, 5}, {14, 13}, {2, 13}}), kShape);
         // Drawn with the frame pen that Fill left set; it parts the top from the front.
         p.drawLine(QPointF(2, 5), QPointF(14, 5));
       }},
      {"OctogonalPrism",
       [](QPainter& p) {
         // Uniting the two shapes first gives a single outline, with no edge where the octagon and
         // the body overlap.
         Fill(p, Regular(8, 7, 8, 6).united(Poly({{1.5, 6}, {14.5, 6}, {14.5, 13}, {1.5, 13}})), kShape);
       }},
      {"PortionCylinder",
       [](QPainter& p) {
         QPainterPath path;
         path.moveTo(2, 14);
         path.lineTo(2, 8);
         // Qt counts angles anticlockwise from the right, so 180 is the current point (2, 8) and
         // the negative sweep goes over the top to (14, 8). A positive one would pass through the
         // bottom.
         path.arcTo(QRectF(2, 2, 12, 12), 180, -180);
         path.lineTo(14, 14);
         path.closeSubpath();
         p.setPen(QPen(kFrame, 1));
         p.setBrush(kShape);
         p.drawPath(path);
       }},
      {"House", [](QPainter& p) { House(p, false); }},
      {"HouseAsymRoof", [](QPainter& p) { House(p, true); }},
      {"RoofLikeDiedre", [](QPainter& p) { Fill(p, Poly({{1, 12}, {8, 4}, {15, 12}, {13, 13}, {8, 7}, {3, 13}}), kRoof); }},
      {"1SidedRoofGables",
       [](QPainter& p) {
         Fill(p, Poly({{2, 13}, {2, 4}, {14, 9}, {14, 13}}), kShape);
         Fill(p, Poly({{1, 4}, {2, 3}, {15, 8}, {14, 9}}), kRoof);
       }},
      {"2SidedRoofGables",
       [](QPainter& p) {
         Fill(p, Poly({{2, 13}, {2, 8}, {8, 3}, {14, 8}, {14, 13}}), kShape);
         Fill(p, Poly({{1, 8}, {8, 2}, {15, 8}, {14, 9}, {8, 4}, {2, 9}}), kRoof);
       }},
      {"Mansard",
       [](QPainter& p) {
         Fill(p, Poly({{2, 14}, {2, 9}, {14, 9}, {14, 14}}), kShape);
         Fill(p, Poly({{2, 9}, {4, 4}, {12, 4}, {14, 9}}), kRoof);
       }},
      {"PrismChimney",
       [](QPainter& p) {
         Fill(p, Poly({{1, 14}, {15, 8}, {15, 14}}), kRoof);
         // Must follow the roof: the front's foot at y = 12 lies below the slope, which passes x =
         // 6 at about 11.9, and has to hide it.
         Box(p, 6, 5, 10, 12, 2, kShapeDark);
       }},
      {"Tree",
       [](QPainter& p) {
         Fill(p, Poly({{7, 10}, {9, 10}, {9, 15}, {7, 15}}), kTrunk);
         p.setPen(QPen(kFrame, 1));
         p.setBrush(kGreen);
         p.drawEllipse(QRectF(2, 1, 12, 11));
       }},
      {"Cable",
       [](QPainter& p) {
         Fill(p, Poly({{1, 2}, {3, 2}, {3, 15}, {1, 15}}), kShapeDark);
         Fill(p, Poly({{13, 2}, {15, 2}, {15, 15}, {13, 15}}), kShapeDark);
         QPainterPath sag;
         sag.moveTo(2, 3);
         // The curve doesn't reach its control point: the lowest point is halfway, at y = 0.25 * 3
         // + 0.5 * 12 + 0.25 * 3 = 7.5.
         sag.quadTo(8, 12, 14, 3);
         p.setPen(QPen(kFrame, 1.5));
         // Without this the brush left from the posts would fill the area between the cable and
         // the straight line joining its ends.
         p.setBrush(Qt::NoBrush);
         p.drawPath(sag);
       }},
      {"Handrail1Bar",
       [](QPainter& p) {
         for (int x : {2, 8, 14}) Fill(p, Poly({{x - 1.0, 5}, {x + 0.5, 5}, {x + 0.5, 15}, {x - 1.0, 15}}), kShapeDark);
         // Drawn last, so the rail from y = 4 to 6 hides the post tops, which start at 5.
         Fill(p, Poly({{1, 4}, {15, 4}, {15, 6}, {1, 6}}), kShape);
       }},
      {"Handrail2Bars",
       [](QPainter& p) {
         for (int x : {2, 8, 14}) Fill(p, Poly({{x - 1.0, 4}, {x + 0.5, 4}, {x + 0.5, 15}, {x - 1.0, 15}}), kShapeDark);
         Fill(p, Poly({{1, 3}, {15, 3}, {15, 5}, {1, 5}}), kShape);
         Fill(p, Poly({{1, 9}, {15, 9}, {15, 11}, {1, 11}}), kShape);
       }},
      {"WindTurbine",
       [](QPainter& p) {
         Fill(p, Poly({{7, 6}, {9, 6}, {10, 15}, {6, 15}}), kShape);
         for (const QPolygonF& blade : {Poly({{8, 6}, {7, 1}, {9, 1}}), Poly({{8, 6}, {14, 8}, {13, 10}}),
                                        Poly({{8, 6}, {2, 8}, {3, 10}})})
           Fill(p, blade, kShape.lighter(120));
       }},
      {"ElectricPylon",
       [](QPainter& p) {
         p.setPen(QPen(kFrame, 1.2));
         p.setBrush(Qt::NoBrush);
         p.drawPolyline(Poly({{3, 15}, {7, 2}, {9, 2}, {13, 15}}));
         p.drawLine(QPointF(2, 5), QPointF(14, 5));
         p.drawLine(QPointF(4, 9), QPointF(12, 9));
         p.drawLine(QPointF(5, 9), QPointF(11, 15));
         p.drawLine(QPointF(11, 9), QPointF(5, 15));
       }},
  };
  return pictures;
}

QIcon Drawn(const TDraw& aDraw) {
  QPixmap pm(16, 16);
  // A new pixmap's content is undefined, so it has to be cleared before painting; what the drawing
  // leaves untouched stays see-through.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  aDraw(p);
  // Painting has to be finished before the icon takes the pixmap, whose data is shared between
  // copies.
  p.end();
  return QIcon(pm);
}

}  // namespace

// Tells a real picture from the fallback, which the icon returned by ShdObjectIcon doesn't reveal.
bool HasShdObjectIcon(const std::string& aIconName) { return Pictures().count(aIconName) > 0; }

QIcon ShdObjectIcon(const std::string& aIconName) {
  static std::map<std::string, QIcon, std::less<>> made;
  if (auto it = made.find(aIconName); it != made.end()) return it->second;
  const auto& pictures = Pictures();
  const auto pic = pictures.find(aIconName);
  // The fallback is used without checking that it was found, so the "DefaultObject" entry must
  // stay in the table.
  QIcon icon = Drawn(pic != pictures.end() ? pic->second : pictures.find("DefaultObject")->second);
  // Stored under the requested name even when the fallback was drawn, so an unknown name is
  // painted once too, and each distinct one adds an entry.
  made.emplace(aIconName, icon);
  return icon;
}

// Kept outside the table, so neither lookup by name finds it; it is painted on the first call and
// then reused.
QIcon CastsShadowIcon() {
  static const QIcon icon = Drawn([](QPainter& p) {
    // The transparent edge replaces Fill's default dark frame, leaving the half-transparent shadow
    // without an outline.
    Fill(p, Poly({{6, 13}, {15, 13}, {12, 15}, {3, 15}}), QColor(60, 60, 60, 160), Qt::transparent);
    Box(p, 1, 6, 8, 13, 3, kShape);
  });
  return icon;
}

}  // namespace tarvik::ui
