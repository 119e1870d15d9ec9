/*
 * Carries out the editing commands on a shading scene and records them for undo. A typical command
 * opens a step with StoreToHistory, records objects before and after changing them, keeps the
 * scene's objects and their display nodes in line, then calls CommandDone to save the resulting
 * state into that step and Changed to tell the listener. Undo and Redo move through the history,
 * and RestoreFromHistory brings back the frame, ground polygons, groups, zones and selection. Free
 * functions turn a whole scene between the site's frame and the building's, for this class and for
 * callers that hold only a scene.
 */
#include "shading/editing/scene_edit_session.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shading/editing/field_naming.h"
#include "shading/building/building_object.h"
#include "shading/faceted/face_to_field.h"
#include "shading/faceted/generic_object.h"
#include "shading/ground/ground_object.h"
#include "geometry/triangulation.h"
#include "shading/objects/shd_field.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/ground/ground_image.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "project/orientation/coll_plane.h"
#include "shading/scene/shd_composed_object.h"
#include "util/files/path_utils.h"
#include "shading/view/scene_nodes.h"
#include "base/environment/params.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/math/math_angles.h"

namespace tarvik {

namespace scene_edit_session_detail {

// StoreToHistory and CommandDone write under these keys and RestoreFromHistory reads them: a scene
// value that undo should bring back needs a key here and a line in all three.
constexpr const char* kRefAzimOffsetKey = "RefAzimOffset";
constexpr const char* kCoordReferenceKey = "CoordReference";
// The scene's ground polygons, which its steps keep whole (a few outlines).
constexpr const char* kGroundPolyKey = "GroundPoly";
constexpr const char* kGroundPolyDrawnKey = "GroundPolyDrawn";

bool IsField(const TShdObject* o) { return dynamic_cast<const TShdField*>(o) != nullptr; }

// Null for anything but a dome's main field, so a caller going through it meets each dome pair
// once, from its main side.
TShdDomeField* MainDome(TShdObject* o) {
  auto* d = dynamic_cast<TShdDomeField*>(o);
  return d != nullptr && d->IsMainField() ? d : nullptr;
}

// The const_cast lets one helper serve const and non-const callers. The result is writable, so a
// caller that holds a const object should only test it.
TShdDomeField* SecondaryDome(const TShdObject* o) {
  auto* d = dynamic_cast<TShdDomeField*>(const_cast<TShdObject*>(o));
  return d != nullptr && !d->IsMainField() ? d : nullptr;
}

// A group made again from its stored copy: the copy's name and numbers, the members told by number.
void Rebind(TShdObjectGroup& bGroup, const TShdObjectGroup& aStored, TShdScene* aScene) {
  bGroup.CopyInst(aStored);
  bGroup.SetParentObj(aScene);
  // The numbers are set aside and the list emptied, so that AddObject builds the membership anew
  // from the objects now in the scene instead of relying on the copied list.
  const std::vector<int32_t> numbers = bGroup.Indices;
  bGroup.Indices.clear();
  for (int32_t n : numbers) bGroup.AddObject(n);
}

// The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
// char can give. One byte stays one byte, so positions found in the lowered text hold in the
// original, which ReplaceNoCase relies on.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Searches in lowered copies but cuts from the original, so the text between matches keeps its
// case. "Table table 3" with "TABLE" replaced by "Row" gives "Row Row 3": matches at 0 and 6, then
// the rest " 3". The search goes on behind each match, so the new text is not searched again.
std::string ReplaceNoCase(const std::string& aText, const std::string& aOld, const std::string& aNew) {
  // An empty search text would match at each position without moving on, and the loop would never
  // end.
  if (aOld.empty()) return aText;
  const std::string lt = Lower(aText), lo = Lower(aOld);
  std::string r;
  size_t from = 0;
  for (size_t at = lt.find(lo); at != std::string::npos; at = lt.find(lo, from)) {
    r += aText.substr(from, at - from) + aNew;
    from = at + aOld.size();
  }
  return r + aText.substr(from);
}

// The origin turned about the vertical axis through the scene origin: x' = x cos a + y sin a, y' = y cos a - x sin a.
void TurnPoint(TPoint3D& bP, double a) {
  // Both old coordinates are kept first, since the new Y needs the old X. The angle is in radians:
  // (1, 0) turned by pi/2 goes to (0, -1), clockwise with X to the right and Y up. Z is left
  // alone.
  const double x = bP.X, y = bP.Y;
  bP.X = x * std::cos(a) + y * std::sin(a);
  bP.Y = y * std::cos(a) - x * std::sin(a);
}

// A long transformation in the shared progress window (not to be stopped): each item told as it is done, then
// the scene's rebuilding; nothing shown for a short one.
class TTransformProgress {
 public:
  // Start and end are tied to the object's life, so a command that returns early still closes the
  // window it opened.
  TTransformProgress(bool aShown, const char* aKey) : fShown(aShown) {
    if (fShown) ProgressStart(T(aKey), T(aKey), {}, 0, false, {}, 500);
  }
  ~TTransformProgress() {
    if (fShown) ProgressEnd();
  }
  // A copy would call ProgressEnd a second time for a single ProgressStart.
  TTransformProgress(const TTransformProgress&) = delete;
  TTransformProgress& operator=(const TTransformProgress&) = delete;
  void Step(double aFraction, const char* aKey, size_t aNo) const {
    if (fShown) (void)ProgressUpdate(aFraction, {}, T(aKey, {std::to_string(aNo)}) + " ...");
  }
  void Rebuilding() const {
    if (fShown) (void)ProgressUpdate(0.99, {}, T("RebuildingScene") + " ...");
  }

