/*
 * Turns a shading scene into text in two separate ways. The summary builds a list of styled runs
 * for display, and a helper flattens such a list into plain text. The diagnostic dump returns one
 * string whose blocks are chosen by the bits of an option integer. Both walk the scene's object
 * list and tell fields from other objects by a dynamic cast. The summary refreshes the field
 * orientations before it reads them, and so needs a scene it may change; the dump takes a const
 * scene but switches orientation averaging off for a while and then back on.
 */
#include "shading/scene/shd_scene_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shading/lists/shd_object_list.h"
#include "shading/objects/shd_enums.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/fields/tracker_field.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The bytes run blue, green, red from high to low, so orange 0x0080FF is red FF, green 80, blue
// 00. Reading these values as RGB would swap blue and red.
constexpr uint32_t kSummaryBlue = 0xFF0000, kSummaryMaroon = 0x000080, kSummaryBlack = 0x000000,
                   kSummaryRed = 0x0000FF, kSummaryOrange = 0x0080FF;

// Holds only a reference, so the vector must outlive the writer. Label never ends a line, which
// lets the Add after it share that line as the second column; a label with no Add behind it would
// run into the next run.
struct TSummaryWriter {
  std::vector<TSceneSummaryRun>& Out;
  void Add(std::string aText, uint32_t aColor, bool aBold, bool aBreak, int aSize = 8) {
    // The braces fill the run by position: text, colour, bold, size, label flag, break flag. The
    // last two are both booleans, so swapping them or reordering the struct would still compile
    // and would turn line ends into label cells.
    Out.push_back({std::move(aText), aColor, aBold, aSize, false, aBreak});
  }
  void Label(std::string aText, uint32_t aColor) { Out.push_back({std::move(aText), aColor, false, 8, true, false}); }
};

std::string SummaryArea(double aArea, int aMaxDecimals = 1) {
  return ReStrSignif(aArea, 0, 4, static_cast<uint8_t>(aMaxDecimals)) + " " + TUnits::UName(uim2);
}

std::string SummaryAngle(double aRad) { return DegStrUnit(aRad, 0, 1); }

// The kind of a field as the summary names it.
std::string SummaryFieldKind(const TShdField& f) {
  const std::string n = std::to_string(f.NTablesInArray);
  switch (f.ObjPVType) {
    case pvShdArrayTable: return T("ShdSummaryTable");
    case pvShdArrayRect:
      // Zero tables takes the singular wording too, so the plural text is given a count only from
      // 2 upwards.
      return f.NTablesInArray <= 1 ? T("ShdSummaryRectangle") : T("ShdSummaryRectangles", {n});
    case pvShdArrayPoly: return T("ShdSummaryPolygonal");
    case pvShdArrayShed:
    case pvShdArrayDome: return T("ShdSummarySheds", {n});
    case pvShdArraySunShield: return T("ShdSummarySunshields", {n});
    case pvShdArrayTracking: return T("ShdSummaryTrackers", {n});
    // An unlisted type gives an empty kind; the summary line then shows just the field number and
    // its colon.
    default: return {};
  }
}

// The area label of one table of a row-based field; empty for the others.
std::string SummaryTableAreaKey(const TShdField& f) {
  // Returns a text key, not a translated text: the caller passes it to T, and takes an empty key
  // to mean that the per-table area is left out.
  switch (f.ObjPVType) {
    case pvShdArrayShed:
    case pvShdArrayDome: return "ShedArea";
    case pvShdArraySunShield: return "SunShieldArea";
    case pvShdArrayTracking: return "TrackerArea";
    default: return {};
  }
}

std::string SetText(TShadingsMode aSet) {
  std::string s = "[";
  bool first = true;
  // Bit v of the set is read as the enum value v, so a set of 5 (bits 0 and 2) lists the names of
  // values 0 and 2. Bits from 16 up are not looked at, and an empty set gives "[]".
  for (int v = 0; v < 16; ++v)
    if ((aSet & (TShadingsMode(1u) << v)) != 0) {
      const std::string name = EnumCodeStr(static_cast<tFOCalcul>(v));
      // Values without a name are skipped before the separator is written, so a gap in the enum
      // leaves no stray comma.
      if (name.empty()) continue;
      if (!first) s += ", ";
      s += name;
      first = false;
    }
  return s + "]";
}

