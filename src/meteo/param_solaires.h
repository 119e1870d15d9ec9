#pragma once
// The solar parameter tool: any of 72 numbered solar parameters of a site at a date and time, for the horizontal,
// a fixed plane, one-axis trackers, sheds or sun shields (sun geometry, solar time and day length, clear-sky
// irradiance and clear-day irradiation, the IAM and the rows' shading), with each parameter's symbol, name, type
// code and display unit. The parameter tables and plots move DateL through time and ask for values.
//
// The cached clear-day and sky-integral values belong to the object and remember the site, the day and the plane
// they were computed for, so that a change of any of them recomputes them: shared between objects they would be
// unguarded state read from any thread that computes solar values, and a second tool would read the first one's day.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

inline constexpr int kNParamSol = 72;

class TParamSolaires : public TObjPV {
 public:
  TParamSolaires();
  std::string_view ClassName() const override { return "TParamSolaires"; }

  // The site is the caller's (not owned, never written); it must outlive the object.
  void SetSite(const TGeoSite* aSite) { fSite = aSite; DropCaches(); }
  const TGeoSite* Site() const { return fSite; }
  TOrientParams& OrientParams() { return fOrient; }
  const TOrientParams& OrientParams() const { return fOrient; }

  // The parameter definitions: character aNoCar (1..3) of the type code ("***" for a title, "NU" for a number
  // without parameter), the symbol and the name; numbers outside 1..72 (or a character past the code) are the
  // caller's fault: an error record and a blank or empty result.
  static char TypeValR(int aNoVal, int aNoCar, tErrorRec* bError = nullptr);
  static std::string Sigle(int aNoVal, tErrorRec* bError = nullptr);
  static std::string NomValR(int aNoVal, tErrorRec* bError = nullptr);
  // The display unit: angles by TypeUnitA, daily irradiations by the program's preferred energy unit.
  tUnitIdent UnitR(int aNoVal) const;
  // The number of the parameter whose name is an item text of the tool's lists (two leading characters, the
  // time code and a blank, then the name): -1 for a group title, 0 when none matches or the text is empty.
  static int NoValOfItemText(std::string_view aItemText);
  // An item of the dialog's parameter list or combo box as this walk sees it (the meteo layer knows no widgets).
  struct TListItem {
    std::string Text;
    bool Selected = false;
  };
  // The parameter number of an item chosen in the dialog: the combo box's selected text (aCBoxText), or, with a
  // list box, the first selected item from bItemSel on, bItemSel then standing past it, so that repeated calls give
  // the selected items one after the other (the list box decides when both are given). 0 without a text (bItemSel
  // then at the item count), -1 for a group title, else as NoValOfItemText.
  static int NoValRB(const std::vector<TListItem>* aLBox, const std::string* aCBoxText, int& bItemSel);

  // The value of parameter aNoParam at DateL (0 for titles, unused numbers and numbers outside 1..72).
  double ValParametre(int aNoParam);

  // Transverse and longitudinal incidence angles at the sun position of the last ValParametre (pi/2 by night).
  // Asked before any ValParametre has computed the sun, a warning box says so; the angle is computed all the same.
  double AngBetaEW() const;
  double AngGammaEW() const;
  // Sunrise and sunset on the plane and the day length on it (hours, in the site's time base); a plane the sun
  // never reaches gives 12, 12 and 0.
  double DayDurationOnPlane(const TDate& aDate, double& bHSunrisePl, double& bHSunsetPl) const;
  // Cosine of the incidence on the plane at hour aHeure (site's time base) of the day of aDate.
  double CosIncCB(const TDate& aDate, double aHeure) const;
  // The attenuations the sky integrals take: the IAM of B0IAM at the incidence whose cosine is aCosIAlb (aY, aZ
  // not read), and none (1) for the sheds' integral.
  double GetIAMFunc(double aCosIAlb, double aY, double aZ) const;
  static double GetIAMFuncDummy(double aHSolR, double aAzSolR, double aAngIncR);
  // The orientation's title, with ", b0 IAM = x.xx" when bit 3 of aOpt is set.
  std::string TitrePlan(int aOpt) const;

