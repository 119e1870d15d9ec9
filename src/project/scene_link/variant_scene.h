#pragma once
// The variant's near-shading scene as the variant sees it. The scene's object (a stored object of kind pvShading)
// belongs to the shading area, above this one: that area registers its class with the object factory, the variant
// creates and reads it through the factory and reaches it through this interface alone. A program that registers
// no scene class keeps the scene's block as any tag it does not know (verbatim, written back in its place).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/objects/obj_pv_types.h"
#include "util/core/bit_sets.h"
#include "util/core/error_rec.h"
#include "util/core/worker_thread.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TPlanCapteurs;

// What the variant's geometry reads of one PV field of the scene (lengths in metres, angles in radians).
struct TSceneFieldFacts {
  tObjPVType Kind = pvNone;      // pvShdArrayTable, pvShdArrayShed, pvShdArrayTracking ...
  bool TableBased = false;       // a table field or one of its descendants: sizes and bands are its own
  bool RowBased = false;         // a shed, sun-shield, dome or tracker field: pitches and table count too
  double LongShed = 0.0;         // table length
  double LargShed = 0.0;         // table width
  std::array<double, 4> Cadre{};  // inactive bands: left, bottom, right, top
  double SurfActive = 0.0;       // active area, m2
  double PitchNS = 0.0, PitchEW = 0.0;
  double PitchSlope = 0.0;       // slope from one row to the next
  int NTablesInArray = 0;
  double Tilt = 0.0;
  double Azimuth = 0.0;
  double OriginZ = 0.0;          // height of the field's origin above the scene's zero
  double OriginX = 0.0, OriginY = 0.0;  // the field's origin in the scene
  double DInclin = 0.0;          // the field's own tilt (a tracker's: its axis tilt)
  double AngProfilLim = 0.0;     // shed, dome and tracker rows: the elevation under which they shade each other
  TFieldType TrackKind = ftFixedPlane;  // a tracker field: the kind of its own tracking plane
  bool Backtracking = false;     // a tracker field: its tracking plane backtracks
};

// One tracker field of the scene as the variant's tracking parameters reach it: its tracking plane and the field's
// own figures that follow the variant's settings (lengths in metres, angles in radians).
struct TSceneTracker {
  TPlanCapteurs* Plane = nullptr;  // the field's own tracking plane
  double* DInclin = nullptr;       // the field's axis tilt
  int16_t* NTables = nullptr;      // the trackers of its row
  double* OriginX = nullptr;       // its origin in the scene
  double* OriginY = nullptr;
  double PitchEW = 0.0;            // the pitch between its trackers, east-west
  // The field's tracking state and the variant's collector plane settings (none: the field's own) into its plane.
  std::function<void(const TPlanCapteurs* variantPlane)> TransferTo;
};

// The shading computations the simulation may take from the scene (Thin: the thin objects weighed apart from the
// module strings).
enum class TSceneShading : uint8_t { Linear, Modules, ModLayout, Thin };

// The kinds of factor tables a check asks for: linear, module strings, thin objects.
struct TSceneTableKinds {
  bool Linear = false, Modules = false, Thin = false;
};

class TVariantScene {
 public:
  virtual ~TVariantScene() = default;

  // ---- Link with the variant ----
  // The sign of the variant's site latitude (+1 north or without site): it turns every azimuth of the scene.
  virtual void SetSgnLat(int sgnLat) = 0;

  // ---- Content ----
  virtual int NObjects() const = 0;
  virtual int NFields() const = 0;
  virtual int NObstacles() const = 0;
  // Tables of all fields, and of the tracker fields alone.
  virtual int NTables() const = 0;
  virtual int NTrackerTables() const = 0;
  // The first object of the list is a tracker field.
  virtual bool FirstIsTracker() const = 0;
  // The trackers among the PV fields: 0 none, 1 some, 2 every field.
  virtual int IsTracking() const { return 0; }
  // The scene was never saved nor read.
  virtual bool IsNewScene() const = 0;
  // Active area (m2) of orientation aNoOrient of the scene (0: the whole scene), of the active fields alone with
  // aPartial; of the partial system's fields.
  virtual double SurfActive(int aNoOrient, bool aPartial) const = 0;
  // The same by the collector plane's orientation aNoOrient_PC: the fields of the scene orientations the plane holds
  // as that one (0: the whole scene).
  virtual double SurfActivePC(int aNoOrient_PC, bool aPartial) const = 0;
  virtual double PartialSurfActive() const = 0;
  // The orientations the scene finds among its fields (1 to 8).
  virtual int NOrient() const = 0;
  virtual double OrientTilt(int noOrient) const = 0;
  virtual double OrientAzim(int noOrient) const = 0;
  virtual std::vector<TSceneFieldFacts> FieldFacts() const = 0;
  // Object aNo (from 1) of the scene's list: its kind, and a field's facts (an obstacle, or a number beyond the list,
  // answers its kind alone, pvNone beyond the list).
  virtual TSceneFieldFacts ObjectFacts(int /*aNo*/) const { return {}; }

