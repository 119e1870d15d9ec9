#pragma once
// One pipe of a pumping circuit: its name, kind, internal and external diameters and wall thickness, with its
// inner section and its water contents a metre. The circuit's customized pipe (number 31) is edited: a diameter
// typed moves the other one so that the wall keeps its thickness, and a thickness typed moves the external
// diameter. Any other pipe is only shown, with a Close button. Cancel, Escape and the close box give the pipe back
// as it was.
#include <array>

#include "ui/framework/form_anc.h"
#include "util/math/fluids.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {
class TPipe;
}

namespace tarvik::ui {

class TButtonRow;

inline constexpr int kCustomPipeNumber = 31;
inline constexpr int kPdNameId = 101;
inline constexpr int kPdKindId = 102;
inline constexpr int kPdIntDiamId = 105;
inline constexpr int kPdExtDiamId = 106;
inline constexpr int kPdThicknessId = 107;

class TPipeDefinitionForm : public TFormAnc {
 public:
  explicit TPipeDefinitionForm(QWidget* aParent);
  int Execute(TPipe& bPipe, int aNoPipe);
  using TFormAnc::Execute;
  void SetPipe(TPipe& bPipe, int aNoPipe);

  QComboBox* KindCombo() const { return fKind; }
  QLabel* SectionLabel() const { return fSection; }
  QLabel* ContentsLabel() const { return fContents; }
  QLabel* ValueLabel(int aID) const;
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;
  QAbstractButton* CloseButton() const;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void SnapshotModel() override;
  void RevertModel() override;

 private:
  void Refresh();

  TPipe* fPipe = nullptr;
  int fNoPipe = 0;
  double fThickness = 0;  // m
  int fKindIdx = 0;
  int fKindIdxAtOpen = 0;
  tPipeType fTypeAtOpen = tPipeType::ptNone;
  QLabel* fInfo = nullptr;
  std::array<QLabel*, 5> fValues{};
  QLineEdit* fName = nullptr;
  QComboBox* fKind = nullptr;
  QLineEdit* fIntDiam = nullptr;
  QLineEdit* fExtDiam = nullptr;
  QLineEdit* fThick = nullptr;
  QLabel* fSection = nullptr;
  QLabel* fContents = nullptr;
  TButtonRow* fButtons = nullptr;
};

}  // namespace tarvik::ui
