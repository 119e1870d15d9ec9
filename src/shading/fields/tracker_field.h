#pragma once
// A row of identical tracker tables (TShdTrackerField, kind pvShdArrayTracking): a shed field whose tables follow the
// sun. Each field owns its tracking plane PlanSuiv (a collector plane holding the kind of tracker, its axis, limits,
// backtracking and the current tracking angles). The field keeps the row's geometry and the angles that position it
// for one sun position or one demanded rotation, builds its tables in that position, and answers what backtracking
// and the scene's checks ask of a row: its width across the axis, its pitch and its ground coverage.
//
// Kinds (PlanSuiv.FieldType): 5 horizontal N-S axis and 6 tilted axis (axis along the table width, rows side by side
// at PitchEW), 7 horizontal E-W axis (axis along the length, rows one behind the other at PitchNS), 8 vertical axis,
// 9 sun shields, 10 two axes, 11 and 12 frame trackers. Angles in radians, lengths in metres.

#include <array>
#include <memory>
#include <string>

#include "geometry/plane.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_geometry.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TShdElemObject;

// Calcul bits of a tracker field.
inline constexpr int kTrkConcentrationBit = 9;
inline constexpr int kTrkBacktrackingBit = 10;
inline constexpr int kTrkAxisInObjectBit = 11;
inline constexpr int kTrkAxisInSceneBit = 12;
inline constexpr int kTrkUsesFrameBit = 13;
inline constexpr int kTrkFromArrayBit = 25;
// Modification bit of a tracker created here (not read from an untagged file).
inline constexpr int kTrkModifCreated = 8;
// Set by the tracker dialog when its tracking definition is to be given to every tracker of the scene.
inline constexpr int kTrkModifGiveToAll = 7;

class TShdTrackerField : public TShdShedField {
 public:
  // A two-axis row whose tracking plane follows the site of the project of the scene's variant, else the open
  // project's (a copy; none while the latitude is unknown: the row then takes its scene's hemisphere).
  explicit TShdTrackerField(TObjPV* parent = nullptr);
  ~TShdTrackerField() override;
  std::string_view ClassName() const override { return "TShdTrackerField"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdTrackerField>(); }

