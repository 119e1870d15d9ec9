// The site dialogs' rules without their windows: the horizon editor's list, its points and its azimuth window and
// the sky it leaves; the horizon import's states and its readers (a failed read keeps the horizon); the
// transposition tool's display modes and the creation's checks before a run.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "meteo/meteo_transp.h"
#include "meteo/outside_generator.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "ui/site/horizon_import_rules.h"
#include "ui/site/horizon_rules.h"
#include "ui/site/transposition_rules.h"
#include "ui_test_app.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik::ui {
namespace {

constexpr double kSrDeg = 0.01745329;  // the program's degree
constexpr double kSrFileDeg = 0.017453292519943295;  // the degree of the horizon files' readers (pi / 180)

// n points over the circle, heights 1, 2, 3 ... degrees.
std::vector<THorizonPoint> SrLine(int n) {
  std::vector<THorizonPoint> pts;
  for (int i = 0; i < n; ++i) pts.push_back({(-170.0 + 340.0 * i / (n - 1)) * kSrDeg, (1.0 + i) * kSrDeg});
  return pts;
}

TEST(HorizonRules, TooFewPointsBecomeAFlatLineOfFourAndTheListScrollsPastSixteen) {
  THorizon h;
  h.SetLine({{0, 5 * kSrDeg}, {kSrDeg, 5 * kSrDeg}});
  THorizonEditSession s(h);
  ASSERT_EQ(s.NPoints(), 4);
  for (const THorizonPoint& p : h.HorizonLine()) EXPECT_EQ(p.Height, 0.0);
  EXPECT_FALSE(s.ScrollVisible());
  EXPECT_EQ(s.PointOfRow(4), 4);
  EXPECT_EQ(s.PointOfRow(5), 0);  // a row past the points is empty
  EXPECT_EQ(s.RowHeight(5), 0.0);

  h.SetLine(SrLine(20));
  EXPECT_TRUE(s.ScrollVisible());
  EXPECT_EQ(s.ScrollMax(), 5);  // rows 1..16 show points 5..20 at the end
  s.SetFirstRow(9);
  EXPECT_EQ(s.FirstRow(), 5);
  EXPECT_EQ(s.PointOfRow(16), 20);
  s.ShowPoint(2);
  EXPECT_EQ(s.FirstRow(), 2);
  s.ShowPoint(19);
  EXPECT_EQ(s.FirstRow(), 4);
  EXPECT_NEAR(s.RowHeight(1), 4 * kSrDeg, 1e-12);
}

TEST(HorizonRules, TypedPointsRoundToATenthStayInRangeAndTakeTheirPlace) {
  THorizon h;
  h.SetLine({{-90 * kSrDeg, 5 * kSrDeg}, {0, 6 * kSrDeg}, {90 * kSrDeg, 7 * kSrDeg}});
  THorizonEditSession s(h);
  // The first point typed west of the third: it moves to the end.
  s.SetRowAzimuth(1, 120.04 * kSrDeg);
  EXPECT_NEAR(h.HorizonLine()[2].Azimuth / kSrDeg, 120.0, 1e-9);
  EXPECT_NEAR(h.HorizonLine()[2].Height / kSrDeg, 5.0, 1e-9);
  s.SetRowHeight(1, 95 * kSrDeg);
  EXPECT_NEAR(h.HorizonLine()[0].Height / kSrDeg, 90.0, 1e-9);

  // An insertion at a point's azimuth (within a tenth) takes its height instead of adding a point.
  EXPECT_EQ(s.InsertPoint(0.06, 12.26), 1);
  EXPECT_EQ(s.NPoints(), 3);
  EXPECT_NEAR(h.HorizonLine()[0].Height / kSrDeg, 12.3, 1e-9);
  // -180 is +180: the north closes the line.
  EXPECT_EQ(s.InsertPoint(-180, 3), 4);
  EXPECT_EQ(s.InsertPoint(180, 4), 4);
  EXPECT_EQ(s.NPoints(), 4);
  EXPECT_NEAR(h.HorizonLine()[3].Height / kSrDeg, 4.0, 1e-9);
  EXPECT_EQ(s.InsertPoint(45, 200), 2);
  EXPECT_NEAR(h.HorizonLine()[1].Height / kSrDeg, 90.0, 1e-9);

  // Deleting stops at three points; a point that does not exist changes nothing.
  EXPECT_FALSE(s.DeletePoint(9));
  EXPECT_TRUE(s.DeletePoint(1));
  EXPECT_TRUE(s.DeletePoint(1));
  EXPECT_FALSE(s.CanDelete());
  EXPECT_FALSE(s.DeletePoint(1));
  EXPECT_EQ(s.NPoints(), 3);
  s.Clear();
  EXPECT_EQ(s.NPoints(), 4);
  EXPECT_FALSE(h.IsDefined());
}

TEST(HorizonRules, AzimuthWindowByLatitudeRunsTheOtherWaySouth) {
  struct TCase {
    double Latitude, Span;
  };
  // The latitude in radians, as the site holds it.
  for (const TCase& c : {TCase{10, 360}, TCase{-20, 360}, TCase{46, 240}, TCase{-46, 240}, TCase{60, 300},
                         TCase{70, 360}}) {
    EXPECT_NEAR(THorizonEditSession::AzimuthSpan(c.Latitude * kSrDeg), c.Span, 1e-9) << c.Latitude;
    EXPECT_EQ(THorizonEditSession::AzimuthWindowVisible(c.Latitude * kSrDeg), c.Span < 359) << c.Latitude;
  }
  const double north = 46 * kSrDeg, south = -46 * kSrDeg;
  double low = 0, up = 0;
  THorizonEditSession::AzimuthWindow(60, north, low, up);
  EXPECT_EQ(low, -120);
  EXPECT_EQ(up, 120);
  EXPECT_EQ(THorizonEditSession::AzimuthWindowPosition(low, up, north), 60);
  THorizonEditSession::AzimuthWindow(60, south, low, up);
  EXPECT_EQ(up, -120);
  EXPECT_EQ(low, 120);
  EXPECT_EQ(THorizonEditSession::AzimuthWindowPosition(low, up, south), 60);
  EXPECT_EQ(THorizonEditSession::AzimuthWindowMax(north), 120);
  // A position past the end is held at the last one.
  EXPECT_EQ(THorizonEditSession::AzimuthWindowPosition(100, 340, north), 120);
}

TEST(HorizonRules, AnEvenHorizonLeavesTheHorizontalCosSquaredOfItsHeight) {
  // An isotropic sky above an even horizon of height h reaches a horizontal plane with 1 - sin^2 h = cos^2 h of
  // its diffuse; without a horizon every plane sees the whole of it.
  THorizon h;
  THorizonEditSession s(h);
  const auto flat = s.Factors(30 * kSrDeg, 0);
  EXPECT_NEAR(flat.Horizontal, 1.0, 1e-6);
  EXPECT_NEAR(flat.PlaneDiffuse, 1.0, 1e-6);
  std::vector<THorizonPoint> even;
  for (int az = -180; az <= 180; az += 30) even.push_back({az * kSrDeg, 10 * kSrDeg});
  h.SetLine(even);
  const auto f = s.Factors(30 * kSrDeg, 0);
  EXPECT_NEAR(f.Horizontal, std::pow(std::cos(10 * kSrDeg), 2), 0.005);
  EXPECT_LT(f.PlaneDiffuse, 1.0);
  // The ground in front of the plane is lit by the same cut sky: its light is cut by sin^2 h too.
  EXPECT_NEAR(f.PlaneAlbedo, std::pow(std::cos(10 * kSrDeg), 2), 1e-6);
  // The factors are the session's figures: the horizon itself keeps its own.
  EXPECT_EQ(h.FHHDiffus, 1.0);
}

class HorizonImportRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Stored.Horizon.Latitude = 46 * kSrDeg;
    Stored.Horizon.SetLine({{-60 * kSrDeg, 7 * kSrDeg}, {0, 3 * kSrDeg}, {60 * kSrDeg, 7 * kSrDeg}});
    Dir = tarvik_testing::UiTestFolder(QStringLiteral("horizon_import_rules")).toStdString();
  }
  bool Unchanged() const {
    const auto& l = Stored.Horizon.HorizonLine();
    return l.size() == 3 && std::fabs(l[1].Height - 3 * kSrDeg) < 1e-12;
  }
  TStoredHorizon Stored;
  std::string Dir;
};

