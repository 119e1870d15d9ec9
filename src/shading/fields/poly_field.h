#pragma once
// A PV field whose active area is a flat polygon of any shape in a tilted plane, filled with modules on a regular
// grid clipped by the polygon (row by row, each row shifted sideways by RowPadding). The modules are those of a
// module-layout table the field owns (MLTableP): cells of the field's own grid, which the user may add or remove
// one by one, and which the variant's layout may write back where its own table has them.
//
// Stored form: the field's tags, then "CellMargin", "RowPadding", "Sommets2D" and the module list "ModuleList"
// (one line per module: number, row, column, string and its origin in the field's plane, in the longer module
// line that every reader of module lists takes; the short "No,Lig,Col,String," lines of other writers read too,
// their origins then from their grid places). The older untagged record follows the shading object's with the
// polygon and, after 6.1.7, the margin, the padding and the modules' own records.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/polygons.h"
#include "project/modulelayout/ml_table.h"
#include "shading/objects/shd_field.h"

namespace tarvik {

class TShdPolyField : public TShdField {
 public:
  explicit TShdPolyField(TObjPV* parent = nullptr);
  ~TShdPolyField() override;
  std::string_view ClassName() const override { return "TShdPolyField"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdPolyField>(); }
  // From a polygonal field only (anything else copies nothing): the polygon, margins and the table with its
  // modules.
  void CopyInst(const TObjPV& source) override;
  // 1 for another kind; the field's bits, then 8 another margin or padding, 9 other modules (count, place, origin,
  // string or suppressed flag), 10 another polygon, and the table's own bits 16 to 31.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the field's tags: "CellMargin", "RowPadding" (when not 0), "Sommets2D" (when it has a vertex) and
  // "ModuleList" (when it has a module).
  void SetTagList(int options) override;
  // Either form; the stored modules stay as they were (no refill), their table takes the field's grid.
  tErrorRec Read(TDOSStr& stream) override;
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // One PV face through the polygon's vertices (none below 3), tilted as the field.
  void ConstruitObjet3D() override;
  uint32_t Color(int opt, int noObjet, int noElement) const override;
  bool SetPlanarOutline(const TPoly2D& outline) override;

  // The modules in use (suppressed ones left out).
  int NModInField() const override { return MLTableP->NModulesDef(); }
  // The polygon's bounding box, whatever the table asked.
  double GetSensitiveLength(int /*noTable*/) const override { return XRight() - XLeft(); }
  double GetSensitiveHeight(int /*noTable*/) const override { return YTop() - YBottom(); }
  // The partitions count over the polygon's extents, not along the PV face's first edge.
  bool PartitionsFromOutline() const override { return true; }
  double SurfActive() const override;
  // The plane through the first three consecutive scene vertices that are not aligned; reset when none are.
  void SetPlanChamp(int aSsChamp) override;
  // The rectangles of the modules in use in the field's local frame (turned as its face); none without a module
  // size.
  std::vector<TModuleQuad> GetModules() const override;
  // The polygon made the envelope of the modules (sorted first, a doubled place dropped); nothing without modules
  // or module size.
  void AdjustToModules(int noTable) override;
  double XLeft() const;
  double XRight() const;
  double YBottom() const;
  double YTop() const;

  // The modules replaced by the cells of the grid that lie at x >= 0, y >= 0 with their four corners inside the
  // polygon (within 0.005 m); none without module text, orientation or size.
  void FillWithModules();
  void FreeModules() { MLTableP->Modules.clear(); }
  // Every module's origin taken again from its grid place after a change of module, orientation or spacing.
  void RebuildModules();
  // The table's modules (the field owns them through its table).
  std::vector<std::unique_ptr<TModule>>& ModulesList() { return MLTableP->Modules; }
  const std::vector<std::unique_ptr<TModule>>& ModulesList() const { return MLTableP->Modules; }
  // A module at a grid place (row and column as the field numbers them), its origin from that place.
  TModule& AddModule(int32_t aNoModLig, int32_t aNoModCol);
  // The table given the field's module size, orientation, spacings and row padding.
  void SyncModuleTable();
  // Whether a point of the plane is on a module or on one of the four cells beside one.
  bool IsVertexAdjacentToPolyModules(TVector3f vertex) const;
  // Module extent along x and y for the field's orientation (0 when undefined).
  double ModuleCellWidth() const;
  double ModuleCellHeight() const;

  TPoly2D Sommets2D;
  double CellMargin = 0.15;
  double RowPadding = 0.0;
  // Never null: created with the field, replaced only by a copy of another field's.
  std::unique_ptr<TMLTable> MLTableP;

 private:
  // The module lines of "ModuleList" while the field is written or read.
  std::vector<std::unique_ptr<TTaggedObject>> fModuleLines;
};

}  // namespace tarvik
