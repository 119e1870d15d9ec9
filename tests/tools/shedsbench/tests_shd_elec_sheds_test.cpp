// The sheds test bench: its status and component table, the refusals while building a case, the scene it builds,
// and the runs over pasted lines (a sun-height curve and a day checked by hand).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/environment/init_var.h"
#include "common/temp_folder.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/elementary/elem_object.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "meteo/meteo.h"
#include "simulation/engine/kind_run_fixture.h"
#include "site/geo_site.h"
#include "tools/shedsbench/tests_shd_elec_sheds.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/clipboard_str.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

void ShdBenchSite(TGeoSite& bSite) {
  bSite.Latitude = 45 * kShdTestsDegToRad;
  bSite.Longitude = 0;
  bSite.TimeZone = 0;
}

// Modules of 2 x 1 m; the case: ten in length, two in height in landscape (2.02 m active), tilt 25 deg, pitch 5 m.
TTestsShdShedsRec ShdBenchCase() {
  TTestsShdShedsRec r;
  r.IDent = 4;
  r.ShdCalcMode = scUnlimited;
  r.PVModuleName = "440 Wp, 72 cells";
  r.InverterName = "30 kW, 1 MPPT";
  r.SubModLayout = slInLength;
  r.InvNbMPPT = 3;
  r.NInvMPPT = 6;
  r.NModSerie = 10;
  r.NModParall = 6;
  r.NbSheds = 3;
  r.NModInLength = 10;
  r.NModInHeight = 2;
  r.ModOrient = moLandScape;
  r.InclShed = 25 * kShdTestsDegToRad;
  r.Pitch = 5;
  r.NRowsInHeight = 2;
  r.CellWidth = 0.156;
  r.AzSol = 0;
  r.HSol = 10 * kShdTestsDegToRad;
  r.GlobP = 500;
  r.DiffP = 100;
  return r;
}

// The demo data's components for every key of the table: the demo 400 W module (72 cells, three bypass diodes)
// given sides of 2 x 1 m, the demo's 5 kW inverter, and an optimizer of SolarEdge's kind.
void ShdBenchSetUp(TTests_ShdElecSheds& bBench) {
  TGeoSite site;
  ShdBenchSite(site);
  ASSERT_TRUE(bBench.BuildProject(site).HasNoFatalError());
  ShdBenchSite(bBench.fProject->SitePrj);
  const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
  bBench.SetModuleLoader([demo](const std::string&, tErrorRec& bRes) {
    auto m = ShdTestsModuleFromFolders({demo + "PVModules"})("Tarvik_TarvikDemo400M.pan", bRes);
    if (m) {
      m->LongApp = 2.0;
      m->LargApp = 1.0;
    }
    return m;
  });
  bBench.SetInverterLoader([demo](const std::string&, tErrorRec& bRes) {
    return ShdTestsInverterFromFolders({demo + "Inverters"})("Generic_Grid_5kW.OND", bRes);
  });
  bBench.SetOptimizerLoader([](const std::string&, tErrorRec&) {
    auto o = std::make_unique<TOptimizer>();
    o->OptimizType = opSolarEdge;
    return o;
  });
}

TEST(ShdBench, StatusAndComponentTable) {
  TTests_ShdElecSheds b;
  EXPECT_NE(b.fErrorResult.EMessage.find("No data available"), std::string::npos);
  EXPECT_FALSE(b.isfTestsResultsValid());
  EXPECT_EQ(b.ComponentFile("SE5500H"), nullptr) << "no table before the project";
  ShdBenchSetUp(b);
  ASSERT_EQ(b.ComponentsFiles().size(), 10u);
  EXPECT_EQ(b.ComponentsFiles().front().second, "Generic_Mono_440W_Bifacial.PAN");
  ASSERT_NE(b.ComponentFile("SolarEdge P960 US"), nullptr);
  EXPECT_EQ(*b.ComponentFile("SolarEdge P960 US"), "SolarEdge_P960 US.DCC");
  EXPECT_EQ(b.ComponentFile("se5500h"), nullptr);
  EXPECT_EQ(b.ComponentFile("SE5500H "), nullptr);
}

// The user's project file name is put back when the bench goes, whatever happened to it meanwhile.
TEST(ShdBench, PreferencesProjectNamePutBack) {
  auto saved = std::move(InitVar);
  InitVar = std::make_unique<TInitVar>();
  InitVar->NomFProjet = "Mine.PRJ";
  {
    TTests_ShdElecSheds b;
    ShdBenchSetUp(b);
    InitVar->NomFProjet = "Other.PRJ";
  }
  EXPECT_EQ(InitVar->NomFProjet, "Mine.PRJ");
  InitVar = std::move(saved);
}