  // Bit 4 of Calcul asks ValParametre to drop the cached values.
  static constexpr uint32_t kCalculResetBit = 1u << 4;

  tVarAcc VarStep = vaDay;  // vaNone steps in minutes, vaHour in hours, vaDay in days
  int16_t StepValue = 1;
  TDate DateDeb{}, DateFin{0, 0, 0, 0, 0, 0}, DateL{};
  uint8_t TypeUnitA = 1, TypeUnitE = 1;
  int NSelParam = 0;
  std::array<int, 10> ParamR{};  // 1..9
  int NLigPage = 48;
  uint8_t PlotTypePS = 0;
  int16_t NPasCourbe = 0;
  int ParamPlot = 0;
  double B0IAM = 0.05;
  double TiltBegin = 0, TiltStep = 0;
  int16_t TiltNbVal = 0;
  double AzimBegin = 0, AzimStep = 0;
  int16_t AzimNBVal = 0;
  int16_t NbValTotal = 0;
  double CDAlbedo = 0, CDB0IAM = 0;
  tVarAcc CDVarStep = vaNone;
  int16_t CDStepValue = 0;

  // The ground albedo of the clear-sky values; NaN takes the site's (the caller's site is never changed).
  double AlbedoOverride = std::numeric_limits<double>::quiet_NaN();
  double Albedo() const;

  // The sun at DateL after the last ValParametre (height, azimuth and profile angle 0 by night).
  double AngHor = 0, HSolR = 0, AzSolR = 0, HPSolR = 0;
  // How many of those sun values the last ValParametre computed (0 before the first): the tool computes the sun
  // itself, the site is only read, so this stands for the site's own count of computed sun angles.
  int NValSun = 0;

 private:
  struct TClearDayCache {
    bool Valid = false;
    int Year = 0, Month = 0, Day = 0;
    double Latitude = 0, Longitude = 0, Altitude = 0, TimeZone = 0, Albedo = 0;
    double Tilt = 0, Azim = 0;
    std::array<double, 4> Values{};  // global, diffuse, extraterrestrial (MJ/m2 per day), largest global (W/m2)
  };
  void DropCaches();
  bool CacheHolds(const TClearDayCache& aCache, double aTilt, double aAzim) const;
  void FillClearDay(TClearDayCache& bCache, double aTilt, double aAzim);
  double SkyIntegral(uint8_t aOption);
  TSunGeom SunAt(const TDate& aDate) const;
  // The site the clear-sky values are computed on: the caller's, or a copy with the albedo override.
  const TGeoSite& ClearSkySite();
  TGeoSite fAlbedoSite;

  TOrientParams fOrient;
  const TGeoSite* fSite = nullptr;
  TClearDayCache fHorClearDay, fPlaneClearDay;
  // The sky integrals remember the plane (and rows) they were computed for.
  double fIAMDiffuseFactor = 0, fShedsDiffuseFactor = 0;
  TOrientParams fIAMOrient, fShedsOrient;
  double fIAMB0 = -1;
};

// Cosine of the incidence on aOrient's plane at hour aHeure (aSite's time base) of the day of aDate; and the sunrise
// and sunset on that plane with the day length on it (hours; 12, 12 and 0 for a plane the sun never reaches). No
// site: the equator at longitude 0. The solar parameter and monthly transposition tools share them.
double PlaneCosIncCB(const TGeoSite* aSite, const TOrientParams& aOrient, const TDate& aDate, double aHeure);
double PlaneDayDuration(const TGeoSite* aSite, const TOrientParams& aOrient, const TDate& aDate, double& bHSunrisePl,
                        double& bHSunsetPl);

}  // namespace tarvik
