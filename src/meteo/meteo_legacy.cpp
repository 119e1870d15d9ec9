// Meteo files of old versions: the ';'-separated untagged form with, for the oldest ones, binary hourly records;
// and the labels (site, source, type) that old files kept in the free text of their comment.
#include <cmath>
#include <exception>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/error_rec.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr double kDegToRadLegacy = 0.01745329;  // the rounded factor of the stored angles
constexpr int kLegacyDateFormat = 1;            // day, month, year, then the time

// Callers count fields from 1. In "Geneva;Meteonorm;DRY", field 2 is "Meteonorm".
std::string Field(const std::string& line, int n) { return TrimSpaces(NthField(line, n, ';')); }

// The comment up to the first occurrence of x (found case-sensitively), trailing spaces removed; "" when absent.
std::string LeftOf(const std::string& text, std::string_view x) {
  const size_t at = text.find(x);
  return at == std::string::npos ? std::string() : TrimRightSpaces(text.substr(0, at));
}

// Strips commas and spaces in turn until neither is left at the end: "Lyon, ," first becomes
// "Lyon," and then "Lyon". An empty string comes back empty.
std::string WithoutTrailingComma(std::string s) {
  s = TrimRightSpaces(s);
  while (!s.empty() && s.back() == ',') s = TrimRightSpaces(s.substr(0, s.size() - 1));
  return s;
}

// Containment ignoring case and surrounding spaces.
bool ContainsText(const std::string& text, std::string_view x) { return SameStrOpt(x, text, 15); }

}  // namespace

// ---- Old comments ----

void TMeteo::OldCommentsInterpretation(bool EnsureSiteM) {
  // Clearing first matters because a comment that matches no branch, or matches one that sets
  // nothing, must not keep the labels of an earlier call. The first matching branch wins, so their
  // order counts: a comment naming both PVGIS and TMY3 is taken as PVGIS.
  SiteM.clear();
  SourceM.clear();
  TypeM.clear();
  const std::string& c = Comment;
  // This test respects case, unlike the ContainsText ones below. "Bern, EMPA" gives the site "Bern
  // (CH)".
  if (c.find("EMPA") != std::string::npos) {
    SiteM = LeftOf(c, ",") + " (CH)";
    SourceM = "Anetz-EMPA";
    TypeM = "DRY";
  } else if (ContainsText(c, "Meteonorm SYN file")) {
    SiteM = TrimSpaces(NthField(c, 1, ','));
    // Without a comma the first field is the whole comment, so the program's name has to be cut
    // off: "Geneva Meteonorm SYN file" leaves "Geneva".
    if (SiteM.find("Meteonorm") != std::string::npos) SiteM = LeftOf(SiteM, "Meteonorm");
    SourceM = "Meteonorm SYN";
    TypeM = T("Synthetic");
  } else if (ContainsText(c, "PVGIS")) {
    SiteM = c.find("from") != std::string::npos ? LeftOf(c, "from") : LeftOf(c, "PVGIS");
    const size_t at = c.find("PVGIS");
    // The test for npos is needed because the branch was entered ignoring case while find respects
    // it, and substr throws on a start beyond the end. "Nice from PVGIS-SAF, Synthetic" gives the
    // site "Nice"; the source is cut at "Syn" and loses its comma, leaving "PVGIS-SAF".
    std::string source = at == std::string::npos ? std::string() : c.substr(at, 100);
    size_t cut = source.find("Syn");
    if (cut == std::string::npos) cut = source.find("Don");
    if (cut != std::string::npos) source.erase(cut);
    SourceM = WithoutTrailingComma(source);
    TypeM = T("Synthetic");
  } else if (ContainsText(c, "TMY2") || ContainsText(c, "TMY3")) {
    const bool tmy2 = c.find("TMY2") != std::string::npos;
    size_t first = c.find(tmy2 ? "TMY2" : "TMY3");
    // The site ends at whichever marker comes first. A marker that is absent yields npos, the
    // largest size_t, so std::min ignores it. "Denver, NREL TMY3" gives "Denver".
    for (std::string_view other : {"NREL", "US"}) first = std::min(first, c.find(other));
    SiteM = first == std::string::npos ? std::string() : WithoutTrailingComma(c.substr(0, first));
    SourceM = ContainsText(c, "TMY2") ? "TMY2" : "TMY3";
    TypeM = "TMY";
  } else if (ContainsText(c, "EPW")) {
    const size_t canada = c.find("Canada"), epw = c.find("EPW");
    // The site ends at the earlier of the two words: "Ottawa, Canada EPW" gives "Ottawa".
    SiteM = WithoutTrailingComma(canada != std::string::npos && (epw == std::string::npos || canada < epw)
                                     ? LeftOf(c, "Canada")
                                     : LeftOf(c, "EPW"));
    SourceM = "Canadian EPW";
    TypeM = "TMY";
  } else if (CompareTextAllLg(c, "SynthHourlyData", 71)) {
    SiteM = TrimSpaces(NthField(c, 1, ','));
    SourceM = ContainsText(c, "Meteonorm") ? "Meteonorm" : "";
    TypeM = T("Synthetic");
  } else if (ContainsText(c, "Satellight")) {
    // A colon is preferred to a comma as the end of the site. With neither, all three labels stay
    // empty and the fallback at the end may take the whole comment.
    if (c.find(':') != std::string::npos || c.find(',') != std::string::npos) {
      SiteM = c.find(':') != std::string::npos ? LeftOf(c, ":") : LeftOf(c, ",");
      SourceM = "Satel-light";
      // The type is the year, read as four characters from the first "19", or from the first "20"
      // when there is no "19": "Athens: Satellight 1998" gives "1998".
      size_t at = c.find("19");
      if (at == std::string::npos) at = c.find("20");
      TypeM = at == std::string::npos ? std::string() : c.substr(at, 4);
    }
  }
  // An unrecognised comment is kept whole as the site when the caller asks for one, so its text is
  // not lost from the labels.
  if (EnsureSiteM && SiteM.empty()) SiteM = c;
}

