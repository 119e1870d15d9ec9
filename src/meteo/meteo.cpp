#include "meteo/meteo.h"
#include "site/meteo_lists.h"

#include <cmath>

#include "base/environment/init_var.h"
#include "base/objects/countries.h"
#include "base/objects/obj_pv_types.h"
#include "meteo/meteo_format.h"
#include "site/meteo_lists.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/files/buf_str.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

std::unique_ptr<TObjPV> NewMeteo() { return std::make_unique<TMeteo>(); }

// Texts of the option members for MetOptSetStr; "" for the reserved members.
constexpr const char* kMetOptionTexts[kMetOptionsCount] = {
    "meoGlobHorMeas, ",       "meoDiffHorMeas, ",      "meoDirectHorMeasured, ", "meoDNIMeasured, ",
    "meoPOAMeasured, ",       "meoDiffusefromModel, ", "meoTAmbDefined, ",       "meoWindVelDefined, ",
    "(meo)NotSequential , ",  "meoRefYear , ",         "meoSynthetic , ",        "meoRenormSynth , ",
    "meoDataMeasElim , ",     "meoSourceDaily , ",     "",                       "meoTempSynthetic , ",
    "meoTimeShiftUsed , ",    "meoTimeShiftImported , ", "meoTAmbMonthly , ",   "",
    "meoTempArrayMeasured , ", "",                     "meoClearSkyModel , ",    "",
    "meoMeteonormDll , "};

bool DiffersBy(double a, double b, double tol) { return std::fabs(a - b) > tol; }

}  // namespace

namespace {
// The meteo list labels an old file by the site, source and type its free comment carries.
bool ReadOldMeteoComment(const std::string& aComment, std::string& bSiteM, std::string& bSourceM,
                         std::string& bTypeM) {
  TMeteo m;
  m.Comment = aComment;
  // Asked without the whole comment as the site's fallback: the list tells an unrecognised comment by the empty
  // site and spans it over its site, source and type columns rather than squeezing it into the first.
  m.OldCommentsInterpretation(false);
  bSiteM = m.SiteM;
  bSourceM = m.SourceM;
  bTypeM = m.TypeM;
  return !m.SiteM.empty() || !m.SourceM.empty() || !m.TypeM.empty();
}
// The meteo list proposes only files that pass the full check (no finding of serious severity or worse).
tErrorRec VerifListedMeteo(TObjPV& aMeteo) {
  auto* meteo = dynamic_cast<TMeteo*>(&aMeteo);
  if (meteo == nullptr) return {};
  return meteo->VerifMeteo(-1, 0, false, 0);
}
}  // namespace

bool RegisterMeteoClass() {
  RegisterGeoSiteClass();
  SetOldMeteoCommentReader(&ReadOldMeteoComment);
  SetMeteoVerifier(&VerifListedMeteo);
  return RegisterObjPVClass(pvMeteo, &NewMeteo);
}

// ---- Owner context of the variable list ----

bool TMeteoVarContext::IsDataMes() const { return fMeteo->ObjPVType == pvDataMeas; }
TDate TMeteoVarContext::PeriodBegin() const { return fMeteo->DateDebF; }
TDate TMeteoVarContext::PeriodEnd() const { return fMeteo->DateFinF; }
TVersion TMeteoVarContext::GetVersion() const { return fMeteo->GetVersion(); }
tSystemType TMeteoVarContext::SystemType() const { return IsDataMes() ? fMeteo->SystemType : stNone; }
double TMeteoVarContext::PNomArray() const { return IsDataMes() ? fMeteo->PNomChamp : 0.0; }
TObjPV* TMeteoVarContext::AsObjPV() const { return const_cast<TMeteo*>(fMeteo); }

// ---- TMeteo ----

TMeteo::TMeteo(TObjPV* parent) : TMeteo(pvMeteo, parent) {}