std::string DegW(double aRad, int aWidth) { return DegStr(aRad, static_cast<uint8_t>(aWidth), 1); }

std::string AddressText(const void* p) {
  // The form of %p depends on the platform, and addresses change between runs, so dumps holding
  // them cannot be compared word for word.
  char b[32];
  std::snprintf(b, sizeof b, "%p", p);
  return b;
}

}  // namespace

// Each early return still hands back the title run plus one line of explanation, so the result is
// never empty.
std::vector<TSceneSummaryRun> ShdSceneSummary(TShdScene& s) {
  std::vector<TSceneSummaryRun> out;
  TSummaryWriter w{out};
  w.Add(T("3DShadingsParameter"), kSummaryBlue, true, true, 10);
  if (s.NObjects() == 0) {
    w.Add(T("NoShadingSceneDefined"), kSummaryBlack, false, true);
    return out;
  }
  if (s.NFields() == 0) {
    w.Add(T("NoShadingFieldsDefined"), kSummaryOrange, false, true);
    return out;
  }
  // Must stay ahead of the reads of the orientation numbers and of NOrient_Shd below, so that they
  // are taken after the search has run on the current fields.
  s.FindOrientInFields(false);
  w.Label(T("ShdXFieldsDefined", {std::to_string(s.NFields())}), kSummaryMaroon);
  w.Add(T("TotalArea") + "  " + SummaryArea(s.SurfActive(0, false)), kSummaryMaroon, true, true);
  // n numbers the fields alone, from 1, skipping other objects. tables adds up the tables of all
  // fields for the system line further down.
  int n = 0, tables = 0;
  for (const auto& o : s.Objects()) {
    const auto* f = dynamic_cast<const TShdField*>(o.get());
    if (f == nullptr) continue;
    tables += f->NTablesInArray;
    w.Label(T("FieldX", {std::to_string(++n)}) + ": " + SummaryFieldKind(*f), kSummaryBlue);
    w.Add(f->Comment, kSummaryBlack, true, true);
    const std::string key = SummaryTableAreaKey(*f);
    // The area of one table is the field's area shared equally: 120 over 4 tables gives 30. The
    // maximum with 1 keeps a field with no tables from dividing by zero. Without a key the label
    // is still added, empty, so that the total stays in the second column.
    w.Label(key.empty() ? std::string()
                        : T(key) + " = " + SummaryArea(f->SurfActive() / std::max<int>(1, f->NTablesInArray)),
            kSummaryBlack);
    w.Add(T("TotalArea") + " = " + SummaryArea(f->SurfActive()), kSummaryBlack, false, true);
    if (f->ObjPVType != pvShdArrayTracking) {
      const int orient = f->GetNoOrientInSystem();
      w.Label(T("OrientationX", {std::to_string(orient)}), kSummaryBlack);
      w.Add(T("Tilt_Azimuth") + " = " + SummaryAngle(f->PlaneTilt()) + " / " + SummaryAngle(f->PlaneAzim()),
            kSummaryBlack, false, true);
      // A negative number means the field matches no orientation of the system. The label above
      // still shows that number, and this line explains it in red.
      if (orient < 0) w.Add("   " + T("ShdSummaryNotMatchingOrient"), kSummaryRed, false, true);
    }
  }
  const std::string area = T("Area", toCapital) + " = ";
  // A scene of trackers keeps one orientation (the tracking, where its tables and partial scene live): it is a
  // tracking system as the plane transfer judges it, not a fixed plane.
  if (s.NOrient_Shd == 0 || s.IsTracking() == 2) {
    // This case is tested before the single-orientation one because a tracker scene may also have
    // NOrient_Shd equal to 1, and would then be described as a fixed plane.
    w.Label(T("TrackingSystem"), kSummaryBlue);
    w.Add(T("XTrackers", {std::to_string(tables)}) + " , " + area + SummaryArea(s.SurfActive(0, false)), kSummaryBlue,
          false, true);
  } else if (s.NOrient_Shd == 1) {
    w.Label(T("FixedPlaneSystem", toCapital), kSummaryBlue);
    w.Add(T("XXTables", {std::to_string(tables)}) + ", " + area + SummaryArea(s.SurfActive(0, false)), kSummaryBlue,
          false, true);
  } else {
    // Each orientation by its number in the system; the first one the system lacks (-1) closes the list.
    for (int j = 1; j <= std::min(s.NOrient_Shd, 8); ++j) {
      // Tables are counted again for each orientation. The fields are matched on the scene's own
      // index j, whereas the label shows the number that OrientInPlane gives for j; the two need
      // not be equal.
      int inOrient = 0;
      for (const auto& o : s.Objects())
        if (const auto* f = dynamic_cast<const TShdField*>(o.get()); f != nullptr && f->GetNoOrient() == j)
          inOrient += f->NTablesInArray;
      const int inSystem = s.OrientInPlane(j);
      w.Label(T("OrientationX", {std::to_string(inSystem)}), kSummaryBlue);
      w.Add(T("XXTables", {std::to_string(inOrient)}) + ", " + area + SummaryArea(s.SurfActive(j, false), 2),
            kSummaryBlue, false, true);
      // Tested after the line is written, so the unmatched orientation is itself shown. With
      // system numbers 1, -1, 2 the list shows 1 and -1 and stops there.
      if (inSystem == -1) break;
    }
  }
  // A variant whose grid system cannot be simulated is named in red.
  if (TVCalcul* v = s.VCalcul()) {
    // The checks are built on this source, so it is declared first and, as a local, is destroyed
    // after them.
    TVCalculCheckSource source(*v);
    TVariantChecks checks(source);
    const tErrorSeverity severity = checks.VerifGridSystem({}, ecNone).GetSeverity();
    // Only fatal and blocking results are shown; a lesser severity adds nothing to the summary.
    if (severity == esFatal || severity == esBlocking) w.Add(v->Comment, kSummaryRed, false, true);
  }
  if (s.NObstacles() > 0) {
    w.Label(T("ListOfOtherShadingObjects") + " : ", kSummaryBlack);
    // The heading is a label and does not break the line, so this empty run ends it before the
    // first obstacle.
    w.Add({}, kSummaryBlack, false, true);
    int k = 0;
    for (const auto& o : s.Objects()) {
      if (dynamic_cast<const TShdField*>(o.get()) != nullptr) continue;
      w.Label(T("ObstacleX", {std::to_string(++k)}), kSummaryBlack);
      w.Add(o->Comment, kSummaryBlack, false, true);
    }
  }
  // Several modes can be set at once but only one is named, by precedence: module layout, then
  // modules, then linear. Thin objects are mentioned only together with the modules mode.
  const auto uses = [&s](tFOCalcul m) { return (s.SimulShadings & ShadingsModeBit(m)) != 0; };
  w.Label(T("UseInSimulation") + ": ", kSummaryMaroon);
  std::string second;
  if (uses(foModLayout)) {
    w.Add(T("DetailedElecLossModuleLayout"), kSummaryMaroon, true, true);
  } else if (uses(foModules)) {
    // The loss factors are stored as fractions, hence the 100: a value of 0.6 is shown as 60.
    w.Add(T("AccToStrings", toCapital) + " (" +
              T("ElecLossFractionXPrct", {ReStr(s.FracOmbreMod * 100, 0, 0)}) + ")",
          kSummaryMaroon, true, true);
    if (uses(foThinObject))
      second = T("ThinObjectsDefined") + " (" + T("LossFraction") + " = " + PercentStr(s.FracOmbreThin * 100, 0, 0) + ")";
  } else if (uses(foLinear)) {
    w.Add(T("LinearShadings") + " (" + T("IrradianceDeficit") + ")", kSummaryMaroon, true, true);
  } else {
    w.Add(T("NoShadings"), kSummaryMaroon, true, true);
  }
  if (!second.empty()) {
    // An empty label holds the first column, so the thin-object text lines up under the mode above
    // it.
    w.Label({}, kSummaryMaroon);
    w.Add(second, kSummaryBlue, false, true);
  }
  return out;
}

