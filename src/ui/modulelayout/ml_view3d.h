#pragma once
// What the module layout editor asks of the 3D view of its layout, and what the view tells it back: the one
// window the editor may open beside it on the variant's scene. The editor knows the view only through this; the
// 3D editor provides the real one, the tests a double. Without a maker the editor's button to open it is disabled.
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace tarvik {
class TShdScene;
struct TShadingFactorResult;
}  // namespace tarvik

namespace tarvik::ui {

class TMLView3D {
 public:
  virtual ~TMLView3D() = default;
  virtual bool IsShown() const = 0;
  virtual void ShowView(bool aShow) = 0;
  // The face of one table: its field (NoField3D) and the face's index in it.
  virtual void SelectPVFace(int32_t aNoField3D, int32_t aFaceIndex) = 0;
  // The shades of a computed step put on the scene's faces.
  virtual void ApplyShades(const TShadingFactorResult* aResult) = 0;
  // The modules, their strings and shades drawn again from the layout.
  virtual void UpdateModulesFromModuleLayout() = 0;
  // The modules drawn in their strings' colours; offered once the strings are defined.
  virtual void ShowModulesStrings(bool aEnabled) = 0;
  // Told by the view when the user selects a PV face: its field's creation number, the face's index among the
  // field's PV elements (from 1) and whether the field is a tracker with a central gap (two faces per tracker).
  std::function<void(int32_t aNoObjCreated, int32_t aElement, bool aTwoFacedTracker)> OnFaceSelected;
};

// Makes the view on the scene, owned by the editor; placed beside aEditor.
using TMLView3DMaker = std::function<std::unique_ptr<TMLView3D>(QWidget& aEditor, TShdScene& aScene)>;

// The index of a table's face in its field: its shed, or for a tracker's two faces 2 x shed - 1 and 2 x shed.
int32_t MLFaceIndexOfTable(int32_t aNoShed3D, int32_t aNoTrackerFace);
// The shed and tracker face (0: none) of a field's PV element chosen in the view.
struct TMLFaceOfTable {
  int32_t NoShed = 0;
  int32_t TrackerFace = 0;
};
TMLFaceOfTable MLTableOfFace(int32_t aElement, bool aTwoFacedTracker);

}  // namespace tarvik::ui