TEST_F(HorizonImportRulesTest, StatesFollowTheSourceAndTheReadersAFailureKeepsTheHorizonAndItsError) {
  THorizonImportSession s(Stored);
  EXPECT_EQ(s.ImportState(), THorizonImportSession::kNoSource);
  EXPECT_FALSE(s.ChooseEnabled());
  EXPECT_FALSE(s.OkEnabled());
  EXPECT_EQ(s.InfoText(), T("PleaseChooseAnOption", toCapital));
  s.SourceType = shCSV;
  s.Refresh();
  EXPECT_EQ(s.ImportState(), THorizonImportSession::kSourceChosen);
  EXPECT_TRUE(s.FileParamsVisible());
  EXPECT_FALSE(s.WebControlsVisible());
  EXPECT_FALSE(s.VersionEnabled());

  const std::string bad = Dir + "/bad.csv";
  std::ofstream(bad) << "azimuth;height\n0;x\n";
  s.ReadFile(bad);
  EXPECT_TRUE(Unchanged());
  EXPECT_GT(s.ImportState(), 0);
  EXPECT_FALSE(s.BufError().empty());
  EXPECT_FALSE(s.InfoSuccess());
  EXPECT_NE(s.InfoText().find(s.BufError()), std::string::npos);
  // A change of source keeps the failure until the next read.
  s.SourceType = shMeteonorm;
  s.Refresh();
  EXPECT_GT(s.ImportState(), 0);
  EXPECT_FALSE(s.OkEnabled());

  // Compass bearings as the outside generator writes them: south 180 is the program's 0.
  const std::string good = Dir + "/hills.hor";
  std::ofstream(good) << "90 12\n180 4\n270 20\n";
  s.ReadFile(good);
  EXPECT_EQ(s.ImportState(), THorizonImportSession::kImported);
  EXPECT_TRUE(s.OkEnabled());
  EXPECT_TRUE(s.BufError().empty());
  ASSERT_EQ(Stored.Horizon.HorizonLine().size(), 3u);
  EXPECT_NEAR(Stored.Horizon.HorizonLine()[1].Azimuth, 0.0, 1e-9);
  EXPECT_NEAR(Stored.Horizon.HorizonLine()[1].Height / kSrFileDeg, 4, 1e-9);
  EXPECT_EQ(Stored.NomF, "hills.hor");
  EXPECT_EQ(std::filesystem::path(Stored.CheminS).parent_path(), std::filesystem::path(Dir));
}