 private:
  bool fShown;
};
// Above these counts the transformations show their progress.
constexpr size_t kPasteProgressAbove = 1000;
// The counts are compared with a strict greater-than: 50 selected tables show no window, 51 do.
constexpr size_t kFacesToFieldsProgressAbove = 500, kFieldsToObjectsProgressAbove = 500,
                 kTablesToArraysProgressAbove = 50;

}  // namespace scene_edit_session_detail

namespace session = scene_edit_session_detail;
using session::TTransformProgress;


// With no history given the session makes and owns one; otherwise it works in the caller's, which
// must outlive it, as must the scene and the nodes. History binds to *fOwnHistory, so fOwnHistory
// has to be declared before it in the class: members are built in declaration order.
TSceneEditSession::TSceneEditSession(TShdScene& aScene, TGLShdScene& aNodes, TShadingHistory* aHistory)
    : Scene(aScene),
      Nodes(aNodes),
      fOwnHistory(aHistory != nullptr ? nullptr : std::make_unique<TShadingHistory>()),
      History(aHistory != nullptr ? *aHistory : *fOwnHistory),
      Clipboard(0, nullptr) {
  // A history handed in is pointed at this session's nodes, so it serves the session attached
  // last.
  History.Scene = &Nodes;
}

TSceneEditSession::~TSceneEditSession() = default;

void TSceneEditSession::Changed() {
  // The listener is optional: a session with none set still edits.
  if (ContentChanged) ContentChanged();
}

// ---- Undo history ----

void TSceneEditSession::Open() {
  // The first step holds the scene as opened. It is where repeated undo ends, and
  // HistoryChangedScene starts counting after it.
  History.Clear();
  StoreToHistory();
}

// Opens a new step with the state before the change. The caller records its objects through the
// returned reference and closes with CommandDone. The polygons go in as a copy, so later edits of
// Scene.GroundPoly do not reach the stored step.
TShadingHistoryStep& TSceneEditSession::StoreToHistory() {
  TShadingHistoryStep& s = History.NewStep();
  s.SaveObject(session::kGroundPolyKey, std::make_shared<std::vector<TVertexArray>>(Scene.GroundPoly));
  s.SaveInteger(session::kGroundPolyDrawnKey, Scene.GroundPolyDrawn ? 1 : 0);
  s.SaveReal(session::kRefAzimOffsetKey, Scene.RefAzimOffset);
  s.SaveInteger(session::kCoordReferenceKey, int(Scene.DisplayedCoordReference));
  s.SaveSelection();
  s.SaveZonesAndGroups();
  if (StoreTools) StoreTools(s);
  return s;
}

// Saves the same values as StoreToHistory again, into the step already open, so that the step ends
// up with the state the command left. A value saved in only one of the two would come back from
// undo or redo out of line with the rest.
void TSceneEditSession::CommandDone() {
  TShadingHistoryStep* s = History.CurrentStep();
  if (s == nullptr) return;
  s->SaveObject(session::kGroundPolyKey, std::make_shared<std::vector<TVertexArray>>(Scene.GroundPoly));
  s->SaveInteger(session::kGroundPolyDrawnKey, Scene.GroundPolyDrawn ? 1 : 0);
  s->SaveReal(session::kRefAzimOffsetKey, Scene.RefAzimOffset);
  s->SaveInteger(session::kCoordReferenceKey, int(Scene.DisplayedCoordReference));
  s->SaveSelection();
  s->SaveZonesAndGroups();
  if (StoreTools) StoreTools(*s);
}

bool TSceneEditSession::HistoryChangedScene() {
  // Index 0 is the step made by Open and says nothing about a change. Steps beyond the current
  // index wait to be redone and do not count either, so undoing back to the start gives false
  // again.
  for (int i = 1; i <= History.CurrentIndex(); ++i)
    if (const auto* s = static_cast<const TShadingHistoryStep*>(History.Step(i)); s != nullptr && !s->ViewOnly)
      return true;
  return false;
}

// At either end of the history the current step's state is still brought back: what the user changed since (a
// selection made with no step of its own) goes back to the step's.
bool TSceneEditSession::Undo() {
  // Asked before the move, since the answer changes with it. The result tells whether a step was
  // really taken, although the restoration runs either way.
  const bool can = History.CanUndo();
  if (can) History.Undo();
  RestoreFromHistory();
  return can;
}

bool TSceneEditSession::Redo() {
  const bool can = History.CanRedo();
  if (can) History.Redo();
  RestoreFromHistory();
  return can;
}

void TSceneEditSession::RestoreFromHistory() {
  TShadingHistoryStep* s = History.CurrentStep();
  if (s == nullptr) return;
  // The selection made further down may come back to SelectionMade. While this flag is set that
  // method returns at once; otherwise it could open a new step in the middle of the restoration
  // and record a half-restored scene.
  fRestoring = true;
  Nodes.ClearObjectHighlighting();
  if (auto off = s->GetReal(session::kRefAzimOffsetKey)) Scene.RefAzimOffset = *off;
  if (auto poly = s->GetObjectAs<std::vector<TVertexArray>>(session::kGroundPolyKey)) Scene.GroundPoly = *poly;
  if (auto drawn = s->GetInteger(session::kGroundPolyDrawnKey)) Scene.GroundPolyDrawn = *drawn != 0;
  // Only the frame shown comes back here: the step's own records have already put the objects where they stood in
  // that frame, and turning them again would turn them twice.
  if (auto ref = s->GetInteger(session::kCoordReferenceKey)) {
    const auto shown = static_cast<tCoordReference>(*ref);
    if (shown != Scene.DisplayedCoordReference) {
      Scene.DisplayedCoordReference = shown;
      if (FrameShown) FrameShown();
    }
  }
  // Groups and zones are made anew, not patched, so a pointer or reference to one of them must not
  // be kept across an undo or redo. The partial group is made even when the step has none, which
  // leaves it empty.
  Scene.PartialGroup = std::make_unique<TShdObjectPartialGroup>(&Scene);
  if (s->PartialGroup() != nullptr) session::Rebind(*Scene.PartialGroup, *s->PartialGroup(), &Scene);
  Scene.Groups.clear();
  for (const auto& g : s->Groups()) {
    // The group is in the scene's list before its members are bound, and Rebind then works on the
    // object the scene owns.
    Scene.Groups.push_back(std::make_unique<TShdObjectGroup>(&Scene, pvShdObjectGroup));
    session::Rebind(*Scene.Groups.back(), *g, &Scene);
  }
  const auto restoreZones = [this](const std::vector<std::unique_ptr<TShdZone>>& aFrom,
                                   std::vector<std::unique_ptr<TShdZone>>& bTo) {
    bTo.clear();
    for (const auto& z : aFrom) {
      bTo.push_back(std::make_unique<TShdZone>(&Scene, z->Num));
      session::Rebind(*bTo.back(), *z, &Scene);
    }
  };
  restoreZones(s->Zones(), Scene.Zones);
  restoreZones(s->ZonesMasks(), Scene.ZonesMasks);
  // Applied only once both zone lists are filled again.
  Scene.ApplyZonesMasks();
  Nodes.ClearObjectsSelection();
  // The step keeps the selection as object numbers, since an object may have been made again since
  // and its address with it. A number that has no node now is skipped, and a node already selected
  // is left as it is.
  for (int no : s->SelectedObjects()) {
    const TGLShdObject* n = Nodes.GetObjFromNoObjCreated(no);
    if (n != nullptr && !n->Selected()) Nodes.SelectObject(const_cast<TGLShdObject*>(n), ssShift);
  }
  s->SelectStoredFaces();
  if (RestoreTools) RestoreTools(*s);
  // Cleared before the listener runs, so that a selection made from there is treated as the user's
  // again.
  fRestoring = false;
  Changed();
}

// aBefore is the selection's text as it was before the click. Comparing it with the present text
// keeps a click that changed nothing from adding a step.
void TSceneEditSession::SelectionMade(const std::string& aBefore) {
  if (fRestoring || Nodes.GetSelectionString() == aBefore) return;
  // While steps wait to be redone, a new step would drop them: the click only updates the current step.
  if (History.CanRedo()) {
    if (TShadingHistoryStep* s = History.CurrentStep()) s->SaveSelection();
    return;
  }
  StoreToHistory();
}

// ---- Selection helpers ----

std::vector<TShdObject*> TSceneEditSession::SelectedObjects() const {
  // The result is a list of its own, so callers may select, clear or delete while they walk it.
  // Nodes that stand for no scene object are left out.
  std::vector<TShdObject*> r;
  for (const TGLShdObject* n : Nodes.SelectedObjects())
    if (n != nullptr && n->ParentObject() != nullptr) r.push_back(n->ParentObject());
  return r;
}

void TSceneEditSession::Select(const std::vector<TShdObject*>& aObjects) {
  // The old selection goes first: this replaces the selection. Each object is tested when its turn
  // comes, so one that is listed twice is selected once.
  Nodes.ClearObjectsSelection();
  for (TShdObject* o : aObjects)
    if (!Nodes.IsObjectSelected(o)) Nodes.SelectObject(o, ssShift);
}

// Each match replaces the selection made by the one before, so among objects of the same name the
// last in the list ends up selected. With no match the selection stays as it was.
void TSceneEditSession::SelectObjectByName(const std::string& aComment) {
  for (const std::unique_ptr<TShdObject>& o : Scene.Objects())
    if (o != nullptr && o->Comment == aComment) Select({o.get()});
}

// ---- Scene files ----

void TSceneEditSession::NewScene() {
  // The selection refers to the present nodes, so it is dropped before Build makes the nodes anew.
  // Open comes after the build and empties the history, so that steps of the former scene cannot
  // be brought back over this one.
  Nodes.ClearObjectsSelection();
  Scene.DisableOrientAverage();
  Scene.ClearOmbrages();
  Scene.RAZTablesOmbrage();
  Scene.SetSimulParEdited();
  Scene.SetModified(true);
  Nodes.Build(&Scene);
  Open();
  Changed();
}

void TSceneEditSession::ReplaceScene(const TShdScene& aRead) {
  Nodes.ClearObjectsSelection();
  // The scene edited stays the variant's: a copy takes its source's owner with the content (a scene read from a
  // file has none), which would cut the scene from its variant's plane, site and layout.
  TObjPV* const owner = Scene.GetParentObj();
  Scene.CopyInst(aRead);
  Scene.SetParentObj(owner);
  // Read as it is kept, in the site's frame: shown in the frame it was saved in.
  ShowSceneInItsFrame(Scene);
  Scene.SetModified(true);
  // A scene read from a file may come from another variant: each field tells again whether its size is a whole
  // layout of modules, and the orientations take the numbers and the order of this variant's collector plane (a
  // scene saved under another order would otherwise send each field's shading to another orientation).
  for (TShdField* f : Scene.ObjectsList.Fields())
    if (f != nullptr) (void)f->CheckDefByModules(7, 0, 0.03);
  Scene.FindOrientInPlanCapt();
  // The trackers read come with the backtracking they were laid out for; the variant's plane takes it.
  if (TPlanCapteurs* plane = Scene.EnIncid_PlanCapteurs()) aRead.GiveBacktrackingTo(*plane);
  // Built once the frame and the orientations are settled. Open then makes this state the first
  // step, so the replacement itself cannot be undone.
  Nodes.Build(&Scene);
  Open();
  Changed();
}

// Copies the objects of a list into the scene as one undo step; the list keeps its own. Returns
// the number added, and an empty list returns 0 before any step is opened.
int TSceneEditSession::AddObjectsFrom(const TShdObjectList& aObjects) {
  if (aObjects.Count() == 0) return 0;
  Nodes.ClearObjectsSelection();
  TShadingHistoryStep& step = StoreToHistory();
  std::vector<TShdObject*> added;
  std::vector<std::pair<const TShdObject*, TShdObject*>> copies;  // source -> copy, for the dome pairs
  for (const auto& o : aObjects.Items()) {
    // Read before AddCopy, because the copy may come in with its source's number and then count
    // among the scene's own.
    const int no = Scene.ObjectsList.GetLastCreated() + 1;
    TShdObject* c = Scene.ObjectsList.AddCopy(o.get());
    if (c == nullptr) continue;
    c->Groupes.clear();
    c->NoObjCreated = no;
    c->SetParentObj(&Scene);
    // An orientation number belongs to the scene it was given in, so the copied field does not
    // bring it along.
    if (auto* f = dynamic_cast<TShdField*>(c)) f->SetNoOrient(-1);
    copies.emplace_back(o.get(), c);
    added.push_back(c);
  }
  // Each field was copied on its own, so the copied halves of a dome do not know each other yet.
  // Only main fields are looked at, and each is joined to the copy of its source's pair, wherever
  // that stands in the list.
  for (const auto& [src, copy] : copies) {
    const auto* d = dynamic_cast<const TShdDomeField*>(src);
    if (d == nullptr || !d->IsMainField()) continue;
    const TShdDomeField* pair = d->GetPairField();
    for (const auto& [src2, copy2] : copies)
      if (src2 == pair) static_cast<TShdDomeField*>(copy)->SetMainField(*static_cast<TShdDomeField*>(copy2));
  }
  // A second pass, so that the domes are already joined when the scene and the nodes take the
  // objects.
  for (TShdObject* c : added) {
    c->StructureChanged();
    Scene.ObjectAdded(c);
    Nodes.AddShadingObject(c);
    step.ObjectAdded(c);
  }
  Select(added);
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  CommandDone();
  Changed();
  return int(added.size());
}

// The scene becomes the owner; the pointer returned is only a view of the object. Null gives null
// and no step.
TShdObject* TSceneEditSession::AddNewObject(std::unique_ptr<TShdObject> aObj) {
  if (!aObj) return nullptr;
  TShadingHistoryStep& s = StoreToHistory();
  // Numbered before it joins the list, for every caller alike: the ground image and the imported ground take the
  // number before their addition, and a read building, numbered so too, gets the scene's next number rather than
  // one past the number its file gave it (both unique either way).
  aObj->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
  TShdObject& added = Scene.AddObject(std::move(aObj));
  Nodes.AddShadingObject(&added);
  s.ObjectAdded(&added);
  Select({&added});
  CommandDone();
  Changed();
  return &added;
}

// The collection owns copies of the selected objects, each with the collection as its parent, so
// whatever is done to it leaves the scene's objects alone.
std::unique_ptr<TShdComposedObject> TSceneEditSession::SelectionAsCollection() const {
  auto c = std::make_unique<TShdComposedObject>(&Scene);
  for (TShdObject* o : SelectedObjects()) {
    TShdObject* copy = c->ObjectsList.AddCopy(o);
    if (copy != nullptr) copy->SetParentObj(c.get());
  }
  return c;
}

const char* TSceneEditSession::CollectionTitleKey(int aCount) {
  return aCount == 1 ? "SaveSelectedAsModel" : "SaveCollectionAsModel";
}

std::string TSceneEditSession::ProposedFileName(const std::string& aProjectFile, const std::string& aExt) {
  // Without a project file the name falls back on a fixed one: an extension "abc" then gives
  // "ShadingObjects.abc".
  const std::string base = aProjectFile.empty() ? std::string("ShadingObjects") : NomFichSansExt(aProjectFile);
  return base + "." + aExt;
}

// ---- Creation ----

std::unique_ptr<TShdObject> TSceneEditSession::NewObjectFor(std::string_view aCreateAction) const {
  // Scene is a reference member, so this const method can still hand out a writable pointer. The
  // object made gets the scene as parent but is not in its list yet: CreateObject adds it once the
  // dialog is confirmed.
  TShdScene* scene = &Scene;
  if (aCreateAction == "CreateElemObjectAction") return std::make_unique<TShdElemObject>(scene);
  if (aCreateAction == "CreateTableFieldAction") {
    auto t = std::make_unique<TShdTableField>(scene);
    t->SetCreationDefaults();
    return t;
  }
  if (aCreateAction == "CreatePolyFieldAction") return std::make_unique<TShdPolyField>(scene);
  if (aCreateAction == "CreateRectFieldAction") return std::make_unique<TShdRectField>(scene);
  if (aCreateAction == "CreateShedFieldAction") return std::make_unique<TShdShedField>(scene);
  if (aCreateAction == "CreateSunShieldsFieldAction") {
    auto f = std::make_unique<TShdShedField>(scene);
    f->InitSunShields();
    return f;
  }
  // The dome's pair is made when the dialog confirmed the main field (CreateObject).
  if (aCreateAction == "CreateDomeFieldAction") return std::make_unique<TShdDomeField>(scene);
  if (aCreateAction == "CreateTrackerFieldAction") {
    auto t = std::make_unique<TShdTrackerField>(scene);
    // The kind is set on both sides of SetDefaultValues: before, so that defaults depending on it
    // are right, and after, so that it holds whatever the defaults set.
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->PlanSuiv->SetDefaultValues();
    t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
    t->RAZModifBit(kTrkModifCreated);
    double azimuth = 0;
    const TPlanCapteurs* variant = Scene.EnIncid_PlanCapteurs();
    // The range test rests on the order of the enumeration: a new tracking kind has to stand
    // between these two to be recognised here, and a fixed kind must not.
    if (variant != nullptr && variant->FieldType >= ftTrackHorizNSAxis && variant->FieldType <= ftTrackFrameEW) {
      // The variant's own tracking kind, its axis turned into the row's azimuth.
      t->PlanSuiv->CopyInst(*variant);
      t->PlanSuiv->AzimAxe = t->PlanSuiv->AzimShdObject = 0;
      // Read from the variant, as the copy's two angles have just been set to 0. Angles of 0.1 and
      // 0.2 there give a row azimuth of 0.3, and the turn is not counted twice.
      azimuth = variant->AzimAxe + variant->AzimShdObject;
    } else {
      // With no tracking plane in the variant, the first tracker of the scene that has a plane
      // serves as the model, so that new rows match those already there. List positions count from
      // 1.
      for (int i = 1; i <= Scene.ObjectsList.Count(); ++i)
        if (const auto* first = dynamic_cast<const TShdTrackerField*>(Scene.ObjectsList.ShdObject(i));
            first != nullptr && first->PlanSuiv) {
          t->PlanSuiv->CopyInst(*first->PlanSuiv);
          azimuth = first->DAzimut;
          break;
        }
    }
    // The plane may have been copied from another owner, so it is tied to the new tracker before
    // the defaults are set.
    t->PlanSuiv->SetParentObj(t.get());
    t->SetDefaultValues();
    // Assigned after SetDefaultValues, which could otherwise replace the azimuth found above.
    t->DAzimut = azimuth;
    return t;
  }
  if (aCreateAction == "CreateBuildingObjectAction") return std::make_unique<TShdBuildingObject>(scene);
  if (aCreateAction == "CreateGroundObjectAction" || aCreateAction == "CreateBiFacialGroundAction") {
    std::unique_ptr<TShdGroundObject> g = aCreateAction == "CreateGroundObjectAction"
                                              ? std::make_unique<TShdGroundObject>(scene)
                                              : std::make_unique<TShdBifacialGround>(scene);
    g->Generate(100, 100, 10, 10);
    // The starting ground does not count as a change made by the user.
    g->SetModified(false);
    return g;
  }
  // An unknown action gives null, which CreateObject answers with null and no step.
  return nullptr;
}

TShdObject* TSceneEditSession::CreateObject(std::unique_ptr<TShdObject> aObj,
                                            const std::function<int(TShdObject&)>& aDialog) {
  // Only the result 1 counts as confirmed. The dialog works on an object that is not yet in the
  // scene, so with any other result it is simply destroyed, and neither the scene nor the history
  // has changed.
  if (!aObj || !aDialog || aDialog(*aObj) != 1) return nullptr;
  // A dome is two fields: the back faces take the main field as the dialog left it (SetMainField below).
  std::unique_ptr<TShdDomeField> pair;
  if (dynamic_cast<TShdDomeField*>(aObj.get()) != nullptr) pair = std::make_unique<TShdDomeField>(&Scene);
  TShadingHistoryStep& s = StoreToHistory();
  aObj->SetObjectEdited();
  aObj->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
  TShdObject& added = Scene.AddObject(std::move(aObj));
  Nodes.AddShadingObject(&added);
  s.ObjectAdded(&added);
  // The pair exists only when the new object is a dome, which is what makes the static casts below
  // valid.
  if (pair) {
    // The last number is asked for again after the main field has joined, so the two halves get
    // different numbers.
    pair->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
    auto& second = static_cast<TShdDomeField&>(Scene.AddObject(std::move(pair)));
    static_cast<TShdDomeField&>(added).SetMainField(second);
    Nodes.AddShadingObject(&second);
    s.ObjectAdded(&second);
  }
  // Shades and tables computed without the new object no longer fit the scene, so they are given
  // up and not kept as results.
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  Select({&added});
  CommandDone();
  Changed();
  return &added;
}

// Gives the object that a drawing command starts from, numbered but not in the scene. An action
// that matches no kind gives null.
std::unique_ptr<TShdObject> TSceneEditSession::NewDrawnObject(std::string_view aDrawAction) const {
  std::unique_ptr<TShdObject> o;
  if (aDrawAction == "DrawExtrudedPolygonAction") {
    o = std::make_unique<TShdExtrudedPolygon>(&Scene);
  } else if (aDrawAction == "DrawTableFieldAction") {
    o = std::make_unique<TShdTableField>(&Scene);
  } else {
    static const std::pair<std::string_view, tObjetElemType> shapes[] = {
        {"DrawTriangleAction", oeTriangle}, {"DrawParallelepipedeAction", oeParallelepipede},
        {"DrawHouseAction", oeHouse},       {"DrawTreeAction", oeTree},
        {"DrawCableAction", oeCable}};
    for (const auto& [name, kind] : shapes)
      if (name == aDrawAction) {
        auto e = std::make_unique<TShdElemObject>(&Scene);
        e->SetKind(kind);
        o = std::move(e);
      }
  }
  if (!o) return nullptr;
  o->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
  o->RAZNewObj();
  return o;
}

// For an object that the drawing has already put into the scene: nothing is added here, the
// addition is only recorded and the old results dropped.
void TSceneEditSession::DrawnObjectAdded(TShdObject* aObj) {
  if (aObj == nullptr) return;
  TShadingHistoryStep& s = StoreToHistory();
  s.ObjectAdded(aObj);
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  CommandDone();
  Changed();
}

// ---- Property dialogs ----

int TSceneEditSession::EditObjectProperties(TShdObject* aObj, const std::function<int(TShdObject&)>& aDialog) {
  if (aObj == nullptr || !aDialog) return 0;
  // The dialog may make the object's faces anew: no face stays chosen across it.
  Nodes.ClearFacesSelection();
  // The dialog edits the object in place, so a copy taken beforehand is the only way to tell
  // afterwards whether anything changed.
  const std::unique_ptr<TShdObject> before = CopyShdObject(*aObj);
  // The step is opened before the dialog, while the old structure can still be stored. It is taken
  // back at the end when nothing changed.
  TShadingHistoryStep& s = StoreToHistory();
  s.StoreObjectStructure(aObj);
  // The dialog of a dome's main field rebuilds its back faces too: the step holds both, so that undo gives both back.
  TShdObject* pair = nullptr;
  if (auto* d = dynamic_cast<TShdDomeField*>(aObj); d != nullptr && d->IsMainField() && d->GetPairField() != d)
    pair = d->GetPairField();
  const std::unique_ptr<TShdObject> pairBefore = pair != nullptr ? CopyShdObject(*pair) : nullptr;
  if (pair != nullptr) s.StoreObjectStructure(pair);
  const int result = aDialog(*aObj);
  // IsEqual gives 0 for objects that are alike, so a result other than 0 means a difference. A
  // dialog confirmed without any change therefore leaves no step.
  bool changed = result == 1 && before && before->IsEqual(*aObj) != 0;
  const bool pairChanged = result == 1 && pair != nullptr && pairBefore && pairBefore->IsEqual(*pair) != 0;
  // A tracking definition the user gave to every tracker: each takes the edited one's plane, data and tilt.
  if (auto* t = dynamic_cast<TShdTrackerField*>(aObj); t != nullptr && t->GetModifBit(kTrkModifGiveToAll)) {
    if (result == 1)
      for (TShdField* f : Scene.ObjectsList.Trackers()) {
        auto* o = dynamic_cast<TShdTrackerField*>(f);
        // The edited tracker is as its dialog left it.
        if (o == nullptr || o == t) continue;
        // Each other tracker is stored before it is touched and marked as modified afterwards, so
        // one undo brings all of them back together with the edited one.
        s.StoreObjectStructure(o);
        if (t->PlanSuiv) {
          // A tracker may have no plane of its own yet, and the copy needs a target.
          if (!o->PlanSuiv) o->PlanSuiv = std::make_unique<TPlanCapteurs>();
          o->PlanSuiv->CopyInst(*t->PlanSuiv);
        }
        o->CopyTrackingData(*t);
        if (t->UsesBacktracking()) {
          o->RAZModifBit(kTrkModifCreated);
          o->BackTracking_TransferFrom_PlanSuiv();
        }
        o->DInclin = t->DInclin;
        o->DAzimut = t->DAzimut;
        o->StructureChanged();
        s.ObjectStructureModified(o);
        // One other tracker reached is enough to keep the step, even when the edited one compares
        // equal to its copy.
        changed = true;
      }
    // Cleared whether or not the dialog was confirmed, so that a later edit of this tracker does
    // not reach the others by surprise.
    t->RAZModifBit(kTrkModifGiveToAll);
  }
  if (changed || pairChanged) {
    s.ObjectStructureModified(aObj);
    if (pairChanged) s.ObjectStructureModified(pair);
    aObj->StructureChanged();
    Scene.SetSimulParEdited();
    Scene.InvalidateShades();
    // The tables are read by the run whenever they exist: once the geometry changed they must go.
    Scene.RAZTablesOmbrage();
    CommandDone();
    Changed();
  } else {
    // Nothing the user confirmed: no step stays behind.
    History.CancelCurrentStep();
  }
  return result;
}

// ---- Copy, paste, delete ----

void TSceneEditSession::Copy() {
  // The clipboard is emptied first, so copying with nothing selected leaves it empty. It holds
  // copies, which later edits or deletions in the scene do not reach, and the group links stay
  // with the originals.
  Clipboard.ClearAll();
  for (TShdObject* o : SelectedObjects()) {
    // A dome pair travels through its main field; the backface field follows it at paste.
    if (session::SecondaryDome(o) != nullptr) continue;
    if (TShdObject* c = Clipboard.AddCopy(o)) c->Groupes.clear();
  }
}

// Places copies of the clipboard's objects in the scene as one step and selects them. Returns the
// number pasted, with a dome counted once although two fields are added for it.
int TSceneEditSession::Paste(const TPastePlacement& aPlace) {
  if (Clipboard.Count() == 0) return 0;
  Nodes.ClearObjectsSelection();
  TShadingHistoryStep& step = StoreToHistory();
  // The first object is the anchor: it lands on the given point and the others keep their distance
  // from it. With the first at (10, 5), another at (12, 5) and the point (100, 50), they go to
  // (100, 50) and (102, 50).
  const TPoint3D first = Clipboard.Items().front()->DOrigine;
  std::vector<TShdObject*> pasted;
  // A large paste tells its progress (not to be stopped: a half paste would be one more thing to undo).
  const size_t n = Clipboard.Items().size();
  const bool showProgress = n > session::kPasteProgressAbove;
  if (showProgress) ProgressStart(T("PastingObjects"), T("PleaseWait") + " ...", {}, 0, false, {}, 500);
  // A local guard that closes the window however the function is left.
  struct TProgressClose {
    bool Shown;
    ~TProgressClose() {
      if (Shown) ProgressEnd();
    }
  } closeProgress{showProgress};
  size_t i = 0;
  for (const auto& c : Clipboard.Items()) {
    ++i;
    if (showProgress)
      (void)ProgressUpdate(double(i) / double(n), {},
                           T("PastingObjects") + " ... (" + std::to_string(i) + "/" + std::to_string(n) + ")");
    TShdObject* k = Scene.ObjectsList.AddCopy(c.get());
    if (k == nullptr) continue;
    // The links copied with the object belong to its source: a pasted object starts in no group.
    k->Groupes.clear();
    k->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
    k->SetParentObj(&Scene);
    if (aPlace.HasPoint) {
      k->DOrigine.X = aPlace.Point.X + (c->DOrigine.X - first.X);
      k->DOrigine.Y = aPlace.Point.Y + (c->DOrigine.Y - first.Y);
      // The height follows the point only in an elevation view; elsewhere the object keeps the
      // height it was copied with.
      if (aPlace.ElevationView) k->DOrigine.Z = aPlace.Point.Z + (c->DOrigine.Z - first.Z);
    } else if (aPlace.SideView) {
      // With no point given, the copies move one grid step along Y in a side view and along X
      // otherwise, so they do not lie exactly on their sources.
      k->DOrigine.Y += aPlace.GridStepY;
    } else {
      k->DOrigine.X += aPlace.GridStepX;
    }
    k->StructureChanged();
    Scene.ObjectAdded(k);
    Nodes.AddShadingObject(k);
    step.ObjectAdded(k);
    pasted.push_back(k);
    // Copy put only the main field of a dome in the clipboard list, so the other half is fetched
    // through it and added here. It is numbered after the main field and recorded in the same
    // step.
    if (auto* dome = dynamic_cast<TShdDomeField*>(k)) {
      const auto* srcDome = dynamic_cast<const TShdDomeField*>(c.get());
      if (const TShdDomeField* srcPair = srcDome != nullptr ? srcDome->GetPairField() : nullptr) {
        auto* pair = dynamic_cast<TShdDomeField*>(Scene.ObjectsList.AddCopy(srcPair));
        if (pair != nullptr) {
          pair->Groupes.clear();
          pair->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
          pair->SetParentObj(&Scene);
          // The back half takes the origin of the pasted main field, not its own shifted, so that
          // both halves stay together in each kind of placement.
          pair->DOrigine = k->DOrigine;
          dome->SetMainField(*pair);
          pair->StructureChanged();
          Scene.ObjectAdded(pair);
          Nodes.AddShadingObject(pair);
          step.ObjectAdded(pair);
        }
      }
    }
  }
  // Selected before the call to Copy below, which reads the selection.
  Select(pasted);
  // The clipboard now holds what was pasted: the next paste lands one more step away.
  Copy();
  Scene.InvalidateShades();
  CommandDone();
  Changed();
  return int(pasted.size());
}

// Records the deletion while the object still exists, then deletes it. No step is opened here: the
// caller must have called StoreToHistory, or the deletion would be written into the step of the
// command before.
void TSceneEditSession::DeleteShdObject(TShdObject* aObj) {
  if (aObj == nullptr) return;
  if (TShadingHistoryStep* s = History.CurrentStep()) s->ObjectDeleted(aObj);
  Scene.DeleteObject(aObj);
}

void TSceneEditSession::DeleteSelected() {
  std::vector<TShdObject*> sel = SelectedObjects();
  if (sel.empty()) return;
  StoreToHistory();
  // Faces, highlighting and selection refer to objects that are about to go, so they are cleared
  // before the first deletion.
  Nodes.ClearFacesSelection();
  Nodes.ClearObjectHighlighting();
  Nodes.ClearObjectsSelection();
  // A dome's backface goes with its main field.
  std::vector<int> numbers;
  // Kept as numbers and not as pointers: deleting a main field takes its other half along, and a
  // pointer to that half would then lead nowhere. Looked up by number, an object already gone is
  // simply not found.
  for (TShdObject* o : sel) numbers.push_back(o->NoObjCreated);
  for (int no : numbers)
    if (TShdObject* o = Scene.ObjectsList.ShdObjectByCreated(no)) DeleteShdObject(o);
  CommandDone();
  Changed();
}

// Shadow casting and the tables laid on the ground keep their own undo step: the history puts back whole object
// copies, so a change made outside a step would be silently undone by undoing any earlier step of the same object.
void TSceneEditSession::SetShadowCasting(const std::vector<TShdObject*>& aObjects, bool aOn) {
  if (aObjects.empty()) return;
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : aObjects) {
    // Stored before the change and marked after it, object by object, so the step knows both
    // states.
    s.StoreObjectStructure(o);
    o->SetShadowCasting(aOn);
    o->SetModified(true);
    s.ObjectStructureModified(o);
  }
  Scene.SetSimulParEdited();
  CommandDone();
  Changed();
}

