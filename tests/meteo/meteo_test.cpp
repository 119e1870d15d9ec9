// The meteo object: options, dates, albedo, plane, copy and comparison, default file name.
#include <gtest/gtest.h>

#include "meteo/meteo.h"
#include "meteo_test_data.h"
#include "site/meteo_lists.h"
#include "common/temp_folder.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using meteo_test::AddHourly;
using meteo_test::SetGeneva;
using meteo_test::SetPeriod;

TEST(Meteo, NewObjectDefaults) {
  TMeteo m;
  EXPECT_EQ(m.ObjPVType, pvMeteo);
  EXPECT_EQ(m.GetOptFlags(), 0u);
  EXPECT_EQ(m.PasAccum, 60);
  EXPECT_TRUE(m.ReadData);
  EXPECT_TRUE(m.UsesPerez);
  EXPECT_EQ(m.OrientParams().fFieldType, ftHorizontal);
  EXPECT_EQ(m.ImportedOrient().fFieldType, ftHorizontal);
  EXPECT_DOUBLE_EQ(m.InclPlan, 0.5235987);
  EXPECT_DOUBLE_EQ(m.AlbedoSol, 0.2);
  for (int month = 1; month <= 12; ++month) EXPECT_EQ(m.AlbedoMon[month], -9999.0);
  EXPECT_TRUE(TDateIsDefault(m.DateDebF));
  EXPECT_EQ(m.SiteMet.GetParentObj(), &m);
  ASSERT_TRUE(m.VarMeteo);
  EXPECT_EQ(m.VarMeteo->Count(), 0);
}

TEST(Meteo, DebugTextNamesTheSiteOrItsAbsenceAndListsTheVariables) {
  TMeteo m;
  EXPECT_EQ(m.DisplayStr(1), "SiteMet NOT Assigned\r\n");
  SetGeneva(m.SiteMet);
  SetPeriod(m, TDate{90, 1, 1, 0, 0, 0}, TDate{90, 1, 1, 23, 0, 0});
  AddHourly(m, viGlobHor, [](int, const TDate&) { return 0.0; });
  const std::string site = m.DisplayStr(1);
  EXPECT_EQ(site.rfind("Site = Geneva (Switzerland)", 0), 0u) << site;
  EXPECT_EQ(site.find("GlobHor"), std::string::npos);
  const std::string both = m.DisplayStr(1 | 16);
  EXPECT_EQ(both.rfind(site, 0), 0u);
  EXPECT_NE(both.find("GlobHor"), std::string::npos) << both;
  EXPECT_EQ(m.DisplayStr(16).rfind("\r\nValues from ", 0), 0u) << m.DisplayStr(16);
}

TEST(Meteo, OptionMembers) {
  TMeteo m;
  m.AddOptFlags(MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoSynthetic}));
  m.SetTimeShiftUsed(true);
  EXPECT_TRUE(m.isGlobHorRenorm());  // a second name of member 0
  EXPECT_TRUE(m.GetTimeShiftUsed());
  EXPECT_EQ(m.MetOptSetStr(),
            "List of MetOptSet values = [meoGlobHorMeas, meoDiffHorMeas, meoSynthetic , meoTimeShiftUsed ,]");
  EXPECT_EQ(m.MetOptSetStr(MetOpt(meoSynthetic)), "List of MetOptSet values = [meoSynthetic ,]");
  m.SetMetOption(32, true);  // beyond the set: ignored
  EXPECT_FALSE(m.GetMetOption(32));
  m.RemOptFlags(MetOpt(meoSynthetic));
  EXPECT_FALSE(m.isSynthetic());
  // The legacy word carries members 0..10, 13, 15, 16, 17, 20, 22, 24 only.
  EXPECT_EQ(TMeteo::MetOptionToCalcul(MetOpts({meoGlobHorMeas, meoRenormSynth, meoDataMeasElim, meoTAmbMonthly,
                                                meoMeteonormDll})),
            0x1000001u);
  EXPECT_EQ(TMeteo::CalculToMetOption(0xFFFFFFFFu), kMetOptCalculMask);
  m.ClearOptions();
  EXPECT_EQ(m.GetOptFlags(), 0u);
}

