// The measured-data variant: default comparisons, and the hour-by-hour series (filters, sums and means by period,
// the measured grid energy in kWh against the simulated one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/environment/app_version.h"
#include "base/objects/obj_pv_types.h"
#include "common/temp_folder.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul_mes.h"
#include "simulation/variables/var_simul.h"
#include "simulation/variables/var_simul_list.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/core/runtime_env.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// Measured data of three days, 1 to 3 June 2023: the grid energy (MWh an hour) and the ambient temperature.
struct MeasuredVariant {
  MeasuredVariant() : v(std::make_shared<TProjet>(false)) {
    v.MeteoSimul->DateDebF = TDate{23, 6, 1, 0, 0, 0};
    v.MeteoSimul->DateFinF = TDate{23, 6, 3, 23, 0, 0};
    v.MeteoSimul->NewVarMeteo();
    TVarSimulList& m = *v.MeteoSimul->VarMeteo;
    m.DateBeg = v.MeteoSimul->DateDebF;
    m.DateEnd = v.MeteoSimul->DateFinF;
    m.CreateAndAddVarSimul(viE_Grid, vaHour, vsMeas, smSingle);
    m.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= 72; ++h) {
      m.VarSimulByIdent(viE_Grid)->SetValHorSingle(h, 0.002);  // 2 kWh
      m.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, 10 + (h - 1) % 24);
    }
    v.OnLoadDataMeas();
    for (TVarIdent id : {viGlobHor, viE_Grid, viT_Amb}) v.VarList->CreateAndAddVarSimul(id, vaHour, vsShow, smSingle);
  }
  // Runs the three days: daylight (GlobHor above the threshold) from 6:00 to 18:00 except on day 2.
  void Run() {
    v.VerifCompareMes();
    v.CompareMesInit();
    TDate d = TDate{23, 6, 1, 0, 0, 0};
    for (int h = 0; h < 72; ++h) {
      v.VarList->DateSim = d;
      const bool light = d.Day != 2 && d.Hour >= 6 && d.Hour <= 18;
      v.VarList->VarSimulByIdent(viGlobHor)->SetValHSim(light ? 0.5 : 0.0);
      v.VarList->VarSimulByIdent(viE_Grid)->SetValHSim(1.8);
      v.VarList->VarSimulByIdent(viT_Amb)->SetValHSim(20.0);
      v.CompareMesAccum();
      TDateAddHours(d, 1);
    }
    v.CompareMesMoyennes();
  }
  TVCalculMes v;
};

TEST(MeasuredDataVariant, DefaultComparisonsOfTheMeasuredVariables) {
  MeasuredVariant f;
  f.v.DefaultCompareMes();
  // The grid energy (from viGlobInc on) gets an hourly and a daily comparison; the ambient temperature none.
  ASSERT_EQ(f.v.CompareMesList.size(), 2u);
  EXPECT_EQ(f.v.CompareMes(1)->VarAccC, vaHour);
  EXPECT_EQ(f.v.CompareMes(2)->VarAccC, vaDay);
  EXPECT_EQ(f.v.CompareMes(2)->Conditions, 5u);
  EXPECT_EQ(f.v.NoCompareMes, 2) << "the daily one";
  EXPECT_EQ(f.v.CompareMes(3), nullptr);
}

TEST(MeasuredDataVariant, SeriesBuiltHourByHour) {
  MeasuredVariant f;
  auto add = [&](TVarIdent id, tVarAcc acc) {
    auto c = std::make_unique<TCompareMes>();
    c->VarIdentC = id;
    c->VarAccC = acc;
    c->DatesC = {TDate{23, 6, 1, 12, 0, 0}, TDate{23, 6, 3, 0, 0, 0}};  // whole days count
    f.v.CompareMesList.push_back(std::move(c));
  };
  add(viE_Grid, vaDay);
  add(viE_Grid, vaHour);
  add(viT_Amb, vaDay);
  f.Run();
  // Daily energy: 13 daylight hours on days 1 and 3, none on day 2; measured MWh become kWh.
  const TCompareMes& day = *f.v.CompareMes(1);
  ASSERT_EQ(day.NValeurs, 2);
  EXPECT_EQ(day.DateMes[0], (TDate{23, 6, 1, 0, 0, 0}));
  EXPECT_EQ(day.DateMes[1], (TDate{23, 6, 3, 0, 0, 0}));
  EXPECT_NEAR(day.ValMes[0], 13 * 2.0, 1e-4);
  EXPECT_NEAR(day.ValSimul[1], 13 * 1.8, 1e-4);
  // Hourly: one value per accepted hour.
  const TCompareMes& hour = *f.v.CompareMes(2);
  EXPECT_EQ(hour.NValeurs, 26);
  EXPECT_EQ(hour.DateMes[0], (TDate{23, 6, 1, 6, 0, 0}));
  EXPECT_NEAR(hour.ValMes[0], 2.0, 1e-4);
  // Daily temperature: the mean of the accepted hours (10 + 6 .. 10 + 18 on day 1).
  const TCompareMes& temp = *f.v.CompareMes(3);
  ASSERT_EQ(temp.NValeurs, 2);
  EXPECT_NEAR(temp.ValMes[0], 22.0, 1e-4);
  EXPECT_NEAR(temp.ValSimul[0], 20.0, 1e-4);
}

