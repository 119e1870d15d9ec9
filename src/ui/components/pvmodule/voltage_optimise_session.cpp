/*
 * Holds the computing side of the tool: it turns database lists into the choices offered, loads
 * the meteo and the module, and produces the curves and the report page. LoadMeteo and LoadModule
 * hand their objects to SetMeteo and SetModule, which compute nothing themselves. Refresh brings
 * wire, seasons, hours and optimum up to date, and Content and ReportPage then read that result.
 * Refresh must therefore follow a change of input, or these two still work from the former
 * calculation.
 */
#include "ui/components/pvmodule/voltage_optimise_session.h"

#include <algorithm>
#include <cmath>

#include "base/databases/component_lists.h"
#include "base/databases/database_list.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv.h"
#include "base/objects/sort_object.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array_report/fixed_voltage_plot.h"
#include "project/array_yield/irradiance_histogram.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// The elements of a list that can be offered: read (or a database line) and not overridden by a user file.
template <class TText>
std::vector<TVoltOptEntry> VoltOptEntries(const TListeObjetsPV& aList, TText aText) {
  // Entries keep the element's number in the list, which is not their position here: with the
  // second of three elements overridden, the result has two entries with No 1 and 3.
  std::vector<TVoltOptEntry> entries;
  for (int k = 1; k <= aList.NObjets; ++k) {
    const TSortObject* keys = aList.SortObject(k);
    const std::string name = aList.GetNomFByFileNo(k);
    if (keys == nullptr || keys->StatusBit(kSortReadFailed) || keys->StatusBit(kSortOverridden) || name.empty())
      continue;
    TVoltOptEntry e;
    e.No = k;
    e.Text = aText(*keys, name);
    e.Manuf = keys->Manuf;
    // An element read from a database line keeps an empty Path; it can still be loaded through its
    // number in the list.
    if (!aList.isReadCSV(k)) e.Path = AddChemin(aList.GetCheminByFileName(name), name);
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

std::vector<TVoltOptEntry> VoltOptMeteoEntries(const TListeObjetsPV& aList) {
  return VoltOptEntries(aList, [](const TSortObject& aKeys, const std::string& aName) {
    const std::string site = aKeys.Site.empty() ? aKeys.Comment : aKeys.Site;
    return site.empty() ? aName : aName + "  -  " + site;
  });
}

std::vector<TVoltOptEntry> VoltOptModuleEntries(const TListeObjetsPV& aList) {
  return VoltOptEntries(aList, [](const TSortObject& aKeys, const std::string& aName) {
    if (aKeys.Model.empty()) return aName;
    return aKeys.Manuf.empty() ? aKeys.Model : aKeys.Model + "  -  " + aKeys.Manuf;
  });
}

// Gives each maker once, sorted without regard to case, by inserting at the place a binary search
// finds. The first spelling met is kept: "Zeta", "alpha", "ALPHA" give "alpha", "Zeta". Modules
// without a maker add nothing.
std::vector<std::string> VoltOptManufacturers(const std::vector<TVoltOptEntry>& aModules) {
  std::vector<std::string> names;
  for (const TVoltOptEntry& e : aModules) {
    if (e.Manuf.empty()) continue;
    const std::string up = UpperCaseStr(e.Manuf);
    const auto at = std::lower_bound(names.begin(), names.end(), up,
                                     [](const std::string& n, const std::string& u) { return UpperCaseStr(n) < u; });
    if (at == names.end() || UpperCaseStr(*at) != up) names.insert(at, e.Manuf);
  }
  return names;
}

// An empty maker means no filter, so it returns the whole list, including modules that name no
// maker.
std::vector<TVoltOptEntry> VoltOptModulesOf(const std::vector<TVoltOptEntry>& aModules, const std::string& aManuf) {
  if (aManuf.empty()) return aModules;
  std::vector<TVoltOptEntry> of;
  const std::string up = UpperCaseStr(aManuf);
  for (const TVoltOptEntry& e : aModules)
    if (UpperCaseStr(e.Manuf) == up) of.push_back(e);
  return of;
}

TListColBox VoltOptModuleColumns(TListeObjetsPV& bList) {
  TListColBox box;
  // The list lays out the rows of whoever holds it: for this fill it holds ours only, without filters.
  TListControl* const combo = bList.ComboBox;
  TListControl* const listBox = bList.ListBox;
  TListColBox* const former = bList.fListColBox;
  const TYearMode yearMode = bList.YearMode;
  auto* components = dynamic_cast<TListeComposants*>(&bList);
  const TComponentsListMode mode = components != nullptr ? components->ComponentsListMode : lmNone;
  bList.ComboBox = nullptr;
  bList.ListBox = nullptr;
  bList.fListColBox = &box;
  bList.YearMode = ymAll;
  if (components != nullptr) components->ComponentsListMode = lmAllManuf;
  bList.SetListeTriee(1, 0);
  // The list outlives this call and has other users, so its controls, year mode and component mode
  // all go back to what they were before the fill.
  bList.ComboBox = combo;
  bList.ListBox = listBox;
  bList.fListColBox = former;
  bList.YearMode = yearMode;
  if (components != nullptr) components->ComponentsListMode = mode;
  return box;
}

// Keeps the laid-out rows whose element is offered, in their sorted order, then appends the
// offered elements that have no row. Each entry offered can thus be found in the drop-down, and
// rows without an element number are dropped.
TListColBox VoltOptColumnsOf(const TListColBox& aColumns, const std::vector<TVoltOptEntry>& aOffered) {
  TListColBox of;
  of.NColDef = aColumns.NColDef;
  of.ColWidths = aColumns.ColWidths;
  of.Titles = aColumns.Titles;
  const auto offered = [&aOffered](int aNo) {
    return std::any_of(aOffered.begin(), aOffered.end(), [aNo](const TVoltOptEntry& e) { return e.No == aNo; });
  };
  for (const TListItem& row : aColumns.Items)
    if (row.Object > 0 && offered(row.Object)) of.AddObject(row.Text, row.Object);
  for (const TVoltOptEntry& e : aOffered) {
    const bool shown = std::any_of(of.Items.begin(), of.Items.end(), [&e](const TListItem& r) { return r.Object == e.No; });
    // Semicolons separate the cells, so this many of them leave the cells before the model column
    // empty and put the text under its title.
    if (!shown) of.AddObject(std::string(static_cast<size_t>(kVoltOptModelColumn), ';') + e.Text, e.No);
  }
  return of;
}

// Prefers the element used last, then the default, then the first entry; 0 means that nothing is
// offered. A remembered number is checked against the entries, as its element may no longer be
// among them.
int VoltOptStartElement(const std::vector<TVoltOptEntry>& aEntries, int aLast, int aDefault) {
  const auto offered = [&](int aNo) {
    return aNo > 0 && std::any_of(aEntries.begin(), aEntries.end(), [aNo](const TVoltOptEntry& e) { return e.No == aNo; });
  };
  if (offered(aLast)) return aLast;
  if (offered(aDefault)) return aDefault;
  return aEntries.empty() ? 0 : aEntries.front().No;
}

TVoltageOptimiseSession::TVoltageOptimiseSession() = default;
TVoltageOptimiseSession::~TVoltageOptimiseSession() = default;

// Replaces the meteo only when the reading had no fatal error and gave a TMeteo; otherwise the
// former one stays in use and the caller gets the error record.
tErrorRec TVoltageOptimiseSession::LoadMeteo(const std::string& aPath) {
  std::unique_ptr<TObjPV> obj;
  tErrorRec r = ReadObjetPV(pvMeteo, aPath, obj);
  auto* m = dynamic_cast<TMeteo*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError()) return r;
  // obj and m point to the same object: obj must let go of it before the new owner takes it, or it
  // would be deleted twice.
  obj.release();
  SetMeteo(std::unique_ptr<TMeteo>(m));
  return r;
}

tErrorRec TVoltageOptimiseSession::LoadModule(const std::string& aPath) {
  std::unique_ptr<TObjPV> obj;
  tErrorRec r = ReadObjetPV(pvModule, aPath, obj);
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError()) return r;
  obj.release();
  SetModule(std::unique_ptr<TPVModule>(m));
  return r;
}