TMeteo::TMeteo(tObjPVType kind, TObjPV* parent) : TObjPV(kind, parent), SiteMet(this) {
  VarMeteo = std::make_unique<TVarSimulList>(&fVarContext);
  SetDefaults();
}

TMeteo::~TMeteo() = default;

std::unique_ptr<TTaggedObject> TMeteo::NewInstance() const { return std::make_unique<TMeteo>(); }

void TMeteo::SetDefaults() {
  fOrient.Initialize();
  fOrient.fFieldType = ftHorizontal;
  fImportedOrient.Initialize();
  fImportedOrient.fFieldType = ftHorizontal;
  MeteoFormat.reset();
  CheminSource.clear();
  NomFSource.clear();
  NomFormat.clear();
  DateFormat = kDefaultDate;
  SiteM.clear();
  SourceM.clear();
  TypeM.clear();
  TMYMonthsM.clear();
  SourceTypeOrig = {};
  SourceTypeFmt = {};
  PasAccum = 60;
  ReadData = true;
  DateDebF = kDefaultDate;
  DateFinF = ThreadGlobalVars().DateMax;
  IsSourceUT = false;
  UTX = 0.0;
  HourShift = 0;
  TimeShift = 0;
  TimeShiftImport = 0;
  IsTimeShiftLimited = false;
  MNRandomSeed = 0;
  AccumType = vaHour;
  SystemType = stNone;
  PNomChamp = 0.0;
  NInverter = 1;
  InclSol = 0.0;
  AzimSol = 0.0;
  AlbedoSol = 0.2;
  AlbedoMon.fill(-9999.0);
  AlbedoMon[0] = 0.0;
  InclPlan = 0.5235987;
  AzimPlan = 0.0;
  AlbedoPl = 0.2;
  NMesElim = 0;
  TypeElim = 0;
  StrData.reset();
  PasHor = 1.0;
  ConvWMJ = 0.0036;
  VerifMeteoSeverity = esNone;
  NKtCSDaysEff = 0;
  DatesKTCS.clear();
  GlobHCS.clear();
  KtCsDays.clear();
  DatesKTCSM.fill(TDate{});
  DatesKTCSMin = 0;
  DatesKTCSMax = 0;
  NMonthsKTCSSignif = 0;
  TimeShiftM.fill(0.0);
  TimeShiftSummer = 0;
  TimeShiftWinter = 0;
  InverterFile.clear();
  PlotParams.Initialize();
  UsesPerez = true;
  LongTermMean.clear();
  YrToYrVariabilities.clear();
  IsAlbedoDef = false;
  fMetOptions = 0;
}

void TMeteo::InitInst(int options) {
  TObjPV::InitInst(options);
  SiteMet.InitInst();
  SiteMet.SetParentObj(this);
  VarMeteo = std::make_unique<TVarSimulList>(&fVarContext);
  SetDefaults();
}

void TMeteo::SetMetOption(int index, bool value) {
  if (index < 0 || index >= 32) return;
  if (value)
    fMetOptions |= TMetOptSet{1} << index;
  else
    fMetOptions &= ~(TMetOptSet{1} << index);
}

std::string TMeteo::MetOptSetStr(uint32_t aOptions) const {
  std::string s = "List of MetOptSet values = [";
  for (int m = 0; m < kMetOptionsCount; ++m)
    if (((aOptions >> m) & 1u) != 0 && GetMetOption(m) && kMetOptionTexts[m][0] != '\0') s += kMetOptionTexts[m];
  s.pop_back();
  s += "]";
  return s;
}

std::string TMeteo::DisplayStr(int aOpt) const {
  std::string s;
  if ((aOpt & 1) != 0) {
    // The site lives with the object: one whose coordinates were never set is none assigned to the data.
    if (!SiteMet.IsValid())
      s += "SiteMet NOT Assigned\r\n";
    else
      s += "Site = " + SiteMet.SiteName + " (" + SiteMet.Country + "), Lat = " + DegStr(SiteMet.Latitude, 0, 2) +
           ", Long = " + DegStr(SiteMet.Longitude, 0, 2) + ", Alt = " + ReStr(SiteMet.Altitude, 0, 0) +
           " m, TZ = " + ReStr(SiteMet.TimeZone, 0, 1) + "\r\n";
  }
  if ((aOpt & 16) != 0 && VarMeteo) s += "\r\n" + VarMeteo->DisplayStr(6);
  return s;
}

