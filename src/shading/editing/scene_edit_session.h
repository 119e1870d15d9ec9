#pragma once
// The commands of the 3D near-shading editor on its working scene, without a window: what each command adds,
// deletes and changes, and the one undo step it leaves. The window asks the user's questions and passes the answers
// in; it shows what the hooks tell (trees, view, frame).
//
// The undo rule: a command opens one step before its first change (StoreToHistory) and records its changes in it;
// when it ends, the step takes the editor's state as the command left it (selection, groups, zones, frame), so that
// undoing the next command comes back to exactly that state. One command is one undo, whatever it changed.
// A click that only changes the selection opens a step of its own, except while steps wait to be redone: it then
// only updates the current step, so that a click after an undo never drops the redo.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/points.h"
#include "shading/editing/field_naming.h"
#include "shading/editing/single_array_fit.h"
#include "shading/lists/shd_object_list.h"
#include "shading/tools/shading_history.h"

namespace tarvik {

class TGLShdScene;
class TShdComposedObject;
class TShdTrackerField;
class TShdGroundImage;
class TShdObjectGroup;
class TShdScene;
class TShdZone;

// The orientations a scene holds at most.
inline constexpr int kMaxSceneOrientations = 8;

// Every object, zone and exclusion area of the scene turned about its origin by aAngle (radians, in the azimuths'
// sense); each object's parameters recorded before and after into bStep when given.
void TurnSceneAboutOrigin(TShdScene& bScene, double aAngle, TShadingHistoryStep* bStep = nullptr);
// A scene is kept in the site's frame; the building's frame (the objects turned by the azimuth difference) is only
// the way the editor shows it. The scene as the editor shows it, from the scene kept, and back.
void ShowSceneInItsFrame(TShdScene& bScene);
void KeepSceneInTheSiteFrame(TShdScene& bScene);

// Where a paste puts the copies.
struct TPastePlacement {
  // The point under the mouse on the paste plane (placement at the mouse found it).
  bool HasPoint = false;
  TPoint3D Point;
  // An orthogonal view looking horizontally: the copies placed at the point move in X, Y and Z.
  bool ElevationView = false;
  // A side view: without a point the copies move by the grid's Y step, not its X step.
  bool SideView = false;
  double GridStepX = 1.0, GridStepY = 1.0;  // m
};

// The editor's working scene, its drawn nodes, its history and its clipboard.
struct TSceneEditSession {
  // aHistory: the editor window's history (the session keeps its own without one).
  TSceneEditSession(TShdScene& aScene, TGLShdScene& aNodes, TShadingHistory* aHistory = nullptr);
  ~TSceneEditSession();
  TSceneEditSession(const TSceneEditSession&) = delete;
  TSceneEditSession& operator=(const TSceneEditSession&) = delete;

  TShdScene& Scene;
  TGLShdScene& Nodes;

 private:
  std::unique_ptr<TShadingHistory> fOwnHistory;

 public:
  TShadingHistory& History;
  // Copies of the objects copied; a paste leaves copies of what it pasted, so that the next lands one step further.
  TShdObjectList Clipboard;

  // Told after a command changed the scene's content, groups or zones (the trees rebuild), and after the shown
  // frame changed (the view and its compass follow). Both may be unset.
  std::function<void()> ContentChanged;
  std::function<void()> FrameShown;
  // The window's tool state (the tool in force, the checked tools, the edited zone and ground image) written into a
  // step with the rest of the editor's state, and brought back from it after an undo or a redo. Both may be unset.
  std::function<void(TShadingHistoryStep&)> StoreTools;
  std::function<void(const TShadingHistoryStep&)> RestoreTools;

  // ---- Undo history ----
  // The starting step: the state at opening, which undo comes back to.
  void Open();
  // A new step holding the editor's state now; the command records its changes into it.
  TShadingHistoryStep& StoreToHistory();
  // The current step takes the editor's state as it is now (the end of every command).
  void CommandDone();
  // Undo or redo one step, then the editor's state of the new current step (selection, groups, zones, frame; the
  // objects' own records are replayed by the step). False when there was nothing to undo or redo.
  bool Undo();
  bool Redo();
  void RestoreFromHistory();
  // Whether a step up to the current one changed the scene (a step that only took a tool up does not).
  bool HistoryChangedScene();
  // The user changed the selection (a click in the view or the trees); aBefore is the selection string before it.
  void SelectionMade(const std::string& aBefore);

  // ---- Selection helpers ----
  std::vector<TShdObject*> SelectedObjects() const;
  void Select(const std::vector<TShdObject*>& aObjects);
  // The object named aComment (exactly) made the only one selected; of several of that name, the last. The trees
  // are not told.
  void SelectObjectByName(const std::string& aComment);

