#pragma once
// A PV field whose active area is a flat polygon of any shape in a tilted plane, filled with modules on a regular
// grid clipped by the polygon (row by row, each row shifted sideways by RowPadding). The modules are cells of the
// field's own grid; the user may add or remove single cells.

#include <cstdint>
#include <vector>

#include "geometry/polygons.h"
#include "shading/objects/shd_field.h"

namespace tarvik {

// One module of a polygonal field: its lower-left corner in the field's plane and its grid column and row (from
// 1, counted from the grid's origin, so that 0 or negative numbers occur).
struct TPolyModule {
  double OrigX = 0.0, OrigY = 0.0;
  int32_t NoModCol = 0, NoModLig = 0;
  bool operator==(const TPolyModule&) const = default;
};

class TShdPolyField : public TShdField {
 public:
  explicit TShdPolyField(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TShdPolyField"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdPolyField>(); }
  // From a polygonal field only (anything else copies nothing): the polygon, margins and modules.
  void CopyInst(const TObjPV& source) override;
  // 1 for another kind; the field's bits, then 8 another margin or padding, 9 other modules, 10 another polygon.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the field's tags: "CellMargin", "RowPadding" (when not 0) and "Sommets2D" (when it has a vertex).
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // One PV face through the polygon's vertices (none below 3), tilted as the field.
  void ConstruitObjet3D() override;
  uint32_t Color(int opt, int noObjet, int noElement) const override;
  bool SetPlanarOutline(const TPoly2D& outline) override;

  int NModInField() const override { return int(Modules.size()); }
  // The polygon's bounding box, whatever the table asked.
  double GetSensitiveLength(int /*noTable*/) const override { return XRight() - XLeft(); }
  double GetSensitiveHeight(int /*noTable*/) const override { return YTop() - YBottom(); }
  double SurfActive() const override;
  // The plane through the first three consecutive scene vertices that are not aligned; reset when none are.
  void SetPlanChamp(int aSsChamp) override;
  // The modules' rectangles in the field's local frame (turned as its face).
  std::vector<TModuleQuad> GetModules() const override;
  double XLeft() const;
  double XRight() const;
  double YBottom() const;
  double YTop() const;

  // The modules replaced by the cells of the grid that lie at x >= 0, y >= 0 with their four corners inside the
  // polygon (within 0.005 m); none without module text, orientation or size.
  void FillWithModules();
  void FreeModules() { Modules.clear(); }
  // Whether a point of the plane is on a module or on one of the four cells beside one.
  bool IsVertexAdjacentToPolyModules(TVector3f vertex) const;
  // Module extent along x and y for the field's orientation (0 when undefined).
  double ModuleCellWidth() const;
  double ModuleCellHeight() const;

  TPoly2D Sommets2D;
  double CellMargin = 0.15;
  double RowPadding = 0.0;
  std::vector<TPolyModule> Modules;
};

}  // namespace tarvik
