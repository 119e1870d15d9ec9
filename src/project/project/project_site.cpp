// The project's site and meteo, the radius within which meteo files are offered, and the monthly altitude
// correction of the irradiation between the meteo site and the project site.
#include <cmath>
#include <filesystem>
#include <limits>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/databases/database_lists.h"
#include "meteo/outside_generator.h"
#include "meteo/synth_generator.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "site/site_import.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/path_utils.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

// Altitudes (m) of the 16 climatic regions: levels 1 to 4 for each month; 0 means no such level. Level 1 is the
// lowest altitude of the validity range, level l + 1 the upper limit of band l.
constexpr int16_t kAlt[16][4][12] = {
    {{300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300},
     {400, 1300, 1300, 1300, 1300, 1000, 1000, 400, 400, 400, 400, 400},
     {800, 0, 0, 0, 0, 1300, 1300, 1000, 1000, 1000, 800, 800},
     {1300, 0, 0, 0, 0, 0, 0, 1300, 1300, 1300, 1300, 1300}},
    {{250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250},
     {1600, 1600, 1600, 1600, 1600, 1000, 1000, 1000, 1000, 1000, 1600, 1600},
     {0, 0, 0, 0, 0, 1600, 1600, 1600, 1600, 1600, 0, 0},
     {}},
    {{350, 350, 350, 350, 350, 350, 350, 350, 350, 350, 350, 350},
     {1700, 1700, 1700, 1700, 1000, 1700, 1700, 1700, 1000, 1700, 1700, 1700},
     {0, 0, 0, 0, 1700, 0, 0, 0, 1700, 0, 0, 0},
     {}},
    {{350, 350, 350, 350, 350, 350, 350, 350, 350, 350, 350, 350},
     {1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200},
     {3300, 3300, 3300, 3300, 3300, 3300, 3300, 3300, 3300, 3300, 3300, 3300},
     {}},
    {{450, 450, 450, 450, 450, 450, 450, 450, 450, 450, 450, 450},
     {1800, 4300, 500, 500, 500, 500, 500, 500, 500, 4300, 4300, 1800},
     {4300, 0, 4300, 4300, 4300, 1800, 1800, 1800, 4300, 0, 0, 4300},
     {0, 0, 0, 0, 0, 4300, 4300, 4300, 0, 0, 0, 0}},
    {{450, 450, 450, 450, 450, 450, 450, 450, 450, 450, 450, 450},
     {1800, 4600, 500, 500, 500, 500, 500, 500, 500, 4600, 4600, 1800},
     {4600, 0, 1800, 1800, 1800, 1800, 1800, 1800, 1800, 0, 0, 4600},
     {0, 0, 4600, 4600, 4600, 4600, 4600, 4600, 4600, 0, 0, 0}},
    {{700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700, 700},
     {1800, 4300, 4300, 1400, 4300, 4300, 4300, 4300, 4300, 4300, 4300, 1800},
     {4300, 0, 0, 4300, 0, 0, 0, 0, 0, 0, 0, 4300},
     {}},
    {{250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250},
     {1200, 1200, 1200, 900, 900, 900, 1600, 1600, 900, 1000, 900, 900},
     {2200, 2200, 2200, 2200, 1600, 1600, 2200, 2200, 2200, 2200, 1600, 1600},
     {0, 0, 0, 0, 2200, 2200, 0, 0, 0, 0, 2200, 2200}},
    {{200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200},
     {3500, 3500, 2000, 3500, 1600, 1600, 1600, 1600, 3500, 3500, 1600, 1600},
     {0, 0, 3500, 0, 3500, 3500, 3500, 3500, 0, 0, 3500, 3500},
     {}},
    {{500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
     {600, 600, 2400, 2400, 2400, 3500, 3500, 3500, 3500, 600, 600, 700},
     {2400, 2400, 3500, 3500, 3500, 0, 0, 0, 0, 2400, 3500, 2400},
     {3500, 3500, 0, 0, 0, 0, 0, 0, 0, 3500, 0, 3500}},
    {{400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400},
     {1400, 3600, 3600, 3600, 3600, 1000, 1000, 1000, 1000, 3600, 3600, 1300},
     {3600, 0, 0, 0, 0, 3600, 3600, 3600, 3600, 0, 0, 3600},
     {}},
    {{550, 550, 550, 550, 550, 550, 550, 550, 550, 550, 550, 550},
     {4300, 4300, 4300, 4300, 4300, 4300, 4300, 4300, 4300, 4300, 4300, 4300},
     {},
     {}},
    {{400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400},
     {1100, 1600, 2400, 1100, 1000, 1100, 1200, 1200, 1600, 600, 600, 600},
     {2400, 2400, 0, 2400, 2400, 2400, 2400, 2400, 2400, 1600, 1600, 1600},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 2400, 2400, 2400}},
    {{400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400},
     {600, 600, 600, 2200, 1000, 1100, 1200, 1100, 600, 600, 600, 600},
     {1100, 1600, 2200, 0, 2200, 2200, 2200, 2200, 1600, 1600, 1600, 1600},
     {2200, 2200, 0, 0, 0, 0, 0, 0, 2200, 2200, 2200, 2200}},
    {{350, 350, 350, 350, 350, 350, 350, 350, 350, 350, 350, 350},
     {1400, 1400, 2800, 2800, 2800, 1400, 2800, 1400, 1400, 1050, 1050, 1400},
     {2800, 2800, 0, 0, 0, 2800, 0, 2800, 2800, 2800, 2800, 2800},
     {}},
    {{300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300},
     {1100, 800, 700, 700, 800, 800, 900, 1100, 900, 800, 800, 800},
     {0, 1100, 1100, 1100, 1100, 1100, 1100, 0, 1100, 1100, 1100, 1100},
     {}},
};

