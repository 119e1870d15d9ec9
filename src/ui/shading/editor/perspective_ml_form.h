#pragma once
// The module layout's 3D view: the variant's scene with its modules and strings in a free window beside the
// layout editor, PV faces picked (the editor hears which table), the layout's shades and strings drawn, the view
// saved as a picture. It edits nothing: closing it leaves the scene and the variant's collector plane as they are.
#include <memory>

#include "ui/modulelayout/ml_view3d.h"
#include "ui/shading/editor/perspective_form.h"

namespace tarvik::ui {

// Camera, zoom, rendering and modules, object and face selection, help, resizing.
TPerspectiveOptions PerspectiveMLDefaultOptions();

class TPerspectiveMLForm : public TPerspectiveForm {
 public:
  explicit TPerspectiveMLForm(QWidget* aParent);
  // An empty set takes the default one.
  int ExecuteMDI(TShdScene& aScene, TPerspectiveOptions aOptions) override;
  void UpdateUI(bool aShift = false, bool aCtrl = false) override;
  void UpdateModulesFromModuleLayout();
  // The face of a field (its place in the scene's list, from 1) and the face's index among its PV faces (from 1).
  void SelectPVFace(int32_t aNoField3D, int32_t aFaceIndex);
  std::function<void(int32_t aNoObjCreated, int32_t aElement, bool aTwoFacedTracker)> FaceSelected;
  // The view in a picture file by its extension: ".svg" the modules seen from above in their strings' colours,
  // else the view as it stands (".bmp", ".jpg", ".png"); false when nothing could be written.
  bool SavePicture(const QString& aFile);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 public:
  void reject() override;
};

// The view the layout editor owns, on its window.
class TPerspectiveMLView final : public TMLView3D {
 public:
  TPerspectiveMLView(QWidget& aEditor, TShdScene& aScene);
  ~TPerspectiveMLView() override;
  bool IsShown() const override;
  void ShowView(bool aShow) override;
  void SelectPVFace(int32_t aNoField3D, int32_t aFaceIndex) override;
  void ApplyShades(const TShadingFactorResult* aResult) override;
  void UpdateModulesFromModuleLayout() override;
  void ShowModulesStrings(bool aEnabled) override;
  TPerspectiveMLForm* Form() const { return fForm.get(); }

 private:
  std::unique_ptr<TPerspectiveMLForm> fForm;
};

// Gives the layout editor its 3D view (its 3D button is enabled from then on).
void RegisterShadingEditorViews();

}  // namespace tarvik::ui
