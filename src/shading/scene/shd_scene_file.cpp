// The stored form of a scene: its settings, its objects each in its own full stored form, and its factor tables.
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/tag_list_objects.h"
#include "base/objects/tag_pv_object.h"
#include "geometry/tags_geometry.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/lists/tag_shd_obj_list.h"
#include "shading/scene/shd_scene.h"
#include "shading/ground/ground_image.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/opaque_block.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_unknown_sink.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace shd_scene_file_detail {

// Bits 14 and 15 of a nested object's options: no "Comment", no "Version".
constexpr int32_t kNoCommentNoVersion = (1 << 14) | (1 << 15);

std::string TableTagName(int kind, int n) {
  static const char* const kNames[3] = {"TableOmbrLin#", "TableOmbrMod#", "TableOmbrThin#"};
  return std::string(kNames[kind]) + std::to_string(n);
}

}  // namespace shd_scene_file_detail

// The simulation's modes and the tables' state travel in the stored flags.
void TShdScene::ModesToCalcul() {
  using namespace shd_scene_bits;
  auto put = [this](int bit, bool on) {
    if (on) Calcul |= 1u << bit;
    else Calcul &= ~(1u << bit);
  };
  const bool lin = SimulShadings & ShadingsModeBit(foLinear);
  const bool mod = SimulShadings & ShadingsModeBit(foModules);
  // Saving frees nothing: the tables are only told present (partial ones too) and of the plane's orientations.
  put(kLinTablesValid, TablesOmbrageValid(ShadingsModeBit(foLinear), true));
  put(kModTablesValid, TablesOmbrageValid(ShadingsModeBit(foModules), true));
  put(kOldLinTables, false);
  put(kOldModTables, false);
  put(kSimulLinear, lin);
  put(kSimulModules, mod);
  put(kThinObjects, HasThinObjects());
  put(kSimulModLayout, SimulShadings & ShadingsModeBit(foModLayout));
  put(kSimulCalcul, SimulShadings & ShadingsModeBit(foCalculSimul));
  put(kPartialFactor, fUsesPartialShadingsFactor);
}

void TShdScene::ModesFromCalcul() {
  using namespace shd_scene_bits;
  auto bit = [this](int b) { return ((Calcul >> b) & 1u) != 0; };
  SimulShadings = 0;
  if (bit(kSimulLinear)) SimulShadings = ShadingsModeBit(foLinear);
  if (bit(kSimulModules)) SimulShadings = ShadingsModeBit(foLinear) | ShadingsModeBit(foModules);
  if (SimulShadings != 0 && bit(kThinObjects)) SimulShadings |= ShadingsModeBit(foThinObject);
  if (bit(kSimulModLayout)) SimulShadings = ShadingsModeBit(foLinear) | ShadingsModeBit(foModLayout);
  if (SimulShadings != 0 && bit(kSimulCalcul)) SimulShadings |= ShadingsModeBit(foCalculSimul);
  ShadingsMode = SimulShadings;
  fUsesPartialShadingsFactor = bit(kPartialFactor);
}