// Each refusal of a case's data with its message, and what the accepted ones complete.
TEST(ShdBench, BuildRefusalsAndCompletion) {
  struct Case {
    const char* Name;
    void (*Edit)(TTestsShdShedsRec&);
    const char* Message;  // empty: accepted
  };
  const Case cases[] = {
      {"accepted", [](TTestsShdShedsRec&) {}, ""},
      {"module key by case", [](TTestsShdShedsRec& r) { r.PVModuleName = "440 wp, 72 cells"; },
       "PV modules file for \"440 wp, 72 cells\" not found"},
      {"inverter key", [](TTestsShdShedsRec& r) { r.InverterName = "31 kW"; }, "Inverter file for \"31 kW\" not found"},
      {"optimizer key", [](TTestsShdShedsRec& r) { r.OptimizerName = "S440"; }, "Optimizer file for \"S440\" not found"},
      {"6 inputs on 4", [](TTestsShdShedsRec& r) { r.NInvMPPT = 6, r.InvNbMPPT = 4; },
       "Inconsistency NInvMPPT: nb. of inverters is not integer"},
      {"0 inputs per inverter", [](TTestsShdShedsRec& r) { r.InvNbMPPT = 0; },
       "Inconsistency NInvMPPT: nb. of inverters is not integer"},
      {"shingled cells", [](TTestsShdShedsRec& r) { r.SubModLayout = slShingledCells; },
       "PV Module ModLayout \"ShingledCells\" invalid"},
      {"optimizer without its wiring", [](TTestsShdShedsRec& r) { r.OptimizerName = "SolarEdge S440"; },
       "The parameters for the optimizer are not well defined"},
      {"neither pitch nor ratio", [](TTestsShdShedsRec& r) { r.Pitch = kShdTestsUndef; },
       "Define either Pitch or GCR"},
      {"pitch of 0", [](TTestsShdShedsRec& r) { r.Pitch = 0; },
       "The pitch and the ground cover ratio must be positive"},
      {"negative pitch", [](TTestsShdShedsRec& r) { r.Pitch = -3; },
       "The pitch and the ground cover ratio must be positive"},
      {"ratio of 0 alone", [](TTestsShdShedsRec& r) { r.Pitch = kShdTestsUndef, r.GCR = 0; },
       "The pitch and the ground cover ratio must be positive"},
      {"no mode", [](TTestsShdShedsRec& r) { r.ShdCalcMode = scUndef; },
       "The Shading Calcul Mode is not well defined (Col AC)"},
  };
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  for (const Case& c : cases) {
    TTestsShdShedsRec r = ShdBenchCase();
    c.Edit(r);
    const tErrorRec e = b.BuildVCalcul(r);
    if (*c.Message == 0) {
      EXPECT_TRUE(e.HasNoErrorOrWarning()) << c.Name << ": " << e.EMessage;
    } else {
      EXPECT_EQ(e.ErrCode, efGEN_Err) << c.Name;
      EXPECT_EQ(e.EMessage, c.Message) << c.Name;
    }
  }
  // 8 inputs on inverters of 4 are two inverters; a given pitch wins over a given ratio: 2.02 / 5.
  TTestsShdShedsRec r = ShdBenchCase();
  r.NInvMPPT = 8;
  r.InvNbMPPT = 4;
  r.NModParall = 8;
  r.GCR = 0.9;
  ASSERT_TRUE(b.BuildVCalcul(r).HasNoErrorOrWarning());
  EXPECT_EQ(b.fNInverter, 2);
  EXPECT_NEAR(r.GCR, 0.404, 1e-9);
  EXPECT_NE(b.fErrorResult.EMessage.find("Building VCalcul"), std::string::npos);
  // A ratio alone gives the pitch, the top band counted and the bottom one not: (2.02 + 0.1) / 0.5.
  r.Pitch = kShdTestsUndef;
  r.GCR = 0.5;
  r.TopInactive = 0.1;
  r.BottomInactive = 0.3;
  ASSERT_TRUE(b.BuildVCalcul(r).HasNoErrorOrWarning());
  EXPECT_NEAR(r.Pitch, 4.24, 1e-9);
  // Twin modules hold two cell strings in parallel.
  r.SubModLayout = slTwinHalfCells;
  ASSERT_TRUE(b.BuildVCalcul(r).HasNoErrorOrWarning());
  EXPECT_EQ(b.fNCelP, 2);
}

// The unlimited rows need no scene object; the 3D modes have the rows and a front screen, or a chimney.
TEST(ShdBench, SceneOfTheCase) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec r = ShdBenchCase();
  ASSERT_TRUE(b.BuildVCalcul(r).HasNoErrorOrWarning());
  EXPECT_EQ(b.Scene()->ShadingsMode, 0);
  EXPECT_EQ(b.Scene()->NObjects(), 0);
  r.ShdCalcMode = scModuleLayout;
  r.StrPartInHeight = 2;
  const tErrorRec built = b.BuildVCalcul(r);
  ASSERT_TRUE(built.HasNoErrorOrWarning()) << built.EMessage << " / " << built.EAdvice;
  EXPECT_EQ(b.Scene()->ShadingsMode, ShadingsModeBit(foLinear) | ShadingsModeBit(foModLayout));
  ASSERT_EQ(b.Scene()->NObjects(), 2);
  const auto* rows = dynamic_cast<const TShdShedField*>(b.Scene()->Objects()[0].get());
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Comment, "Array of 3 tables");
  EXPECT_EQ(rows->NTablesInArray, 3);
  // Ten modules of 2 m with nine gaps of 2 cm; one partition along the length, two across the 2.02 m.
  EXPECT_NEAR(rows->LongShed, 20.18, 1e-9);
  EXPECT_NEAR(rows->DXStrMod, 20.18, 1e-9);
  EXPECT_NEAR(rows->DYStrMod, 1.01, 1e-9);
  EXPECT_NEAR(rows->PitchNS, 5, 1e-12);
  // The rows hold the sub-array's module and its size text, and show the layout's modules.
  EXPECT_EQ(rows->PVModuleF, b.fPVModule);
  EXPECT_EQ(rows->PVModSizeStr, b.fSubArray->GetPVModSizeStr());
  EXPECT_FALSE(rows->PVModSizeStr.empty());
  EXPECT_TRUE(rows->ShowModulesFromML);
  const auto* screen = dynamic_cast<const TShdElemObject*>(b.Scene()->Objects()[1].get());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Comment, "Front screen");
  EXPECT_EQ(screen->ObjetElemType, oeRectangle);
  EXPECT_NEAR(screen->DOrigine.Y, 5, 1e-12);
  r.ShdCalcMode = scByStrings;
  r.Add(spChimney);
  ASSERT_TRUE(b.BuildVCalcul(r).HasNoErrorOrWarning());
  EXPECT_EQ(b.Scene()->ShadingsMode, ShadingsModeBit(foLinear) | ShadingsModeBit(foModules));
  ASSERT_EQ(b.Scene()->NObjects(), 2);
  EXPECT_EQ(b.Scene()->Objects()[1]->Comment, "Chimney");
  // The chimney alone, added to the case's scene: a cube of 0.8 m.
  ASSERT_TRUE(b.BuildChimney(r).IsEmpty());
  ASSERT_EQ(b.Scene()->NObjects(), 3);
  const auto* chimney = dynamic_cast<const TShdElemObject*>(b.Scene()->Objects()[2].get());
  ASSERT_NE(chimney, nullptr);
  EXPECT_EQ(chimney->ObjetElemType, oeParallelepipede);
  EXPECT_NEAR(chimney->DOrigine.X, -0.4, 1e-12);
}

