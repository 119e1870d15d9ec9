#pragma once
// A row of identical PV tables one behind the other at a constant pitch: fixed sheds on flat or sloping ground, or,
// with the sun-shield kind, tables stacked up a facade. Each table has the shape of the table field; the shed field
// adds the step from one table to the next, the limit profile angle of its rows and its inverse, and which obstacle
// can shade which of its tables.

#include "base/objects/obj_pv.h"
#include "shading/objects/shd_field.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TShdShedField : public TShdTableField {
 public:
  explicit TShdShedField(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TShdShedField"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdShedField>(); }
  // From a shed field: the table's values and the three steps. From a plain table: a one-table shed field.
  void CopyInst(const TObjPV& source) override;
  // The table field's bits, then bit 9 for another pitch or pitch slope.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the table field's tags: "PitchNS", "PitchEW", "PitchSlope" (degrees).
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // The older untagged record: the table's, the table count from the element count, then the steps (before 6.3.3
  // with the table's sizes, the slope from 4.1.3 and the base slope from 3.4.2 among them).
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  // Sun shields: 1.5 m tables stacked 3 m apart up a wall.
  void InitSunShields();
  void ConstruitObjet3D() override;
  // Displacement of table n+1 from table 1 in the local frame.
  void PositionneShed(int nSheds, double& dx, double& dy, double& dz) const;
  // Elevation under which the rows shade each other (radians); 90 degrees for rows that touch or overlap.
  double AngProfilLim() const;
  // The pitch giving a limit profile angle, along the ground as PitchNS (horizontal on level ground); 0 where it
  // has no meaning.
  double Pitch_AngPrfLim(double angLim) const;
  // Rows of tables that follow one another east-west (PitchNS below a tenth of PitchEW): tables that would
  // overlap, with a 2 cm clearance, lose their side bands, or their length when the bands are too narrow; then
  // the field is built again.
  void CheckPitchsEW();
  // Refuses a pitch below the table width; within 0.01 m the pitch is unchanged.
  tErrorRec SetPitch(double pitch) override;
  // Whether table noSubObstacle of an obstacle can shade table noSubField of this field: 0 no, else bit 0 with the
  // sun in the east, bit 1 in the west.
  int CheckObjShading(int noSubField, int noSubObstacle, const TShdObject* obstacle) const override;
  // The plane through scene points 1, 2 and 3 of table aSsChamp (from 1); trackers make their own.
  void SetPlanChamp(int aSsChamp) override;
  // Whether table aSsObj (the whole object for 0 or less) lies at or below the plane, so that it cannot shade a
  // field in it: its four outer corners tested; a vertical plane answers false.
  bool IsBehind(const TPlan& plan, int aSsObj) const override;
  // The PV areas are the even elements, the frames the odd ones: option 0 blue and 0, 1 ColorSurf and dark
  // grey, 2 ColorBord, any other 0.
  uint32_t Color(int opt, int noObjet, int noElement) const override;
  // The table's width set; a table deeper than the pitch between rows (width x cos tilt) is reported
  // (efBTM_InvalidParameterValue), the width staying set.
  tErrorRec SetSensitiveHeight(double height, int noTable, double tol) override;
  int NSousObjets() const override { return NTablesInArray; }
  // Defined by modules: the modules' area over all the tables; else the tables' active rectangles.
  double SurfActive() const override;
  int NModInField() const override { return TShdTableField::NModInField() * NTablesInArray; }
  // The height of table 1's point (as a table's); with option bit 7 and a point bit, the rise of half the row
  // added, NTablesInArray x (z of table 2's corner 1 - z of table 1's) / 2, on sloping ground.
  double HeightGR(int option) const override;
  TRealI GetPitch(int option, double pitchLim) const override;

  double PitchNS = 5.0;
  double PitchEW = 0.0;
  double PitchSlope = 0.0;
};

}  // namespace tarvik
