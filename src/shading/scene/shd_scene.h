#pragma once
// The near-shading scene as its objects see it: the sign of its site's latitude (its own, never a global, so that
// scenes of a northern and a southern site live side by side), whether it computes the partial shading factor, its
// object list (PV fields first), its groups with the partial-system group, and the ground under a point. The
// scene's stored form and shading factor tables build on it.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "project/scene_link/variant_scene.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/shd_object_list.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "shading/scene/day_shading_factors.h"
#include "shading/scene/shd_day_plot_view.h"
#include "shading/scene/shd_report_view.h"
#include "shading/scene/shd_scene_view.h"
#include "shading/scene/shading_factor_result.h"
#include "shading/tables/shd_factor_table.h"
#include "util/core/object_utils.h"
#include "util/core/worker_thread.h"
#include "util/tags/opaque_block.h"

namespace tarvik {

// How a table computation runs: its threads (0 every core the process may run on, 1 the calling thread alone; never
// more than those cores), a progress report (fraction done, called on the calling thread at most every 200 ms) and
// an abort asked on the calling thread.
struct TShdTablesRun {
  int Threads = 0;
  std::function<void(double)> Progress;
  std::function<bool()> Aborted;
  // The same progress with the orientation being computed ("Orientation#1 ...").
  std::function<void(double, const std::string&)> ProgressText = {};
};

// One grid point of the tables' parallel computation: the sun's position (radians) and the cell it fills (column
// 1 to 19, row 1 to 10), with the worker thread that started the computation, whose abort stops the tasks (none
// when the calling thread is no worker).
struct TShdFactorCalcParam {
  double SunAzimuth = 0.0;
  double SunHeight = 0.0;
  int NoAzimuth = 0;
  int NoHeight = 0;
  TTarvikThread* ActiveThread = nullptr;
};

class TGeoSite;

// The module layout's part in the shades of one day (the layout lives beside the scene, which reaches it only
// through this): whether a step is computed at all (the layout's test hour), and the electrical shading of each
// newly computed step, whose result holds its shades and the clear-sky irradiances of the plane's orientations.
class TShdAnimationLayout {
 public:
  virtual ~TShdAnimationLayout() = default;
  virtual bool ShowsStep(const TDate& aDate) = 0;
  virtual void StepComputed(TShadingFactorResult& bResult) = 0;
};

// How the shades of one day are computed: the site (the variant's when none), the progress (fraction done after
// each step), an abort, asked before each step, and the module layout taking part (none: the scene alone).
struct TShdAnimationRun {
  const TGeoSite* Site = nullptr;
  std::function<void(double)> Progress;
  // The progress window's two lines at each step: the day ("Day of year 20/03/27"), then the step's hour
  // ("Hour 10h00").
  std::function<void(double, const std::string&, const std::string&)> ProgressLines;
  std::function<bool()> Aborted;
  TShdAnimationLayout* Layout = nullptr;
  // Makes the day plot the scene keeps (FactOmbrageJourPlot) for this day; none: the scene keeps no plot.
  TShdDayPlotMaker DayPlot;
};

// The scene's 3D picture drawn by a dialog for the report (the scene, the picture's width and height in pixels and
// its resolution); an empty picture when it could not draw one.
using TRDPPrintEvent = std::function<TBitmap(const TShdScene& aScene, int aWidth, int aHeight, int aDPI)>;

// The off-screen renderer of the scene's 3D picture, registered by the layer that has one (a headless program
// has none): whether it can make an off-screen rendering context on this machine, the reason when not; the scene
// drawn as a picture of aWidth x aHeight pixels at aDPI (empty when none could be drawn).
class TShdOffScreenRenderer {
 public:
  virtual ~TShdOffScreenRenderer() = default;
  virtual bool TryRenderingContext(std::string& bReason) = 0;
  virtual TBitmap RenderScenePicture(const TShdScene& /*aScene*/, int /*aWidth*/, int /*aHeight*/, int /*aDPI*/) {
    return TBitmap();
  }
};
// The renderer the scenes ask (none: nothing renders off screen); not owned, registered once at start-up.
void SetShdOffScreenRenderer(TShdOffScreenRenderer* aRenderer);
// The scene drawn by the registered renderer, for a report made by a caller that has no renderer of its own at hand
// (the desktop's variant report); empty without a renderer or when it could not draw (the reason is logged).
TBitmap ShdOffScreenPicture(const TShdScene& aScene, int aWidth, int aHeight, int aDPI);

class TMainArray;
class TModuleLayout;
class TPlanCapteurs;
class TShdShedField;
class TShdTrackerField;
class TVCalcul;

// Bits of the scene's Calcul (its stored flags).
namespace shd_scene_bits {
inline constexpr int kLinTablesValid = 1, kModTablesValid = 2, kOldLinTables = 3, kOldModTables = 4;
inline constexpr int kBaseSlope = 5, kOrientCheck = 6, kAllTrackers = 7, kCustomReportView = 16;
inline constexpr int kSimulLinear = 8, kSimulModules = 9, kThinObjects = 10, kSimulModLayout = 11;
// The scene was last set up or read in debug mode.
inline constexpr int kDebugInit = 19;
// Set in debug mode once the ground projection was made at read.
inline constexpr int kGroundProjected = 17;
inline constexpr int kSimulCalcul = 20, kRebuild = 23, kPartialFactor = 28, kDistancesOk = 29, kDistancesOff = 30;
// The significant objects are computed when the scene is built; the scene is the partial scene of another.
inline constexpr int kOptimiz1stLevel = 21, kOptimiz2ndLevel = 22, kPartialScene = 31;
// The fields' planes are averaged into one orientation.
inline constexpr int kOrientAverage = 26;
// Modification bit: the fields' masks are up to date.
inline constexpr int kModifSignifObjects = 21;
}  // namespace shd_scene_bits

// The kinds of the factor tables: linear, module strings, thin objects.
inline constexpr TShadingsMode kShdTableKinds =
    TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules) | ShadingsModeBit(foThinObject));