  // ---- The simulation's modes ----
  virtual bool SimulUses(TSceneShading aShading) const = 0;
  // Linear shadings: the scene's tables give the beam loss; aModules adds the module strings.
  virtual void SetSimulShadings(bool aLinear, bool aModules) = 0;
  virtual void ClearSimulShadings() = 0;
  virtual void RemoveModLayoutShading() = 0;
  // The partial-scene shading factor (diffuse factors of trackers).
  virtual bool UsesPartialShadingsFactor() const = 0;
  virtual void SetUsesPartialShadingsFactor(bool aValue) = 0;

  // ---- Checks (each answers one finding, the first problem it meets) ----
  virtual tErrorRec VerifFieldsOrientation(tErrOptions aOptions, TErrorCode aErrCodeBeg) = 0;
  virtual tErrorRec VerifTrackingParams(tErrOptions aOptions, TErrorCode aErrCodeBeg) = 0;
  virtual tErrorRec VerifFieldsDistances(tErrOptions aOptions, double aDistMinReq, double& bDistMin) = 0;
  // Every field carries module strings (a field without a string rectangle loses its module definition).
  virtual bool VerifModulesDefined() = 0;
  // The factor tables of these kinds exist for every orientation, are complete unless aPartial, and still belong
  // to the collector plane's orientations: an orientation whose linear table stands more than half a degree off
  // the plane has its tables freed (the answer is then false).
  virtual bool CheckTablesOmbrage(TSceneTableKinds aKinds, bool aPartial) = 0;
  // Some table of these kinds was computed by an older program than this one.
  virtual bool ShdTableFromOldVersion(TSceneTableKinds aKinds) const = 0;
  // Frees the factor tables of every orientation (and their valid flags) so that the next run computes them again;
  // the significant objects go with them when aRAZOptimiz.
  virtual void RAZTablesOmbrage(bool /*aRAZOptimiz*/) {}
  // A change of geometry (a batch line's parameters) asks for the scene to be built again before it is used.
  virtual bool IsToBeRebuilt() const = 0;
  virtual bool HasLinearTable(int noOrient) const = 0;
  // The linear beam loss of orientation noOrient's table at a sun position (radians; azimuth from the equator).
  virtual double LinearLossTab(int noOrient, double hSolR, double azSolR) const = 0;
  // The shading dialog's two flags that the check sets: the button updating the variant's orientation, and the
  // choice of the backtracking correction.
  virtual void SetDialogFlags(bool aShowUpdateEnIncid, bool aShowBTCorr) = 0;
  // The scene's modification word: cleared whole, one bit set (8: its tables are to be computed), and its warning
  // and fatal-error states by a finding's severity.
  virtual void ResetSceneModif() = 0;
  virtual void SetSceneModifBit(int aBit) = 0;
  virtual void SetSceneEState(const tErrorRec& aRec) = 0;

