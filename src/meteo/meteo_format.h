#pragma once
// User ASCII meteo formats: how an outside text file of meteorological (or measured) data is read line by line.
// A format says how fields are separated (a character, or fixed column widths), how many header lines to skip,
// how the date of each line is given (a reference year, a plain sequence, or date fields read in one of 24
// layouts), the time step and time reference, summer time, whether the data come as one file or as a chain of
// daily or monthly files whose names carry the date, and which column holds which simulation variable with which
// multiplier and unit. Stored as a ".MEF" object file; each column is a TVarASCII.
//
// The operations are spread over three files: meteo_format.cpp (fields, file form, separators, file chains,
// indicators), ascii_dates.cpp (the date of a line) and ascii_check.cpp (the checks of a format).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "site/orient_params.h"
#include "base/objects/obj_pv.h"
#include "simvars/var_context.h"
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"
#include "util/tags/tags_object_list.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TDOSStr;
class TGeoSite;

// Kinds of the date fields of a line (codes stored in TMeteoFormat::DateFields).
enum tAsciiDateField : uint8_t {
  adfNone = 0,
  adfYear = 1,
  adfMonth = 2,
  adfDay = 3,
  adfDayOfYear = 4,
  adfHour = 5,
  adfMinute = 6,
  adfHourMinSep = 7,     // hh:mm
  adfHourMin4 = 8,       // hhmm
  adfDMY = 9,            // day, month, year with separators
  adfMDY = 10,           // month, day, year with separators
  adfYMD = 11,           // year, month, day with separators
  adfDMYhm = 12,         // day, month, year, hour, minute
  adfMDYhm = 13,         // month, day, year, hour, minute
  adfDate = 14,          // described only
  adfDateHour = 15,      // described only
  adfDMY6 = 16,          // ddmmyy
  adfMDY6 = 17,          // mmddyy
  adfYMD6 = 18,          // yymmdd
  adfYMDhm = 19,         // year, month, day, hour, minute
  adfYMD6hhmm = 20,      // yymmdd and hhmm
};

// Bits of Calcul (the format's options), numbered as the members of the meteo options.
inline constexpr int kMefGlobHorMeas = 0;
inline constexpr int kMefDiffHorMeas = 1;
inline constexpr int kMefDirectHorMeas = 2;
inline constexpr int kMefDNIMeas = 3;
inline constexpr int kMefPOAMeas = 4;
inline constexpr int kMefDiffuseFromModel = 5;
inline constexpr int kMefTAmbDefined = 6;
inline constexpr int kMefWindVelDefined = 7;
inline constexpr int kMefNotSequential = 8;
inline constexpr int kMefRefYear = 9;
inline constexpr int kMefSynthetic = 10;
inline constexpr int kMefSourceDaily = 13;
inline constexpr int kMefDNIMeasAux = 14;
inline constexpr int kMefTempArrayMeas = 20;
inline constexpr int kMefYearRead = 25;

// The largest number of fixed-width fields.
inline constexpr int kMaxFixedFields = 80;

// The sample file shown while a format is edited: the checks only look at its first lines.
class TDisplayFile {
 public:
  virtual ~TDisplayFile() = default;
  std::vector<std::string> Lignes;
};

// One column of the outside file.
class TVarASCII : public TTaggedObject {
 public:
  TVarASCII() : TVarASCII(viNone, tUnitVarType::vtUndef) {}
  TVarASCII(TVarIdent aVarIdent, tUnitVarType aVarType);

  std::string_view ClassName() const override { return "TVarASCII"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  // options bit 0: for reading ("UnitId" and "Comment" are then declared whatever their values).
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;

  // Copies the stored fields of the source.
  void CopyInst(const TVarASCII& source);
  // Bits 1 VarIdent, 2 VarType, 3 NoField, 4 DebField, 5 fOperator, 6 FieldMult (exact); 0 when equal.
  uint32_t IsEqual(const TVarASCII& ref) const;
  std::string DisplayStr() const;

  TVarIdent VarIdent = viNone;
  tUnitVarType VarType = tUnitVarType::vtUndef;
  int32_t NoField = 0;   // field of the line, from 1; 0 not defined
  int32_t DebField = 0;  // stored and compared only
  // 0 a plain column; above 99 combines this entry with the following ones of the same variable: value mod 100
  // entries, hundreds 1 sum, 2 mean, 3 product.
  int32_t fOperator = 0;
  double FieldMult = 1.0;
  tUnitIdent UnitId = uiNone;
  std::string Comment;
};

class TMeteoFormat : public TObjPV {
 public:
  TMeteoFormat();
  ~TMeteoFormat() override;