// Gradients per 100 m of altitude of bands 1 to 3.
constexpr int16_t kGrad[16][3][12] = {
    {{0, 36, 44, 49, 20, 25, 43, 0, 0, 0, 0, 0},
     {70, 0, 0, 0, 0, -27, -37, 80, 80, 100, 48, 80},
     {28, 0, 0, 0, 0, 0, 0, -33, -23, 0, 24, 29}},
    {{28, 36, 44, 49, 20, 25, 43, 30, 30, 53, 24, 29}, {0, 0, 0, 0, 0, -27, -37, -33, -23, 0, 0, 0}, {}},
    {{43, 32, 28, 24, -50, -40, -36, -28, 50, 59, 42, 42}, {0, 0, 0, 0, 33, 0, 0, 0, -20, 0, 0, 0}, {}},
    {{54, 55, 67, 66, 80, 54, 50, 64, 55, 70, 45, 47}, {13, 28, 46, 53, 33, 3, 11, 10, 18, 22, 22, 12}, {}},
    {{31, 25, 520, 540, 640, 540, 420, 640, 400, 18, 19, 29},
     {6, 0, 33, 37, 45, 23, 27, 14, 10, 0, 0, 3},
     {0, 0, 0, 0, 0, -29, -23, -3, 0, 0, 0, 0}},
    {{31, 25, 520, 540, 640, 540, 420, 640, 400, 18, 19, 29},
     {6, 0, 52, 53, 45, 23, 27, 14, 10, 0, 0, 3},
     {0, 0, 33, 38, 8, -29, -23, -3, 0, 0, 0, 0}},
    {{30, 25, 31, 5, 37, 0, 0, 14, 13, 18, 19, 29}, {6, 0, 0, 47, 0, 0, 0, 0, 0, 0, 0, 3}, {}},
    {{24, 38, 62, 65, 60, 21, -28, -7, 47, 45, 27, 20},
     {8, 22, 38, 42, 0, -50, 28, 20, 20, 15, 5, -4},
     {0, 0, 0, 0, 48, 19, 0, 0, 0, 0, 25, 9}},
    {{8, 22, 38, 42, 0, -50, -28, -7, 20, 15, 5, -4}, {0, 0, 28, 0, 48, 19, 28, 20, 0, 0, 25, 9}, {}},
    {{227, 113, 55, 62, 51, 24, 25, 25, 20, 233, 173, 180},
     {19, 32, 31, 47, 21, 0, 0, 0, 0, 24, 23, 12},
     {6, 22, 0, 0, 0, 0, 0, 0, 0, 13, 0, -4}},
    {{33, 32, 49, 60, 37, -27, -22, -18, -27, 29, 28, 41}, {17, 0, 0, 0, 0, 27, 38, 33, 32, 0, 0, 16}, {}},
    {{18, 34, 55, 67, 49, 28, 31, 27, 26, 28, 25, 18}, {}, {}},
    {{78, 53, 59, 8, -26, -98, -58, -24, 35, 270, 155, 145},
     {18, 31, 0, 64, 48, 28, 30, 31, 23, 73, 52, 48},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 21, 14}},
    {{95, 125, 175, 63, 17, -40, -17, 0, 205, 175, 110, 75},
     {78, 53, 59, 0, 49, 28, 31, 27, 35, 84, 57, 54},
     {18, 30, 0, 0, 0, 0, 0, 0, 24, 20, 20, 14}},
    {{65, 62, 65, 59, 46, 0, 0, 0, 41, 105, 71, 63}, {16, 34, 0, 0, 0, 21, 0, 36, 24, 37, 27, 21}, {}},
    {{65, 44, 29, 0, -13, -83, -41, -42, 0, 74, 66, 45}, {0, 34, 65, 59, 46, 0, 0, 0, 41, 105, 71, 63}, {}},
};

