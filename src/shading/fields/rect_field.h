#pragma once
// A PV field of flat rectangles of modules lying in one tilted plane, each rectangle one table of the field: its
// own PV face, its modules counted and laid out, its size snapped to whole modules on demand.

#include <cstdint>
#include <vector>

#include "shading/objects/shd_field.h"

namespace tarvik {

class TShdRectField : public TShdField {
 public:
  // One rectangle of 10 m x 5 m at the origin, tilted 30 degrees.
  explicit TShdRectField(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TShdRectField"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdRectField>(); }
  // From a rectangular field only (anything else copies nothing).
  void CopyInst(const TObjPV& source) override;
  // 1 for another kind; the field's bits, then 8 for another count, per rectangle 9 length, 10 width, 11 and 12
  // its reference point, and 13 for another origin type.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the field's tags: "LongA", "LargA", "XOrig", "YOrig" (NElements values each) and "TypeOrigine".
  void SetTagList(int options) override;
  // The stored arrays are brought to the stored count (a rectangle of no size, or of a size that is not a number,
  // builds no face and is reported), then the fit to modules (options 7) and the faces.
  tErrorRec Read(TDOSStr& stream) override;
  // The older untagged record: the shading object's, then a text line holding TypeOrigine and the arrays LongA,
  // LargA, XOrig and YOrig of NElements reals each.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  void ConstruitObjet3D() override;
  uint32_t Color(int opt, int noObjet, int noElement) const override;
  double HeightGR(int option) const override;

  // Rectangles 1 to n: all fit (options 0 to 2 chosen on the first one only); noTable > 0 tests that rectangle.
  bool CheckDefByModules(int option, int noTable, double tol) override;
  int NModInField() const override;
  double GetSensitiveLength(int noTable) const override;
  double GetSensitiveHeight(int noTable) const override;
  // Stored when 1 <= noTable <= the rectangles held and it differs by tol or more.
  tErrorRec SetSensitiveLength(double length, int noTable, double tol) override;
  tErrorRec SetSensitiveHeight(double height, int noTable, double tol) override;
  double SurfActive() const override;
  // The plane through the field's first three scene vertices.
  void SetPlanChamp(int aSsChamp) override;
  // Rectangle by rectangle, row by row from the lowest edge, in the field's local frame.
  std::vector<TModuleQuad> GetModules() const override;
  // noTable <= 0: every rectangle to its fitting modules (the edited one to NModInLength x NModInHeight); else
  // that rectangle to NModInLength x NModInHeight.
  void AdjustToModules(int noTable) override;

  // The number of rectangles: a decrease hides rectangles that a later increase finds again; a rectangle beyond the
  // former reserve that has no size is made from its predecessor, one metre further along and beyond it.
  void SetRectangles(int16_t count);
  void DeleteRectangle(int16_t noRect);
  // XOPtsOmbre, YOPtsOmbre: the offsets of rectangle 1's lower-left corner from its reference point.
  void SetOrigine2D();
  // The modules of the identified module (PVModuleF) that fit the edited rectangle (NoRectEdited) along, across
  // and in all in an orientation, the rectangle allowed 0.01 m more; 0 without it or for an undefined orientation.
  int NModulesInLengthOld(tModuleOrient aModOrient) const;
  int NModulesInWidthOld(tModuleOrient aModOrient) const;
  int NModulesInTable(tModuleOrient aModOrient) const;
  // Portrait when the edited rectangle holds strictly more of them than in landscape; it changes nothing.
  tModuleOrient SetBestOrient() const;
  // The comment, the number of rectangles and a line per rectangle (reference point and size, aNDec decimals).
  // The object's own DisplayStr describes its geometry.
  std::string DisplayRectanglesStr(int aNDec) const;
  // The offsets (dx, dy) of a rectangle's lower-left corner from its reference point by TypeOrigine.
  void OriginOffsets(double length, double width, double& dx, double& dy) const;

  std::vector<double> LongA, LargA, XOrig, YOrig;  // metres, one entry per rectangle (may hold more)
  uint8_t TypeOrigine = 1;
  int32_t NoRectEdited = 1;
};

}  // namespace tarvik
