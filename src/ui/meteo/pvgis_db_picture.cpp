/*
 * Paints a world map with the rough coverage of the databases of one PVGIS version, and below it a
 * legend with their colours and years. The version given at construction selects the content:
 * sizeHint and paintEvent both ask DatabasesOf for the list, the first to count legend lines, the
 * second to draw. Areas and outlines are kept in degrees and turned into pixels at each paint, so
 * the map follows the widget's width.
 */
#include "ui/meteo/pvgis_db_picture.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <string>
#include <vector>

#include "ui/framework/ui_text.h"

namespace tarvik::ui {

namespace {

using ST = tSourceTypeMet;

// The areas the databases cover, longitude and latitude bounds in degrees (a whole-world reanalysis for ERA5;
// the satellite databases within the disc their satellites see; NSRDB over the Americas; COSMO over Europe).
struct TDBArea {
  ST Source;
  // West must be less than East and South less than North, so an area cannot run across the 180
  // degree meridian.
  double West, South, East, North;
  // Written without alpha bits: QColor::fromRgb ignores them and gives an opaque colour.
  QRgb Color;
};
// The row order is the painting order. The world-wide area has to stay first, or it would tint the
// smaller ones.
constexpr TDBArea kAreas[] = {
    {ST::stPVGIS5_ERA5, -180, -90, 180, 90, 0xD9D9D9},   {ST::stPVGIS5_CMSAF, -65, -65, 65, 65, 0xF4B183},
    {ST::stPVGIS5_SARAH, -65, -65, 65, 65, 0xFFD966},    {ST::stPVGIS5_SARAH2, -65, -65, 65, 65, 0xF8CBAD},
    {ST::stPVGIS5_NSRDB, -180, -20, -20, 60, 0x9DC3E6},  {ST::stPVGIS5_COSMO, -25, 27, 45, 72, 0xA9D18E},
};

// A rough outline of the continents (degrees), enough to place the areas.
const std::vector<std::vector<QPointF>>& Continents() {
  // Points are longitude then latitude. The last one need not repeat the first, as drawPolygon
  // closes the outline.
  static const std::vector<std::vector<QPointF>> kLand = {
      {{-168, 66}, {-140, 70}, {-95, 72}, {-80, 63}, {-60, 55}, {-65, 45}, {-80, 25}, {-97, 18}, {-85, 10},
       {-78, 8}, {-105, 20}, {-117, 32}, {-125, 48}, {-150, 60}},
      {{-80, 10}, {-60, 10}, {-35, -7}, {-40, -22}, {-58, -38}, {-68, -55}, {-75, -45}, {-72, -18}, {-81, -5}},
      {{-10, 36}, {-9, 43}, {-2, 48}, {5, 52}, {10, 57}, {20, 70}, {40, 68}, {70, 73}, {110, 77}, {140, 72},
       {180, 68}, {160, 60}, {140, 50}, {130, 35}, {120, 22}, {105, 10}, {100, 2}, {95, 15}, {80, 8}, {72, 20},
       {60, 25}, {50, 30}, {35, 37}, {27, 37}, {20, 40}, {10, 44}, {3, 43}, {-5, 36}},
      {{-17, 15}, {-10, 30}, {0, 36}, {10, 37}, {32, 31}, {43, 12}, {51, 11}, {40, -15}, {35, -25}, {20, -35},
       {12, -18}, {9, 4}, {-8, 4}},
      {{113, -22}, {130, -12}, {142, -11}, {153, -27}, {146, -39}, {135, -35}, {115, -34}}};
  return kLand;
}

// Gives null for a source without a row above; the legend then shows an empty box.
const TDBArea* AreaOf(ST aSource) {
  for (const TDBArea& a : kAreas)
    if (a.Source == aSource) return &a;
  return nullptr;
}

// The list comes in enumerator order, which is the order of the legend, while the map is painted
// in the order of kAreas.
std::vector<ST> DatabasesOf(tPVGISDBVer aVersion) {
  std::vector<ST> list;
  const SourceTypeSet set = PVGISDBSetOfVersion(aVersion);
  for (int i = 0; i < kSourceTypeMetCount; ++i)
    if (set.Contains(static_cast<ST>(i))) list.push_back(static_cast<ST>(i));
  return list;
}

constexpr int kMapW = 240, kMapH = 120, kMargin = 6, kLine = 18;

}  // namespace

TPVGISDBPicture::TPVGISDBPicture(QWidget* aParent, tPVGISDBVer aVersion) : QWidget(aParent), fVersion(aVersion) {
  setAutoFillBackground(false);
}

QSize TPVGISDBPicture::sizeHint() const {
  const int n = static_cast<int>(DatabasesOf(fVersion).size());
  // Adds up the same parts as paintEvent: title, map, two margins, one line per database and one
  // for the closing note. Three databases give 18 + 120 + 12 + 72 = 222.
  return {kMapW + 2 * kMargin, kLine + kMapH + 2 * kMargin + (n + 1) * kLine};
}

void TPVGISDBPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  const std::vector<ST> dbs = DatabasesOf(fVersion);
  p.setPen(Qt::black);
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  // mid(1) drops the first character of the version's text.
  p.drawText(QRect(kMargin, kMargin, width() - 2 * kMargin, kLine), Qt::AlignLeft | Qt::AlignVCenter,
             UiText("IrradiationDatabase") + QStringLiteral("  PVGIS ") +
                 QString::fromStdString(PVGISDBVerToStr(fVersion, true)).mid(1));
  p.setFont(font());
  // The map at the picture's width, twice as wide as high.
  const double w = std::max(60, width() - 2 * kMargin), h = w / 2;
  const QRectF map(kMargin, kMargin + kLine, w, h);
  // Linear in both directions, with north at the top because y grows downwards. On a 240 by 120
  // map, longitude -65 falls 115 / 360 * 240 = 76.7 from the left and latitude 65 falls 16.7 from
  // the top.
  const auto at = [&map](double aLon, double aLat) {
    return QPointF(map.left() + (aLon + 180) / 360 * map.width(), map.top() + (90 - aLat) / 180 * map.height());
  };
  p.fillRect(map, QColor(0xEE, 0xF4, 0xFB));
  // The databases' areas, the world-wide one first, each over the ones before it.
  for (const TDBArea& a : kAreas) {
    bool offered = false;
    for (ST s : dbs) offered = offered || s == a.Source;
    if (!offered) continue;
    QColor c = QColor::fromRgb(a.Color);
    // Partly transparent, so that overlapping areas blend; the legend uses the opaque colour and
    // looks stronger than the map.
    c.setAlpha(170);
    p.fillRect(QRectF(at(a.West, a.North), at(a.East, a.South)), c);
  }
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  // Keeps the continents, the map's border and the legend boxes as bare outlines, so that the
  // colours already painted stay visible.
  p.setBrush(Qt::NoBrush);
  for (const auto& outline : Continents()) {
    QPolygonF poly;
    for (const QPointF& pt : outline) poly << at(pt.x(), pt.y());
    p.drawPolygon(poly);
  }
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
  p.drawLine(at(-180, 0), at(180, 0));
  p.drawLine(at(0, -90), at(0, 90));
  p.setPen(Qt::black);
  p.drawRect(map);
  // Below: each database with its colour and its years.
  int y = static_cast<int>(map.bottom()) + kMargin;
  for (ST s : dbs) {
    const TDBArea* a = AreaOf(s);
    if (a != nullptr) p.fillRect(QRect(kMargin, y + 3, 14, kLine - 6), QColor::fromRgb(a->Color));
    // The frame is drawn even without a known area. It is 12 high with 3 above and below, which
    // centres it in the 18 of a line.
    p.drawRect(QRect(kMargin, y + 3, 14, kLine - 6));
    std::string years(SourceTypeCatalogueField(s, scfYears));
    // Emptiness is tested first because front() on an empty string is undefined. Only one leading
    // underscore is removed.
    if (!years.empty() && years.front() == '_') years.erase(0, 1);
    p.drawText(QRect(kMargin + 20, y, width() - 2 * kMargin - 20, kLine), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(std::string(SourceTypeCatalogueField(s, scfDisplayName)) + "   " + years));
    y += kLine;
  }
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawText(QRect(kMargin, y, width() - 2 * kMargin, kLine), Qt::AlignLeft | Qt::AlignVCenter,
             UiText("ApproxCoverageClickToClose"));
}

}  // namespace tarvik::ui