// ---- Older untagged form ----

tErrorRec TMeteo::ReadLegacy(TDOSStr& stream) {
  // The common reader kept only the first ';'-field of the header line; the labels follow in the next ones.
  if (stream.UnreadLine()) {
    // The header is consumed a second time here, which leaves the stream after it again for the
    // common reader. "pvMeteo;Geneva;Meteonorm;DRY" sets Comment to "Geneva;Meteonorm;DRY", which
    // ReadLegacyBody splits into its three labels. A header without "pv" in front or without a
    // semicolon leaves Comment as it was.
    const std::string header = TrimSpaces(stream.ReadLn(0, kStripSpaces));
    const size_t semi = header.find(';');
    if (header.size() >= 2 && header[0] == 'p' && header[1] == 'v' && semi != std::string::npos)
      Comment = TrimSpaces(header.substr(semi + 1));
  }
  return TObjPV::ReadLegacy(stream);
}

// Takes the sections in the order the file holds them; a line read too many or too few would shift
// all that follows. The variables step and line record how far the reading got and serve the log
// message in the handler. A std::exception does not leave this method: it becomes IOError 9 and so
// an error record.
tErrorRec TMeteo::ReadLegacyBody(TDOSStr& stream) {
  int step = 0;
  std::string line;
  const TVersion version = GetVersion();
  try {
    // Must come before the data section: the ReadData test in step 7 and ReadLegacyVarList both
    // look at fMetOptions.
    fMetOptions = CalculToMetOption(Calcul);
    NomF = NewNomF();
    // From 5.9.2 on, Comment holds the site, source and type joined by semicolons, as
    // TMeteo::Write builds it. Older text, or text without a semicolon, has to be interpreted.
    if (version.IsOlderThan(5, 9, 2) || Comment.find(';') == std::string::npos) {
      OldCommentsInterpretation(true);
    } else {
      SiteM = Field(Comment, 1);
      SourceM = Field(Comment, 2);
      TypeM = Field(Comment, 3);
    }
    step = 1;
    line = stream.ReadLn(0, kStripSpaces);
    NomFSource = Field(line, 1);
    NomFormat = Field(line, 2);
    DateFormat = ValDate(Field(line, 3), kLegacyDateFormat);
    step = 2;
    line = stream.ReadLn(0, kStripSpaces);
    TimeShift = ValInt(Field(line, 1));
    PasAccum = ValInt(Field(line, 2));
    DateDebF = ValDate(Field(line, 3), kLegacyDateFormat);
    DateFinF = ValDate(Field(line, 4), kLegacyDateFormat);
    step = 3;
    // Measured data has this line from version 3.4.0 on. Reading it for an older file would
    // swallow the line of the next section.
    if (ObjPVType == pvDataMeas && !version.IsOlderThan(3, 4, 0)) {
      line = stream.ReadLn(0, kStripSpaces);
      std::string acc = Field(line, 1);
      if (acc.size() > 2 && (acc[0] == 'v' || acc[0] == 'V') && (acc[1] == 'a' || acc[1] == 'A')) acc.erase(0, 2);
      AccumType = StrToVarAcc(acc);
      // The value name, with or without its prefix.
      const std::string system = Field(line, 2);
      // The full name is tried first, and two characters are dropped only if that gives stNone, so
      // a valid name that happens to start with "s" is not cut.
      SystemType = StrToSystemType(system);
      if (SystemType == stNone && system.size() > 2 && (system[0] == 's' || system[0] == 'S'))
        SystemType = StrToSystemType(system.substr(2));
      PNomChamp = ValR(Field(line, 3));
      NInverter = ValInt(Field(line, 4));
      InverterFile = Field(line, 5);
    }
    step = 4;
    if (isPOAMeasured()) {
      line = stream.ReadLn(0, kStripSpaces);
      // The file holds degrees and the members radians: 30 becomes 0.5236. The albedo is a plain
      // ratio and is not converted.
      InclSol = ValR(Field(line, 1)) * kDegToRadLegacy;
      AzimSol = ValR(Field(line, 2)) * kDegToRadLegacy;
      AlbedoSol = ValR(Field(line, 3));
      InclPlan = InclSol;
      AzimPlan = AzimSol;
    }
    step = 5;
    if (isDataMeasElim()) {
      line = stream.ReadLn(0, kStripSpaces);
      NMesElim = ValInt(Field(line, 2));
      TypeElim = ValInt(Field(line, 3));
    }
    step = 6;
    tErrorRec siteRec = SiteMet.Read(stream);
    SiteMet.SetParentObj(this);
    // After a fatal site error the position in the stream can't be relied on, so reading stops.
    // AfterRead still runs, to complete the albedo, the seed and Calcul.
    if (!siteRec.HasNoFatalError()) {
      AfterRead();
      return siteRec;
    }
    step = 7;
    const TMetOptSet opts = fMetOptions;
    // With no option set, or the synthetic one alone, no hourly values are read, whatever ReadData
    // said.
    if (ReadData && (opts == 0 || opts == MetOpt(meoSynthetic))) ReadData = false;
    if (ReadData) {
      ConvWMJ = 0.0036;
      const int days = TDateDayDiff(DateFinF, DateDebF);
      // The period sizes the hourly arrays, so invalid dates, an end not after the start, or more
      // than 366 days are refused. IOError 9 then keeps both readers below from running.
      if (!TDateValid(DateDebF) || !TDateValid(DateFinF) || CompareTDate(DateFinF, DateDebF) <= 0 || days > 366) {
        WriteLogMsg("DateDebF = " + DateStr(DateDebF, "dd/mm/yy hh:nn") + ", DateFinF = " +
                        DateStr(DateFinF, "dd/mm/yy hh:nn") + "\r\nDiffJours = " + std::to_string(days) +
                        " !!!  FileSize = " + std::to_string(stream.Size()),
                    ClassName(), "Read", ltErr);
        stream.IOError = 9;
      }
      if (stream.IOError == 0 && ObjPVType == pvMeteo) {
        if (!version.IsOlderThan(3, 3, 9))
          ReadLegacyVarList(stream);
        else
          ReadLegacyRecords(stream);
      }
    }
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("Error ") + e.what() + ", PosRead = " + std::to_string(step) + "\r\n" + line, ClassName(),
                "Read", ltNorm);
    ShowWarning(std::string("Error ") + e.what(), "TMeteo.Read");
    stream.IOError = 9;
  }
  AfterRead();
  if (stream.IOError == 0) return {};
  SetPendingIOResult(stream.IOError);
  return IOResultToErrorRec(stream.IOError, "TMeteo.Read", stream.NomFich);
}