// a(l), l = 1..5 (5 and beyond: 0).
double Alt(int r, int l, int m) { return l >= 1 && l <= 4 ? kAlt[r - 1][l - 1][m - 1] : 0.0; }
// Band b runs from level b to level b + 1, so four levels give three gradients. A gradient of 0 is
// a real value (region 1, January, band 1) and does not mark the end of the bands; a level of 0 in
// kAlt does. r and m count from 1 and are not checked here, so callers must keep to 1..16 and
// 1..12.
double Grad(int r, int b, int m) { return b >= 1 && b <= 3 ? kGrad[r - 1][b - 1][m - 1] : 0.0; }

}  // namespace

// The preferences' last region is set by the user's choice of a site (the project session), not here: batch runs
// change a project's site on worker threads, where the shared preferences are not written.
void TProjet::SetSitePrj(const TGeoSite& aSite) {
  SitePrj.CopyInst(aSite);
  // The parent is set after the copy, so that the copied site belongs to this project whatever
  // parent aSite had.
  SitePrj.SetParentObj(this);
  SitePrj.SetObjectEdited();
}

// The meteo just loaded is handed over, not looked up on the open project: a batch run sets the meteo of a project
// that is not the open one.
void TProjet::SetMeteoPrj(std::unique_ptr<TMeteo> aMeteo) {
  // The project takes ownership and the meteo it held before is destroyed, so no pointer to the
  // old one may be used after this call.
  MeteoPrj = std::move(aMeteo);
  if (MeteoPrj) MeteoPrj->SetParentObj(this);
  // The name follows the object, and a null meteo empties it; GetSitePrjNomFMeteoDist later looks
  // the file up by this name.
  NomFMeteo = MeteoPrj ? MeteoPrj->NomF : std::string();
  MeteoError = tErrorRec{};
  IsMeteoSelected = true;
  WasMeteoAutoSelected = false;
}

// Leaves the project without a meteo: GetSitePrjMeteoPrjDistClim then gives -9999, NoMeteoInList
// 0, and CalculCorrAltitude -1 if the correction is in use. MeteoError is not reset here, unlike
// in SetMeteoPrj.
void TProjet::RazMeteoPrj() {
  NomFMeteo.clear();
  IsMeteoSelected = false;
  WasMeteoAutoSelected = false;
  MeteoPrj.reset();
}

// Distance from the project site to the site of the meteo file that NomFMeteo names, not to the
// meteo held in MeteoPrj. aLoaded may be null; it only spares a reading. -9999 stands for no
// distance, when the name is not a plain file name or the file gives no meteo.
double TProjet::GetSitePrjNomFMeteoDist(const TMeteo* aLoaded) const {
  // The meteo just loaded is the file the name leads to only when it was read from where the name is looked for
  // (it may come from beside the project instead): only then does it stand for a second reading of that file.
  // The name by its file name alone, as the project's meteo is read (its folders are never followed).
  const std::string name = ProjectFileName(NomFMeteo);
  if (!IsPlainFileName(name)) return -9999.0;
  if (aLoaded != nullptr && !aLoaded->NomF.empty()) {
    const std::string byName = FindObjectFile(pvMeteo, name);
    // The paths are compared as text, once "." and ".." are resolved, without asking the disk. Two
    // spellings of one file that still differ, through a link for example, only cost a second
    // reading below.
    if (!byName.empty() && fs::path(byName).lexically_normal() ==
                               (fs::path(aLoaded->CheminS) / aLoaded->NomF).lexically_normal())
      return SitePrj.Distance(aLoaded->SiteMet.Latitude, aLoaded->SiteMet.Longitude);
  }
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjetPV(pvMeteo, name, obj);
  // The cast of a null pointer is null, so this one test covers both an object that was not read
  // and one of another type.
  const auto* meteo = dynamic_cast<const TMeteo*>(obj.get());
  if (rec.HasFatalError() || meteo == nullptr) return -9999.0;
  // meteo points into obj, which is freed on return; only the number may leave the method.
  return SitePrj.Distance(meteo->SiteMet.Latitude, meteo->SiteMet.Longitude);
}