// A number outside 1 to NObjets changes nothing and returns a default error record, so the record
// alone does not tell that a module was loaded.
tErrorRec TVoltageOptimiseSession::LoadModule(TListeObjetsPV& bList, int aNo) {
  if (aNo <= 0 || aNo > bList.NObjets) return {};
  std::unique_ptr<TObjPV> obj;
  // LoadObjPV is given no number and works on the list's current element; the list stays on aNo
  // afterwards.
  bList.NoObjet = aNo;
  tErrorRec r = LoadObjPV(bList, obj);
  // A failed reading gives an empty new module: nothing to draw from.
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError()) return r;
  obj.release();
  SetModule(std::unique_ptr<TPVModule>(m));
  return r;
}

void TVoltageOptimiseSession::SetMeteo(std::unique_ptr<TMeteo> aMeteo) {
  fMeteo = std::move(aMeteo);
  // The hours come from the meteo and the plane alone, which is why a new meteo discards them and
  // a new module does not.
  fHoursValid = false;
  Scale = {};
}

void TVoltageOptimiseSession::SetModule(std::unique_ptr<TPVModule> aModule) {
  fModule = std::move(aModule);
  Scale = {};
}

// Recomputes the maximum power at standard conditions after the module was changed in place. The
// curves follow only at the next Refresh.
void TVoltageOptimiseSession::ModuleEdited() {
  if (fModule) fModule->MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC());
}