TEST_F(HorizonImportRulesTest, WebSourcesAndTheUnavailableGenerator) {
  THorizonImportSession s(Stored);
  s.SourceType = shPVGIS;
  s.Refresh();
  EXPECT_TRUE(s.WebControlsVisible());
  EXPECT_TRUE(s.VersionEnabled());
  EXPECT_FALSE(s.FileParamsVisible());
  EXPECT_EQ(s.InfoText().rfind(T("PVGISDirectImport", toCapital), 0), 0u);
  EXPECT_FALSE(THorizonImportSession::SourceAvailable(shMeteonormAPI));
  EXPECT_FALSE(THorizonImportSession::UnavailableReason(shMeteonormAPI).empty());
  EXPECT_TRUE(THorizonImportSession::UnavailableReason(shPVGIS).empty());
  tErrorRec failed;
  failed.SetError(efIOF_ErrorReadingFile);
  failed.EMessage = "no answer";
  s.SetResult(failed);
  EXPECT_FALSE(s.OkEnabled());
  EXPECT_EQ(s.BufError(), "no answer");
  s.SetImported();
  EXPECT_TRUE(s.OkEnabled());
  EXPECT_TRUE(s.InfoSuccess());
  EXPECT_TRUE(s.BufError().empty());
}

TEST(TranspositionRules, ModesMonthsAndSeasonKeysByHemisphere) {
  struct TCase {
    int Mode;
    const char* Months;  // January first
  };
  for (const TCase& c : {TCase{1, "111111111111"}, TCase{2, "000111111000"}, TCase{3, "111000000111"},
                         TCase{4, "100000000000"}}) {
    const auto m = TTranspositionSession::MonthsOfMode(c.Mode);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(m[k], c.Months[k - 1] == '1') << c.Mode << " month " << k;
  }
  TTranspositionSession s;
  // Without a table nothing is offered and nothing breaks.
  s.SetDisplayMode(2);
  s.SetMonth(3, true);
  EXPECT_FALSE(s.OutputsEnabled());
  EXPECT_FALSE(s.MonthBoxesEnabled());
  s.Take(std::make_unique<TMeteoTransp>());
  TMeteoTransp* table = s.Table();
  s.SetDisplayMode(9);  // held at "chosen months"
  EXPECT_EQ(table->TypeAff, 4);
  EXPECT_TRUE(s.MonthBoxesEnabled());
  s.SetDisplayMode(2);
  s.SetMonth(12, true);
  EXPECT_EQ(table->TypeAff, 4);
  EXPECT_TRUE(table->MoisAff[12] && table->MoisAff[4] && !table->MoisAff[3]);
  table->fGeoSite.Latitude = 40 * kSrDeg;
  EXPECT_EQ(s.SummerKey(), "Summer_Apr_Sep");
  EXPECT_EQ(s.WinterKey(), "Winter_Oct_Mar");
  table->fGeoSite.Latitude = -40 * kSrDeg;
  EXPECT_EQ(s.SummerKey(), "Winter_Apr_Sep");
  EXPECT_EQ(s.WinterKey(), "Summer_Oct_Mar");
  // A file that cannot be read leaves the table held.
  EXPECT_TRUE(s.Load("/nonexistent/none.TFT").HasFatalError());
  EXPECT_EQ(s.Table(), table);
}

