/*
 * Keeps one solar tool object and its site in step, and turns the user's choices into the tool's
 * settings. The item lists give parameter numbers; PlaneKindOf reduces the chosen numbers to a
 * field type and computation bits, which ApplyPlaneKind then writes to the tool. SetSite must come
 * before CheckHandEditedPosition can report anything, since it records the reference position.
 * Angles are held in radians. The column count stored in the tool is not recomputed by itself:
 * UpdateNbValTotal has to follow a change of the grid.
 */
#include "ui/site/solar_parameters_rules.h"

#include <cmath>

#include "site/sun_position.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {
constexpr double kSpsDeg = 0.01745329;
}

TSolarParametersSession::TSolarParametersSession() {
  fTool.SetSite(&fSite);
  fTool.OrientParams().InstTilt = 30 * kSpsDeg;
  fTool.B0IAM = 0.05;
  fTool.TypeUnitA = fTool.TypeUnitE = 1;
  fTool.PlotTypePS = 1;
  fTool.NPasCourbe = 70;
  fTool.ParamPlot = 4;
  fTool.VarStep = vaDay;
  fTool.StepValue = 1;
  fTool.TiltBegin = 0;
  fTool.TiltStep = 15 * kSpsDeg;
  fTool.TiltNbVal = 9;
  fTool.AzimBegin = -180 * kSpsDeg;
  fTool.AzimStep = 15 * kSpsDeg;
  fTool.AzimNBVal = 24;
  fTool.CDAlbedo = 0.2;
  fTool.CDB0IAM = 0;
  // The same pair SetClearDayDaily(false) sets, so b0 starts enabled.
  fTool.CDVarStep = vaNone;
  fTool.CDStepValue = 60;
  // Needs the grid values above: 9 tilts from 0 and 24 azimuths give 8 * 24 + 2 = 194.
  UpdateNbValTotal();
}

void TSolarParametersSession::SetSite(const TGeoSite& aSite) {
  fSite.CopyInst(aSite);
  fTool.SetSite(&fSite);
  fLatB = fSite.Latitude;
  fLonB = fSite.Longitude;
  fAltB = fSite.Altitude;
  fFromList = true;
}

double TSolarParametersSession::AverageLegalMinusSolar() const {
  return TSunGeom(fSite, MakeTDate(1990, 4, 20, 12, 0, 0), true).DHLegHSol;
}

bool TSolarParametersSession::CheckHandEditedPosition(const std::string& aListCountry) {
  // Once the site is "Undefined", further edits return false until SetSite takes a site again.
  if (!fFromList) return false;
  if (std::fabs(fSite.Latitude - fLatB) <= 0.001 && std::fabs(fSite.Longitude - fLonB) <= 0.001 &&
      std::fabs(fSite.Altitude - fAltB) <= 1)
    return false;
  fSite.SiteName = "Undefined";
  fSite.Country.clear();
  fSite.NomF.clear();
  // Built from the new name, so it must follow that assignment: with "Spain" it reads
  // "Undefined;Spain;0".
  fSite.Comment = fSite.SiteName + ";" + aListCountry + ";0";
  fFromList = false;
  fTool.SetSite(&fSite);
  return true;
}

std::vector<TSolarParametersSession::TItem> TSolarParametersSession::TableItems() {
  std::vector<TItem> items;
  for (int n = 1; n <= kNParamSol; ++n) {
    if (TParamSolaires::TypeValR(n, 1) == '*') {
      items.push_back({TParamSolaires::NomValR(n), -n});
      continue;
    }
    const std::string name = TParamSolaires::NomValR(n);
    if (name.empty()) continue;
    const char time = TParamSolaires::TypeValR(n, 2);
    items.push_back({std::string(1, time == 'J' ? 'D' : time) + "  " + name, n});
  }
  return items;
}

std::vector<TSolarParametersSession::TItem> TSolarParametersSession::GraphItems(bool aInstantaneous) {
  std::vector<TItem> items;
  // Headings go into both lists; a parameter goes into exactly one, by whether its time letter is
  // 'I'.
  for (const TItem& i : TableItems())
    if (i.Param < 0 || (TParamSolaires::TypeValR(i.Param, 2) == 'I') == aInstantaneous) items.push_back(i);
  return items;
}

TSolarParametersSession::TPlaneKind TSolarParametersSession::PlaneKindOf(const std::vector<int>& aParams,
                                                                           int aGraphType) {
  TPlaneKind k;
  std::string last;
  // The last parameter with a plane letter decides Kind, while First keeps the earliest name: 'P'
  // then 'S' gives ftSheds, First "Fixed plane" and Clash "Sheds". Headings, being negative, are
  // skipped.
  for (int p : aParams) {
    if (p <= 0 || p > kNParamSol) continue;
    const char plane = TParamSolaires::TypeValR(p, 3);
    if (plane == 'I' || plane == 'P' || plane == 'S' || plane == 'T') k.Calcul |= 1u;
    if (plane == 'I') k.Calcul |= 2u;
    std::string name;
    switch (plane) {
      case 'P': k.Kind = ftFixedPlane, name = "Fixed plane"; break;
      case 'C': k.Kind = ftTrackTwoAxis, name = "Tracking Two Axis"; break;
      case 'B': k.Kind = ftTrackTiltedAxis, name = "Tracking with Tilted Axis"; break;
      case 'A': k.Kind = ftTrackHorizAxis, name = "Tracking with Horizontal Axis"; break;
      case 'S': k.Kind = ftSheds, name = "Sheds"; break;
      case 'T': k.Kind = ftSunShields, name = "Sun-Shields"; break;
      default: break;
    }
    if (name.empty()) continue;
    if (k.First.empty()) k.First = name;
    last = name;
  }
  if (!k.First.empty() && last != k.First) k.Clash = last;
  if (aGraphType == 5) k.Calcul |= 2u;
  return k;
}

void TSolarParametersSession::ApplyPlaneKind(const TPlaneKind& aKind) {
  fTool.Calcul = aKind.Calcul;
  // The kind's defaults must not take the plane the user typed.
  TOrientParams& o = fTool.OrientParams();
  const double tilt = o.InstTilt, azim = o.InstAzim;
  o.SetFieldType(aKind.Kind);
  o.InstTilt = tilt;
  o.InstAzim = azim;
}

double TSolarParametersSession::LastTilt() const { return fTool.TiltBegin + fTool.TiltStep * (fTool.TiltNbVal - 1); }

// The begin value counts as the first, hence the minus one: -180° in 24 steps of 15° ends at 165°,
// so south or north is not tabulated twice as ±180°.
double TSolarParametersSession::LastAzimuth() const {
  return fTool.AzimBegin + fTool.AzimStep * (fTool.AzimNBVal - 1);
}

int TSolarParametersSession::NbValTotal() const {
  bool horizontal = false;
  // The 1e-9 tolerance lets a tilt reached by adding steps still count as horizontal despite
  // rounding.
  for (int i = 1; i <= fTool.TiltNbVal; ++i)
    if (fTool.TiltBegin + fTool.TiltStep * (i - 1) < 1e-9) horizontal = true;
  return (horizontal ? fTool.TiltNbVal - 1 : fTool.TiltNbVal) * fTool.AzimNBVal + 2;
}

void TSolarParametersSession::SetClearDayDaily(bool aDaily) {
  fTool.CDVarStep = aDaily ? vaDay : vaNone;
  fTool.CDStepValue = aDaily ? 1 : 60;
  // Going back to minutes leaves b0 at 0; the earlier value is not kept.
  if (aDaily) fTool.CDB0IAM = 0;
}

}  // namespace tarvik::ui
