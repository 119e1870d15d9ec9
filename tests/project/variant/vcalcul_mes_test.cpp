// The measured-data variant: default comparisons, and the hour-by-hour series (filters, sums and means by period,
// the measured grid energy against the simulated one, both in the program's energy unit).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/environment/app_version.h"
#include "base/objects/obj_pv_types.h"
#include "common/temp_folder.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/core/runtime_env.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// Measured data of three days, 1 to 3 June 2023: the grid energy (2 a hour, in the unit of the simulated 1.8) and
// the ambient temperature.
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
      m.VarSimulByIdent(viE_Grid)->SetValHorSingle(h, 2.0);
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

// A new variant's file takes its project's name, with the kind's first extension.
TEST(MeasuredDataVariant, ANewVariantsFileIsNamedAfterItsProject) {
  auto projet = std::make_shared<TProjet>(false);
  projet->NomF = "Farm.PRJ";
  TVCalcul v(projet);
  EXPECT_EQ(v.NewNomF(), "Farm.VC0");
  TVCalculMes m(projet);
  EXPECT_EQ(m.NewNomF(), "Farm.CM0");
  EXPECT_EQ(m.NomF, "Farm.CM0");
}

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
  // Daily energy: 13 daylight hours on days 1 and 3, none on day 2; measured and simulated summed as they are.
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

// ---- Data elimination ----

// The special condition of a comparison, for the hour being simulated: the condition variable measured
// (TypeVarCond 1), simulated (2) or none (0 is then taken), against the bounds; a bound of magnitude up to 1e-9 is
// not applied.
TEST(MeasuredDataVariant, SpecialConditionOfTheHour) {
  struct Case {
    uint8_t type;
    double min, max;
    bool rejected;
  } const cases[] = {
      {2, 0.3, 0, false},   // simulated GlobHor 0.5 above the minimum
      {2, 0.6, 0, true},    // below it
      {2, 0, 0.4, true},    // above the maximum
      {2, 0, 0, false},     // no bound: never rejected
      {2, 1e-10, 1e-10, false},
      {1, 3.0, 0, true},    // measured E_Grid 2 below 3
      {1, 0, 1.0, true},    // above 1
      {0, 0.1, 0, true},    // no variable: 0 is below 0.1
      {0, -0.1, 0, false},
  };
  MeasuredVariant f;
  f.v.VarList->DateSim = TDate{23, 6, 1, 12, 0, 0};
  f.v.VarList->VarSimulByIdent(viGlobHor)->SetValHSim(0.5);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << int(k.type) << " " << k.min << " " << k.max);
    f.v.CompareMesList.clear();
    auto c = std::make_unique<TCompareMes>();
    c->VarIdentC = viE_Grid;
    c->TypeVarCond = k.type;
    c->VarIDCond = k.type == 1 ? viE_Grid : viGlobHor;
    c->CondMinMax = {k.min, k.max};
    f.v.CompareMesList.push_back(std::move(c));
    EXPECT_EQ(f.v.ElimCondSpeciale(1), k.rejected);
  }
  EXPECT_FALSE(f.v.ElimCondSpeciale(2)) << "no such comparison";
}