void TSceneEditSession::PositionTablesOnGround(bool aAlsoTilt) {
  TShadingHistoryStep& s = StoreToHistory();
  // The search structure for the ground is built once for all the tables and given back after the
  // loop. A return added in between would leave it behind.
  Scene.BuildSpaceHashes({pvShdGround});
  for (TShdField* f : Scene.ObjectsList.Fields()) {
    auto* t = dynamic_cast<TShdTableField*>(f);
    // Only table fields are laid on the ground; the scene's other fields keep their place.
    if (t == nullptr) continue;
    s.StoreObjectStructure(t);
    // A table never stands on itself.
    t->SetAutoAltitude(0.05, aaaLowest, {t});
    if (aAlsoTilt) t->SetAutoTilt({t});
    s.ObjectStructureModified(t);
  }
  Scene.DestroySpaceHashes({pvShdGround});
  Scene.SetSimulParEdited();
  Scene.RAZTablesOmbrage();
  CommandDone();
  Changed();
}

void TSceneEditSession::ReverseFaces() {
  TShadingHistoryStep& s = StoreToHistory();
  // Only generic objects have their normals inverted; any others in the selection are passed over.
  for (TShdObject* o : SelectedObjects()) {
    auto* g = dynamic_cast<TShdGenericObject*>(o);
    if (g == nullptr) continue;
    s.StoreObjectStructure(g);
    g->InvertNormals();
    g->StructureChanged();
    s.ObjectStructureModified(g);
  }
  CommandDone();
  Changed();
}