TEST(Meteo, NormalBeamOnlyAndWind) {
  TMeteo m;
  m.AddOptFlags(MetOpt(meoDNIMeasured));
  EXPECT_TRUE(m.isNormalBeamOnly());
  m.AddOptFlags(MetOpt(meoDiffHorMeas));
  EXPECT_FALSE(m.isNormalBeamOnly());
  EXPECT_EQ(m.isWindDefined(), 0);
  m.SiteMet.SetSiteOption(lgoWindMDef, true);
  EXPECT_EQ(m.isWindDefined(), 1);
  SetPeriod(m, {90, 1, 1, 0, 0, 0}, {90, 1, 2, 23, 0, 0});
  AddHourly(m, viWindVel, [](int, const TDate&) { return 3.0; });
  EXPECT_EQ(m.isWindDefined(), 2);
  EXPECT_TRUE(m.Contains(viWindVel));
  EXPECT_FALSE(m.Contains(viGlobHor));
}

TEST(Meteo, SetLimDates) {
  TMeteo m;
  m.DateDebF = {90, 1, 1, 0, 0, 0};
  m.DateFinF = {90, 12, 31, 23, 0, 0};
  struct Case {
    TDate Beg, End;
    uint16_t Bits;
    TDate ExpBeg, ExpEnd;
  };
  const Case cases[] = {
      // A period wholly before the data: the data's own period.
      {{89, 1, 1, 0, 0, 0}, {89, 3, 31, 23, 0, 0}, 3, {90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}},
      {{90, 3, 1, 0, 0, 0}, {90, 3, 31, 23, 0, 0}, 0, {90, 3, 1, 0, 0, 0}, {90, 3, 31, 23, 0, 0}},
      {{89, 12, 1, 0, 0, 0}, {90, 3, 31, 23, 0, 0}, 1, {90, 1, 1, 0, 0, 0}, {90, 3, 31, 23, 0, 0}},
      {{90, 6, 1, 0, 0, 0}, {91, 3, 31, 23, 0, 0}, 2, {90, 6, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}},
  };
  for (const Case& c : cases) {
    TDate beg = c.Beg, end = c.End;
    EXPECT_EQ(m.SetLimDates(beg, end), c.Bits);
    EXPECT_EQ(beg, c.ExpBeg);
    EXPECT_EQ(end, c.ExpEnd);
  }
}

