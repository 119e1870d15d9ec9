/*
 * Checks that a meteo file format survives being written as tagged text and read back, that texts
 * and binary records of older versions are translated on reading, and that the format can pick
 * fields out of a data line and step through a chain of files. Round trips go through one writer
 * helper and one reader helper, then compare the two objects with a difference mask where 0 means
 * equal. The legacy tests build their input by hand instead, since its version number decides
 * which reading rules apply. The runtime version, the thread's error code and its number of days
 * in the year are shared state, so tests that depend on them set or restore them.
 */
#include "meteo/meteo_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "meteo/data_mes.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "common/temp_folder.h"

namespace tarvik {
namespace {

// Writes the format into a string stream and hands back the text. The runtime version it sets is
// not put back, so it remains in force after the call.
std::string WriteText(TMeteoFormat& f) {
  SetRuntimeVersion(TVersion(7, 4, 0));  // files of older versions are read with their legacy rules
  auto s = TDOSStr::FromString("", dosCreate);
  f.Write(*s);
  return s->TakeText();
}

// The template argument chooses the class to fill. The object is returned even if reading reported
// an error, so a caller interested in failure must pass rec; without it, only the values read can
// show that something went wrong.
template <class F>
std::unique_ptr<F> ReadBack(const std::string& text, tErrorRec* rec = nullptr) {
  auto f = std::make_unique<F>();
  auto s = TDOSStr::FromString(text);
  const tErrorRec r = f->Read(*s);
  if (rec != nullptr) *rec = r;
  return f;
}

// Matches a whole line including its indentation, ended by CRLF or LF. The leading newline in the
// search means that the very first line of a text is never found.
bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\n" + line + "\r\n") != std::string::npos || text.find("\n" + line + "\n") != std::string::npos;
}

// The hourly format of a file holding year, month, day, hour, global horizontal and temperature after one header
// line.
void SetExample(TMeteoFormat& f) {
  f.Comment = "Hourly example";
  f.DatesMode = dmReadOnFile;
  f.DateFmtType = dfYY_MM_DD_hh;
  f.NLigDeb = 1;
  // Date fields are counted from 1 and slot 0 stays unused. Year, month, day and hour take file
  // fields 1 to 4, so slot 5 keeps 0 and the text shows "1,2,3,4,0,". The variables therefore
  // start at field 5.
  for (int i = 1; i <= 4; ++i) f.NoFieldDate[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 5, 1.0, uiW_m2);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 6, 1.0, uiDegC);
}

// A format with nothing set must be readable too. The separator is written as a hexadecimal
// character code: $003B is the semicolon.
TEST(MeteoFormatFile, NewFormatRoundTrip) {
  TMeteoFormat f;
  const std::string text = WriteText(f);
  EXPECT_TRUE(HasLine(text, "  Separ=$003B")) << text;
  EXPECT_TRUE(HasLine(text, "  NoFieldDate=0,0,0,0,0,")) << text;
  EXPECT_TRUE(HasLine(text, "  LargChamps")) << text;
  EXPECT_FALSE(HasLine(text, "  MonthNameF")) << text;
  EXPECT_NE(text.find("PVObject_=pvMeteoFormat"), std::string::npos);
  tErrorRec rec;
  auto g = ReadBack<TMeteoFormat>(text, &rec);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(g->IsEqual(f), 0u) << text;
}

