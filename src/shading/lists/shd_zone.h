#pragma once
// Zones of tables: an area of the ground drawn by the user as a polygon, which the scene fills with rows of tables or
// trackers. The zone keeps the filling's parameters (row azimuth, pitch, spacing, alignment, automatic tilt and
// length, a sample table), the rows it produced and, as a group, the tables placed in it. A zone flagged as a mask is
// an exclusion area: ApplyMasks subtracts every mask from the outline, keeping the holes it cuts as holes.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "shading/lists/shd_object_group.h"
#include "shading/objects/shd_field.h"
#include "util/tags/tagged_object.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

// One row of tables of a zone.
class TShdZoneRow : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TShdZoneRow"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdZoneRow>(); }
  // "XY", "TableBaseY", "TablesSpacing", "Columns", then the end line "End of TShdZoneRow".
  void SetTagList(int options) override;
  // Tags when embedded in a zone's list (indented), the older untagged form otherwise.
  tErrorRec Read(TDOSStr& stream) override;
  // The older untagged form: X, Y, TableBaseY, TablesSpacing reals, the column count, then (column, creation
  // number) pairs of integers. False for a count the stream cannot hold or a short stream.
  bool ReadLegacy(TDOSStr& stream);
  void CopyInst(const TShdZoneRow& source);
  bool operator==(const TShdZoneRow& o) const;

  double XY[2] = {0.0, 0.0};  // the row's reference point, metres
  double TableBaseY = 0.0;
  double TablesSpacing = 0.0;
  std::map<int32_t, int32_t> Columns;  // column in the row -> creation number of its table
};

// Registers the row as the element of the zones' "Rows" lists (done by the area's class registration).
void RegisterZoneRowElement();
// Registers the zone and the group as the elements of a scene's lists of zones and of groups, each made with the
// scene as its parent (done by the area's class registration).
void RegisterZoneAndGroupElements();

class TShdZone : public TShdObjectGroup {
 public:
  explicit TShdZone(TObjPV* aParentObj = nullptr, int aNum = 0);
  // Tells OnDelete, then every table leaves the zone (and its row).
  ~TShdZone() override;
  std::string_view ClassName() const override { return "TShdZone"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdZone>(); }

  void SetTagList(int options) override;
  // The group's reading; the azimuth then comes back into -180..180 degrees.
  tErrorRec Read(TDOSStr& S) override;
  // The older untagged form, after the group's record: type, number, azimuth and the sample table's tilt in whole
  // degrees, its width and length, pitch, spacing, outline, alignment, automatic tilt, then the rows.
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  // The file holds the azimuth in 0..360 degrees.
  int Write(TDOSStr& S) override;
  void CopyInst(const TObjPV& source) override;
  // The group's bits, then bits 8 to 10 for the zone's own figures and its sample table: compared by content like
  // every stored object, or two zones of other outlines or tables would answer equal.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  std::string GetIconName() const override;

  TShdObject* GetFirstObject() const;
  TShdFieldArray Fields() const;
  // FinalShape: the outline less every other zone of aExclusions (holes stay holes: an outer contour and its holes
  // run opposite ways, as the clipping gives them); FinalShapeTess: those polygons triangulated, holes left open.
  void ApplyMasks(const std::vector<const TShdZone*>& aExclusions);
  // The table also leaves the first row that holds it.
  void RemoveObject(int32_t aNoObjCreated, bool aDelGroupInObj) override;
  // Outline edits; an index outside the outline changes nothing (false). The editor's corner tool keeps the index
  // of the corner it drags while the outline may change under it (undo, a corner deleted): an index out of date
  // must not stop the editor.
  bool DragVertexTo(int AIndex, double X, double Y);
  bool InsertVertexAt(TVector3f AVertex, int AIndex);
  bool DeleteVertex(int AIndex);
  void Translate(TVector3f AVector);
  // Turns the outline about Z by AAngle times the sign of the scene's latitude.
  void Rotate(double AAngle);
  void StructureChanged();
  void FreeRows() { Rows.clear(); }
  TShdZoneRow* Row(int index) const;

  uint8_t ZoneType = 0;  // 0 polygon, 1 rectangle, 2 free-hand
  TVertexArray Poly;
  std::vector<TVertexArray> FinalShape;
  std::vector<TVertexArray> FinalShapeTess;
  int32_t Num = 0;
  double Azimut = 0.0;  // degrees, -180..180 in memory
  double Pitch = 2.2;
  double TablesSpacing = 0.2;
  uint8_t AlignModules = 2;
  bool AutoTilt = false;
  bool AutoLength = false;
  double GroundMargin = 0.05;
  TOwnedObjList<TTaggedObject> Rows;  // of TShdZoneRow
  std::unique_ptr<TShdTableField> SampleField;
  bool FilledWithAutoLength = false;
  bool IsTracking = false;
  bool IsMask = false;
  std::vector<std::function<void(TShdZone&)>> OnStructureChange;
  std::vector<std::function<void(TShdZone&)>> OnDelete;
};

}  // namespace tarvik
