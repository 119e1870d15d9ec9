#pragma once
// The module layout and the near-shading scene: the layout's tables built from the scene's PV tables (their size,
// links, orientation and module data, filled with modules), the construction checked against the scene and the
// array, and for one sun position the scene's shadows on the PV faces brought onto the tables in their own plane
// coordinates (single precision, pushed 1 mm beyond the table edges they run along), then onto the modules.
#include <string>

#include "geometry/polygons.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TErrorList;
class TShdObject;
class TShdScene;
struct TShadingFactorResult;

// Whether the scene's simulation takes the electrical shading from the module layout (its modes; the setter adds
// the linear shading that goes with it, or removes the layout's alone).
bool SceneSimulatesModLayout(const TShdScene& aScene);
void SetSceneSimulatesModLayout(TShdScene& bScene, bool aValue);

class TMLShdSceneLink final : public TMLSceneLink {
 public:
  explicit TMLShdSceneLink(TShdScene& aScene) : fScene(aScene) {}
  // Every PV table of the scene gets its layout table (created, or refreshed in place with its modules' strings
  // kept), tables of vanished scene tables are deleted, each table is filled with modules of its sub-array's
  // module; the layout's origin becomes so3DShadings.
  tErrorRec UpDateMLTablesFromShdScene(TModuleLayout& bLayout, const std::string& aCaller) override;
  // The tables of the field whose creation number is aNoCreated (all, or only table aNoShed brought within the
  // field's count), created or refreshed: links, orientation, size, reference corner, name and module data by the
  // field's kind (rows of tables, domes, rectangles, polygons, trackers turned a quarter when their axis runs
  // along the width, the two halves of a tracker with a central gap), each filled with modules. New tables go to
  // list position aInsert (from 1) when it lies inside the list, else to its end.
  tErrorRec UpdateMLTableFromShdScene(TModuleLayout& bLayout, int32_t aNoCreated, int32_t aNoShed, int32_t aInsert);
  // The layout's tables written back into one field (its module orientation, spacings and counts fixed, then the
  // sizes of its tables, a polygon's outline and modules); efMLT_MLTableFrom3DNotFound for a field without table.
  tErrorRec UpdateShdSceneFromMLTable(TModuleLayout& bLayout, TShdObject& bObject);
  tErrorRec UpdateShdSceneFromMLTables(TModuleLayout& bLayout) override;
  tErrorRec UpdateShdFieldFromMLTable(TMLTable& bTable) override;
  // The construction against the scene and the array, in groups chosen by the options (eoParam1 the scene,
  // eoParam2 the tables, eoParam3 the modules; eoInfo: eiMLC_ModuleLayoutReady when all is well); a check runs
  // only when aErrCodeBeg is below its code. The first finding, with its advice.
  tErrorRec VerifMLConstruction(TModuleLayout& bLayout, tErrOptions aOptions, TErrorCode aErrCodeBeg) override;
  // A new table's size from the scene's aNoChamp-th object (at most the count of PV fields): the larger and
  // smaller side of a table kind's table (its element count set to its table count), the first rectangle, or a
  // square of the polygon's active area in whole metres; another kind leaves the size.
  bool SizeTableFromField(TMLTable& bTable, int32_t aNoChamp, tObjPVType& aKind) override;
  // Among the sub-arrays of the table's field orientation (or mixed ones whose second orientation it is): the
  // first whose module size matches the field's, replaced by a later one matching size and model; else the first
  // whose modules fill the field whole (the table then takes the field's module orientation); else the array's
  // sub-array of that orientation.
  int32_t GetNoSubArrayIdParent(TMLTable& bTable) override;
  // The own table of the table's polygonal field (MLTableP); none for another kind of field.
  const TMLTable* FieldOwnMLTable(const TMLTable& aTable) const override;
  TObjPV* FieldByCreated(int32_t aNoCreated) const override;
  // The layout's tables against the scene's: their counts, their sizes (within the hidden parameter's tolerance)
  // and the scene tables without a layout table, which aCreateTable creates.
  tErrorRec VerifAll3DTables_Attributed(TModuleLayout& bLayout, bool aCreateTable);
  // Layout tables whose scene table is gone; aRemoveSubF deletes them.
  tErrorRec VerifAllSubFields_Attributed(TModuleLayout& bLayout, bool aRemoveSubF);
  // A table's size against its scene table within 0.02 m (eoFinal: the table changed, the scene should follow).
  tErrorRec VerifMLTableMatch3DTable(const TMLTable& aTable, tErrOptions aOptions) const;
  tErrorRec VerifMLTableMatch3DTables(TModuleLayout& bLayout, tErrOptions aOptions, TErrorList* bErrorList);

 private:
  TShdScene& fScene;
};

// The shadows of the scene's last sun position on the PV faces onto the tables (the faces' 3D shades made
// first): each table's Shades in its plane coordinates, and the scene's bottom cell mean (BottomCellWidthAver, set
// by SetBottomCellAver) for its thin-strip rule; the last error met (a PV face without table, a shade beyond its
// table by more than 0.05 m). Without error every table and the layout are at mlShd3DCalculated. The layout's
// shade operations that read the scene are functions of this layer taking the layout: the layout lies below the
// scene objects and cannot reach them itself.
tErrorRec SetShadesFrom3DScene(TModuleLayout& bLayout, TShdScene& bScene);
// The shades of one sun position (height and azimuth, radians) from the scene onto the modules, the scene's
// projection computed for it; the layout's plane values keep the sun. Returns the shaded module area, m².
double SetShadesToModulesGlob(TModuleLayout& bLayout, TShdScene& bScene, double aHSol, double aAzSol);

// The shades of a computed sun position (a result holding its fields' shades) onto the modules: nothing, and 0,
// without result or before the layout's strings are defined. The result's shades are put back on the scene's
// faces, brought onto the tables and the modules; the layout's module areas per orientation are kept. Returns
// the shaded fraction of the modules' area of orientation aNoOrient (0 all), 0 for an area of 1 m² or less.
double SetShadesToModulesGlob(TModuleLayout& bLayout, TShdScene& bScene, int32_t aNoOrient,
                              const TShadingFactorResult* aResult);
// The electrical shading of a sun position whose shades the modules hold: the layout takes the result's plane
// values, every input whose orientation faces the sun is computed, and the result receives the inputs' powers
// per orientation (index 0 their sum) and the linear and electrical factors; the tables and the layout reach
// mlShdCalculated. The first error of the inputs.
tErrorRec ComputesElecShadingFactor(TModuleLayout& bLayout, TShadingFactorResult* bResult);

// Repeated consecutive vertices (within 1 mm in x and y) removed, the wrap-around pair included.
void CleanIdenticalPoints(TPoly2D& bShade);
// Vertices along the table's edges and inside straight runs removed.
void CleanExtraEdgePoints(TPoly2D& bShade, double aTableWidth, double aTableHeight);

}  // namespace tarvik
