#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

constexpr double kIndexDeg = 0.01745329;

// What one sun position leaves on a field's PV faces: their shades and module-string areas.
struct TFaceResult {
  TIntPaths All, Linear, Thin;
  double Modules = 0, ModulesThin = 0;
  bool operator==(const TFaceResult&) const = default;
};

std::vector<TFaceResult> FieldResults(const TShdScene& scene) {
  std::vector<TFaceResult> out;
  for (const TShdField* f : const_cast<TShdScene&>(scene).ObjectsList.Fields())
    for (const auto& face : f->Faces())
      if (face->IsPV)
        out.push_back({face->Sun->Shades.All, face->Sun->Shades.Linear, face->Sun->Shades.Thin,
                       face->PVModulesShadedArea, face->PVModulesThinShadedArea});
  return out;
}

// A random scene: fields of sheds (some framed, some by module strings) at random places, tilts and azimuths,
// among boxes and thin plates, close enough for many shades to fall across fields and objects.
void FillRandomScene(TShdScene& scene, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int i = 0; i < 6; ++i) {
    auto f = std::make_unique<TShdShedField>();
    f->NTablesInArray = int16_t(3 + int(u(rng) * 6));
    f->LongShed = 6 + 14 * u(rng);
    f->LargShed = 1.5 + u(rng);
    const double frame = i % 2 == 0 ? 0.0 : 0.05;
    f->Cadre = {frame, frame, frame, frame};
    f->DInclin = (10 + 30 * u(rng)) * kIndexDeg;
    f->DAzimut = (-40 + 80 * u(rng)) * kIndexDeg;
    f->PitchNS = 3.5 + 2 * u(rng);
    f->DefModules = i % 3 == 0 ? foModules : foLinear;
    f->DXStrMod = 2.0;
    f->DYStrMod = 1.0;
    f->DOrigine = {-30 + 60 * u(rng), -30 + 60 * u(rng), 2 * u(rng)};
    auto& added = scene.AddObject(std::move(f));
    static_cast<TShdShedField&>(added).ConstruitObjet3D();
  }
  for (int i = 0; i < 12; ++i) {
    const float x = float(-35 + 70 * u(rng)), y = float(-35 + 70 * u(rng));
    if (i % 3 == 2) {
      scene.AddObject(shading_test::Plate(x, y, x + 8 * float(u(rng)), y + 0.1f, 1 + 4 * float(u(rng)), true));
    } else {
      const float w = 1 + 5 * float(u(rng)), d = 1 + 5 * float(u(rng)), h = 1 + 6 * float(u(rng));
      scene.AddObject(shading_test::Box({x, y, 0}, {x + w, y + d, h}));
    }
  }
}

// The scene's pass (faces met through their projected boxes) leaves on every PV face exactly the shades and
// module areas of the plain pass trying every face of every object, for suns low and high, ahead, aside and
// behind the rows.
TEST(SceneShadowIndex, ShadesEqualThoseOfEveryFaceTriedAgainstEveryObject) {
  struct Sun {
    double hDeg, azDeg;
  } suns[] = {{4, 0}, {9, -35}, {15, 60}, {25, 100}, {40, -120}, {62, 170}, {85, 10}};
  for (unsigned seed : {1u, 2u, 3u}) {
    TShdScene scene;
    FillRandomScene(scene, seed);
    for (const Sun& s : suns) {
      const std::string name = "seed " + std::to_string(seed) + ", sun " + std::to_string(int(s.hDeg)) + "/" +
                               std::to_string(int(s.azDeg));
      scene.CalculFactOmbrage(s.hDeg * kIndexDeg, s.azDeg * kIndexDeg);
      const std::vector<TFaceResult> indexed = FieldResults(scene);
      const double phi = scene.SgnLatProjet() * s.azDeg * kIndexDeg, theta = 1.57079633 - s.hDeg * kIndexDeg;
      for (const auto& o : scene.ObjectsList.Items()) o->CalculateProjection(phi, theta);
      for (TShdField* f : scene.ObjectsList.Fields()) f->CalculateShading(scene.ObjectsList.Items());
      const std::vector<TFaceResult> plain = FieldResults(scene);
      ASSERT_EQ(indexed.size(), plain.size()) << name;
      int shaded = 0;
      for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(indexed[i] == plain[i]) << name << ", PV face " << i;
        shaded += plain[i].All.empty() ? 0 : 1;
      }
      // Shades do fall, and not on every face: the comparison is not one of empty or all-alike results.
      EXPECT_GT(shaded, 3) << name;
      EXPECT_LT(shaded, int(plain.size())) << name;
    }
  }
}

}  // namespace
}  // namespace tarvik