  // ---- Geometry edited from the variant (each setter answers the fields' own error record) ----
  virtual bool SetFieldsTilt(double aTilt) = 0;
  virtual bool SetSceneAzimuth(double aAzimuth) = 0;
  virtual tErrorRec SetFieldsPitch(double aPitch) = 0;
  // aGCR in percent; 0 or less is refused with an error.
  virtual bool SetFieldsGCR(double aGCR) = 0;
  virtual tErrorRec SetFieldsWidth(double aWidth, bool aInactive) = 0;
  virtual tErrorRec SetFieldsLength(double aLength) = 0;
  // Every shed and dome field takes the pitch that gives this limit profile angle at its own tilt (radians).
  virtual void SetFieldsLimitAngle(double aLimitAngle) = 0;
  // The number of sheds of the first field (both halves of a dome): the parameter is unchanged for any other first
  // object or a count outside 1..32767.
  virtual tErrorRec SetNSheds(int /*aNSheds*/) { return tErrorRec{}; }
  // Every shed and dome field takes the tilt and the pitch that keeps its limit profile angle; an effective tilt
  // (over the rows' slope) below 1 degree is refused with an error, the field left as it was.
  virtual tErrorRec SetFieldsTiltKeepLimitAngle(double aTilt) = 0;
  // Groups the fields into orientations (clearAll: the stored numbers are found again).
  virtual void FindOrientInFields(bool clearAll) = 0;
  // The scene's orientations found again and written into the collector plane (a fixed plane, several
  // orientations, or the trackers' tracking); the plane is then defined. 0 once written (1: no plane).
  virtual int Transfer_To_EnIncidente(TPlanCapteurs& bPlane) = 0;
  // The collector plane's backtracking pitch, width and inactive bands taken from the scene's reference tracker;
  // 0 when the scene's trackers allow no backtracking or none could be chosen (the plane unchanged).
  virtual int SetBackTrackingParams(TPlanCapteurs& /*aPlane*/) { return 0; }
  // The mean pitch of orientation noOrient's rows and the verdict on its spread (option 1: the trackers' tolerance,
  // 2: the bifacial ground's); R = -1 and I = -1 when no field has a row of its kind behind it.
  virtual RealI GetPitch(int noOrient, int aOption) const = 0;
  // Tables of the fields of plane orientation aNoOrientPC (0: every field); a field 1 cm wide or long or less
  // holds none.
  virtual int NTablesOfPlaneOrient(int aNoOrientPC) const { return aNoOrientPC == 0 ? NTables() : 0; }
  // The axis azimuth of the scene's reference tracker field (the one the backtracking and the bifacial rows are
  // drawn from), radians; false when the scene has no tracker field.
  virtual bool TrackingRefAxisAzim(double& /*bAzim*/) const { return false; }
  // The azimuth offset (radians) of the scene's object number 1, when the simulation takes the linear shading from
  // the scene and its first PV field is a tracker field; false otherwise.
  virtual bool LinearTrackerAzimuth(double& /*bDAzimut*/) const { return false; }
  // The reference tracker field's plane (the one automatic backtracking follows): its pitch, width and inactive
  // bands; false when the scene has no such field or it holds no plane.
  virtual bool TrackingRefPlane(double& /*bPitch*/, double& /*bWidth*/, double& /*bBandTop*/,
                                double& /*bBandBottom*/) const {
    return false;
  }
  // The scene's objects changed: it is built again and its tables computed again before the next run.
  virtual void SetRebuildNeeded() = 0;
  virtual void SetSimulParEdited() = 0;
  // Visits the scene's tracker fields in list order; after each visit the field is built again and the scene
  // marked for a rebuild. Answers the number of fields visited: none for a scene without trackers.
  virtual int ForEachTracker(const std::function<void(TSceneTracker&)>& /*visit*/) { return 0; }

  // ---- The diffuse shading of trackers ----
  // The plane of a fixed tracker position's table (radians): that of the tracking plane the trackers stand in
  // there; Kept when the table was held from before rather than computed by this call.
  struct TTrackerDiffusePlane {
    double Tilt = 0, Azim = 0;
    bool Kept = false;
  };
  // Fixed tracker position aNoPosition (1 to 28), every tracker at rotation aPhi and tilt aTheta (radians), made
  // the table the diffuse integrals read: the scene's reduced copy around a central tracker, made on first need,
  // computes that position's linear table unless it holds one for these angles, telling aProgress (the fraction
  // of that table; an abort answer stops it, and no table is made). bPlane, when given, receives the table's
  // plane. False, and no table to read, for a scene without trackers or a position out of range.
  virtual bool SetTrackerDiffusePosition(int /*aNoPosition*/, double /*aPhi*/, double /*aTheta*/,
                                         const TProgressEvent& /*aProgress*/ = {},
                                         TTrackerDiffusePlane* /*bPlane*/ = nullptr) {
    return false;
  }
  virtual void ClearTrackerDiffusePosition() {}
  // The linear loss of that position's table for a sun direction (height, azimuth, radians); 0 without one.
  virtual double TrackerDiffuseLoss(double /*aHSolR*/, double /*aAzSolR*/) const { return 0.0; }

  // ---- The log ----
  // The scene's technical description, its blocks chosen by option bits (8 its orientations, 9 each field's);
  // empty for a scene that has none.
  virtual std::string SceneDisplayStr(int /*aOptions*/) const { return {}; }
};

}  // namespace tarvik