// ---- Copy and comparison ----

void TMeteo::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TMeteo*>(&source);
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(source);
  fMetOptions = src->fMetOptions;
  SiteMet.CopyInst(src->SiteMet);
  SiteMet.SetParentObj(this);
  if (src->fOrient.fFieldType != ftHorizontal) fOrient = src->fOrient;
  // The list takes the copied period from this object.
  DateDebF = src->DateDebF;
  DateFinF = src->DateFinF;
  VarMeteo = std::make_unique<TVarSimulList>(&fVarContext);
  if (src->VarMeteo) {
    VarMeteo->CopyInst(src->VarMeteo.get());
    VarMeteo->Parent = &fVarContext;
  }
  MeteoFormat.reset();
  if (const auto* fmt = dynamic_cast<const TMeteoFormat*>(src->MeteoFormat.get())) {
    // The format is copied as such: it is not a kind the generic duplication makes, which would answer with an
    // error box at every copy of a meteo object read through a format (an ASCII conversion's).
    auto copy = std::make_unique<TMeteoFormat>();
    copy->CopyInst(*fmt);
    MeteoFormat = std::move(copy);
  } else if (src->MeteoFormat) {
    DuplicateObjPV(src->MeteoFormat.get(), MeteoFormat);
  }
  if (MeteoFormat) MeteoFormat->SetParentObj(this);
  fImportedOrient = src->fImportedOrient;
  LongTermMean = src->LongTermMean;
  YrToYrVariabilities = src->YrToYrVariabilities;
  NomF = src->NomF;
  CheminSource = src->CheminSource;
  NomFSource = src->NomFSource;
  NomFormat = src->NomFormat;
  DateFormat = src->DateFormat;
  SiteM = src->SiteM;
  SourceM = src->SourceM;
  TypeM = src->TypeM;
  TMYMonthsM = src->TMYMonthsM;
  InverterFile = src->InverterFile;
  // The block from SourceTypeOrig to TypeElim.
  SourceTypeOrig = src->SourceTypeOrig;
  SourceTypeFmt = src->SourceTypeFmt;
  PasAccum = src->PasAccum;
  ReadData = src->ReadData;
  DateDebF = src->DateDebF;
  DateFinF = src->DateFinF;
  IsSourceUT = src->IsSourceUT;
  UTX = src->UTX;
  HourShift = src->HourShift;
  TimeShift = src->TimeShift;
  TimeShiftImport = src->TimeShiftImport;
  IsTimeShiftLimited = src->IsTimeShiftLimited;
  MNRandomSeed = src->MNRandomSeed;
  AccumType = src->AccumType;
  SystemType = src->SystemType;
  PNomChamp = src->PNomChamp;
  NInverter = src->NInverter;
  InclSol = src->InclSol;
  AzimSol = src->AzimSol;
  AlbedoSol = src->AlbedoSol;
  AlbedoMon = src->AlbedoMon;
  InclPlan = src->InclPlan;
  AzimPlan = src->AzimPlan;
  AlbedoPl = src->AlbedoPl;
  NMesElim = src->NMesElim;
  TypeElim = src->TypeElim;
  StrData.reset();
}

