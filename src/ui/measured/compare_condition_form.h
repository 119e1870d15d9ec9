#pragma once
// The user's condition of one comparison: a variable, read as measured or as simulated, that must stay within a
// minimum and a maximum (0 for no bound on that side) for an hour to be kept. The bounds are typed in the unit
// chosen here (energies and irradiances), stored in the variable's own unit.
//   OK       keeps what was typed in the comparison (edited in place; a wrong entry keeps the dialog open on it).
//   Cancel   (Escape, the close box) gives the comparison back as it was. The unit chosen is this dialog's only:
//            the program's display units are not changed from here.
#include "simvars/var_ident.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"
#include "util/text/units.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QWidget;

namespace tarvik {
class TCompareMes;
class TVCalculMes;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kCompareConditionHelpTopic = 64;
inline constexpr int kCndMinId = 101;
inline constexpr int kCndMaxId = 102;
inline constexpr int kCndKindId = 103;
inline constexpr int kCndUnitId = 104;
inline constexpr int kCndVarId = 105;

class TCompareConditionForm : public TFormAnc {
 public:
  TCompareConditionForm(QWidget* aParent, TVCalculMes& aVariant, TCompareMes& bCompare);
  ~TCompareConditionForm() override;

  tUnitIdent Unit() const { return fUnit; }

 protected:
  void OnExecute() override;

 private:
  void FillVariables();
  void UpdateUnits();
  double Shown(double aStored) const;
  double Stored(double aShown) const;

  TVCalculMes& fVariant;
  TCompareMes& fCompare;
  tUnitIdent fUnit = uiNone;
  QComboBox *fVar = nullptr, *fUnits = nullptr;
  QWidget* fKindFrame = nullptr;
  QButtonGroup* fKindGroup = nullptr;
  QLineEdit *fMin = nullptr, *fMax = nullptr;
  TComboBoxAdaptor<TVarIdent>* fVarAdaptor = nullptr;
  TComboBoxAdaptor<tUnitIdent>* fUnitAdaptor = nullptr;
};

}  // namespace tarvik::ui