void TShdScene::SetTagList(int options) {
  using namespace shd_scene_file_detail;
  if ((options & 1) == 0) ModesToCalcul();
  TObjPV::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  fPrecisionTag = uint8_t(std::clamp(TablesPrecision, 0, 3));
  TagList->AddNew<TTagInteger>("NOrient_Shd", &NOrient_Shd, ind, kTagOptWriteZero);
  TagList->AddNew<TTagSmallInt>("NOrientTables", &NOrientTables, ind);
  TagList->AddNew<TTagSmallInt>("NErrTable", &NErrTable, ind);
  TagList->AddNew<TTagSmallInt>("ErrTable", &ErrTable, ind);
  TagList->AddNew<TTagByte>("Precision", &fPrecisionTag, ind);
  TagList->AddNew<TTagReal>("FracOmbreMod", &FracOmbreMod, ind, 0, 7, 4);
  TagList->AddNew<TTagReal>("FracOmbreThin", &FracOmbreThin, ind, 0, 7, 4);
  TagList->AddNew<TTagReal>("DInclinAver", &DInclinAver, ind, kTagRealAngle, 1);
  TagList->AddNew<TTagReal>("DAzimutAver", &DAzimutAver, ind, kTagRealAngle, 1);
  TagList->AddNew<TTagReal>("DInclin2Aver", &DInclin2Aver, ind, kTagRealAngle, 1);
  TagList->AddNew<TTagReal>("DAzimut2Aver", &DAzimut2Aver, ind, kTagRealAngle, 1);
  TagList->AddNew<TTagReal>("OrientTolerance", &OrientTolerance, ind, kTagRealAngle, 1);
  TagList->AddNew<TTagBool>("OrientUseZones", &OrientUseZones, ind);
  TagList->AddNew<TTagBool>("OrientTiltZero", &OrientTiltZero, ind);
  // The variant's backtracking settings travel with its scene: written from the variant's collector plane (or,
  // for a scene of its own, from those it was read with), read into the scene's own plane.
  TPlanCapteurs* bt = nullptr;
  if (options & 1) {
    if (!PlanOmbrage) PlanOmbrage = std::make_unique<TPlanCapteurs>();
    bt = PlanOmbrage.get();
  } else {
    bt = EnIncid_PlanCapteurs();
    if (bt == nullptr) bt = PlanOmbrage.get();
  }
  if (bt != nullptr) {
    TagList->AddNew<TTagLongWord>("IsBacktracking", &bt->Calcul, ind, kTagOptHex | kTagOptWriteZero | kTagOptMasked,
                                  kPCBacktracking);
    TagList->AddNew<TTagReal>("Pitch", &bt->Pitch, ind, kTagOptWriteZero, 3, 4)->SetRange(0, 1000);
    TagList->AddNew<TTagReal>("LargCapt", &bt->LargCapt, ind, kTagOptWriteZero, 3, 4);
    TagList->AddNew<TTagReal>("LargHaut", &bt->LargHaut, ind, kTagOptWriteZero, 3, 4);
    TagList->AddNew<TTagReal>("LargBas", &bt->LargBas, ind, kTagOptWriteZero, 3, 4);
    TagList->AddNew<TTagIntArray>("BTNoTrackers", &bt->BTNoTrackers[1], ind, kTagOptWriteZero, 2);
  }
  TagList->AddNew<TTagReal>("GCROffset", &GCROffset, ind, 0, 1, 4);
  // The ground the user drew; the footprint made from the fields is made again when needed, never stored.
  if ((options & 1) != 0 || (GroundPolyDrawn && !GroundPoly.empty()))
    TagList->AddNew<TTagVertexArrays>("GroundPolygons", &GroundPoly, ind);
  TagList->AddNew<TTagEnum>("DisplayedRef", &DisplayedCoordReference, ind, 0, std::string());
  TagList->AddNew<TTagShdObjList>("ListeObjets", &ObjectsList, ind, kTagOptBlankLineBefore, this);
  const bool reading = options & 1;
  // The partial system's group, the user's groups and the zones follow the objects they name, each written only
  // when there is one: a scene without them is stored as it always was.
  if (PartialGroup && (reading || !PartialGroup->Indices.empty()))
    TagList->AddNew<TTagPVObject>("GroupeOmbragePartiel", *PartialGroup, ind,
                                  kTagOptBlankLineBefore | kObjPVOptNoVersion, this);
  if (reading || !Groups.empty())
    TagList->AddNew<TTagListObjectsOf<TShdObjectGroup>>("ObjectsGroups", &Groups, ind, kTagOptBlankLineBefore,
                                                        toGroupeObjetsOmbrage, this);
  if (reading || !Zones.empty())
    TagList->AddNew<TTagListObjectsOf<TShdZone>>("Zones", &Zones, ind, kTagOptBlankLineBefore, toChampZone, this);
  if (reading || !ZonesMasks.empty())
    TagList->AddNew<TTagListObjectsOf<TShdZone>>("ZonesMasks", &ZonesMasks, ind, kTagOptBlankLineBefore,
                                                 toChampZone, this);
  const bool thin = HasThinObjects();
  // Only the tables the flags tell valid are stored (the older flags count too): a table left half computed or
  // made for another orientation would be read back as if it held.
  const auto flag = [this](int b) { return ((Calcul >> b) & 1u) != 0; };
  const bool linValid = flag(shd_scene_bits::kLinTablesValid) || flag(shd_scene_bits::kOldLinTables);
  const bool modValid = flag(shd_scene_bits::kModTablesValid) || flag(shd_scene_bits::kOldModTables);
  for (int n = 1; n <= 8; ++n) {
    for (int k = 0; k < 3; ++k) {
      const std::string name = TableTagName(k, n);
      if (reading) {
        TagList->AddNew<TTagPVObject>(name, &fReadTables[size_t(3 * (n - 1) + k)], ind, pvShdFTable,
                                      kNoCommentNoVersion, this);
        continue;
      }
      const auto& set = k == 0 ? TableOmbrLin : (k == 1 ? TableOmbrMod : TableOmbrThin);
      if (!set[size_t(n)] || (k == 0 && !linValid) || (k > 0 && !modValid) || (k == 2 && !thin)) continue;
      TagList->AddNew<TTagPVObject>(name, *set[size_t(n)], ind, kNoCommentNoVersion, this);
    }
  }
  // The partial scene of trackers, and its reference tracker and table.
  if (reading)
    TagList->AddNew<TTagPVObject>("PartialOmbrage", &fReadPartial, ind, pvShadingPartial, kNoCommentNoVersion, this);
  else if (PartialOmbrage)
    TagList->AddNew<TTagPVObject>("PartialOmbrage", *PartialOmbrage, ind, kNoCommentNoVersion, this);
  TagList->AddNew<TTagInteger>("PartialOmbrageNoRefField", &PartialOmbrageNoRefField, ind, kTagOptWriteZero);
  TagList->AddNew<TTagInteger>("PartialOmbrageNoSubField", &PartialOmbrageNoSubField, ind, kTagOptWriteZero);
  // The report's view: older files name it "PerspView"; it is written only while the scene has a view of its own.
  if (reading) TagList->AddNew<TTagExistingObject>("PerspView", "TPerspView", &ReportView, ind);
  if (reading || HasCustomReportView())
    TagList->AddNew<TTagExistingObject>("ReportView", "TShdReportView", &ReportView, ind);
  // The tags this program does not know go back after the tag they followed (at the end when it is not written).
  if (!reading)
    for (auto it = UnknownTags.rbegin(); it != UnknownTags.rend(); ++it) {
      auto e = std::make_unique<TTagOpaqueBlock>(it->Block.TagName(), &it->Block, ind);
      if (!it->After.empty() && TagList->GetTagIndex(it->After) >= 0) TagList->InsertAfter(it->After, std::move(e));
      else TagList->AddNew<TTagOpaqueBlock>(it->Block.TagName(), &it->Block, ind);
    }
}