void TVoltageOptimiseSession::Refresh(TVoltOptSender aSender) {
  // NoWire counts from 1 while the table starts at 0; the clamp keeps the index below inside the
  // table.
  NoWire = std::clamp(NoWire, 1, static_cast<int>(kVoltOptSections.size()));
  WireSize = kVoltOptSections[static_cast<size_t>(NoWire - 1)];
  // Resistance grows with length and falls with section: with the default 18.8, length 20 and
  // section 4 it is 18.8 * 0.001 * 20 / 4 = 0.094 Ohm. A resistance given directly is left alone.
  if (!WireResGiven) WireRes = GlobalParams().GetVal(pi_CopperRes, 18.8) * 0.001 * WireLength / WireSize;
  bool& year = ShowSeason[0];
  bool& summer = ShowSeason[1];
  bool& winter = ShowSeason[2];
  // Switching either kind of curve leaves a single season, the year before the summer before the
  // winter: with year and summer ticked, the year stays.
  if (aSender == TVoltOptSender::vsShowArray || aSender == TVoltOptSender::vsShowRes) {
    if (year) summer = winter = false;
    if (summer) winter = false;
  }
  // With both kinds shown, the season just ticked unticks the others. With one kind only, several
  // seasons can be shown together.
  if (ShowArray && ShowRes) {
    if (aSender == TVoltOptSender::vsYear && year) summer = winter = false;
    if (aSender == TVoltOptSender::vsSummer && summer) year = winter = false;
    if (aSender == TVoltOptSender::vsWinter && winter) year = summer = false;
  }
  if (ShowUnit != fScaleUnit) Scale = {};
  fScaleUnit = ShowUnit;
  // Cleared before the early returns below, so that Content and ReportPage come back empty when
  // the calculation cannot be made.
  Computed = false;
  if (!fMeteo || !fModule || !fModule->IsValidModel()) return;
  if (!fHoursValid || fHoursTilt != TiltPl || fHoursAzim != AzimPl) {
    // The plane a hundredth of a radian steeper, as the array's own optimisation takes it: a horizontal plane
    // would leave the transposition without a plane azimuth.
    fHours = FixedVoltageHoursOfMeteo(*fMeteo, fMeteo->SiteMet, {TiltPl + 0.01, AzimPl});
    fHoursValid = true;
    // The tilt is remembered without the added hundredth; otherwise the test above would never
    // match and the hours would be rebuilt at each call.
    fHoursTilt = TiltPl;
    fHoursAzim = AzimPl;
  }
  if (fHours.empty()) return;
  Opt.NPSerie = NPSerie;
  Opt.NPParall = NPParall;
  Opt.WireRes = WireRes;
  Opt.VDiode = VDiode;
  Opt.ShowUnit = ShowUnit;
  Opt.Calculate(*fModule, fHours);
  OptimVoltage = Opt.ValueVMax[3];
  Computed = true;
}

std::string TVoltageOptimiseSession::ResistanceText() const {
  return WireRes >= 1 ? ReStrN(WireRes, 2) + " Ohm" : ReStrN(WireRes * 1000, 0) + " mOhm";
}

TCurveSetContent TVoltageOptimiseSession::Content() const {
  TFixedVoltagePlotOptions show;
  show.ShowArray = ShowArray;
  show.ShowRes = ShowRes;
  show.ShowMPP = ShowMPP;
  show.ShowOper = ShowOper;
  show.VOper = ValueVOper;
  show.ShowSeason = ShowSeason;
  double pOper = 0;
  if (!Computed) return {};
  TCurveSetContent c = FixedVoltagePlotContent(Opt, show, pOper);
  // The chosen scale only changes the axes of the finished content, so zooming needs no new
  // calculation.
  ApplyPumpScaleRanges(Scale, c.AxisX, c.AxisY);
  return c;
}

TReportBlockContent TVoltageOptimiseSession::ReportPage() const {
  // Computed is set only once Refresh has found both a meteo and a module, which is what the
  // unchecked accesses below rely on.
  if (!Computed) return {};
  TFixedVoltagePageData d;
  // The heading names the meteo by its comment; a file without one is named by its file name.
  d.MeteoComment = fMeteo->Comment.empty() ? fMeteo->NomF : fMeteo->Comment;
  d.SiteName = fMeteo->SiteMet.SiteName.empty() ? fMeteo->SiteM : fMeteo->SiteMet.SiteName;
  d.Country = fMeteo->SiteMet.Country;
  d.Tilt = TiltPl;
  d.Azim = AzimPl;
  if (fModule->Commercial) {
    d.ModuleModel = fModule->Commercial->Model;
    d.ModuleManufacturer = fModule->Commercial->Manufacturer;
  }
  d.WireLength = WireLength;
  d.NoWire = NoWire;
  return FixedVoltageReportPage(Opt, *fModule, fHours, d);
}

}  // namespace tarvik::ui