// The unlimited rows of the variant's plane: at a sun of a = 10 deg facing rows tilted b = 25 deg at P = 5 m, the
// shadow covers f = (W + 0.01 - P sin a / sin(a + b)) / W of the W = 2.02 m active height (the bands and the
// bottom cell's half as the record's own model takes them), the plane's rows counted as many as they take and
// left as they were.
TEST(ShdBench, UnlimitedRowsOfTheVariantsPlane) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec r = ShdBenchCase();
  ASSERT_TRUE(b.BuildVCalcul(r).HasNoErrorOrWarning());
  ASSERT_TRUE(b.CalculateUnlimited(r).IsEmpty());
  const double lin = (2.02 + 0.01 - 5 * std::sin(10 * kShdTestsDegToRad) / std::sin(35 * kShdTestsDegToRad)) / 2.02;
  EXPECT_NEAR(r.ShdFactorLin3D, lin, 1e-5);
  EXPECT_NEAR(r.ShdFactorTotUnlim, 0.5, 1e-9);
  EXPECT_NEAR(r.ShadedWidth, lin * 2.02, 1e-5);
  EXPECT_GT(r.ShdFactorDiff, 0.005);
  EXPECT_EQ(b.fVCalcul->GetPlanCapteurs()->NSheds, 3);
  EXPECT_EQ(b.fVCalcul->Orientations.front().Params.NSheds, 3);
  // The plane's own rows: a plane of a wider active height shades another share.
  b.fVCalcul->GetPlanCapteurs()->LargCapt = 4.04;
  ASSERT_TRUE(b.CalculateUnlimited(r).IsEmpty());
  EXPECT_GT(r.ShdFactorLin3D, lin + 0.1);
}

// The test file's cases on the bench: by their number from 1, by their identifier; a line read and written back.
TEST(ShdBench, RecordsOfTheBench) {
  TTests_ShdElecSheds b;
  TTestsShdShedsRec r = ShdBenchCase();
  const std::string line = b.SetToString(r);
  TTestsShdShedsRec back;
  ASSERT_TRUE(b.GetFromString(line, back).HasNoErrorOrWarning());
  EXPECT_EQ(back.IDent, 4);
  EXPECT_EQ(back.PVModuleName, r.PVModuleName);
  test::TTempFolder dir;
  r.IDent = 7;
  {
    std::ofstream out(dir.File("cases.csv"));
    out << line << "\n" << b.SetToString(r) << "\n";
  }
  (void)b.ExecuteFullList(dir.File("cases.csv"));
  ASSERT_NE(b.TestsShdShedsRecByNo(2), nullptr);
  EXPECT_EQ(b.TestsShdShedsRecByNo(2)->IDent, 7);
  EXPECT_EQ(b.TestsShdShedsRecByNo(0), nullptr);
  EXPECT_EQ(b.TestsShdShedsRecByNo(3), nullptr);
  ASSERT_NE(b.TestsShdShedsRecByID(4), nullptr);
  EXPECT_EQ(b.TestsShdShedsRecByID(4), b.TestsShdShedsRecByNo(1));
  b.ClearTestsShdShedsRecs();
  EXPECT_EQ(b.TestsShdShedsRecByNo(1), nullptr);
}