tErrorRec TShdScene::ReadBody(TDOSStr& stream) {
  for (auto& t : fReadTables) t.reset();
  fReadPartial.reset();
  PartialOmbrage.reset();
  fGroundImagesRemovedAtRead = false;
  RAZTablesOmbrage();
  Zones.clear();
  ZonesMasks.clear();
  Groups.clear();
  PartialGroup = std::make_unique<TShdObjectPartialGroup>(this);
  ObjectsList.ClearAll();
  UnknownTags.clear();
  GroundPoly.clear();
  // Tags not written when 0: a file without them leaves none of a former read behind.
  NOrientTables = NErrTable = ErrTable = 0;
  SetTagList(1);
  tErrorRec e;
  {
    TTagUnknownSink sink(&UnknownTags, TagList.get());
    TTagUnknownSinkScope scope(TagList.get(), &sink);
    e = TagList->ReadTagList(stream);
  }
  // Read as a nested object, the partial group holds the numbers only: its members learn it here.
  PartialGroup->SetParentObj(this);
  PartialGroup->RegisterIndicesRead();
  {
    const TTagElem* bt = TagList->GetTagByName("IsBacktracking");
    BacktrackingRead = bt != nullptr && bt->NRead > 0;
  }
  if (stream.IOError != 0) BufErrObj += "Error reading TShdScene, Pos = " + std::to_string(stream.Position()) + "\r\n";
  TablesPrecision = fPrecisionTag;
  GroundPolyDrawn = !GroundPoly.empty();
  FinishRead();
  // A partial scene read back belongs to this scene; anything else under its tag is dropped.
  if (dynamic_cast<TShdScene*>(fReadPartial.get()) != nullptr) {
    PartialOmbrage.reset(static_cast<TShdScene*>(fReadPartial.release()));
    PartialOmbrage->SetParentObj(this);
  }
  fReadPartial.reset();
  if (e.HasNoFatalError()) AskMissingGroundImages();
  return e;
}

