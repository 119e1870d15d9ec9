/*
 * Loads measured system data and the user format that goes with them. The format reader lets the
 * general meteo format do the work, then restores its own kind and date fields, and its checks
 * insist on at least one system energy. The data reader treats the header the same way; an
 * untagged file then has its records read line by line into the variable list, which a stored
 * list, an embedded format or both have set up beforehand. Reading errors gather in the stream's
 * error code and come back as one record at the end.
 */
#include "meteo/data_mes.h"

#include <algorithm>
#include <exception>
#include <string>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

// ================================================================================================= TDataMesFormat

TDataMesFormat::TDataMesFormat() {
  ObjPVType = pvDataMeasFmt;
  TDataMesFormat::InitInst();
}

std::unique_ptr<TTaggedObject> TDataMesFormat::NewInstance() const { return std::make_unique<TDataMesFormat>(); }

void TDataMesFormat::InitInst(int options) {
  ObjPVType = pvDataMeasFmt;
  TMeteoFormat::InitInst(options);
  Comment = NewObjName();
  NomF = "New" + ObjPVTypeExt(pvDataMeasFmt, true);
  CheminS = ObjPVTypeDir(pvDataMeasFmt);
  SystemType = stGrid;
  AccumType = vaHour;
}

tErrorRec TDataMesFormat::Read(TDOSStr& S) {
  tErrorRec rec = TMeteoFormat::Read(S);
  ObjPVType = pvDataMeasFmt;
  if (rec.HasFatalError()) return rec;
  SetDateFields();
  return rec;
}

tErrorRec TDataMesFormat::ReadLegacyBody(TDOSStr& S) {
  // Version 3.3.9 itself is refused too. The user sees the message at once, and the caller also
  // gets an unrecognised-file record naming the file.
  if (fVersion.IsOlderThanOrEqualTo(3, 3, 9)) {
    MessageBoxSafe(T("OldDamFMTUpdate"), T("Error"), kMbIconWarning);
    tErrorRec rec;
    rec.SetError(efIMP_UnrecognisedFile, {}, S.NomFich);
    return rec;
  }
  return TMeteoFormat::ReadLegacyBody(S);
}

tErrorRec TDataMesFormat::VerifFields(int aOptions) {
  tErrorRec rec = TMeteoFormat::VerifFields(aOptions);
  const bool hasSystemVar = NoVarAscii(viEArray) > 0 || NoVarAscii(viEOutInv) > 0 || NoVarAscii(viE_Grid) > 0 ||
                            NoVarAscii(viE_User) > 0;
  if (!hasSystemVar && !rec.HasFatalError()) {
    // Lesser findings of the base checks are dropped here, so that the lack of a system energy is
    // the one reported.
    rec.Clear();
    rec.SetError(efMET_NotDataMeas);
  }
  return rec;
}

// ======================================================================================================= TDataMes

TDataMes::TDataMes() : TMeteo(pvDataMeas, nullptr) {
  Comment = NewObjName();
  NomF = "New_ComparisonData" + ObjPVTypeExt(pvDataMeas, true);
  CheminS = ObjPVTypeDir(pvDataMeas);
}

std::unique_ptr<TTaggedObject> TDataMes::NewInstance() const { return std::make_unique<TDataMes>(); }

tErrorRec TDataMes::Read(TDOSStr& S) {
  tErrorRec rec = TMeteo::Read(S);
  ObjPVType = pvDataMeas;
  if (rec.HasFatalError()) return rec;
  if (!UsesTags) rec = ReadLegacyMeasures(S);
  if (!VarMeteo) NewVarMeteo();
  if (VarMeteo) {
    VarMeteo->SetSystemParams();
    if (!VarMeteo->Contains(viFlags)) VarMeteo->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  }
  if (!rec.HasFatalError()) SetFileImage(true);
  return rec;
}