// The scene shaded by strings: every row (the first one by the front screen, one pitch ahead like a row) loses
// by hand f = 1 - P sin a / (W sin(a + b)) of its 2.02 m at a sun of a = 10 deg facing the rows (b = 25 deg, P = 5
// m): f = 1 - 5 sin 10 / (2.02 sin 35) = 0.2506. Two string partitions across the height: the shadow (0.506 m)
// covers the lower one only, so the strings lose half the rows' beam; one partition loses all of it. A sun of 60
// deg shades nothing.
TEST(ShdBench, ByStringsOnTheScene) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  const double f = 1 - 5 * std::sin(10 * kShdTestsDegToRad) / (2.02 * std::sin(35 * kShdTestsDegToRad));
  struct Case {
    double HSolDeg, Partitions, Lin, Tot;
  };
  for (const Case c : {Case{10, 2, f, 0.5}, Case{10, 1, f, 1.0}, Case{60, 2, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.HSolDeg) + " deg, " + std::to_string(c.Partitions) + " partitions");
    TTestsShdShedsRec r = ShdBenchCase();
    r.ShdCalcMode = scByStrings;
    r.StrPartInHeight = c.Partitions;
    r.HSol = c.HSolDeg * kShdTestsDegToRad;
    const tErrorRec built = b.BuildVCalcul(r);
    ASSERT_TRUE(built.HasNoFatalError()) << built.EMessage;
    const tErrorRec e = b.CalculateByMode(r, "ID = ");
    ASSERT_TRUE(e.HasNoErrorOrWarning()) << e.EMessage;
    EXPECT_NEAR(r.ShdFactorLin3D, c.Lin, 0.01);
    EXPECT_NEAR(r.ShdFactorTot3D, c.Tot, 0.01);
    EXPECT_NEAR(r.ShdFactorElec3D, c.Tot - c.Lin, 0.01);
    EXPECT_NEAR(r.ShdFactorLinTab, c.Lin, 0.02);
    EXPECT_NEAR(r.ShdFactorTotTab, c.Tot, 0.05);
    EXPECT_NEAR(r.ShadedWidth, c.Lin * 2.02, 0.02);
  }
}

// The module layout on the rows: one string per row of ten modules (two rows on each shed, six strings on two
// inverters of three inputs). At a 10 deg sun the shadow climbs 0.506 m up each shed, over the lower row of
// modules (1 m high in landscape, three sub-modules stacked 0.333 m each): the first sub-module wholly, the second
// partly. The lower strings bypass two sub-modules of each module and keep about a third of their power; the
// upper strings are whole: the layout loses about 1/3 in all (by hand 3 x 2/3 / 6, less the diodes' drop), of
// which the area-proportional part is the shaded share of the beam: 3 x 0.506 x 400 / 500 / 6 = 0.2025.
TEST(ShdBench, ModuleLayoutStringsBypass) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec r = ShdBenchCase();
  r.ShdCalcMode = scModuleLayout;
  const tErrorRec built = b.BuildVCalcul(r);
  ASSERT_TRUE(built.HasNoFatalError()) << built.EMessage;
  const TModuleLayout& l = *b.fVCalcul->ModuleLayout;
  ASSERT_EQ(l.NMLTables(), 3);
  ASSERT_EQ(l.InvCircuits.size(), 6u);
  EXPECT_EQ(l.NModAttributed(0), 60);
  const tErrorRec e = b.CalculateByMode(r, "ID = ");
  ASSERT_TRUE(e.HasNoErrorOrWarning()) << e.EMessage;
  const double shadow = 2.02 * (1 - 5 * std::sin(10 * kShdTestsDegToRad) / (2.02 * std::sin(35 * kShdTestsDegToRad)));
  EXPECT_NEAR(r.ShadedWidth, shadow, 0.01);
  EXPECT_NEAR(r.ShdLossLinML, 3 * shadow * 400.0 / 500 / 6, 0.01);
  EXPECT_NEAR(r.ShdLossTotML, 1.0 / 3, 0.02);
  EXPECT_NEAR(r.ShdLossElecML, r.ShdLossTotML - r.ShdLossLinML, 1e-9);
  EXPECT_GT(r.PmppGlEff, 0);
  EXPECT_NEAR(r.PmppShaded, r.PmppGlEff * (1 - r.ShdLossTotML), 1e-9);
  // Two shaded sub-modules in each of the 30 lower modules; the last input (an upper row) at its own maximum.
  EXPECT_EQ(r.NSubModShdTot, 60);
  EXPECT_NEAR(r.VmppShaded, r.VmppGlEff, 1e-9);
}

// January hour by hour over bell days at 45 deg N: the rows' diffuse factor is the same every hour, so its
// diffuse-weighted average is the single sun position's figure whatever the weights; the beam factors average
// between none (at noon the sun stands 22 deg high or more: 5 sin 22 / sin 47 = 2.56 m > 2.02 m) and
// the whole row; a dark month leaves the averages undefined. The line holds no sun and says "January".
TEST(ShdBench, JanuaryHourByHour) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec one = ShdBenchCase();
  ASSERT_TRUE(b.BuildVCalcul(one).HasNoErrorOrWarning());
  ASSERT_TRUE(b.CalculateByMode(one, "ID = ").HasNoErrorOrWarning());
  for (const double peak : {600.0, 0.0}) {
    SCOPED_TRACE(peak);
    auto meteo = std::make_unique<TMeteo>();
    kind_run_test::FillBellDays(*meteo, TDate{23, 1, 1, 0, 0, 0}, 31, peak, 0.3, 5, 1);
    TGeoSite site;
    ShdBenchSite(site);
    ASSERT_TRUE(b.BuildProject(site, std::move(meteo)).HasNoFatalError());
    ShdBenchSite(b.fProject->SitePrj);
    TTestsShdShedsRec c = ShdBenchCase();
    c.Add(spJanuary);
    const tErrorRec e = b.ExecuteLines(ShdTestsRecToLine(c));
    ASSERT_TRUE(e.HasNoErrorOrWarning()) << e.EMessage;
    const TTestsShdShedsRec& r = *b.fTestsShdShedsRec;
    if (peak == 0) {
      EXPECT_TRUE(IsUndefVal(r.ShdFactorLin3D));
      EXPECT_TRUE(IsUndefVal(r.ShdFactorDiff));
      continue;
    }
    EXPECT_NEAR(r.ShdFactorDiff, one.ShdFactorDiff, 1e-9);
    EXPECT_GT(r.ShdFactorLin3D, 0.0);
    EXPECT_LT(r.ShdFactorLin3D, 0.5);
    EXPECT_GE(r.ShdFactorElec3D, 0.0);
    EXPECT_GT(r.ShdLossLin3D, 0.0);
    EXPECT_LT(r.ShdLossLin3D, r.ShdFactorLin3D + r.ShdFactorDiff);
    const char sep = GetSeparCar();
    EXPECT_EQ(NthField(b.fResult, 34, sep), "January");
    EXPECT_EQ(NthField(b.fResult, 37, sep), "");
  }
}

