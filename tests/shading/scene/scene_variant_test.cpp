// The scene held by its variant: stored in the variant's file, copied and compared with it, checked by the
// variant's shading check, and edited by the variant's layout setters.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <functional>
#include <vector>

#include "base/environment/app_version.h"
#include "base/environment/params.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/array/sub_array.h"
#include "components/pv_module/pv_module.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_partial_scene.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/shading_log_capture.h"
#include "simvars/par_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/core/error_messages.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kSvDeg = 0.01745329;

std::unique_ptr<TShdShedField> Rows(double tilt, double pitch, int n = 4, double length = 40.0) {
  auto f = std::make_unique<TShdShedField>();
  f->Comment = "Rows";
  f->NTablesInArray = static_cast<int16_t>(n);
  f->LongShed = length;
  f->LargShed = 2.0;
  f->DInclin = tilt;
  f->PitchNS = pitch;
  f->ConstruitObjet3D();
  return f;
}

// A grid variant on a fixed plane of 25 degrees, 20 modules of 1 x 2 m, with four rows of 5 m x 2 m in its scene
// (the modules' area), linear shadings chosen.
std::unique_ptr<TVCalcul> ShedsVariant() {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.NModSerie = 20;
  sa.NStringCh = 1;
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->LargApp = 1.0;
  sa.PVModule->LongApp = 2.0;
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.IsDefined = true;
  pc.FieldType = ftFixedPlane;
  pc.InclPlR = pc.InclPlMulti[1] = 25 * kSvDeg;
  pc.NOrient = 1;
  v->Systeme->SystemType = stGrid;
  auto* scene = dynamic_cast<TShdScene*>(v->CreateShdScene());
  EXPECT_NE(scene, nullptr);
  if (scene != nullptr) {
    const double area = v->GetMainArray()->ModulesArea(0);
    EXPECT_NEAR(area, 40.0, 1e-9);
    scene->AddObject(Rows(25 * kSvDeg, 5.0, 4, area / 8.0));
    scene->FindOrientInFields(true);
    scene->CalculateSurfActive();
    scene->SetSimulShadings(true, false);
    scene->SetObjectLoaded();
  }
  return v;
}

TShdScene& SceneOf(TVCalcul& v) { return *dynamic_cast<TShdScene*>(v.ShdScene.get()); }

// Files are stamped with the program's own version, as the program does.
class SceneInVariant : public ::testing::Test {
 protected:
  void SetUp() override { SetRuntimeVersion(kAppVersion); }
  void TearDown() override { SetRuntimeVersion(fSaved); }
  TVersion fSaved = RuntimeVersion();
};

std::string VariantText(TVCalcul& v) {
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  return out->Text();
}

TEST_F(SceneInVariant, StoredCopiedAndComparedWithItsVariant) {
  auto v = ShedsVariant();
  const std::string text = VariantText(*v);
  EXPECT_NE(text.find("  PVObject_Ombrage=pvShading\r\n"), std::string::npos) << text;
  TVCalcul back(std::make_shared<TProjet>(false));
  auto in = TDOSStr::FromString(text);
  const tErrorRec rec = back.Read(*in);
  ASSERT_TRUE(rec.HasNoFatalError());
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage << " " << back.UnknownTags.size();
  ASSERT_NE(back.Scene(), nullptr);
  EXPECT_EQ(back.ShdScene->GetParentObj(), &back);
  EXPECT_TRUE(back.Scene()->SimulUses(TSceneShading::Linear));
  EXPECT_FALSE(back.Scene()->SimulUses(TSceneShading::Modules));
  EXPECT_EQ(back.Scene()->NFields(), 1);
  EXPECT_EQ(VariantText(back), text);
  EXPECT_EQ(back.IsEqual(*v) & (1u << 9), 0u);

  TVCalcul copy(std::make_shared<TProjet>(false));
  copy.CopyInst(back);
  ASSERT_NE(copy.ShdScene, nullptr);
  EXPECT_NE(copy.ShdScene.get(), back.ShdScene.get());
  EXPECT_EQ(copy.ShdScene->GetParentObj(), &copy);
  EXPECT_EQ(copy.IsEqual(back) & (1u << 9), 0u);
  SceneOf(copy).SimulShadings = 0;
  EXPECT_NE(copy.IsEqual(back) & (1u << 9), 0u) << "another choice of shadings is another scene";
}

// The scene's system is its variant's; a scene outside a variant has none.
TEST_F(SceneInVariant, SystemTypeOfTheVariantOrNone) {
  const TShdScene alone;
  EXPECT_EQ(alone.SystemType(), stNone);
  auto v = ShedsVariant();
  v->Systeme->SystemType = stPumping;
  EXPECT_EQ(SceneOf(*v).SystemType(), stPumping);
}

