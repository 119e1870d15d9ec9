#pragma once
// What a 3D file's import read, shown before any object enters the scene, and how the objects are to come in: the
// file's unit (the scale, with the size it gives in metres), the translation (automatic or typed in the file's
// unit), a half turn about the origin, the materials that are PV faces and what those faces become (fixed tables
// or trackers of four kinds, with their module layout and limits), how the created fields find their orientation,
// and the materials that are ground.
//
// OK hands the choices to the opener through the public fields below and the template tracker field, which the
// window edits in place; it stays open on a wrong entry, on a minimum of the tracker's limits above its maximum, and
// while the scene would be larger than 50 km on an axis (OK is then disabled and the reason shown). Cancel hands
// nothing back and leaves the template as it was.
#include <map>
#include <string>
#include <vector>

#include "geometry/points.h"
#include "shading/import/model_import.h"
#include "ui/framework/form_anc.h"
#include "ui/shading/objects/import_result_rules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tarvik {
class TShdTrackerField;
}

namespace tarvik::ui {

inline constexpr int kImpTiltMinId = 101, kImpTiltMaxId = 102, kImpAzimMinId = 201, kImpAzimMaxId = 202,
                     kImpPhiMinId = 301, kImpPhiMaxId = 302, kImpClosestAxisId = 303, kImpTranslAutoId = 400,
                     kImpTranslXId = 401, kImpTranslYId = 402, kImpTranslZId = 403, kImpRotationId = 500,
                     kImpModOrientId = 600, kImpModSpacingXId = 601, kImpModSpacingYId = 602, kImpOrientDefId = 700;

class TImportResultForm : public TFormAnc {
 public:
  explicit TImportResultForm(QWidget* aParent);
  ~TImportResultForm() override;
  // The window over what the import read (not owned), the scale and translation the import found, the template of
  // the created trackers (edited in place) and the file's extension with its dot: mrOk or mrCancel.
  int Execute(const TImportedObjects& aObjects, double aScale, const TPoint3D& aTranslation,
              TShdTrackerField& bParamField, const std::string& aFileExt);
  // The window before it runs (Execute then only shows it): what the tests and the screenshot use.
  void Prepare(const TImportedObjects& aObjects, double aScale, const TPoint3D& aTranslation,
               TShdTrackerField& bParamField, const std::string& aFileExt);
  // Told of every such window before it opens (tests drive it from there).
  static std::function<void(TImportResultForm&)>& OnOpen();
  // What the 3D editor runs between reading a file and finishing its import: the settings filled on OK.
  static int Run(QWidget* aParent, const TModelImportResult& aRead, const std::string& aFileExt,
                 TShdTrackerField& bParamField, TImportFinishSettings& bSettings);

  // ---- Read by the opener after OK ----
  double Scale = 1.0;
  bool TranslationAuto = true;
  bool Apply180Rotation = false;
  TPoint3D Translation;
  tOrientDefinition OrientationDefinition = odBestAzimuth;
  std::vector<std::string> SelectedPVMaterials, SelectedGroundMaterials;
  bool TransformToTrackers = false;
  bool SelectClosestAxis = false;

  bool ImportPVC() const { return fImportPVC; }
  const TImportSceneData& SceneData() const { return fData; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnAccepted() override;

 private:
  // The window's parts, top to bottom.
  void BuildSceneSizes(QVBoxLayout* aMain);
  void BuildPlacing(QVBoxLayout* aMain);
  void BuildPVPanel(QVBoxLayout* aMain);
  void BuildOrientationRow(QVBoxLayout* aPV);
  void BuildFieldParams(QVBoxLayout* aKindCol);
  void BuildGroundPanel(QVBoxLayout* aMain);
  void ApplyInputUnit();
  void CheckSceneSize();
  // The window's rules after each change: the kind's rows, the translation's edits, the material lists.
  void Refresh();
  void FillMaterialList(QListWidget* aList, const std::vector<TMaterialItem>& aItems);
  std::vector<TMaterialItem> ListItems(const QListWidget* aList) const;
  void TickAll(QListWidget* aList, bool aOn);
  TFieldType SelectedKind() const;

  const TImportedObjects* fObjects = nullptr;
  TShdTrackerField* fParamField = nullptr;
  TImportSceneData fData;
  std::vector<std::pair<std::string, bool>> fMaterials;
  double fTiltMin, fTiltMax, fAzimMin, fAzimMax, fPhiMin, fPhiMax;
  bool fImportPVC = false;
  bool fRefreshing = false;

  QLabel *fObjectsV = nullptr, *fFacesV = nullptr, *fVerticesV = nullptr;
  QComboBox* fInputMetric = nullptr;
  QLabel *fInputSize[3] = {}, *fOutputSize[3] = {}, *fOutputMetric = nullptr;
  QCheckBox* fTranslAuto = nullptr;
  QLineEdit* fTransl[3] = {};
  QCheckBox* fRotation = nullptr;
  QWidget* fPVPanel = nullptr;
  QWidget* fGroundPanel = nullptr;
  QRadioButton *fBestAzim = nullptr, *fLongestEdge = nullptr, *fEastWest = nullptr;
  QLabel* fSelectPVLabel = nullptr;
  QListWidget *fPVList = nullptr, *fGroundList = nullptr;
  QPushButton *fPVAll = nullptr, *fPVNone = nullptr, *fGroundAll = nullptr, *fGroundNone = nullptr;
  QLabel* fConvertToLabel = nullptr;
  QComboBox* fConvertTo = nullptr;
  QGroupBox* fParams = nullptr;
  QComboBox *fModOrient = nullptr, *fAxisPosition = nullptr;
  QLineEdit *fModSpacingX = nullptr, *fModSpacingY = nullptr;
  QLineEdit* fP[4] = {};  // P3 .. P6
  QCheckBox* fClosestAxis = nullptr;
  QGroupBox* fWarningBox = nullptr;
  QLabel* fWarning = nullptr;
};

}  // namespace tarvik::ui