tErrorRec TSceneEditSession::CheckFieldsDistances() {
  // Examined again whatever the size: the bit saying an earlier check passed is cleared first.
  Scene.Calcul &= ~(1u << shd_scene_bits::kDistancesOk);
  tErrorRec err;
  // With distances not checked, or fewer than two objects, the record is returned as it was made,
  // which stands for no error.
  if (!InterpenetrationAllowed() && Scene.ObjectsList.Count() >= 2) {
    double distMin = 0;
    err = Scene.VerifFieldsDistances(tErrOptions::FromBits(2048), GlobalParams().GetVal(pi_ShdTablesMinSpacing, 0.02),
                                     distMin);
  }
  return err;
}

void TSceneEditSession::SetInterpenetrationAllowed(bool aOn) {
  // The bit says that the distance check is off, so it is set to allow interpenetration and
  // cleared to forbid it.
  if (aOn) Scene.Calcul |= 1u << shd_scene_bits::kDistancesOff;
  else Scene.Calcul &= ~(1u << shd_scene_bits::kDistancesOff);
}

bool TSceneEditSession::InterpenetrationAllowed() const {
  return ((Scene.Calcul >> shd_scene_bits::kDistancesOff) & 1u) != 0;
}

// ---- Move and turn ----

void TSceneEditSession::MoveSelectionBy(const TPoint3D& aOffset) {
  const std::vector<TShdObject*> sel = SelectedObjects();
  if (sel.empty()) return;
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : sel) {
    // Only the placement changes, so the parameters are recorded and not the structure, which the
    // commands that alter faces or definitions store.
    s.StoreObjectParams(o);
    o->Translate(aOffset.X, aOffset.Y, aOffset.Z);
    s.ObjectParamsModified(o);
  }
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  CommandDone();
}

// Moves the zone's outline in plan, with no change of height. No table is recorded or moved here.
void TSceneEditSession::MoveZoneBy(TShdZone& bZone, double aDX, double aDY) {
  StoreToHistory();
  TranslateVertices(bZone.Poly, TVector3f{float(aDX), float(aDY), 0.0f});
  bZone.StructureChanged();
  CommandDone();
}

void TSceneEditSession::SetSelectionTilt(double aTilt) {
  const std::vector<TShdObject*> sel = SelectedObjects();
  if (sel.empty()) return;
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : sel) {
    s.StoreObjectParams(o);
    o->DInclin = aTilt;
    // A single-axis row along N-S tilts its axis: the tracking plane follows, a horizontal axis becoming a tilted
    // one (and back at 0).
    if (auto* t = dynamic_cast<TShdTrackerField*>(o); t != nullptr && t->PlanSuiv) {
      TPlanCapteurs& p = *t->PlanSuiv;
      // For other tracking kinds the plane is left alone and only the object's own tilt changes.
      if (p.FieldType == ftTrackHorizNSAxis || p.FieldType == ftTrackTiltedAxis || p.FieldType == ftTrackFrameNS) {
        p.InclAxe = aTilt;
        TPlanCapteurs::CheckHorizNSAxisFieldType(p.FieldType, p.InclAxe);
      }
    }
    o->StructureChanged();
    s.ObjectParamsModified(o);
  }
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  CommandDone();
}

void TSceneEditSession::TurnSelection(double aAngle, bool aAboutSceneOrigin) {
  if (aAboutSceneOrigin) {
    // Turning about the scene's origin is the general turn with its centre at (0, 0, 0). That
    // method opens a step itself, so control leaves before one is opened here.
    TurnSelectionAbout(aAngle, TPoint3D{0, 0, 0});
    return;
  }
  const std::vector<TShdObject*> sel = SelectedObjects();
  if (sel.empty()) return;
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : sel) {
    s.StoreObjectParams(o);
    // Each object turns on its own origin: the azimuth changes and the position stays.
    o->DAzimut = NormAngle(o->DAzimut + aAngle, 1);
    // A tracker's plane is brought up to date after the azimuth has its final value, and before
    // the geometry is told of the change.
    if (auto* t = dynamic_cast<TShdTrackerField*>(o)) t->BackTracking_TransferTo_PlanSuiv(Scene.EnIncid_PlanCapteurs(), false);
    o->StructureChanged();
    s.ObjectParamsModified(o);
  }
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  CommandDone();
}

void TSceneEditSession::TurnSelectionAbout(double aAngle, const TPoint3D& aCentre) {
  const std::vector<TShdObject*> sel = SelectedObjects();
  if (sel.empty()) return;
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : sel) {
    s.StoreObjectParams(o);
    // The centre is taken to the origin, the point turned, then moved back. With the centre (10,
    // 0), an object at (11, 0), an angle of pi/2 and the sign +1, the point (1, 0) becomes (0, -1)
    // and the object ends at (10, -1). The height is not shifted.
    TPoint3D p{o->DOrigine.X - aCentre.X, o->DOrigine.Y - aCentre.Y, o->DOrigine.Z};
    // Positions turn by the angle with the sign of SgnLatProjet, while the azimuth takes the plain
    // angle. With the sign -1 the same change of azimuth moves the objects the other way round on
    // the plan.
    session::TurnPoint(p, Scene.SgnLatProjet() * aAngle);
    o->DOrigine = TPoint3D{p.X + aCentre.X, p.Y + aCentre.Y, p.Z};
    o->DAzimut = NormAngle(o->DAzimut + aAngle, 1);
    if (auto* t = dynamic_cast<TShdTrackerField*>(o)) t->BackTracking_TransferTo_PlanSuiv(Scene.EnIncid_PlanCapteurs(), false);
    o->StructureChanged();
    s.ObjectParamsModified(o);
  }
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  CommandDone();
}

// First half of a move that the caller carries out itself: it opens the step and stores the
// selection as it stands. EndSelectionMove is the second half.
void TSceneEditSession::BeginSelectionMove() {
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : SelectedObjects()) s.StoreObjectParams(o);
}

void TSceneEditSession::EndSelectionMove(bool aTurned) {
  // Takes the current step as the one BeginSelectionMove opened, so no other step may be opened in
  // between. The selection has to be the same too, or objects would be marked as modified that
  // were never stored.
  TShadingHistoryStep* s = History.CurrentStep();
  if (s == nullptr) return;
  for (TShdObject* o : SelectedObjects()) {
    // The planes of the trackers need updating only when the azimuths changed; a plain shift
    // leaves them as they are.
    if (auto* t = dynamic_cast<TShdTrackerField*>(o); aTurned && t != nullptr)
      t->BackTracking_TransferTo_PlanSuiv(Scene.EnIncid_PlanCapteurs(), false);
    s->ObjectParamsModified(o);
  }
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  CommandDone();
  Changed();
}

// ---- Groups ----

std::string TSceneEditSession::NewGroupName() const {
  // The count of groups plus one: with two groups the proposal ends in "#3".
  return T("Group", toCapital) + " #" + std::to_string(Scene.Groups.size() + 1);
}

TShdObjectGroup& TSceneEditSession::CreateGroup(const std::string& aName, const std::vector<TShdObject*>& aMembers) {
  StoreToHistory();
  Scene.Groups.push_back(std::make_unique<TShdObjectGroup>(&Scene, pvShdObjectGroup));
  // The group lives on the heap, so the reference stays good when the list grows. It does not
  // outlast an undo or redo, which make the groups anew.
  TShdObjectGroup& g = *Scene.Groups.back();
  g.Comment = aName;
  for (TShdObject* o : aMembers) g.AddObject(o);
  Scene.SetModified(true);
  CommandDone();
  Changed();
  return g;
}

