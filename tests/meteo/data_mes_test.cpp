#include "meteo/data_mes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string WriteText(TObjPV& f) {
  SetRuntimeVersion(TVersion(7, 4, 0));  // files of older versions are read with their legacy rules
  auto s = TDOSStr::FromString("", dosCreate);
  f.Write(*s);
  return s->TakeText();
}

// A measured-data format whose checks pass but for the measured system variables.
void SetMeasured(TDataMesFormat& f) {
  f.NomF = "Plant.DAF";
  f.Comment = "Plant measurements";
  f.DatesMode = dmReadOnFile;
  f.DateFmtType = dfYY_MM_DD_hh;
  for (int i = 1; i <= 4; ++i) f.NoFieldDate[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 5, 1.0, uiW_m2);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 6, 1.0, uiDegC);
}

TEST(DataMesFormat, NewFormat) {
  TDataMesFormat f;
  EXPECT_EQ(f.ObjPVType, pvDataMeasFmt);
  EXPECT_EQ(f.NomF, "New.DAF");
  EXPECT_EQ(f.SystemType, stGrid);
  EXPECT_EQ(f.AccumType, vaHour);
  EXPECT_FALSE(f.Comment.empty());
}

TEST(DataMesFormat, RoundTrip) {
  TDataMesFormat f;
  SetMeasured(f);
  f.AddVarAscii(viEOutInv, tUnitVarType::vtEnergy, 7, 1.0, uiNone);
  f.SystemType = stBattery;
  f.AccumType = vaDay;
  const std::string text = WriteText(f);
  TDataMesFormat g;
  auto s = TDOSStr::FromString(text);
  const tErrorRec rec = g.Read(*s);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(g.ObjPVType, pvDataMeasFmt);
  EXPECT_EQ(g.SystemType, stBattery);
  EXPECT_EQ(g.AccumType, vaDay);
  EXPECT_EQ(g.IsEqual(f), 0u) << text;
  // Read as a meteo format it is refused (another kind).
  TMeteoFormat m;
  auto s2 = TDOSStr::FromString(text);
  EXPECT_TRUE(m.Read(*s2).HasFatalError());
}

TEST(DataMesFormat, CheckNeedsASystemVariable) {
  TDataMesFormat f;
  SetMeasured(f);
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_NotDataMeas);
  f.AddVarAscii(viEOutInv, tUnitVarType::vtEnergy, 7);
  EXPECT_EQ(f.VerifFields(0).ErrCode, ecNone);
  // A warning of the base checks gives way; a fatal error stays.
  f.DeleteVarAscII(viEOutInv);
  f.AddVarAscii(viGlPMeas, tUnitVarType::vtIrrad, 8);
  f.InclSolMF = 30 * 0.01745329;
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_NotDataMeas);
  f.InclSolMF = 0;
  EXPECT_EQ(f.VerifFields(0).ErrCode, efMET_SolarOrientNotDef);
}

TEST(DataMesFormat, OldUntaggedFormatsAreRefused) {
  TDataMesFormat f;
  auto s = TDOSStr::FromString("pvDataMeasFmt;Old plant\r\nVersion=3.39;Flags=$0;0;0\r\n");
  const tErrorRec rec = f.Read(*s);
  EXPECT_EQ(rec.ErrCode, efIMP_UnrecognisedFile);
}

TEST(DataMes, NewObject) {
  TDataMes d;
  EXPECT_EQ(d.ObjPVType, pvDataMeas);
  EXPECT_EQ(d.NomF, "New_ComparisonData.DAM");
}

// Two days of measured global irradiance and inverter output, written and read back; the file had no flags
// variable and gets one on reading.
TEST(DataMes, TinyFileRoundTrip) {
  TDataMes d;
  d.Comment = "Plant June";
  d.SiteMet.SiteName = "Plant";
  d.SiteMet.Latitude = 0.8;
  d.SiteMet.Longitude = 0.1;
  d.DateDebF = {19, 6, 1, 0, 0, 0};
  d.DateFinF = {19, 6, 2, 23, 0, 0};
  d.SystemType = stGrid;
  d.NewVarMeteo();
  TVarSimul* g = d.VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  TVarSimul* e = d.VarMeteo->CreateAndAddVarSimul(viEOutInv, vaHour, vsMeas, smSingle);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(g->IsValHorSingleAssigned());
  for (int h = 1; h <= 48; ++h) {
    const int hod = (h - 1) % 24;
    const double sun = (hod >= 6 && hod <= 18) ? 3.6 * (1.0 - std::abs(hod - 12) / 7.0) : 0.0;  // MJ/m2
    g->SetValHorSingle(h, sun);
    e->SetValHorSingle(h, 10.0 * sun);
  }
  d.VarMeteo->AccumValuesFromHours();
  ASSERT_FALSE(d.VarMeteo->Contains(viFlags));
  const std::string text = WriteText(d);
  EXPECT_NE(text.find("PVObject_=pvDataMeas"), std::string::npos);

  TDataMes r;
  auto s = TDOSStr::FromString(text);
  const tErrorRec rec = r.Read(*s);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(r.ObjPVType, pvDataMeas);
  EXPECT_EQ(r.SystemType, stGrid);
  ASSERT_TRUE(r.VarMeteo);
  EXPECT_TRUE(r.VarMeteo->Contains(viFlags));
  ASSERT_TRUE(r.VarMeteo->Contains(viEOutInv));
  // Noon of the first day: 3.6 MJ/m2 and 36 MJ (stored compactly: within a thousandth of the range).
  EXPECT_NEAR(r.VarMeteo->ValueN(viGlobHor, 13, vaHour, uiNone, 1.0), 3.6, 0.01);
  EXPECT_NEAR(r.VarMeteo->ValueN(viEOutInv, 13, vaHour, uiNone, 1.0), 36.0, 0.1);
  EXPECT_NEAR(r.VarMeteo->ValueN(viEOutInv, 4, vaHour, uiNone, 1.0), 0.0, 0.1);
}