TEST(MeteoFormatFile, ExampleFormatTagsAndRoundTrip) {
  TMeteoFormat f;
  SetExample(f);
  const std::string text = WriteText(f);
  for (const char* line : {"  DateMode=ReadOnFile", "  DateFmtType=YY_MM_DD_hh", "  FileType=SingleFile",
                           "  NLigDeb=1", "  MeasureStep=60", "  TypeInterv=1", "  UsesDST=False",
                           "  RefTimeS=LegalTime", "  TypeRE=1", "  InclSolMF=0.0", "  AzimSolMF=0.0",
                           "  AlbedoSolMF=0.2", "  AlbedoMonMF=0.20,0.20,0.20,0.20,0.20,0.20,0.20,0.20,0.20,0.20,0.20,0.20,",
                           "  IsAlbedoMon=False", "  TypeJourFich=1", "  TypeMoisFich=1", "  NCarFMask=8",
                           "  NoFieldDate=1,2,3,4,0,", "  VarASCIIList, list of=2 tVarASCII", "    VarASCII=1",
                           "      VarIdent=GlobHor", "      VarType=Irrad", "      NoField=5",
                           "      FieldMult=1.00000", "      UnitId=W_m2", "    End of TVarASCII", "      VarIdent=T_Amb",
                           "      UnitId=DegC", "  End of List VarASCIIList", "  LargChamps",
                           "End of PVObject pvMeteoFormat"})
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  // The accumulation tag belongs to the measured-data formats; a plain meteo format must not write
  // it.
  EXPECT_FALSE(HasLine(text, "  AccumType=Hour"));
  tErrorRec rec;
  auto g = ReadBack<TMeteoFormat>(text, &rec);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  ASSERT_EQ(g->NVarAscii(), 2);
  EXPECT_EQ(g->VarAscii(2).VarIdent, viT_Amb);
  EXPECT_EQ(g->VarAscii(2).UnitId, uiDegC);
  EXPECT_EQ(g->IsEqual(f), 0u) << text;
  // The list line without ", list of" reads the same.
  std::string plain = text;
  // 22 is the length of "VarASCIIList, list of=", so exactly the tag and its equals sign are
  // exchanged and the rest of the line stays. If the tag were absent, replace would throw instead
  // of testing an unchanged text.
  plain.replace(plain.find("VarASCIIList, list of="), 22, "VarASCIIList=");
  EXPECT_EQ(ReadBack<TMeteoFormat>(plain)->IsEqual(f), 0u) << plain;
  // A copy is equal too.
  TMeteoFormat c;
  c.CopyInst(f);
  EXPECT_EQ(c.IsEqual(f), 0u);
  // IsEqual returns one bit per kind of difference. A changed multiplier in one entry must raise
  // bit 8 and no other.
  c.VarAscii(1).FieldMult = 2;
  EXPECT_EQ(c.IsEqual(f), 1u << 8);
  c.DeleteVarAscIIByIndex(2);
  // With one entry against two, bit 7 must be set. Only that bit is compared, because entry 1
  // still carries the changed multiplier and other bits may be set as well.
  EXPECT_EQ(c.IsEqual(f) & (1u << 7), 1u << 7);
}

// Through the object factory and a file, as the object lists read them.
TEST(MeteoFormatFile, ReadObjetFromAFile) {
  const test::TTempFolder tmp;
  const std::filesystem::path& dir = tmp.Path();
  SetRuntimeVersion(TVersion(7, 4, 0));
  TMeteoFormat f;
  SetExample(f);
  ASSERT_FALSE(f.WriteObj("Example.MEF", dir.string() + "/").HasFatalError());
  std::unique_ptr<TObjPV> obj;
  // The reader gets the expected kind and the full path and creates the object itself, so the cast
  // below proves that the factory built the right class.
  const tErrorRec rec = ReadObjetPV(pvMeteoFormat, (dir / "Example.MEF").string(), obj);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  auto* g = dynamic_cast<TMeteoFormat*>(obj.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->IsEqual(f), 0u);
  // The object keeps the bare file name, without the folder it was read from.
  EXPECT_EQ(g->NomF, "Example.MEF");
  std::unique_ptr<TObjPV> daf;
  EXPECT_FALSE(CreateObjPVOfType(pvDataMeasFmt, daf).HasFatalError());
  EXPECT_NE(dynamic_cast<TDataMesFormat*>(daf.get()), nullptr);
}

TEST(MeteoFormatFile, ConditionalTags) {
  TMeteoFormat f;
  f.FileType = ftDailyFiles;
  // One month name out of twelve is enough for the tag to be written; a format without names omits
  // it.
  f.MonthNameF[3] = "MAR";
  std::string text = WriteText(f);
  EXPECT_NE(text.find("  MonthNameF="), std::string::npos);
  EXPECT_EQ(ReadBack<TMeteoFormat>(text)->MonthNameF[3], "MAR");

  // Standard summer-time dates are not written, but read when present.
  TMeteoFormat g;
  g.UsesDST_Std = 1;
  text = WriteText(g);
  EXPECT_EQ(text.find("DateHEte"), std::string::npos);
  EXPECT_TRUE(HasLine(text, "  UsesDST_Std=1"));
  const size_t at = text.find("  UsesDST_Std=1");
  // The tag is put in by hand, with the indentation and line end of its neighbours, because the
  // writer leaves it out here. The text is day/month/year: 27/03/22 becomes year 22, month 3, day
  // 27.
  text.insert(at, "  DateHEte=27/03/22\r\n");
  auto r = ReadBack<TMeteoFormat>(text);
  EXPECT_EQ(r->DateHEte, (TDate{22, 3, 27, 0, 0, 0}));
  EXPECT_EQ(r->UsesDST_Std, 1);
  // The standard-dates choice is separate from the use of summer time: reading the former must not
  // switch on the latter.
  EXPECT_FALSE(r->UsesDST);

  // Measured-data formats write their accumulation and system kind.
  TDataMesFormat d;
  text = WriteText(d);
  EXPECT_TRUE(HasLine(text, "  AccumType=Hour")) << text;
  EXPECT_TRUE(HasLine(text, "  SystemType=Grid")) << text;
  EXPECT_NE(text.find("PVObject_=pvDataMeasFmt"), std::string::npos);

  // The measured plane of a tracker.
  TMeteoFormat p;
  p.MeasOrient().fFieldType = ftTrackTwoAxis;
  // Angles are held in radians: 60 degrees is about 1.0472.
  p.MeasOrient().MaxTilt = 60 * 0.01745329;
  text = WriteText(p);
  EXPECT_TRUE(HasLine(text, "  MeasOrient=TrackTwoAxis")) << text;
  auto q = ReadBack<TMeteoFormat>(text);
  EXPECT_EQ(q->MeasOrient().fFieldType, ftTrackTwoAxis);
  EXPECT_EQ(q->IsEqual(p), 0u);
}