// The cell-size check over module files: a module whose cells cannot make its twin halves (73 cells in six
// groups) counts one error, a file that cannot be read is skipped; with no error counted the result is what the
// last file's reading gave.
TEST(ShdBench, CellSizeCheckOfModuleFiles) {
  TTests_ShdElecSheds b;
  const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules";
  b.SetModuleLoader([demo](const std::string& aFile, tErrorRec& bRes) {
    auto m = ShdTestsModuleFromFolders({demo})(aFile == "odd.pan" ? "Tarvik_TarvikDemo400M.pan" : aFile, bRes);
    if (m && aFile == "odd.pan") {
      m->SubModLayout = slTwinHalfCells;
      m->NCelS = 73;
    }
    return m;
  });
  struct Case {
    std::vector<std::string> Files;
    TErrorCode Code;
    const char* Message;
  };
  const Case cases[] = {
      {{"Tarvik_TarvikDemo400M.pan", "odd.pan", "missing.pan"}, efGEN_Err, "Cell size test terminated, 1 errors found"},
      {{"Tarvik_TarvikDemo400M.pan"}, ecNone, ""},
      {{"Tarvik_TarvikDemo400M.pan", "missing.pan"}, efIOF_Generic_IOError, ""},
  };
  for (const Case& c : cases) {
    const tErrorRec e = b.CheckBottomCellWidth(c.Files);
    EXPECT_EQ(e.ErrCode, c.Code) << c.Files.size() << ": " << e.EMessage;
    EXPECT_NE(e.EMessage.find(c.Message), std::string::npos) << e.EMessage;
  }
}

// A sun-height curve of the module layout case: 35 lines whose tail carries the unlimited rows, the scene by
// strings and the layout. At 10 deg the unlimited rows lose their linear 0.257 and more, the strings of one
// partition across the height lose the whole beam (1) and the layout about a third (as in the single position);
// at 35 deg the shadow ends below the rows (5 sin 35 / sin 60 = 3.31 m > 2.02 m): nothing is lost.
TEST(ShdBench, ModuleLayoutSunHeightCurve) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec c = ShdBenchCase();
  c.ShdCalcMode = scModuleLayout;
  c.Add(spHSun_Curve);
  const tErrorRec e = b.ExecuteLines(ShdTestsRecToLine(c));
  ASSERT_TRUE(e.HasNoFatalError()) << e.EMessage;
  ASSERT_EQ(FieldCount(b.fResult, '\n'), 35) << b.fTestsShdShedsRec->Error;
  const char sep = GetSeparCar();
  auto col = [&](int aLine, int aCol) { return std::stod(NthField(NthField(b.fResult, aLine, '\n'), aCol, sep)); };
  EXPECT_GT(col(10, 57), 0.257);
  EXPECT_NEAR(col(10, 59), 1.0, 0.01);
  EXPECT_NEAR(col(10, 62), 1.0 / 3, 0.03);
  EXPECT_NEAR(col(35, 57), 0.0, 1e-9);
  EXPECT_NEAR(col(35, 59), 0.0, 1e-9);
  EXPECT_NEAR(col(35, 62), 0.0, 1e-9);
}

// January of the module layout case hour by hour: the inputs' powers become energies (kWh) and the losses are
// those of the energies; the lower strings lose to the winter mornings' and evenings' shadows, the electrical loss
// adding to the linear one (a bypassed sub-module loses its diffuse too), and no more is lost than the sun gives.
TEST(ShdBench, ModuleLayoutJanuaryEnergies) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  auto meteo = std::make_unique<TMeteo>();
  kind_run_test::FillBellDays(*meteo, TDate{23, 1, 1, 0, 0, 0}, 31, 600, 0.3, 5, 1);
  TGeoSite site;
  ShdBenchSite(site);
  ASSERT_TRUE(b.BuildProject(site, std::move(meteo)).HasNoFatalError());
  ShdBenchSite(b.fProject->SitePrj);
  TTestsShdShedsRec c = ShdBenchCase();
  c.ShdCalcMode = scModuleLayout;
  c.Add(spJanuary);
  const tErrorRec e = b.ExecuteLines(ShdTestsRecToLine(c));
  ASSERT_TRUE(e.HasNoFatalError()) << e.EMessage;
  const TTestsShdShedsRec& r = *b.fTestsShdShedsRec;
  ASSERT_GT(r.PmppGlEff, 0.0);
  EXPECT_LE(r.PmppShaded, r.PmppShdLin);
  EXPECT_LT(r.PmppShdLin, r.PmppGlEff);
  EXPECT_NEAR(r.ShdLossLinML, (r.PmppGlEff - r.PmppShdLin) / r.PmppGlEff, 1e-12);
  EXPECT_NEAR(r.ShdLossElecML, (r.PmppShdLin - r.PmppShaded) / r.PmppGlEff, 1e-12);
  EXPECT_GT(r.ShdLossElecML, 0.0);
  EXPECT_LT(r.ShdLossLinML + r.ShdLossElecML, 0.5);
  // 24 kWp under a month of 600 W/m2 bells (some 4.6 kWh/m2 a day on the horizontal): a few MWh, not kW.
  EXPECT_GT(r.PmppGlEff, 1000.0);
  EXPECT_LT(r.PmppGlEff, 10000.0);
}