  // Sizes, pitch and frame of the current kind.
  void SetDefaultValues();
  // From another tracker field: the shed field's values, the tracking state and a copy of its tracking plane.
  void CopyInst(const TObjPV& source) override;
  void CopyTrackingData(const TShdTrackerField& source);
  // The shed field's bits, then bit 10 (vertical axis position), 11 (frame), 12 (tracking plane).
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the shed field's tags: "AxisOrig", "AxisPosX", "AxisPosY", the frame's four for the frame kinds (all when
  // option bit 0 is set), "PlanSuiv" (the tracking plane embedded).
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;
  // The older untagged record: the shed field's, the vertical axis and frame figures (six reals from 4.2.2 on), the
  // table count from the element count (three a table; two before 4.1.3), then the tracking plane's own record.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  // ---- What the field base asks ----
  TFieldType FieldType() const override { return PlanSuiv ? PlanSuiv->FieldType : ftFixedPlane; }
  const TPlanCapteurs* TrackingPlane() const override { return PlanSuiv.get(); }
  TPlanCapteurs* MutableTrackingPlane() { return PlanSuiv.get(); }
  bool UsesBacktracking() const override { return PlanSuiv && PlanSuiv->IsBacktracking(); }
  // A tracker belongs to no fixed orientation of the scene, nor of the system (its tracking orientation is the
  // scene's, GetNoOrientShd).
  int GetNoOrient() const override { return 0; }
  int GetNoOrientInSystem() const override { return 0; }
  // The tracking plane's tilt and azimuth for a sun position; the plane is left as it was.
  double InclPlan(double aHSolR, double aAzSolR) const override;
  double AzimPlan(double aHSolR, double aAzSolR) const override;
  // Length along the axis and height across it (the axis along the table's width for kinds 5, 6 and 12); the height
  // without the central gap.
  double GetSensitiveLength(int noTable) const override;
  double GetSensitiveHeight(int noTable) const override;
  tErrorRec SetSensitiveLength(double length, int noTable, double tol) override;
  tErrorRec SetSensitiveHeight(double height, int noTable, double tol) override;
  // Partitions across and along a table for a partition size (per half of the table with a central gap); not a
  // number for a size of 1e-9 m or less, the setters then change nothing.
  double GetNTablesInPartitionXFor(double dxStrMod) const override;
  double GetNTablesInPartitionYFor(double dyStrMod) const override;
  void SetNTablesInPartitionX(double nStrModX) override;
  void SetNTablesInPartitionY(double nStrModY) override;
  // Inactive bands seen from the axis (0 without a tracking plane or for a kind that is no tracker).
  double GetInactiveLeft() const override;
  double GetInactiveBottom() const override;
  double GetInactiveRight() const override;
  double GetInactiveUp() const override;
  double SurfActive() const override;
  // Option bit 0: the pitch between the row's own trackers; else the distance to the neighbouring row (bit 2 beyond
  // the last table, bit 3 before the first). A kind whose neighbouring row is not measured (two-axis and frame
  // trackers) answers -9999 after a developer's warning, given once per kind in the run.
  TRealI GetPitch(int option, double pitchLim) const override;
  // The warnings of GetPitch given again from now on (tests).
  static void ForgetPitchWarnings();
  TRealI GetExternalPitch(int option, double pitchLim) const override;
  // The pitch between the row's trackers (PitchEW side by side, PitchNS one behind the other); a pitch below the
  // width across the axis, or no number, is refused with efBTM_InvalidParameterValue and nothing changes.
  tErrorRec SetPitch(double pitch) override;
  // Scene position of point noPoint of table noTable (from 1; NVerticesByTable points a table: the axis ends 9 and
  // 10, the central gap's corners 11 to 14); zero outside.
  TVector3f GetTableCoord(int noTable, int noPoint, bool revert = false) const override;
  // The plane of table 1 as built. In debug mode the azimuth logs the table's normal, the hemisphere and itself.
  double PlaneTilt() const override;
  double PlaneAzim() const override;
  bool GetPartitionDirection() const override;
  // Height of the axis of a N-S, tilted or E-W row (point 9 of table 1, point 10 with option bit 8; with bit 7
  // the rise to the middle of the row on sloping ground); 0 for the other kinds and without axis points.
  double HeightGR(int option) const override;
  // Alternate tables in two colours: black and blue (opt 0), dark grey and light blue otherwise.
  uint32_t Color(int opt, int noObjet, int noElement) const override;

  // ---- Geometry (tracker_field_geometry.cpp) ----
  // The row's figures for the plain geometry functions, and the tracking angles.
  TTrackerShape Shape() const;
  TTrackerAngles Angles() const;
  int NVerticesByTable() const { return TrackerNVerticesByTable(Shape(), -1); }
  bool IsCentralGapAllowed(int nNod) const { return TrackerIsCentralGapAllowed(Shape(), nNod); }
  bool IsCentralGapDefined(int nNod) const { return TrackerIsCentralGapDefined(Shape(), nNod); }
  // A table that holds whole modules only without the central gap loses the gap: the check is made again with the
  // tracking plane's gap at 0, and the gap is put back when it still does not fit. The variant's collector plane is
  // left as the user set it; the scene's checks tell the two apart.
  bool RetryFitWithoutGap(int option, int noTable, double tol) override;
  // Rebuilds the row in its current tracking position.
  void ConstruitObjet3D() override;
  // The tracking angles for the sun (HSuiv above 0.1 degree), for demanded angles (HSuiv below 0) or at rest.
  void SetOrientationsPlanSuiv();
  void Coord2DToSuiv(TVector3f& vertex, int noShed) const;
  // The inverse, in double precision: a point of table noShed in the tracking position back into the flat layout
  // (with backToShed into its own table's place, otherwise relative to table 1). The vertical axis turns back about
  // the pivot Coord2DToSuiv turned it about. Nothing without a tracking plane.
  void CoordSuivTo2D(TPoint3D& p, int noShed, bool backToShed) const;
  // The row at demanded angles (rotation phi, tilt theta), rebuilt.
  void SetPlanSuiv(double phi, double theta);
  // The row following the sun at (height, azimuth), rebuilt.
  void SetSunPosition(double hSol, double azSol);
  // The rest position, rebuilt.
  void RAZOrientation();
  // A one-table tracker equal to table noTracker (from 1) of this row, owned by parent; with active false its table
  // is all inactive band. Null for a table out of range.
  std::unique_ptr<TShdTrackerField> CreateTrackerFromArray(TObjPV* parent, int noTracker, bool active) const;
  // Takes place, size and orientation from a fixed field (a table field, table aNum of a shed or dome row, rectangle
  // aNum of a rectangular field), the tracker's kind already set on PlanSuiv; false for a kind it cannot build (any
  // kind goes for a rectangle).
  bool BuildFromFixedPlane(const TShdField& aField, int aNum, bool selectClosestAxis) override;
  // The tracking of an imported PV object: its kind, azimuth and tilt limits (radians) on PlanSuiv, its module
  // spacings, every pitch 0; false (nothing changed) for a kind that is no tracking kind.
  bool TakeImportedTracking(TFieldType fieldType, double azimMin, double azimMax, double inclMin, double inclMax,
                            double modSpacingX, double modSpacingY) override;

  // ---- Backtracking geometry ----
  // Pitch between trackers, active width across the axis and the bands on its two sides (0 for no tracker kind).
  double PitchBT() const;
  double LargBT() const;
  double Cadre1BT() const;
  double Cadre2BT() const;
  // Outer width of one table across the axis (bands and central gap included); the active width (gap included).
  double GetTableWidthForBT() const;
  double GetSensitiveWidthForBT() const;
  // The pitch backtracking uses, with the bits of where it comes from (0 own pitch; 2 the row beyond, 3 the row
  // before; 7, 8 such a row closer than the own pitch); -9999 for a kind without backtracking.
  TRealI GetPitchForBT() const;
  // Width over pitch (0 for a pitch of 0.01 m or less) and its inverse (infinity for a width of 0.01 m or less).
  double GetGCRForBT() const;
  double GetInverseGCRForBT() const;
  // The field's tracking state into its plane, and, with a variant's collector plane, that plane's axis, limits
  // and backtracking settings.
  void BackTracking_TransferTo_PlanSuiv(const TPlanCapteurs* variantPlane, bool updateFromVariant);
  void BackTracking_TransferFrom_PlanSuiv();
  // A N-S row whose axis azimuth lies beyond 90 degrees is described from its other end; true when it changed.
  bool EnsureAxisAzimut_BTW_PiSur2();
  // The plane of table noTable (from 1; 0 counts as 1) as built, for the tests of which obstacles can shade it; reset
  // when its points define no plane.
  void SetPlanChamp(int noTable) override;
  // Whether table noSubObstacle of an obstacle can shade table noSubField of this row: 0 no, bit 0 with the sun in
  // the east, bit 1 in the west.
  int CheckObjShading(int noSubField, int noSubObstacle, const TShdObject* obstacle) const override;

  // ---- Diagnostics (tracker_field_display.cpp) ----
  // The field's text (bits 0 to 7), then bit 8 the kind and the tracking angles asked and obtained with the plane's
  // axis and limits, bit 9 the axis azimuth as built, bit 10 the tracking parameters, bit 11 the results with the
  // incidence of the followed sun.
  std::string DisplayStr(int aOption, int aNoVBeg = 0, int aNoVEnd = 0, int aNoVSp = 0) const override;
  // The construction in up to three test positions (bit 0 a demanded rotation of 60 degrees, bit 1 the evening sun
  // 30 degrees high, bit 2 the same rotation on a row turned 10 degrees), logged and answered; the field is put
  // back as it was.
  std::string TestConstruitObjet3D(int aOptions);

  // The pivot of the vertical axis in the local frame, c the cosine of the tables' tilt; shifted: the row's
  // tables turn about one common pivot (axis in the object or in the scene), not each about its own.
  TVector3f VertAxisPivot(double c, bool& shifted) const;
  bool IsAxisInObject() const { return (Calcul >> kTrkAxisInObjectBit) & 1u; }
  bool IsAxisInScene() const { return (Calcul >> kTrkAxisInSceneBit) & 1u; }
  bool UsesFrame() const { return (Calcul >> kTrkUsesFrameBit) & 1u; }
  void SetAxisInObject(bool enable) { SetCalculBit(kTrkAxisInObjectBit, enable); }
  void SetAxisInScene(bool enable) { SetCalculBit(kTrkAxisInSceneBit, enable); }

  double HSuiv = -0.01745329;  // followed sun height; below 0 the demanded angles, near 0 the rest position
  double AzSuiv = 0;
  double PhiSuiv = 0;   // demanded rotation
  double TiltSuiv = 0;  // demanded tilt
  double InclPlanSuiv = 0, AzimPlanSuiv = 0, PhiPlanSuiv = 0;  // resulting position, tracker's own frame
  uint8_t AxisOrig = 2;
  double AxisPosX = 0, AxisPosY = 0;
  double FrameLarg = 5.5, FrameLong = 22, FrameThick = 0.1, PitchDeb = 0.5;
  bool Concentration = false;
  std::unique_ptr<TPlanCapteurs> PlanSuiv;
  // The four bars of a frame tracker while its construction builds them (left, right, then the two across), as
  // boxes whose faces are copied into the field; none afterwards. A copy of a field that still holds them as
  // separate objects (UsesFrame) takes copies of its own.
  std::array<std::unique_ptr<TShdElemObject>, 4> Frame;
  // The tables, and the frame bars of a field that holds them as separate objects.
  int NSousObjets() const override;

 private:
  // The inactive band of one side of the frame (0 left, 1 bottom, 2 right, 3 up) for the kind.
  double InactiveBand(int aSide) const;
  // The four bars of a frame tracker's frame, in their place (Frame): boxes whose faces are copied in as the
  // field's, then freed.
  void AddFrameBars();
  void SetCalculBit(int bit, bool on) {
    if (on) Calcul |= 1u << bit;
    else Calcul &= ~(1u << bit);
  }
};

// Registers the tracker field with the object factory.
void RegisterTrackerFieldClass();

}  // namespace tarvik