TEST(MeteoFormatFile, OldVersionsTakeTheLegacyDateTags) {
  // The two texts differ only in their version number, so different results can come only from the
  // choice of rules. At 6.6.9, 3, 3 and 1 become dates read on file, daily files and summer time;
  // at 6.7.1 the old date and file type tags have no effect and the defaults remain.
  const std::string head = "PVObject_=pvMeteoFormat\r\n  Comment=Old\r\n  Version=";
  const std::string tail = "\r\n  Flags=$00000000\r\n  TypeDates=3\r\n  TypeFichiers=3\r\n  HeureEte=1\r\n"
                           "End of PVObject pvMeteoFormat\r\n";
  auto old = ReadBack<TMeteoFormat>(head + "6.6.9" + tail);
  EXPECT_EQ(old->DatesMode, dmReadOnFile);
  EXPECT_EQ(old->FileType, ftDailyFiles);
  EXPECT_TRUE(old->UsesDST);
  auto recent = ReadBack<TMeteoFormat>(head + "6.7.1" + tail);
  EXPECT_EQ(recent->DatesMode, dmNone);
  EXPECT_EQ(recent->FileType, ftSingleFile);
}

// An untagged format of version 5.9.2: a binary record, then text lines for the date fields and the entries.
TEST(MeteoFormatFile, OldUntaggedFormat) {
  std::string t = "pvMeteoFormat;Old format\r\nVersion=5.92;Flags=$00000000;0;0\r\n";
  // Appends raw bytes one at a time, so zeros inside the binary record are kept.
  auto bytes = [&t](std::initializer_list<int> b) {
    for (int x : b) t.push_back(static_cast<char>(x));
  };
  bytes({1});                             // RefTimeS, counted from 0 before 6.4.4: legal time
  // A 16-bit number with its low byte first: 60 + 0 * 256 = 60 minutes.
  bytes({60, 0});                         // MeasureStep
  bytes({3, 1, 1, 1, 1, 0, 0, 0, 1});     // DatesMode .. TypeRE
  bytes({1, 0, 8, 0, 0});                 // UsesDST, UsesDST_Std, NCarFMask, two bytes
  bytes({0, 0, 2, 0, 0, 1, ';', 1, 0, 0});  // TimeShiftF, HourShiftF (2), a byte, TypeInterv, Separ, NLig...
  t += "/\r\n";
  // Begins with the four date field numbers and ends with the system kind, the accumulation and
  // the date format, given by name.
  t += "1;2;3;4;2;Grid;Hour;YY_MM_DD_hh\r\n";
  // 1 W/m2 during one hour is 3600 J/m2, or 0.0036 MJ/m2. On reading, this multiplier turns into
  // the unit W/m2 with a multiplier of 1.
  t += "GlobInc;Irrad;5;0;0;0.0036\r\n";
  t += "T_Amb;Temper;6;0;0;1.0\r\n";
  t += "0\r\n";
  // Plane tilt, azimuth and albedo, stored as six-byte reals; the tilt of 30 degrees is about
  // 0.5236 rad.
  for (double r : {30 * 0.01745329, 0.0, 0.25}) {
    uint8_t b[6];
    ASSERT_TRUE(DoubleToReal48(r, b));
    // The explicit length is needed because the bytes may contain zeros, at which a plain C string
    // would end.
    t.append(reinterpret_cast<const char*>(b), 6);
  }
  t += "/\r\n";
  tErrorRec rec;
  auto f = ReadBack<TMeteoFormat>(t, &rec);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_FALSE(f->UsesTags);
  EXPECT_EQ(f->RefTimeS, rtLegalTime);
  EXPECT_EQ(f->MeasureStep, 60);
  EXPECT_EQ(f->DatesMode, dmReadOnFile);
  EXPECT_EQ(f->DateFmtType, dfYY_MM_DD_hh);
  EXPECT_TRUE(f->UsesDST);
  EXPECT_EQ(f->HourShiftF, 2);
  EXPECT_EQ(f->Separ, u';');
  EXPECT_EQ(f->NLigDeb, 1);
  EXPECT_EQ(f->SystemType, stGrid);
  EXPECT_EQ(f->NoFieldDate, (std::array<uint8_t, 6>{0, 1, 2, 3, 4, 0}));
  ASSERT_EQ(f->NVarAscii(), 2);
  EXPECT_EQ(f->VarAscii(1).VarIdent, viGlPMeas);  // the former name of the measured plane irradiance
  EXPECT_EQ(f->VarAscii(1).FieldMult, 1.0);
  EXPECT_EQ(f->VarAscii(1).UnitId, uiW_m2);
  EXPECT_EQ(f->VarAscii(2).UnitId, uiDegC);
  EXPECT_NEAR(f->InclSolMF, 30 * 0.01745329, 1e-9);
  EXPECT_NEAR(f->AlbedoSolMF, 0.25, 1e-9);
  // The date codes are already worked out when reading ends: the fourth date field of this format
  // is the hour, code 5.
  EXPECT_EQ(f->DateFields[4], 5);
}