// Returns the generator's code as it is. With any code but 6, or with no file name, the new year
// is dropped and the project keeps the meteo and name it had.
int TProjet::GenerSyntheMeteoPrj() {
  TGenerSynthe gen(&SitePrj);
  gen.InitInst(&SitePrj);
  auto meteo = std::make_unique<TMeteo>();
  const int code = ExecuteGenerationWithDefaultSettings(gen, *meteo);
  // The year just written is the project's meteo (the same object the generator wrote, not looked up again).
  if (code == 6 && !meteo->NomF.empty()) {
    MeteoPrj = std::move(meteo);
    MeteoPrj->SetParentObj(this);
    // The name is read through MeteoPrj because meteo is empty after the move above.
    NomFMeteo = MeteoPrj->NomF;
  }
  return code;
}

double TProjet::GetSitePrjMeteoPrjDistClim() const {
  if (!MeteoPrj) return -9999.0;
  return DistanceClim(SitePrj, MeteoPrj->SiteMet);
}

// 0 stands for no meteo or no meteo list, so a caller must test for it before using the result as
// a position.
int TProjet::NoMeteoInList() const {
  if (!MeteoPrj) return 0;
  TListeObjetsPV* list = DatabaseListOfType(pvMeteo);
  return list != nullptr ? list->NoObjetFich(MeteoPrj->NomF) : 0;
}

void TProjet::UpdateSiteMeteoMaxDist(const TMeteo* aLoaded) {
  const double def = GlobalParams().GetVal(pi_ProjectDistShow, 10);
  // Only a radius still at the preference's value is widened; one that differs, chosen or already
  // widened, is kept. The tolerance is there because both are floating-point numbers.
  if (std::fabs(SiteMeteoMaxDistForList - def) > 1e-9) return;
  const double d = GetSitePrjNomFMeteoDist(aLoaded);
  // Rounds up to the next ten strictly above the distance, so that the meteo lies inside the
  // radius: 23 gives 30, and 20 gives 30 too. A missing distance of -9999 gives -9980, which the
  // maximum below discards in favour of the preference's value.
  const double c = std::isinf(d) ? std::numeric_limits<double>::infinity() : (std::trunc(d / 10.0) + 1.0) * 10.0;
  SiteMeteoMaxDistForList = std::max(def, c);
}

// Months are numbered 1 to 12 and element 0 is not looked at. Each month is compared with the
// next, hence the stop at 11.
bool TProjet::AlbedoConst() const {
  for (int m = 1; m < 12; ++m)
    if (std::fabs(Albedo[m] - Albedo[m + 1]) > 1e-9) return false;
  return true;
}

// Returns 0 when both altitudes are in range (limits included), 1 or 2 when the meteo or the site
// is too low, 3 or 4 when the meteo or the site is too high. Later tests overwrite earlier ones:
// in region 1 (300 to 1300 m), a meteo at 200 m and a site at 1500 m give 4.
int TProjet::AltitudeValidityState(int r, double altMet, double altSite) {
  int state = 0;
  const double low = Alt(r, 1, 1);
  if (low > altMet) state = 1;
  if (low > altSite) state = 2;
  // January's column stands for the whole year: in each region the lowest and highest levels are
  // the same every month, and only the limits between them move. A change to kAlt must keep this.
  int top = 1;
  while (top < 4 && Alt(r, top + 1, 1) > 0) ++top;
  const double high = Alt(r, top, 1);
  if (altMet > high) state = 3;
  if (altSite > high) state = 4;
  return state;
}