void TShdScene::FinishRead() {
  using namespace shd_scene_bits;
  // The version gates date from older program series: a file of the running version (or of none) is already in
  // the current model, whatever the number of that version, and nothing is mended.
  const TVersion stored = GetVersion();
  const bool own = stored.Equals(RuntimeVersion()) || (stored.Major == 0 && stored.Minor == 0 && stored.Release == 0);
  const TVersion version = own ? TVersion{9999, 0, 0} : stored;
  // Files up to 6.3.2 used the bit of the partial factor for something else.
  if (version.IsOlderThanOrEqualTo(6, 3, 2)) Calcul &= ~(1u << kPartialFactor);
  // Whatever the file says, the bit tells how this run read it.
  if (RuntimeEnv().Debug) Calcul |= 1u << kDebugInit;
  else Calcul &= ~(1u << kDebugInit);
  ModesFromCalcul();
  // A file without backtracking settings leaves no plane behind: written again, it stays without them.
  if (PlanOmbrage) {
    const TPlanCapteurs blank;
    const TPlanCapteurs& p = *PlanOmbrage;
    if ((p.Calcul & kPCBacktracking) == 0 && p.Pitch == blank.Pitch && p.LargCapt == blank.LargCapt &&
        p.LargHaut == blank.LargHaut && p.LargBas == blank.LargBas && p.BTNoTrackers == blank.BTNoTrackers)
      PlanOmbrage.reset();
  }
  // Before 7.3.0 horizontal planes were never told apart by their azimuth, whatever was stored.
  if (version.IsOlderThan(7, 3, 0)) OrientTiltZero = false;
  TablesPrecision = std::clamp(TablesPrecision, 0, 3);
  // A stored count past what the scene can hold is a damaged file, not orientations to index.
  if (NOrient_Shd < 0 || NOrient_Shd > 8) NOrient_Shd = 0;
  if (!(OrientTolerance > 0.0) || OrientTolerance > 1.0) OrientTolerance = 0.01745329;
  if (!std::isfinite(FracOmbreMod)) FracOmbreMod = 1.0;
  if (!std::isfinite(FracOmbreThin)) FracOmbreThin = 1.0;
  FracOmbreMod = std::clamp(FracOmbreMod, 0.0, 1.0);
  FracOmbreThin = std::clamp(FracOmbreThin, 0.0, 1.0);
  for (double* a : {&DInclinAver, &DAzimutAver, &DInclin2Aver, &DAzimut2Aver, &BottomCellWidthAver, &ShedsWidthAver})
    if (!std::isfinite(*a) || std::fabs(*a) > 1e6) *a = 0.0;
  for (const auto& o : ObjectsList.Items()) o->SetParentObj(this);
  // A scene without objects says so. One with objects keeps the name it was stored with, even none: the variant
  // compares the scene it holds with the one read from its file to tell whether it was changed, and a name given
  // here would tell every unnamed scene changed (its name is given where it is shown).
  if (ObjectsList.Count() == 0) Comment = T("NoShadingSceneDefined", toCapital);
  // A field whose stored form holds no faces (a table is stored by its sizes) builds them from its parameters.
  for (TShdField* f : ObjectsList.Fields())
    if (f && f->NFaces() == 0) f->ConstruitObjet3D();
  // A row of one table is a table: it is read as one, in the shed's place among the fields.
  for (int k = 1; k <= ObjectsList.Count(); ++k) {
    auto* shed = dynamic_cast<TShdShedField*>(ObjectsList.ShdObject(k));
    if (!shed || shed->ObjPVType != pvShdArrayShed || shed->NTablesInArray != 1) continue;
    auto table = std::make_unique<TShdTableField>(this);
    table->TShdTableField::CopyInst(*shed);
    table->ObjPVType = pvShdArrayTable;
    table->SetParentObj(this);
    table->ConstruitObjet3D();
    ObjectsList.ReplaceObject(k, std::move(table));  // the shed is freed here
  }
  // Groups, masks and pitch neighbours name objects by their creation number: an object stored without one, or
  // with one an earlier object holds, gets a fresh one, and every object its place in the list.
  ObjectsList.SetLastCreated();
  ObjectsList.SetNoObjInList();
  // On demand (a hidden parameter), N-S rows whose axis points beyond 90 degrees are described from their other
  // end, and the variant's plane takes the first tracker's axis.
  if (GlobalParams().GetVal(pi_ShdTrackerAxisAzimHalfTurn, 0) > 0.5) {
    const TShdTrackerField* first = nullptr;
    for (const auto& o : ObjectsList.Items())
      if (auto* t = dynamic_cast<TShdTrackerField*>(o.get())) {
        if (t->EnsureAxisAzimut_BTW_PiSur2()) t->ConstruitObjet3D();
        if (first == nullptr) first = t;
      }
    if (TPlanCapteurs* pc = first != nullptr ? EnIncid_PlanCapteurs() : nullptr) {
      pc->InclAxe = first->DInclin;
      pc->AzimAxe = first->DAzimut;
    }
  }
  // The references are not stored: they come back from the fields' own numbers and planes, or from their mean
  // plane while they are averaged into one orientation.
  NOrient_Shd = 0;
  OrientTiltRef = OrientAzimRef = OrientTiltMean = OrientAzimMean = {};
  if (IsHelios3D()) {
    // An imported Helios scene keeps its averaging: its mean plane is found again. Without averaging its
    // orientations are found from its fields, since the references they were numbered on are not stored.
    if (UsesOrientAverage()) RecomputeOrientations(false);
    else FindOrientInFields(false);
  } else {
    // Any other scene comes back with the orientations of its fields: averaging is asked again where it is used.
    // The fields' own numbers first, the orientations none of them use removed, then the others by their planes.
    DisableOrientAverage();
    NOrient_Shd = 8;
    RecomputeOrientations(true);
    NOrient_Shd = 0;
    FindOrientInFields(false);
    RecomputeOrientations(false);
  }
  CalculateSurfActive();
  // The modes the content allows (modules, thin objects, the module layout), not only those the simulation used:
  // the shading dialogs offer them from the scene just read. Asked once the fields are built and counted.
  SetShadingsMode();
  // A whole scene comes with its ground: the stored polygons when drawn, else the fields' footprint.
  if (ObjectsList.Count() > 0 && (Calcul & (1u << kPartialScene)) == 0) {
    CalculateGroundProjection();
    if (RuntimeEnv().Debug) Calcul |= 1u << kGroundProjected;
  }
  // The tables count only when complete and made for the orientations the scene now finds; others are computed
  // again rather than read wrongly. An unshaded scene keeps its tables (all of value 0) like any other. The tables
  // written by 7.2.0 to 7.2.2 are never taken.
  const bool dropAll = version.IsNewerThanOrEqualTo(7, 2, 0) && version.IsOlderThanOrEqualTo(7, 2, 2);
  // The stored count of orientations with tables gives way to the tables actually kept. A seasonal plane's tables
  // are the whole scene at each season's tilt: table n belongs to season n of the variant's plane.
  const TPlanCapteurs* seasons = IsSeasonalPlane() ? EnIncid_PlanCapteurs() : nullptr;
  const int nTables = seasons != nullptr ? 2 : NOrient_Shd;
  const bool followSun = TablesFollowTheSun();
  NOrientTables = 0;
  for (int n = 1; n <= 8; ++n)
    for (int k = 0; k < 3; ++k) {
      std::unique_ptr<TObjPV>& held = fReadTables[size_t(3 * (n - 1) + k)];
      auto* t = dynamic_cast<TShdFactorTable*>(held.get());
      if (!t || dropAll) continue;
      t->SyncGridFromTable();
      // A table of a file that did not say its plane belongs to the single orientation of such files.
      if (std::isnan(t->InclPTable) || std::isnan(t->AzimPTable)) {
        if (n != 1 || NOrient_Shd != 1) continue;
        TableOrientation(1, t->InclPTable, t->AzimPTable);
      }
      // Earlier runs stamped a tracker scene's tables with the trackers' position of the moment. Their cells do not
      // hang on it (trackers turned at every sun of the grid, no cell behind a plane): they are read as the flat
      // tables they are now made, not computed again.
      if (followSun && IsTracking() != 0) t->InclPTable = t->AzimPTable = 0.0;
      // The plane the tables of orientation n are made for.
      double tiltRef = 0, azimRef = 0;
      TableOrientation(n, tiltRef, azimRef);
      const bool fits = n <= nTables && t->IsFullyDefined() && std::fabs(t->InclPTable - tiltRef) <= 0.008726645 &&
                        std::fabs(t->AzimPTable - azimRef) <= 0.008726645;
      if (!fits) continue;
      held.release();
      t->SetParentObj(this);
      t->Tracking = IsTracking() != 0;
      auto& set = k == 0 ? TableOmbrLin : (k == 1 ? TableOmbrMod : TableOmbrThin);
      // A table that does not say which version computed it (files before the tag) takes the file's version.
      const TVersion none{};
      if (t->CalculatedInVersion.Equals(none)) t->CalculatedInVersion = own ? RuntimeVersion() : stored;
      set[size_t(n)].reset(t);
      NOrientTables = int16_t(std::max(int(NOrientTables), n));
    }
  for (auto& t : fReadTables) t.reset();
  // Two-axis trackers do not backtrack: the variant's plane loses a backtracking flag it may carry, and the tables
  // computed with it go.
  if (IsBackTracking() > 0)
    if (TPlanCapteurs* pc = EnIncid_PlanCapteurs()) {
      const TShdTrackerField* first = nullptr;
      for (const auto& o : ObjectsList.Items())
        if ((first = dynamic_cast<const TShdTrackerField*>(o.get())) != nullptr) break;
      if (first != nullptr && first->FieldType() == ftTrackTwoAxis) {
        pc->Calcul &= ~kPCBacktracking;
        RAZTablesOmbrage();
      }
    }
}