// A sun-height curve of the unlimited rows: 35 lines at 1 to 35 deg; at 10 deg the front row's shadow covers by
// hand W - P sin h / sin(h + t) = 2.02 - 5 sin 10 / sin 35 (with the model's centimetre) of the 2.02 m.
TEST(ShdBench, SunHeightCurveLines) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec c = ShdBenchCase();
  c.Add(spHSun_Curve);
  ASSERT_TRUE(b.ExecuteLines(ShdTestsRecToLine(c)).IsEmpty()) << b.fErrorLines.EMessage;
  const char sep = GetSeparCar();
  ASSERT_EQ(FieldCount(b.fResult, '\n'), 35) << "35 lines";
  EXPECT_EQ(b.fLastLength, static_cast<int32_t>(b.fResult.size()));
  for (int k = 1; k <= 35; ++k) EXPECT_EQ(NthField(NthField(b.fResult, k, '\n'), 37, sep), std::to_string(k) + ".00");
  const double lin = (2.02 + 0.01 - 5 * std::sin(10 * kShdTestsDegToRad) / std::sin(35 * kShdTestsDegToRad)) / 2.02;
  EXPECT_NEAR(std::stod(NthField(NthField(b.fResult, 10, '\n'), 43, sep)), lin, 1e-5);
  EXPECT_NE(b.fInfoRec.EMessage.find("Calculated, you can paste"), std::string::npos);
}

// From the clipboard: without a test line the bench says to copy one and runs nothing; with one the line is taken
// off the clipboard, run, and the output line put there to paste back into the spreadsheet (the program with its
// windows; the command line writes no clipboard).
TEST(ShdBench, ClipboardLinesRunAndTheirResultsGoBack) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TMemoryClipboard clip;
  SetClipboard(&clip);
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  const std::string other = "A note pasted from elsewhere, no test line";
  clip.SetText(other);
  EXPECT_TRUE(b.ExecuteByClipB().HasFatalError());
  EXPECT_NE(b.fErrorLines.EMessage.find("VCalcul not ready"), std::string::npos) << b.fErrorLines.EMessage;
  EXPECT_NE(b.fInfoRec.EMessage.find("Copy a \"TS_\" line in the Tests_ShdElecShedsD.XLS file"), std::string::npos)
      << b.fInfoRec.EMessage;
  std::string text;
  clip.GetText(text);
  EXPECT_EQ(text, other);
  TTestsShdShedsRec c = ShdBenchCase();
  clip.SetText(ShdTestsRecToLine(c) + "\r\n");
  const tErrorRec e = b.ExecuteByClipB();
  EXPECT_FALSE(e.HasFatalError()) << b.fErrorLines.EMessage;
  ASSERT_FALSE(b.fResult.empty());
  clip.GetText(text);
  EXPECT_EQ(text, b.fResult);
  EXPECT_EQ(text.rfind("TS_", 0), 0u);
  EXPECT_NE(b.fInfoRec.EMessage.find("Calculated, you can paste"), std::string::npos);
  RuntimeEnv().RunContext = context;
  SetClipboard(nullptr);
}

// A day curve at 45 deg N on the 21st of June (time zone 0): quarter hours from 00:15 to 23:00 with the sun above
// 1 deg. By hand the day lasts 2 acos(-tan 45 tan 23.44) = 15.4 h (a little less above 1 deg): some 60 points,
// none before 04:00 nor after 20:00 (solar noon within minutes of 12:00).
TEST(ShdBench, DayCurveQuarterHours) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec c = ShdBenchCase();
  c.DateShd = TDate{26, 6, 21, 0, 0, 0};
  c.Add(spDay_Curve);
  c.GlobP = kShdTestsUndef;
  const std::string line = ShdTestsRecToLine(c);
  ASSERT_TRUE(b.ExecuteLines(line + "\r\nnot a test line\r\n").IsEmpty()) << b.fErrorLines.EMessage;
  const int n = FieldCount(b.fResult, '\n');
  EXPECT_GE(n, 56);
  EXPECT_LE(n, 62);
  const char sep = GetSeparCar();
  const double first = std::stod(NthField(NthField(b.fResult, 1, '\n'), 56, sep));
  const double last = std::stod(NthField(NthField(b.fResult, n, '\n'), 56, sep));
  EXPECT_GT(first, 4.0);
  EXPECT_LT(last, 20.0);
  EXPECT_NEAR(first + last, 24.0, 0.6) << "the day is symmetric about noon";
  EXPECT_NE(b.fErrorResult.EMessage.find("Results ready, " + std::to_string(n) + " lines"), std::string::npos);
  EXPECT_TRUE(b.isfTestsResultsValid() || !b.isfTestsRecValid());
}