void TSceneEditSession::RenameGroup(TShdObjectGroup& bGroup, const std::string& aName) {
  StoreToHistory();
  bGroup.Comment = aName;
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

void TSceneEditSession::DeleteGroups(const std::vector<TShdObjectGroup*>& aGroups) {
  if (aGroups.empty()) return;
  StoreToHistory();
  // The groups are told by address and destroyed here: the pointers in aGroups must not be used
  // after the call. Their member objects stay in the scene.
  std::erase_if(Scene.Groups, [&aGroups](const std::unique_ptr<TShdObjectGroup>& g) {
    return std::find(aGroups.begin(), aGroups.end(), g.get()) != aGroups.end();
  });
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

void TSceneEditSession::ClearGroups(const std::vector<TShdObjectGroup*>& aGroups) {
  if (aGroups.empty()) return;
  StoreToHistory();
  for (TShdObjectGroup* g : aGroups) {
    // Read before Clear empties the group, as the former members of a partial group still have to
    // be told afterwards.
    const TShdObjArray members = g->Objects();
    g->Clear();
    // The partial-shadings system is computed again without them.
    if (g->IsPartial())
      for (TShdObject* o : members) o->StructureChanged();
  }
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

void TSceneEditSession::InsertSelected(TShdObjectGroup& bGroup) { InsertObjects(bGroup, SelectedObjects()); }

void TSceneEditSession::InsertObjects(TShdObjectGroup& bGroup, const std::vector<TShdObject*>& aObjects) {
  StoreToHistory();
  // A partial group takes fields only, and anything else in the list is passed over without a
  // message. Each object taken is told, so that what was derived from its former membership is
  // made again.
  for (TShdObject* o : aObjects) {
    if (bGroup.IsPartial() && !session::IsField(o)) continue;
    bGroup.AddObject(o);
    o->StructureChanged();
  }
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

void TSceneEditSession::SetObjectGroups(TShdObject& bObj, const std::vector<TShdObjectGroup*>& aGroups) {
  StoreToHistory();
  // Leaving a group shortens the object's own list: the groups are taken from a copy of it.
  const std::vector<TShdObjectGroupLink*> former = bObj.Groupes;
  // Only the ordinary groups are left here. A link to a field zone is kept, so giving a table new
  // groups does not take it out of its zone.
  for (TShdObjectGroupLink* l : former)
    if (auto* g = dynamic_cast<TShdObjectGroup*>(l); g != nullptr && g->ObjPVType != pvShdFieldZone)
      g->RemoveObject(bObj.NoObjCreated, true);
  for (TShdObjectGroup* g : aGroups)
    if (g != nullptr) g->AddObject(bObj.NoObjCreated);
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

// The objects are named by their numbers, as the group keeps its members. Those of a partial group
// are told as well, since leaving it changes their shading.
void TSceneEditSession::RemoveSelected(TShdObjectGroup& bGroup) {
  StoreToHistory();
  for (TShdObject* o : SelectedObjects()) {
    bGroup.RemoveObject(o->NoObjCreated, true);
    if (bGroup.IsPartial()) o->StructureChanged();
  }
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

// ---- Zones ----

std::vector<TShdObject*> TSceneEditSession::TablesOfZone(const TShdZone& aZone) const {
  const TShdObjArray members = aZone.Objects();
  // The result is a list of its own, so callers may delete the tables while they walk it although
  // each deletion shortens the zone's list.
  return {members.begin(), members.end()};
}

void TSceneEditSession::DeleteZone(TShdZone* aZone, bool aKeepTables) {
  if (aZone == nullptr) return;
  StoreToHistory();
  // Taken before the zone is emptied or its tables go.
  const std::vector<TShdObject*> tables = TablesOfZone(*aZone);
  if (aKeepTables) {
    // The zone lets go of its tables before it is deleted, so they stay in the scene as ordinary
    // objects.
    aZone->Clear();
  } else {
    Nodes.ClearObjectsSelection();
    for (TShdObject* o : tables) {
      // The table leaves its groups, this zone included, before it is deleted, so that none of
      // them keeps a link to an object that is gone.
      o->RemoveFromGroups();
      DeleteShdObject(o);
    }
  }
  Scene.DeleteZone(aZone);
  CommandDone();
  Changed();
}

void TSceneEditSession::ClearZone(TShdZone* aZone) {
  if (aZone == nullptr) return;
  StoreToHistory();
  Scene.SetModified(true);
  Nodes.ClearObjectsSelection();
  for (TShdObject* o : TablesOfZone(*aZone)) {
    o->RemoveFromGroups();
    DeleteShdObject(o);
  }
  // Unlike DeleteZone, this keeps the zone itself: its rows are freed and its member list emptied,
  // while the zone stays in the scene.
  aZone->FreeRows();
  aZone->Clear();
  CommandDone();
  Changed();
}

TShdObjectGroup* TSceneEditSession::TransformZoneIntoGroup(TShdZone* aZone) {
  if (aZone == nullptr) return nullptr;
  StoreToHistory();
  auto g = std::make_unique<TShdObjectGroup>(&Scene, pvShdObjectGroup);
  g->Comment = aZone->Comment;
  // The members pass over by number before the zone is deleted. The tables themselves are not
  // touched: they only change from one holder to the other.
  for (int32_t no : aZone->Indices) g->AddObject(no);
  // Taken before std::move empties g; the object stays at the same address in the scene's list.
  TShdObjectGroup* made = g.get();
  Scene.Groups.push_back(std::move(g));
  Scene.DeleteZone(aZone);
  Scene.SetModified(true);
  CommandDone();
  Changed();
  return made;
}

void TSceneEditSession::RenameZoneTables(TShdZone* aZone) {
  if (aZone == nullptr) return;
  TShadingHistoryStep& s = StoreToHistory();
  // One count runs through all the rows, and a place whose object is no longer found takes no
  // number: rows of two and three tables give #1 to #5.
  int i = 1;
  for (int r = 0; r < int(aZone->Rows.size()); ++r) {
    const TShdZoneRow* row = aZone->Row(r);
    if (row == nullptr) continue;
    // The map walks the columns in ascending order.
    for (const auto& [col, no] : row->Columns) {
      TShdObject* t = Scene.ObjectsList.ShdObjectByCreated(no);
      if (t == nullptr) continue;
      s.StoreObjectParams(t);
      t->Comment = "Table #" + std::to_string(i++) + ", " + aZone->Comment;
      s.ObjectParamsModified(t);
    }
  }
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

tErrorRec TSceneEditSession::FillZone(TShdZone* aZone) {
  if (aZone == nullptr) return {};
  // A large zone takes a while: the shared progress window tells how far the fill is and lets the user stop it
  // (a stopped fill leaves none of its tables).
  ProgressStart({}, T("FillingZoneWithTables"), T("Initialization") + " ...", 1);
  (void)ProgressUpdate(0.0, {}, T("ClearingZone") + " ...", 0);
  // The deletion of the old tables and the addition of the new ones go into this one step, so a
  // single undo brings the former filling back.
  TShadingHistoryStep& s = StoreToHistory();
  Nodes.ClearObjectsSelection();
  // One by one, so that each deletion records the place its table had when it went.
  for (TShdObject* o : TablesOfZone(*aZone)) {
    // Recorded while the table still belongs to its zone, then taken out of its groups and
    // deleted.
    s.ObjectDeleted(o);
    o->RemoveFromGroups();
    Scene.DeleteObject(o);
  }
  Scene.ClearZone(aZone);
  // The error record is kept and returned only at the end, so that a stopped or failed fill still
  // closes the window and the step. The step then holds the deletion of the former tables.
  tErrorRec err = Scene.FillZone(
      aZone, [](double aFraction, const std::string& aText) { return ProgressUpdate(aFraction, {}, aText); });
  (void)ProgressUpdate(1.0, {}, T("BuildingFields") + " ...", 0);
  for (int32_t no : aZone->Indices)
    if (TShdObject* o = Scene.ObjectsList.ShdObjectByCreated(no)) {
      // A node is made only where the table has none yet; a second one would show the same table
      // twice.
      if (Nodes.GetObjFromParent(o) == nullptr) Nodes.AddShadingObject(o);
      s.ObjectAdded(o);
    }
  // Belongs to the ProgressStart at the top, with no guard object here: a return added in between
  // would leave the window open.
  ProgressEnd();
  CommandDone();
  Changed();
  return err;
}

// For a table that is already in the scene and its zone: here it gets a node if it lacks one, and
// its place in the history.
void TSceneEditSession::ZoneTableAdded(TShdObject* aTable) {
  if (aTable == nullptr) return;
  TShadingHistoryStep& s = StoreToHistory();
  if (Nodes.GetObjFromParent(aTable) == nullptr) Nodes.AddShadingObject(aTable);
  s.ObjectAdded(aTable);
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

void TSceneEditSession::DeleteZoneTable(TShdObject& aTable) {
  TShadingHistoryStep& s = StoreToHistory();
  s.ObjectDeleted(&aTable);
  aTable.RemoveFromGroups();
  // The table ends here, so the caller's reference must not be used after the call.
  Scene.DeleteObject(&aTable);
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

// First half of a row move that the caller carries out itself, closed by EndZoneRowMove. The
// tables of the whole zone are stored, so the caller need not say which row will move.
void TSceneEditSession::BeginZoneRowMove(const TShdZone& aZone) {
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : TablesOfZone(aZone)) s.StoreObjectParams(o);
}

void TSceneEditSession::EndZoneRowMove(const TShdZone& aZone) {
  TShadingHistoryStep* s = History.CurrentStep();
  if (s == nullptr) return;
  // The tables are asked of the zone again, so its members must be the same as when the move
  // began, and no other step may have been opened since.
  for (TShdObject* o : TablesOfZone(aZone)) s->ObjectParamsModified(o);
  Scene.SetModified(true);
  Scene.InvalidateShades();
  CommandDone();
  Changed();
}

void TSceneEditSession::RenameZone(TShdZone& bZone, const std::string& aName) {
  StoreToHistory();
  bZone.Comment = aName;
  bZone.StructureChanged();
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

// ---- Renaming ----

void TSceneEditSession::RenameObject(TShdObject* aObj, const std::string& aName) {
  if (aObj == nullptr) return;
  TShadingHistoryStep& s = StoreToHistory();
  s.StoreObjectParams(aObj);
  if (auto* dome = dynamic_cast<TShdDomeField*>(aObj)) {
    TShdDomeField* pair = dome->GetPairField();
    // Either half may have been given: main and back are sorted out here, so the name goes to the
    // main field and the name with its suffix to the other. A half that is missing is null and
    // skipped.
    TShdDomeField* main = dome->IsMainField() ? dome : pair;
    TShdDomeField* back = dome->IsMainField() ? pair : dome;
    // Both halves change, so the other one is stored too, before the first name is set.
    if (pair != nullptr) s.StoreObjectParams(pair);
    if (main != nullptr) main->Comment = aName;
    if (back != nullptr) back->Comment = aName + T("DomeFieldBackfaces", toSpaceBefore);
    if (pair != nullptr) s.ObjectParamsModified(pair);
  } else {
    aObj->Comment = aName;
  }
  s.ObjectParamsModified(aObj);
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

void TSceneEditSession::RenameMultiple(const std::string& aBase) {
  TShadingHistoryStep& s = StoreToHistory();
  int k = 0;
  for (TShdObject* o : SelectedObjects()) {
    // A back field takes its name from its main field and uses up no number. With the base "Row",
    // an object, a dome and another object become "Row #1", "Row #2" and "Row #3", the dome's back
    // half being named after "Row #2".
    if (session::SecondaryDome(o) != nullptr) continue;
    s.StoreObjectParams(o);
    o->Comment = aBase + " #" + std::to_string(++k);
    s.ObjectParamsModified(o);
    if (TShdDomeField* main = session::MainDome(o))
      if (TShdDomeField* pair = main->GetPairField()) {
        s.StoreObjectParams(pair);
        pair->Comment = o->Comment + T("DomeFieldBackfaces", toSpaceBefore);
        s.ObjectParamsModified(pair);
      }
  }
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

void TSceneEditSession::ReplacePartOfName(const std::string& aOld, const std::string& aNew) {
  TShadingHistoryStep& s = StoreToHistory();
  for (TShdObject* o : SelectedObjects()) {
    if (session::SecondaryDome(o) != nullptr) continue;
    s.StoreObjectParams(o);
    // An empty search text leaves the name as it is.
    o->Comment = session::ReplaceNoCase(o->Comment, aOld, aNew);
    s.ObjectParamsModified(o);
    if (TShdDomeField* main = session::MainDome(o))
      if (TShdDomeField* pair = main->GetPairField()) {
        s.StoreObjectParams(pair);
        // Derived from the main field's new name and not replaced in the pair's own, so the suffix
        // cannot be altered by the replacement.
        pair->Comment = o->Comment + T("DomeFieldBackfaces", toSpaceBefore);
        s.ObjectParamsModified(pair);
      }
  }
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

// ---- Altitude, frames, scene rotation ----

void TSceneEditSession::SetAutoAltitude(double aDistance, tAutoAltAlignment aAlign) {
  const std::vector<TShdObject*> sel = SelectedObjects();
  if (sel.empty()) return;
  TShadingHistoryStep& s = StoreToHistory();
  Scene.BuildSpaceHashes({pvShdGround});
  // The whole selection is left out of what an object may stand on, so that selected objects are
  // not set on top of each other.
  const std::vector<const TShdObject*> excluded(sel.begin(), sel.end());
  for (TShdObject* o : sel) {
    if (session::SecondaryDome(o) != nullptr) continue;  // placed with its main field
    TShdDomeField* pair = session::MainDome(o) != nullptr ? session::MainDome(o)->GetPairField() : nullptr;
    s.StoreObjectParams(o);
    if (pair != nullptr) s.StoreObjectParams(pair);
    o->SetAutoAltitude(aDistance, aAlign, excluded);
    if (pair != nullptr) {
      // The pair is not placed by a search of its own, which could find another height: it takes
      // the main field's origin, and the dome stays whole.
      pair->DOrigine = o->DOrigine;
      pair->StructureChanged();
      s.ObjectParamsModified(pair);
    }
    s.ObjectParamsModified(o);
  }
  Scene.DestroySpaceHashes({pvShdGround});
  Scene.SetModified(true);
  CommandDone();
  Changed();
}

// Turns the zones, masks, ground polygons and objects together, so that they keep their places
// relative to each other. With a step given, each object is recorded before and after; with null
// nothing is recorded, as for a scene that has just been read.
void TurnSceneAboutOrigin(TShdScene& bScene, double aAngle, TShadingHistoryStep* bStep) {
  for (const auto& z : bScene.Zones) z->Rotate(aAngle);
  for (const auto& z : bScene.ZonesMasks) z->Rotate(aAngle);
  // The zones get the plain angle in Rotate, while bare points need the sign of SgnLatProjet put
  // in first.
  const double a = bScene.SgnLatProjet() * aAngle;
  // The ground polygons lie in the scene's frame as its objects do.
  for (auto& poly : bScene.GroundPoly)
    for (TVector3f& v : poly) {
      // The turn is done in double precision and only the result goes back to float. Z is not
      // written, since a turn about the vertical leaves it as it was.
      TPoint3D p;
      p.SetP(v.x, v.y, v.z);
      session::TurnPoint(p, a);
      v.x = static_cast<float>(p.X);
      v.y = static_cast<float>(p.Y);
    }
  for (const auto& o : bScene.ObjectsList.Items()) {
    if (bStep != nullptr) bStep->StoreObjectParams(o.get());
    session::TurnPoint(o->DOrigine, a);
    o->DAzimut = NormAngle(o->DAzimut + aAngle, 1);
    o->StructureChanged();
    if (bStep != nullptr) bStep->ObjectParamsModified(o.get());
  }
  // Applied again once the zones, the masks and the objects have all reached their new places.
  bScene.ApplyZonesMasks();
}

void ShowSceneInItsFrame(TShdScene& bScene) {
  // The building's frame is the site's turned by RefAzimOffset. A scene shown in the geographic
  // frame already stands as it is kept, and nothing is turned.
  if (bScene.DisplayedCoordReference == refBuilding) TurnSceneAboutOrigin(bScene, bScene.RefAzimOffset);
}

void KeepSceneInTheSiteFrame(TShdScene& bScene) {
  // The reverse of ShowSceneInItsFrame. The two cancel out, apart from rounding, only if neither
  // RefAzimOffset nor the frame shown changes in between.
  if (bScene.DisplayedCoordReference == refBuilding) TurnSceneAboutOrigin(bScene, -bScene.RefAzimOffset);
}

void TSceneEditSession::TurnAll(double aAngle, bool aRecord) {
  // With aRecord the turn goes into the current step, so the caller must have opened one
  // beforehand.
  TurnSceneAboutOrigin(Scene, aAngle, aRecord ? History.CurrentStep() : nullptr);
  Scene.SetModified(true);
}

void TSceneEditSession::SetFrame(int aRef, bool aByUser) {
  const auto target = static_cast<tCoordReference>(aRef);
  // Only the user's switch stops here when the frame is already shown. At opening, the scene may
  // name this frame while its objects still stand in the other, so the turn has to be made.
  if (aByUser && Scene.DisplayedCoordReference == target) return;
  if (aByUser) StoreToHistory();
  Scene.DisplayedCoordReference = target;
  // Recorded for the user's switch; the switch made at opening turns what was stored, before any step exists.
  TurnAll(target == refBuilding ? Scene.RefAzimOffset : -Scene.RefAzimOffset, aByUser);
  if (aByUser) CommandDone();
  if (FrameShown) FrameShown();
  Changed();
}

void TSceneEditSession::ShowBuildingFrame(bool aByUser) { SetFrame(int(refBuilding), aByUser); }

void TSceneEditSession::ShowGeographicFrame(bool aByUser) { SetFrame(int(refGeographical), aByUser); }

void TSceneEditSession::RotateScene(const TShdObject* aRef, double aNewAzimuth) {
  if (aRef == nullptr) return;
  // The whole scene turns by what the reference object lacks: from an azimuth of 0.2 to 0.5 the
  // turn is 0.3, which leaves that object at the azimuth asked for.
  const double d = aNewAzimuth - aRef->DAzimut;
  StoreToHistory();
  TurnAll(d, true);
  CommandDone();
  Changed();
}

// ---- Ground images ----

void TSceneEditSession::ToggleGroundImageTransform(TShdGroundImage& bImage) {
  TShadingHistoryStep& s = StoreToHistory();
  s.StoreObjectStructure(&bImage);
  // Read before the rebuilding, which may set the flag. Switching the transformation off then
  // gives a scene that was unmodified its flag back, while a scene with other changes stays
  // modified.
  const bool modified = Scene.GetModified();
  bImage.TransformOn = !bImage.TransformOn;
  bImage.ConstruitObjet3D();
  bImage.StructureChanged();
  if (bImage.TransformOn) {
    bImage.SetModified(true);
    Scene.SetModified(true);
  } else if (!modified) {
    Scene.SetModified(false);
  }
  s.ObjectStructureModified(&bImage);
  CommandDone();
  Changed();
}

void TSceneEditSession::SetGroundImageBaseWidth(TShdGroundImage& bImage, double aWidth) {
  // The same width again makes no step.
  if (aWidth == bImage.ImageBaseWidth) return;
  TShadingHistoryStep& s = StoreToHistory();
  s.StoreObjectStructure(&bImage);
  bImage.ImageBaseWidth = aWidth;
  // The order counts: first the width, then the values that follow from it, then the object built
  // from them.
  bImage.RecomputeX1X2();
  bImage.ConstruitObjet3D();
  bImage.StructureChanged();
  Scene.SetModified(true);
  s.ObjectStructureModified(&bImage);
  CommandDone();
  Changed();
}

void TSceneEditSession::SetGroundImageOpacity(TShdGroundImage& bImage, int aOpacity) {
  // Values outside the range are brought to its ends: 300 gives 255 and -5 gives 0.
  bImage.Opacity = std::clamp(aOpacity, 0, 255);
  bImage.StructureChanged();
}

// ---- Ground coverage ----

void TSceneEditSession::GroundPolygonsChanged() {
  // The caller has already changed the polygons, so both StoreToHistory and CommandDone save the
  // new outlines in this step.
  Scene.GroundPolyDrawn = true;
  Scene.SetSimulParEdited();
  StoreToHistory();
  CommandDone();
  Changed();
}

void TSceneEditSession::GenerateGroundPolygons() {
  Scene.GroundPoly.clear();
  Scene.CalculateGroundProjection();
  GroundPolygonsChanged();
  // The fields' footprint again: what the user drew is given up.
  Scene.GroundPolyDrawn = false;
  // GroundPolygonsChanged has just marked the polygons as drawn and saved that in the step. The
  // stored value is corrected along with the scene's, or else undo and redo would bring the
  // computed footprint back as a drawn one.
  if (TShadingHistoryStep* step = History.CurrentStep()) step->SaveInteger(session::kGroundPolyDrawnKey, 0);
}

int TSceneEditSession::GenerateBifacialGrounds() {
  // One ground per polygon of three points or more; the polygons stay as they are.
  std::vector<const TVertexArray*> outlines;
  // These are pointers into Scene.GroundPoly, so nothing in the loop below may add polygons to it
  // or remove any.
  for (const TVertexArray& p : Scene.GroundPoly)
    if (p.size() >= 3) outlines.push_back(&p);
  if (outlines.empty()) return 0;
  TShadingHistoryStep& step = StoreToHistory();
  std::vector<TShdObject*> added;
  for (const TVertexArray* outline : outlines) {
    auto ground = std::make_unique<TShdBifacialGround>(&Scene);
    // Seen from above counter-clockwise, so that its faces look up; vertices relative to its origin, the first point.
    TVertexArray poly = *outline;
    // A negative Z of the normal means clockwise from above: (0,0), (0,1), (1,1) is turned round
    // to (1,1), (0,1), (0,0). This is done on the copy, so the scene's polygon keeps its order.
    if (PolygonAreaNormal(poly).z < 0) std::reverse(poly.begin(), poly.end());
    // Taken after the possible reversal, which changes the first point.
    const TVector3f o = poly.front();
    std::vector<int32_t> indices;
    // The index AddVertex gives back is kept for each point, since the ground's numbering need not
    // follow the outline's.
    for (const TVector3f& v : poly) indices.push_back(ground->AddVertex(TVector3f{v.x - o.x, v.y - o.y, v.z - o.z}, true));
    // The outline is cut into triangles inside it, not meshed from its points: a triangulation of the points covers
    // their convex hull, and the outline of several fields is often concave (ground would appear where none is).
    std::vector<int32_t> triangles;
    if (TriangulatePolygonIndices(poly, triangles)) {
      // Three entries make one triangle. They are positions in the outline, so each goes through
      // indices to reach the ground's own vertex number.
      for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        ground->AddFace(TFaceKind::fkGround, {indices[size_t(triangles[i])], indices[size_t(triangles[i + 1])],
                                              indices[size_t(triangles[i + 2])]});
    } else {
      // An outline that cannot be cut still gives a ground, as one face with all its points.
      ground->AddFace(TFaceKind::fkGround, indices);
    }
    // The vertices were stored relative to this point, so the origin puts the ground back where
    // the polygon lies.
    ground->DOrigine = {o.x, o.y, o.z};
    ground->ConstruitObjet3D();
    ground->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
    TShdObject& obj = Scene.AddObject(std::move(ground));
    Nodes.AddShadingObject(&obj);
    step.ObjectAdded(&obj);
    added.push_back(&obj);
  }
  Scene.SetSimulParEdited();
  Scene.InvalidateShades();
  CommandDone();
  Changed();
  return int(added.size());
}

// ---- Transformations ----

void TSceneEditSession::TablesToArrays() {
  TShadingHistoryStep& s = StoreToHistory();
  Nodes.ClearObjectHighlighting();
  const std::vector<TShdObject*> selected = SelectedObjects();
  // The typeid test keeps plain tables only: a type derived from the table passes the cast but is
  // left as it is.
  std::vector<TShdTableField*> tables;
  for (TShdObject* o : selected)
    if (auto* t = dynamic_cast<TShdTableField*>(o); t != nullptr && typeid(*t) == typeid(TShdTableField))
      tables.push_back(t);
  TTransformProgress progress(selected.size() > session::kTablesToArraysProgressAbove,
                              "ShdTransformingTableFieldsToShedFields");
  // At least 1, so that the fractions below never divide by zero.
  const double n = double(std::max<size_t>(tables.size(), 1));
  std::vector<TShdObject*> made, done;
  for (TShdTableField* t : tables) {
    std::unique_ptr<TShdShedField> a = t->TransformToShedField();
    // A table that gives no array stays in the scene: it is not entered in done, and only those
    // are deleted.
    if (!a) continue;
    a->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
    a->SetParentObj(&Scene);
    TShdObject& added = Scene.AddObject(std::move(a));
    Nodes.AddShadingObject(&added);
    s.ObjectAdded(&added);
    made.push_back(&added);
    done.push_back(t);
    // Making the arrays fills the bar up to 0.49, and deleting the tables takes it on to 0.98.
    // With 100 tables the 50th array stands at 0.245 and the 50th deletion at 0.735.
    progress.Step(0.49 * double(done.size()) / n, "ShdTransformingTableFieldXX", done.size());
  }
  for (size_t j = 0; j < done.size(); ++j) {
    DeleteShdObject(done[j]);
    progress.Step(0.49 + 0.49 * double(j + 1) / n, "ShdDeletingTableFieldXX", j + 1);
  }
  Select(made);
  progress.Rebuilding();
  CommandDone();
  Changed();
}

int TSceneEditSession::IdentifySelected() {
  const std::vector<TShdObject*> sel = SelectedObjects();
  // The recognition takes exactly one object and only a generic mesh; anything else returns 0.
  auto* g = sel.size() == 1 ? dynamic_cast<TShdGenericObject*>(sel.front()) : nullptr;
  if (g == nullptr) return 0;
  // The recognition works on a copy: it may move the mesh's own vertices, and the object kept for the undo must
  // stay as it was. The new objects are numbered and added here, and the mesh goes through the list's delete, so
  // that the whole change is one step of the undo history.
  TShdGenericObject probe;
  probe.CopyInst(*g);
  probe.SetParentObj(&Scene);
  std::vector<std::unique_ptr<TShdObject>> recognised;
  // Tested before the step is opened, so a mesh that is not recognised leaves no trace in the
  // history.
  if (!probe.Identify(recognised) || recognised.empty()) return 0;
  TShadingHistoryStep& s = StoreToHistory();
  Nodes.ClearObjectHighlighting();
  Nodes.ClearObjectsSelection();
  std::vector<TShdObject*> made;
  for (auto& o : recognised) {
    o->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
    o->SetParentObj(&Scene);
    TShdObject& added = Scene.AddObject(std::move(o));
    added.StructureChanged();
    Nodes.AddShadingObject(&added);
    s.ObjectAdded(&added);
    made.push_back(&added);
  }
  DeleteShdObject(g);
  Select(made);
  CommandDone();
  Changed();
  return int(made.size());
}

namespace {

// The face's vertices in the scene, moved so that their mean is at the origin.
TVertexArray CentredShape(const TFace& aFace) {
  TVertexArray v = aFace.GetVerticesAbsolute();
  // Only the position is taken out. Nothing is turned or scaled, so two centred shapes match when
  // the faces have the same size and the same orientation. The empty outline is spared the mean.
  if (!v.empty()) TranslateVertices(v, VerticesBarycenter(v) * -1.0f);
  return v;
}

// The objects whose faces a face selection reaches: a building's faces are those of its parts.
std::vector<TShdObject*> FaceHolders(TShdObject& aObject) {
  auto* b = dynamic_cast<TShdBuildingObject*>(&aObject);
  if (b == nullptr) return {&aObject};
  std::vector<TShdObject*> r;
  // Parts are numbered from 1 up to and including NSousObjets.
  for (int p = 1; p <= b->NSousObjets(); ++p)
    if (TShdObject* part = b->ObjetElem(p)) r.push_back(part);
  return r;
}

}  // namespace

int TSceneEditSession::SelectSimilarFaces() {
  int added = 0;
  for (PFace ref : Nodes.SelectedFaces()) {
    if (ref == nullptr) continue;
    // Made once for each chosen face. In the loop the plain tests, such as the number of vertices,
    // come before the comparison of shapes, which needs a new outline for each candidate.
    const TVertexArray shape = CentredShape(*ref);
    if (shape.empty()) continue;
    for (const auto& item : Scene.ObjectsList.Items()) {
      TShdObject* o = item.get();
      if (o == nullptr) continue;
      for (TShdObject* holder : FaceHolders(*o))
        for (const auto& g : holder->Faces()) {
          if (g == nullptr || g.get() == ref || g->IsSelected || g->NVertices() != ref->NVertices()) continue;
          if (!SameVertexSet(shape, CentredShape(*g), 0.01)) continue;
          Nodes.SelectFace(g.get(), ssShift);
          // The face may lie on a part of a building; what is selected is the object in the
          // scene's list, the building itself.
          if (!Nodes.IsObjectSelected(o)) Nodes.SelectObject(o, ssShift);
          ++added;
        }
    }
  }
  // Stored after the loop, so that the step holds the faces just added to the selection.
  StoreToHistory();
  return added;
}

void TSceneEditSession::SelectAdjacentFaces() {
  // A copy, because clearing the selection comes next and the loop still needs the faces chosen
  // before.
  const std::vector<PFace> faces = Nodes.SelectedFaces();
  Nodes.ClearFacesSelection();
  for (PFace f : faces) Nodes.SelectFace(f, ssShift | ssAlt);
}

int TSceneEditSession::FacesToPVFields() {
  const std::vector<PFace> faces = Nodes.SelectedFaces();
  TShadingHistoryStep& s = StoreToHistory();
  TTransformProgress progress(faces.size() > session::kFacesToFieldsProgressAbove, "TransformingFacesToPVFaces");
  // Counts up only when a field is made, so the names run without gaps past faces that are skipped
  // or fail, and i - 1 is the number made at the end.
  int i = 1;
  for (PFace f : faces) {
    if (f == nullptr || f->IsPV) continue;
    const std::string number = std::to_string(i);
    const std::string name = T("PVFieldXX", {number}, toCapital);
    TShdField* field = TransformToPVObject(*f, Scene.ObjectsList, odBestAzimuth, Scene.SgnLatProjet() < 0, name,
                                           false, nullptr, false, tObjectSource::osTarvik);
    if (field == nullptr) continue;
    field->SetParentObj(&Scene);
    field->ConstruitObjet3D();
    field->StructureChanged();
    // The conversion was handed the scene's list and returns a plain pointer, so the scene is only
    // told of the field here and does not take it over.
    Scene.ObjectAdded(field);
    Nodes.AddShadingObject(field);
    s.ObjectAdded(field);
    ++i;
    progress.Step(0.98 * double(i) / double(faces.size()), "TransformingFaceXX", size_t(i));
  }
  progress.Rebuilding();
  CommandDone();
  Changed();
  return i - 1;
}

// Turns the PV fields of the selection into ordinary objects, one for each face taken, and returns
// the number of objects made. With no field selected it returns 0 and opens no step.
int TSceneEditSession::PVFieldsToObjects() {
  std::vector<TShdField*> fields;
  for (TShdObject* o : SelectedObjects())
    if (auto* f = dynamic_cast<TShdField*>(o)) fields.push_back(f);
  if (fields.empty()) return 0;
  TShadingHistoryStep& s = StoreToHistory();
  Nodes.ClearFacesSelection();
  Nodes.ClearObjectHighlighting();
  Nodes.ClearObjectsSelection();
  TTransformProgress progress(fields.size() > session::kFieldsToObjectsProgressAbove,
                              "TransformingPVFieldsToObjects");
  int made = 0;
  size_t j = 0;
  std::vector<TShdField*> gone;
  for (TShdField* f : fields) {
    ++j;
    progress.Step(0.98 * double(j) / double(fields.size()), "TransformingPVFieldXX", j);
    const auto* table = dynamic_cast<const TShdTableField*>(f);
    // A framed table, and a tracker whose tables are split by a central gap (its frame face spans the gap), give
    // their frame faces; any other table its PV faces.
    const auto* tracker = dynamic_cast<const TShdTrackerField*>(f);
    const bool frameOnly =
        (table != nullptr && table->HasFrame()) || (tracker != nullptr && tracker->IsCentralGapDefined(-1));
    int toConvert = 0, converted = 0;
    for (const auto& face : f->Faces()) {
      // A field that is not a table gives all its faces.
      const bool take = table == nullptr ? true : (frameOnly ? face->Kind == TFaceKind::fkFrame : face->IsPV);
      if (!take) continue;
      ++toConvert;
      TShdObject* o = TransformToObject(*face, Scene.ObjectsList,
                                        T("Object", toCapital) + "#" + std::to_string(made + 1),
                                        tObjectSource::osTarvik);
      if (o == nullptr) continue;
      o->SetParentObj(&Scene);
      o->StructureChanged();
      Scene.ObjectAdded(o);
      Nodes.AddShadingObject(o);
      s.ObjectAdded(o);
      ++converted;
      ++made;
    }
    // A field goes only when each face meant for conversion became an object. If one of four
    // fails, the field stays beside the three objects made, and so does a field that had no face
    // to give.
    if (converted > 0 && converted == toConvert) gone.push_back(f);
  }
  // Deleted after the loop, which still reads the fields' faces.
  for (TShdField* f : gone) DeleteShdObject(f);
  progress.Rebuilding();
  CommandDone();
  Changed();
  return made;
}

TShdObject* TSceneEditSession::ObjectsToGround() {
  const std::vector<TShdObject*> sel = SelectedObjects();
  if (sel.empty()) return nullptr;
  TShadingHistoryStep& s = StoreToHistory();
  // The sources in scene coordinates, a building's parts before the building.
  TShdObjectList sources(0, &Scene);
  // The conversion works from copies, so the originals are untouched until the ground is known to
  // exist.
  for (TShdObject* o : sel) {
    if (const auto* b = dynamic_cast<const TShdBuildingObject*>(o))
      for (const auto& part : b->ListeObjetsElem->Items()) sources.AddCopy(part.get());
    sources.AddCopy(o);
  }
  std::unique_ptr<TShdGroundObject> ground = TShdGroundObject::CreateFromShdObjects(sources, tObjectSource::osTarvik);
  sources.ClearAll();
  if (!ground) {
    // The step was opened before the attempt. It is taken back here, as nothing in the scene has
    // changed.
    History.CancelCurrentStep();
    return nullptr;
  }
  ground->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
  TShdObject& added = Scene.AddObject(std::move(ground));
  Nodes.AddShadingObject(&added);
  s.ObjectAdded(&added);
  Nodes.ClearObjectsSelection();
  // The sources go last, when the ground that replaces them is already in the scene. All of it is
  // one step, so undo gives them back.
  for (TShdObject* o : sel) DeleteShdObject(o);
  CommandDone();
  Changed();
  return &added;
}

// A row of one table with default values, or with the plane of the scene's first tracker that has
// one. It belongs to the caller and is not in the scene; TablesToTrackers copies its template for
// each table.
std::unique_ptr<TShdTrackerField> TSceneEditSession::TrackerTemplate() const {
  auto t = std::make_unique<TShdTrackerField>(&Scene);
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->PlanSuiv->SetDefaultValues();
  t->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  t->SetDefaultValues();
  t->NTablesInArray = 1;
  for (int i = 1; i <= Scene.ObjectsList.Count(); ++i)
    if (const auto* first = dynamic_cast<const TShdTrackerField*>(Scene.ObjectsList.ShdObject(i));
        first != nullptr && first->PlanSuiv) {
      t->PlanSuiv->CopyInst(*first->PlanSuiv);
      t->PlanSuiv->SetParentObj(t.get());
      break;
    }
  return t;
}

tErrorRec TSceneEditSession::TrackersConversionCheck() const {
  tErrorRec r = Scene.VerifConvertToTrackers({});
  // These two results are not taken as obstacles: TablesToTrackers picks its fields from the
  // selection itself and returns 0 when there are none.
  if (r.ErrCode == efSHD_NoSuitedTables || r.ErrCode == efSHD_NotSuitedTables) r = tErrorRec();
  return r;
}

int TSceneEditSession::TablesToTrackers(const TShdTrackerField& aTemplate, bool aClosestAxis) {
  if (!TrackersConversionCheck().HasNoErrorOrWarning()) return 0;
  std::vector<TShdField*> fields;
  const auto take = [&fields](TShdField* f) {
    // Both halves of a dome may be selected, and each also brings in the other. Without this test
    // they would be converted twice.
    if (std::find(fields.begin(), fields.end(), f) == fields.end()) fields.push_back(f);
  };
  for (TShdObject* o : SelectedObjects())
    if (auto* f = dynamic_cast<TShdField*>(o);
        f != nullptr && (f->ObjPVType == pvShdArrayTable || f->ObjPVType == pvShdArrayRect ||
                         f->ObjPVType == pvShdArrayShed || f->ObjPVType == pvShdArrayDome)) {
      take(f);
      // A dome goes with its back faces: each of its two rows' tables becomes a tracker.
      if (auto* d = dynamic_cast<TShdDomeField*>(f); d != nullptr && d->GetPairField() != nullptr)
        take(d->GetPairField());
    }
  if (fields.empty()) return 0;
  TShadingHistoryStep& s = StoreToHistory();
  Nodes.ClearFacesSelection();
  Nodes.ClearObjectHighlighting();
  int made = 0;
  std::vector<TShdObject*> added, gone;
  for (TShdField* f : fields) {
    // Each table (rectangle) in turn, where it stands in the field: the tracker takes its place, size and
    // orientation from that table's corners in the scene.
    const int n = f->ObjPVType == pvShdArrayTable ? 1 : std::max<int>(1, f->NTablesInArray);
    int fromField = 0;
    for (int c = 1; c <= n; ++c) {
      // A fresh copy of the template for each table. If the tracker cannot be built, the copy is
      // destroyed with this turn of the loop and the scene is unchanged.
      std::unique_ptr<TShdObject> copy = CopyShdObject(aTemplate);
      auto* tracker = dynamic_cast<TShdTrackerField*>(copy.get());
      if (tracker == nullptr || !tracker->BuildFromFixedPlane(*f, c, aClosestAxis)) continue;
      tracker->SetParentObj(&Scene);
      tracker->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
      tracker->ConstruitObjet3D();
      TShdObject& a = Scene.AddObject(std::move(copy));
      Nodes.AddShadingObject(&a);
      s.ObjectAdded(&a);
      added.push_back(&a);
      ++fromField;
    }
    made += fromField;
    // A field that gave no tracker stays. The others are deleted after the loop, since a dome's
    // two halves are both still to be read and deleting one may take the other.
    if (fromField > 0) gone.push_back(f);
  }
  for (TShdObject* o : gone) DeleteShdObject(o);
  Select(added);
  Scene.InvalidateShades();
  Scene.RAZTablesOmbrage();
  Scene.SetModified(true);
  CommandDone();
  Changed();
  return made;
}

// Breaks rows of several tables up into single objects, each placed where its table stood in the
// row, and deletes the rows. Objects that are no row, or hold one table only, are passed over.
void TSceneEditSession::Ungroup() {
  TShadingHistoryStep& s = StoreToHistory();
  Nodes.ClearObjectHighlighting();
  int nTables = 0, nShields = 0, nTrackers = 0, nDomes = 0;
  const std::vector<TShdObject*> sel = SelectedObjects();
  std::vector<TShdObject*> made, gone;
  // Numbers the object, hands it to the scene, gives it a node and records it; the pointer
  // returned belongs to the scene.
  const auto add = [&](std::unique_ptr<TShdObject> o) -> TShdObject* {
    o->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
    o->SetParentObj(&Scene);
    TShdObject& a = Scene.AddObject(std::move(o));
    Nodes.AddShadingObject(&a);
    s.ObjectAdded(&a);
    return &a;
  };
  for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
    auto* f = dynamic_cast<TShdShedField*>(*it);
    if (f == nullptr || f->NTablesInArray <= 1) continue;
    auto* dome = dynamic_cast<TShdDomeField*>(f);
    // The second half of a dome is dealt with along with its main field, so it is skipped here
    // even when selected.
    if (dome != nullptr && !dome->IsMainField()) continue;
    const int n = f->NTablesInArray;
    const int nElements = f->NElements;
    const TPoint3D origin = f->DOrigine;
    const bool shield = f->ObjPVType == pvShdArraySunShield;
    const bool tracker = dynamic_cast<TShdTrackerField*>(f) != nullptr;
    for (int c = 0; c < n; ++c) {
      double dx = 0, dy = 0, dz = 0;
      // PositionneShed places table c within the full row and so needs the full count, while the
      // copies made below must hold one table. The count is therefore put back at the start of
      // each turn.
      f->NTablesInArray = int16_t(n);
      f->PositionneShed(c, dx, dy, dz);
      TPoint3D p{dx, dy, dz};
      // The offset is in the row's own axes. It is turned by the row's azimuth, with the sign of
      // SgnLatProjet, and then added to the row's origin: at azimuth 0, an offset of (5, 0) puts
      // the table 5 further along X.
      p.RotationOZ(true, f->SgnLatProjet() * f->DAzimut);
      const TPoint3D at{origin.X + p.X, origin.Y + p.Y, origin.Z + p.Z + (shield ? f->PitchNS : 0.0)};
      f->NTablesInArray = 1;
      f->NElements = 1;
      if (dome != nullptr) {
        std::unique_ptr<TShdObject> d1 = CopyShdObject(*f);
        auto* d1f = static_cast<TShdDomeField*>(d1.get());
        d1f->DOrigine = at;
        d1f->Comment = T("Dome", toCapital) + " #" + std::to_string(++nDomes);
        d1f->NTablesInArray = 1;
        d1f->NElements = 2;
        d1f->ConstruitObjet3D();
        TShdObject* a1 = add(std::move(d1));
        if (TShdDomeField* pair = dome->GetPairField()) {
          std::unique_ptr<TShdObject> d2 = CopyShdObject(*pair);
          auto* d2f = static_cast<TShdDomeField*>(d2.get());
          d2f->DOrigine = at;
          d2f->NTablesInArray = 1;
          d2f->NElements = 2;
          d2f->ConstruitObjet3D();
          TShdObject* a2 = add(std::move(d2));
          // The two copies are joined to each other, so that neither refers to the dome that is
          // about to be deleted.
          static_cast<TShdDomeField*>(a1)->SetMainField(*static_cast<TShdDomeField*>(a2));
        }
        made.push_back(a1);
        continue;
      }
      std::unique_ptr<TShdObject> one;
      if (tracker) {
        one = CopyShdObject(*f);
        one->Comment = T("Tracker", toCapital) + " #" + std::to_string(++nTrackers);
      } else {
        auto t = std::make_unique<TShdTableField>();
        t->CopyInst(*f);
        // Set after CopyInst, which brings over the values of a field of another kind.
        t->ObjPVType = pvShdArrayTable;
        t->Comment = shield ? T("SunShield", toCapital) + " #" + std::to_string(++nShields)
                            : T("Table_Modules", toCapital) + " #" + std::to_string(++nTables);
        one = std::move(t);
      }
      auto* of = static_cast<TShdField*>(one.get());
      of->DOrigine = at;
      of->NTablesInArray = 1;
      of->NElements = 1;
      of->ConstruitObjet3D();
      made.push_back(add(std::move(one)));
    }
    // The row itself served as a model with its counts changed. It gets its own values back before
    // DeleteShdObject records it, so that undo brings back the whole row and not a single table.
    f->NTablesInArray = int16_t(n);
    f->NElements = nElements;
    f->DOrigine = origin;
    gone.push_back(f);
    if (dome != nullptr && dome->GetPairField() != nullptr) gone.push_back(dome->GetPairField());
  }
  for (TShdObject* o : gone) DeleteShdObject(o);
  Select(made);
  CommandDone();
  Changed();
}

TSingleArrayFit TSceneEditSession::FitSingleArrayOf(const std::vector<TShdTableField*>& aTables) {
  const TTransformProgress progress(SelectedObjects().size() > session::kTablesToArraysProgressAbove,
                                    "ShdTransformingTableFieldsToSingleShedField");
  // The fit reports its own fraction and table number, which are passed on to the window. The
  // result is meant for ReplaceBySingleArray.
  return FitSingleArray(aTables, Scene.SgnLatProjet(), [&progress](double aFraction, int aNo) {
    progress.Step(aFraction, "ShdTransformingTableFieldXX", size_t(aNo));
  });
}

// The fit is taken by value because its array moves into the scene. A fit without an array returns
// null and leaves the tables and the history alone.
TShdObject* TSceneEditSession::ReplaceBySingleArray(TSingleArrayFit aFit) {
  if (!aFit.Array) return nullptr;
  TTransformProgress progress(SelectedObjects().size() > session::kTablesToArraysProgressAbove,
                              "ShdTransformingTableFieldsToSingleShedField");
  TShadingHistoryStep& s = StoreToHistory();
  aFit.Array->NoObjCreated = Scene.ObjectsList.GetLastCreated() + 1;
  aFit.Array->SetParentObj(&Scene);
  TShdObject& added = Scene.AddObject(std::move(aFit.Array));
  Nodes.AddShadingObject(&added);
  s.ObjectAdded(&added);
  Nodes.ClearObjectHighlighting();
  Nodes.ClearObjectsSelection();
  const double n = double(std::max<size_t>(aFit.Sorted.size(), 1));
  // The tables go once the array that stands for them is in. The bar runs from 0.735 to 0.98
  // meanwhile: with two tables it shows 0.8575 after the first.
  for (size_t j = 0; j < aFit.Sorted.size(); ++j) {
    DeleteShdObject(aFit.Sorted[j]);
    progress.Step(0.735 + 0.245 * double(j + 1) / n, "ShdDeletingTableFieldXX", j + 1);
  }
  progress.Rebuilding();
  Select({&added});
  CommandDone();
  Changed();
  return &added;
}

// ---- Imports ----

TShdObjectGroup* TSceneEditSession::AddImportedObjects(std::vector<std::unique_ptr<TShdObject>> aObjects,
                                                       const std::string& aFileName) {
  // Empty entries are dropped before the count is tested, so an import that gave nothing opens no
  // step and makes no group.
  std::erase_if(aObjects, [](const auto& o) { return o == nullptr; });
  if (aObjects.empty()) return nullptr;
  TShadingHistoryStep& s = StoreToHistory();
  auto group = std::make_unique<TShdObjectGroup>(&Scene, pvShdObjectGroup);
  // The group is named after the file without its folders, whichever separator is used:
  // "in/roof.obj" gives "roof.obj", and a bare name stays as it is.
  const size_t slash = aFileName.find_last_of("/\\");
  group->Comment = slash == std::string::npos ? aFileName : aFileName.substr(slash + 1);
  for (auto& o : aObjects) {
    // The number an object had before is dropped, so that it cannot meet the same number in this
    // scene.
    o->NoObjCreated = 0;
    o->SetParentObj(&Scene);
    o->RAZNewObj();
    TShdObject& added = Scene.AddObject(std::move(o));
    if (auto* f = dynamic_cast<TShdField*>(&added)) f->CheckDefByModules(7, 0, 0.03);
    group->AddObject(&added);
    Nodes.AddShadingObject(&added);
    s.ObjectAdded(&added);
  }
  NameFields(Scene);
  // Taken before std::move empties group; the object itself stays where it is.
  TShdObjectGroup* g = group.get();
  Scene.Groups.push_back(std::move(group));
  Scene.SetSimulParEdited();
  Scene.RAZTablesOmbrage();
  CommandDone();
  Changed();
  return g;
}

TOrientAssignment TSceneEditSession::AddExchangeFileObjects(TShdScene& bRead, bool aClean) {
  Nodes.ClearObjectsSelection();
  if (aClean) {
    Scene.ClearOmbrages();
    Scene.NOrient_Shd = 0;
  }
  // A clean import opens no step, because Open starts the history again at the end. Otherwise the
  // objects are added as one step that can be undone.
  TShadingHistoryStep* step = aClean ? nullptr : &StoreToHistory();
  // Ownership moves out of bRead, which is left without these objects.
  std::vector<std::unique_ptr<TShdObject>> read = bRead.ObjectsList.ReleaseAll();
  std::vector<TShdObject*> added;
  for (auto& o : read) {
    o->NoObjCreated = 0;
    o->Groupes.clear();
    TShdObject& a = Scene.AddObject(std::move(o));
    if (auto* f = dynamic_cast<TShdField*>(&a)) f->CheckDefByModules(7, 0, 0.03);
    added.push_back(&a);
  }
  // Done when all the objects are in, so that the orientations and then the names are worked out
  // over the whole scene, new and old fields together.
  const TOrientAssignment r = AssignFieldOrientations(Scene);
  NameFields(Scene);
  Scene.RecomputeOrientations(false);
  Scene.SetModified(true);
  Nodes.Build(&Scene);
  if (step != nullptr) {
    // Recorded only now, so that the step takes the objects with their orientations and names
    // already set.
    for (TShdObject* a : added) step->ObjectAdded(a);
    CommandDone();
  } else {
    Open();
  }
  Changed();
  return r;
}

}  // namespace tarvik

// ---- Orientations from the selection ----

namespace tarvik {
namespace {
std::vector<TShdField*> FieldsAmong(const std::vector<TShdObject*>& aObjects) {
  std::vector<TShdField*> fields;
  for (TShdObject* o : aObjects)
    if (auto* f = dynamic_cast<TShdField*>(o)) fields.push_back(f);
  return fields;
}
}  // namespace

int TSceneEditSession::CreateOrientationFor(const std::vector<TShdObject*>& aObjects) {
  const std::vector<TShdField*> fields = FieldsAmong(aObjects);
  // An orientation that no field takes would only be dropped again by the recomputation.
  if (fields.empty()) return 0;
  const int n = Scene.AddOrientation();
  if (n < 1) return 0;
  // The fields take the number before the recomputation, which drops an orientation that no field
  // uses.
  for (TShdField* f : fields) f->SetNoOrient(n);
  Scene.StoreCustomOrientations();
  Scene.RecomputeOrientations(false);
  Scene.SetSimulParEdited();
  Scene.SetModified(true);
  Changed();
  return n;
}

bool TSceneEditSession::AddToOrientation(const std::vector<TShdObject*>& aObjects, int aNum) {
  // Orientations count from 1 to NOrient_Shd. A number outside that range changes nothing, and
  // neither does a list without a field.
  if (aNum < 1 || aNum > Scene.NOrient_Shd) return false;
  const std::vector<TShdField*> fields = FieldsAmong(aObjects);
  if (fields.empty()) return false;
  for (TShdField* f : fields) f->SetNoOrient(aNum);
  Scene.StoreCustomOrientations();
  Scene.RecomputeOrientations(false);
  Scene.SetSimulParEdited();
  Scene.SetModified(true);
  Changed();
  return true;
}

// An object in several of the groups appears once, at its first place: groups of A, B and of B, C
// give A, B, C. Null groups are passed over.
std::vector<TShdObject*> TSceneEditSession::MembersOf(const std::vector<const TShdObjectGroup*>& aGroups) {
  std::vector<TShdObject*> members;
  for (const TShdObjectGroup* g : aGroups)
    if (g != nullptr)
      for (TShdObject* o : g->Objects())
        if (std::find(members.begin(), members.end(), o) == members.end()) members.push_back(o);
  return members;
}

}  // namespace tarvik