void TShdScene::SetObjectLoaded() {
  TObjPV::SetObjectLoaded();
  // A ground image taken out while reading: the scene no longer matches its file.
  if (fGroundImagesRemovedAtRead) SetObjectEdited();
  fGroundImagesRemovedAtRead = false;
}

void TShdScene::AskMissingGroundImages() {
  // A ground image whose picture is gone: the user may take it out of the scene. Without anyone to ask (the
  // command line, a batch) the answer is No and the scene stays as stored.
  for (int k = ObjectsList.Count(); k >= 1; --k) {
    const auto* image = dynamic_cast<const TShdGroundImage*>(ObjectsList.ShdObject(k));
    if (image == nullptr || image->ImageFileExists()) continue;
    const int answer = MessageBoxSafe(T("ShdGroundImageNotFoundAtLoad", {image->FileName()}), T("Error"),
                                      kMbYesNo | kMbIconWarning | kMbDefButton2);
    if (answer != kIdYes) continue;
    ObjectsList.DeleteObject(k);
    fGroundImagesRemovedAtRead = true;
  }
}

bool TShdScene::GiveBacktrackingTo(TPlanCapteurs& bPlane) const {
  if (!BacktrackingRead || !PlanOmbrage) return false;
  const TPlanCapteurs& r = *PlanOmbrage;
  bPlane.Calcul = (bPlane.Calcul & ~kPCBacktracking) | (r.Calcul & kPCBacktracking);
  bPlane.Pitch = r.Pitch;
  bPlane.LargCapt = r.LargCapt;
  bPlane.LargHaut = r.LargHaut;
  bPlane.LargBas = r.LargBas;
  bPlane.BTNoTrackers[1] = r.BTNoTrackers[1];
  bPlane.BTNoTrackers[2] = r.BTNoTrackers[2];
  return true;
}