// The shortest day at 45 deg N on the rows' scene: by hand a row of 2.02 m tilted b = 25 deg at a pitch of 5 m is
// shaded by the row ahead while the sun's profile angle p (tan p = tan h / cos az) stays below 15.07 deg
// (5 sin p = 2.02 sin(p + b)), on f = 1 - 5 sin p / (2.02 sin(p + b)) of its width; noon (21.6 deg high) is free.
// Rows of 20.18 m: an oblique sun moves the shadow along them by at most 5 |tan az|, so the scene's factor lies
// between f (1 - 5 |tan az| / 20.18) and f. Its columns of the day, per quarter hour with the sun above 1 deg:
// hour, sun height and azimuth, plane global and diffuse, linear and total factors.
struct TShdBenchDayPoint {
  double Hour, HDeg, AzDeg, GlobP, DiffP, Lin3D, Tot3D, LossLinML, LossTotML;
};

std::vector<TShdBenchDayPoint> ShdBenchWinterDay(TTests_ShdElecSheds& bBench, TTestsShdShedsRec aCase) {
  aCase.DateShd = TDate{26, 12, 21, 0, 0, 0};
  aCase.Add(spDay_Curve);
  aCase.GlobP = kShdTestsUndef;
  const tErrorRec e = bBench.ExecuteLines(ShdTestsRecToLine(aCase));
  EXPECT_TRUE(e.HasNoFatalError()) << e.EMessage;
  std::vector<TShdBenchDayPoint> points;
  const char sep = GetSeparCar();
  const int n = FieldCount(bBench.fResult, '\n');
  for (int k = 1; k <= n; ++k) {
    const std::string line = NthField(bBench.fResult, k, '\n');
    // A column the mode does not fill is empty.
    auto col = [&](int aCol) {
      const std::string f = NthField(line, aCol, sep);
      return f.empty() ? std::nan("") : std::stod(f);
    };
    points.push_back({col(56), col(37), col(38), col(35), col(36), col(43), col(59), col(48), col(62)});
  }
  return points;
}

double ShdBenchRowsShade(double aHDeg, double aAzDeg) {
  const double h = aHDeg * kShdTestsDegToRad, az = aAzDeg * kShdTestsDegToRad, b = 25 * kShdTestsDegToRad;
  const double p = std::atan(std::tan(h) / std::cos(az));
  return std::clamp(1 - 5 * std::sin(p) / (2.02 * std::sin(p + b)), 0.0, 1.0);
}

// By strings of one partition across the height: a row shaded deeper than its cells' width (0.156 m; a shallower
// strip counts in part) loses its whole beam, every row at once (the first one behind the front screen); an
// unshaded one nothing. By hand the day lasts 2 acos(tan 45 tan 23.44) =
// 8.6 h: some 33 quarter hours, fewer above 1 deg.
TEST(ShdBench, ByStringsWinterDayCurve) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec c = ShdBenchCase();
  c.ShdCalcMode = scByStrings;
  c.StrPartInHeight = 1;
  const std::vector<TShdBenchDayPoint> day = ShdBenchWinterDay(b, c);
  EXPECT_GE(day.size(), 28u);
  EXPECT_LE(day.size(), 35u);
  int shaded = 0, free = 0;
  for (const TShdBenchDayPoint& d : day) {
    SCOPED_TRACE(std::to_string(d.Hour) + " h");
    const double f = ShdBenchRowsShade(d.HDeg, d.AzDeg);
    const double ends = 1 - 5 * std::fabs(std::tan(d.AzDeg * kShdTestsDegToRad)) / 20.18;
    EXPECT_LE(d.Lin3D, f + 0.01);
    EXPECT_GE(d.Lin3D, f * std::max(ends, 0.0) - 0.01);
    if (f * 2.02 > 0.156 + 0.01 && ends > 0.5) {
      ++shaded;
      EXPECT_NEAR(d.Tot3D, 1.0, 0.01);
    } else if (f == 0) {
      ++free;
      EXPECT_NEAR(d.Tot3D, 0.0, 1e-9);
    }
  }
  EXPECT_GT(shaded, 0);
  EXPECT_GT(free, 0) << "the hours around noon";
}

// The module layout over the same day (one string per module row, two rows per shed): its linear loss is the
// shaded share of the beam, f B / G (of the 2 m of modules rather than the rows' 2.02 m); a shadow s = f 2.02 m deep
// over the lower modules' sub-modules of 1/3 m bypasses k = ceil(3 s) of the three in each shaded module of the
// lower strings, which are half of the layout: the loss is k / 6, less the modules the ends leave unshaded and the
// diodes' drop. Noon loses nothing.
TEST(ShdBench, ModuleLayoutWinterDayCurve) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec c = ShdBenchCase();
  c.ShdCalcMode = scModuleLayout;
  const std::vector<TShdBenchDayPoint> day = ShdBenchWinterDay(b, c);
  ASSERT_GE(day.size(), 28u);
  int bypassed = 0;
  for (const TShdBenchDayPoint& d : day) {
    SCOPED_TRACE(std::to_string(d.Hour) + " h");
    const double f = ShdBenchRowsShade(d.HDeg, d.AzDeg);
    const double ends = 1 - 5 * std::fabs(std::tan(d.AzDeg * kShdTestsDegToRad)) / 20.18;
    EXPECT_NEAR(d.LossLinML, d.Lin3D * 2.02 / 2 * (d.GlobP - d.DiffP) / d.GlobP, 0.015);
    if (f == 0) {
      EXPECT_NEAR(d.LossTotML, 0.0, 1e-9);
      continue;
    }
    const double s = f * 2.02, k = std::ceil(3 * s);
    const double edge = std::fabs(3 * s - std::round(3 * s));
    if (s < 1 && k < 3 && edge > 0.15 && ends > 0.5) {
      ++bypassed;
      // The shaded share of the rows' length, r = lin / f, puts the shadow over 10 r of a string's ten modules at
      // least (its slanted end reaches further along the lower modules).
      const double r = d.Lin3D / f;
      EXPECT_LE(d.LossTotML, k / 6 + 0.005);
      EXPECT_GE(d.LossTotML, k / 6 * std::floor(10 * r) / 10 - 0.015);
    }
  }
  EXPECT_GT(bypassed, 0);
}