class TShdScene : public TObjPV,
                  public TShdSceneContext,
                  public TShdObjectListOwner,
                  public TVariantScene,
                  public TShdFactorTableHost {
 public:
  explicit TShdScene(int sgnLat = 1);
  // The groups and zones go first: they take their members out of them while the objects still exist.
  ~TShdScene() override;
  TShdScene(const TShdScene&) = delete;
  TShdScene& operator=(const TShdScene&) = delete;
  std::string_view ClassName() const override { return "TShdScene"; }
  // Back to a new scene's settings and state: the object list emptied, tables and results dropped, the loss
  // fractions of the module strings and of thin objects and the orientation tolerance from the hidden parameters
  // (100 %, 40 % and 1 degree unless the program's table says otherwise); the editor's date one hour after sunrise
  // on the 21st of the shortest month of the site of the variant (else of the open project), with its sun.
  void InitInst(int aOptions = 0) override;
  // The two-digit year of the dates the scene's editor shows.
  int LastYear = 15;

  int SgnLatProjet() const override { return fSgnLat; }
  // The scene's site: its latitude's sign turns every azimuth of the scene. Objects are placed again.
  void SetSgnLat(int sgnLat) override;
  bool UsesPartialShadingsFactor() const override { return fUsesPartialShadingsFactor; }
  TGLShdObject* ViewObjectOf(const TShdObject& aChild) const override {
    return fSceneObjects != nullptr ? fSceneObjects->GetObjFromParent(aChild) : nullptr;
  }
  bool IsSelectedInView(const TShdObject& aChild) const override {
    return fSceneObjects != nullptr && fSceneObjects->IsSelected(aChild);
  }
  bool UsesFOCalculOptimization() const override {
    return UsesFOCalculOptimiz_1stLevel() && GetModifBit(shd_scene_bits::kModifSignifObjects);
  }
  void SetUsesPartialShadingsFactor(bool value) override { fUsesPartialShadingsFactor = value; }
  bool Altitude(double x, double y, double& alt, const std::vector<const TShdObject*>& excluded) const override;
  TShdObjectList* OwnedObjectsList() override { return &ObjectsList; }
  // The simulation parameters changed: the pitch lists are computed again.
  void SetSimulParEdited() override;
  // 0 without PV field or tracker, 2 when every field is a tracker, 1 otherwise.
  int IsTracking() const override { return ObjectsList.IsTracking(); }

  // Takes an object into the scene (its parent becomes the scene, a creation number is given when it has none) and
  // returns it; the tables are dropped.
  TShdObject& AddObject(std::unique_ptr<TShdObject> obj);
  // The same for many objects, in their order (null ones skipped): the scene, its list and its listeners end as
  // after AddObject on each in turn, but what the scene drops for an added object is dropped once, so that an
  // import of N objects costs N additions and not N scene resets.
  void AddObjects(std::vector<std::unique_ptr<TShdObject>> objs);
  const std::vector<std::unique_ptr<TShdObject>>& Objects() const { return ObjectsList.Items(); }
  // Projects every object for one sun position (sun azimuth from +Y towards +X and height, radians).
  void CalculateProjection(double sunAzimuth, double sunHeight);

  // A named group of the scene, owned by it.
  TShdObjectGroup& AddGroup(const std::string& aComment);
  // Deletes an object of the scene (it leaves its groups first); the tables are dropped.
  void DeleteObject(TShdObject* obj);
  // Makes the scene a copy of another: its objects, its groups and its partial group, the copied objects
  // registered in the copied groups (never in the source's).
  void CopyScene(const TShdScene& source);

  // Every zone gets its final shape: its outline less the mask zones.
  void ApplyZonesMasks();
  // ---- Zones of tables (shd_scene_zones.cpp) ----
  // A new zone (or mask) numbered aNum, or one past the highest of its list for 0, named "Zone #n" ("Mask #n").
  TShdZone& AddZone(int aNum, bool aMask = false);
  TShdZone& AddZoneMask(int aNum) { return AddZone(aNum, true); }
  // The zone's tables deleted from the scene, its rows freed; nothing for none.
  void ClearZone(TShdZone* aZone);
  // The zone (or mask) removed; its tables stay in the scene.
  void DeleteZone(TShdZone* aZone);
  void DeleteZoneMask(TShdZone* aMask) { DeleteZone(aMask); }
  // Fills the zone, emptied first, with rows of copies of its sample table (tilted-axis trackers with IsTracking),
  // the masks cut out. aCancelled hears the fraction done with the progress text
  // for the shared progress window (at each band, each free stretch and each trial position) and answers true to
  // stop: the zone is then emptied. A pitch or a table length of 0 or less is refused
  // (efBTM_InvalidParameterValue), the zone left as it was.
  tErrorRec FillZone(TShdZone* aZone, const std::function<bool(double, const std::string&)>& aCancelled = {});

  // ---- Shades, the day's steps and the resets (shd_scene_shades.cpp) ----
  // The variant's site (its own copy, else the project's); none for a scene of its own.
  const TGeoSite* SceneSite() const;
  // The shades of every field's faces, in the order of the fields.
  TSceneShades GetShades() const;
  // A result's shades put back on the fields (nothing for none), the trackers first turned to the result's sun
  // (unless TrackersConstrEnable is off). A result holding fewer fields than the scene throws std::out_of_range at
  // the first field without shades, those before it having taken theirs.
  void ApplyShades(const TShadingFactorResult* aResult);
  // The result of step aStep (from 1) of the day made current and its shades put back, with the shown sun and
  // date; false, nothing changed, for a step the day does not hold.
  bool ApplyShadesFromStep(int aStep);
  // Drops the day's results and the fields' shades, when the current result holds shades.
  void InvalidateShades();
  // The shades of one day, one computation per step of aStepMinutes while the sun stands 2 degrees high or more
  // (the animation without its pictures): each step's result, with its shades, in DayShadingFactors; a step
  // already there is not computed again. efBTM_InvalidParameterValue without a site or for a step outside 1 to
  // 1440 minutes; an abort keeps the steps computed.
  // The step's modes are the scene's while it runs: the linear shading, the module strings' when every field has
  // them (the module layout's instead when it takes part), the thin objects' with them; the scene's own modes
  // come back at the end, an abort included. Each step shown is told to OnAnimationStep.
  tErrorRec CalculAnimation(const TDate& aDate, int aStepMinutes, const TShdAnimationRun& run = TShdAnimationRun{});
  // The views that follow the animation (a 3D view, a day plot): each handler hears the fraction of the day shown
  // and a message, in the order of the list; their answers are not used.
  TProgressEventList OnAnimationStep;
  void NotifyAnimationStep(double aProgressFraction, const std::string& aMessage);
  // The shown date, which becomes the shading date too; with a site (the scene's), the sun of both at that date,
  // otherwise the suns stay as they were.
  void SetDateOmbre(const TDate& aValue);
  // The shading date and its sun (height and azimuth, radians).
  const TDate& DateOmbre() const { return FDateOmbre; }
  double HSol() const { return FHSol; }
  double AzSol() const { return FAzSol; }
  // The day plot of the last animation (none until one made it, freed with the results).
  std::unique_ptr<TShdDayPlotView> FactOmbrageJourPlot;
  TDayShadingFactors DayShadingFactors{0.25};
  double HSolE = 0.78539805, AzSolE = 0.0;  // the shown sun, radians
  TDate DateOmbreE = kDefaultDate;
  // Resets: the fields' significant objects, the partial flags of fields and objects, the tables (bits 1 to 4 of
  // the flags with them, and the significant objects with aRAZOptimiz; the scene then needs saving), the results
  // (the module layout's shades and the trackers' positions with them, and the tables with aRAZTables), the same
  // keeping the modification state, and everything (objects, groups, zones).
  void RAZObjShdSignif();
  void RAZPartialFields();
  void RAZPartialObjects();
  void RAZTablesOmbrage(bool aRAZOptimiz) override;
  void RAZOmbrages(bool aRAZTables);
  void RAZOmbragesKeepModifState();
  void ClearOmbrages();
  // The scene's content released: results and tables reset, the objects, the fields' envelope, the ground
  // polygons, the day plot, the zones, masks and groups freed. The settings stay.
  void FreeInst();
  // After an object was added or deleted: the tables no longer describe the scene and are dropped; then the
  // listeners hear of the object.
  void ObjectAdded(TShdObject* aObj);
  // ObjectAdded for objects added together: the scene's resets once, then each listener told of each, in order.
  void ObjectsAdded(const std::vector<TShdObject*>& aObjs);
  void ObjectDeleted(TShdObject* aObj);
  std::vector<TShdListener> OnObjectAdded, OnObjectDeleted;
  // Told of each zone ClearOmbrages frees, before it is freed.
  std::vector<std::function<void(TShdZone&)>> OnZoneDeleted;
  // An empty scene clears its flags; otherwise the first object edited drops the tables.
  void CollectModif();
  // Some field is defined by module strings.
  bool HasModulesDef() const;
  // The collector plane the fields describe, into PlanOmbrage (reset first), for the orientation dialog to
  // propose: 1 a fixed plane (one orientation of tables, rectangles or polygons), 3 sheds or sun shields (with
  // their pitch, width, bands and count), 2 two to seven orientations, 5 trackers (the tracking check's code
  // instead when it fails; with trackers of differing parameters the plane is the first tracker's), 6 eight
  // orientations or more (the plane left reset), 0 no field, a failed check or another kind of first object.
  // bBuf receives the reason of a 0 (empty for a plane found).
  int SetPlanOmbrage(std::string& bBuf);

  // ---- Queries and the bookkeeping of edits (shd_scene_queries.cpp) ----
  // Fields (only the partial ones with aPartial; only those of scene orientation aNoOrient unless 0).
  int NFields(bool aPartial, int aNoOrient) const;
  // Tables of the fields (of plane orientation aNoOrientPC unless 0); a table-based field 1 cm wide or long or
  // less holds none.
  int NTables(int aNoOrientPC) const;
  // Modules of the fields (the second half of a dome not counted); -9999 when a field does not know its count.
  int NModules(int aNoOrientPC) const;
  int NObjects(tObjPVType aObjPVType) const;
  // Faces of the objects, a building counting those of its parts.
  int NFaces() const;
  // 0 without a backtracking tracker (a tracker whose tracking plane backtracks), 2 when every field is one, else 1.
  int IsBackTracking() const;
  // The active area of the collector plane's orientation aNoOrient_PC (0: every field), m2: the fields of a scene
  // orientation that the plane holds as that one (a negative area counted as it is); with aPartial the active fields
  // only. 0 outside 0..8.
  double SurfActivePC(int aNoOrient_PC, bool aPartial) const override;
  // The tilt and azimuth of the plane (radians): for aNoOrient above 0 the variant's collector plane's (its fixed
  // plane, or orientation aNoOrient of several; 0 for the trackers' kinds or without plane), else field aNoChampShd's
  // (from 1; 0 outside the fields).
  double PlaneTilt(int aNoChampShd, int aNoOrient) const;
  double PlaneAzim(int aNoChampShd, int aNoOrient) const;
  // The fields' active area (of the partial fields only with aPartial), m2, and the partial share: the ratio to
  // the whole area (at least 0.1 m2) and the percentage (0 without area).
  double GetPVSurface(bool aPartial) const;
  double PartialSurfRatio() const;
  double GetPartialShadingsFactor() const;
  // The box of the fields, never smaller than 20 m x 20 m around the origin.
  TAABB GetAABBFields() const;
  // The modes the content allows: linear with a field of more than 0.1 m2, modules when every field has its
  // strings, thin objects with them.
  void SetShadingsMode();
  // Without the linear shading the simulation takes no other.
  void UpdateOptions();
  // The dialog's edit against the scene before it: a changed comment, modes or fraction (by more than 0.005) is
  // a simulation parameter; then the modes narrowed.
  void UpdateDialogueModifs(const TShdScene& aOmbrageIN);
  void UpdateAfterEdit(const TShdScene& aOmbrageIN);
  // The simulation takes no shading any more: when it took one the user is told so (an information box, nothing
  // on the command line) and the answer is efMLC_Scene3DNotDefined, else ecNone.
  TErrorCode NoShadingsAfterEdit();
  // The shown date: "dd/mm" (year byte 76), "Undetermined" (77), "BelowSunPaths" (78), "AboveSunPaths" (79),
  // else "dd/mm/yy hhhnn".
  std::string DateOmbreStr() const;
  // aField's partition given to other fields: 1 every field linear, 2 the fields selected in the open view, 3 the
  // fields of its size (within 0.2 m), 4 every field; never larger than a field's sensitive length or height.
  void SetPartitions(int aOption, TShdField& aField);
  // How far the fields share aFieldEdit's partition (the dialog's edited copy stands for the field of its creation
  // number), counted in tables: option 1 any partition by module strings, 2 among the selected fields the partition
  // of aFieldEdit (or its size in one direction and the field's own size in the other, within 0.2 m), 3 among the
  // fields of aFieldEdit's size that partition. Answers {0} when no table shares it, {2} (option 1: {2, 3}) when
  // all considered do, else {1}; bNTablesMatch the tables that do not, bNoFirstField the first field that does (0
  // none). Any other option: the empty set.
  int GetPartitionState(int aOptions, const TShdField* aFieldEdit, int& bNTablesMatch, int& bNoFirstField) const;
  // The position of object aNoObjet's first vertex in a numbering of all the scene's vertices from 0 (16 bits).
  int16_t NoPDebObjet(int16_t aNoObjet) const;
  // The open 3D view (none when closed) and its selection: 0 selected without a view.
  TShdSceneView* fSceneObjects = nullptr;
  int NSelectedFields() const { return fSceneObjects != nullptr ? fSceneObjects->NSelectedFields() : 0; }
  int NSelectedTables() const { return fSceneObjects != nullptr ? fSceneObjects->NSelectedTables() : 0; }
  // The shading points shown in the 3D view (foNone: none); shown points make foPtsAffiche one of the modes.
  tFOCalcul PtsAffiche = foNone;
  // Imported from a Helios 3D exchange file (flag bit 24).
  bool IsHelios3D() const { return (Calcul >> 24) & 1u; }

  // ---- Scene-wide widths and references (shd_scene_references.cpp) ----
  // The modules' orientation of the scene: portrait for unlimited sheds, sun shields or trackers of the plane, or
  // without field; else by the larger active area (landscape for equal areas).
  tModuleOrient GuessModuleOrient() const;
  // The width of a field's tables (rows of tables, sheds, sun shields, domes; 0 for other kinds), or for none the
  // mean over the fields of more than 0.01 m2 weighted by their area (0 without).
  double ShedWidthOld(const TShdField* aField) const;
  // The power-weighted mean height of the modules' bottom cell (0 without a module of known cells) and the mean
  // width of the rows.
  void SetBottomCellAver();
  // The first row of sheds when every later field is a row of sheds of the same pitch and width (within 0.1 m) and
  // the same bottom and upper bands (within 0.05 m); none otherwise.
  const TShdShedField* GetShedsRefField() const;
  // The pitch of a pitch-list entry: the front one when there is none behind, else the smaller of both (the front
  // one only when above 1 mm).
  static double EntryPitch(const TPitchData& aEntry);
  // The reference of the trackers' diffuse shading by its number: 0 the central tracker, -9999 automatic, -1 all
  // trackers, any other a chosen one.
  static std::string TrackerDiffuseShadingDescription(int aNoRefField);

  // ---- The trackers and backtracking (shd_scene_backtracking.cpp) ----
  // With option bit 0: the scene has a tracker and every tracker is of a kind with backtracking, none a tilted-axis
  // row of several tables more than 0.1 m apart north-south; false without bit 0.
  bool IsBacktrackingAllowed(int aOption) const;
  // The tracker of a backtracking kind and at least aNTablesMin tables of the largest ground cover ratio (the first
  // of a tie; never one of 0); none without.
  const TShdTrackerField* GetBackTrackingRefField(int aNTablesMin) const;
  // The plane's backtracking pitch, width and bands from the reference tracker: 0 not allowed or no reference
  // (nothing changed), 3 the plane's chosen tracker (BTNoTrackers[1] > 0) or its own values (0), 1 by coverage
  // (at least 2 tables), 2 by spacing (the largest table width over the pitch of a pitch-list entry).
  int SetBackTrackingParams(TPlanCapteurs& aPlanCapteurs) override;
  // The tracker of the smallest pitch over table width in the pitch list (an entry of no pitch wins); none without.
  const TShdTrackerField* BackTracking_WorstPitch_Width() const;
  const TShdTrackerField* GetTrackingRefField() const { return BackTracking_WorstPitch_Width(); }
  // The trackers (all N-S or tilted axis, of equal rotation limits and central gap) differ in plane or in their
  // field's rotation or tilt: the collector plane takes their average axis.
  bool IsTiltedAxisAverage() const;
  // The mean axis tilt of the tilted-axis trackers and the mean rotation of the N-S and tilted-axis ones; 0 without.
  double GetAverageTilt() const;
  double GetAverageAzim() const;
  // Every tracker at the demanded rotation and tilt, or back to its rest position.
  void SetPlanSuiv(double aPhi, double aTheta);
  void RAZTracking();
  // The axis angles of the N-S and tilted-axis trackers' planes moved into their fields; true when one changed.
  bool CleanPlanSuivAzimuts();
  // Every tracker's own tracking plane takes the variant's backtracking and tracking settings (pitch, widths,
  // limits, central gap, wind stow); with aUpDateFromEnIncid the tracker first takes the variant's axis too (tilt,
  // azimuth) and is built again on it. Without a variant plane the trackers keep their settings.
  void EnIncid_Transferto_PlanSuiv(bool aUpDateFromEnIncid);
  // The tracker (its number in the list) holding the table nearest to a point 0.5 m south of the centre of the
  // fields' envelope, inner tables first, and in bNo3DSubField that table; 1 and 1 without a tracker.
  int GetCenterTable(int& bNo3DSubField);
  // The octagonal envelope in the horizontal plane of the vertices of the fields placed in the scene, made again
  // at each call (an empty scene leaves the former one). Answers 0.
  double GetChampsEnvelope();
  TOctoR ChampsEnvelope;

  // ---- Orientations of the fields (shd_scene_orientations.cpp) ----
  // FindOrientInFields groups the fields into at most eight orientations: first the zones of tables (with
  // OrientUseZones), then the fields' stored numbers, then the other fields by plane. With clearAll the references
  // and numbers are dropped and found again; without, they are kept and new planes added. A field of (almost) no
  // active area founds no orientation; one that matches none once eight exist belongs to none. The mean planes
  // follow, then the collector plane's order.
  // Two planes (radians) are one orientation: their normals lie within OrientTolerance, or with OrientTiltZero two
  // horizontal planes' azimuths do.
  bool SameOrientation(double aTilt, double aAzim, double aTiltRef, double aAzimRef) const;
  int MatchOrientRef(double aTilt, double aAzim) const override;
  int OrientInPlane(int aNoOrient) const override;
  bool AveragedPlane(double& bTilt, double& bAzim) const override;
  bool HasTrackerFields() const override { return IsTracking() > 0; }
  TPVModule* PVModuleBySize(const std::string& aPVModSizeStr) const override;
  std::vector<TPVModule*> PVModuleTypes() const override;
  bool ModSizeList(std::vector<std::string>& aList) const override;
  // A new orientation of no plane (-1 when eight exist), every field's present number then stored; an
  // orientation deleted: its fields in none, the later ones moved down one place.
  int AddOrientation();
  void DeleteOrientation(int aNoOrient);
  // Every field stores the number it answers now (an automatic field matching an orientation keeps it).
  void StoreCustomOrientations();
  // The mean plane of each orientation (plain mean tilt, mean direction of the azimuths) and its area; with
  // aCustomOnly only the stored numbers count and the orientations no field uses are removed. With averaging on,
  // one orientation stands for all fields while they differ from their mean plane by at least the tolerance and
  // by less than the project's spread limit (10 degrees by default); otherwise averaging goes off.
  void RecomputeOrientations(bool aCustomOnly);
  bool UsesOrientAverage() const override { return (Calcul >> shd_scene_bits::kOrientAverage) & 1u; }
  void SetOrientAverage(bool aOn);
  void EnableOrientAverage() { SetOrientAverage(true); }
  void DisableOrientAverage() { SetOrientAverage(false); }
  void RAZActiveSurfCalc();
  // Each orientation's number among the collector plane's (NoOrientInPC; -1, -2... for those it does not hold),
  // the scene's orientations put in the plane's order with their fields, areas and tables; all 0 without plane.
  void FindOrientInPlanCapt();
  // The collector plane's first orientation of that plane by the same test (-1 for none, or without plane).
  int NoOrientInPlanCapt(double aTilt, double aAzim) const;
  // Area-weighted statistics of the fields' planes (of orientation aNoOrient unless 0): option 1 the tilt, 2 the
  // azimuth, both less the given reference, with their extremes about the mean; 3 the angle to the reference
  // plane (its largest in aExtMax); 4 the base slope of rows of tables. Answers the number of fields.
  int PlaneOrientAverage(int aOpt, int aNoOrient, double aTiltAvIN, double aAzimAvIN, double& aAver, double& aRMS,
                         double& aExtMin, double& aExtMax) const;
  // A seasonal plane's season 1 or 2: the plane and every field take its tilt, the orientations found again.
  void SetSeasonalTilt(int aNoOrient);
  // The area-weighted slope of the fields' azimuth against their base slope (rows of tables of orientation
  // aNoOrient, all for 0); 0 with fewer than three fields.
  double Slope_AzimVsBaseSlope(int aNoOrient) const;
  // Mean plane of each orientation (1 to 8), radians; the collector plane's orientation of each; the active
  // area of each of the plane's orientations (index 0 all), m2, kSurfNotComputed until known.
  std::array<double, 9> OrientTiltMean{}, OrientAzimMean{};
  std::array<int, 9> NoOrientInPC{};
  // The area caches' mark of an entry not computed: an area that is truly 0 m2 is kept like any other.
  static constexpr double kSurfNotComputed = -1.0;
  // Filled by the area queries too (they are const): like every query of the scene, not from two threads at once.
  mutable std::array<double, 9> SurfActivePCCalc{};
  int NOrient_Shd = 0;
  double OrientTolerance = 0.01745329;  // radians
  // Orientations are first made from the zones of tables; horizontal planes are told apart by their azimuth.
  bool OrientUseZones = true;
  bool OrientTiltZero = true;
  // The mean tilt and azimuth offsets of the fields' tables (and of the second half of domes), radians, and the
  // mean bottom-cell and table widths, m.
  double DInclinAver = 0.0, DAzimutAver = 0.0, DInclin2Aver = 0.0, DAzimut2Aver = 0.0;
  double BottomCellWidthAver = 0.0, ShedsWidthAver = 0.0;
  std::array<double, 9> OrientTiltRef{}, OrientAzimRef{};

  // ---- Significant objects (shd_scene_masks.cpp) ----
  // The fields' masks: for each table of every active field (of aRefField alone when given), the objects and their
  // tables or elements that the field's own test says can shade it (tracker fields only with option bit 0),
  // gathered over the trackers' test positions; the objects found are flagged partial. Nothing while the masks
  // are up to date.
  void SetSignificantObjects(int aOptions, TShdField* aRefField);
  void CalculateMasks(TShdField* aRefField, bool aOnlyTrackers);
  // Every tracker at test position aNoPosition (1 to 3) of its travel, its plane left as it was; the number of
  // positions to visit (1 for E-W axes and sun shields, 3 otherwise; 1 without tracker).
  int PositionTrackers(int aNoPosition);
  bool UsesFOCalculOptimiz_1stLevel() const { return (Calcul >> shd_scene_bits::kOptimiz1stLevel) & 1u; }
  // A flag kept with the others; nothing in the computation depends on it.
  bool UsesFOCalculOptimiz_2ndLevel() const { return (Calcul >> shd_scene_bits::kOptimiz2ndLevel) & 1u; }

  // ---- The partial scene of trackers (shd_partial_scene.cpp) ----
  // The reduced scene the diffuse factors of trackers are computed on, with a table per tracker position; made on
  // first need, stored with the scene, released with the tables. Its reference tracker (creation number; 0 the
  // central one, -1 all trackers, -9999 automatic) and table.
  std::unique_ptr<TShdScene> PartialOmbrage;
  int PartialOmbrageNoRefField = -9999;
  int PartialOmbrageNoSubField = 1;
  bool IsPartialScene() const { return (Calcul >> shd_scene_bits::kPartialScene) & 1u; }
  bool SetTrackerDiffusePosition(int aNoPosition, double aPhi, double aTheta, const TProgressEvent& aProgress = {},
                                 TTrackerDiffusePlane* bPlane = nullptr) override;
  void ClearTrackerDiffusePosition() override { TableOmbrEff = nullptr; }
  double TrackerDiffuseLoss(double aHSolR, double aAzSolR) const override;
  // ShdSceneDisplayStr of this scene.
  std::string SceneDisplayStr(int aOptions) const override;

  // ---- One sun position ----
  // Shades every field for the sun (height and azimuth from the equator, positive west, radians), the trackers
  // first turned to it, and fills ShadingFactor per orientation. An abort answering true stops it at once, the result left partial.
  void CalculFactOmbrage(double hSol, double azSol, const std::function<bool()>& aborted = {});
  // The trackers turn to each sun position computed, by their tracking law with its limits and backtracking, and
  // keep the last one; off, they keep the position given to them (the partial scene's fixed positions).
  bool TrackersConstrEnable = true;
  // The beam loss of orientation noOrient (0 the whole scene) by kind: the linear area, plus the module strings'
  // excess weighted by FracOmbreMod, plus the thin objects' weighted by FracOmbreThin (both 1 unless fracOmbre),
  // over the orientation's PV area, within [0, 1]; 0 with the sun behind the plane or below the horizon. An index
  // outside 0..8 answers 0.
  double FactOmbrageMod(int noOrient, tFOCalcul kind, bool fracOmbre) const;
  // The former weighting, kept beside it: 1.0001 with the sun behind the plane of the orientation; for modules the
  // linear area plus the excess of the module strings (aModThresh) or of nothing, for thin objects their excess
  // too, over the active area; 0 for the linear kind and without area. An index outside 0..8 answers 0.
  double FactOmbrageModOld(int noOrient, tFOCalcul kind, bool fracOmbre, bool modThresh) const;
  // Whether a point of the scene is in the shade of some object for the sun (azimuth, height, radians): the ray from
  // it towards the sun meets a face; bHitPVFace tells whether that face is a PV face.
  bool IsPointShadedAtAzH(TVector3f aVertex, double aSunAz, double aSunH, bool& bHitPVFace);
  // The face grids of the ground objects (for the altitude look-ups), built when missing, or freed; nothing unless
  // the kinds hold the ground.
  void BuildSpaceHashes(const std::vector<tObjPVType>& aKinds);
  void DestroySpaceHashes(const std::vector<tObjPVType>& aKinds);
  // A partial system of the trackers can be made: the first tracker is of a kind other than sun shields.
  bool IsPartialSystemAllowed() const;
  TShadingFactorResult ShadingFactor;
  double FracOmbreMod = 1.0;
  double FracOmbreThin = 1.0;

  // ---- Shading factor tables ----
  // Computes on the calling thread the tables of every orientation over the grid of TablesPrecision: the linear
  // one always (the linear kind joins ShadingsMode), the module strings' when aShadingsMode holds them or the thin
  // objects (the thin loss is counted above it), the thin objects' when it holds them and the scene has some. The
  // tables take the place of the former ones only when every point was computed (false after an abort, the former
  // tables kept).
  bool CalculTablesOmbrage(TShadingsMode aShadingsMode, const TShdTablesRun& run = TShdTablesRun{});
  // The same with the grid points spread over run.Threads threads (0: every core allowed, or one when the user's
  // preferences allow no more), each on its own light copy of the scene; one thread computes on the calling one.
  bool CalculTablesOmbrageMultiThread(TShadingsMode aShadingsMode, const TShdTablesRun& run = TShdTablesRun{});
  // Told of the tables' progress besides the run's own report, with the orientation's message; set by the worker
  // thread of the table dialog for the time of its computation. An abort answer stops the computation.
  TProgressEvent ProgressEvent;
  // The scene made ready for a run: the tables (and masks) freed first when the scene asks to be rebuilt (its
  // rebuild flag, then cleared); option bit 0 every object's 3D shape built again, with the orientations and areas;
  // bit 1 the significant objects (first optimisation level); bit 2 the tables computed when they are not complete
  // (ewSHD_TableNotComputed when they could not be, an abort among them); bit 4 the owning variant's check of its
  // shading settings, the worse finding answered.
  tErrorRec ConstruitScene(int aOption, const TShdTablesRun& run = TShdTablesRun{});
  // The tables of the kinds of aOmbresCheck (linear, module strings, thin objects) exist for every orientation
  // and are complete unless aPartiel; without thin objects no thin table is made and the module table stands for
  // it. On a collector plane that does not track, an orientation whose linear table stands more than half a degree
  // off the plane's orientation (its season's, on a seasonal plane) is told by a developer warning and loses its
  // three tables: the answer is then false. A table of an older file that never said its plane is kept. A scene
  // outside a variant is checked against its own orientations.
  bool CheckTablesOmbrage(TShadingsMode aOmbresCheck, bool aPartiel);
  bool CheckTablesOmbrage(TSceneTableKinds aKinds, bool aPartial) override;
  // The same answer with nothing freed and nothing shown: for the descriptions, reports and files, which change
  // nothing of the scene.
  bool TablesOmbrageValid(TShadingsMode aOmbresCheck, bool aPartiel) const;
  // The plane orientation aNoOrient's tables are made for and judged against: flat (0, 0) for the tables of a
  // tracking plane or of a scene of trackers (TablesFollowTheSun); the collector plane's orientation (its season's,
  // on a seasonal plane) when the plane has that orientation; the scene's own mean plane of the orientation
  // otherwise.
  void TableOrientation(int aNoOrient, double& bTilt, double& bAzim) const;
  // The variant's plane tracks, or every field of the scene is a tracker: the tables hold no fixed plane, their
  // diffuse and albedo integrals turn the plane to the sun of the moment.
  bool TablesFollowTheSun() const;
  // The variant's collector plane changes its tilt with the seasons: the tables are then those of the whole
  // scene at each season's tilt, 1 and 2. The orientations that have tables (2 for a seasonal plane).
  bool IsSeasonalPlane() const;
  int NTableOrients() const;
  // Some table of the kinds of aShadingsCheck, over the orientations that need tables, was computed by an older
  // program version than the running one (read from an older file); false without tables.
  bool ShdTableFromOldVersion(TShadingsMode aShadingsCheck) const;
  bool ShdTableFromOldVersion(TSceneTableKinds aKinds) const override;
  bool IsToBeRebuilt() const override { return (Calcul >> shd_scene_bits::kRebuild) & 1u; }
  void RAZTablesOmbrage();
  // The tables of orientation 1 turned from the unshaded fraction older files stored into the loss: every cell v of
  // the linear table (and of the module and thin tables with it) becomes 1 - v, the markers of cells not computed
  // or behind the plane kept. Nothing without a linear table of orientation 1.
  void OmbragesTabInverse();
  // The hour's beam shading loss by kind from table aNoTable (0 taken as 1): the linear value, with the strings'
  // and thin objects' excess weighted by FracOmbreMod and FracOmbreThin over the area of aNoOrient, the collector
  // plane's orientation (0 the whole scene, SurfActivePC): 0 unless that area exceeds 0.1 m2, or without a table.
  // A scene with thin objects counts them in the module strings' kind too. For kShdEffectiveTable, whatever the
  // kind, the linear value of TableOmbrEff (0 without it). Allocates nothing once the areas are known.
  double FacteurOmbrageTab(tFOCalcul aFOCalcul, int aNoOrient, int aNoTable, double hSolR, double azSolR) const;
  // Diffuse (or albedo) loss of field aNoChamp (its position in the objects' list): the linear table of the
  // field's orientation in the system integrated, the scene's one table for a tracker; 0 for an object that is no
  // field, a field outside the plane's orientations or a missing table. For 0 the whole scene's: the mean of the
  // orientations' integrals weighted by their PV area.
  double FactOmbreDiffus(int aNoChamp, bool albedo) const;
  double FactOmbreAlbedo(int aNoChamp) const { return FactOmbreDiffus(aNoChamp, true); }
  // The same loss of the scene's orientation aNoOrient (0 the whole scene's mean, 0 outside 1..8 or without table).
  double FactOmbreDiffusOrient(int aNoOrient, bool albedo) const;
  // What the scene's tables ask of it for their sky and ground integrals: the linear table of an orientation, the
  // collector plane's record of a table's orientation (a fixed plane at the table's own tilt and azimuth for a
  // scene without variant) and the shading date's sun.
  const TShdFactorTable* HostLinearTable(int aNoOrient) const override;
  bool HostTableOrient(int aNoOrient, const TShdFactorTable& aTable, TOrientParams& bOrient) const override;
  void HostSun(double& bHSol, double& bAzSol, int& bSgnLat) const override;
  // Each kind of aOmbresCheck (in the order of the kinds) against the one below it, cell by cell, over the
  // orientations that have tables: the module loss never below the linear one (unless the simulation takes the
  // thin objects), the thin objects' loss never below either. A table the check needs that is missing answers
  // false; without thin objects no thin table is made, and the module table stands for it.
  bool IsShdFactTablesConsistent(TShadingsMode aOmbresCheck) const;
  // A copy of the table of orientation aOrientNo and kind aType (owned by the caller), the kind's own part with
  // aCumulOpt off (the module table less the linear one, the thin one less the module one); an empty table for
  // another kind the simulation takes; none for an orientation without tables, a kind the simulation does not
  // take, a missing table or grids that differ.
  std::unique_ptr<TShdFactorTable> GetShdFactorTableClone(int aOrientNo, tFOCalcul aType, bool aCumulOpt) const;
  // A copy of the objects, orientations and weights only: what one task of a table computation works on.
  void CopyInstLight(const TShdScene& source);
  // PV area of the active fields of each orientation (index 0 all), m2, kSurfNotComputed until known.
  mutable std::array<double, 9> SurfActiveCalc{};
  void CalculateSurfActive();
  bool HasThinObjects() const;
  int TablesPrecision = 1;
  std::array<std::unique_ptr<TShdFactorTable>, 9> TableOmbrLin, TableOmbrMod, TableOmbrThin;
  // The orientations that have factor tables (0 to 8): set when the tables are made or read, 0 once they are
  // dropped.
  int16_t NOrientTables = 0;
  // The count and code of the tables' errors as a file stored them: kept, compared and copied, never computed.
  int16_t NErrTable = 0, ErrTable = 0;
  // The table the look-up reads for orientation -1 (kShdEffectiveTable): the one the variant's diffuse integrals of
  // trackers take, a fixed position's table of the partial scene. Not owned; every drop of the tables clears it,
  // and a copy of the scene starts without it.
  const TShdFactorTable* TableOmbrEff = nullptr;
  static constexpr int kShdEffectiveTable = -1;

  // ---- Stored form (".SHD", or nested in a variant) ----
  // "NOrient_Shd", "Precision", "FracOmbreMod", "FracOmbreThin", "OrientTolerance", the object list
  // ("ListeObjets"), then the factor tables of each orientation ("TableOmbrLin#n", "TableOmbrMod#n",
  // "TableOmbrThin#n"). Reading keeps the tables only when they are complete and of the scene's orientations, and
  // changes nothing outside the scene.
  void SetTagList(int options) override;
  tErrorRec ReadBody(TDOSStr& stream) override;
  // Read and marked as loaded: a ground image taken out while reading leaves the scene to be saved.
  void SetObjectLoaded() override;
  // The older binary form (read only, never written): the object counts, the table settings, the averages, the
  // objects each in its own older form, the tables of each orientation, then zones and groups by version.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // Tags of the stored form this program does not know, written back at their place.
  TUnknownTags UnknownTags;
  // The view kept for the report's picture of the scene; stored ("ReportView") only while the scene has a view of
  // its own (Calcul bit 16), without which the picture takes the default view.
  TShdReportView ReportView;
  bool HasCustomReportView() const { return ((Calcul >> shd_scene_bits::kCustomReportView) & 1u) != 0; }
  // The picture of the report takes the stored view only when it is the scene's own and its camera sees something.
  bool HasUsableReportView() const { return HasCustomReportView() && ReportView.IsUsable(); }
  void SetCustomReportView(bool aOn) {
    Calcul = aOn ? Calcul | (1u << shd_scene_bits::kCustomReportView) : Calcul & ~(1u << shd_scene_bits::kCustomReportView);
  }
  // The scene's picture in a report, in order of preference: a copy of BitmapToPrint, else what the dialog's
  // drawing hook gives for that size and resolution; empty when neither gives one (the report then renders it, or
  // shows it is not available).
  TBitmap ReportPicture(int aWidth, int aHeight, int aDPI) const;
  // The 3D editor's snapshot of its view, set for the time of a print; not owned.
  const TBitmap* BitmapToPrint = nullptr;
  // The factor table the table dialog chose to print (the report prints it alone, with its kind and orientation);
  // not owned, never copied, cleared with the tables.
  const TShdFactorTable* TableOmbrPrint = nullptr;
  // The dialog's drawing hook for the report picture (none: cleared).
  void SetRDPEvent(TRDPPrintEvent aEvent) { fOnPrintRDP = std::move(aEvent); }
  const TRDPPrintEvent& OnPrintRDP() const { return fOnPrintRDP; }
  // The scene's report picture, owned: the former one freed, the new one (none: nothing) taken.
  void SetReportBitmap(std::unique_ptr<TBitmap> aBmp) { fReportBmp = std::move(aBmp); }
  const TBitmap* ReportBitmap() const { return fReportBmp.get(); }
  // Off-screen rendering works on this machine: the registered renderer made a rendering context. False without a
  // renderer; a renderer that fails (or throws) is logged as a warning.
  static bool SupportsARBExtensions();
  // The duration of the last computation of the factor tables, ms (kept for the log; nothing depends on it).
  uint32_t DureeFactOmb = 0;
  // Reads the scene from the lines of its stored block (header first), as a variant keeps it.
  tErrorRec ReadFromLines(const std::vector<std::string>& lines);
  // The kind of loss the simulation takes: by its modes (module strings: foModules, or foThinObject with thin
  // objects; linear: foLinear); without modes chosen, what the fields ask for (foModules when a field is shaded by
  // module strings, foThinObject when thin objects are there too, else foLinear).
  tFOCalcul SimulMode() const;
  void CopyInst(const TObjPV& source) override;
  // 0 when equal: bit 1 the settings, bit 2 the objects (count or any object's own difference), bit 3 the tables.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdScene>(); }

  // ---- The variant's view (shd_scene_variant.cpp) ----
  // The variant that owns the scene (its parent; for a partial scene, its parent scene's variant) and its collector
  // plane; none for a scene of its own.
  TVCalcul* VCalcul() const;
  TPlanCapteurs* EnIncid_PlanCapteurs() const override;
  double SceneBottomCellWidth() const override { return BottomCellWidthAver; }
  // The module layout, simulation site and PV array of the variant that is the scene's direct parent (none for a
  // partial scene, whose parent is a scene, or a scene of its own).
  TModuleLayout* ModuleLayout() const;
  const TGeoSite* SiteSimul() const;
  TMainArray* MainArray() const;
  int NObjects() const override { return ObjectsList.Count(); }
  int NFields() const override { return ObjectsList.NFields(); }
  int NObstacles() const override { return ObjectsList.NObstacles(); }
  int NTables() const override;
  int NTrackerTables() const override;
  bool FirstIsTracker() const override;
  bool IsNewScene() const override { return IsNewObj(); }
  double SurfActive(int aNoOrient, bool aPartial) const override;
  double PartialSurfActive() const override;
  int NOrient() const override { return NOrient_Shd; }
  double OrientTilt(int noOrient) const override;
  double OrientAzim(int noOrient) const override;
  std::vector<TSceneFieldFacts> FieldFacts() const override;
  TSceneFieldFacts ObjectFacts(int aNo) const override;
  bool SimulUses(TSceneShading aShading) const override;
  void SetSimulShadings(bool aLinear, bool aModules) override;
  void ClearSimulShadings() override { SimulShadings = 0; }
  void RemoveModLayoutShading() override { SimulShadings &= TShadingsMode(~ShadingsModeBit(foModLayout)); }
  bool HasLinearTable(int noOrient) const override;
  double LinearLossTab(int noOrient, double hSolR, double azSolR) const override;
  void SetDialogFlags(bool aShowUpdateEnIncid, bool aShowBTCorr) override {
    ShowUpdateEnIncidBtn = aShowUpdateEnIncid;
    ShowBTCorrRadioB = aShowBTCorr;
  }
  void ResetSceneModif() override { ResetModifVal(); }
  void SetSceneModifBit(int aBit) override { SetModifBit(aBit); }
  void SetSceneEState(const tErrorRec& aRec) override { UpdateEState(aRec); }
  // Scene-wide edits: every field of its kind takes the value (tables: length and width; sheds, domes, trackers:
  // the pitch); the first error record of a field is the answer, ewBTM_ParameterUnchanged when no field changed.
  bool SetFieldsTilt(double aTilt) override;
  bool SetSceneAzimuth(double aAzimuth) override;
  tErrorRec SetFieldsPitch(double aPitch) override;
  bool SetFieldsGCR(double aGCR) override;
  tErrorRec SetFieldsWidth(double aWidth, bool aInactive) override;
  tErrorRec SetFieldsLength(double aLength) override;
  void SetFieldsLimitAngle(double aLimitAngle) override;
  tErrorRec SetFieldsTiltKeepLimitAngle(double aTilt) override;
  void FindOrientInFields(bool clearAll) override;
  // The orientations found again and written into the plane: one fixed plane, several orientations, or for
  // trackers the reference tracker's tracking (with the trackers' average axis when they differ); the plane is
  // then defined.
  int Transfer_To_EnIncidente(TPlanCapteurs& bPlane) override;
  RealI GetPitch(int noOrient, int aOption) const override;
  int NTablesOfPlaneOrient(int aNoOrientPC) const override { return NTables(aNoOrientPC); }
  bool TrackingRefAxisAzim(double& bAzim) const override;
  bool LinearTrackerAzimuth(double& bDAzimut) const override;
  bool TrackingRefPlane(double& bPitch, double& bWidth, double& bBandTop, double& bBandBottom) const override;
  void SetRebuildNeeded() override { Calcul |= 1u << shd_scene_bits::kRebuild; }
  int ForEachTracker(const std::function<void(TSceneTracker&)>& visit) override;
  // The ground cover ratio from the fields' parameters: of object aNoChamp of the list, or of the whole scene for
  // 0 or less (sheds and domes: width over pitch, a pitch below 1 m counting 1 m; trackers by their tracking
  // plane; any other kind 1).
  double CalculGCR(int aNoChamp) const;
  // The vertex nearest to a ray (aRayVector a unit vector) among the pickable objects, nearer than aMaxDist m:
  // each hit lowers the distance for the next objects, so the nearest stands at the end (the first one of a tie).
  // The vertex and its distance go where given; false when no object was hit.
  bool PickVertex(TVector3f aRayStart, TVector3f aRayVector, double aMaxDist, TVector3f* aPickedVertex,
                  double* aDistance);
  // Every PV face of the fields lists the modules of its table in the variant's module layout (shd_scene_module_
  // faces.cpp), a polygonal field's face those of the field's own table: module n at entry n - 1, a suppressed one
  // left empty; a face without table, and every face of a variant without layout, lists none.
  void UpdateFromModuleLayout();

  // ---- Ground cover and height of the fields (shd_scene_ground.cpp) ----
  // The ground polygons: the union of the fields' ground projections, each widened by GCROffset, m (z 0); made
  // when empty, then kept through every edit of the scene (the user draws and deletes polygons of his own), until
  // they are emptied and made again (the ground occupation's Generate) or the scene is emptied.
  void CalculateGroundProjection();
  std::vector<std::vector<TVector3f>> GroundPoly;
  // The polygons are the user's (drawn, edited or deleted in the editor), not the footprint made again whenever it
  // is needed: they are stored with the scene ("GroundPolygons") and read back as they were left.
  bool GroundPolyDrawn = false;
  // Their area, m2: every polygon counted positive, a hole of the union like an outer contour.
  double GetGCRGroundArea() const;
  // The fields' active area over that ground area; 0 without ground.
  double GetGCR();
  // The mean height above ground of the fields' tables (the middle of their first table, the rise of half a row on
  // sloping ground added), weighted by their active area, with its verdict bits: the spread (RMS above 0.05 m: 1,
  // above 0.2 m: 2, above 1 m: 3) and the first extreme found (minimum more than 1 m below the mean: 5, 0.2 m: 4;
  // else maximum more than 1 m above: 7, 0.2 m: 6). Kept until the geometry is edited: the kept answer gives
  // -9999 for the three statistics.
  RealI GetHeightGR();
  RealI GetHeightGR(double& bHeightRMS, double& bHeightMin, double& bHeightMax);
  // The ground polygons and the kept height dropped: the scene emptied. (An edit of the geometry drops the height
  // only, through RAZTablesOmbrage.)
  void RAZGroundCaches();
  RealI fCacheHeightGr{-9999.0, -1};

  // The number of sheds of the first field (both halves of a dome); the scene is rebuilt before the next run.
  // ewBTM_ParameterUnchanged for any other first object or a count outside 1..32767.
  tErrorRec SetNSheds(int aNSheds) override;

  // ---- Scene checks (shd_scene_checks.cpp); the first problem wins ----
  tErrorRec VerifFieldsOrientation(tErrOptions aOptions, TErrorCode aErrCodeBeg) override;
  tErrorRec VerifTrackingParams(tErrOptions aOptions, TErrorCode aErrCodeBeg) override;
  tErrorRec VerifFieldsDistances(tErrOptions aOptions, double aDistMinReq, double& bDistMin) override;
  tErrorRec VerifFieldsOnGround(tErrOptions aOptions);
  bool VerifModulesDefined() override;
  // A field's partition into strings as its dialog stores it: with eoDialog the string rectangle against the
  // module's height (half of it for a portrait twin module); with eoParam1 how far the fields share the partition
  // (aField, or field 1 when none). A later finding replaces an earlier one; nothing to say, an empty record.
  tErrorRec VerifPartitionInStrings(tErrOptions aOptions, const TShdField* aField);
  // Whether the fields can be made trackers: tables or sheds only (trackers beside them allowed), all of one
  // orientation within the tracking tolerances, the trackers already there all of one kind.
  tErrorRec VerifConvertToTrackers(tErrOptions aOptions);
  // The variant's system type (grid without variant).
  tSystemType SystemType() const;

  // The collector plane of the variant's backtracking settings as the scene's stored form read them (its
  // backtracking bit, pitch, widths and reference trackers); none until a read found them.
  std::unique_ptr<TPlanCapteurs> PlanOmbrage;
  // Whether the last read met the backtracking settings in the file (scenes of older programs have none). Not
  // stored, not copied.
  bool BacktrackingRead = false;
  // A scene read in place of an edited one brings its backtracking settings into aPlane (the variant's collector
  // plane): the backtracking bit, the pitch, the widths and the reference trackers. Nothing when the file held none.
  bool GiveBacktrackingTo(TPlanCapteurs& bPlane) const;
  double GCROffset = 1.0;  // m, the margin around the fields' ground projections
  // The frame the editor shows the coordinates in (the scene is always stored in the geographic one).
  tCoordReference DisplayedCoordReference = refGeographical;
  // The azimuth of the building frame against the geographic one, radians; kept, compared and copied with the scene.
  double RefAzimOffset = 0.0;

  TShadingsMode ShadingsMode = 0;
  TShadingsMode SimulShadings = 0;
  bool ShowUpdateEnIncidBtn = false;
  bool ShowBTCorrRadioB = false;

  TShdObjectList ObjectsList;
  std::vector<std::unique_ptr<TShdObjectGroup>> Groups;
  std::unique_ptr<TShdObjectPartialGroup> PartialGroup;
  std::vector<std::unique_ptr<TShdZone>> Zones;
  std::vector<std::unique_ptr<TShdZone>> ZonesMasks;

 private:
  void ModesToCalcul();
  void ModesFromCalcul();
  // What every read ends with, whichever the form: the stored values brought into range, the fix-ups of the file's
  // version, the orientations found again, the tables read kept where they fit, single-table sheds made tables.
  void FinishRead();
  // Asks, for each ground image whose picture is missing, whether to take it out of the scene (No by default).
  void AskMissingGroundImages();
  bool fGroundImagesRemovedAtRead = false;
  // The editor's date and sun of a new scene at its site; without a site they stay as they were.
  void InitEditorSun();
  int fSgnLat = 1;
  bool fUsesPartialShadingsFactor = false;
  double FHSol = 0.0, FAzSol = 0.0;
  TDate FDateOmbre = kDefaultDate;
  std::unique_ptr<TBitmap> fReportBmp;
  TRDPPrintEvent fOnPrintRDP;
  uint8_t fPrecisionTag = 1;
  std::array<std::unique_ptr<TObjPV>, 27> fReadTables;
  std::unique_ptr<TObjPV> fReadPartial;
};

// The scene an object belongs to: its parent when that is a scene, else none (logged for a missing object or
// parent).
TShdScene* GetParentObjAsShdScene(const TObjPV* aObj);

// The simplified electrical shading of the simulation: the share of the power the module strings lose,
// beam / global x module factor / (1 - linear factor), and the ratio of the irradiance without linear shading to
// the one with it, 1 + beam / global x linear / (1 - linear); 0 and 1 without global irradiance or fully shaded.
double ShdElecLossFrac(double aBeam, double aGlob, double aFactOmbreLin, double aFactOmbreMod);
double GlobNoShdRatio(double aBeam, double aGlob, double aFactOmbreLin);

// What a shading object reaches through the scene that is its parent: the scene itself, its object list, the PV
// array of the variant holding it and its PV fields; null (or no field) when the parent is no scene. Free functions
// here rather than the object's own: the object's class lies below the scene's, which it cannot name.
TShdScene* ShdScenePar(const TShdObject& aObj);
TShdObjectList* ObjectsListPar(const TShdObject& aObj);
TMainArray* MainArray(const TShdObject& aObj);
TShdFieldArray Fields(const TShdObject& aObj);

}  // namespace tarvik