TEST_F(SceneInVariant, UnknownTagsOfTheSceneAreKept) {
  auto v = ShedsVariant();
  std::string text = VariantText(*v);
  const size_t prec = text.find("    Precision=");
  ASSERT_NE(prec, std::string::npos);
  const size_t end = text.find("\r\n", prec) + 2;
  text.insert(end, "    FutureSceneTag=12\r\n");
  TVCalcul back(std::make_shared<TProjet>(false));
  auto in = TDOSStr::FromString(text);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  EXPECT_EQ(VariantText(back), text);
}

TEST_F(SceneInVariant, ShadingCheckOnTheRealScene) {
  auto v = ShedsVariant();
  // No tables yet: the check asks for them (a warning), and marks the scene's tables to compute.
  tErrorRec r = v->VerifShadings({}, ecNone);
  EXPECT_EQ(r.ErrCode, ewSHD_TableNotComputed) << r.EMessage;
  EXPECT_TRUE(SceneOf(*v).GetModifBit(8));
  EXPECT_TRUE(SceneOf(*v).GetWarning());
  ASSERT_TRUE(SceneOf(*v).CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
  r = v->VerifShadings({}, ecNone);
  EXPECT_NE(r.ErrCode, ewSHD_TableNotComputed) << r.EMessage;
  EXPECT_FALSE(r.HasFatalError()) << r.EMessage;

  // The scene's rows lean 40 degrees while the variant's plane says 25 within one orientation: one plane, two
  // orientations of the scene.
  SceneOf(*v).AddObject(Rows(40 * kSvDeg, 5.0));
  SceneOf(*v).ObjectsList.Items().back()->DOrigine.X = 60;
  SceneOf(*v).ObjectsList.Items().back()->ConstruitObjet3D();
  SceneOf(*v).FindOrientInFields(true);
  r = v->VerifShadings({}, ecNone);
  EXPECT_EQ(r.ErrCode, efSHO_OneOrient_SeveralIn3D) << r.EMessage;
  EXPECT_TRUE(SceneOf(*v).ShowUpdateEnIncidBtn);

  // Without any field the simulation's shadings are dropped.
  auto empty = ShedsVariant();
  SceneOf(*empty).ObjectsList.ClearAll();
  r = empty->VerifShadings({}, ecNone);
  EXPECT_EQ(r.ErrCode, eiSHD_NoShadingsDefined);
  EXPECT_FALSE(empty->Scene()->SimulUses(TSceneShading::Linear));
}

TEST_F(SceneInVariant, ShadingAndLayoutFindingsOfTheScene) {
  // Each case edits the four rows' variant (fixed plane, linear shadings, 20 modules of 400 W: 8 kWp) and runs
  // one check.
  const shading_test::ParamsScope kept;
  const TParams& saved = kept.Saved;
  struct Case {
    const char* name;
    std::function<void(TVCalcul&)> edit;
    bool layoutCheck;
    double powerLimit;  // kWp
    tErrOptions options;
    TErrorCode expected;
    std::function<void(const TVCalcul&, const tErrorRec&)> more;
  } const cases[] = {
      {"a tracker first while the plane is fixed",
       [](TVCalcul& v) {
         TShdScene& s = SceneOf(v);
         auto t = std::make_unique<TShdTrackerField>();
         t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
         t->SetDefaultValues();
         t->DOrigine.X = 80;
         t->ConstruitObjet3D();
         s.ObjectsList.Insert(0, std::move(t));
       },
       false, 5000, {}, efSHD_TrkInShdNotEnIncid,
       [](const TVCalcul& v, const tErrorRec& r) {
         EXPECT_EQ(r.EAdvice, GetErrorMessage(eiSHD_UpdateOrient_OR_3D));
         EXPECT_TRUE(SceneOf(const_cast<TVCalcul&>(v)).ShowUpdateEnIncidBtn);
       }},
      {"objects but no shadings chosen", [](TVCalcul& v) { SceneOf(v).SetSimulShadings(false, false); }, false, 5000,
       {}, eiSHD_ShdDef_NotUsed,
       [](const TVCalcul&, const tErrorRec& r) {
         EXPECT_TRUE((r.EState >> 1) & 1u) << "not significant";
         EXPECT_EQ(r.EMessage.find("PleaseChooseLinShadings"), std::string::npos) << r.EMessage;
       }},
      {"no shadings chosen, in the dialog", [](TVCalcul& v) { SceneOf(v).SetSimulShadings(false, false); }, false,
       5000, eoDialog, eiSHD_ShdDef_NotUsed,
       [](const TVCalcul&, const tErrorRec& r) {
         EXPECT_NE(r.EMessage.find("PleaseChooseLinShadings"), std::string::npos) << r.EMessage;
       }},
      {"rows under a roof that hides a sun 80 degrees high all day",
       [](TVCalcul& v) {
         TShdScene& s = SceneOf(v);
         s.AddObject(shading_test::Plate(-40.0f, -40.0f, 60.0f, 60.0f, 6.0f));
         s.CalculateSurfActive();
         ASSERT_TRUE(s.CalculTablesOmbrage(kShdTableKinds, {2, {}, {}}));
       },
       false, 5000, {}, ewSHD_FieldsBelowGround,
       [](const TVCalcul&, const tErrorRec& r) { EXPECT_FALSE(r.HasFatalError()) << r.EMessage; }},
      {"8 kWp above a limit of 7.9 kWp for the layout",
       [](TVCalcul& v) { SceneOf(v).SimulShadings |= ShadingsModeBit(foModLayout); }, true, 7.9, {},
       efMLA_TooMuchPower,
       [](const TVCalcul&, const tErrorRec& r) {
         EXPECT_EQ(r.EAdvice, GetErrorMessage(eiMLA_TooMuchPower));
         EXPECT_TRUE((r.EState >> 1) & 1u) << "the layout is set inactive";
       }},
      {"8 kWp under a limit of 8.1 kWp: the layout has no table",
       [](TVCalcul& v) { SceneOf(v).SimulShadings |= ShadingsModeBit(foModLayout); }, true, 8.1, {},
       efMLT_MLParamsNotDef, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParams table;
    table.CopyInst(saved);
    if (!table.Add(pi_ModLayoutMinPowerError, c.powerLimit)) table.SetVal(pi_ModLayoutMinPowerError, c.powerLimit);
    SetGlobalParams(table);
    auto v = ShedsVariant();
    // Modules the layout can take: three diodes, cells along the length in one string.
    TPVModule& m = *v->GetMainArray()->SubArray(1)->PVModule;
    m.PNom = 400;
    m.NDiode = 3;
    m.SubModLayout = slInLength;
    m.NCelP = 1;
    ASSERT_NEAR(v->GetMainArray()->PNomPV(0, 0), 8.0, 1e-9);
    c.edit(*v);
    TVCalculCheckSource source(*v);
    TVariantChecks checks(source);
    const tErrorRec r =
        c.layoutCheck ? checks.VerifModuleLayout(c.options, ecNone) : v->VerifShadings(c.options, ecNone);
    EXPECT_EQ(r.ErrCode, c.expected) << r.EMessage;
    if (c.more) c.more(*v, r);
  }
}

TEST_F(SceneInVariant, ModuleLayoutCheckLogsItsFirstTableAndCircuit) {
  // The line is written only when the layout holds a table and a circuit.
  for (bool withCircuit : {false, true}) {
    SCOPED_TRACE(withCircuit);
    auto v = ShedsVariant();
    TModuleLayout& l = *v->ModuleLayout;
    l.AddMLTable().NoOrient3D = 2;
    if (withCircuit) {
      l.InvCircuits.push_back(std::make_unique<TInvCircuit>(1, 1, 20));
      l.InvCircuits.back()->NoOrientChPar = 3;
    }
    TVCalculCheckSource source(*v);
    TVariantChecks checks(source);
    shading_test::TLogCapture log("scene_variant");
    (void)checks.VerifModuleLayout({}, ecNone);
    const std::string text = log.Text();
    for (const char* line : {"|TVCalcul        |VerifModuleLayout   |MLTable(1).NoOrient3D = 2\r\n",
                             "|InvCircuit(1).NoOrientChPar = 3\r\n"})
      EXPECT_EQ(text.find(line) != std::string::npos, withCircuit) << line << "\n" << text;
  }
}

TEST_F(SceneInVariant, FieldsModuleTextFollowsTheArray) {
  // The array's modules are 1 x 2 m (";1.000;2.000", listed first) and 1.2 x 2.2 m; the table of 5 modules of the
  // first in landscape, 10.08 x 1.00 m, holds them whole. A text the array does not list gives way to the listed
  // text of its size, else to the first listed one; a field that fixed its orientation for another module then is no longer defined by modules (option bit 2).
  // Without a module in the array the text goes; outside a variant it stays.
  struct Case {
    const char* name;
    const char* text;
    bool fixed;
    int option;
    bool noModule, inVariant;
    const char* textAfter;
    bool defAfter, fits;
  } const cases[] = {
      {"listed", ";1.000;2.000", false, 7, false, true, ";1.000;2.000", true, true},
      {"same size, another model", "Other;1.2004;2.200", false, 0, false, true, ";1.200;2.200", true, false},
      {"another size", "Big;1.100;2.100", false, 7, false, true, ";1.000;2.000", true, true},
      {"another size, orientation fixed", "Big;1.100;2.100", true, 7, false, true, ";1.000;2.000", false, true},
      {"another size, fixed, only tested", "Big;1.100;2.100", true, 0, false, true, ";1.000;2.000", true, true},
      {"no module in the array", ";1.000;2.000", false, 7, true, true, "", false, false},
      {"outside a variant", "Big;1.100;2.100", false, 0, false, false, "Big;1.100;2.100", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = ShedsVariant();
    TMainArray& a = *v->GetMainArray();
    a.AddSubArray(std::make_unique<TSubArray>(&a));
    TSubArray& sa = *a.SubArray(1);
    TSubArray& other = *a.SubArray(2);
    other.PVModule = std::make_unique<TPVModule>();
    other.PVModule->LargApp = 1.2;
    other.PVModule->LongApp = 2.2;
    ASSERT_EQ(sa.GetPVModSizeStr(), ";1.000;2.000");
    ASSERT_EQ(other.GetPVModSizeStr(), ";1.200;2.200");
    if (c.noModule) sa.PVModule.reset(), other.PVModule.reset();
    TShdScene alone;
    TShdScene& scene = c.inVariant ? SceneOf(*v) : alone;
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 10.08;
    t->LargShed = 1.0;
    t->Cadre = {0, 0, 0, 0};
    t->PVModSizeStr = c.text;
    t->SetDefByModules(true);
    t->SetModOrientFixed(c.fixed);
    t->RAZNewObj();
    auto& f = static_cast<TShdTableField&>(scene.AddObject(std::move(t)));
    EXPECT_EQ(f.CheckDefByModules(c.option, 1, 0.03), c.fits);
    EXPECT_EQ(f.PVModSizeStr, c.textAfter);
    EXPECT_EQ(f.IsDefByModules(), c.defAfter);
  }
}

// A fixed plane allows the bifacial model of rows only when the variant's scene holds regular rows.
TEST_F(SceneInVariant, BifacialRowsModelFollowsTheScenesRows) {
  auto v = ShedsVariant();
  const TMainArray& array = *v->GetMainArray();
  uint32_t pitch = 99, width = 99;
  ASSERT_TRUE(v->SceneRowsStatus(1, pitch, width));
  EXPECT_LE(pitch, 2u);
  EXPECT_LE(width, 2u);
  EXPECT_EQ(array.AllowedBiFacial(), bmSheds2D);
  v->ShdScene.reset();
  EXPECT_FALSE(v->SceneRowsStatus(1, pitch, width));
  EXPECT_EQ(array.AllowedBiFacial(), bmNotUsed);
}

TEST_F(SceneInVariant, LayoutSettersReachTheFields) {
  auto v = ShedsVariant();
  TShdScene& s = SceneOf(*v);
  auto& rows = dynamic_cast<TShdShedField&>(*s.ObjectsList.Items().front());
  // Width 2 m, pitch 5 m: a ground cover ratio of 0.4 from the rows' own figures.
  const RealI gcr = v->GetGCR(8);
  EXPECT_NEAR(gcr.R, 0.4, 1e-9);
  EXPECT_EQ(gcr.I & (1 << 4), 0);
  EXPECT_NEAR(v->GetWidth(false).R, 2.0, 1e-9);
  EXPECT_NEAR(v->GetPitch(1, 0).R, 5.0, 1e-6);
  EXPECT_EQ(v->GetNTables(), 4);

  v->SetGCR(50);
  EXPECT_NEAR(rows.PitchNS, 4.0, 1e-9);
  EXPECT_EQ(v->SetPitch(6.0).ErrCode, eiBTM_ParameterWasSet);
  EXPECT_NEAR(rows.PitchNS, 6.0, 1e-9);
  EXPECT_EQ(v->SetPitch(1.0).ErrCode, efBTM_InvalidParameterValue) << "a pitch below the width is refused";
  EXPECT_NEAR(rows.PitchNS, 6.0, 1e-9);
  EXPECT_EQ(v->SetShedLength(30.0).ErrCode, eiBTM_ParameterWasSet);
  EXPECT_NEAR(rows.LongShed, 30.0, 1e-9);
  EXPECT_EQ(v->SetShedLength(30.02).ErrCode, ewBTM_ParameterUnchanged);
  EXPECT_EQ(v->SetWidth(2.01, false).ErrCode, ewBTM_ParameterUnchanged);
  v->SetTiltR(30 * kSvDeg);
  EXPECT_NEAR(rows.DInclin, 30 * kSvDeg, 1e-12);
  EXPECT_NEAR(v->GetPlanCapteurs()->InclPlMulti[1], 30 * kSvDeg, 1e-6);
  // A ground cover ratio of 0 would make the pitch endless: the rows keep theirs.
  EXPECT_FALSE(s.SetFieldsGCR(0.0));
  EXPECT_NEAR(rows.PitchNS, 6.0, 1e-9);
}

// The variant's pitch is usable (bit 9 clear) only from rows: a fixed plane without a scene, or whose scene holds
// only a table, has none, as a pitch of 0 would be.
TEST_F(SceneInVariant, PitchOnlyFromRows) {
  auto rows = ShedsVariant();
  const RealI p = rows->GetPitch(1, 0);
  EXPECT_NEAR(p.R, 5.0, 1e-6);
  EXPECT_EQ(p.I & (1 << 9), 0);
  auto table = ShedsVariant();
  SceneOf(*table).ObjectsList.ClearAll();
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 10.0;
  t->LargShed = 2.0;
  t->DInclin = 25 * kSvDeg;
  t->ConstruitObjet3D();
  SceneOf(*table).AddObject(std::move(t));
  SceneOf(*table).FindOrientInFields(true);
  EXPECT_NE(table->GetPitch(1, 0).I & (1 << 9), 0) << "a table is no row";
  auto none = ShedsVariant();
  none->ShdScene.reset();
  EXPECT_NE(none->GetPitch(1, 0).I & (1 << 9), 0) << "no scene";
}

// A ground cover ratio of 40 % sets the trackers' spacing by their kind: across the rows the table's width across
// the axis over 0.4 (a N-S axis: its length of 2 m, so 5 m east-west; an E-W axis: its width of 3 m, so 7.5 m
// north-south); a vertical or two-axis tracker 2 m long, spaced 6 m by 8 m (10 m), keeps that direction at
// 2 / 0.4 = 5 m: 3 m by 4 m. A frame tracker's spacing is not one of these and stays.
TEST(SceneLayoutSetters, GroundCoverRatioSetsTheTrackersSpacing) {
  struct Case {
    TFieldType kind;
    double pitchNS, pitchEW;  // before
    double wantNS, wantEW;
    bool answer;
  } const cases[] = {
      {ftTrackHorizNSAxis, 9, 9, 9, 5, true},
      {ftTrackTiltedAxis, 9, 9, 9, 5, true},
      {ftTrackHorizAxis, 9, 9, 7.5, 9, true},
      {ftTrackVertAxis, 6, 8, 3, 4, true},
      {ftTrackTwoAxis, 6, 8, 3, 4, true},
      {ftTrackFrameNS, 9, 9, 9, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TShdScene s;
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = c.kind;
    t->SetDefaultValues();
    t->NTablesInArray = 3;
    t->LongShed = 2;
    t->LargShed = 3;
    t->PitchNS = c.pitchNS;
    t->PitchEW = c.pitchEW;
    t->ConstruitObjet3D();
    auto& f = dynamic_cast<TShdTrackerField&>(s.AddObject(std::move(t)));
    EXPECT_EQ(s.SetFieldsGCR(40), c.answer);
    EXPECT_NEAR(f.PitchNS, c.wantNS, 1e-9);
    EXPECT_NEAR(f.PitchEW, c.wantEW, 1e-9);
  }
}

// A scene-wide edit changes the geometry every table was made on: the partial scene of the trackers (its diffuse
// tables), the tables' validity bits and the fields' masks go with the factor tables, whatever the setter.
TEST(SceneLayoutSetters, EveryEditDropsTheTablesOfTheFormerGeometry) {
  using namespace shd_scene_bits;
  struct Case {
    const char* name;
    bool tracker;
    std::function<void(TShdScene&)> edit;
    bool drops = true;
  } const cases[] = {
      {"tilt", false, [](TShdScene& s) { s.SetFieldsTilt(30 * kSvDeg); }},
      {"azimuth", false, [](TShdScene& s) { s.SetSceneAzimuth(20 * kSvDeg); }},
      {"pitch", false, [](TShdScene& s) { s.SetFieldsPitch(7.0); }},
      {"limit angle", false, [](TShdScene& s) { s.SetFieldsLimitAngle(15 * kSvDeg); }},
      {"tilt keeping the limit angle", false, [](TShdScene& s) { s.SetFieldsTiltKeepLimitAngle(35 * kSvDeg); }},
      {"tracker pitch", true, [](TShdScene& s) { s.SetFieldsPitch(8.0); }},
      {"tracker ground cover", true, [](TShdScene& s) { s.SetFieldsGCR(30); }},
      {"tracker width", true, [](TShdScene& s) { s.SetFieldsWidth(2.5, false); }},
      {"tracker length", true, [](TShdScene& s) { s.SetFieldsLength(12.0); }},
      // A tracker takes no tilt: nothing changed, the tables stay.
      {"tilt on trackers", true, [](TShdScene& s) { EXPECT_FALSE(s.SetFieldsTilt(30 * kSvDeg)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    TShdField* f = nullptr;
    if (c.tracker) {
      auto t = std::make_unique<TShdTrackerField>();
      t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
      t->SetDefaultValues();
      t->NTablesInArray = 3;
      t->LongShed = 2;
      t->LargShed = 10;
      t->PitchEW = 6;
      t->ConstruitObjet3D();
      f = &dynamic_cast<TShdField&>(s.AddObject(std::move(t)));
    } else {
      f = &dynamic_cast<TShdField&>(s.AddObject(Rows(25 * kSvDeg, 5.0)));
    }
    s.PartialOmbrage = std::make_unique<TShdScene>();
    s.Calcul |= (1u << kLinTablesValid) | (1u << kModTablesValid) | (1u << kOldLinTables) | (1u << kOldModTables);
    f->Masks.emplace_back();
    c.edit(s);
    EXPECT_EQ(s.PartialOmbrage == nullptr, c.drops);
    EXPECT_EQ(s.Calcul & ((1u << kLinTablesValid) | (1u << kModTablesValid) | (1u << kOldLinTables) |
                          (1u << kOldModTables)),
              c.drops ? 0u : 30u);
    EXPECT_EQ(f->Masks.empty(), c.drops);
  }
}

// A tracker's width runs across its axis and its length along it: a N-S axis lies along the table's width (10 m),
// so its width across the axis is the table's length (2 m); an E-W axis lies along the table's length. With the
// bands (0.05 and 0.1 m on the two sides of the axis) the width given holds them too.
TEST(SceneLayoutSetters, TrackersWidthAcrossAndLengthAlongTheirAxis) {
  struct Case {
    const char* name;
    TFieldType kind;
    double gap;
    bool inactive;
    double width, length;    // asked
    double wantLong, wantLarg;  // the table's length and width after
  } const cases[] = {
      {"N-S axis", ftTrackHorizNSAxis, 0, false, 2.5, 12, 2.5, 12},
      {"E-W axis", ftTrackHorizAxis, 0, false, 2.5, 12, 12, 2.5},
      {"N-S axis with the bands", ftTrackHorizNSAxis, 0, true, 2.5, 12, 2.35, 12},
      {"E-W axis with the bands", ftTrackHorizAxis, 0, true, 2.5, 12, 12, 2.35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = c.kind;
    t->SetDefaultValues();
    const bool ns = c.kind == ftTrackHorizNSAxis;
    t->LongShed = ns ? 2 + c.gap : 10;
    t->LargShed = ns ? 10 : 2;
    t->Cadre = ns ? std::array<double, 4>{0.05, 0, 0.1, 0} : std::array<double, 4>{0, 0.05, 0, 0.1};
    t->PlanSuiv->CentralGap = c.gap;
    t->ConstruitObjet3D();
    auto& f = dynamic_cast<TShdTrackerField&>(s.AddObject(std::move(t)));
    EXPECT_EQ(s.SetFieldsWidth(c.width, c.inactive).ErrCode, eiBTM_ParameterWasSet);
    EXPECT_EQ(s.SetFieldsLength(c.length).ErrCode, eiBTM_ParameterWasSet);
    EXPECT_NEAR(f.LongShed, c.wantLong, 1e-9);
    EXPECT_NEAR(f.LargShed, c.wantLarg, 1e-9);
    // Within 3 cm a size is kept.
    EXPECT_EQ(s.SetFieldsLength(c.length + 0.02).ErrCode, ewBTM_ParameterUnchanged);
  }
}

// A batch line reads the scene's rows (four rows 5 m long, 2 m wide, 5 m apart, tilted 25 degrees) and the shading
// mode; it sets the number of rows; the rows' parameters mean something only while the scene's linear shadings run.
TParSimul ReadPar(const TVCalcul& v, tParIdent id) {
  TParSimul p(id);
  p.SetDefinitions();
  v.GetParSimul(&p);
  return p;
}

TEST_F(SceneInVariant, BatchParametersReadTheScenesRowsAndSetTheirCount) {
  auto v = ShedsVariant();
  auto& rows = dynamic_cast<TShdShedField&>(*SceneOf(*v).ObjectsList.Items().front());
  // The limit profile angle of the rows, their depth a with its upper band: atan(a sin 25 / (5 - a cos 25)).
  const double a = 2.0 + rows.Cadre[3];
  const double angLim = std::atan2(a * std::sin(25 * kSvDeg), 5 - a * std::cos(25 * kSvDeg));
  struct Case {
    tParIdent id;
    double value;
  } cases[] = {{piSheds3DPitch, 5.0},      {piSheds3DWidth, 2.0},          {piSheds3DLength, 5.0},
               {piShed3DGCR, 40.0},         {piShed3DTilt_AngLim, 25 * kSvDeg}, {piShed3DAngLim_Tilt, angLim},
               {piShed3DAngLim, angLim}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ParIdentToStr(c.id));
    const TParSimul p = ReadPar(*v, c.id);
    EXPECT_NEAR(p.ParType == TParType::ptAngle ? p.ValueAngle : p.ValueReal, c.value, 1e-6);
    EXPECT_TRUE(v->IsPertinent(c.id));
  }
  EXPECT_EQ(ReadPar(*v, piNSheds3D).ValueInt, 4);
  EXPECT_TRUE(v->IsPertinent(piShadings));
  EXPECT_EQ(ReadPar(*v, piShadingMode).ValueString, T("Linear", toCapital));
  SceneOf(*v).SetSimulShadings(true, true);
  EXPECT_EQ(ReadPar(*v, piShadingMode).ValueString, T("AccToStrings", toCapital));

  TParSimul n(piNSheds3D);
  n.SetDefinitions();
  n.ValueInt = 6;
  EXPECT_FALSE(v->SetParSimul(n).HasFatalError());
  EXPECT_EQ(rows.NTablesInArray, 6);
  EXPECT_EQ(ReadPar(*v, piNSheds3D).ValueInt, 6);
  EXPECT_TRUE(SceneOf(*v).IsToBeRebuilt()) << "more rows: the scene is built again before the run";
  n.ValueInt = 0;
  EXPECT_EQ(v->SetParSimul(n).ErrCode, ewBTM_ParameterUnchanged);
  EXPECT_EQ(rows.NTablesInArray, 6);

  // Without the linear shadings the scene's rows are no parameters of the run.
  SceneOf(*v).ClearSimulShadings();
  EXPECT_FALSE(v->IsPertinent(piNSheds3D));
  EXPECT_FALSE(v->IsPertinent(piShadings));
  EXPECT_EQ(ReadPar(*v, piShadingMode).ValueString, T("NoShadings", toCapital));
}

// The variant's variables hold the strings' electrical loss when its scene weighs the module strings or the module
// layout, so that it can be chosen for the hourly output; linear shadings alone have none.
TEST_F(SceneInVariant, TheStringsLossIsAVariableOfAStringsOrLayoutScene) {
  auto v = ShedsVariant();
  auto has = [&] {
    v->CreateDefaultVariables();
    v->SetContextVariables();
    return v->VarList->Contains(viShdElec);
  };
  EXPECT_FALSE(has()) << "linear shadings alone";
  SceneOf(*v).SetSimulShadings(true, true);
  EXPECT_TRUE(has()) << "module strings";
  SceneOf(*v).SetSimulShadings(true, false);
  SceneOf(*v).SimulShadings |= ShadingsModeBit(foModLayout);
  EXPECT_TRUE(has()) << "module layout";
}

// The near-shading variables belong to a variant whose scene is simulated for its linear shadings: a scene kept
// but not used in the run gives no columns of zeros to its lists and tables.
TEST_F(SceneInVariant, TheNearShadingVariablesFollowTheScenesLinearShadings) {
  auto v = ShedsVariant();
  auto has = [&] {
    v->CreateDefaultVariables();
    v->SetContextVariables();
    return v->VarList->Contains(viGlobShd) && v->VarList->Contains(viShdLoss);
  };
  SceneOf(*v).SetSimulShadings(true, false);
  EXPECT_TRUE(has()) << "linear shadings";
  SceneOf(*v).ClearSimulShadings();
  EXPECT_FALSE(has()) << "the scene not used in the run";
}

TEST_F(SceneInVariant, TurningTheSceneTurnsEveryObject) {
  TShdScene s;
  s.AddObject(Rows(25 * kSvDeg, 5.0));
  auto pole = shading_test::Box({0.9f, -0.1f, 0.0f}, {1.1f, 0.1f, 3.0f});
  pole->DOrigine = {1.0, 2.0, 0.0};
  s.AddObject(std::move(pole));
  EXPECT_FALSE(s.SetSceneAzimuth(0.05 * kSvDeg));
  EXPECT_DOUBLE_EQ(s.ObjectsList.Items()[1]->DOrigine.X, 1.0) << "a turn below 0.1 degree is none";
  EXPECT_TRUE(s.SetSceneAzimuth(90 * kSvDeg));
  EXPECT_NEAR(s.ObjectsList.Items()[0]->DAzimut, 90 * kSvDeg, 1e-12);
  EXPECT_NEAR(s.ObjectsList.Items()[1]->DOrigine.X, 2.0, 1e-6);
  EXPECT_NEAR(s.ObjectsList.Items()[1]->DOrigine.Y, -1.0, 1e-6);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A variant read back takes its tracking plane's backtracking pitch, width and bands from the scene's trackers (a
// row of ten trackers 6 m apart, 2 m wide with bands of 0.02 and 0.03 m), whatever the plane held.
TEST_F(SceneInVariant, ReadingTakesTheBacktrackingOfTheSceneTrackers) {
  {
    const int chosen = -1;
    auto v = ShedsVariant();
    TShdScene& scene = SceneOf(*v);
    scene.DeleteObject(scene.ObjectsList.ShdObject(1));
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->SetDefaultValues();
    t->NTablesInArray = 10;
    t->LongShed = 2;
    t->Cadre = {0.02, 0, 0.03, 0};
    t->PitchEW = 6;
    t->ConstruitObjet3D();
    scene.AddObject(std::move(t));
    TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
    pc.FieldType = ftTrackHorizNSAxis;
    pc.BTNoTrackers[1] = chosen;
    pc.Pitch = 9;
    pc.LargCapt = 1;
    pc.LargBas = pc.LargHaut = 0.5;
    const std::string text = VariantText(*v);
    TVCalcul back(std::make_shared<TProjet>(false));
    auto in = TDOSStr::FromString(text);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError());
    const TPlanCapteurs& b = *back.fLegacyEnIncidente->PlanCapteurs;
    ASSERT_EQ(b.BTNoTrackers[1], chosen);
    EXPECT_NEAR(b.Pitch, 6, 1e-9);
    EXPECT_NEAR(b.LargCapt, 2, 1e-9);
    EXPECT_NEAR(b.LargBas, 0.02, 1e-9);
    EXPECT_NEAR(b.LargHaut, 0.03, 1e-9);
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The variant's plane, and a tracker field's own plane, find the scene's tracker: its azimuth offset (linear
// shadings from the scene, the first field a tracker) and, with automatic backtracking, the reference tracker's
// pitch, width and bands.
// Frame trackers shaded by their scene: the diffuse integrals of each position are made for the plane the frames
// stand in there (the table's), not for the plane of tilt theta facing phi; the bar moves on through each
// position's table.
TEST_F(SceneInVariant, ShadedFramesIntegrateOnTheirTrackingPlaneAndShowTheTablesProgress) {
  auto v = ShedsVariant();
  TShdScene& scene = SceneOf(*v);
  scene.DeleteObject(scene.ObjectsList.ShdObject(1));
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackFrameNS;
  t->SetDefaultValues();
  t->NTablesInArray = 3;
  t->LongShed = 2;
  t->LargShed = 10;
  t->Cadre = {0, 0, 0, 0};
  t->PitchEW = 5;
  t->ConstruitObjet3D();
  scene.AddObject(std::move(t));
  scene.PartialOmbrageNoRefField = 0;
  scene.SetSimulShadings(true, false);
  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftTrackFrameNS;
  pc.InclMin = 0;
  pc.InclMax = 45 * kSvDeg;
  pc.AzimMin = -60 * kSvDeg;
  pc.AzimMax = 60 * kSvDeg;
  std::vector<double> heard;
  const int owner = 0;
  v->CalculFacteursDiffus(true, TProgressEvent::Make(&owner, &heard, [&](double f, const std::string&) {
    heard.push_back(f);
    return prsContinue;
  }));
  ASSERT_EQ(v->NValDiffus, 28);
  const auto* partial = dynamic_cast<const TShdPartialScene*>(scene.PartialOmbrage.get());
  ASSERT_NE(partial, nullptr);
  double apart = 0;
  for (int k = 1; k <= 28; ++k) {
    const auto kk = static_cast<size_t>(k);
    ASSERT_TRUE(partial->CheckFODiffus(k)) << k;
    EXPECT_NEAR(v->DiffInclPlR[kk], partial->TableOmbrSuiv[kk]->InclPTable, 1e-12) << k;
    EXPECT_NEAR(v->DiffAzPlR[kk], partial->TableOmbrSuiv[kk]->AzimPTable, 1e-12) << k;
    apart = std::max(apart, std::fabs(v->DiffInclPlR[kk] - v->DiffTheta[kk]));
  }
  EXPECT_GT(apart, 1e-3) << "the frames' planes are not tilted by theta";
  // More reports than positions, rising to the end.
  EXPECT_GT(heard.size(), 2u * 28u);
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
  EXPECT_NEAR(heard.back(), 1.0, 1e-9);
}

TEST_F(SceneInVariant, PlanesTakeTheTrackerAzimuthAndBacktrackingFromTheScene) {
  auto v = ShedsVariant();
  TShdScene& scene = SceneOf(*v);
  scene.DeleteObject(scene.ObjectsList.ShdObject(1));
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->NTablesInArray = 10;
  t->LongShed = 2;
  t->Cadre = {0.02, 0, 0.03, 0};
  t->PitchEW = 6;
  t->DAzimut = 12 * kSvDeg;
  t->ConstruitObjet3D();
  TShdTrackerField& field = *t;
  scene.AddObject(std::move(t));
  scene.SetSimulShadings(true, false);
  TPlanCapteurs& ref = *field.PlanSuiv;
  ref.Pitch = 6;
  ref.LargCapt = 2;
  ref.LargHaut = 0.03;
  ref.LargBas = 0.02;

  TPlanCapteurs& pc = *v->fLegacyEnIncidente->PlanCapteurs;
  pc.FieldType = ftTrackHorizNSAxis;
  pc.BTNoTrackers[1] = -1;
  pc.Pitch = 9;
  pc.LargCapt = 1;
  pc.LargBas = pc.LargHaut = 0.5;
  EXPECT_NEAR(pc.SetAzimShdObject(), 12 * kSvDeg, 1e-12);
  ASSERT_TRUE(pc.Is3DBacktrackingDefined(true));
  EXPECT_NEAR(pc.Pitch, 6, 1e-12);
  EXPECT_NEAR(pc.LargCapt, 2, 1e-12);
  EXPECT_NEAR(pc.LargHaut, 0.03, 1e-12);
  EXPECT_NEAR(pc.LargBas, 0.02, 1e-12);

  // The tracker's own plane has no owner: its parents lead to the same scene.
  ASSERT_EQ(ref.Owner(), nullptr);
  EXPECT_NEAR(ref.SetAzimShdObject(), 12 * kSvDeg, 1e-12);
  EXPECT_TRUE(ref.Is3DBacktrackingDefined(false));

  // Without the linear shadings the offset is none.
  scene.ClearSimulShadings();
  EXPECT_EQ(pc.SetAzimShdObject(), 0.0);
}

}  // namespace
}  // namespace tarvik
