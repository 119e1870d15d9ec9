// Meteo files of old versions (';'-separated lines, binary hourly records) and the labels of old comments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "meteo/meteo.h"
#include "meteo_test_data.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Measured data read through the meteo reader.
class TMeasuredMeteo : public TMeteo {
 public:
  // The kind pvDataMeas goes with texts whose first word is pvDataMeas; the tests that use this
  // class change the heading made by Head to match it.
  TMeasuredMeteo() : TMeteo(pvDataMeas, nullptr) {}
};

// The embedded site of the fixtures, in the tag form that the site reader accepts.
const char* kSiteBlock =
    "PVObject_=pvSite\r\n"
    "  Version=3.3.8\r\n"
    "  Flags=$00000000\r\n"
    "  SiteName=Geneva\r\n"
    "  Latitude=46.200\r\n"
    "  Longitude=6.150\r\n"
    "  Altitude=400\r\n"
    "  TimeZone=1.00\r\n"
    "End of PVObject pvSite\r\n";

// Two's complement, low byte first: 1234 is 0x04D2 and gives D2 04, -15 is 0xFFF1 and gives F1 FF.
// Going through the unsigned type keeps the right shift from dragging the sign along.
std::string Int16(int v) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// The date that opens a dated record takes one byte per field, with the year counted from 1900
// (90) and no seconds.
std::string DateBytes(int y, int mo, int d, int h, int mi) {
  return std::string{static_cast<char>(y), static_cast<char>(mo), static_cast<char>(d), static_cast<char>(h),
                     static_cast<char>(mi)};
}

// Header, version line, the two ';' lines, the site.
std::string Head(const std::string& comment, const std::string& version, const std::string& flags,
                 const std::string& period, const std::string& extra = {}) {
  // The flags are hexadecimal digits without their $. A line given in extra lands between the
  // period and the site and must bring its own line end. Binary records are appended by the
  // caller, directly after the site block.
  return "pvMeteo;" + comment + "\r\nVersion=" + version + ";Flags=$" + flags + ";0;0\r\n" +
         "geneva.dat;;01/01/80 00:00\r\n" + period + "\r\n" + extra + kSiteBlock;
}

// The text may hold binary records, whose zero bytes are part of the string, so it is passed on as
// a std::string with its length and not as a C string.
tErrorRec ReadText(TMeteo& m, const std::string& text) {
  auto in = TDOSStr::FromBytes(text);
  return m.Read(*in);
}

// These records carry no date, so their position alone gives the hour: record k is expected at
// ValueN(k + 1), as hours count from 1. Only 6 of the period's 24 hours are supplied, and the end
// of the data must not be reported as an error.
TEST(MeteoLegacy, SequentialBinaryRecords) {
  // Version 3.3.8, global, diffuse and temperature: 6 bytes a record.
  std::string text = Head("Geneva, test data", "3.38", "43", "0;60;01/01/90 00:00;01/01/90 23:00");
  // Irradiations are stored in thousandths and temperatures in tenths: 1234 reads as 1.234 and -15
  // as -1.5. At k = 4 the diffuse (2500) exceeds the global (2000) and must still come back
  // unchanged.
  const int gh[6] = {0, 0, 120, 1234, 2000, 15};
  const int dh[6] = {0, 0, 100, 400, 2500, 15};
  const int t[6] = {-15, -20, 0, 35, 71, 54};
  for (int k = 0; k < 6; ++k) text += Int16(gh[k]) + Int16(dh[k]) + Int16(t[k]);
  TMeteo m;
  const tErrorRec rec = ReadText(m, text);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(m.SiteM, "Geneva, test data");  // an old comment of no known source: the whole comment
  EXPECT_EQ(m.SiteMet.SiteName, "Geneva");
  EXPECT_EQ(m.DateFinF, (TDate{90, 1, 1, 23, 0, 0}));
  EXPECT_TRUE(m.ReadData);
  TVarSimul* g = m.VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* d = m.VarMeteo->VarSimulByIdent(viDiffHor);
  TVarSimul* ta = m.VarMeteo->VarSimulByIdent(viT_Amb);
  ASSERT_TRUE(g && d && ta);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(g->ValueN(k + 1, vaHour), gh[k] / 1000.0, 1e-4) << k;
    EXPECT_NEAR(d->ValueN(k + 1, vaHour), dh[k] / 1000.0, 1e-4) << k;
    EXPECT_NEAR(ta->ValueN(k + 1, vaHour), t[k] / 10.0, 1e-4) << k;
  }
}

