// The .MET file: tags written, whole-file round trips, the relative humidity of old files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "meteo_test_data.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "common/temp_folder.h"

namespace tarvik {
namespace {

using meteo_test::AddHourly;
using meteo_test::SetGeneva;
using meteo_test::SetPeriod;

std::string WriteToText(TMeteo& m) {
  auto out = TDOSStr::FromString("", dosCreate);
  m.Write(*out);
  return out->Text();
}

tErrorRec ReadFromText(TMeteo& m, const std::string& text) {
  auto in = TDOSStr::FromString(text, dosRead);
  return m.Read(*in);
}

bool HasTagLine(const std::string& text, const std::string& tag) {
  return text.find("\n  " + tag + "=") != std::string::npos || text.find("\n  " + tag + "\r") != std::string::npos;
}

// Three days of hourly data with the four usual variables.
void FillThreeDays(TMeteo& m) {
  SetGeneva(m.SiteMet);
  m.SiteMet.SourceValM = "Own measurements";
  SetPeriod(m, {90, 6, 1, 0, 0, 0}, {90, 6, 3, 23, 0, 0});
  auto daylight = [](int, const TDate& d) { return d.Hour >= 6 && d.Hour <= 19 ? 1.0 - std::abs(d.Hour - 12.5) / 7 : 0; };
  AddHourly(m, viGlobHor, [&](int h, const TDate& d) { return 3.2 * daylight(h, d); });
  AddHourly(m, viDiffHor, [&](int h, const TDate& d) { return 0.9 * daylight(h, d); });
  AddHourly(m, viT_Amb, [](int h, const TDate&) { return 12.0 + 0.37 * (h % 24); });
  AddHourly(m, viWindVel, [](int h, const TDate&) { return 1.0 + 0.11 * (h % 17); });
}

TEST(MeteoFile, FreshObjectWritesOnlyTheAlwaysTags) {
  TMeteo m;
  const std::string text = WriteToText(m);
  EXPECT_EQ(text.rfind("PVObject_=pvMeteo", 0), 0u);
  for (const char* tag : {"Version", "Flags", "NomF", "SiteM", "SourceM", "TypeM", "UsesPerez", "DateDebF", "DateFinF",
                          "IsSourceUt", "HourShift", "TimeShift", "TimeShiftImported", "PasAccum"})
    EXPECT_TRUE(HasTagLine(text, tag)) << tag;
  for (const char* tag : {"TMYMonthsM", "SourceTypeOrig", "SourceTypeFmt", "NomFSource", "NomFormat", "DateFormat",
                          "UTC+X", "FirstRandomSeed", "InclSol", "AzimSol", "AlbedoSol", "AlbedoMon", "ImportedOrient",
                          "AccumType", "NInverter", "NMesElim", "TypeElim", "MetOptionsExt", "LongTermMean",
                          "YrToYrVar", "VarMeteo"})
    EXPECT_FALSE(HasTagLine(text, tag)) << tag;
  EXPECT_NE(text.find("  PVObject_SiteMet=pvSite"), std::string::npos);
  EXPECT_NE(text.find("\nEnd of PVObject pvMeteo"), std::string::npos);
}

TEST(MeteoFile, RoundTripKeepsEverything) {
  // The labels go into the comment of files written by a version from 5.9.2 on.
  SetRuntimeVersion(TVersion::FromString("7.4.0"));
  TMeteo a;
  FillThreeDays(a);
  // A measured plane-of-array irradiance: the object then keeps its measured plane.
  AddHourly(a, viGlPMeas, [](int h, const TDate& d) { return d.Hour >= 6 && d.Hour <= 19 ? 0.01 * h : 0.0; });
  a.SiteM = "Geneva";
  a.SourceM = "Own station";
  a.TypeM = "1990";
  a.NomFSource = "geneva_1990.csv";
  a.NomFormat = "station.MEF";
  a.DateFormat = {89, 11, 3, 10, 30, 0};
  a.SourceTypeOrig = tSourceTypeMet::stMeteonorm71DLL;
  a.TimeShift = -7;
  a.HourShift = 1;
  a.TimeShiftImport = -9;
  a.UTX = 1.0;
  a.MNRandomSeed = 17;
  // Every option member survives, those without a bit in the legacy word too.
  const TMetOptSet options = MetOpts({meoGlobHorMeas, meoDiffHorMeas, meoTAmbDefined, meoWindVelDefined,
                                      meoPOAMeasured, meoRenormSynth, meoDataMeasElim, meoTAmbMonthly});
  a.AddOptFlags(options);
  a.InclSol = 30 * 0.01745329;
  a.AzimSol = -10 * 0.01745329;
  a.AlbedoSol = 0.25;
  for (int month = 1; month <= 12; ++month) a.AlbedoMon[month] = 0.2 + 0.01 * month;
  a.NMesElim = 3;
  a.TypeElim = 0x21;
  TOrientParams imported;
  imported.fFieldType = ftTrackTwoAxis;
  imported.AxisTilt = 0.1;
  a.ImportedOrientRW() = imported;
  a.LongTermMean[vwGlobalIrrad] = 4.25;

  const std::string text = WriteToText(a);
  TMeteo b;
  const tErrorRec rec = ReadFromText(b, text);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(b.GetOptFlags() & options, options);
  EXPECT_EQ(b.IsEqual(a), 0u);
  EXPECT_EQ(b.SiteM, "Geneva");
  EXPECT_EQ(b.NomFSource, "geneva_1990.csv");
  EXPECT_EQ(b.DateFormat, a.DateFormat);
  EXPECT_EQ(b.SourceTypeOrig, tSourceTypeMet::stMeteonorm71DLL);
  EXPECT_EQ(b.HourShift, 1);
  EXPECT_EQ(b.TimeShiftImport, -9);
  EXPECT_DOUBLE_EQ(b.UTX, 1.0);
  EXPECT_EQ(b.MNRandomSeed, 17);
  EXPECT_NEAR(b.InclSol, a.InclSol, 1e-6);
  EXPECT_NEAR(b.AlbedoMon[12], 0.32, 1e-9);
  EXPECT_EQ(b.NMesElim, 3);
  EXPECT_EQ(b.TypeElim, 0x21);
  EXPECT_EQ(b.ImportedOrient().fFieldType, ftTrackTwoAxis);
  EXPECT_NEAR(b.ImportedOrient().AxisTilt, 0.1, 1e-3);
  EXPECT_DOUBLE_EQ(b.LongTermMean[vwGlobalIrrad], 4.25);
  EXPECT_EQ(b.SiteMet.SiteName, "Geneva");
  EXPECT_NEAR(b.SiteMet.Latitude, a.SiteMet.Latitude, 1e-6);
  EXPECT_EQ(b.Comment, "Geneva;Own station;1990");
  // The hourly values come back as they were held (16-bit words) to within the resolution of the file's codes:
  // 0.1 W/m2 (0.00036 MJ/m2) for irradiation, 0.01 for temperature and wind.
  for (TVarIdent id : {viGlobHor, viDiffHor, viT_Amb, viWindVel, viGlPMeas}) {
    TVarSimul* va = a.VarMeteo->VarSimulByIdent(id);
    TVarSimul* vb = b.VarMeteo->VarSimulByIdent(id);
    ASSERT_NE(vb, nullptr) << VarIdentToStr(id);
    ASSERT_EQ(vb->NValHor, va->NValHor);
    const bool irradiance = id != viT_Amb && id != viWindVel;
    const double tol = (irradiance ? 0.5 / 2777.78 : 0.5 / 100) + 2.0 * va->GetMaxVal(vaHour) / 65535;
    for (int h = 1; h <= 72; ++h) EXPECT_NEAR(vb->ValueN(h, vaHour), va->ValueN(h, vaHour), tol) << h;
  }
  // Written again, the file is the same but for the date of writing.
  TMeteo c;
  ReadFromText(c, WriteToText(b));
  EXPECT_EQ(c.IsEqual(b), 0u);
}

TEST(MeteoFile, NoHoursWithoutReadData) {
  TMeteo a;
  FillThreeDays(a);
  a.ReadData = false;
  const std::string text = WriteToText(a);
  EXPECT_FALSE(HasTagLine(text, "VarMeteo, list of"));
  EXPECT_EQ(text.find("VarMeteo"), std::string::npos);
}

// The heading of a meteo file as a variant keeps it (the source's description without its hours): read back and
// written again, it keeps what its source said it holds (measured global and diffuse, ambient temperatures, wind
// speeds), which only hours read could tell otherwise.
TEST(MeteoFile, AHeadingWithoutHoursKeepsWhatItsSourceHolds) {
  TMeteo a;
  SetGeneva(a.SiteMet);
  a.NomF = "Geneva.MET";
  for (int o : {meoGlobHorMeas, meoDiffHorMeas, meoTAmbDefined, meoWindVelDefined, meoRefYear})
    a.SetMetOption(o, true);
  const std::string text = WriteToText(a);
  TMeteo b;
  ASSERT_TRUE(ReadFromText(b, text).HasNoFatalError()) << text;
  EXPECT_TRUE(b.isTAmbDefined());
  EXPECT_TRUE(b.GetMetOption(meoWindVelDefined));
  EXPECT_EQ(WriteToText(b), text);
}

TEST(MeteoFile, FlaggedDataRoundTrip) {
  TMeteo a;
  FillThreeDays(a);
  TVarSimul* flags = a.VarMeteo->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  ASSERT_NE(flags, nullptr);
  flags->InitSimulData(smWord, vaHour);
  flags->SetFlag(5, 0, vaHour);
  flags->SetFlag(30, 15, vaHour);
  flags->SetFlagsDays();
  a.VarMeteo->VarSimulFlags = flags;
  TMeteo b;
  const tErrorRec rec = ReadFromText(b, WriteToText(a));
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  TVarSimul* fb = b.VarMeteo->VarSimulByIdent(viFlags);
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->GetFlags(5, 0, vaHour), flags->GetFlags(5, 0, vaHour));
  EXPECT_EQ(fb->GetFlags(30, 0, vaHour), flags->GetFlags(30, 0, vaHour));
  EXPECT_EQ(fb->GetFlags(6, 0, vaHour), 0);
  EXPECT_EQ(fb->GetFlags(1, 0, vaDay), flags->GetFlags(1, 0, vaDay));
  EXPECT_EQ(fb->GetFlags(2, 0, vaDay), flags->GetFlags(2, 0, vaDay));
  // The other variables are still there after the flags.
  EXPECT_TRUE(b.Contains(viWindVel));
}

// Files of version 6.7.6 or older stored the relative humidity in percent.
TEST(MeteoFile, RelativeHumidityOfOldFiles) {
  TMeteo a;
  FillThreeDays(a);
  AddHourly(a, viRelHum, [](int h, const TDate&) { return 50.0 + (h % 46); });  // peaks at 95
  const std::string text = WriteToText(a);
  const size_t v = text.find("Version=");
  ASSERT_NE(v, std::string::npos);
  const size_t eol = text.find_first_of("\r\n", v);
  for (const char* version : {"6.7.6", "6.7.7"}) {
    std::string old = text;
    old.replace(v, eol - v, std::string("Version=") + version);
    TMeteo b;
    ReadFromText(b, old);
    TVarSimul* rh = b.VarMeteo->VarSimulByIdent(viRelHum);
    ASSERT_NE(rh, nullptr);
    if (std::string(version) == "6.7.6")
      EXPECT_NEAR(rh->GetMaxVal(vaHour), 0.95, 1e-3);
    else
      EXPECT_NEAR(rh->GetMaxVal(vaHour), 95.0, 0.1);
  }
}

// A meteo read inside a parent hands its reading error and its own earlier records to the parent's list, and
// keeps the error in its own list.
TEST(MeteoFile, AReadingErrorReachesTheParentWithTheOwnEarlierRecords) {
  TMeteo parent;
  TMeteo m;
  m.SetParentObj(&parent);
  tErrorRec earlier;
  earlier.SetError(ewIOF_EndOfList);
  m.ErrorList.Add(earlier);
  const tErrorRec rec = ReadFromText(m, "PVObject_=pvMeteoFormat\r\n  Version=7.0\r\nEnd of PVObject pvMeteoFormat\r\n");
  ASSERT_EQ(rec.ErrCode, efIOE_UnexpectedPVObject);
  auto holds = [](const TErrorList& list, TErrorCode code) {
    for (const tErrorRec& e : list)
      if (e.ErrCode == code) return true;
    return false;
  };
  EXPECT_TRUE(holds(parent.ErrorList, ewIOF_EndOfList));
  EXPECT_TRUE(holds(parent.ErrorList, efIOE_UnexpectedPVObject));
  EXPECT_TRUE(holds(m.ErrorList, efIOE_UnexpectedPVObject));
}

TEST(MeteoFile, ObjectFileThroughTheFactory) {
  RegisterMeteoClass();
  TMeteo a;
  FillThreeDays(a);
  const test::TTempFolder tmp;
  const std::string dir = tmp.Dir();
  ASSERT_TRUE(a.WriteObj("meteo_round.MET", dir).HasNoFatalError());
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjetPV(pvMeteo, dir + "meteo_round.MET", obj);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  auto* b = dynamic_cast<TMeteo*>(obj.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->IsEqual(a), 0u);
  EXPECT_EQ(b->NomF, "meteo_round.MET");
}

}  // namespace
}  // namespace tarvik