// The traces of a run over pasted lines, in the program log: the text taken and its kind, each case read, the
// factor tables and the shading result of a module layout point, and the end of every line, a skipped one too.
TEST(ShdBench, RunTraces) {
  test::TTempFolder dir;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().TestMode = false;
  RuntimeEnv().Debug = true;
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec c = ShdBenchCase();
  c.ShdCalcMode = scModuleLayout;
  auto log = std::make_unique<TLogFile>(dir.Path().string() + "/", 16, 20, 5, 5);
  ASSERT_TRUE(log->IsOpen());
  SetGlobalLog(std::move(log));
  const tErrorRec e = b.ExecuteLines(ShdTestsRecToLine(c) + "\nnot a test line\n");
  CloseGlobalLog();
  RuntimeEnv() = saved;
  ASSERT_TRUE(e.HasNoFatalError()) << e.EMessage;
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    std::ifstream in(entry.path(), std::ios::binary);
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto count = [&](const std::string& aWhat) {
    int n = 0;
    for (size_t p = text.find(aWhat); p != std::string::npos; p = text.find(aWhat, p + 1)) ++n;
    return n;
  };
  const struct {
    const char* Text;
    int Times;
  } expected[] = {
      {"After ReadFromClipB :  ReadFromClipB  = TS_", 1},
      {"lClipBContents = Tests_ShdElec_CSV", 1},
      {"End treatment Ident = 4", 1},
      {"End treatment Ident = 0", 1},
      {"fErrorResult = Info: Results ready in clipboard", 2},
      {"Shading Factor Table for FOCalcul = Linear", 1},
      {"Shading Factor Table for FOCalcul = Modules", 1},
      {"NoOrientPC = 1, InclPTable = 25.0, AzimPTable = 0.0", 2},
      {"Azim   -180", 2},
      {"TShadingFactorResult properties for ", 1},
      {"SunHeight = 10.0, SunAz = 0.0", 1},
      {"Shading calculations results ", 1},
  };
  for (const auto& x : expected) EXPECT_EQ(count(x.Text), x.Times) << x.Text << "\n" << text;
}

// Two pasted lines: the first refused while building (its message with the case's identifier), the second run;
// a refused line writes nothing, and the user is asked to copy again.
TEST(ShdBench, LinesRunOneAfterTheOther) {
  TTests_ShdElecSheds b;
  ShdBenchSetUp(b);
  TTestsShdShedsRec bad = ShdBenchCase();
  bad.IDent = 7;
  bad.InverterName = "nothing";
  TTestsShdShedsRec good = ShdBenchCase();
  good.ShdFactorLin3DRef = 0.9;  // far from the computed 0.256
  const tErrorRec e = b.ExecuteLines(ShdTestsRecToLine(bad) + "\n" + ShdTestsRecToLine(good) + "\n");
  EXPECT_EQ(e.ErrCode, efGEN_Err);
  EXPECT_EQ(e.EMessage.rfind("ID = 7: After VCalcul construction: error = ", 0), 0u) << e.EMessage;
  EXPECT_NE(b.fInfoRec.EMessage.find("Error: please copy a line again"), std::string::npos);
  ASSERT_EQ(FieldCount(b.fResult, '\n'), 1) << "one output line";
  const char sep = GetSeparCar();
  EXPECT_EQ(NthField(b.fResult, 2, sep), "4");
  EXPECT_NE(NthField(NthField(b.fResult, 1, '\n'), 67, sep).find("ShdFactor"), std::string::npos)
      << "the failed comparison in the error column";
  // A single refused line carries no identifier.
  EXPECT_EQ(b.ExecuteLines(ShdTestsRecToLine(bad)).EMessage.rfind("After VCalcul construction: ", 0), 0u);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Reading a case line says that no computed case stands behind the bench's state any more, whatever the line.
TEST(ShdBench, ReadingALineLeavesNoResult) {
  for (const char* line : {"TS_;7;read", "XX;7;refused"}) {
    SCOPED_TRACE(line);
    TTests_ShdElecSheds b;
    b.fErrorResult.SetError(eiGEN_Info, {}, "Results ready, 3 lines");
    TTestsShdShedsRec r;
    (void)b.GetFromString(line, r);
    EXPECT_EQ(b.fErrorResult.ErrCode, eiGEN_Info);
    EXPECT_EQ(b.fErrorResult.EMessage.find("Results ready"), std::string::npos);
    EXPECT_NE(b.fErrorResult.EMessage.find("No input data"), std::string::npos) << b.fErrorResult.EMessage;
  }
}

}  // namespace
}  // namespace tarvik