  // ---- Scene files ----
  // The scene emptied; the history starts again from it.
  void NewScene();
  // The scene takes the content of a scene read (the same object stays the edited one), the variant's collector
  // plane the backtracking settings the file held; the history starts again.
  void ReplaceScene(const TShdScene& aRead);
  // Copies of the objects of a collection added and selected in one step: new creation numbers, no orientation
  // number, dome pairs paired again between the copies. Answers how many were added.
  int AddObjectsFrom(const TShdObjectList& aObjects);

  // The selected objects copied, in selection order, into a collection of the scene to save as a model.
  std::unique_ptr<TShdComposedObject> SelectionAsCollection() const;
  // The save dialog's title for a collection of aCount objects.
  static const char* CollectionTitleKey(int aCount);
  // The name a file of the editor is first proposed under: the project's file name without folder and extension
  // ("ShadingObjects" without a project) and the extension aExt.
  static std::string ProposedFileName(const std::string& aProjectFile, const std::string& aExt);

  // A new object added to the scene and made the selection, in one undo step; answers it in the scene.
  TShdObject* AddNewObject(std::unique_ptr<TShdObject> aObj);

  // ---- Creation ----
  // The object a create command of the editor makes, before its dialog ("CreateTableFieldAction"...; null for a
  // name that is not one): its defaults set (a tracker takes the variant's tracking plane, or the scene's first
  // tracker's; a ground a flat 100 m x 100 m mesh), a dome field made main field of a new pair.
  std::unique_ptr<TShdObject> NewObjectFor(std::string_view aCreateAction) const;
  // The new object given to its property dialog (aDialog answers 1 for OK): only an OK adds it (a dome with its
  // pair), made the selection, in one undo step; anything else drops it and leaves no step. Null when dropped.
  TShdObject* CreateObject(std::unique_ptr<TShdObject> aObj, const std::function<int(TShdObject&)>& aDialog);
  // The object a drawing starts with, for a draw action ("DrawHouseAction"...; null for another name): the next
  // creation number of the scene, not flagged new.
  std::unique_ptr<TShdObject> NewDrawnObject(std::string_view aDrawAction) const;
  // A drawing of the draw tool ended: the object it placed in the scene recorded as added, in one undo step.
  void DrawnObjectAdded(TShdObject* aObj);

  // ---- Property dialogs ----
  // Runs the object's dialog (aDialog answers the dialog's result: 1 OK, 2 Cancel, 0 closed without a choice).
  // Only an OK that changed the object leaves an undo step; any other result leaves none.
  int EditObjectProperties(TShdObject* aObj, const std::function<int(TShdObject&)>& aDialog);

  // ---- Copy, paste, delete ----
  void Copy();
  // The clipboard's copies added to the scene, placed as asked, and selected; answers how many were added.
  int Paste(const TPastePlacement& aPlace);
  // The selected objects deleted; nothing selected changes nothing and stores no step.
  void DeleteSelected();
  // One object deleted from the scene, its deletion recorded in the current step.
  void DeleteShdObject(TShdObject* aObj);
  void SetShadowCasting(const std::vector<TShdObject*>& aObjects, bool aOn);
  // Every table field set on the ground below it (5 cm margin), with its tilt following the ground when asked.
  void PositionTablesOnGround(bool aAlsoTilt);
  void ReverseFaces();
  // The distances between the PV fields checked whatever the scene's size (none while fields may interpenetrate);
  // the first finding, empty when the scene is sound.
  tErrorRec CheckFieldsDistances();
  // Whether the fields may interpenetrate (their distances then go unchecked). No undo step.
  void SetInterpenetrationAllowed(bool aOn);
  bool InterpenetrationAllowed() const;

  // ---- Move and turn of the selection (typed values or a gizmo's drag) ----
  void MoveSelectionBy(const TPoint3D& aOffset);
  void SetSelectionTilt(double aTilt);
  // Turns the selection by aAngle (radians): each about its own origin, or all about the scene origin.
  void TurnSelection(double aAngle, bool aAboutSceneOrigin);
  // All turned by aAngle about the vertical through aCentre (the first selected object's origin, say).
  void TurnSelectionAbout(double aAngle, const TPoint3D& aCentre);

  // A drag of a gizmo (or a run of its arrow keys): the step opens with the selection's placement before, and takes
  // its placement after when it ends.
  void BeginSelectionMove();
  // aTurned: a rotation; the trackers turned then give their backtracking settings to their tracking plane.
  void EndSelectionMove(bool aTurned = false);