// The filters of a run that read the special condition and the measured data's flags: the hours the condition or
// a flag bit chosen by the comparison eliminates give no value.
TEST(MeasuredDataVariant, HoursEliminatedByConditionOrMeasuredFlags) {
  MeasuredVariant f;
  TVarSimul* flags = f.v.MeteoSimul->VarMeteo->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  ASSERT_TRUE(flags->IsValHorWordAssigned());
  // Hours 8:00 and 9:00 of day 1 flagged by the user (bit 0), 10:00 with bit 2.
  flags->SetFlags(9, 0, 1, vaHour);
  flags->SetFlags(10, 0, 1, vaHour);
  flags->SetFlags(11, 0, 4, vaHour);
  auto add = [&](uint32_t aConditions, double aMin) {
    auto c = std::make_unique<TCompareMes>();
    c->VarIdentC = viE_Grid;
    c->VarAccC = vaHour;
    c->Conditions = aConditions;
    c->VarIDCond = viGlobHor;
    c->CondMinMax = {aMin, 0};
    c->DatesC = {TDate{23, 6, 1, 0, 0, 0}, TDate{23, 6, 1, 23, 0, 0}};
    f.v.CompareMesList.push_back(std::move(c));
  };
  add(1u, 0);                          // daylight only: 13 hours of day 1
  add(1u | (1u << 25), 0);             // without the user's flagged hours: 11
  add(1u | (1u << 27), 0);             // without the hour of bit 2: 12
  add(1u | (1u << 26), 0);             // bit 1 set nowhere: 13
  add(1u | (1u << 23), 0.6);           // simulated GlobHor (0.5) below the minimum: none
  add(1u | (1u << 23), 0.4);           // above it: 13
  f.Run();
  EXPECT_EQ(f.v.CompareMes(1)->NValeurs, 13);
  EXPECT_EQ(f.v.CompareMes(2)->NValeurs, 11);
  EXPECT_EQ(f.v.CompareMes(2)->DateMes[2], (TDate{23, 6, 1, 10, 0, 0}));
  EXPECT_EQ(f.v.CompareMes(3)->NValeurs, 12);
  EXPECT_EQ(f.v.CompareMes(4)->NValeurs, 13);
  EXPECT_EQ(f.v.CompareMes(5)->NValeurs, 0);
  EXPECT_EQ(f.v.CompareMes(6)->NValeurs, 13);
}

// An hourly comparison of day 1 whose values carry eliminations: written into the flags variable its ElimMemC
// names, the day flag added where every hour of the day is eliminated, the owner marked as holding eliminated
// data; the other flags variable is left as it was.
TEST(MeasuredDataVariant, ComparisonFlagsMemorisedWhereChosen) {
  for (uint8_t memorised : {uint8_t{2}, uint8_t{3}}) {
    SCOPED_TRACE(int(memorised));
    MeasuredVariant f;
    TVarSimul* measured = f.v.MeteoSimul->VarMeteo->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
    TVarSimul* own = f.v.VarList->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
    auto c = std::make_unique<TCompareMes>();
    c->VarIdentC = viE_Grid;
    c->VarAccC = vaHour;
    c->ElimMemC = memorised;
    // Day 1 whole, eliminated by a condition (bit 2); two hours of day 2, only the first eliminated (bit 4).
    for (int h = 0; h < 24; ++h) c->AddValue(TDate{23, 6, 1, uint8_t(h), 0, 4}, 1, 1);
    c->AddValue(TDate{23, 6, 2, 5, 0, 0x10}, 1, 1);
    c->AddValue(TDate{23, 6, 2, 6, 0, 0}, 1, 1);
    f.v.CompareMesList.push_back(std::move(c));
    f.v.TransferElim_CompareMes_VarList(1, 0);
    TVarSimul* target = memorised == 2 ? own : measured;
    TVarSimul* other = memorised == 2 ? measured : own;
    EXPECT_EQ(target->GetFlags(1, 2, vaHour), 4 | 8);
    EXPECT_EQ(target->GetFlags(24, 2, vaHour), 4 | 8);
    EXPECT_EQ(target->GetFlags(24 + 6, 2, vaHour), 0x10);
    EXPECT_EQ(target->GetFlags(24 + 7, 2, vaHour), 0);
    EXPECT_EQ(target->GetFlags(1, 2, vaDay), 8) << "day words rebuilt";
    EXPECT_EQ(other->ORFlags(vaHour), 0);
    for (const TDate& d : f.v.CompareMes(1)->DateMes) EXPECT_EQ(d.Second, 0) << "flags moved out of the values";
    EXPECT_EQ(f.v.GetModifBit(5), memorised == 2);
    EXPECT_EQ(f.v.MeteoSimul->GetModifBit(5), memorised == 3);
  }
}

