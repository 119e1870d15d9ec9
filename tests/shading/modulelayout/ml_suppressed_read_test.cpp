// Suppressed modules through a variant's file: a shed row keeps its size and its suppressed module, which feeds no
// input; a simple table whose last column is suppressed loses that column once read, and its scene table takes
// the table's new length, so that the next reading finds them alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/environment/app_version.h"
#include "common/test_paths.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"
#include "util/files/dos_str.h"
#include "ml_test_variant.h"

namespace tarvik {
namespace {

constexpr double kMLSupDeg = 0.01745329;

// A variant of one string of 17 demo modules (1.675 x 0.996 m) on a generic inverter, its plane tilted 25
// degrees, and a scene holding aField: 30.4 m x 1.02 m, one line of 17 modules 2 cm apart.
std::unique_ptr<TVCalcul> MLSupVariant(std::unique_ptr<TShdTableField> aField, int32_t aNStrings) {
  const std::string data = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  // A grid system: the inverters of its sub-arrays are loaded with it.
  v->Systeme->SystemType = stGrid;
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.NomFPann = data + "PVModules/Tarvik_TarvikDemo330M.pan";
  sa.PVModule = std::make_unique<TPVModule>();
  EXPECT_EQ(sa.PVModule->ReadObjet(sa.NomFPann), 0);
  sa.PVModule->SetParentObj(&sa);
  sa.NomFInverter = data + "Inverters/Generic_Grid_5kW.OND";
  sa.Inverter = std::make_unique<TGridInverter>();
  EXPECT_EQ(sa.Inverter->ReadObjet(sa.NomFInverter), 0);
  sa.Inverter->SetParentObj(&sa);
  sa.NModSerie = 17;
  sa.NStringCh = aNStrings;
  sa.NInverter = aNStrings;
  sa.NoOrientation = 1;
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftFixedPlane;
  pc.NOrient = 1;
  pc.InclPlR = pc.InclPlMulti[1] = 25 * kMLSupDeg;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  EXPECT_NE(scene, nullptr);
  if (scene == nullptr) return v;
  aField->LongShed = 30.4;
  aField->LargShed = 1.02;
  aField->Cadre = {0.0, 0.0, 0.0, 0.0};
  aField->DInclin = 25 * kMLSupDeg;
  aField->DAzimut = 0.0;
  aField->ModSpacingX = aField->ModSpacingY = 0.02;
  aField->ModuleOrient = moLandScape;
  aField->ConstruitObjet3D();
  scene->AddObject(std::move(aField));
  scene->FindOrientInFields(true);
  SetSceneSimulatesModLayout(*scene, true);
  scene->RAZNewObj();
  TMLShdSceneLink link(*scene);
  EXPECT_TRUE(link.UpDateMLTablesFromShdScene(*v->ModuleLayout, "test").HasNoErrorOrWarning());
  EXPECT_TRUE(v->ModuleLayout->SetStringsAttributions().HasNoErrorOrWarning());
  return v;
}

std::unique_ptr<TVCalcul> MLSupWrittenAndRead(TVCalcul& v, tErrorRec& bRead) {
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  // Read within a project of the demo tree, where the variant's components are found by their file names.
  auto prj = std::make_shared<TProjet>(false);
  prj->CheminS = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Projects/";
  auto back = std::make_unique<TVCalcul>(prj);
  auto in = TDOSStr::FromString(out->TakeText(), dosRead);
  bRead = back->Read(*in);
  return back;
}

const TShdTableField* MLSupField(TVCalcul& v) {
  auto* scene = dynamic_cast<TShdScene*>(v.ShdScene.get());
  return scene != nullptr && scene->ObjectsList.NFields() > 0
             ? dynamic_cast<const TShdTableField*>(scene->ObjectsList.Fields()[0])
             : nullptr;
}

using MLSuppressedRead = ml_test::TMLVersionStampedTest;

TEST_F(MLSuppressedRead, ShedRowKeepsItsSizeAndItsSuppressedModule) {
  auto rows = std::make_unique<TShdShedField>();
  rows->NTablesInArray = 2;
  rows->PitchNS = 5.0;
  auto v = MLSupVariant(std::move(rows), 2);
  TModuleLayout& l = *v->ModuleLayout;
  ASSERT_EQ(l.NMLTables(), 2);
  ASSERT_EQ(l.MLTable(1)->Modules.size(), 17u);
  l.MLTable(1)->Modules[4]->Suppressed = true;
  tErrorRec read;
  auto back = MLSupWrittenAndRead(*v, read);
  // The row's column 5 holds no module in use; a shed's size is its scene object's.
  const TModuleLayout& b = *back->ModuleLayout;
  ASSERT_EQ(b.NMLTables(), 2);
  const TMLTable& t = *b.MLTable(1);
  ASSERT_EQ(t.Modules.size(), 17u);
  EXPECT_TRUE(t.Modules[4]->Suppressed);
  EXPECT_NEAR(t.MainWidth, 30.4, 1e-9);
  // Still on its string in the file, but at no input: 33 modules in use, one place of the string free.
  EXPECT_EQ(t.Modules[4]->NoStringPar, 1);
  EXPECT_EQ(t.Modules[4]->NoInvCircuitPar, 0);
  EXPECT_EQ(b.NModDefined(0), 33);
  EXPECT_EQ(b.NModAttributed(0), 33);
  EXPECT_EQ(b.NPlacesUnattributed(), 1);
}

TEST_F(MLSuppressedRead, SimpleTableLosesItsSuppressedLastColumn) {
  auto v = MLSupVariant(std::make_unique<TShdTableField>(), 1);
  TModuleLayout& l = *v->ModuleLayout;
  ASSERT_EQ(l.NMLTables(), 1);
  ASSERT_EQ(l.MLTable(1)->Modules.size(), 17u);
  l.MLTable(1)->Modules[16]->Suppressed = true;
  tErrorRec read;
  auto back = MLSupWrittenAndRead(*v, read);
  const TMLTable& t = *back->ModuleLayout->MLTable(1);
  ASSERT_EQ(t.Modules.size(), 16u);
  for (const auto& m : t.Modules) EXPECT_FALSE(m->Suppressed) << m->NoModule;
  // 16 x 1.675 + 15 x 0.02 = 27.10 m, the scene's table as long.
  EXPECT_NEAR(t.MainWidth, 27.10, 1e-9);
  const TShdTableField* f = MLSupField(*back);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->LongShed, 27.10, 1e-9);
  EXPECT_NEAR(f->LargShed, 0.996, 1e-9);
  // Read once more: nothing left to take away, and the table stays as it was left.
  auto again = MLSupWrittenAndRead(*back, read);
  EXPECT_EQ(again->ModuleLayout->MLTable(1)->Modules.size(), 16u);
  EXPECT_NEAR(again->ModuleLayout->MLTable(1)->MainWidth, 27.10, 1e-9);
}

}  // namespace
}  // namespace tarvik
