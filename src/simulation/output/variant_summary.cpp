/*
 * Builds the system summary of a variant as a flat list of styled text runs. VariantSummary passes
 * one writer through four parts in a fixed order: the variant's own facts, the match between
 * system and scene, the array, and the near shadings. The last three convert runs made by other
 * summaries, so the layout rests on the label and line-break flags of the runs. VariantTotals
 * supplies the figures of the first part and can be called alone.
 */
#include "simulation/output/variant_summary.h"

#include <algorithm>
#include <cmath>

#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_report/array_texts.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_description.h"
#include "simulation/output/params_summary.h"
#include "site/geo_site.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr uint32_t kVSummaryBlue = 0xFF0000;
constexpr uint32_t kVSummaryBlack = 0x000000;
// The array's summary cuts its labels to this width; here a label is followed by a tab instead.
constexpr double kVSummaryArrayLabelMm = 40;

// The number of characters (code points) of a UTF-8 text.
int VSummaryCharCount(const std::string& aText) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: "m²" takes three bytes
  // and gives 2.
  return static_cast<int>(std::count_if(aText.begin(), aText.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Appends runs to a list it only refers to, so it must not outlive that list. The braces fill a
// run by position (text, colour, bold, size, label, line break), so reordering the fields of
// TVariantSummaryRun would change the styles. Label leaves the line open, so a Line has to follow
// it.
struct TVSummaryWriter {
  std::vector<TVariantSummaryRun>& Runs;
  void Title(const std::string& aText) { Runs.push_back({aText, kVSummaryBlue, true, 10, false, true}); }
  void Label(const std::string& aText, uint32_t aColor = kVSummaryBlue) { Runs.push_back({aText, aColor, false, 8, true, false}); }
  void Line(const std::string& aText, uint32_t aColor = kVSummaryBlack, bool aBold = false) {
    Runs.push_back({aText, aColor, aBold, 8, false, true});
  }
  void Field(const std::string& aLabel, const std::string& aValue, bool aBold = false) {
    Label(aLabel);
    Line(aValue, kVSummaryBlack, aBold);
  }
};

std::string VSummaryQuoted(const std::string& aText) { return aText.empty() ? std::string() : "  \"" + aText + "\""; }

// The sign becomes the hemisphere letter, so only the absolute value is written; 0 reads as N.
std::string VSummaryLatitude(double aRad) {
  return DegStr(std::fabs(aRad), 0, 2) + "°" + (aRad < 0 ? "S" : "N");
}
std::string VSummaryLongitude(double aRad) {
  return DegStr(std::fabs(aRad), 0, 2) + "°" + (aRad < 0 ? "W" : "E");
}

void VSummaryVariantPart(const TVCalcul& v, TVSummaryWriter& w) {
  w.Title(T("SystemSummary", toCapital));
  if (v.Projet) w.Field(T("Project", toCapital), v.Projet->NomF + VSummaryQuoted(v.Projet->Comment));
  w.Field(T("Variant", toCapital), v.NomF + VSummaryQuoted(v.Comment), true);
  const TGeoSite* site = v.GetSiteEff();
  if (site != nullptr && site->isDefined()) {
    w.Field(T("Site", toCapital), site->SiteName + (site->Country.empty() ? "" : " (" + site->Country + ")"));
    // An empty label only opens the value column, which puts the coordinates under the site's
    // name.
    w.Label({});
    w.Line(T("Latitude") + " " + VSummaryLatitude(site->Latitude) + ",  " + T("Longitude") + " " +
           VSummaryLongitude(site->Longitude) + ",  " + T("Altitude") + " " + ReStr(site->Altitude, 0, 0) + " m");
  } else {
    w.Field(T("Site", toCapital), T("NotDefined"));
  }
  // The project's meteo file comes first; the simulation's own is used only when the project is
  // absent or names none.
  std::string meteo = v.Projet ? v.Projet->NomFMeteo : std::string();
  if (meteo.empty() && v.MeteoSimul) meteo = v.MeteoSimul->NomF;
  w.Field(T("MeteoFile"), meteo.empty() ? T("NotDefined") : meteo);
  const std::string kind = v.Systeme ? v.Systeme->SystemTypeLStr(0) : std::string();
  w.Field(T("SystemType"), kind.empty() ? T("NotDefined") : kind, true);
  if (const TPlanCapteurs* plane = v.GetPlanCapteurs()) {
    const TFieldType ft = plane->FieldType;
    std::string text = FieldTypeText(ft);
    // Only these kinds print a tilt and azimuth; any other kind mentions backtracking instead,
    // when it is in use.
    const bool fixed = ft == ftHorizontal || ft == ftFixedPlane || ft == ftSheds || ft == ftSunShields;
    if (fixed)
      text += ",  " + T("Tilt_Azim") + " = " + DegStr(plane->InclPlR, 0, 0) + "° / " + DegStr(plane->AzPlR, 0, 0) + "°";
    else if (plane->IsBacktracking())
      text += ", " + T("Backtracking");
    w.Field(T("Orientation", toCapital), text);
  }
  if (v.UserNeeds && v.Systeme && v.Systeme->SystemType != stGrid && !v.UserNeeds->Comment.empty())
    w.Field(T("UsersNeeds", toCapital), v.UserNeeds->Comment);
  const TVariantTotals t = VariantTotals(v);
  w.Title(T("PVArray", toCapital));
  w.Field(T("NbOfModules"), IntStr(t.NModules));
  w.Field(T("NominalPVPower", toCapital), ReStr(t.PNomKWp, 0, 2) + " kWp", true);
  w.Field(T("ModuleArea"), ReStr(t.AreaM2, 0, 1) + " m²");
  // A count of 0 leaves out all the AC lines, which is the case for every system that is not a
  // grid one.
  if (t.NInverters > 0) {
    // Shared inverters add up as fractions, so a sum such as 2.9999999999 must still print as 3,
    // while 2.5 keeps its decimals.
    const bool whole = std::fabs(t.NInverters - std::round(t.NInverters)) < 1e-6;
    w.Field(T("NbOfInverters"), whole ? IntStr(static_cast<int32_t>(std::lround(t.NInverters)))
                                      : ReStr(t.NInverters, 0, 2));
    w.Field(T("NominalACPower", toCapital), ReStr(t.PNomACkW, 0, 2) + " kWac", true);
    w.Field(T("PnomRatio", toCapital), ReStr(t.PNomRatio, 0, 2));
  }
}

// Whether the system definition and the near-shading scene agree: each orientation with its sub-arrays, module
// area and shading fields, and the area check of the orientation.
void VSummaryCompatibilityPart(TVCalcul& v, TVSummaryWriter& w) {
  const TPlanCapteurs* plane = v.GetPlanCapteurs();
  const TMainArray* a = v.GetMainArray();
  if (plane == nullptr || a == nullptr) return;
  const auto* scene = dynamic_cast<const TShdScene*>(v.GetCurrentShdScene());
  // ShowParams asks for its figures through these callbacks. They hold plain pointers and a
  // reference to v, so src must stay local to this call. Without a scene the scene callbacks are
  // not assigned.
  TParamsSummarySource src;
  src.NSubArrayOrient = [a](int o) { return a->NSubArrayOrient(o); };
  src.PNomPV = [a](int o) { return a->PNomPV(o, 0); };
  src.ModulesArea = [a](int o) { return a->ModulesArea(o); };
  if (scene != nullptr) {
    src.SceneHasFields = scene->NFields(false, 0) > 0;
    src.SceneDefined = scene->ShadingsMode != 0 || src.SceneHasFields;
    src.NTables = [scene](int o) { return scene->NTables(o); };
    src.SurfActivePC = [scene](int o) { return scene->SurfActivePC(o, false); };
  }
  src.VerifAreas = [&v](int k) { return v.VerifAreas(tErrOptions::FromBits(24), ecNone, k); };
  // A run that stays on its line and has a tab position becomes a label; a run with a line break
  // never does.
  for (const TSummaryRun& r : ShowParams(*plane, src, static_cast<int>(kVSummaryArrayLabelMm)))
    w.Runs.push_back({r.Text, r.Color, r.Bold, r.Size, !r.LineBreak && r.TabMM > 0, r.LineBreak});
}

void VSummaryArrayPart(TVCalcul& v, TVSummaryWriter& w) {
  TMainArray* a = v.GetMainArray();
  if (a == nullptr || a->NSubArrays() < 1) return;
  // The system's verdict closes the array's summary: the grid system's check, or the stand-alone one for any other.
  const bool grid = v.Systeme && v.Systeme->SystemType == stGrid;
  // The check is kept in a local because ArrayShowParams gets its address. A variant without a
  // system also takes the battery check.
  const tErrorRec check = grid ? v.VerifGridSystem({}, ecNone) : v.VerifBatterySystem({}, ecNone);
  for (const TArrayTextRun& r : ArrayShowParams(*a, kVSummaryArrayLabelMm, &check)) {
    // A run cut to the label width without a line break is a label cell.
    const bool label = !r.LineBreak && r.CutWidthMm > 0;
    w.Runs.push_back({r.Text, r.Color, r.Bold, r.Size, label, r.LineBreak});
  }
}

void VSummaryShadingPart(TVCalcul& v, TVSummaryWriter& w) {
  // The scene in use: the variant's own, or the copy that an editor works on. Its summary groups its fields into
  // orientations, bookkeeping that the scene does whenever it is described.
  auto* scene = dynamic_cast<TShdScene*>(const_cast<TObjPV*>(v.GetCurrentShdScene()));
  if (scene == nullptr) {
    w.Title(T("3DShadingsParameter"));
    w.Line(T("NoShadingSceneDefined", toCapital));
    return;
  }
  for (const TSceneSummaryRun& r : ShdSceneSummary(*scene))
    w.Runs.push_back({r.Text, r.Color, r.Bold, r.Size, r.LabelCell, r.LineBreak});
}

// The one place that turns run flags into characters. VariantSummary counts these texts and
// SummaryPlainText joins them, so a change here keeps ShadingStart and the text in step.
std::string VSummaryRunText(const TVariantSummaryRun& r) {
  return r.Text + (r.Label ? "\t" : "") + (r.LineBreak ? "\n" : "");
}

}  // namespace

// Totals keep their defaults without a main array, and so do the AC figures unless the system is a
// grid one. The ratio is divided only when the AC power is positive: 120 kWp on 100 kW gives 1.2.
TVariantTotals VariantTotals(const TVCalcul& v) {
  TVariantTotals t;
  const TMainArray* a = v.GetMainArray();
  if (a == nullptr) return t;
  t.NModules = a->NModuleTot(0);
  t.PNomKWp = a->PNomPV(0, 0);
  t.AreaM2 = a->ModulesArea(0);
  // Only a grid system's sub-arrays hold grid inverters; the others' converters and controllers are not counted.
  if (!v.Systeme || v.Systeme->SystemType != stGrid) return t;
  t.PNomACkW = a->PNomInvAC();
  t.NInverters = t.PNomACkW > 0 ? a->NInverterTot() : 0;
  t.PNomRatio = t.PNomACkW > 0 ? t.PNomKWp / t.PNomACkW : 0;
  return t;
}

TVariantSummary VariantSummary(TVCalcul& v) {
  TVariantSummary s;
  TVSummaryWriter w{s.Runs};
  VSummaryVariantPart(v, w);
  VSummaryCompatibilityPart(v, w);
  VSummaryArrayPart(v, w);
  // Must run before the shading part is appended, as it adds up everything written so far. A label
  // "Area" and the line "10 m²" count 5 + 6 = 11 characters.
  for (const TVariantSummaryRun& r : s.Runs) s.ShadingStart += VSummaryCharCount(VSummaryRunText(r));
  VSummaryShadingPart(v, w);
  return s;
}

std::string SummaryPlainText(const TVariantSummary& aSummary) {
  std::string text;
  for (const TVariantSummaryRun& r : aSummary.Runs) text += VSummaryRunText(r);
  return text;
}

}  // namespace tarvik