// Before drawing, a comparison's values take the variant's flags: the hour's word for an hourly comparison, the
// day's word for a daily one.
TEST(MeasuredDataVariant, ComparisonValuesTakeTheVariantsFlags) {
  MeasuredVariant f;
  TVarSimul* own = f.v.VarList->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  own->SetFlags(24 + 11, 0, 0x20, vaHour);  // 2 June 10:00
  for (int h = 1; h <= 24; ++h) own->SetFlags(48 + h, 0, 1, vaHour);  // 3 June, every hour by the user
  own->SetFlagsDays();
  auto hourly = std::make_unique<TCompareMes>();
  hourly->VarAccC = vaHour;
  hourly->AddValue(TDate{23, 6, 2, 9, 0, 0x80}, 1, 1);
  hourly->AddValue(TDate{23, 6, 2, 10, 0, 0}, 1, 1);
  auto daily = std::make_unique<TCompareMes>();
  daily->VarAccC = vaDay;
  daily->AddValue(TDate{23, 6, 2, 0, 0, 0}, 1, 1);
  daily->AddValue(TDate{23, 6, 3, 0, 0, 0}, 1, 1);
  f.v.CompareMesList.push_back(std::move(hourly));
  f.v.CompareMesList.push_back(std::move(daily));
  f.v.TransferElim_DataMes_VCalcul_CompareMes(1);
  f.v.TransferElim_DataMes_VCalcul_CompareMes(2);
  EXPECT_EQ(f.v.CompareMes(1)->DateMes[0].Second, 0) << "a flag the variant does not hold is cleared";
  EXPECT_EQ(f.v.CompareMes(1)->DateMes[1].Second, 0x20);
  EXPECT_EQ(f.v.CompareMes(2)->DateMes[0].Second, 0);
  EXPECT_EQ(f.v.CompareMes(2)->DateMes[1].Second, 2) << "every hour of the day eliminated by the user";
}

// Eliminations made on the measured data reach the variant's own flags: hour words and day words are or-ed into
// the variant's (its own eliminations stay); with either flags variable missing nothing changes.
TEST(MeasuredDataVariant, MeasuredFlagsMergedIntoTheVariants) {
  struct Case {
    bool measured, own;
  } const cases[] = {{true, true}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.measured << c.own);
    MeasuredVariant f;
    TVarSimul* measured = c.measured ? f.v.MeteoSimul->VarMeteo->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord)
                                     : nullptr;
    TVarSimul* own = c.own ? f.v.VarList->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord) : nullptr;
    if (measured != nullptr) {
      measured->SetFlags(5, 0, 0x01, vaHour);                                   // 1 June 4:00 by the user
      measured->SetFlags(6, 0, 0x10, vaHour);                                   // 5:00 by a threshold
      for (int h = 1; h <= 24; ++h) measured->SetFlags(48 + h, 0, 1, vaHour);  // 3 June, every hour
      measured->SetFlagsDays();
    }
    if (own != nullptr) {
      own->SetFlags(5, 0, 0x04, vaHour);
      own->SetFlagsDays();
    }
    {
      // In debug mode the developer log tells both flags variables and the list.
      const bool debug = RuntimeEnv().Debug;
      RuntimeEnv().Debug = true;
      test::TTempFolder logDir;
      SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
      f.v.TransferElim_DataMes_VCalcul();
      std::stringstream log;
      log << std::ifstream(GlobalLogFileName()).rdbuf();
      CloseGlobalLog();
      RuntimeEnv().Debug = debug;
      const std::string text = log.str();
      EXPECT_EQ(text.find("DataMesFlags.DisplayStr = ") != std::string::npos, c.measured) << text;
      EXPECT_EQ(text.find("VarList[viFlags].DisplayStr = ") != std::string::npos, c.own) << text;
      EXPECT_NE(text.find("VarList = "), std::string::npos) << text;
      EXPECT_NE(text.find(" Count = "), std::string::npos) << text;
    }
    if (own == nullptr) {
      EXPECT_EQ(measured->GetFlags(5, 2, vaHour), 0x01) << "the measured data are not changed";
      continue;
    }
    const bool merged = measured != nullptr;
    EXPECT_EQ(own->GetFlags(5, 2, vaHour), merged ? 0x05 : 0x04);
    EXPECT_EQ(own->GetFlags(6, 2, vaHour), merged ? 0x10 : 0);
    EXPECT_EQ(own->GetFlags(7, 2, vaHour), 0);
    EXPECT_EQ(own->GetFlags(3, 2, vaDay), merged ? 2 : 0) << "the day of the user's hours";
    EXPECT_EQ(own->GetFlags(2, 2, vaDay), 0);
  }
}