TEST(TranspositionRules, TheCreationRefusesARunWithoutASourceAndKeepsATypedDescription) {
  tarvik_testing::EnsureUiApp();
  TTransposCreateSession s;
  EXPECT_TRUE(s.LoadMeteo("/nonexistent/none.MET").HasFatalError());
  EXPECT_EQ(s.SourceSite(), nullptr);
  bool told = false;
  tErrorRec rec = s.PrepareSource([&told] { told = true; });
  EXPECT_TRUE(rec.HasFatalError());
  EXPECT_EQ(rec.ErrCode, efPRJ_DefMeteoFile);
  EXPECT_EQ(rec.EMessage, T("ChooseValidMeteo", toCapital));
  s.TypeSource = 2;
  rec = s.PrepareSource([&told] { told = true; });
  EXPECT_TRUE(rec.HasFatalError());
  EXPECT_EQ(rec.EMessage, T("ChooseASite", toCapital));
  EXPECT_FALSE(told);
  EXPECT_EQ(s.Table().Meteo, nullptr);

  s.RefreshComment();
  EXPECT_EQ(s.Table().Comment, "FT for ");
  s.Table().Comment = "My roof";
  s.ModifiedComm = true;
  s.RefreshComment();
  EXPECT_EQ(s.Table().Comment, "My roof");
}