// Needs the dates and fMetOptions already read. As it returns nothing, a fatal error of the list
// is passed on through stream.IOError, without replacing a code already there.
void TMeteo::ReadLegacyVarList(TDOSStr& stream) {
  constexpr TMetOptSet kIrradiance = (1u << meoGlobHorMeas) | (1u << meoDiffHorMeas) |
                                     (1u << meoDirectHorMeasured) | (1u << meoDNIMeasured) |
                                     (1u << meoPOAMeasured) | (1u << meoSynthetic);
  NewVarMeteo();
  if ((fMetOptions & kIrradiance) != 0) {
    VarMeteo->NSPIndent = 0;
    tErrorRec rec = VarMeteo->Read(stream);
    if (!rec.HasNoFatalError() && stream.IOError == 0) stream.IOError = 9;
  }
  // Files that kept only the site's monthly wind get it hour by hour.
  if (!Contains(viWindVel) && SiteMet.GetSiteOption(lgoWindMDef)) {
    TVarSimul* wind = VarMeteo->CreateAndAddVarSimul(viWindVel, vaHour, vsMeas, smSingle);
    if (wind == nullptr) return;
    wind->InitSimulData(smSingle, vaHour);
    // The date advances with the hour index, so each hour takes the wind of its own month: a
    // period starting in mid-March uses VitVentM[3] until April begins.
    TDate hour = wind->DateDebut;
    for (int h = 1; h <= wind->NValHor; ++h, TDateAddHours(hour, 1))
      wind->SetValHorSingle(h, SiteMet.VitVentM[hour.Month]);
    wind->Accum_SetWordMode();
  }
}