TEST(Meteo, FullYear) {
  struct Case {
    TDate Beg, End;
    uint16_t Bits;
  };
  const Case cases[] = {
      {{90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0}, 1},
      {{90, 3, 1, 0, 0, 0}, {91, 2, 28, 23, 0, 0}, 2},
      {{90, 1, 5, 0, 0, 0}, {90, 12, 30, 23, 0, 0}, 4},  // 360 days
      {{90, 2, 1, 0, 0, 0}, {90, 12, 30, 23, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    TMeteo m;
    m.DateDebF = c.Beg;
    m.DateFinF = c.End;
    EXPECT_EQ(m.isFullYear(), c.Bits);
  }
}

TEST(Meteo, ValidateAlbedo) {
  TMeteo m;
  m.AlbedoSol = 0.3;
  m.ValidateAlbedo();
  EXPECT_FALSE(m.IsAlbedoDef);
  for (int month = 1; month <= 12; ++month) EXPECT_DOUBLE_EQ(m.AlbedoMon[month], 0.3);
  TMeteo u;
  u.AlbedoSol = -9999.0;
  u.SiteMet.Albedo = 0.25;
  u.ValidateAlbedo();
  EXPECT_DOUBLE_EQ(u.AlbedoSol, 0.25);
  EXPECT_DOUBLE_EQ(u.AlbedoMon[7], 0.25);
  // Defined values stay.
  m.AlbedoMon[1] = 0.6;
  m.AlbedoSol = 0.1;
  m.ValidateAlbedo();
  EXPECT_DOUBLE_EQ(m.AlbedoMon[1], 0.6);
  EXPECT_DOUBLE_EQ(m.AlbedoMon[2], 0.3);
}

TEST(Meteo, SetOrientation) {
  TMeteo m;
  // The horizontal record of a new object becomes a fixed plane at the plane of GlobInc.
  EXPECT_TRUE(m.SetOrientation(false, false));
  EXPECT_EQ(m.OrientParams().fFieldType, ftFixedPlane);
  EXPECT_DOUBLE_EQ(m.OrientParams().InstTilt, m.InclPlan);
  EXPECT_FALSE(m.SetOrientation(false, false));
  // The measured plane: the plane of GlobInc follows it, albedo included, so that a second call changes nothing.
  m.InclSol = 0.7;
  m.AzimSol = -0.2;
  m.AlbedoSol = 0.35;
  EXPECT_TRUE(m.SetOrientation(true, false));
  EXPECT_DOUBLE_EQ(m.InclPlan, 0.7);
  EXPECT_DOUBLE_EQ(m.AzimPlan, -0.2);
  EXPECT_DOUBLE_EQ(m.SiteMet.Albedo, 0.35);
  EXPECT_FALSE(m.SetOrientation(true, false));
}

TEST(Meteo, CopyAndCompare) {
  TMeteo a;
  SetGeneva(a.SiteMet);
  a.SiteM = "Geneva";
  a.SourceM = "Meteonorm";
  a.TypeM = "TMY";
  a.AddOptFlags(MetOpts({meoGlobHorMeas, meoPOAMeasured}));
  SetPeriod(a, {90, 1, 1, 0, 0, 0}, {90, 1, 3, 23, 0, 0});
  AddHourly(a, viGlobHor, [](int h, const TDate&) { return 0.01 * (h % 24); });
  a.TimeShiftM[3] = 12;  // results of analyses are not copied
  a.UsesPerez = false;

  TMeteo b;
  b.CopyInst(a);
  EXPECT_EQ(b.IsEqual(a), 0u);
  EXPECT_EQ(b.SiteMet.GetParentObj(), &b);
  EXPECT_EQ(b.TimeShiftM[3], 0.0);
  EXPECT_TRUE(b.UsesPerez);
  ASSERT_TRUE(b.Contains(viGlobHor));

  struct Change {
    std::function<void(TMeteo&)> Apply;
    uint32_t Bit;
  };
  const Change changes[] = {
      {[](TMeteo& m) { m.SiteM = "Lausanne"; }, 1u << 1},
      {[](TMeteo& m) { m.NomFormat = "fmt.MEF"; }, 1u << 2},
      {[](TMeteo& m) { m.TimeShift = 10; }, 1u << 3},
      {[](TMeteo& m) { m.AlbedoMon[5] = 0.5; }, 1u << 4},
      {[](TMeteo& m) { m.SiteMet.Latitude += 0.1; }, 1u << 7},
      {[](TMeteo& m) { m.TMYMonthsM = "1990,1991"; }, 1u << 9},
  };
  for (const Change& c : changes) {
    TMeteo d;
    d.CopyInst(a);
    c.Apply(d);
    EXPECT_EQ(d.IsEqual(a), c.Bit);
  }
}

TEST(Meteo, DefaultFileName) {
  TMeteo m;
  SetGeneva(m.SiteMet);
  m.TypeM = "TMY";
  EXPECT_EQ(m.NomFDefault("MN81"), "Geneva_MN81_TMY.MET");
  m.AddOptFlags(MetOpt(meoSynthetic));
  EXPECT_EQ(m.NomFDefault("MN81"), "Geneva_MN81_SYN.MET");
  // A name with blanks (an airport station, a source of two words) gives a name without them.
  m.SiteMet.SiteName = "Greensboro Piedmont Triad";
  m.SiteMet.SourceValM = "NREL TMY3";
  EXPECT_EQ(m.NomFDefault(), "Greensboro_Piedmont_Triad_NREL_TMY3_SYN.MET");
  // An imported file's source text ends with its type already ("<source>, <type>"): the name says it once.
  m.RemOptFlags(MetOpt(meoSynthetic));
  m.SiteMet.SiteName = "Amsterdam";
  m.SiteMet.SourceValM = "Canada EPW, TMY";
  EXPECT_EQ(m.NomFDefault(), "Amsterdam_Canada_EPW_TMY.MET");
  m.SiteMet.SourceValM = "Meteonorm 8";
  EXPECT_EQ(m.NomFDefault(), "Amsterdam_Meteonorm_8_TMY.MET");
  // The source's short name: its text up to the first comma.
  m.SiteMet.SourceValM = "PVGIS-SARAH2, 2005-2020";
  EXPECT_EQ(m.NomFDefault(), "Amsterdam_PVGIS-SARAH2_TMY.MET");
  // The import dialog names its file from the source text as it reads it, blanks and all.
  EXPECT_EQ(m.NomFDefault("IWEC Data EPW hourly TMY"), "Amsterdam_IWEC_Data_EPW_hourly_TMY.MET");
}

TEST(Meteo, FactoryMakesMeteoObjects) {
  ASSERT_TRUE(RegisterMeteoClass());
  std::unique_ptr<TObjPV> obj;
  EXPECT_TRUE(CreateObjPVOfType(pvMeteo, obj).IsEmpty());
  ASSERT_NE(dynamic_cast<TMeteo*>(obj.get()), nullptr);
}

// The meteo list draws an old file's free comment as its site, source and type columns; a comment it does not
// recognise spans the three columns.
TEST(Meteo, TheListReadsAnOldFilesComment) {
  ASSERT_TRUE(RegisterMeteoClass());
  TListeMeteo l(nullptr, 0);
  const TMeteoItemLayout old = l.LayoutItem("Boston.MET;Boston, TMY2 NREL;;;", false);
  EXPECT_EQ(old.Texts[1], "Boston");
  EXPECT_EQ(old.Texts[2], "TMY2");
  EXPECT_EQ(old.Texts[3], "TMY");
  EXPECT_GT(old.Widths[2], 0);
  const TMeteoItemLayout other = l.LayoutItem("X.MET;Some comment;;;", false);
  EXPECT_EQ(other.Texts[1], "Some comment");
  EXPECT_EQ(other.Widths[2], -1);
}

// The meteo list's nearest file is one that passes the meteo check: a nearer file that reads but holds no global
// irradiance is passed over for a farther complete one.
TEST(Meteo, TheNearestMeteoFileIsOneThatPassesTheCheck) {
  ASSERT_TRUE(RegisterMeteoClass());
  const test::TTempFolder tmp;
  const TDate first{90, 6, 1, 0, 0, 0};
  auto complete = meteo_test::ConstantHourlyMeteo({{viGlobHor, 1.0f}, {viDiffHor, 0.4f}, {viT_Amb, 15.0f}}, 3, first, "Far");
  auto noGlobal = meteo_test::ConstantHourlyMeteo({{viT_Amb, 15.0f}}, 3, first, "Near");
  ASSERT_TRUE(complete->WriteObj("Far.MET", tmp.Dir()).HasNoFatalError());
  ASSERT_TRUE(noGlobal->WriteObj("Near.MET", tmp.Dir()).HasNoFatalError());
  struct TTwoFiles : TListeMeteo {
    TTwoFiles() : TListeMeteo(nullptr, 0) {}
    void Add(const std::string& aName, double aLatDeg) {
      auto e = std::make_unique<TFichDir>();
      e->NomF = aName;
      auto keys = std::make_unique<TSortObject>(this);
      keys->ObjPVType = pvMeteo;
      keys->LatitudeD = aLatDeg;
      keys->LongitudeD = 7;
      e->SortObj = std::move(keys);
      AddFichDir(std::move(e));
      NObjets = Count();
    }
  } list;
  list.Chemin = tmp.Dir();
  list.Add("Near.MET", 46.2);
  list.Add("Far.MET", 46.9);
  TGeoSite site;
  site.Latitude = 46.1 * 0.017453292519943295;
  site.Longitude = 7 * 0.017453292519943295;
  list.SetSitePrj(&site);
  EXPECT_FALSE(list.IsValidMeteo(1));
  EXPECT_TRUE(list.IsValidMeteo(2));
  double dist = 0;
  EXPECT_EQ(list.GetNearestMeteo(dist), 2);
}

}  // namespace
}  // namespace tarvik