tErrorRec TShdScene::ReadFromLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  auto in = TDOSStr::FromString(text, dosRead);
  return Read(*in);
}

tFOCalcul TShdScene::SimulMode() const {
  if (SimulShadings & ShadingsModeBit(foModules))
    return (SimulShadings & ShadingsModeBit(foThinObject)) || HasThinObjects() ? foThinObject : foModules;
  if (SimulShadings & ShadingsModeBit(foLinear)) return foLinear;
  bool modules = false;
  for (const auto& o : ObjectsList.Items())
    if (const auto* f = dynamic_cast<const TShdField*>(o.get()); f && f->DefModules == foModules) modules = true;
  if (!modules) return foLinear;
  return HasThinObjects() ? foThinObject : foModules;
}

void TShdScene::CopyInst(const TObjPV& source) {
  const auto* src = dynamic_cast<const TShdScene*>(&source);
  if (!src || src == this) return;
  // The results of the former content (the current one, the day's steps with their shades, the day plot) name
  // objects that go: they go with them.
  FreeInst();
  // What is not copied (the editor's sun and date, the ground offset) is that of a new scene, not the former one's.
  InitInst(0);
  TObjPV::CopyInst(source);
  CopyScene(*src);
  NOrient_Shd = src->NOrient_Shd;
  ShadingsMode = src->ShadingsMode;
  SimulShadings = src->SimulShadings;
  PtsAffiche = src->PtsAffiche;
  UnknownTags = src->UnknownTags;
  ReportView.CopyInst(src->ReportView);
  fUsesPartialShadingsFactor = src->fUsesPartialShadingsFactor;
  OrientTolerance = src->OrientTolerance;
  OrientUseZones = src->OrientUseZones;
  OrientTiltZero = src->OrientTiltZero;
  DInclinAver = src->DInclinAver;
  DAzimutAver = src->DAzimutAver;
  DInclin2Aver = src->DInclin2Aver;
  DAzimut2Aver = src->DAzimut2Aver;
  BottomCellWidthAver = src->BottomCellWidthAver;
  ShedsWidthAver = src->ShedsWidthAver;
  OrientTiltRef = src->OrientTiltRef;
  OrientAzimRef = src->OrientAzimRef;
  OrientTiltMean = src->OrientTiltMean;
  OrientAzimMean = src->OrientAzimMean;
  NoOrientInPC = src->NoOrientInPC;
  SurfActivePCCalc = src->SurfActivePCCalc;
  PartialOmbrageNoRefField = src->PartialOmbrageNoRefField;
  PartialOmbrageNoSubField = src->PartialOmbrageNoSubField;
  DisplayedCoordReference = src->DisplayedCoordReference;
  RefAzimOffset = src->RefAzimOffset;
  GroundPoly = src->GroundPoly;
  GroundPolyDrawn = src->GroundPolyDrawn;
  fCacheHeightGr = src->fCacheHeightGr;
  NErrTable = src->NErrTable;
  ErrTable = src->ErrTable;
  TrackersConstrEnable = src->TrackersConstrEnable;
  FracOmbreMod = src->FracOmbreMod;
  FracOmbreThin = src->FracOmbreThin;
  TablesPrecision = src->TablesPrecision;
  SurfActiveCalc = src->SurfActiveCalc;
  for (auto pair : {std::pair{&TableOmbrLin, &src->TableOmbrLin}, std::pair{&TableOmbrMod, &src->TableOmbrMod},
                     std::pair{&TableOmbrThin, &src->TableOmbrThin}}) {
    for (size_t n = 0; n < 9; ++n) {
      (*pair.first)[n].reset();
      if (const auto& t = (*pair.second)[n]) {
        auto c = std::make_unique<TShdFactorTable>(this);
        c->CopyInst(*t);
        (*pair.first)[n] = std::move(c);
      }
    }
  }
  NOrientTables = src->NOrientTables;
  // The effective table is the source's partial scene's, never the copy's.
  TableOmbrEff = nullptr;
}