// An untagged format of version 3.3.5: the columns are a block of field numbers with their multipliers.
TEST(MeteoFormatFile, OldFixedColumnsFormat) {
  std::string t = "pvMeteoFormat;Older format\r\nVersion=3.35;Flags=$00000000;0;0\r\n";
  auto bytes = [&t](std::initializer_list<int> b) {
    for (int x : b) t.push_back(static_cast<char>(x));
  };
  // Appends numbers as six-byte reals, with a fixed length so that zero bytes are not lost.
  auto reals = [&t](std::initializer_list<double> rs) {
    for (double r : rs) {
      uint8_t b[6];
      DoubleToReal48(r, b);
      t.append(reinterpret_cast<const char*>(b), 6);
    }
  };
  // Follows the order named in the previous test as far as the mask length: the 1 after TypeRE
  // stands at the place of UsesDST and the 12 two bytes later at that of NCarFMask. Both differ
  // from the defaults, so the checks below would notice if this version took them over.
  bytes({1, 60, 0, 3, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 12, 0, 0, 5, 0, 0, 0, 0, 1, 59, 1, 0, 0});
  bytes({1, 2, 3, 4, 5, 6, 0, 0, 0, 7, 0, 0});                     // date fields, then the columns
  // The list has a leading slot, so its second value belongs to the first column: field 5 goes
  // with 0.0036, field 6 with 1.0 and field 7, the sixth column, with the seventh value, 1.0.
  // Columns with field number 0 produce no entry, which leaves three.
  reals({0, 0.0036, 1.0, 0, 0, 0, 1.0, 0, 0});                       // multipliers
  bytes({0, 0});                                                     // NChampsAff
  t.append(80, '\0');                                                // widths
  reals({0, 0, 0.2});
  t += "/\r\n";
  tErrorRec rec;
  auto f = ReadBack<TMeteoFormat>(t, &rec);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(f->RefTimeS, rtLegalTime);
  EXPECT_EQ(f->DatesMode, dmReadOnFile);
  EXPECT_EQ(f->DateFmtType, dfYY_MM_DD_hh);
  EXPECT_FALSE(f->UsesDST);        // not read before 3.4.5
  EXPECT_EQ(f->NCarFMask, 8);      // not read up to 5.4.0
  EXPECT_EQ(f->TimeShiftF, 0);
  EXPECT_EQ(f->NoFieldDate, (std::array<uint8_t, 6>{0, 1, 2, 3, 4, 0}));
  ASSERT_EQ(f->NVarAscii(), 3);
  EXPECT_EQ(f->VarAscii(1).VarIdent, viGlobHor);
  EXPECT_EQ(f->VarAscii(1).NoField, 5);
  EXPECT_EQ(f->VarAscii(1).FieldMult, 1.0);
  EXPECT_EQ(f->VarAscii(1).UnitId, uiW_m2);
  EXPECT_EQ(f->VarAscii(2).VarIdent, viDiffHor);
  EXPECT_EQ(f->VarAscii(3).VarIdent, viT_Amb);
  EXPECT_EQ(f->VarAscii(3).NoField, 7);
  EXPECT_EQ(f->VarAscii(3).UnitId, uiDegC);
  EXPECT_NEAR(f->AlbedoSolMF, 0.2, 1e-9);
}