  std::string_view ClassName() const override { return "TMeteoFormat"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Stored object ----
  void SetTagList(int options) override;
  // Either form; the entries' units are completed and the date fields derived.
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void InitInst(int options = 0) override;
  // From another format only.
  void CopyInst(const TObjPV& source) override;
  // The base comparison, then bits 1..11 of the format's groups of fields.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // The legacy binary record after the version line.
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  // The checks of the format: the first problem found (ascii_check.cpp).
  virtual tErrorRec VerifFields(int aOptions);

  // ---- Entries ----
  int NVarAscii() const { return static_cast<int>(VarASCIIList.size()); }
  // Entry i, from 1 (no check).
  TVarASCII& VarAscii(int i) const { return static_cast<TVarASCII&>(*VarASCIIList[static_cast<size_t>(i - 1)]); }
  // Appends a new entry and returns it.
  TVarASCII& AddVarAscii(TVarIdent aVarIdent, tUnitVarType aVarType, int32_t aNoField, double aFieldMult = 1.0,
                         tUnitIdent aUnit = uiNone);
  int NoVarAscii(TVarIdent aVarIdent) const;
  int NoFieldAscii(TVarIdent aVarIdent) const;
  void DeleteVarAscII(TVarIdent aVarIdent);
  void DeleteVarAscIIByIndex(int aIndex);
  std::string VarAsciiListStr() const;

  // ---- Separators and fields ----
  void GetTypeSepar();
  void SetSepar();
  // The text of the field of entry aNoParam (from 1) in a line; empty for an entry outside the list.
  std::string GetField(int aNoParam, std::string_view aLine) const;
  // Field n of a line by the separator or the fixed widths (not trimmed).
  std::string LineField(std::string_view aLine, int aNoField) const;
  // The 24 date formats with their texts (the combo of the format dialog).
  static void FillDatesFormatCombo(std::vector<std::pair<std::string, TDateFmtType>>& aCombo);
  static TDateFmtType DateFmtTypeByOldno(int aOldNo);

  // ---- Dates ----
  void SetDateFields();
  // The date of a data line (ascii_dates.cpp): empty, or efMET_DateInterpret.
  tErrorRec GetDateFromLine(std::string_view aLine, TDate& bDate, int aYearDefault);
  bool IsYearRead(bool Init);
  // The date moved to the program's time label (universal time, hour shift, interval position, summer time).
  TDate GetTimeShiftImport(const TDate& aDate);
  // 1 inside summer time, else 0 (sets the years and hours of DateHEte and DateHHiver).
  int DSTTimeShift(const TDate& aDate);

  // ---- File chains ----
  std::string SetDefaultMask(const std::string& aNomFich, bool Init);
  int VerifFichSeq(const std::string& NomFichS);
  int DateNomFichier(std::string& bNomFS, TDate& bDateNomF);
  bool NextFileChain(int Opt, std::string& NomFS);

  // ---- Indicators ----
  bool isGlobHorMeasured() const { return CalculBit(kMefGlobHorMeas); }
  bool isDiffHorMeasured() const { return CalculBit(kMefDiffHorMeas); }
  bool isDirectHorMeasured() const { return CalculBit(kMefDirectHorMeas); }
  bool isDNIMeasured() const { return CalculBit(kMefDNIMeas); }
  bool isPOAMeasured() const { return CalculBit(kMefPOAMeas); }
  bool isDiffusefromModel() const { return CalculBit(kMefDiffuseFromModel); }
  bool isTAmbDefined() const { return CalculBit(kMefTAmbDefined); }
  bool isWindVelDefined() const { return CalculBit(kMefWindVelDefined); }
  bool isSourceDaily() const { return CalculBit(kMefSourceDaily); }
  bool isNormalBeamOnly() const;
  int SetMeteoDataIndicators();
  bool IsAlbMonConst() const;

  // ---- Checks (ascii_check.cpp) ----
  int CheckDateFields();
  tErrorRec CheckFirstDate(TDate& bDate);
  int CheckAllVarFields() const;
  int CheckAllFields();

  // ---- Others ----
  // The site of the parent meteo object; else the site given by SetSiteRef (a format edited for a site); else
  // null.
  TGeoSite* SitePar() const;
  void SetSiteRef(TGeoSite* aSite) { fSiteRef = aSite; }
  TOrientParams& MeasOrient() { return fMeasOrient; }
  const TOrientParams& MeasOrient() const { return fMeasOrient; }
  std::string DisplayStr(int aOptions) const;

  bool CalculBit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetCalculBit(int n, bool on) { Calcul = on ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }

  // ---- Fields ----
  tImportDateMode DatesMode = dmNone;
  TDateFmtType DateFmtType = dfNone;
  tImportFileType FileType = ftSingleFile;
  char16_t Separ = u';';  // 0: fixed-width columns
  uint8_t NLigDeb = 0;    // header lines before the first data line
  uint8_t NLigJour = 0;
  uint8_t NLigMois = 0;
  int16_t MeasureStep = 60;  // minutes (1440 daily data)
  int16_t TimeShiftF = 0;    // minutes
  int16_t HourShiftF = 0;    // hours added to every date read
  uint8_t TypeInterv = 1;    // time label at the 1 beginning, 2 middle, 3 end of its interval
  bool IsSourceUT = false;   // not stored
  bool UsesDST = false;
  uint8_t UsesDST_Std = 0;
  TDate DateHEte{};    // summer time begins (day and month)
  TDate DateHHiver{};  // summer time ends
  tRefTime RefTimeS = rtLegalTime;
  // Bit 0: irradiances are mean powers over the step; bit 1: energies of measured data are mean powers.
  uint8_t TypeRE = 1;
  double InclSolMF = 0;  // radians
  double AzimSolMF = 0;  // radians
  double AlbedoSolMF = 0.2;
  std::array<double, 13> AlbedoMon{};  // 1..12
  bool IsAlbedoMon = false;
  uint8_t TypeJourFich = 1;  // 1 "DD", 2 "DDD"
  uint8_t TypeMoisFich = 1;  // 1 "MM", 2 two-letter name, 3 "MMM", 4 a name not decoded
  uint8_t DebJourFich = 0;
  uint8_t DebMoisFich = 0;
  uint8_t PosPoint = 0;
  uint8_t NCarFMask = 8;
  std::array<uint8_t, 6> NoFieldDate{};  // 1..5
  int16_t NVarASCII = 0;
  tVarAcc AccumType = vaHour;
  tSystemType SystemType = stNone;
  uint16_t NChampsAff = 0;
  std::array<uint16_t, kMaxFixedFields + 1> LargChamps{};  // 1..80
  std::array<std::string, 13> MonthNameF;                 // 1..12
  TOwnedObjList<TTaggedObject> VarASCIIList;               // of TVarASCII
  TDisplayFile* DisplayFile = nullptr;                     // not owned
  std::array<uint8_t, 6> DateFields{};                     // 1..5, derived
  uint8_t TypeSepar = 1;
  std::string SeparSpecial;
  uint8_t OldDatesMode = 0, OldFileType = 0, OldHeureEte = 0;
  std::string NomFFirstFile;
  int32_t fNoMois = 0;
  bool UsesPerez = false;
  bool NoFieldDateOverflow = false;

 protected:
  // Reads the tag list of the format (the tag form).
  tErrorRec ReadFormatTags(TDOSStr& S);
  // Completes the units of the entries by their kinds.
  void CompleteEntryUnits();
  // The measured plane; field kind ftHorizontal: none.
  TOrientParams fMeasOrient;

 private:
  TGeoSite* fSiteRef = nullptr;
};

// Registers the classes of the kinds pvMeteoFormat, pvDataMeasFmt and pvDataMeas with the object factory.
bool RegisterMeteoFormatClasses();
// The creator of a format's column (a list element of kind toVarASCII). Returns true (for static use).
bool RegisterMeteoFormatColumnElement();

}  // namespace tarvik