// Keeps only the text, the columns and the line breaks; colour, weight and size are dropped. Runs
// without a break are joined directly, with no space put between them.
std::string SceneSummaryText(const std::vector<TSceneSummaryRun>& aRuns, int aLabelChars) {
  std::string s;
  for (const TSceneSummaryRun& p : aRuns) {
    std::string t = p.Text;
    // The resize both pads and cuts: at a width of 10, a label of 6 characters gains 4 spaces and
    // one of 14 loses its last 4. A negative width counts as 0 and removes the labels.
    if (p.LabelCell) t.resize(static_cast<size_t>(std::max(0, aLabelChars)), ' ');
    s += t;
    if (p.LineBreak) s += "\n";
  }
  return s;
}

// The blocks are independent and always come in ascending bit order: options 9 (bits 0 and 3)
// gives the list counts followed by the computation modes. With no known bit set the result is
// empty. aNoTable matters only to the axis block of bit 7.
std::string ShdSceneDisplayStr(const TShdScene& s, int aOptions, int aNoTable) {
  const auto bit = [aOptions](int b) { return (aOptions & (1 << b)) != 0; };
  const std::string crlf = "\r\n";
  std::string out;
  if (bit(0))
    out += "ObjectsList = " + AddressText(&s.ObjectsList) + ", Count = " + std::to_string(s.NObjects()) +
           ", NFields = " + std::to_string(s.NFields()) + ", NTables = " + std::to_string(s.NTables()) +
           ", NObstacles = " + std::to_string(s.NObstacles()) + crlf;
  // Stays null when the scene has no field. Casting a null pointer gives null again, so the blocks
  // for bits 1 and 7 then print nothing and need no test of their own.
  const TShdField* first = nullptr;
  for (const auto& o : s.Objects())
    if ((first = dynamic_cast<const TShdField*>(o.get())) != nullptr) break;
  if (bit(1))
    if (const auto* t = dynamic_cast<const TShdTableField*>(first)) {
      out += "Table \"" + t->Comment + "\": lShdTableField parameters:" + crlf;
      out += ", LargShed = " + ReStr(t->LargShed, 0, 2) + ", LongShed = " + ReStr(t->LongShed, 0, 2) + " m" + crlf;
      out += ", NModHeight = " + std::to_string(t->NModInHeight) + ", NModWidth = " + std::to_string(t->NModInLength) +
             crlf;
    }
  if (bit(3)) {
    out += "SimulShadings = " + SetText(s.SimulShadings) + crlf;
    out += "ShadingsMode = " + SetText(s.ShadingsMode) + crlf;
    // These are bit numbers of the scene's Calcul word, not of aOptions, and they are printed in
    // the order written here.
    static constexpr std::pair<int, const char*> kBits[] = {
        {21, ": Calcul FO optimisé"}, {19, ": Check FO optimisé dans Animation (rmDebug)"},
        {20, ": Calcul FO lors de la simulation"}, {29, ": VerifFieldsDistances exécuté"},
        {30, ": Ne pas tenir compte de VerifFieldsDistances"}, {26, ": Spread sur Orientations > 0.5°"}};
    for (const auto& [b, comment] : kBits)
      out += "Calcul Bit#" + std::to_string(b) + " = " + BoolStr(((s.Calcul >> b) & 1u) != 0, 6) + comment + crlf;
    // Every computation makes the linear tables: a scene without them has none to tell of.
    const TShadingsMode kinds = TShadingsMode(s.SimulShadings | ShadingsModeBit(foLinear));
    out += "Tables calculées: CheckTablesOmbrage = " + BoolStr(s.TablesOmbrageValid(kinds, false), 6) + crlf;
  }
  if (bit(4)) {
    // The fields' own orientations, whether or not the scene averages them into orientations.
    const bool spread = s.UsesOrientAverage();
    out += "Fields's orientations (Spread =" + BoolStr(spread, 6) + ")" + crlf;
    // Averaging is off for the listing, so that each field shows its own plane; the scene gets it back after.
    auto& scene = const_cast<TShdScene&>(s);
    // This changes the scene although it was passed as const. The matching call after the loop
    // restores it, and only if averaging was on, so no return may be added between the two.
    if (spread) scene.DisableOrientAverage();
    int n = 0;
    for (const auto& o : s.Objects()) {
      const auto* f = dynamic_cast<const TShdField*>(o.get());
      if (f == nullptr) continue;
      if (n > 0) out += crlf;
      std::string name = f->Comment;
      // Pads or cuts the name to a fixed width so that the angles line up.
      name.resize(15, ' ');
      out += "NoField =" + IntStr(++n, 3) + ", " + name + ", DInclin=" + DegW(f->DInclin, 4) + ", DAzimut=" +
             DegW(f->DAzimut, 6);
      // With no base slope the plane is that of DInclin and DAzimut already printed, so its own
      // angles are added only for a sloped base of either sign. The small threshold treats
      // rounding residue as zero.
      if (const auto* t = dynamic_cast<const TShdTableField*>(f)) {
        out += ", BaseSlope =" + DegW(t->BaseSlope, 4);
        if (std::fabs(t->BaseSlope) > 1e-9)
          out += ", PlaneTilt=" + DegW(t->PlaneTilt(), 4) + ", PlaneAzim=" + DegW(t->PlaneAzim(), 6);
      }
    }
    if (spread) scene.EnableOrientAverage();
  }
  if (bit(7)) {
    // The axes of a tracking scene as the first tracker, its tracking plane and the variant's plane hold them.
    const auto axisTracker = [](const TShdField* f) -> const TShdTrackerField* {
      // Accepts only a tracker that has a tracking plane and one of three axis types. The block
      // below can therefore dereference the plane of the first tracker without testing it again.
      const auto* t = dynamic_cast<const TShdTrackerField*>(f);
      if (t == nullptr || t->TrackingPlane() == nullptr) return nullptr;
      const TFieldType k = t->FieldType();
      return k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackHorizAxis ? t : nullptr;
    };
    if (const TShdTrackerField* t = axisTracker(first)) {
      const TPlanCapteurs& suiv = *t->TrackingPlane();
      const TPlanCapteurs* en = s.EnIncid_PlanCapteurs();
      // Taking a pointer to member lets one lambda read whichever angle is asked for. The
      // replacement text is five characters long, like the width given to the angles, so the
      // columns hold when the variant has no plane.
      const auto enAngle = [en](double TPlanCapteurs::*aField) { return en != nullptr ? DegW(en->*aField, 5) : std::string("  n/a"); };
      out += "Axis orientations" + crlf;
      out += "Tracker(1).DInclin =" + DegW(t->DInclin, 5) + ", PlanSuiv.InclAxe =" + DegW(suiv.InclAxe, 5) +
             ", EnIncid.InclAxe  =" + enAngle(&TPlanCapteurs::InclAxe) + crlf;
      out += "Tracker(1).DAzimut =" + DegW(t->DAzimut, 5) + ", PlanSuiv.AzimAxe =" + DegW(suiv.AzimAxe, 5) +
             ", EnIncid.AzimAxe  =" + enAngle(&TPlanCapteurs::AzimAxe) + crlf;
      out += "Tracker(1).AzimShdObject =" + DegW(suiv.AzimShdObject, 5) + ", EnIncid.AzimShdObject =" +
             enAngle(&TPlanCapteurs::AzimShdObject) + crlf;
      // aNoTable counts all fields from 1, not just trackers. With tracker, shed, tracker, the
      // value 3 finds the second tracker, while 2 lands on the shed and leaves other null. The
      // counter comes after the null test so that obstacles are not counted.
      int n = 0;
      const TShdTrackerField* other = nullptr;
      for (const auto& o : s.Objects())
        if (const auto* f = dynamic_cast<const TShdField*>(o.get()); f != nullptr && ++n == aNoTable)
          other = dynamic_cast<const TShdTrackerField*>(f);
      // Number 1 is excluded because the first field has just been printed. This tracker did not
      // pass through axisTracker, so its plane has to be tested here.
      if (aNoTable > 1 && other != nullptr && other->TrackingPlane() != nullptr) {
        const std::string no = std::to_string(aNoTable);
        out += "Other Tracker #" + no + crlf;
        out += "Tracker(" + no + ").DAzimut =" + DegW(other->DAzimut, 5) + ", PlanSuiv.AzimAxe =" +
               DegW(other->TrackingPlane()->AzimAxe, 5) + ", EnIncid.AzimAxe  =" + enAngle(&TPlanCapteurs::AzimAxe) +
               crlf;
      }
    }
  }
  if (bit(8)) {
    out += "List of defined orientations in ShdScene, NOrient_Shd = " + std::to_string(s.NOrient_Shd) + crlf;
    // Orientations are indexed from 1 and at most eight are listed; the count in the heading is
    // not capped.
    for (int i = 1; i <= s.NOrient_Shd && i <= 8; ++i)
      out += "NoOrientInPC =" + IntStr(s.NoOrientInPC[static_cast<size_t>(i)], 2) + ", OrientTilt =" + DegW(s.OrientTilt(i), 4) +
             ", OrientAzim =" + DegW(s.OrientAzim(i), 6) + ", OrientTiltRef =" +
             DegW(s.OrientTiltRef[static_cast<size_t>(i)], 4) + ", OrientAzimRef =" +
             DegW(s.OrientAzimRef[static_cast<size_t>(i)], 6) + "°" + crlf;
  }
  if (bit(9) && s.NOrient_Shd > 1) {
    out += "List of the orientation of each field, NFields = " + std::to_string(s.NFields()) + crlf;
    for (const auto& o : s.Objects()) {
      const auto* f = dynamic_cast<const TShdField*>(o.get());
      if (f == nullptr) continue;
      std::string name = f->Comment;
      name.resize(20, ' ');
      out += "Field  " + name + ": NoOrient =" + IntStr(f->GetNoOrient(), 2) + ", DInclin =" + DegW(f->DInclin, 4) +
             "°, DAzimut =" + DegW(f->DAzimut, 6) + "°";
      // A table on a sloped base (over half a degree) is not in the plane of its tilt and azimuth.
      if (const auto* t = dynamic_cast<const TShdTableField*>(f); t != nullptr && std::fabs(t->BaseSlope) > 0.008726645)
        out += ", BaseSlope =" + DegW(t->BaseSlope, 4) + ", PlaneTilt=" + DegW(t->PlaneTilt(), 4) +
               ", PlaneAzim=" + DegW(t->PlaneAzim(), 6);
      out += crlf;
    }
  }
  if (bit(10)) {
    const int n = s.NOrientTables;
    out += std::to_string(n) + " tables ombrage définies + IsFullydefined (True/False)";
    for (int i = 1; i <= n && i <= 8; ++i) {
      // The line end comes before each orientation, so the one after the loop closes the last
      // line, or the heading when there are no tables.
      out += crlf + "NoOrient=" + std::to_string(i);
      for (const auto& [label, table] :
           {std::pair{": TableOmbrLin = ", s.TableOmbrLin[static_cast<size_t>(i)].get()},
            std::pair{": TableOmbrMod = ", s.TableOmbrMod[static_cast<size_t>(i)].get()},
            std::pair{": TableOmbrThin = ", s.TableOmbrThin[static_cast<size_t>(i)].get()}}) {
        out += label + AddressText(table);
        // A missing table shows only its address; its state and kind can be read only when the
        // pointer is set.
        if (table != nullptr)
          out += ", " + BoolStr(table->IsFullyDefined(), 6) + ", FOCalcul=" +
                 EnumCodeStr(table->FOCalcul);
      }
    }
    out += crlf;
  }
  if (bit(16)) {
    TShdObjectList& list = const_cast<TShdObjectList&>(s.ObjectsList);
    out += "ShdScene.ObjectList  NElements :" + crlf + "NElements  = " + std::to_string(s.NObjects()) + crlf +
           "NFields    = " + std::to_string(s.NFields()) + crlf + "NObstacles = " + std::to_string(s.NObstacles()) +
           crlf + "NBuildings = " + std::to_string(list.NBuildings()) + crlf +
           "NTrackers  = " + std::to_string(list.NTrackers()) + "\r\n\n";
  }
  if (bit(17)) out += s.ObjectsList.DisplayStr(-1, 100);
  return out;
}

// Leaves aNoTable at its default, so a caller who wants a particular other tracker has to use the
// free function.
std::string TShdScene::SceneDisplayStr(int aOptions) const { return ShdSceneDisplayStr(*this, aOptions); }

}  // namespace tarvik