// The legacy multiplier W/m2 -> MJ/m2 per hour becomes the unit; any other positive multiplier is the user's
// own and is kept (formerly every multiplier up to 0.0036 was replaced by 1).
TEST(MeteoFormatFile, EntryUnitsCompletedOnReading) {
  TMeteoFormat f;
  // No unit is given for these entries, so the units checked below are supplied while reading,
  // according to the type of variable.
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 5, 0.0036);
  f.AddVarAscii(viDiffHor, tUnitVarType::vtIrrad, 6, 0.001);  // Wh/m2 per step read as kWh/m2, say
  // A multiplier of zero would wipe out the data; reading replaces it by 1.
  f.AddVarAscii(viBeamHor, tUnitVarType::vtIrrad, 7, 0.0);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 8, 1.0);
  f.AddVarAscii(viWindVel, tUnitVarType::vtWindVel, 9, 1.0);
  auto g = ReadBack<TMeteoFormat>(WriteText(f));
  ASSERT_EQ(g->NVarAscii(), 5);
  EXPECT_EQ(g->VarAscii(1).FieldMult, 1.0);
  EXPECT_EQ(g->VarAscii(1).UnitId, uiW_m2);
  EXPECT_DOUBLE_EQ(g->VarAscii(2).FieldMult, 0.001);
  EXPECT_EQ(g->VarAscii(2).UnitId, uiW_m2);
  EXPECT_EQ(g->VarAscii(3).FieldMult, 1.0);
  EXPECT_EQ(g->VarAscii(4).UnitId, uiDegC);
  EXPECT_EQ(g->VarAscii(5).UnitId, uim_s);
  // A daily source: an irradiance without unit keeps none.
  TMeteoFormat d;
  // The daily mark lives in the option bits and must pass through the text, since the reader needs
  // it before deciding on units. W/m2 is only filled in for sources that are not daily.
  d.Calcul |= 1u << kMefSourceDaily;
  d.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 5, 1.0);
  auto e = ReadBack<TMeteoFormat>(WriteText(d));
  EXPECT_EQ(e->VarAscii(1).UnitId, uiNone);
  EXPECT_EQ(e->TypeRE, 0);
}

// The first argument of GetField is the number of an entry, counted from 1, and not a file field.
// Entry 1 points at field 2 and entry 2 at field 7.
TEST(MeteoFormat, FieldsOfALine) {
  TMeteoFormat f;
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 2);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 7);
  // Separator 0 means fixed widths. With widths 4, 3 and 3, field 2 covers characters 5 to 7:
  // "850" in the first line, and only "8" in the line that stops after five characters.
  f.Separ = 0;
  f.NChampsAff = 3;
  f.LargChamps[1] = 4;
  f.LargChamps[2] = 3;
  f.LargChamps[3] = 3;
  EXPECT_EQ(f.GetField(1, "2019850 12"), "850");
  EXPECT_EQ(f.GetField(1, "20198"), "8");
  f.Separ = u';';
  // Entry 2 wants field 7 but the line has five, so the result is empty. Entries 0 and 3, tried
  // below, do not exist and give an empty text as well.
  EXPECT_EQ(f.GetField(2, "a;b;c;d;e"), "");
  EXPECT_EQ(f.GetField(1, "a; b ;c"), " b ");
  EXPECT_EQ(f.GetField(0, "a;b;c"), "");
  EXPECT_EQ(f.GetField(3, "a;b;c"), "");
  f.Separ = u' ';
  // A run of spaces counts as one separator. Taken singly, the second space after 2019 would make
  // field 2 empty.
  EXPECT_EQ(f.GetField(1, "2019  850   12"), "850");
}

TEST(MeteoFormat, SeparatorKinds) {
  TMeteoFormat f;
  const struct {
    char16_t Separ;
    uint8_t Type;
  } cases[] = {{0, 6}, {u'\t', 4}, {u' ', 3}, {u',', 2}, {u';', 1}, {u'|', 5}};
  for (const auto& c : cases) {
    f.Separ = c.Separ;
    f.GetTypeSepar();
    EXPECT_EQ(f.TypeSepar, c.Type);
    // Overwrites the separator so that SetSepar has to rebuild it from the kind alone. For '|', of
    // kind 5, this also requires GetTypeSepar to have kept the special character.
    f.Separ = u'?';
    f.SetSepar();
    EXPECT_EQ(f.Separ, c.Separ);
  }
  f.TypeSepar = 5;
  // The separator is a single character, so two typed spaces give one space.
  f.SeparSpecial = "  ";
  f.SetSepar();
  EXPECT_EQ(f.Separ, u' ');
}