  // ---- Groups ----
  std::string NewGroupName() const;
  TShdObjectGroup& CreateGroup(const std::string& aName, const std::vector<TShdObject*>& aMembers);
  void RenameGroup(TShdObjectGroup& bGroup, const std::string& aName);
  // The groups removed; their members stay in the scene and in their other groups.
  void DeleteGroups(const std::vector<TShdObjectGroup*>& aGroups);
  void ClearGroups(const std::vector<TShdObjectGroup*>& aGroups);
  // The selected objects added to (removed from) the group; the partial-shadings group takes PV fields only.
  void InsertSelected(TShdObjectGroup& bGroup);
  // aObjects added to the group as InsertSelected adds the selection, one undo step.
  void InsertObjects(TShdObjectGroup& bGroup, const std::vector<TShdObject*>& aObjects);
  // The groups of aObj become aGroups, in their order (the zones it is in are not groups here and stay), one undo
  // step; the scene is flagged modified whatever changed.
  void SetObjectGroups(TShdObject& bObj, const std::vector<TShdObjectGroup*>& aGroups);
  void RemoveSelected(TShdObjectGroup& bGroup);

  // ---- Zones ----
  // The zone deleted; its tables kept as plain objects (aKeepTables) or deleted with it.
  void DeleteZone(TShdZone* aZone, bool aKeepTables);
  // The zone's tables deleted; the empty zone stays.
  void ClearZone(TShdZone* aZone);
  // A group of the zone's name and members in place of the zone.
  TShdObjectGroup* TransformZoneIntoGroup(TShdZone* aZone);
  // "Table #i, <zone>" row by row, columns in ascending order.
  void RenameZoneTables(TShdZone* aZone);
  // The zone emptied and filled again; the error of the fill (the zone then stays as the fill left it).
  tErrorRec FillZone(TShdZone* aZone);
  void RenameZone(TShdZone& bZone, const std::string& aName);
  // A table the zone tool added to the zone, in one undo step.
  void ZoneTableAdded(TShdObject* aTable);
  // A table of a zone deleted by the zone tool, as one undo step recorded before the table goes.
  void DeleteZoneTable(TShdObject& aTable);
  // A slide of one of the zone's rows: the step opens with its tables' placement before, takes it after at the end.
  void BeginZoneRowMove(const TShdZone& aZone);
  // A zone's polygon moved on the ground by (aDX, aDY) m, in one undo step (its tables stay where they are).
  void MoveZoneBy(TShdZone& bZone, double aDX, double aDY);
  void EndZoneRowMove(const TShdZone& aZone);

  // ---- Renaming ----
  void RenameObject(TShdObject* aObj, const std::string& aName);
  // The selection numbered "<base> #1", "#2"... in selection order (a dome pair counts once).
  void RenameMultiple(const std::string& aBase);
  // Every occurrence of aOld (case ignored) replaced by aNew in the selection's names; an empty aOld changes none.
  void ReplacePartOfName(const std::string& aOld, const std::string& aNew);

  // ---- Altitude, frames, scene rotation ----
  void SetAutoAltitude(double aDistance, tAutoAltAlignment aAlign);
  // The scene shown in the building frame (turned by RefAzimOffset) or back in the geographic one. aByUser: one undo
  // step. Without it (opening a scene stored in the building frame) the objects turn with no step.
  void ShowBuildingFrame(bool aByUser);
  void ShowGeographicFrame(bool aByUser);
  // Every object and zone turned about the scene origin so that aRef takes the azimuth aNewAzimuth (radians).
  void RotateScene(const TShdObject* aRef, double aNewAzimuth);

  // ---- Ground images ----
  // The two-point placement switched on or off, one undo step; switching it off leaves the scene's modified state.
  void ToggleGroundImageTransform(TShdGroundImage& bImage);
  // A new base width: both reference points scaled with it, one undo step.
  void SetGroundImageBaseWidth(TShdGroundImage& bImage, double aWidth);
  // The picture's opacity (0 to 255): shown at once, no undo step.
  void SetGroundImageOpacity(TShdGroundImage& bImage, int aOpacity);

  // ---- Ground coverage ----
  // The scene's ground polygons were changed (made again from the fields, drawn, edited, deleted): the simulation's
  // parameters are flagged edited, one undo step. Every step keeps the polygons as they stood, so that undo and
  // redo bring them back.
  void GroundPolygonsChanged();
  // The ground polygons made again from the fields widened by the scene's GCROffset (replacing drawn ones), one
  // undo step.
  void GenerateGroundPolygons();
  // One bifacial ground object per ground polygon (its outline made faces, its origin the polygon's first point),
  // added to the scene in one undo step; answers how many were added (none without a polygon of three points).
  int GenerateBifacialGrounds();