uint32_t TMeteo::IsEqual(const TObjPV& ref, uint32_t calculMask, bool /*compareComment*/) const {
  uint32_t result = TObjPV::IsEqual(ref, calculMask, false);
  const auto* r = dynamic_cast<const TMeteo*>(&ref);
  if (r == nullptr) return result | 1u;
  auto differTrim = [](const std::string& a, const std::string& b) { return TrimSpaces(a) != TrimSpaces(b); };
  if (differTrim(SiteM, r->SiteM) || differTrim(SourceM, r->SourceM) || differTrim(TypeM, r->TypeM))
    result |= 1u << 1;
  if (differTrim(NomFSource, r->NomFSource) || !SameTextTrimmed(NomFormat, r->NomFormat) ||
      (!TrimSpaces(NomFormat).empty() && CompareTDate(DateFormat, r->DateFormat, 5) != 0))
    result |= 1u << 2;
  if (CompareTDate(DateDebF, r->DateDebF, 5) != 0 || CompareTDate(DateFinF, r->DateFinF, 5) != 0 ||
      TimeShift != r->TimeShift || PasAccum != r->PasAccum)
    result |= 1u << 3;
  if (isPOAMeasured()) {
    bool d = DiffersBy(InclSol, r->InclSol, 0.1) || DiffersBy(AzimSol, r->AzimSol, 0.1) ||
             DiffersBy(AlbedoSol, r->AlbedoSol, 0.001);
    for (int m = 1; m <= 12 && !d; ++m) d = DiffersBy(AlbedoMon[m], r->AlbedoMon[m], 0.001);
    if (d) result |= 1u << 4;
  }
  if (ObjPVType == pvDataMeas &&
      (AccumType != r->AccumType || SystemType != r->SystemType || NInverter != r->NInverter ||
       DiffersBy(PNomChamp, r->PNomChamp, 0.01) || differTrim(InverterFile, r->InverterFile)))
    result |= 1u << 5;
  if (isDataMeasElim() && (NMesElim != r->NMesElim || TypeElim != r->TypeElim)) result |= 1u << 6;
  if (SiteMet.isEqual(r->SiteMet) != 0) result |= 1u << 7;
  if (VarMeteo && r->VarMeteo) {
    if (VarMeteo->IsEqual(r->VarMeteo.get()) != 0) result |= 1u << 8;
  } else if (static_cast<bool>(VarMeteo) != static_cast<bool>(r->VarMeteo)) {
    result |= 1u << 8;
  }
  if (isRefYear() != r->isRefYear() || TMYMonthsM != r->TMYMonthsM) result |= 1u << 9;
  return result;
}

// ---- Small operations ----

void TMeteo::ValidateAlbedo() {
  if (AlbedoMon[1] != -9999.0) return;
  IsAlbedoDef = false;
  if (AlbedoSol == -9999.0) AlbedoSol = SiteMet.Albedo;
  for (int m = 1; m <= 12; ++m) AlbedoMon[m] = AlbedoSol;
}

std::string TMeteo::SourceMDefault() const { return SiteMet.GetSourceName(); }

std::string TMeteo::NomFDefault(const std::string& aSource) const {
  // Without blanks: a default name is typed in commands and scripts, where a blank splits it.
  const std::string base = NomFichValide(SiteMet.SiteName, true, false);
  // The site's reduced source name: its source text made a file name.
  // The source given keeps its blanks until here: made a file name first, so that its words compare below.
  std::string source = "_" + NomFichValide(aSource.empty() ? SiteMet.GetSourceRedName() : aSource, true, false);
  // "Canada EPW, TMY" becomes "Canada_EPW__TMY": one "_" between the words is enough.
  for (size_t at; (at = source.find("__")) != std::string::npos;) source.erase(at, 1);
  while (source.size() > 1 && source.back() == '_') source.pop_back();
  // No source at all: no empty word between the site and the type ("Greensboro__Imported").
  if (source == "_") source.clear();
  const std::string ext = ObjPVTypeExt(pvMeteo, true);
  // The import's source text already ends with the data's type ("Canada EPW, TMY"): the name says it once.
  const std::string type = "_" + NomFichValide(TypeM, true, false);
  const bool typed = !TypeM.empty() && source.size() >= type.size() &&
                     UpperCaseStr(source.substr(source.size() - type.size())) == UpperCaseStr(type);
  std::string name = isSynthetic() ? base + source + "_SYN" + ext : base + source + (typed ? "" : "_" + TypeM) + ext;
  if (InitVar && InitVar->CountryPrefix > 0) {
    if (const TCountries* countries = GlobalCountries()) {
      const std::string id = countries->GetCountryIdent(SiteMet.Country);
      if (!id.empty()) name = id + "_" + name;
    }
  }
  return NomFichValide(name, true, false);
}