// An untagged measured-data file of version 3.3.8 with the given flags, period and records.
std::string OldDamText(const std::string& flags, const std::string& period, const std::string& records) {
  std::string t = "pvDataMeas;Plant\r\nVersion=3.38;Flags=$" + flags + ";0;0\r\n";
  t += "plant.dat;;01/01/80 00:00\r\n0;60;" + period + "\r\n";
  t += "PVObject_=pvSite\r\n  Version=3.3.8\r\n  Flags=$00000000\r\n  SiteName=Geneva\r\n"
       "  Latitude=46.200\r\n  Longitude=6.150\r\n  Altitude=400\r\n  TimeZone=1.00\r\nEnd of PVObject pvSite\r\n";
  // The embedded format.
  t += "pvDataMeasFmt;Plant format\r\nVersion=5.92;Flags=$00000000;0;0\r\n";
  for (int b : {1, 60, 0, 2, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1, 59, 0, 0, 0})
    t.push_back(static_cast<char>(b));
  t += "/\r\n0;0;0;0;2;Grid;Hour;None\r\nGlobHor;Irrad;1;0;0;1.0\r\nEOutInv;Energy;2;0;0;1.0\r\n0\r\n";
  for (double r : {0.0, 0.0, 0.2}) {
    uint8_t b[6];
    DoubleToReal48(r, b);
    t.append(reinterpret_cast<const char*>(b), 6);
  }
  t += "/\r\n";
  t += records;
  return t;
}

// An untagged measured-data file of version 3.3.8: the meteo header and the site, then its own format (here of
// a later untagged layout), then one ';' record per hour. Unreadable and "N/A" values are flagged missing and
// never enter the sums (formerly they were stored as -9999, scaled as irradiances to -9.999).
TEST(DataMes, OldUntaggedRecords) {
  // The records: global horizontal (W/m2 over the hour) and inverter output.
  const std::string t = OldDamText("00000041", "01/06/90 00:00;01/06/90 05:00",
                                   "800;5.5\r\nN/A;6.0\r\nabc;7.0\r\n100;8.0\r\n0;0\r\n0;0\r\n");
  TDataMes d;
  auto in = TDOSStr::FromBytes(t);
  const tErrorRec rec = d.Read(*in);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  ASSERT_TRUE(d.VarMeteo);
  ASSERT_NE(d.MeteoFormat, nullptr);
  EXPECT_EQ(d.MeteoFormat->ObjPVType, pvDataMeasFmt);
  ASSERT_TRUE(d.VarMeteo->Contains(viGlobHor));
  ASSERT_TRUE(d.VarMeteo->Contains(viEOutInv));
  TVarSimul* flags = d.VarMeteo->VarSimulByIdent(viFlags);
  ASSERT_NE(flags, nullptr);
  EXPECT_NEAR(d.VarMeteo->ValueN(viGlobHor, 1, vaHour, uiNone, 1.0), 0.8, 1e-3);
  EXPECT_NEAR(d.VarMeteo->ValueN(viEOutInv, 3, vaHour, uiNone, 1.0), 7.0, 1e-2);
  EXPECT_EQ(flags->GetFlags(2, 0, vaHour) & kFlagMissing, kFlagMissing);
  EXPECT_EQ(flags->GetFlags(3, 0, vaHour) & kFlagMissing, kFlagMissing);
  EXPECT_EQ(flags->GetFlags(4, 0, vaHour) & kFlagMissing, 0);
  // The day's sum holds only the values read: 0.8 + 0.1 MJ/m2.
  EXPECT_NEAR(d.VarMeteo->ValueN(viGlobHor, 1, vaDay, uiNone, 1.0), 0.9, 1e-3);
}

// Records dated by day of the year and hour: a day number smaller than the first one is in the next year.
TEST(DataMes, OldRecordsAcrossTheNewYear) {
  const std::string t = OldDamText("00000141", "31/12/89 00:00;01/01/90 23:00",
                                   "365;23;500;1.0\r\n1;5;800;2.0\r\n");
  TDataMes d;
  auto in = TDOSStr::FromBytes(t);
  EXPECT_FALSE(d.Read(*in).HasFatalError());
  ASSERT_TRUE(d.VarMeteo && d.VarMeteo->Contains(viGlobHor));
  EXPECT_NEAR(d.VarMeteo->ValueN(viGlobHor, 24, vaHour, uiNone, 1.0), 0.5, 1e-3);
  EXPECT_NEAR(d.VarMeteo->ValueN(viGlobHor, 30, vaHour, uiNone, 1.0), 0.8, 1e-3);
  EXPECT_NEAR(d.VarMeteo->ValueN(viEOutInv, 30, vaHour, uiNone, 1.0), 2.0, 1e-2);
}

}  // namespace
}  // namespace tarvik