  // ---- Transformations ----
  // Each single table (class exactly TShdTableField) selected made an array of one table.
  void TablesToArrays();
  // "Identify selected object": the one selected generic object recognised as parametric objects (a prism, a house
  // or a tree) that replace it, one undo step; the number of objects made (0, nothing changed, when the selection is
  // not one generic object or its mesh matches no shape).
  int IdentifySelected();
  // ---- Face selection ----
  // The faces of the scene shaped and lying as a selected one (its vertices, moved to their mean, the same within
  // 0.01 m per coordinate) added to the face selection with their objects, in one undo step; answers how many.
  int SelectSimilarFaces();
  // Each selected face grown into the flat region of its object it belongs to (faces sharing an edge and a
  // normal); a face an earlier one's region already took is let go instead. No undo step: it refines a selection.
  void SelectAdjacentFaces();

  // Each selected face that is not a PV face made a PV field on it ("PV field 1", "PV field 2"...); answers how many.
  int FacesToPVFields();
  // Each selected PV field made plain objects of its faces (its frame, else its PV faces); a field goes only when
  // every such face became an object. Answers how many objects were made.
  int PVFieldsToObjects();
  // The selected objects (a building's parts with it) made one ground object in their place; null when none came.
  TShdObject* ObjectsToGround();
  // Arrays of several tables made their single tables (trackers, domes, tables); arrays of one table stay.
  void Ungroup();
  // The template of a conversion of fixed tables into trackers: a one-table tracker of the scene with its defaults,
  // taking the tracking plane of the scene's first tracker when there is one.
  std::unique_ptr<TShdTrackerField> TrackerTemplate() const;
  // The scene's check before its tables become trackers: refused when its tables and sheds do not share one
  // orientation, or the trackers already there are of several kinds (the trackers made would not share one set of
  // tracking parameters). The check's verdict on the kinds of field is not a refusal here: the command converts
  // rectangles and domes too, and only fixed tables can be selected for it.
  tErrorRec TrackersConversionCheck() const;
  // Each table of every selected fixed table field (tables, rectangles, sheds, domes) made a tracker copied from
  // aTemplate and built on it, in one step; a field goes only when at least one of its tables became a tracker.
  // Nothing is converted when TrackersConversionCheck refuses. Answers how many trackers were made.
  int TablesToTrackers(const TShdTrackerField& aTemplate, bool aClosestAxis);
  // The fit's array in place of its tables, in one step (nothing for a refused fit); answers the array.
  TShdObject* ReplaceBySingleArray(TSingleArrayFit aFit);
  // The fit of the tables into one array (FitSingleArray), in the progress window above 50 selected objects; the
  // window is closed again before the fit is answered, so that its messages stand alone.
  TSingleArrayFit FitSingleArrayOf(const std::vector<TShdTableField*>& aTables);

  // ---- Orientations from the selection ----
  // A new orientation of the scene (eight at most) given to the PV fields among aObjects, then the scene's
  // orientations computed again; its number, 0 when the scene has eight already or no PV field is among them.
  // The orientations are the scene's own, which the history does not hold: these leave no undo step.
  int CreateOrientationFor(const std::vector<TShdObject*>& aObjects);
  // The PV fields among aObjects put into the orientation aNum; false (nothing changed) for a number the scene does
  // not hold or without a PV field among them.
  bool AddToOrientation(const std::vector<TShdObject*>& aObjects, int aNum);
  // The members of the groups (zones, the partial-shadings group), each once, in the groups' order.
  static std::vector<TShdObject*> MembersOf(const std::vector<const TShdObjectGroup*>& aGroups);

  // ---- Imports, finished here on the caller's (main) thread ----
  // The objects of a 3D model file added to the scene in one group named after the file (name with extension), in
  // one undo step; the fields named by place. Answers the group (null when no object came).
  TShdObjectGroup* AddImportedObjects(std::vector<std::unique_ptr<TShdObject>> aObjects, const std::string& aFileName);
  // The objects of an exchange file read into a scene of its own moved into the working scene (replacing what it
  // held with aClean, the history then starting again; else one undo step), the fixed fields given orientations and
  // every field named by place. The answer counts the fields left without orientation (beyond eight planes).
  TOrientAssignment AddExchangeFileObjects(TShdScene& bRead, bool aClean);

 private:
  void Changed();
  // Every object and zone turned about the scene origin; recorded into the current step with aRecord.
  void TurnAll(double aAngle, bool aRecord);
  void SetFrame(int aRef, bool aByUser);
  std::vector<TShdObject*> TablesOfZone(const TShdZone& aZone) const;
  bool fRestoring = false;
};

}  // namespace tarvik