TEST(MeteoLegacy, NonSequentialRecordsSkippingHours) {
  // Dated records (5 + 6 bytes): hours 2 and 3 are missing.
  std::string text = Head("Geneva", "3.38", "143", "0;60;01/01/90 00:00;01/01/90 23:00");
  // The date decides where a record goes: the one of 04:00 belongs at ValueN(5), although it is
  // the third in the text.
  text += DateBytes(90, 1, 1, 0, 0) + Int16(100) + Int16(50) + Int16(10);
  text += DateBytes(90, 1, 1, 1, 0) + Int16(200) + Int16(60) + Int16(20);
  text += DateBytes(90, 1, 1, 4, 0) + Int16(500) + Int16(70) + Int16(30);
  text += DateBytes(90, 1, 1, 5, 0) + Int16(600) + Int16(80) + Int16(40);
  TMeteo m;
  EXPECT_TRUE(ReadText(m, text).IsEmpty());
  TVarSimul* g = m.VarMeteo->VarSimulByIdent(viGlobHor);
  TVarSimul* tm = m.VarMeteo->VarSimulByIdent(viTMeas);
  ASSERT_TRUE(g && tm);
  const double expected[6] = {0.1, 0.2, 0, 0, 0.5, 0.6};
  // viTMeas is 1 where a record was read and 0 in the gap, which tells a skipped hour from a
  // measured value of 0.
  const double measured[6] = {1, 1, 0, 0, 1, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(g->ValueN(k + 1, vaHour), expected[k], 1e-4) << k;
    EXPECT_NEAR(tm->ValueN(k + 1, vaHour), measured[k], 1e-4) << k;
  }
}

TEST(MeteoLegacy, RecordBeforeTheCurrentHourIsAnError) {
  std::string text = Head("Geneva", "3.38", "143", "0;60;01/01/90 00:00;01/01/90 23:00");
  text += DateBytes(90, 1, 1, 3, 0) + Int16(100) + Int16(50) + Int16(10);
  // The date steps back from 03:00 to 01:00. The test asks for some error, without fixing which
  // one.
  text += DateBytes(90, 1, 1, 1, 0) + Int16(200) + Int16(60) + Int16(20);
  TMeteo m;
  EXPECT_TRUE(ReadText(m, text).NotEmpty());
}

// With either of these flags the text ends after the site, and the reader must accept that without
// an error, even though the period covers a whole year.
TEST(MeteoLegacy, NoHoursForSyntheticOrEmptyOptions) {
  for (const char* flags : {"400", "0"}) {
    TMeteo m;
    const tErrorRec rec = ReadText(m, Head("Geneva", "3.38", flags, "0;60;01/01/90 00:00;31/12/90 23:00"));
    EXPECT_TRUE(rec.IsEmpty()) << flags << " " << rec.EMessage;
    EXPECT_FALSE(m.ReadData) << flags;
    EXPECT_EQ(m.VarMeteo->Count(), 0) << flags;
  }
}

TEST(MeteoLegacy, InvalidPeriodReadsNoHours) {
  // The period runs over two years. The flags are those of the sequential test and a complete
  // record follows, so the absence of hours comes from the period and not from a lack of data.
  std::string text = Head("Geneva", "3.38", "43", "0;60;01/01/90 00:00;01/01/92 00:00");
  text += Int16(100) + Int16(50) + Int16(10);
  TMeteo m;
  EXPECT_TRUE(ReadText(m, text).NotEmpty());
  EXPECT_FALSE(m.Contains(viGlobHor));
}

