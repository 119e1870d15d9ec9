#include "project/project/project.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/environment/workspace.h"
#include "base/objects/tag_pv_object.h"
#include "project/project/variant_files.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/tags/tags_date.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace fs = std::filesystem;

namespace tarvik {

namespace {
bool ContainsNoCase(std::string_view text, std::string_view part) {
  return SameStrOpt(part, text, soIgnoreCase | soContained);
}
}  // namespace

// ---- Construction ----

// The preferences' last project name and the display units' percentage decimals are not touched here: projects
// are also made and read on worker threads (batch runs, the export's listing), where the shared preferences and
// units are not written. The user's opening of a project sets the name (the project session, LoadProject), and the
// units keep their own percentage decimals (one by default).
TProjet::TProjet(bool /*aSetInitVar*/) : TObjPV(pvProject, nullptr), Client(this), SitePrj(this) {
  TProjet::InitInst(0);
}

TProjet::~TProjet() = default;

std::unique_ptr<TTaggedObject> TProjet::NewInstance() const { return std::make_unique<TProjet>(false); }

void TProjet::InitInst(int /*aOptions*/) {
  const TParams& p = GlobalParams();
  SetModifVal(0x1F00);
  NomF = NewNomF();
  DateProjet = kDefaultDate;
  RazMeteoPrj();
  DateFMeteo = kDefaultDate;
  Client.InitInst(0);
  PrintSettings.RazOptions(true);
  SitePrj.InitInst(0);
  if (InitVar) {
    switch (InitVar->LastSystemType) {
      case stGrid: SetBit(4, true); break;
      case stDCGrid: SetBit(5, true); break;
      case stBattery: SetBit(6, true); break;
      case stPumping: SetBit(7, true); break;
      default: break;
    }
  }
  CorrAltitude.clear();
  Albedo.fill(0.2);
  Albedo[0] = 0;
  MeteoError = tErrorRec{};
  DesignTempMin = p.GetVal(pi_TempAbsMin, -10);
  TempOperMin = p.GetVal(pi_TempOperMin, 20);
  TempOper = p.GetVal(pi_TempOper, 50);
  TempOperMax = p.GetVal(pi_TempOperMax, 60);
  LimOverloadLoss = p.GetVal(pi_OverloadHigh, 3);
  DiscrOrientDiff = p.GetVal(pi_DiscrOrientDiff, 1);
  SpreadMaxDiff = p.GetVal(pi_SpreadMaxDiff, 10);
  MaxSystem_ShdRatio = p.GetVal(pi_ShdFldAreaAbsMax, 2.5);
  SiteMeteoMaxDistForList = p.GetVal(pi_ProjectDistShow, 10);
  RegionMeteo = 1;
  CorrAlttemp = -0.0055;
  IsValidSite = false;
  IsMeteoSelected = false;
  UsePermanentList = true;
  DoFullRead = true;
  SetPerezUse(InitVar && InitVar->UsesPerez());
  TranspositionAlgorithm = InitVar ? InitVar->TranspositionAlgorithm : trCircSolSeparate;
  ACLossesRef = InitVar ? InitVar->ACLossesRef : lrSTC;
}

bool TProjet::IsInit() const {
  TProjet fresh(false);
  // A fresh project draws a new free file name: compared by name, no project would ever count as untouched.
  fresh.NomF = NomF;
  return IsEqualProject(fresh, 0xFFFFFFFFu) == 0 && TObjPV::IsEqual(fresh) == 0;
}

tSystemType TProjet::GetSystemType() const {
  if (GetBit(4)) return stGrid;
  if (GetBit(5)) return stDCGrid;
  if (GetBit(6)) return stBattery;
  if (GetBit(7)) return stPumping;
  return stNone;
}

void TProjet::SetSystemTypeBit(tSystemType aKind) {
  for (int b = 4; b <= 7; ++b) SetBit(b, false);
  if (aKind >= stGrid && aKind <= stPumping) SetBit(3 + static_cast<int>(aKind), true);
}

// ---- Tags ----

void TProjet::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool reading = (aOptions & 1) != 0;
  const int32_t z = kTagOptWriteZero;
  if (reading || !TrimSpaces(Client.Comment).empty() || !TrimSpaces(Client.Person).empty())
    list.AddNew<TTagPVObject>("Client", Client, ind, kObjPVOptNoVersion, this);
  if (reading || !PrintSettings.IsUserDefault())
    list.AddNew<TTagExistingObject>("PrintSettings", "TPrintSettings", &PrintSettings, ind);
  list.AddNew<TTagDate>("ProjectDate", &DateProjet, ind, kTagDateWriteDefault);
  list.AddNew<TTagString>("MeteoFileName", &NomFMeteo, ind, kTagOptWriteEmpty);
  list.AddNew<TTagDate>("MeteoFileDate", &DateFMeteo, ind, kTagDateWriteDefault);
  list.AddNew<TTagPVObject>("SitePrj", SitePrj, ind, kObjPVOptNoVersion, this);
  list.AddNew<TTagRealArray>("Albedo", &Albedo[1], ind, 0, 12, 3)->SetRange(0, 1);
  list.AddNew<TTagReal>("DesignTempMin", &DesignTempMin, ind, z, 0);
  list.AddNew<TTagReal>("TempOper", &TempOper, ind, z, 0);
  list.AddNew<TTagReal>("TempOperMin", &TempOperMin, ind, z, 0);
  list.AddNew<TTagReal>("TempOperMax", &TempOperMax, ind, z, 0);
  list.AddNew<TTagReal>("LimOverloadLoss", &LimOverloadLoss, ind, z, 2);
  list.AddNew<TTagReal>("DiscrOrientDiff", &DiscrOrientDiff, ind, z, 2);
  list.AddNew<TTagReal>("SpreadMaxDiff", &SpreadMaxDiff, ind, z, 2);
  list.AddNew<TTagReal>("MaxSystem_ShdRatio", &MaxSystem_ShdRatio, ind, z, 2);
  list.AddNew<TTagSmallInt>("RegionMeteo", &RegionMeteo, ind, z);
  list.AddNew<TTagReal>("CorrAlttemp", &CorrAlttemp, ind, z, 4);
  if (reading || (!CorrAltitude.empty() && GetBit(kPrjBitAltitudeCorr))) {
    TTagFlags flags;
    flags.Include(tfPlatformFloatToStr);
    list.AddNew<TTagRealDynArray>("CorrAltitude", &CorrAltitude, ind, flags, 6);
  }
  list.AddNew<TTagReal>("SiteMeteoMaxDistForList", &SiteMeteoMaxDistForList, ind, z, 0);
  list.AddNew<TTagEnum>("TranspositionAlgorithm", &TranspositionAlgorithm, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagEnum>("ACLossesRef", &ACLossesRef, ind, kTagOptEnumWriteFirst);
}

int TProjet::Write(TDOSStr& S) {
  if (CorrAltitude.empty()) SetBit(kPrjBitAltitudeCorr, false);
  return TObjPV::Write(S);
}

tErrorRec TProjet::ReadLegacyBody(TDOSStr& S) {
  const TVersion v = GetVersion();
  // Reals of the older form: ";"-separated numbers, read across lines as needed.
  std::vector<std::string> pending;
  size_t pos = 0;
  auto nextReal = [&]() {
    while (pos >= pending.size() && !S.EndFile()) {
      const std::string line = S.ReadLn(0, kStripSpaces);
      pending.clear();
      pos = 0;
      const int n = FieldCount(line);
      for (int i = 1; i <= n; ++i) {
        std::string f = TrimSpaces(NthField(line, i));
        if (!f.empty()) pending.push_back(f);
      }
    }
    return pos < pending.size() ? ValR(pending[pos++]) : 0.0;
  };
  if (!v.IsOlderThan(3, 0, 0)) {
    Client.Read(S);
    DateProjet = ValDate(NthField(S.ReadLn(0, kStripSpaces), 1), 1);
  }
  {
    const std::string line = S.ReadLn(0, kStripSpaces);
    NomFMeteo = TrimSpaces(NthField(line, 1));
    DateFMeteo = ValDate(TrimSpaces(NthField(line, 2)), 1);
  }
  if (!v.IsOlderThan(3, 0, 0)) {
    for (int m = 1; m <= 12; ++m) Albedo[m] = nextReal();
    if (!v.IsOlderThan(5, 0, 7)) {
      DesignTempMin = nextReal();
      TempOperMin = nextReal();
      TempOper = nextReal();
      TempOperMax = nextReal();
    }
    if (!v.IsOlderThan(6, 0, 7)) {
      double x[24];
      for (double& r : x) r = nextReal();
      LimOverloadLoss = x[0];
      DiscrOrientDiff = x[4];
      SpreadMaxDiff = x[6];
      MaxSystem_ShdRatio = x[7];
    }
    pending.clear();
    pos = 0;
  }
  if (v.IsOlderThan(2, 9, 9)) S.ReadLn();
  SitePrj.InitInst(0);
  SitePrj.Read(S);
  SitePrj.NomF.clear();
  // The flag says whether the site part could be read: false for a failed one, and true for one read whole (left
  // at its default it would call every site read invalid).
  IsValidSite = S.IOError == 0;
  CorrAltitude.clear();
  if (GetBit(kPrjBitAltitudeCorr)) {
    const std::string line = S.ReadLn(0, kStripSpaces);
    RegionMeteo = static_cast<int16_t>(ValLongInt(TrimSpaces(NthField(line, 1))));
    CorrAlttemp = ValR(TrimSpaces(NthField(line, 2)));
    CorrAltitude.resize(12);
    for (double& c : CorrAltitude) c = nextReal();
  }
  tErrorRec rec;
  if (S.IOError != 0) rec = StreamErrorRec(S, "TProjet.Read");
  return rec;
}

void TProjet::LoadMeteoAfterRead() {
  MeteoPrj.reset();
  MeteoError = tErrorRec{};
  if (!LoadMeteoOnRead) return;
  if (TrimSpaces(NomFMeteo).empty()) {
    MeteoError.SetError(ebIOF_FileNotFound, {}, NomFMeteo);
    return;
  }
  std::unique_ptr<TObjPV> obj;
  // A meteo file beside the project (a copied project folder) is taken before the workspace's; one the workspace
  // lacks is looked for in the meteo folder beside the project's folder, as the shipped demo keeps it.
  MeteoError = ReadComponentFile(pvMeteo, NomFMeteo, CheminS, obj, true);
  if (MeteoError.HasNoErrorOrWarning() && obj) {
    MeteoPrj.reset(dynamic_cast<TMeteo*>(obj.release()));
    if (MeteoPrj) MeteoPrj->SetParentObj(this);
  }
  if (MeteoError.HasNoErrorOrWarning() && MeteoPrj) {
    SitePrj.HLeg = MeteoPrj->SiteMet.HLeg;
    if (!SitePrj.isGlobMDefined() || !SitePrj.isTempMDefined()) SitePrj.CopyMeteo(MeteoPrj->SiteMet);
    if (UsePermanentList) UpdateSiteMeteoMaxDist(MeteoPrj.get());
  } else {
    MeteoPrj.reset();
  }
}

tErrorRec TProjet::Read(TDOSStr& S) {
  if (!DoFullRead) {
    // Only the common part: the header and the common tags, the rest of the block skipped.
    TObjPV bare(pvProject);
    tErrorRec rec = bare.Read(S);
    Comment = bare.Comment;
    Calcul = bare.Calcul;
    ParObj1 = bare.ParObj1;
    ParObj2 = bare.ParObj2;
    return rec;
  }
  tErrorRec rec = TObjPV::Read(S);
  if (rec.HasFatalError()) return rec;
  IsValidSite = IsValidSite || UsesTags;  // a tagged site block read whole (see ReadLegacyBody)
  LoadMeteoAfterRead();
  if (GetVersion().IsOlderThanOrEqualTo(6, 4, 0) && InitVar) SetPerezUse(InitVar->UsesPerez());
  // The preferences' last project is set where the user opens one (the project session, LoadProject), not by
  // every reading: batch runs and the export read projects on worker threads.
  SetFileImage(true);
  return rec;
}

void TProjet::ReadTObjPV(TDOSStr& S) {
  DoFullRead = false;
  Read(S);
  DoFullRead = true;
}

void TProjet::CopyInst(const TObjPV& aObjSource) {
  const auto* src = dynamic_cast<const TProjet*>(&aObjSource);
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(aObjSource);
  Client.CopyInst(src->Client);
  Client.SetParentObj(this);
  PrintSettings.CopyInst(src->PrintSettings);
  DateProjet = src->DateProjet;
  NomFMeteo = src->NomFMeteo;
  DateFMeteo = src->DateFMeteo;
  WasMeteoAutoSelected = src->WasMeteoAutoSelected;
  SitePrj.CopyInst(src->SitePrj);
  SitePrj.SetParentObj(this);
  MeteoPrj = std::make_unique<TMeteo>();
  if (src->MeteoPrj) MeteoPrj->CopyInst(*src->MeteoPrj);
  MeteoPrj->SetParentObj(this);
  Albedo = src->Albedo;
  MeteoError = src->MeteoError;
  DesignTempMin = src->DesignTempMin;
  TempOperMin = src->TempOperMin;
  TempOper = src->TempOper;
  TempOperMax = src->TempOperMax;
  LimOverloadLoss = src->LimOverloadLoss;
  DiscrOrientDiff = src->DiscrOrientDiff;
  SpreadMaxDiff = src->SpreadMaxDiff;
  MaxSystem_ShdRatio = src->MaxSystem_ShdRatio;
  RegionMeteo = src->RegionMeteo;
  CorrAlttemp = src->CorrAlttemp;
  CorrAltitude = src->CorrAltitude;
  SiteMeteoMaxDistForList = src->SiteMeteoMaxDistForList;
  TranspositionAlgorithm = src->TranspositionAlgorithm;
  ACLossesRef = src->ACLossesRef;
  UsePermanentList = src->UsePermanentList;
}

uint32_t TProjet::IsEqualProject(const TProjet& p, uint32_t aSitePrjMask) const {
  uint32_t d = 0;
  auto set = [&d](int bit, bool cond) {
    if (cond) d |= 1u << bit;
  };
  auto differ = [](double a, double b) { return std::fabs(a - b) > 1e-9; };
  set(0, NomF != p.NomF);
  set(1, Calcul != p.Calcul);
  set(2, CompareTDate(DateProjet, p.DateProjet, 5) != 0);
  set(3, Comment != p.Comment);
  set(4, SitePrj.NomF != p.SitePrj.NomF || (SitePrj.isEqual(p.SitePrj, 0x7F05) & aSitePrjMask) != 0);
  for (int m = 1; m <= 12; ++m) set(5, differ(Albedo[m], p.Albedo[m]));
  set(6, !SameTextTrimmed(NomFMeteo, p.NomFMeteo));
  set(7, Client.IsEqual(static_cast<const TContact&>(p.Client)) != 0);
  set(8, differ(DesignTempMin, p.DesignTempMin));
  set(9, differ(TempOperMin, p.TempOperMin) || differ(TempOper, p.TempOper) || differ(TempOperMax, p.TempOperMax));
  set(10, differ(LimOverloadLoss, p.LimOverloadLoss));
  set(11, differ(DiscrOrientDiff, p.DiscrOrientDiff) || differ(SpreadMaxDiff, p.SpreadMaxDiff) ||
              differ(MaxSystem_ShdRatio, p.MaxSystem_ShdRatio));
  set(16, RegionMeteo != p.RegionMeteo);
  set(17, differ(CorrAlttemp, p.CorrAlttemp));
  set(18, CorrAltitude.empty() != p.CorrAltitude.empty());
  if (!CorrAltitude.empty() && !p.CorrAltitude.empty()) {
    // Arrays of different lengths differ.
    if (CorrAltitude.size() != p.CorrAltitude.size()) set(19, true);
    for (size_t i = 0; i < std::min(CorrAltitude.size(), p.CorrAltitude.size()); ++i)
      set(19, differ(CorrAltitude[i], p.CorrAltitude[i]));
  }
  set(20, SiteMeteoMaxDistForList != p.SiteMeteoMaxDistForList || TranspositionAlgorithm != p.TranspositionAlgorithm ||
              ACLossesRef != p.ACLossesRef);
  set(21, !PrintSettings.IsEqual(&p.PrintSettings));
  return d;
}

uint32_t TProjet::IsEqual(const TObjPV& aObjPV, uint32_t CalculMask, bool CompareComment) const {
  uint32_t d = TObjPV::IsEqual(aObjPV, CalculMask, CompareComment);
  if (const auto* p = dynamic_cast<const TProjet*>(&aObjPV)) d |= IsEqualProject(*p, 0xFFFFFFFFu);
  return d;
}

// ---- Variants on disk ----

std::string TProjet::Folder() const {
  if (!CheminS.empty()) return CheminS;
  return WorkspaceFolderOfFile(NomF.empty() ? std::string("x.PRJ") : NomF);
}

// The count of the listing that DeleteVCalcul moves and the variant dialogs show (ProjectVariantFiles without the
// names that are no variants): ProjectVariantCount would also count a backup "P.VC0.bak" that ".V*" takes.
int TProjet::CountVCalcul() const {
  return static_cast<int>(ListVariantFiles(Folder(), NomF, kVariantCalc | kVariantMeas).size());
}

int TProjet::DeleteVCalcul() {
  const std::string bin = UserRecycleBinDir();
  if (bin.empty()) return 0;
  std::error_code ec;
  fs::create_directories(bin, ec);
  int n = 0;
  for (const std::string& f : ListVariantFiles(Folder(), NomF, kVariantCalc | kVariantMeas))
    if (DeplaceFich(f, (fs::path(bin) / fs::path(f).filename()).string(), false) == 0) ++n;
  return n;
}

// The source is the project the caller names, not the one the preferences last recorded: the variants of
// whatever project was read last would be copied under this name without the caller knowing.
int TProjet::CopyVariantsFrom(const std::string& AProjectName) {
  fs::path src(AProjectName);
  if (src.extension().empty()) src += ".PRJ";
  if (!src.has_parent_path()) src = fs::path(Folder()) / src;
  int n = 0;
  for (const std::string& f : ListVariantFiles(src.parent_path().string(), src.filename().string(), kVariantCalc)) {
    std::string name = ChangeExtensionFich(NomF, fs::path(f).extension().string());
    // A name taken here steps its last character only, "0" .. "9", "A" .. "Z": a copy keeps the letters of its
    // source's extension. None left free: that variant is not copied.
    if (FichExiste(AddChemin(Folder(), name))) name = GetNextFreeFileName(Folder(), name, 2, 1);
    if (name.empty()) continue;
    if (CopieFich(f, AddChemin(Folder(), name), true) == 0) ++n;
  }
  return n;
}

tSystemType TProjet::SetSystemInfo(bool Rewrite) {
  WriteLogMsg("Projet +" + NomF + ", détermine SystemType selon *.VC0", "TProjet", "SetSystemInfo", ltNorm);
  tSystemType result = stNone;
  // Only the measured-data and kind bits are found again; the other flags (the Perez choice among them) stay.
  for (int b = 3; b <= 7; ++b) SetBit(b, false);
  // A variant's kind is read from its system block alone: the variant is built on its project, which cannot read
  // one whole. A variant always writes that block, so a file whose block reads is a variant read.
  const auto readKind = [](const std::string& aFile, tSystemType& bKind) {
    TSysteme sys;
    if (!ReadVariantSystem(aFile, sys)) return false;
    bKind = sys.SystemType;
    return true;
  };
  bool found = false;
  const auto calc = ListVariantFiles(Folder(), NomF, kVariantCalc);
  if (!calc.empty()) found = readKind(calc.front(), result);
  bool foundMeas = false;
  const auto meas = ListVariantFiles(Folder(), NomF, kVariantMeas);
  if (!meas.empty()) {
    SetBit(kPrjBitMeasVariants, true);
    tSystemType k = stNone;
    foundMeas = readKind(meas.front(), k);
    if (!found && foundMeas) result = k;
  }
  if (result != stNone) SetBit(3 + static_cast<int>(result), true);
  if ((found || foundMeas) && Rewrite) {
    const TDate keep = DateF;
    if (WriteObj(NomF, Folder()).HasNoErrorOrWarning())
      SetFileDate((fs::path(Folder()) / NomF).string(), keep);
    DateF = keep;
  }
  WriteLogMsg("Projet +" + NomF + ", SystemType = " + SystemTypeStr(result), "TProjet", "SetSystemInfo", ltNorm);
  return result;
}

void TProjet::SetDefaultFilenameIfNeeded(const std::string& asite) {
  if (!NomF.empty() && NomF != NewNomF() && Comment != NewObjName()) return;
  NomF = NomFichValide(asite + "_Project.PRJ", false, false);
}

std::string TProjet::SetDefaultComment(const std::string& AOldSite) const {
  std::string result = Comment;
  if (IsNewComment()) {
    static constexpr std::string_view kKeys[] = {"GridConnectedProject", "DCGridProject", "StandAloneProject",
                                                 "PumpingProject"};
    const int k = InitVar ? static_cast<int>(InitVar->LastSystemType) : 0;
    if (k >= 1 && k <= 4) result = T(kKeys[k - 1]);
    result += " at " + SitePrj.SiteName;
  } else if (!TrimSpaces(AOldSite).empty() && ContainsNoCase(result, TrimSpaces(AOldSite))) {
    const std::string old = TrimSpaces(AOldSite);
    const size_t p = UpperCaseStr(result).find(UpperCaseStr(old));
    if (p != std::string::npos) result.replace(p, old.size(), SitePrj.SiteName);
  }
  return result;
}

// ---- The open project ----

namespace {
std::mutex& CurrentMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<TProjet>& CurrentSlot() {
  static std::shared_ptr<TProjet> p;
  return p;
}
}  // namespace

std::shared_ptr<TProjet> CurrentProject() {
  std::lock_guard lock(CurrentMutex());
  return CurrentSlot();
}

void SetCurrentProject(std::shared_ptr<TProjet> aProject) {
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = std::move(aProject);
}

std::string CurrentProjectFileName() {
  const auto p = CurrentProject();
  return p ? p->NomF : std::string();
}

double ProjectParamVal(const TProjet* aProject, TParamIdent aParamIdent, double aValDef) {
  const double v = GlobalParams().GetVal(aParamIdent, aValDef);
  if (aProject == nullptr) return v;
  double own = 0;
  switch (aParamIdent) {
    case pi_DiscrOrientDiff: own = aProject->DiscrOrientDiff; break;
    case pi_SpreadMaxDiff: own = aProject->SpreadMaxDiff; break;
    case pi_ShdFldAreaAbsMax: own = aProject->MaxSystem_ShdRatio; break;
    case pi_OverloadHigh: own = aProject->LimOverloadLoss; break;
    default: return v;
  }
  return own > 1e-9 ? own : v;
}

double ProjectParamVal(TParamIdent aParamIdent, double aValDef) {
  const auto p = CurrentProject();
  return ProjectParamVal(p.get(), aParamIdent, aValDef);
}

tErrorRec LoadProject(const std::string& aProjectName, std::shared_ptr<TProjet>& aProject) {
  tErrorRec rec;
  std::string name = aProjectName;
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".PRJ") != 0) name += ".PRJ";
  fs::path path(name);
  // A name given with its folder (a project named by its path, as the tests of a temporary tree name it) is read
  // from there; a bare name is the workspace's, in the folder of its projects.
  std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : WorkspaceFolderOfFile(name);
  if (folder.empty() || !fs::exists(fs::path(folder) / path.filename())) {
    rec.SetError(efCMDMissingProject);
    return rec;
  }
  auto project = std::make_shared<TProjet>();
  TDOSStr S((fs::path(folder) / path.filename()).string(), dosRead, false, 40000, true);
  project->CheminS = folder;
  project->NomF = path.filename().string();
  rec = project->Read(S);
  project->CheminS = folder;
  project->NomF = path.filename().string();
  aProject = project;
  SetCurrentProject(project);
  if (InitVar) InitVar->NomFProjet = project->NomF;
  return rec;
}