// A site whose monthly values fail their check (no global irradiation defined, a month of none, or a month whose
// clearness index cannot be real) is refused with the check's own message, then the advice to choose another; nothing
// is generated. The clearness case is only a warning of the check: its message keeps the month and the value.
TEST(TranspositionRules, ASitesMonthlyValuesThatFailTheirCheckAreRefused) {
  tarvik_testing::EnsureUiApp();
  enum class Fault { Undefined, MissingMonth, UnrealKt };
  for (const Fault fault : {Fault::Undefined, Fault::MissingMonth, Fault::UnrealKt}) {
    SCOPED_TRACE(static_cast<int>(fault));
    TGeoSite site;
    site.SiteName = "Emptyville";
    site.Latitude = 46.2 * kSrDeg;
    site.Longitude = 6.15 * kSrDeg;
    site.TimeZone = 1;
    site.CalculExtraTerrMensuels();
    for (int m = 1; m <= 12; ++m) site.GlobalM[m] = site.ExtraterrM[m] * 0.5;
    if (fault == Fault::MissingMonth) site.GlobalM[6] = 0;
    if (fault == Fault::UnrealKt) site.GlobalM[6] = site.ExtraterrM[6] * 0.95;
    site.SetSiteOption(lgoGlobMDef, fault != Fault::Undefined);
    site.UpdateYearValues();
    TTransposCreateSession s;
    s.TypeSource = 2;
    s.SetSite(site);
    const tErrorRec rec = s.PrepareSource({});
    EXPECT_NE(rec.ErrCode, ecNone);
    EXPECT_TRUE(rec.EMessage.ends_with("\r\n\n" + T("PleasChooseAnotherOne_Fem", toCapital))) << rec.EMessage;
    EXPECT_GT(rec.EMessage.size(), ("\r\n\n" + T("PleasChooseAnotherOne_Fem", toCapital)).size()) << "the check's own message first";
    if (fault == Fault::UnrealKt) {
      EXPECT_EQ(rec.ErrCode, ewSIT_GlobH_IrrealisticKt);
      EXPECT_TRUE(rec.EMessage.starts_with(MonthName(6, 0, true))) << rec.EMessage;
      EXPECT_NE(rec.EMessage.find("= 0.95"), std::string::npos) << rec.EMessage;
    }
    EXPECT_EQ(s.Table().Meteo, nullptr);
  }
}

// An outside generator that only records how the meteo object asked it and refuses, so that the program's own
// generator makes the year.
struct TRecordingMeteonorm : TMeteonorm {
  static inline int Calls = 0;
  static inline bool FromMonths = false;
  static inline std::string Source;
  bool IsAvailable() const override { return true; }
  tErrorRec GetMeteonormData(TMeteo* aMeteo, const tMNImpOptions& aOptions, tRegionType) override {
    ++Calls;
    FromMonths = aOptions.Contains(tmnio_UseMthInput);
    Source = aMeteo->NomFSource;
    tErrorRec r;
    r.SetError(efMET_DLL_MNDLLOutputWrongSize);
    return r;
  }
};

TEST(TranspositionRules, ASitesYearIsAskedOfTheOutsideGeneratorThroughTheMeteosPreparation) {
  tarvik_testing::EnsureUiApp();
  SetMeteonormFactory([] { return std::make_unique<TRecordingMeteonorm>(); });
  TGeoSite site;
  site.SiteName = "Fakeville";
  site.Latitude = 46.2 * kSrDeg;
  site.Longitude = 6.15 * kSrDeg;
  site.Altitude = 400;
  site.TimeZone = 1;
  const double glob[13] = {0, 100, 150, 300, 430, 540, 600, 640, 540, 380, 230, 120, 90};
  for (int m = 1; m <= 12; ++m) {
    site.GlobalM[m] = glob[m];
    site.TempM[m] = 10;
  }
  site.SetSiteOption(lgoGlobMDef, true);
  site.SetSiteOption(lgoTempMDef, true);
  site.UpdateYearValues();
  TTransposCreateSession s;
  s.TypeSource = 2;
  s.SetSite(site);
  bool told = false;
  const tErrorRec rec = s.PrepareSource([&told] { told = true; });
  SetMeteonormFactory({});
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(TRecordingMeteonorm::Calls, 1);
  EXPECT_TRUE(TRecordingMeteonorm::FromMonths);
  EXPECT_EQ(TRecordingMeteonorm::Source, "Synthetic " + std::string(kMeteonormShortVersion));
  // The generator refused: the program's own year fills the table's meteo.
  ASSERT_NE(s.Table().Meteo, nullptr);
}

}  // namespace
}  // namespace tarvik::ui