// Adds gradient times height over the bands between the two altitudes, always upwards; bSign tells
// the direction, 1 when the site is at or above the meteo, else -1. Region 1, January, 350 to 900
// m: 50 m at 0, 400 m at 70 and 100 m at 28 give 0 + 280 + 28 = 308.
double TProjet::AltitudeCorrectionSum(int r, int m, double altMet, double altSite, int& bSign) {
  bSign = altSite >= altMet ? 1 : -1;
  const double lo = std::min(altMet, altSite), hi = std::max(altMet, altSite);
  double sum = 0.0;
  for (int b = 1; b <= 3 && Alt(r, b + 1, m) > 0; ++b) {
    // For band 3, ab2 asks for level 5, which Alt answers with 0.
    const double ab = Alt(r, b, m), ab1 = Alt(r, b + 1, m), ab2 = Alt(r, b + 2, m), g = Grad(r, b, m);
    // The band holding the lower altitude. An altitude on a limit belongs to the band above (400 m
    // in region 1, January, is in band 2), and one below the range takes band 1's gradient.
    if ((b == 1 || lo >= ab) && lo < ab1) {
      sum += (ab1 > hi || b == 3 || ab2 == 0) ? (hi - lo) / 100.0 * g : (ab1 - lo) / 100.0 * g;
    } else if (ab > lo && ab <= hi) {
      // A band entered from below counts from its own lower limit, as the bands under it have
      // already added their part.
      sum += (b == 3 || ab1 > hi) ? (hi - ab) / 100.0 * g : (ab1 - ab) / 100.0 * g;
    }
  }
  return sum;
}

std::string TProjet::AltitudeOutOfRangeQuestion(int aState, double aAltMeteo) const {
  const int r = RegionMeteo;
  // The same search as in AltitudeValidityState, so that the limits shown are those tested; the
  // two must change together.
  int top = 1;
  while (top < 4 && Alt(r, top + 1, 1) > 0) ++top;
  // Odd states concern the meteo and even ones the site, so the state must not be 0 here.
  const bool meteo = aState == 1 || aState == 3;
  return T(meteo ? "TheAltitudeOfTheMeteoData" : "TheAltitudeOfTheSite") + " (" +
         ReStr(meteo ? aAltMeteo : SitePrj.Altitude, 4, 0) + " m)" + T("IsOutOfValidityLimits", toSpaceBefore) +
         ReStr(Alt(r, 1, 1), 5, 0) + " - " + ReStr(Alt(r, top, 1), 6, 0) + " m)" + "\r\n\n" +
         T("DoYouWantToContinue");
}

// Returns -1 when the region or the meteo is missing, kIdNo when the user declines, kIdYes when
// computed by consent outside the range, and 0 when computed within it or when the correction is
// not in use. The irradiations come from MeteoPrj, so aAltMeteo must be the altitude that belongs
// to them.
int TProjet::CalculCorrAltitude(double aAltMeteo) {
  if (!UsesAltitudeCorrection()) return 0;
  if (RegionMeteo < 1 || RegionMeteo > 16 || !MeteoPrj) return -1;
  const int r = RegionMeteo;
  const double altSite = SitePrj.Altitude;
  int state = AltitudeValidityState(r, aAltMeteo, altSite);
  // Outside the range of the region's tables the user decides whether the correction is computed anyway.
  if (state != 0) {
    state = MessageBoxSafe(AltitudeOutOfRangeQuestion(state, aAltMeteo), T("Warning", toCapital),
                           kMbYesNo | kMbIconQuestion);
    // Leaves before CorrAltitude is touched, so a refusal keeps the earlier factors. Any answer
    // but yes counts as no.
    if (state != kIdYes) return kIdNo;
  }
  // Every month starts at the neutral factor 1, which a month skipped below keeps. The vector
  // counts from 0, while the months of the tables and the meteo count from 1.
  CorrAltitude.assign(12, 1.0);
  const auto& days = ThreadGlobalVars().NbJourMois;
  for (int m = 1; m <= 12; ++m) {
    int e = 1;
    const double sum = AltitudeCorrectionSum(r, m, aAltMeteo, altSite, e);
    const double g = MeteoPrj->SiteMet.GlobalM[m], d = MeteoPrj->SiteMet.DiffusM[m];
    // Months with hardly any irradiation are left out; the test also keeps the divisions below
    // away from zero.
    if (g > 10 && d > 0.5) {
      const double ref = g * days[m] / d;
      // With g = 200, d = 40 and 31 days, ref is 155; a sum of 308 then gives 1 + 308 / 1550,
      // about 1.20 for a site above the meteo and 0.80 for one below.
      CorrAltitude[static_cast<size_t>(m - 1)] = 1.0 + e * sum / (10.0 * ref);
    }
  }
  SetBit(kPrjBitAltitudeCorr, true);
  return state;
}

// Repeats the first tests of the other overload because the meteo's altitude is read before that
// one is entered, and a null MeteoPrj must not be followed.
int TProjet::CalculCorrAltitude() {
  if (!UsesAltitudeCorrection()) return 0;
  if (!MeteoPrj) return -1;
  return CalculCorrAltitude(MeteoPrj->SiteMet.Altitude);
}

}  // namespace tarvik