// A new series (or a new set of comparisons from the dialog): the series and their elimination settings go, the
// definitions stay; clearing all leaves no comparison.
TEST(MeasuredDataVariant, ComparisonSeriesClearedOrAllRemoved) {
  MeasuredVariant f;
  for (tVarAcc acc : {vaHour, vaDay}) {
    auto c = std::make_unique<TCompareMes>();
    c->Comment = "Grid energy";
    c->VarIdentC = viE_Grid;
    c->VarAccC = acc;
    c->Conditions = 5;
    c->CondMinMax = {0.1, 0.9};
    c->DatesC = {TDate{23, 6, 1, 0, 0, 0}, TDate{23, 6, 3, 0, 0, 0}};
    c->Calcul = 3;
    c->MaskElimC = 0x05;
    c->ElimAffC = 1;
    c->ElimMemC = 2;
    c->ElimMinC = {0.5, 0.6};
    c->ElimMaxC = {1.5, 1.6};
    c->ElimSeuilC = {0.2, 0.3};
    c->AddValue(TDate{23, 6, 1, 10, 0, 0}, 2.0, 1.8);
    c->AddValue(TDate{23, 6, 1, 11, 0, 0}, 2.0, 1.8);
    f.v.CompareMesList.push_back(std::move(c));
  }
  f.v.CompareMesClearData();
  ASSERT_EQ(f.v.CompareMesList.size(), 2u);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    const TCompareMes& c = *f.v.CompareMes(i);
    EXPECT_EQ(c.NValeurs, 0);
    EXPECT_TRUE(c.DateMes.empty() && c.ValMes.empty() && c.ValSimul.empty());
    EXPECT_EQ(c.Calcul, 0u);
    EXPECT_EQ(c.MaskElimC, 0);
    EXPECT_EQ(c.ElimAffC, 2);
    EXPECT_EQ(c.ElimMemC, 3);
    for (const auto* pair : {&c.ElimMinC, &c.ElimMaxC, &c.ElimSeuilC}) EXPECT_EQ(*pair, (std::array<double, 2>{0, 0}));
    EXPECT_EQ(c.Comment, "Grid energy");
    EXPECT_EQ(c.VarIdentC, viE_Grid);
    EXPECT_EQ(c.Conditions, 5u);
    EXPECT_EQ(c.CondMinMax, (std::array<double, 2>{0.1, 0.9}));
    EXPECT_EQ(c.DatesC[1], (TDate{23, 6, 3, 0, 0, 0}));
  }
  EXPECT_EQ(f.v.CompareMes(2)->VarAccC, vaDay);
  f.v.CompareMesClearAll();
  EXPECT_TRUE(f.v.CompareMesList.empty());
  EXPECT_EQ(f.v.CompareMes(1), nullptr);
}