uint16_t TMeteo::isFullYear(int /*options*/) const {
  if (DateDebF.Month == 1 && DateDebF.Day == 1 && DateFinF.Month == 12 && DateFinF.Day == 31) return 1;
  const int days = TDateDayDiff(DateFinF, DateDebF) + 1;
  if (days >= 364 && days <= 366) return 2;
  if (days >= 360) return 4;
  return 0;
}

bool TMeteo::isNormalBeamOnly() const {
  return !isGlobHorMeasured() && !isDiffHorMeasured() && !isDirectHorMeasured() && !isPOAMeasured() &&
         isDNIMeasured();
}

void TMeteo::NewVarMeteo() { VarMeteo = std::make_unique<TVarSimulList>(&fVarContext); }

bool TMeteo::Contains(TVarIdent aVarIdent) const { return VarMeteo && VarMeteo->Contains(aVarIdent); }

int TMeteo::isWindDefined() const {
  if (Contains(viWindVel)) return 2;
  if (SiteMet.GetSiteOption(lgoWindMDef)) return 1;
  return 0;
}

bool TMeteo::SetOrientation(bool aSolarimetre, bool aSetTranspModelfromInitVar) {
  bool changed = false;
  if (fOrient.fFieldType == ftHorizontal) {
    fOrient.SetFieldType(ftFixedPlane);
    changed = true;
  }
  if (aSolarimetre) {
    fOrient.InstTilt = InclSol;
    fOrient.InstAzim = AzimSol;
    SiteMet.Albedo = AlbedoSol;
    if (DiffersBy(InclPlan, InclSol, 1e-9) || DiffersBy(AzimPlan, AzimSol, 1e-9) ||
        DiffersBy(AlbedoPl, AlbedoSol, 1e-9)) {
      changed = true;
      InclPlan = InclSol;
      AzimPlan = AzimSol;
      // The albedo too: otherwise every later call would see a change and compute the plane again.
      AlbedoPl = AlbedoSol;
    }
  } else if (DiffersBy(fOrient.InstTilt, InclPlan, 1e-9) || DiffersBy(fOrient.InstAzim, AzimPlan, 1e-9) ||
             DiffersBy(SiteMet.Albedo, AlbedoPl, 1e-9)) {
    changed = true;
    fOrient.InstTilt = InclPlan;
    fOrient.InstAzim = AzimPlan;
    SiteMet.Albedo = AlbedoPl;
  }
  if (aSetTranspModelfromInitVar && InitVar) {
    const bool perez = InitVar->UsesPerez();
    if (perez != UsesPerez) changed = true;
    UsesPerez = perez;
  }
  return changed;
}

uint16_t TMeteo::SetLimDates(TDate& aDateDebS, TDate& aDateFinS) const {
  uint16_t result = 0;
  if (CompareTDate(aDateDebS, DateDebF, 5) < 0 || CompareTDate(aDateDebS, DateFinF, 5) >= 0) {
    aDateDebS = DateDebF;
    result |= 1;
  }
  if (CompareTDate(aDateFinS, DateDebF, 5) <= 0 || CompareTDate(aDateFinS, DateFinF, 5) > 0) {
    aDateFinS = DateFinF;
    result |= 2;
  }
  if (CompareTDate(aDateFinS, aDateDebS, 5) <= 0) {
    aDateDebS = DateDebF;
    aDateFinS = DateFinF;
    result |= 3;
  }
  return result;
}

}  // namespace tarvik