int StrArrayAdd(std::vector<std::string>& aArray, const std::string& aValue) {
  aArray.push_back(aValue);
  return static_cast<int>(aArray.size()) - 1;
}

namespace {

// A file a project uses, under its workspace folder; nothing for an empty name or one without a kind's extension.
// The export looks each entry up under that folder and archives a file once: a folder without a name, or a name
// listed twice, would only show in its list of missing files.
void AddDependency(std::vector<std::string>& aList, const std::string& aName) {
  const std::string name = TrimSpaces(aName);
  if (name.empty() || fs::path(name).has_parent_path()) return;
  const std::string folder = WorkspaceSubFolderOfFile(name);
  if (folder.empty()) return;
  const std::string entry = folder + "/" + name;
  if (std::find(aList.begin(), aList.end(), entry) == aList.end()) StrArrayAdd(aList, entry);
}

// The measured data of a comparison variant and the component files its sub-arrays name (module, inverter,
// optimizer, controller): read from the file's lines, so that a variant is listed without reading its array and
// its components.
void AddSubArrayComponents(std::vector<std::string>& aList, const std::string& aVariantPath) {
  TDOSStr file(aVariantPath, dosRead, false, 0, false);
  if (file.IOError != 0) return;
  std::string line;
  while (file.ReadLine(line)) {
    const std::string_view t = TrimSpacesView(line);
    for (std::string_view key : {"DataMeasFileName=", "PVModule=", "GInverter=", "Optimizer=", "Controller="})
      if (StartsTextAscii(t, key)) AddDependency(aList, std::string(t.substr(key.size())));
  }
}

}  // namespace

