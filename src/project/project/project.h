#pragma once
// The project (TProjet, kind pvProject, ".PRJ" in the workspace's "Projects" folder): client, project date, the
// meteo file that every variant uses, the geographic site (an owned copy stored in the file), monthly albedo,
// design temperatures and project-level limits, the transposition model and the reference of the AC losses, and
// the optional monthly altitude corrections. The variants are separate files beside it (Name.VC0, Name.VC1, ...,
// Name.CM0 ... for measured-data comparisons).
//
// Comparison bits (IsEqualProject): 0 file name, 1 flags, 2 date, 3 comment, 4 site, 5 albedo, 6 meteo file,
// 7 client, 8..11 design temperatures and limits, 16..20 altitude correction and models, 21 report settings.
//
// Flag bits of Calcul: 1 altitude corrections used, 3 the project has measured-data variants, 4..7 the system
// kind (grid, DC grid, stand-alone, pumping), 19 Perez transposition (clear: Hay).
//
// Neither constructing nor reading a project changes program-wide settings (display units, last-project
// preference): a batch run reads projects on worker threads. The explicit openings by the user record the last
// project: LoadProject, and the desktop's project session.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/contact.h"
#include "base/objects/obj_pv.h"
#include "meteo/meteo.h"
#include "project/project/print_settings.h"
#include "site/geo_site.h"
#include "util/core/param_ident.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

inline constexpr int kPrjBitAltitudeCorr = 1;
inline constexpr int kPrjBitMeasVariants = 3;
inline constexpr int kPrjBitPerez = 19;

class TProjet : public TObjPV {
 public:
  // aSetInitVar is kept for callers that distinguish a new project from a temporary one; neither touches the
  // preferences.
  explicit TProjet(bool aSetInitVar = true);
  ~TProjet() override;

  std::string_view ClassName() const override { return "TProjet"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void InitInst(int aOptions = 0) override;
  bool IsInit() const;
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& S) override;
  // Only the common part (comment, version, flags); the meteo file is not loaded.
  void ReadTObjPV(TDOSStr& S);
  int Write(TDOSStr& S) override;
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  void CopyInst(const TObjPV& aObjSource) override;
  // The project comparison (bits of the differences, 0 when equal).
  uint32_t IsEqualProject(const TProjet& aProject, uint32_t aSitePrjMask) const;
  uint32_t IsEqual(const TObjPV& aObjPV, uint32_t CalculMask = 0xFFFFFFFFu, bool CompareComment = true) const override;