TEST(MeteoFormat, DateFieldsAndYearRead) {
  TMeteoFormat f;
  f.DateFmtType = dfYY_DOY_hh_mm;
  for (int i = 1; i <= 4; ++i) f.NoFieldDate[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  f.SetDateFields();
  // The codes name the date part held by a field: 1 is the year, 4 the day of the year, 5 the hour
  // and 6 the minute.
  EXPECT_EQ(f.DateFields, (std::array<uint8_t, 6>{0, 1, 4, 5, 6, 0}));
  // 1440 minutes is a whole day, so hour and minute have no meaning: their codes are dropped and
  // their file field numbers are cleared too.
  f.MeasureStep = 1440;
  f.SetDateFields();
  EXPECT_EQ(f.DateFields, (std::array<uint8_t, 6>{0, 1, 4, 0, 0, 0}));
  EXPECT_EQ(f.NoFieldDate[3], 0);
  EXPECT_EQ(f.NoFieldDate[4], 0);

  f.DatesMode = dmReadOnFile;
  f.DateFmtType = dfYYxMMxDDxhhxmm;
  // With true the answer is worked out again from the current date format and stored; with false
  // the stored answer is returned.
  EXPECT_FALSE(f.IsYearRead(true));
  f.DateFmtType = dfYYxMMxDD_hhxmm;
  EXPECT_TRUE(f.IsYearRead(true));
  f.DateFmtType = dfMM_DD_hh_mm;
  EXPECT_TRUE(f.IsYearRead(false));  // the answer of the last initialisation
  // Dates counted in sequence override the stored answer, and the bit that held it is cleared.
  f.DatesMode = dmSequencial;
  EXPECT_FALSE(f.IsYearRead(false));
  EXPECT_FALSE(f.CalculBit(kMefYearRead));
}

// Old numbers without a format, whether a gap such as 12, one past the end such as 23 or a
// negative one, give dfNone.
TEST(MeteoFormat, LegacyDateFormatNumbers) {
  const struct {
    int No;
    TDateFmtType Fmt;
  } cases[] = {{0, dfNone},           {1, dfYY_MM_DD_hh},     {5, dfDDxMMxYY_hhmm},  {7, dfYY_DOY_hh_mm},
               {11, dfMM_DD_hh_mm},   {12, dfNone},           {13, dfDailyF_hh_mm},  {20, dfYYxMMxDDxhhxmm},
               {21, dfYYMMDDxhhmm},   {22, dfMMxDDxYYxhhxmm}, {23, dfNone},          {-1, dfNone}};
  for (const auto& c : cases) EXPECT_EQ(TMeteoFormat::DateFmtTypeByOldno(c.No), c.Fmt) << c.No;
  std::vector<std::pair<std::string, TDateFmtType>> combo;
  TMeteoFormat::FillDatesFormatCombo(combo);
  ASSERT_EQ(combo.size(), 24u);
  EXPECT_EQ(combo.front().second, dfYY_MM_DD_hh);
  EXPECT_EQ(combo.back().second, dfDailyF_hhxmm);
}

// The result tells what is lacking: 0 for nothing, 1 when no irradiance is defined, 2 for a
// diffuse or beam value without global, 3 for a global or plane irradiance alone. Direct normal
// irradiance by itself is accepted with 0.
TEST(MeteoFormat, MeasuredDataIndicators) {
  const struct {
    std::vector<TVarIdent> Vars;
    int Result;
  } cases[] = {
      {{viGlobHor, viDiffHor}, 0}, {{}, 1}, {{viDiffHor}, 2}, {{viGlobHor}, 3}, {{viDNIMeas}, 0},
      {{viGlPMeas}, 3},            {{viBeamHor}, 2},
  };
  for (const auto& c : cases) {
    TMeteoFormat f;
    for (TVarIdent v : c.Vars) f.AddVarAscii(v, tUnitVarType::vtIrrad, 1);
    EXPECT_EQ(f.SetMeteoDataIndicators(), c.Result) << c.Vars.size();
  }
  TMeteoFormat f;
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 1);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 2);
  // The questions below are answered from flags set by this call, so it must come after the
  // entries are added.
  f.SetMeteoDataIndicators();
  EXPECT_TRUE(f.isGlobHorMeasured());
  EXPECT_TRUE(f.isDiffusefromModel());
  EXPECT_TRUE(f.isTAmbDefined());
  EXPECT_FALSE(f.isWindVelDefined());
}