std::vector<std::string> ListProjectDependencies(const std::string& aFilePath) {
  std::vector<std::string> result;
  // The listing reads file names only: no component is loaded on the way.
  TGlobalVars& g = ThreadGlobalVars();
  const bool keepComponents = g.ReadComponents;
  g.ReadComponents = false;
  struct TRestore {
    TGlobalVars& G;
    bool Keep;
    ~TRestore() { G.ReadComponents = Keep; }
  } restore{g, keepComponents};
  TProjet project(false);
  project.UsePermanentList = false;
  project.LoadMeteoOnRead = false;
  {
    TDOSStr S(aFilePath, dosRead, false, 40000, false);
    const tErrorRec rec = S.IOError == 0 ? project.Read(S) : StreamErrorRec(S, "TProjet.Read");
    if (S.IOError != 0 || rec.HasFatalError()) {
      WriteLogMsg("Can not read project " + aFilePath, "TProjet", "ListProjectDependencies", ltErr);
      return result;
    }
  }
  AddDependency(result, project.NomFMeteo);
  const fs::path p(aFilePath);
  for (const std::string& f : ListVariantFiles(p.parent_path().string(), p.filename().string(), kVariantCalc | kVariantMeas)) {
    AddSubArrayComponents(result, f);
    TSysteme sys;
    if (ReadVariantSystem(f, sys))
      // The stand-alone controller's file goes with the others: a variant of an older version names its controller
      // by file, and an archive without it would not reopen that variant whole.
      for (const std::string* name : {&sys.NomFSAInverter, &sys.NomFBattery, &sys.NomFGenset, &sys.NomFPump,
                                      &sys.NomFPumpControlOld, &sys.NomFControllerOld})
        AddDependency(result, *name);
  }
  return result;
}

bool RegisterProjectClass() {
  static const bool done = RegisterObjPVClass(pvProject, []() -> std::unique_ptr<TObjPV> {
    return std::make_unique<TProjet>(false);
  });
  return done;
}


}  // namespace tarvik
