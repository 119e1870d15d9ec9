// The data characteristics of the meteo file window, from the file's options: each case a file as an import or a
// generator leaves it, and the lines the panel then shows.
#include "ui/meteo/meteo_file_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "common/temp_folder.h"

#include "meteo/data_mes.h"
#include "meteo/meteo_sources.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "site/site_import.h"
#include "util/core/texts.h"

namespace tarvik::ui {
namespace {

std::unique_ptr<TMeteo> PanelMeteo() { return test::GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}); }

TMeteoDataPanel PanelOf(const TMeteo& aMeteo, bool aMeasured = false) {
  return MeteoDataPanel(aMeteo, aMeasured, false, 0, "/nonexistent");
}

TEST(MeteoFilePanel, GeneratedTypicalAndMeasuredData) {
  // Generated from a site's monthly values: a month's step, the seed, no date type, the global listed.
  auto m = PanelMeteo();
  m->SetMetOption(meoSynthetic, true);
  m->NomFSource = "Geneva.SIT";
  m->MNRandomSeed = 11;
  TMeteoDataPanel p = PanelOf(*m);
  EXPECT_EQ(p.TimeStep, "1 " + T("Month"));
  EXPECT_FALSE(p.DateTypeVisible);
  EXPECT_EQ(p.RandomSeed, T("RandomSeed") + " 11");
  EXPECT_EQ(p.DataCaption, T("SynthGeneratedFromMonthly") + "\n");
  EXPECT_TRUE(p.Year1990Visible);
  ASSERT_FALSE(p.Params.empty());
  EXPECT_EQ(p.Params.front(), T("HorizGlobal"));

  // A typical year of a custom source: not called "TMY", no source caption; of a known source, both.
  m = PanelMeteo();
  m->SetMetOption(meoRefYear, true);
  m->SiteMet.SetSourceCustom("My station", true);
  p = PanelOf(*m);
  EXPECT_EQ(p.DataType, "");
  EXPECT_EQ(p.DataCaption, "");
  EXPECT_EQ(p.DateType, T("ReferenceYear", toCapital));
  m->SiteMet.SetSourceType(tSourceTypeMet::stTarvikStd);
  p = PanelOf(*m);
  EXPECT_EQ(p.DataType, "TMY");
  EXPECT_EQ(p.DataCaption, T("TMYfull") + ", My station.\n");
  // Its multi-year summary names the years.
  m->SiteMet.SetSiteOption(lgoMultiYear, true);
  EXPECT_EQ(PanelOf(*m).Summarization, T("MultiYear", toCapital));
  m->SiteMet.DateBegAcc = {5, 1, 1, 0, 0, 0};
  m->SiteMet.DateEndAcc = {15, 12, 31, 0, 0, 0};
  EXPECT_EQ(PanelOf(*m).Summarization, T("MultiYear") + " (2005-2015)");

  // Measured data: no caption and no parameter lines.
  auto d = test::GenevaMeasured<TDataMes>({90, 6, 1, 0, 0, 0}, {90, 6, 2, 23, 0, 0});
  d->SetMetOption(meoGlobHorMeas, true);
  p = PanelOf(*d, true);
  EXPECT_FALSE(p.DataVisible);
  EXPECT_FALSE(p.UsedParamVisible);
  EXPECT_TRUE(p.Params.empty());
}

// Temperatures generated from another site's file: the file in the sites folder is available; a file that is not
// there but whose site is listed is named with the listed site's source; else it is unavailable.
TEST(MeteoFilePanel, AnOutsideTemperatureSiteIsFoundInTheFolderOrTheList) {
  auto m = PanelMeteo();
  m->SetMetOption(meoTempSynthetic, true);
  m->SiteMet.SetSiteOption(lgoTempSrcExt, true);
  m->SiteMet.SourceValM = "Meteonorm, temperatures: Lyon.SIT";
  const auto listed = [](const std::string& aName) -> std::optional<std::string> {
    if (aName == "Lyon") return std::string("Meteonorm 8.1");
    return std::nullopt;
  };
  const std::string lead = T("TambSynthFromAnotherSource") + "\n";
  EXPECT_EQ(MeteoDataPanel(*m, false, false, 0, "/nonexistent", listed).ExtTemp, lead + "(Lyon, Meteonorm 8.1)");
  EXPECT_EQ(PanelOf(*m).ExtTemp, lead + T("xxxUnavailable", {"Lyon.SIT"}));
  test::TTempFolder sites;
  std::ofstream((sites.Path() / "Lyon.SIT").string()) << "";
  EXPECT_EQ(MeteoDataPanel(*m, false, false, 0, sites.Path().string(), listed).ExtTemp,
            lead + T("xxxAvailable", {"Lyon.SIT"}));
}

TEST(MeteoFilePanel, TimeReferenceStepShiftsAndParameters) {
  auto m = PanelMeteo();
  m->PasAccum = 10;
  m->IsSourceUT = true;
  m->UTX = 2;
  m->HourShift = 1;
  m->TimeShiftImport = -30;
  m->SetMetOption(meoSynthetic, false);
  TMeteoDataPanel p = MeteoDataPanel(*m, false, true, 20, "/nonexistent");
  EXPECT_EQ(p.TimeStep, "10 " + T("Minutes"));
  EXPECT_EQ(p.TimeReference, T("UniversalTime")) << "universal time whatever the offset";
  EXPECT_TRUE(p.HrShiftImpVisible);
  EXPECT_TRUE(p.TShiftImpVisible);
  EXPECT_EQ(p.HrShiftImp, "1 h");
  EXPECT_EQ(p.TShiftImp, "-30 min");
  EXPECT_TRUE(p.TimeShiftVisible);
  EXPECT_EQ(p.TimeShift, "20 min (" + T("DefinedInXXFile", {".MET"}) + ")");
  EXPECT_EQ(p.BegHour, "01/01/90 00h00");
  m->IsSourceUT = false;
  EXPECT_EQ(PanelOf(*m).TimeReference, "UTC 2.0");

  // Ten parameter lines: the first eight are shown.
  for (int o : {meoGlobHorMeas, meoDiffHorMeas, meoDirectHorMeasured, meoDNIMeasured, meoPOAMeasured,
                meoDiffusefromModel, meoTAmbDefined, meoWindVelDefined})
    m->SetMetOption(o, true);
  m->InclSol = 30 * 0.017453292519943295;
  m->AlbedoSol = 0.2;
  p = PanelOf(*m);
  ASSERT_EQ(p.Params.size(), kMeteoPanelParamLines);
  EXPECT_EQ(p.Params[4], T("CollPlaneGlobal"));
  EXPECT_EQ(p.Params[5], T("Tilt_Short") + " 30°, " + T("Azimuth_Short") + " 0°, " + T("Albedo") + " 0.20");
  EXPECT_EQ(p.Params[7], T("AmbientTemper"));
}

}  // namespace
}  // namespace tarvik::ui
