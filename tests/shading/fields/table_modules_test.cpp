// What a single table answers beyond its shape: its module rectangles on the PV face, its active area, the heights
// of its points, its colours and its inactive bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "shading/fields/shed_field.h"
#include "shading/objects/shd_field.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kTmDeg = 0.017453292519943295;

// 5 x 2 landscape modules of 1.7 m x 1.0 m, 0.02 m apart: a table of 8.58 m x 2.02 m, no frame.
std::unique_ptr<TShdTableField> TmTable(double tiltDeg) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 5 * 1.72 - 0.02;
  t->LargShed = 2 * 1.02 - 0.02;
  t->Cadre = {0, 0, 0, 0};
  t->DInclin = tiltDeg * kTmDeg;
  t->DOrigine = {0, 0, 0.5};
  t->PVModSizeStr = "M;1.000;1.700";
  t->ModuleOrient = moLandScape;
  t->ModSpacingX = t->ModSpacingY = 0.02;
  t->NModInLength = 5;
  t->NModInHeight = 2;
  t->ConstruitObjet3D();
  return t;
}

double TmQuadArea(const TModuleQuad& q) {
  const TVector3f a = q[1] - q[0], b = q[3] - q[0];
  const double cx = double(a.y) * b.z - double(a.z) * b.y, cy = double(a.z) * b.x - double(a.x) * b.z,
               cz = double(a.x) * b.y - double(a.y) * b.x;
  return std::sqrt(cx * cx + cy * cy + cz * cz);
}

TEST(TableModules, RectanglesCoverThePVFace) {
  for (double tilt : {0.0, 25.0, 60.0}) {
    SCOPED_TRACE(tilt);
    const auto t = TmTable(tilt);
    const auto quads = t->GetModules();
    ASSERT_EQ(quads.size(), 10u);
    // Ten modules of 1.7 m2; together they span the active face exactly, edge to edge.
    double area = 0, lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const auto& q : quads) {
      area += TmQuadArea(q);
      for (const auto& p : q) {
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
      }
    }
    EXPECT_NEAR(area, 17.0, 1e-4);
    double flo[3] = {1e9, 1e9, 1e9}, fhi[3] = {-1e9, -1e9, -1e9};
    const PFace pv = t->FirstPVFace();
    ASSERT_NE(pv, nullptr);
    for (int i = 0; i < pv->NVertices(); ++i) {
      const TVector3f p = pv->GetVertex(i);
      const double c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) flo[k] = std::min(flo[k], c[k]), fhi[k] = std::max(fhi[k], c[k]);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], flo[k], 1e-4) << "axis " << k;
      EXPECT_NEAR(hi[k], fhi[k], 1e-4) << "axis " << k;
    }
  }
  // Without a module text, no rectangle.
  auto bare = TmTable(25);
  bare->PVModSizeStr.clear();
  EXPECT_TRUE(bare->GetModules().empty());
}

TEST(TableModules, AreaHeightsColoursAndBands) {
  auto t = TmTable(30);
  // Not defined by modules: the rectangle; defined by modules: its 10 modules of 1.7 m2.
  EXPECT_NEAR(t->SurfActive(), 8.58 * 2.02, 1e-9);
  t->SetDefByModules(true);
  EXPECT_NEAR(t->SurfActive(), 17.0, 1e-9);
  // Points 1 and 3 of a table 2.02 m wide tilted 30 degrees, its lower edge at 0.5 m: 0.5 and 0.5 + 1.01 m.
  struct Case {
    int option;
    double z;
  } const heights[] = {{1 << 1, 0.5}, {1 << 2, 0.5 + 0.505}, {1 << 3, 1.51}, {1 << 4, 0.5}, {1 << 6, 1.51}};
  for (const Case& c : heights) EXPECT_NEAR(t->HeightGR(c.option), c.z, 1e-5) << c.option;
  // Colours by option and element.
  t->ColorSurf = 0x123456;
  t->ColorBord = 0x654321;
  EXPECT_EQ(t->Color(0, 1, 2), 0xFF0000u);
  EXPECT_EQ(t->Color(0, 1, 1), 0u);
  EXPECT_EQ(t->Color(1, 1, 2), 0x123456u);
  EXPECT_EQ(t->Color(1, 1, 1), 5263440u);
  EXPECT_EQ(t->Color(2, 1, 1), 0x654321u);
  EXPECT_EQ(t->Color(3, 1, 2), 0u);
  // The bands in the order left, bottom, right, up; a row of sheds answers the same.
  TShdShedField s;
  s.Cadre = {0.1, 0.2, 0.3, 0.4};
  const TShdTableField& asTable = s;
  EXPECT_DOUBLE_EQ(asTable.GetInactiveLeft(), 0.1);
  EXPECT_DOUBLE_EQ(asTable.GetInactiveBottom(), 0.2);
  EXPECT_DOUBLE_EQ(asTable.GetInactiveRight(), 0.3);
  EXPECT_DOUBLE_EQ(asTable.GetInactiveUp(), 0.4);
}

TEST(TableModules, BaseSlopeOfFilesThatStoredItTurned) {
  // Files of 6.6.0 to 6.6.2 stored a single table's base slope with the other sign; sheds kept theirs.
  struct Case {
    const char* version;
    bool shed;
    double slopeRead;  // degrees, for 5 written
  } const cases[] = {{"6.5.9", false, 5}, {"6.6.0", false, -5}, {"6.6.2", false, -5}, {"6.6.3", false, 5},
                     {"6.6.1", true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::unique_ptr<TShdTableField> t = c.shed ? std::make_unique<TShdShedField>() : std::make_unique<TShdTableField>();
    t->LongShed = 4;
    t->LargShed = 2;
    t->BaseSlope = 5 * kTmDeg;
    t->ConstruitObjet3D();
    auto out = TDOSStr::FromString("", dosCreate);
    t->Write(*out);
    std::string text = out->TakeText();
    const size_t at = text.find("Version=");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, text.find_first_of("\r\n", at) - at, std::string("Version=") + c.version);
    ASSERT_NE(text.find(std::string("Version=") + c.version), std::string::npos) << text;
    std::unique_ptr<TShdTableField> back = c.shed ? std::make_unique<TShdShedField>() : std::make_unique<TShdTableField>();
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(back->Read(*in).HasNoFatalError()) << text;
    EXPECT_NEAR(back->BaseSlope / kTmDeg, c.slopeRead, 0.05);
  }
}

}  // namespace
}  // namespace tarvik