  bool GetBit(int n) const { return ((Calcul >> n) & 1u) != 0; }
  void SetBit(int n, bool value) { Calcul = value ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); }
  tSystemType GetSystemType() const;
  void SetSystemTypeBit(tSystemType aKind);
  void SetPermanentListUsage(bool aUsePermanentList) { UsePermanentList = aUsePermanentList; }

  // ---- Variants on disk ----
  std::string Folder() const;
  int CountVCalcul() const;
  // Moves the variant and comparison files into the workspace's recycle folder. Returns the count moved.
  int DeleteVCalcul();
  // Copies the variant files of the project AProjectName (a file name or path, with or without ".PRJ"; a bare
  // name is looked for in this project's folder) under this project's name; a taken extension steps to the next
  // free one. Returns the count copied.
  int CopyVariantsFrom(const std::string& AProjectName);
  // The system kind from the first variant (".VC*"), else the first comparison (".CM*"); sets the flag bits 3..7
  // (no other bit is touched) and, with Rewrite, writes the project keeping its file date.
  tSystemType SetSystemInfo(bool Rewrite);
  void SetDefaultFilenameIfNeeded(const std::string& asite);
  std::string SetDefaultComment(const std::string& AOldSite) const;

  // ---- Site, meteo, altitude ----
  void SetSitePrj(const TGeoSite& aSite);
  // The meteo object chosen becomes the project's.
  void SetMeteoPrj(std::unique_ptr<TMeteo> aMeteo);
  void RazMeteoPrj();
  // Distance from the project's site to the site of the meteo file NomFMeteo names (read for it), -9999 when
  // that file cannot be read. With aLoaded, the meteo object just read from that same file, which is not read again.
  double GetSitePrjNomFMeteoDist(const TMeteo* aLoaded = nullptr) const;
  void UpdateSiteMeteoMaxDist(const TMeteo* aLoaded = nullptr);
  // A synthetic hourly year for the project's site, written to the workspace and made the project's meteo.
  // Returns 6 when it ran, 7 when the user kept an existing file of that name (nothing changed).
  int GenerSyntheMeteoPrj();
  // How far the climate of the loaded meteo's site lies from the project site's (monthly irradiation and
  // temperature); -9999 without loaded meteo, -1 when the two share no monthly value.
  double GetSitePrjMeteoPrjDistClim() const;
  // The number of the loaded meteo's file in the workspace's meteo list; 0 without meteo or list.
  int NoMeteoInList() const;
  bool AlbedoConst() const;
  bool GetPerezUse() const { return GetBit(kPrjBitPerez); }
  void SetPerezUse(bool aStatus) { SetBit(kPrjBitPerez, aStatus); }
  bool UsesHay() const { return !GetPerezUse(); }
  bool UsesAltitudeCorrection() const { return GetBit(kPrjBitAltitudeCorr); }
  // The monthly corrections of the altitude difference between the meteo site and the project's: 0 computed
  // without a question (or the correction is not switched on); outside the validity range of the region's tables
  // the user is asked whether to go on: 6 (Yes) computed, 7 (No) nothing computed; -1 no meteo or a region out
  // of 1..16 (nothing changed).
  int CalculCorrAltitude(double aAltMeteo);
  int CalculCorrAltitude();
  // The question of an altitude outside the tables (aState 1..4 of AltitudeValidityState).
  std::string AltitudeOutOfRangeQuestion(int aState, double aAltMeteo) const;
  // The altitude correction sum of a month (gradient x altitude band), and its sign: +1 when the site lies above
  // the meteo site.
  static double AltitudeCorrectionSum(int aRegion, int aMonth, double aAltMeteo, double aAltSite, int& bSign);
  static int AltitudeValidityState(int aRegion, double aAltMeteo, double aAltSite);

  // ---- Checks ----
  tErrorRec VerifProjet(int aOptions, int aMeteoCBoxItemsCount) const;
  tErrorRec VerifIsEqual(const TProjet& aProjet) const;
  std::string MeteoErrorStr() const;

  // ---- Data ----
  TClient Client;
  // The report settings of the project; stored only when they differ from the user's defaults.
  TPrintSettings PrintSettings;
  TDate DateProjet = kDefaultDate;
  std::string NomFMeteo;
  TDate DateFMeteo = kDefaultDate;
  TGeoSite SitePrj;
  std::unique_ptr<TMeteo> MeteoPrj;
  std::array<double, 13> Albedo{};  // 1..12
  tErrorRec MeteoError;
  bool WasMeteoAutoSelected = false;
  double DesignTempMin = -10, TempOperMin = 20, TempOper = 50, TempOperMax = 60;
  double LimOverloadLoss = 3, DiscrOrientDiff = 1, SpreadMaxDiff = 10, MaxSystem_ShdRatio = 2.5;
  int16_t RegionMeteo = 1;
  double CorrAlttemp = -0.0055;
  std::vector<double> CorrAltitude;
  double SiteMeteoMaxDistForList = 10;
  bool IsValidSite = false;
  bool IsMeteoSelected = false;
  tTranspositionAlgorithm TranspositionAlgorithm = trCircSolSeparate;
  tACLossesRef ACLossesRef = lrSTC;
  bool UsePermanentList = true;
  bool DoFullRead = true;
  // Whether Read loads the meteo file named by the project (off for a quick look at a project).
  bool LoadMeteoOnRead = true;

 private:
  void LoadMeteoAfterRead();
};

// ---- The open project ----
// The project the dialogs work on. Shared ownership: whoever opens a project replaces it; holders keep theirs
// alive. Simulations take their project explicitly and never read this.
std::shared_ptr<TProjet> CurrentProject();
void SetCurrentProject(std::shared_ptr<TProjet> aProject);
// The open project's file name ("" without one).
std::string CurrentProjectFileName();

// A hidden parameter, overridden for four parameters by the project's own value when above 1e-9:
// pi_DiscrOrientDiff, pi_SpreadMaxDiff, pi_ShdFldAreaAbsMax, pi_OverloadHigh. aProject may be null.
double ProjectParamVal(const TProjet* aProject, TParamIdent aParamIdent, double aValDef);
// The same for the open project (dialogs).
double ProjectParamVal(TParamIdent aParamIdent, double aValDef);

// Reads a project of the workspace by name (".PRJ" appended unless the name ends with it exactly) and makes it the
// open project. efCMDMissingProject when the workspace or the file is missing.
tErrorRec LoadProject(const std::string& aProjectName, std::shared_ptr<TProjet>& aProject);
// The paths, relative to the user data folder, of the files the project and its variants use, each under its
// workspace folder and listed once ("Meteo/x.MET", "ComposPV/PVmodules/y.pan"): the meteo file, the system's
// components and the sub-arrays' modules, inverters, optimizers and controllers as the variant files name them.
// No component is read on the way; empty when the project cannot be read.
std::vector<std::string> ListProjectDependencies(const std::string& aFilePath);
int StrArrayAdd(std::vector<std::string>& aArray, const std::string& aValue);

bool RegisterProjectClass();

}  // namespace tarvik