TEST(MeteoLegacy, MeasuredDataLineFromVersion340) {
  // In order: the accumulation, SystemType, PNomChamp, NInverter and InverterFile.
  const std::string line3 = "vaHour;stGrid;12.50;3;inverters.csv\r\n";
  {
    TMeasuredMeteo m;
    std::string text = Head("Plant", "3.40", "43", "0;60;01/01/90 00:00;31/01/90 23:00", line3);
    // 7 is the length of "pvMeteo", the first word of the heading.
    text.replace(0, 7, "pvDataMeas");
    EXPECT_TRUE(ReadText(m, text).HasNoFatalError());
    EXPECT_EQ(m.SystemType, stGrid);
    EXPECT_DOUBLE_EQ(m.PNomChamp, 12.5);
    EXPECT_EQ(m.NInverter, 3);
    EXPECT_EQ(m.InverterFile, "inverters.csv");
    // The site comes right after the extra line, so its name is right only if exactly that line
    // was consumed.
    EXPECT_EQ(m.SiteMet.SiteName, "Geneva");
  }
  {
    // One version earlier the line does not exist: the fields keep stNone and 1 inverter, and the
    // site must be found directly after the period.
    TMeasuredMeteo m;
    std::string text = Head("Plant", "3.39", "43", "0;60;01/01/90 00:00;31/01/90 23:00");
    text.replace(0, 7, "pvDataMeas");
    EXPECT_TRUE(ReadText(m, text).HasNoFatalError());
    EXPECT_EQ(m.SystemType, stNone);
    EXPECT_EQ(m.NInverter, 1);
    EXPECT_EQ(m.SiteMet.SiteName, "Geneva");
  }
}

TEST(MeteoLegacy, LabelsOfOldComments) {
  struct Case {
    const char* Comment;
    const char* Site;
    const char* Source;
    const char* Type;
  };
  // A recognised source sets all three labels, and the type can come from the source or from the
  // text: "Davos: Satellight 1996-1999" gives the first year, 1996. Without a known source the
  // whole comment becomes the site, and the source and type stay empty.
  const Case cases[] = {
      {"Boston, TMY2 NREL", "Boston", "TMY2", "TMY"},
      {"Zurich SMA EMPA", " (CH)", "Anetz-EMPA", "DRY"},
      {"Kloten, EMPA 1985", "Kloten (CH)", "Anetz-EMPA", "DRY"},
      {"Geneva Meteonorm SYN file, hourly", "Geneva", "Meteonorm SYN", "Synthetic"},
      {"Lyon from PVGIS Syn data", "Lyon", "PVGIS", "Synthetic"},
      {"Toronto, Canada EPW", "Toronto", "Canadian EPW", "TMY"},
      {"Davos: Satellight 1996-1999", "Davos", "Satel-light", "1996"},
      {"My own data", "My own data", "", ""},
  };
  for (const Case& c : cases) {
    TMeteo m;
    m.Comment = c.Comment;
    m.OldCommentsInterpretation(true);
    EXPECT_EQ(m.SiteM, c.Site) << c.Comment;
    EXPECT_EQ(m.SourceM, c.Source) << c.Comment;
    EXPECT_EQ(m.TypeM, c.Type) << c.Comment;
  }
  // The same unrecognised comment as in the last case, but with false it is not taken as the site.
  TMeteo m;
  m.Comment = "My own data";
  m.OldCommentsInterpretation(false);
  EXPECT_EQ(m.SiteM, "");
}

TEST(MeteoLegacy, CommentFieldsFromVersion592) {
  // From this version the ';' in the comment separates site, source and type, where version 3.38
  // gave one free text. Flags 400 call for no hours, so no records need to follow.
  const std::string text = Head("Geneva;Meteonorm;TMY", "5.92", "400", "0;60;01/01/90 00:00;31/12/90 23:00");
  TMeteo m;
  EXPECT_TRUE(ReadText(m, text).IsEmpty());
  EXPECT_EQ(m.SiteM, "Geneva");
  EXPECT_EQ(m.SourceM, "Meteonorm");
  EXPECT_EQ(m.TypeM, "TMY");
}

}  // namespace
}  // namespace tarvik