// The data a format converts know how it dated them: records whose dates are read on the file are not counted in
// sequence from a first date, whatever the format's option bits say (VerifFields sets them, and the measured-data
// indicators reset them after).
TEST(MeteoFormat, ConvertedDataKnowWhetherTheirDatesWereReadOnTheFile) {
  const struct {
    tImportDateMode Mode;
    bool NotSequential;
  } cases[] = {{dmReadOnFile, true}, {dmSequencial, false}, {dmRefYear, false}};
  for (const auto& c : cases) {
    auto f = std::make_unique<TDataMesFormat>();
    f->DatesMode = c.Mode;
    f->AddVarAscii(viE_Grid, tUnitVarType::vtEnergy, 3);
    // As the checks of a complete format leave it: the date bits, then the measured-data indicators.
    (void)f->VerifFields(0);
    (void)f->SetMeteoDataIndicators();
    TDataMes m;
    // The data object takes over ownership and f is empty afterwards, so the format has to be
    // complete before this line.
    m.MeteoFormat = std::move(f);
    m.ParamsFromMeteoFormat();
    EXPECT_EQ(m.isNotSequential(), c.NotSequential) << static_cast<int>(c.Mode);
  }
}

TEST(MeteoFormatChain, MaskOfASampleName) {
  TMeteoFormat f;
  f.FileType = ftDailyFiles;
  // Positions in a file name count from 1: in "site0115.txt" the month 01 starts at 5 and the day
  // 15 at 7.
  f.DebJourFich = 7;
  f.DebMoisFich = 5;
  EXPECT_EQ(f.SetDefaultMask("site0115.txt", false), "AAAAMMDD.txt");
  EXPECT_EQ(f.NCarFMask, 12);
  EXPECT_EQ(f.SetDefaultMask("sitename", true), "AAAAAAA.EXT");
  f.FileType = ftMonthlyFiles;
  f.TypeMoisFich = 3;
  f.MonthNameF[2] = "FEB";
  // The month name is found in the sample whatever its case. "feb" starts at character 7, which
  // gives six A before MMM.
  EXPECT_EQ(f.SetDefaultMask("meteo_feb.dat", true), "AAAAAAMMM.dat");
}

TEST(MeteoFormatChain, TypedMask) {
  TMeteoFormat f;
  f.FileType = ftDailyFiles;
  // The result is a set of error bits, 0 for an accepted mask. Checking also records where month,
  // day and point stand, here 6, 8 and 10.
  EXPECT_EQ(f.VerifFichSeq("AAAAAMMDD.CSV"), 0);
  EXPECT_EQ(f.DebMoisFich, 6);
  EXPECT_EQ(f.DebJourFich, 8);
  EXPECT_EQ(f.PosPoint, 10);
  // A missing month part raises bit 1; a stray D away from the day part, as in the next mask,
  // raises bit 3.
  EXPECT_EQ(f.VerifFichSeq("AAAAADD.CSV"), 1 << 1);
  EXPECT_EQ(f.VerifFichSeq("DAAAAMMDD.CSV"), 1 << 3);
  EXPECT_EQ(f.VerifFichSeq("aaaaammdd.csv"), 0);
  EXPECT_EQ(f.VerifFichSeq("Bdmaammdd.csv"), 1 << 3);  // the letters d and m of a word count
  // Formerly the letters of the extension counted too: no chain of ".DAT" files could be defined.
  f.FileType = ftMonthlyFiles;
  f.TypeMoisFich = 3;
  EXPECT_EQ(f.VerifFichSeq("AAAAMMM.DAT"), 0);
}

// Daily files named by year, month and day: at the year's end the year written in the name rolls on. (Formerly
// only the digits "94" rolled, to "95".)
TEST(MeteoFormatChain, NextDailyFileAndTheYearChange) {
  const struct {
    const char* Mask;
    const char* Name;
    const char* Next;
  } cases[] = {
      {"AAAAAAMMDD.TXT", "/d/site941231.txt", "/d/site950101.txt"},
      {"AAAAAAMMDD.TXT", "/d/site991231.txt", "/d/site000101.txt"},
      {"AAAAAAAMMDD.CSV", "/d/st2019_1231.csv", "/d/st2020_0101.csv"},
      {"AAAAAAAMMDD.CSV", "/d/st12_191231.csv", "/d/st12_200101.csv"},  // the year touches the month
      {"AAAAAAAMMDD.CSV", "/d/st12_190314.csv", "/d/st12_190315.csv"},  // an ordinary day
      {"AAAAAAAMMDD.CSV", "/d/st12_190131.csv", "/d/st12_190201.csv"},
  };
  for (const auto& c : cases) {
    TMeteoFormat f;
    f.FileType = ftDailyFiles;
    // Must come before the chain is followed, because it stores the positions of month and day in
    // the name.
    ASSERT_EQ(f.VerifFichSeq(c.Mask), 0) << c.Mask;
    std::string name = c.Name;
    // The return value only tells whether the next file exists. The name is moved on in either
    // case, and a missing file is not an error, so the thread's error code stays 0.
    EXPECT_FALSE(f.NextFileChain(3, name));  // no such file
    EXPECT_EQ(ThreadGlobalVars().ErrStr, 0);
    EXPECT_EQ(name, c.Next);
  }
}

