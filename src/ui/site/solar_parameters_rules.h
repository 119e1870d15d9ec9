#pragma once
// What the solar parameters tool computes, without any window: the tool object and its site, the parameter lists
// of the graphs and of the tables, the plane kind the chosen parameters need (and the clash of two kinds), the
// clear-day table's grid (its last values and its number of columns), the clear-day time step and b0 by the kind
// of step, and the site that stops being a database site once its position is typed by hand.
//
// The clear-day inputs are bounded where the dialog takes them: albedo 0..1, b0 0..0.5 (as the plane's b0), the
// time step 1..60 minutes (1 with daily sums), so that no typed value leaves the model's range.
#include <string>
#include <vector>

#include "meteo/param_solaires.h"
#include "site/geo_site.h"

namespace tarvik::ui {

inline constexpr int kSolarParametersHelpTopic = 620;

class TSolarParametersSession {
 public:
  TSolarParametersSession();

  TParamSolaires& Tool() { return fTool; }
  TGeoSite& Site() { return fSite; }
  // Takes a site of the list: its position becomes the reference of a hand-edited one.
  void SetSite(const TGeoSite& aSite);
  // After the position was typed: a latitude or longitude more than 0.001 rad away, or an altitude more than 1 m,
  // makes the site "Undefined" (no longer the database's), its comment naming aListCountry (the country the site
  // list shows). True when it did.
  bool CheckHandEditedPosition(const std::string& aListCountry = {});
  bool SiteFromList() const { return fFromList; }
  // The site's legal minus solar time (hours) on a day whose equation of time is near its yearly mean (20 April):
  // what the dialog shows as the average difference.
  double AverageLegalMinusSolar() const;

  // The parameter items: a heading's whole text, or the time letter (D for daily), two blanks and the name; the
  // number of each item (negative for a heading). Graph lists: instantaneous (bit 1) or the others (bit 2).
  struct TItem {
    std::string Text;
    int Param = 0;
  };
  static std::vector<TItem> TableItems();
  static std::vector<TItem> GraphItems(bool aInstantaneous);

  // The plane kind of the parameters chosen (the table's or the graph's one): the field type and the computation
  // bits of the tool; the two plane names when two kinds clash (empty otherwise).
  struct TPlaneKind {
    TFieldType Kind = ftHorizontal;
    uint32_t Calcul = 0;
    std::string First, Clash;
  };
  static TPlaneKind PlaneKindOf(const std::vector<int>& aParams, int aGraphType);
  void ApplyPlaneKind(const TPlaneKind& aKind);

  // ---- The clear-day table ----
  // The grid's last values (radians) and the number of its columns: two for the horizontal, one per plane, a
  // horizontal plane of the grid counted once.
  double LastTilt() const;
  double LastAzimuth() const;
  int NbValTotal() const;
  void UpdateNbValTotal() { fTool.NbValTotal = static_cast<int16_t>(NbValTotal()); }
  // The kind of step chosen: daily sums take the step 1 and b0 0 (b0 then disabled), minutes the step 60.
  void SetClearDayDaily(bool aDaily);
  bool ClearDayB0Enabled() const { return fTool.CDVarStep != vaDay; }
  static constexpr double kAlbedoMax = 1.0, kB0Max = 0.5;
  static constexpr int kStepMin = 1, kStepMax = 60;

 private:
  TParamSolaires fTool;
  TGeoSite fSite;
  double fLatB = 0, fLonB = 0, fAltB = 0;
  bool fFromList = false;
};

}  // namespace tarvik::ui