namespace {

// Two sets of ground polygons within a centimetre, point by point.
bool SameGroundPolygons(const std::vector<std::vector<TVector3f>>& a, const std::vector<std::vector<TVector3f>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t k = 0; k < a[i].size(); ++k)
      if (std::fabs(a[i][k].x - b[i][k].x) > 0.01f || std::fabs(a[i][k].y - b[i][k].y) > 0.01f ||
          std::fabs(a[i][k].z - b[i][k].z) > 0.01f)
        return false;
  }
  return true;
}

}  // namespace

uint32_t TShdScene::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* r = dynamic_cast<const TShdScene*>(&ref);
  if (!r) return 1;
  // The flags are left out: saving sets them again from the tables and the modes, and a scene is not changed by
  // being saved. The name of a scene without objects is the program's, never the user's.
  const std::string name = TrimSpaces(Comment);
  const bool comments =
      compareComment && name != "No shading scene defined" && name != T("NoShadingSceneDefined", toCapital);
  uint32_t res = TObjPV::IsEqual(ref, 0, comments);
  // Beyond the counts and weights, every setting the file stores and the user sets (the orientations' number and
  // grouping options, the simulation's shadings, a drawn ground) and the stored tables (bit 16) count: the variant
  // tells an edited scene from the one of its file by this comparison, and a change to them must be saved.
  if (ObjectsList.NFields() != r->ObjectsList.NFields() ||
      ObjectsList.NObstacles() != r->ObjectsList.NObstacles() ||
      NOrient_Shd != r->NOrient_Shd || TablesPrecision != r->TablesPrecision || SimulShadings != r->SimulShadings ||
      std::fabs(OrientTolerance - r->OrientTolerance) > 0.001745329 || OrientUseZones != r->OrientUseZones ||
      OrientTiltZero != r->OrientTiltZero || PartialOmbrageNoRefField != r->PartialOmbrageNoRefField ||
      PartialOmbrageNoSubField != r->PartialOmbrageNoSubField || NOrientTables != r->NOrientTables ||
      NErrTable != r->NErrTable || ErrTable != r->ErrTable)
    res |= 2;
  if (std::fabs(FracOmbreMod - r->FracOmbreMod) > 0.001 || std::fabs(FracOmbreThin - r->FracOmbreThin) > 0.001 ||
      DisplayedCoordReference != r->DisplayedCoordReference)
    res |= 4;
  // The ground the user drew is the user's: another one is a change (the footprint is made again, whatever it is).
  if (GroundPolyDrawn != r->GroundPolyDrawn || (GroundPolyDrawn && !SameGroundPolygons(GroundPoly, r->GroundPoly)))
    res |= 2;
  // The mean offsets and the building frame's azimuth within a tenth of a degree (the angles are radians here).
  for (auto [x, y] : {std::pair{DInclinAver, r->DInclinAver}, std::pair{DAzimutAver, r->DAzimutAver},
                      std::pair{DInclin2Aver, r->DInclin2Aver}, std::pair{DAzimut2Aver, r->DAzimut2Aver},
                      std::pair{RefAzimOffset, r->RefAzimOffset}})
    if (std::fabs(x - y) > 0.1 * 0.01745329) res |= 4;
  const auto& a = ObjectsList.Items();
  const auto& b = r->ObjectsList.Items();
  if (a.size() != b.size()) {
    res |= 8;
  } else {
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i]->IsEqual(*b[i], calculMask, compareComment) != 0) res |= 8;
  }
  for (auto pair : {std::pair{&TableOmbrLin, &r->TableOmbrLin}, std::pair{&TableOmbrMod, &r->TableOmbrMod},
                    std::pair{&TableOmbrThin, &r->TableOmbrThin}})
    for (size_t n = 0; n < 9; ++n) {
      const auto& x = (*pair.first)[n];
      const auto& y = (*pair.second)[n];
      if (bool(x) != bool(y) || (x && x->IsEqual(*y) != 0)) res |= 16;
    }
  return res;
}

}  // namespace tarvik