TEST(MeteoFormatChain, LeapDayFollowsTheThreadYear) {
  TMeteoFormat f;
  f.FileType = ftDailyFiles;
  ASSERT_EQ(f.VerifFichSeq("AAAAAAMMDD.TXT"), 0);
  TGlobalVars& g = ThreadGlobalVars();
  // Saved after the last ASSERT of the test: the EXPECTs that follow do not leave the function, so
  // the value is put back even if one fails.
  const uint16_t saved = g.NBJourAn;
  g.NBJourAn = 366;
  std::string name = "/d/site960228.txt";
  f.NextFileChain(3, name);
  EXPECT_EQ(name, "/d/site960229.txt");
  g.NBJourAn = 365;
  name = "/d/site950228.txt";
  f.NextFileChain(3, name);
  EXPECT_EQ(name, "/d/site950301.txt");
  g.NBJourAn = saved;
  // A name that cannot be decoded: conversion error 11, nothing changed.
  name = "/d/site95xx28.txt";
  EXPECT_FALSE(f.NextFileChain(3, name));
  EXPECT_EQ(g.ErrStr, 11);
  EXPECT_EQ(name, "/d/site95xx28.txt");
  // The error code belongs to the thread and would otherwise be carried into later tests that
  // expect 0.
  g.ErrStr = 0;
}

TEST(MeteoFormatChain, NextMonthlyFileExists) {
  const test::TTempFolder tmp;
  const std::filesystem::path& dir = tmp.Path();
  // The temporary stream is closed at the end of the statement, so the file is on disk before the
  // search. March is deliberately not created.
  std::ofstream((dir / "siteJAN.dat").string()) << "x";
  std::ofstream((dir / "siteFEB.dat").string()) << "x";
  TMeteoFormat f;
  f.FileType = ftMonthlyFiles;
  f.TypeMoisFich = 3;
  // Cuts the names out three letters at a time: month 2 takes the three letters from offset 3,
  // "FEB".
  for (int m = 1; m <= 12; ++m) f.MonthNameF[static_cast<size_t>(m)] = std::string("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC").substr(static_cast<size_t>(3 * (m - 1)), 3);
  ASSERT_EQ(f.VerifFichSeq("AAAAMMM.DAT"), 0);
  std::string name = (dir / "siteJAN.dat").string();
  EXPECT_TRUE(f.NextFileChain(4, name));
  EXPECT_EQ(std::filesystem::path(name).filename().string(), "siteFEB.dat");
  // The chain ends here since there is no March file, but the name already points at it.
  EXPECT_FALSE(f.NextFileChain(4, name));
  EXPECT_EQ(std::filesystem::path(name).filename().string(), "siteMAR.dat");
}

TEST(MeteoFormat, EntriesByVariable) {
  TMeteoFormat f;
  f.AddVarAscii(viGlobHor, tUnitVarType::vtIrrad, 4);
  f.AddVarAscii(viT_Amb, tUnitVarType::vtTemper, 9);
  // NoVarAscii gives the place in the list, counted from 1, while NoFieldAscii gives the file
  // field, with 0 for a variable that has no entry.
  EXPECT_EQ(f.NoVarAscii(viT_Amb), 2);
  EXPECT_EQ(f.NoFieldAscii(viT_Amb), 9);
  EXPECT_EQ(f.NoFieldAscii(viWindVel), 0);
  // Deleting a variable that is not there, or an index beyond the end, leaves the list as it is.
  f.DeleteVarAscII(viWindVel);
  f.DeleteVarAscIIByIndex(5);
  EXPECT_EQ(f.NVarAscii(), 2);
  f.DeleteVarAscII(viGlobHor);
  // Entries behind a deleted one move up, so places obtained earlier are no longer valid: T_Amb
  // goes from 2 to 1.
  EXPECT_EQ(f.NoVarAscii(viT_Amb), 1);
  EXPECT_NE(f.VarAsciiListStr().find("T_Amb"), std::string::npos);
  EXPECT_NE(f.DisplayStr(3).find("MeasureStep = 60 min"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