TEST(MeasuredDataVariant, ComparisonsStoredWithTheVariant) {
  // Written and read as the program does, with its own version.
  struct VersionScope {
    VersionScope() { SetRuntimeVersion(kAppVersion); }
    ~VersionScope() { SetRuntimeVersion(saved); }
    TVersion saved = RuntimeVersion();
  } version;
  MeasuredVariant f;
  f.v.NomDataMes = "Plant_2023.DAM";
  f.v.DefaultCompareMes();
  auto out = TDOSStr::FromString("", dosCreate);
  f.v.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("DataMeasFileName=Plant_2023.DAM"), std::string::npos);
  EXPECT_EQ(text.find("PVObject_MeteoSimul"), std::string::npos) << "measured data live in their own file";
  TVCalculMes back(std::make_shared<TProjet>(false));
  auto in = TDOSStr::FromString(text);
  const tErrorRec rec = back.Read(*in);
  // No folder holds the measured data here: reported, and the variant is read all the same.
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound) << rec.EMessage << " / " << rec.EContext;
  EXPECT_TRUE(back.GetFileImage());
  EXPECT_EQ(back.NomDataMes, "Plant_2023.DAM");
  ASSERT_EQ(back.CompareMesList.size(), 2u);
  EXPECT_EQ(back.CompareMes(2)->VarAccC, vaDay);
  // A plain variant's inputs come in; the measured-data variant keeps its name, period and comparisons.
  TVCalcul plain(std::make_shared<TProjet>(false));
  plain.Comment = "Design";
  back.NomF = "Plant.CM0";
  back.CopyInst(plain);
  EXPECT_EQ(back.ObjPVType, pvVCalculMes);
  EXPECT_EQ(back.NomF, "Plant.CM0");
  EXPECT_EQ(back.CompareMesList.size(), 2u);
}

// Measured data of two days in the measured data's folder of a workspace of its own.
class MeasuredDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRuntimeVersion(kAppVersion);
    fSavedRoot = ObjPVTypeDataRoot();
    SetObjPVTypeDataRoot(fFolder.Dir());
    std::filesystem::create_directories(ObjPVTypeDir(pvDataMeas));
    TDataMes d;
    d.Comment = "Plant June";
    d.DateDebF = {19, 6, 1, 0, 0, 0};
    d.DateFinF = {19, 6, 2, 23, 0, 0};
    d.SystemType = stGrid;
    d.NewVarMeteo();
    d.VarMeteo->DateBeg = d.DateDebF;
    d.VarMeteo->DateEnd = d.DateFinF;
    TVarSimul* g = d.VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
    TVarSimul* e = d.VarMeteo->CreateAndAddVarSimul(viE_Grid, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= 48; ++h) {
      g->SetValHorSingle(h, 1.0);
      e->SetValHorSingle(h, 0.002);
    }
    d.VarMeteo->AccumValuesFromHours();
    auto out = TDOSStr::FromString("", dosCreate);
    d.Write(*out);
    std::ofstream(ObjPVTypeDir(pvDataMeas) + "Plant.DAM", std::ios::binary) << out->Text();
  }
  void TearDown() override {
    SetObjPVTypeDataRoot(fSavedRoot);
    SetRuntimeVersion(fSavedVersion);
  }
  // A measured-data variant file naming aName as its measured data.
  std::string VariantText(const std::string& aName) {
    TVCalculMes v(std::make_shared<TProjet>(false));
    v.NomDataMes = aName;
    auto out = TDOSStr::FromString("", dosCreate);
    v.Write(*out);
    return out->Text();
  }
  tErrorRec Read(const std::string& aName, TVCalculMes& v) {
    auto in = TDOSStr::FromString(VariantText(aName));
    return v.Read(*in);
  }
  test::TTempFolder fFolder;
  std::string fSavedRoot;
  TVersion fSavedVersion = RuntimeVersion();
};

TEST_F(MeasuredDataFile, ReadFromTheMeasuredDataFolder) {
  // A bare name, and names that carry a folder: only the bare name counts, in the measured data's folder.
  for (const char* name : {"Plant.DAM", "../../Plant.DAM", "/etc/Plant.DAM", "..\\Plant.DAM"}) {
    SCOPED_TRACE(name);
    TVCalculMes v(std::make_shared<TProjet>(false));
    const tErrorRec rec = Read(name, v);
    EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
    ASSERT_TRUE(v.MeteoSimul && v.MeteoSimul->VarMeteo);
    EXPECT_TRUE(v.MeteoSimul->VarMeteo->Contains(viE_Grid));
    // The variant takes the measured period.
    EXPECT_EQ(v.DateDebS, (TDate{19, 6, 1, 0, 0, 0}));
    EXPECT_EQ(v.DateFinS, (TDate{19, 6, 2, 23, 0, 0}));
  }
}

TEST_F(MeasuredDataFile, MissingOrUnreadableDataReported) {
  {
    TVCalculMes v(std::make_shared<TProjet>(false));
    const tErrorRec rec = Read("Other.DAM", v);
    EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
    EXPECT_EQ(rec.EMessage, T("DataFileXXNotfoundInDirectory", {"\"Other.DAM\""}));
    EXPECT_NE(rec.EContext.find("Simulation-Measured data Comparison version"), std::string::npos);
    EXPECT_TRUE(v.GetFileImage());
  }
  {
    std::ofstream(ObjPVTypeDir(pvDataMeas) + "Broken.DAM", std::ios::binary) << "PVObject_=pvDataMeas\r\n  Version=";
    TVCalculMes v(std::make_shared<TProjet>(false));
    const tErrorRec rec = Read("Broken.DAM", v);
    if (rec.HasErrorOrWarning()) {
      EXPECT_EQ(rec.EMessage.rfind(T("ErrorWhileReadingXX", {"\"Broken.DAM\""}) + " : \r\n", 0), 0u) << rec.EMessage;
    }
    EXPECT_TRUE(v.GetFileImage());
  }
}

}  // namespace
}  // namespace tarvik