// Reads binary records up to the end of the stream. A record is five date bytes if the file is not
// sequential, then global and diffuse in thousandths, then temperature and wind in tenths where
// the file has them: 850 is read as 0.85, and 215 as 21.5.
void TMeteo::ReadLegacyRecords(TDOSStr& stream) {
  NewVarMeteo();
  const bool notSequential = isNotSequential();
  TVarSimul* vars[4] = {};
  // The order must match that of the values array below, since both are indexed by k.
  const TVarIdent ids[4] = {viGlobHor, viDiffHor, viT_Amb, viWindVel};
  for (int k = 0; k < 4; ++k) {
    vars[k] = VarMeteo->CreateAndAddVarSimul(ids[k], vaHour, vsMeas, smSingle);
    if (vars[k] != nullptr) vars[k]->InitSimulData(smSingle, vaHour);
  }
  // Marks with 1.0 the hours that had a record, as a file that is not sequential may skip some.
  TVarSimul* tmeas = nullptr;
  if (notSequential) {
    tmeas = VarMeteo->CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
    if (tmeas != nullptr) tmeas->InitSimulData(smSingle, vaHour);
    VarMeteo->VarSimulTMeas = tmeas;
  }
  const int nHours = vars[0] != nullptr ? vars[0]->NValHor : 0;
  const bool temp = isTAmbDefined(), windStored = isWindVelDefined();
  const bool windMonthly = !windStored && SiteMet.GetSiteOption(lgoWindMDef);
  TDate current = DateDebF;
  // One hour early, because the loop advances before use: the first sequential record gets index 1
  // and the date DateDebF.
  TDateAddHours(current, -1);
  int index = 0;
  while (!stream.EndFile()) {
    TDate recordDate = current;
    if (notSequential) {
      // The braces matter: they guarantee that the bytes are read from left to right, which the
      // arguments of an ordinary call would not. The same holds for the values below.
      recordDate = TDate{stream.ReadByte(), stream.ReadByte(), stream.ReadByte(), stream.ReadByte(),
                         stream.ReadByte(), 0};
      if (CompareTDate(recordDate, current, 4) < 0) {
        stream.IOError = 30;
      } else {
        while (CompareTDate(current, recordDate, 4) < 0) TDateAddHours(current, 1);
      }
      // Counted from 1: a record dated DateDebF has index 1, one 25 hours later index 26.
      index = TDateHourDiff(recordDate, DateDebF) + 1;
    } else {
      ++index;
      TDateAddHours(current, 1);
      recordDate = current;
    }
    const double values[4] = {stream.ReadInt() / 1000.0, stream.ReadInt() / 1000.0,
                              temp ? stream.ReadInt() / 10.0 : 0.0,
                              windStored ? stream.ReadInt() / 10.0
                                         : (windMonthly ? SiteMet.VitVentM[recordDate.Month] : 0.0)};
    // Tested after the values are read, so that a record outside the period is dropped but the
    // stream stands at the next one.
    if (index < 1 || index > nHours) continue;
    for (int k = 0; k < 4; ++k)
      if (vars[k] != nullptr) vars[k]->SetValHorSingle(index, values[k]);
    if (tmeas != nullptr) tmeas->SetValHorSingle(index, 1.0);
  }
  VarMeteo->AccumValuesFromHours();
}

}  // namespace tarvik