// Discarding the results of a measured-data variant empties its series and keeps its measured data and their site
// (not replaced by the project's meteo data and site as for a plain variant).
TEST(MeasuredDataVariant, ResultsDiscardedMeasuredDataKept) {
  MeasuredVariant f;
  f.v.MeteoSimul->SiteMet.Latitude = 0.8;
  f.v.OnLoadDataMeas();
  auto projectMeteo = std::make_unique<TMeteo>();
  projectMeteo->DateDebF = TDate{90, 1, 1, 0, 0, 0};
  projectMeteo->DateFinF = TDate{90, 12, 31, 23, 0, 0};
  f.v.Projet->MeteoPrj = std::move(projectMeteo);
  f.v.Projet->SitePrj.Latitude = 0.2;
  f.v.DefaultCompareMes();
  for (auto& c : f.v.CompareMesList) dynamic_cast<TCompareMes&>(*c).Conditions = 1;
  f.Run();
  ASSERT_GT(f.v.CompareMes(1)->NValeurs, 0);
  f.v.RAZSimul();
  EXPECT_EQ(f.v.CompareMes(1)->NValeurs, 0);
  EXPECT_TRUE(f.v.CompareMes(1)->DateMes.empty());
  EXPECT_EQ(f.v.CompareMes(1)->VarIdentC, viE_Grid) << "definitions kept";
  ASSERT_TRUE(f.v.MeteoSimul->VarMeteo);
  EXPECT_TRUE(f.v.MeteoSimul->VarMeteo->Contains(viE_Grid));
  EXPECT_EQ(f.v.MeteoSimul->DateDebF, (TDate{23, 6, 1, 0, 0, 0}));
  EXPECT_NEAR(f.v.SiteSimul->Latitude, 0.8, 1e-12);
}

// Files of 3.3.9 and older kept the flags of the values in the older layout (bit 3 then meant what bit 4 means
// now): converted, and memorised in the variant's flags variable.
TEST(MeasuredDataVariant, OlderFileFlagsInThePresentLayout) {
  MeasuredVariant f;
  auto c = std::make_unique<TCompareMes>();
  c->VarIdentC = viE_Grid;
  c->VarAccC = vaHour;
  c->ElimMemC = 3;
  c->AddValue(TDate{23, 6, 1, 10, 0, 0x08}, 1, 1);
  c->AddValue(TDate{23, 6, 1, 11, 0, 0x01}, 1, 1);  // bits 0 to 2 stay
  f.v.CompareMesList.push_back(std::move(c));
  // Without a flags variable in the variant the values keep their converted flags.
  f.v.OldFlagsToVariant();
  EXPECT_EQ(f.v.CompareMes(1)->ElimMemC, 2);
  EXPECT_EQ(f.v.CompareMes(1)->DateMes[0].Second, 0x10);
  EXPECT_EQ(f.v.CompareMes(1)->DateMes[1].Second, 0x01);
  // With one, they go into it.
  TVarSimul* own = f.v.VarList->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  f.v.CompareMes(1)->DateMes[0].Second = 0x08;
  f.v.OldFlagsToVariant();
  EXPECT_EQ(own->GetFlags(11, 2, vaHour), 0x10);
  EXPECT_EQ(own->GetFlags(12, 2, vaHour), 0x01);
  EXPECT_EQ(f.v.CompareMes(1)->DateMes[0].Second, 0);
  EXPECT_TRUE(f.v.GetModifBit(5));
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

TEST_F(MeasuredDataFile, LoadedByNameAsAMeasuredDataVariant) {
  test::TTempFolder dir;
  auto prj = std::make_shared<TProjet>(false);
  prj->NomF = "Plant.PRJ";
  prj->CheminS = dir.Dir();
  std::ofstream(dir.File("Plant.CM0"), std::ios::binary) << VariantText("Plant.DAM");
  for (const char* name : {"CM0", "Plant.CM0"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TVCalcul> loaded;
    const tErrorRec rec = TVCalcul::LoadVariant(name, prj, loaded);
    EXPECT_FALSE(rec.HasErrorOrWarning()) << rec.EMessage;
    auto* mes = dynamic_cast<TVCalculMes*>(loaded.get());
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(mes->NomDataMes, "Plant.DAM");
    ASSERT_TRUE(mes->MeteoSimul && mes->MeteoSimul->VarMeteo);
    EXPECT_TRUE(mes->MeteoSimul->VarMeteo->Contains(viE_Grid));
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
