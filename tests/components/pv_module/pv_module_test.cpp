// The PV module object: defaults, option bits, model stack, copy and comparison, geometry and cell layout.
#include <cmath>

#include <gtest/gtest.h>

#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "util/core/error_codes.h"

namespace tarvik {
namespace {

// Builds modules in memory, changes a few fields and checks what the module derives, copies or
// reports as different. The copy tests alter one side and read the bit mask of isEqual, where zero
// means equal and each bit stands for a group of fields. The geometry tests mostly start from
// SetSizes, which gives a crystalline module with three diodes and leaves the specified cell sizes
// alone, so a test sets those afterwards. CellSize may write to the layout field, so a module is
// not reused between size cases.
void SetSizes(TPVModule& m, double w, double h, int32_t nS, int32_t nP, tSubModLayout layout, double pNom,
              const char* yearBeg) {
  m.Commercial->Largeur = w;
  m.Commercial->Hauteur = h;
  m.Commercial->YearBeg = yearBeg;
  m.NCelS = nS;
  m.NCelP = nP;
  m.NDiode = 3;
  m.SubModLayout = layout;
  m.PNom = pNom;
  m.Technol = mtSiMono;
}

TEST(PVModule, NewModuleDefaults) {
  TPVModule m;
  EXPECT_EQ(m.ObjPVType, pvModule);
  // Bits 1, 8 and 9 are set from the start, 770 in all, and the model counts as not valid until it
  // is calculated.
  EXPECT_EQ(m.Calcul, (1u << 1) | (1u << 8) | (1u << 9));
  EXPECT_FALSE(m.IsValidModel());
  // -9999 marks a value not given; the number of parallel cells starts at a usable 1 instead.
  EXPECT_EQ(m.NCelS, -9999);
  EXPECT_EQ(m.NCelP, 1);
  EXPECT_DOUBLE_EQ(m.VRevDiode, -0.7);
  EXPECT_DOUBLE_EQ(m.RDiode, 0.01);
  EXPECT_DOUBLE_EQ(m.Absorb, 0.9);
  EXPECT_NEAR(m.NullAcceptAngle, 2 * 0.01745329, 1e-12);
  ASSERT_NE(m.Commercial, nullptr);
  EXPECT_EQ(m.Commercial->GetParentObj(), &m);
  EXPECT_NE(m.IAM, nullptr);
  // The short circuit registers the class only if it is not registered yet, so the result does not
  // depend on which tests ran before.
  EXPECT_TRUE(IsObjPVClassRegistered(pvModule) || RegisterPVModuleClass());
}

TEST(PVModule, DefaultSettersCopyPositiveDefaults) {
  TPVModule m;
  m.Rshunt = 100;
  m.RshuntDef = 400;
  // Passing false only clears the flag; the value stays at 100 although a default of 400 is known.
  // Passing true sets the flag and copies the default if it is positive.
  m.SetRShuntDefault(false);
  EXPECT_FALSE(m.UsesRshuntDefault());
  EXPECT_DOUBLE_EQ(m.Rshunt, 100);
  m.SetRShuntDefault(true);
  EXPECT_TRUE(m.UsesRshuntDefault());
  EXPECT_DOUBLE_EQ(m.Rshunt, 400);
  m.Rserie = 0.3;
  m.RserieDef = 0;  // no default known: the value stays
  m.SetRSerieDefault(true);
  EXPECT_DOUBLE_EQ(m.Rserie, 0.3);
  m.Rshunt_0Def = 2000;
  m.SetRSh0Default(true);
  EXPECT_TRUE(m.UsesRsh0Default());
  EXPECT_DOUBLE_EQ(m.RShunt_0, 2000);
}

TEST(PVModule, STCReference) {
  TPVModule m;
  // Small deviations still count as standard conditions, here 1 W/m² and 1 degree together. The
  // temperature stays at 26 below, so the refusal comes from the extra 0.5 W/m².
  m.GRef = 1001;
  m.TRef = 26;
  EXPECT_TRUE(m.IsSTCRef());
  m.GRef = 1001.5;
  EXPECT_FALSE(m.IsSTCRef());
}

TEST(PVModule, ModelStackRestoresEverySavedValue) {
  TPVModule m;
  m.PopModel();  // empty: nothing happens
  m.Calcul = 0x1234;
  m.Rserie = 0.3;
  m.Rshunt = 400;
  m.RShunt_0 = 1600;
  m.RShuntExp = 5.5;
  m.RSMax = 0.6;
  m.IPhRef = 9.1;
  m.I0Ref = 0.05;
  m.Gamma = 1.02;
  m.muVocMod = -120;
  m.muGamma = -0.0004;
  m.D2MuTau = 1.2;
  m.PushModel();
  // Saving also resets the live muGamma to zero, which is why the overwriting below does not list
  // it. The -0.0004 must come back from the stack.
  EXPECT_DOUBLE_EQ(m.muGamma, 0.0);
  m.Calcul = 0;
  m.Rserie = m.Rshunt = m.RShunt_0 = m.RShuntExp = m.RSMax = 0;
  m.IPhRef = m.I0Ref = m.Gamma = m.muVocMod = m.D2MuTau = 0;
  // The second save puts the zeroed values on top. The first pop takes those off, and only the
  // second reaches the original set, which shows that the last saved comes out first.
  m.PushModel();
  m.PopModel();
  EXPECT_EQ(m.ModelStackDepth(), 1u);
  m.PopModel();
  EXPECT_EQ(m.Calcul, 0x1234u);
  EXPECT_DOUBLE_EQ(m.Rserie, 0.3);
  EXPECT_DOUBLE_EQ(m.Rshunt, 400);
  EXPECT_DOUBLE_EQ(m.RShunt_0, 1600);
  EXPECT_DOUBLE_EQ(m.RShuntExp, 5.5);
  EXPECT_DOUBLE_EQ(m.RSMax, 0.6);
  EXPECT_DOUBLE_EQ(m.IPhRef, 9.1);
  EXPECT_DOUBLE_EQ(m.I0Ref, 0.05);
  EXPECT_DOUBLE_EQ(m.Gamma, 1.02);
  EXPECT_DOUBLE_EQ(m.muVocMod, -120);
  EXPECT_DOUBLE_EQ(m.muGamma, -0.0004);
  EXPECT_DOUBLE_EQ(m.D2MuTau, 1.2);
  EXPECT_EQ(m.ModelStackDepth(), 0u);
}

TEST(PVModule, CopyModelLeavesShuntLawAlone) {
  TPVModule a;
  TPVModule b;
  a.Rserie = 0.25;
  a.Rshunt = 350;
  a.RShunt_0 = 1400;
  a.RShuntExp = 5.5;
  a.Gamma = 1.1;
  b.CopyModel(a);
  EXPECT_DOUBLE_EQ(b.Rserie, 0.25);
  EXPECT_DOUBLE_EQ(b.Rshunt, 350);
  EXPECT_DOUBLE_EQ(b.Gamma, 1.1);
  // The dark resistance and the exponent keep the undefined marker of the new module: CopyModel
  // does not carry them over, even though Rshunt itself is copied.
  EXPECT_DOUBLE_EQ(b.RShunt_0, -9999);
  EXPECT_DOUBLE_EQ(b.RShuntExp, -9999);
}

TEST(PVModule, CopyGivesAnIndependentEqualModule) {
  TPVModule a;
  a.NomF = "Demo_A.PAN";
  a.PNom = 300;
  a.Voc = 40;
  a.Technol = mtSiPoly;
  a.ConcParams[12] = 0.5;
  a.Commercial->Model = "A-300";
  a.RpMesure = std::make_unique<TProfile>(1);
  a.RpMesure->AddPoint(200, 900);
  a.RpMesure->AddPoint(1000, 300);
  TPVModule b;
  b.CopyInst(a);
  EXPECT_DOUBLE_EQ(b.PNom, 300);
  EXPECT_EQ(b.Technol, mtSiPoly);
  EXPECT_DOUBLE_EQ(b.ConcParams[12], 0.5);
  EXPECT_EQ(b.Commercial->Model, "A-300");
  // The copy needs commercial data of its own that points back to itself; a shared object would
  // still name the source as its parent.
  EXPECT_NE(b.Commercial.get(), a.Commercial.get());
  EXPECT_EQ(b.Commercial->GetParentObj(), &b);
  EXPECT_EQ(b.RpMesure, nullptr);  // never shared
  // Only the measured shunt profile differs.
  EXPECT_EQ(a.isEqual(b, true), 1u << 19);
  // Once the source loses its profile, no difference remains, so bit 19 came from the profile
  // alone.
  a.RpMesure.reset();
  EXPECT_EQ(a.isEqual(b, true), 0u);
  EXPECT_EQ(a.IsEqual(b), 0u);

  // Copying from an object that is no module changes nothing.
  TCommercial c;
  b.CopyInst(c);
  EXPECT_DOUBLE_EQ(b.PNom, 300);
}

TEST(PVModule, CopyAndCompareOperatingPoints) {
  TPVModule a;
  // The list keeps a pointer to its module. A copy therefore has to be given the new owner, or its
  // points would refer to the source module.
  a.OperPoints.reset(new TOperPoints(&a));
  TOperPoint* p = a.OperPoints->AddPoint();
  p->OPGRef = 200;
  p->OPRelEffic = -3;
  TPVModule b;
  b.CopyInst(a);
  ASSERT_TRUE(b.OperPoints);
  EXPECT_NE(b.OperPoints.get(), a.OperPoints.get());
  EXPECT_EQ(b.OperPoints->PVModulePar, &b);
  ASSERT_EQ(b.OperPoints->Count(), 1);
  // Masking with bit 20 looks at the operating points alone, whatever else differs between the
  // modules.
  EXPECT_EQ(a.isEqual(b, true) & (1u << 20), 0u);
  b.OperPoints->OperPoint(1)->OPRelEffic = -5;  // the copy is independent
  EXPECT_DOUBLE_EQ(a.OperPoints->OperPoint(1)->OPRelEffic, -3);
  EXPECT_NE(a.isEqual(b, true) & (1u << 20), 0u);
  // A module without points compares unequal to one with points; InitInst empties the list.
  TPVModule c;
  EXPECT_NE(a.isEqual(c, true) & (1u << 20), 0u);
  // InitInst empties the list but keeps the list object, which is read right after.
  a.InitInst();
  EXPECT_EQ(a.OperPoints->Count(), 0);
}

TEST(PVModule, CopyKeepsSandiaParameters) {
  TPVModule a;
  // The bits travel with the other option bits; without the parameter object the copy would claim
  // a model it cannot evaluate.
  a.SetCalculBit(kPVMHasSandia, true);
  a.SetCalculBit(kPVMUsesSandia, true);
  a.SandiaModule.reset(new TSandiaPanneauPV(&a));
  TPVModule b;
  b.CopyInst(a);
  // A copy that uses the Sandia model must carry the parameters it needs, owned by itself.
  ASSERT_NE(b.SandiaModule, nullptr);
  EXPECT_NE(b.SandiaModule.get(), a.SandiaModule.get());
  EXPECT_EQ(b.SandiaModule->GetParentObj(), &b);
  EXPECT_TRUE(b.UsesSandiaModel());
}

TEST(PVModule, PartialComparisonStopsAtFirstGroup) {
  TPVModule a;
  TPVModule b;
  a.NomF = "One.PAN";
  b.NomF = "Two.PAN";
  a.PNom = 300;
  b.PNom = 301;
  // The file names differ (bit 0), so the partial comparison returns before it reaches the power.
  // The full one goes on and adds bit 8 for the difference of 1 W.
  EXPECT_EQ(a.isEqual(b, false), 1u << 0);
  EXPECT_EQ(a.isEqual(b, true), (1u << 0) | (1u << 8));
  b.NomF = a.NomF;
  b.PNom = 300.1;  // within 0.2 W
  b.RelEffic200 = 0.005;  // both below 0.01: not compared
  EXPECT_EQ(a.isEqual(b, true), 0u);
  b.SetCalculBit(kPVMBiFacial, true);
  b.SetCalculBit(kPVMWritten, false);  // bit 1 is not compared
  EXPECT_EQ(a.isEqual(b, true), 1u << 15);
}

TEST(PVModule, DefaultFileName) {
  TPVModule m;
  m.Commercial->Manufacturer = "Acme Solar GmbH";
  m.Commercial->Model = "AS-300 M 60";
  // The manufacturer is cut to its first word, and in the model the hyphen becomes an underscore
  // and the spaces disappear: "AS-300 M 60" gives "AS_300M60".
  EXPECT_EQ(m.NomFDefault(), "Acme_AS_300M60.pan");
}

// ---- Geometry ----

TEST(PVModuleGeometry, AreasAndEffectiveSizes) {
  TPVModule m;
  m.Commercial->Largeur = 1.0;
  m.Commercial->Hauteur = 1.7;
  EXPECT_DOUBLE_EQ(m.ModuleArea(), 1.7);
  EXPECT_DOUBLE_EQ(m.LargEff(), 1.0);
  m.LargApp = 0.98;
  m.LongApp = 0.005;  // not given
  EXPECT_DOUBLE_EQ(m.LargEff(), 0.98);
  EXPECT_DOUBLE_EQ(m.LongEff(), 1.7);
  EXPECT_DOUBLE_EQ(m.ModuleAreaEff(), 0.98 * 1.7);
  // The frame sizes live in the commercial data, so without it the area is undefined and the call
  // must not read through the null pointer.
  m.Commercial.reset();
  EXPECT_DOUBLE_EQ(m.ModuleArea(), -9999);
}

TEST(PVModuleGeometry, CellSizeEstimates) {
  struct Case {
    double W, H;
    int32_t NS, NP;
    tSubModLayout Layout;
    double PNom;
    const char* Year;
    double X, Y;
  };
  // The first two rows differ only in the year, which alone moves the estimate from 0.156 to
  // 0.1567 m. Twin half cells keep the full width and halve the height: 0.166 by 0.083.
  const Case cases[] = {
      {0.992, 1.65, 60, 1, slInLength, 300, "2014", 0.156, 0.156},
      {0.992, 1.65, 60, 1, slInLength, 300, "2015", 0.1567, 0.1567},
      {1.038, 1.755, 60, 2, slTwinHalfCells, 330, "2019", 0.166, 0.083},
      {0.992, 1.65, 60, 1, slInWidth, 300, "2016", 0.1567, 0.1567},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Year);
    TPVModule m;
    SetSizes(m, c.W, c.H, c.NS, c.NP, c.Layout, c.PNom, c.Year);
    const auto s = m.CellSize();
    EXPECT_NEAR(s[0], c.X, 1e-9);
    EXPECT_NEAR(s[1], c.Y, 1e-9);
  }
}

TEST(PVModuleGeometry, SpecifiedWidthWinsOverNearbyEstimate) {
  TPVModule m;
  SetSizes(m, 0.992, 1.65, 60, 1, slInLength, 300, "2014");
  // Without this width the same module gives 0.156, as in the first case above. The missing height
  // is taken equal to the width.
  m.CellWidthSpec = 0.158;  // height not given: the specified size fails its check
  const auto s = m.CellSize();
  EXPECT_NEAR(s[0], 0.158, 1e-12);
  EXPECT_NEAR(s[1], 0.158, 1e-12);
}

TEST(PVModuleGeometry, ThinFilmStripsChangeTheLayout) {
  TPVModule m;
  m.Technol = mtCdTe;
  m.Commercial->Largeur = 0.6;
  m.Commercial->Hauteur = 1.2;
  m.NCelS = 55;  // (0.6 - 0.05) / 55 = 10 mm strips across the width
  m.NCelP = 1;
  m.SubModLayout = slNotDef;
  // The call also replaces the undefined layout, so it has to come before the check of
  // SubModLayout. The strip length loses the same 0.05 m margin: 1.2 - 0.05 = 1.15.
  const auto s = m.CellSize();
  EXPECT_EQ(m.SubModLayout, slStripsL);
  EXPECT_NEAR(s[0], 0.01, 1e-12);
  EXPECT_NEAR(s[1], 1.15, 1e-12);
}

TEST(PVModuleGeometry, CellSizeChecks) {
  TPVModule m;
  // 118 cells leave a remainder whether divided by the 3 diodes or by the 6 sub-modules of this
  // layout.
  SetSizes(m, 0.992, 1.65, 118, 1, slTwinHalfCells, 300, "2014");
  tErrorRec r = m.VerifCellSize({});
  EXPECT_EQ(r.ErrCode, ewPAN_NCellSShouldBeMultiple);

  TPVModule n;
  SetSizes(n, 0.5, 1.0, 0, 1, slInLength, 300, "2014");
  EXPECT_EQ(n.VerifCellSize({}).ErrCode, efPAN_Sizes_NotDefined);

  // Width remainders with specified 0.156 m cells (60 cells, 1.6 m long: 10 along with 0.04 m left).
  struct Case {
    double W;
    double PNom;
    TErrorCode Code;
  };
  // With 10 cells along, 6 lie across and take 0.936 m. That leaves 0.064 m in the first case and
  // 0.164 m in the other two, where the warning appears at 300 W but not at 100 W.
  const Case cases[] = {{1.0, 300, ecNone}, {1.1, 300, ewPAN_CellsWidthGTModWidth}, {1.1, 100, ecNone}};
  for (const Case& c : cases) {
    TPVModule k;
    SetSizes(k, c.W, 1.6, 60, 1, slInLength, c.PNom, "2014");
    k.CellWidthSpec = 0.156;
    k.CellHeightSpec = 0.156;
    EXPECT_EQ(k.VerifCellSize({eoSpecial}).ErrCode, c.Code) << c.W << " " << c.PNom;
  }
}

TEST(PVModuleGeometry, CellAreasAndSubModules) {
  TPVModule m;
  SetSizes(m, 0.992, 1.65, 60, 1, slInLength, 300, "2014");
  EXPECT_NEAR(m.CellArea(), 0.156 * 0.156, 1e-12);
  EXPECT_NEAR(m.CellsArea(), 60 * 0.156 * 0.156, 1e-9);
  EXPECT_NEAR(m.CellHeight(moPortrait), 0.156, 1e-12);
  EXPECT_EQ(m.NSubModules(), 3);
  // The twin layout doubles the 3 sub-modules that match the diodes. It is changed only after the
  // cell areas are checked, as the cell size depends on it.
  m.SubModLayout = slTwinHalfCells;
  EXPECT_EQ(m.NSubModules(), 6);

  m.CellWidthSpec = 0.156;
  m.CellHeightSpec = 0.156;
  EXPECT_TRUE(m.CheckCellSizesSpec());  // 60 x 0.0243 / 1.637 = 0.89
  m.CellHeightSpec = 0.2;
  EXPECT_FALSE(m.CheckCellSizesSpec());  // 1.14 > 1
}

}  // namespace
}  // namespace tarvik
