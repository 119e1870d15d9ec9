#pragma once
// The property dialog of an elementary shading object: a parametric shape (a surface, a volume, a building element
// or a special shape) chosen in a list of kinds, its dimensions in up to twenty rows whose captions, units and
// limits follow the kind, its name, colours, shadow casting and, for the kinds that can be one, the thin-object
// flag with the scene's ratio of thin-object shading. A change of kind gives the new kind its default dimensions
// and colours; a flat kind is seen from the top, a volume in perspective.
#include <array>

#include "ui/shading/objects/shd_object_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvik {
class TShdElemObject;
}

namespace tarvik::ui {

inline constexpr int kElemHelpTopic = kPerspectiveHelpTopic;
inline constexpr int kElemThinHelpTopic = 504;
inline constexpr int kElemShadowCastingId = 1;
inline constexpr int kElemCommentId = 101;
inline constexpr int kElemKindId = 102;
inline constexpr int kElemThinId = 103;
inline constexpr int kElemThinRatioId = 104;
// Row i (1 to 20) of the parameters.
inline constexpr int kElemParamId0 = 110;
// Calcul bits: a thin object; shadows cast on the others.
inline constexpr int kElemThinBit = 8;
inline constexpr int kElemShadowCastingBit = 25;

class TElementaryObjectForm : public TShdObjectForm {
 public:
  TElementaryObjectForm(QWidget* aParent, TShdElemObject& bObject);
  // What the 3D editor (and the building dialog's "Add object") runs for an elementary object.
  static int Run(QWidget* aParent, TShdObject& bObject);

  TShdElemObject& Working() const;
  // The ratio of thin-object shading shown (a fraction).
  double ThinFactor() const { return fThinFactor; }
  QLineEdit* ParamEdit(int aRow) const { return fParams[size_t(aRow - 1)].Edit; }
  QLabel* ParamLabel(int aRow) const { return fParams[size_t(aRow - 1)].Label; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void AfterWriteBack() override;
  void HistoryRestored() override;
  // The shape's handles by its kind and the view (a house's length, width, heights ...).
  std::unique_ptr<TGLObjectVerticesEditTool> MakeHandleTool() override;
  void HandleChanged(bool /*aDone*/) override { Refresh(); }

 private:
  QWidget* BuildPage();
  void OnValueChanged();
  // The kind picked in the list: its default dimensions, colours and name.
  void OnChangeKind(tObjetElemType aFormer);
  // The rows laid out for the current kind; with aDefaults its new object's dimensions written first.
  void UpdateParamRows(bool aDefaults);
  void FillKindList();
  void Refresh();
  void SetViewForKind(bool aFlat);
  std::string NewName() const;

  double fThinFactor = 0.4;
  int fNParam = 0;
  tObjetElemType fKindShown = oeNone;
  struct TRow {
    QLabel* Label = nullptr;
    QLineEdit* Edit = nullptr;
    QLabel* Unit = nullptr;
  };
  std::array<TRow, 20> fParams{};
  QWidget* fPage = nullptr;
  QLineEdit* fComment = nullptr;
  QComboBox* fKind = nullptr;
  QCheckBox* fThin = nullptr;
  QToolButton* fThinHelp = nullptr;
  QLineEdit* fThinRatio = nullptr;
  QLabel* fThinUnit = nullptr;
  QCheckBox* fShadowCasting = nullptr;
  QToolButton* fColorF = nullptr;
  QToolButton* fColorL = nullptr;
  QLabel* fX = nullptr;
  QLabel* fY = nullptr;
  QLabel* fZ = nullptr;
  QLabel* fTiltV = nullptr;
  QLabel* fAzimV = nullptr;
};

}  // namespace tarvik::ui