tErrorRec TDataMes::ReadLegacyMeasures(TDOSStr& S) {
  const TVersion version = GetVersion();
  try {
    if (!VarMeteo) NewVarMeteo();
    // Version 3.3.9 passes both this test and the next: its list is read first, then the embedded
    // format adds its variables. Newer files have the list alone, older ones the format alone.
    if (!version.IsOlderThan(3, 3, 9)) {
      VarMeteo->NSPIndent = 0;  // the legacy form of the list
      VarMeteo->Read(S);        // its record is not looked at
    }
    if (version.IsOlderThanOrEqualTo(3, 3, 9)) {
      // The file embeds its format: it tells the variables of the records.
      auto fmt = std::make_unique<TDataMesFormat>();
      fmt->SetParentObj(this);
      fmt->SetModified(true);
      fmt->Read(S);  // its record is not looked at
      SystemType = fmt->SystemType;
      for (int i = 1; i <= fmt->NVarAscii(); ++i) {
        const TVarIdent vi = fmt->VarAscii(i).VarIdent;
        // An entry without a variable marks the stream as failed, but the reading goes on; the
        // error comes out in the final record.
        if (vi == viNone)
          S.IOError = 31;
        else
          VarMeteo->CreateAndAddVarSimul(vi, vaHour, vsMeas, smSingle);
      }
      MeteoFormat = std::move(fmt);
      VarMeteo->CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
      VarMeteo->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
    }
    TVarSimul* flags = VarMeteo->VarSimulByIdent(viFlags);
    TVarSimul* tMeas = VarMeteo->VarSimulByIdent(viTMeas);
    const int nHours = VarMeteo->NValHour();
    const bool notSequential = isNotSequential();
    const bool withElim = isDataMeasElim();
    TGlobalVars& g = ThreadGlobalVars();
    TDate current = DateDebF;
    int hour = 0;
    int firstDay = -1;
    std::string line;
    while (S.ReadLine(line, 0, kStripSpaces)) {
      if (TrimSpacesView(line).empty()) continue;
      int cursor = 0;
      if (notSequential) {
        const int day = ValInt(ExtractField(line, cursor, ';'));
        const int h = ValInt(ExtractField(line, cursor, ';'));
        if (firstDay < 0) firstDay = day;
        TDate d = current;
        // A day number below that of the first record belongs to the following year: in a file
        // starting on day 300, day 5 falls in the next one. The modulo takes year 99 to 0.
        if (day < firstDay) d.Year = static_cast<uint8_t>((DateDebF.Year + 1) % 100);
        d = TDateFromDayOfYear(d, day);
        d.Hour = static_cast<uint8_t>(std::clamp(h, 0, 23));
        d.Minute = d.Second = 0;
        current = d;
        // Hours count from 1 at DateDebF: with a start on 1 January at 0 h, day 2 hour 3 lies 27
        // hours later and is hour 28.
        hour = TDateHourDiff(current, DateDebF) + 1;
      } else {
        // Without dates in the file, the position tells the time: one line is one hour, and the
        // blank lines skipped above do not count.
        ++hour;
        current = DateDebF;
        TDateAddHours(current, hour - 1);
      }
      const bool inPeriod = hour >= 1 && hour <= nHours;
      if (inPeriod && tMeas != nullptr && tMeas->IsValHorSingleAssigned()) tMeas->SetValHorSingle(hour, 1.0);
      for (int i = 0; i < VarMeteo->Count(); ++i) {
        TVarSimul* v = VarMeteo->Items(i);
        if (v == flags || v == tMeas) continue;
        // The field is taken even when its value cannot be stored, so that the next variable reads
        // its own column. Flags and time of measure have no column and are passed over before
        // this.
        const std::string text = TrimSpaces(ExtractField(line, cursor, ';'));
        if (!inPeriod || !v->IsValHorSingleAssigned()) continue;
        // ErrStr is shared by the whole thread and is cleared before each conversion, or an
        // earlier error would make this value count as missing.
        g.ErrStr = 0;
        const double x = text.empty() ? -9999.0 : ValR(text);
        if (g.ErrStr != 0 || x <= -9998.5) {
          // An unreadable or "N/A" value is missing: flagged, never stored as a number that sums would take.
          if (flags != nullptr) flags->SetFlag(hour, 15, vaHour);
          continue;
        }
        // An irradiance of 850 in the file is stored as 0.85.
        v->SetValHorSingle(hour, v->VarType == tUnitVarType::vtIrrad ? x * 0.001 : x);
      }
      if (withElim) {
        // The last field holds the older flag code, limited to one byte before FlagsNew converts
        // it to the present flags.
        const int old = ValInt(ExtractField(line, cursor, ';'));
        if (inPeriod && flags != nullptr)
          flags->SetFlags(hour, 0, TVarSimul::FlagsNew(static_cast<uint8_t>(std::clamp(old, 0, 255))), vaHour);
      }
    }
    // The totals are built from the hourly values, so this waits for the last record.
    VarMeteo->AccumValuesFromHours();
  } catch (const std::exception& e) {
    S.IOError = 9;
    ReportError(e.what(), std::string(ClassName()), "Read");
  }
  if (S.IOError == 0) return {};
  SetPendingIOResult(S.IOError);
  return IOResultToErrorRec(S.IOError, "TDataMes.Read", S.NomFich);
}

bool RegisterDataMesClass() {
  return RegisterObjPVClass(pvDataMeas, [] { return std::unique_ptr<TObjPV>(new TDataMes()); });
}

}  // namespace tarvik
