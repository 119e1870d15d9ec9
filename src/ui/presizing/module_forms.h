#pragma once
// The two small windows of the grid kind's module choices (TDimensSystemForm, presizing_form.h):
//   TDimensCustomModForm  a translucent module of the user's own: how much of it the cells fill (5 % to 100 %, by a
//                         vertical bar), with a drawing of the module that follows the bar. The ratio set is given
//                         back however the window is closed.
//   THelpImagesForm       what a cell technology looks like: two pictures and a line about it, shown over the page
//                         while the button is held down on the technology's picture.
#include <memory>

#include "ui/framework/form_anc.h"

class QLabel;
class QSlider;

namespace tarvik {
class TModulePlot;
}

namespace tarvik::ui {

class TOrientDrawView;

class TDimensCustomModForm : public TFormAnc {
 public:
  explicit TDimensCustomModForm(QWidget* aParent);
  ~TDimensCustomModForm() override;
  // Edits bSpaceRatio (0 to 1); the ratio the bar holds is written back whatever the result.
  static int Execute(QWidget* aParent, double& bSpaceRatio);
  using TFormAnc::Execute;

  QSlider* TrackBar() const { return fTrackBar; }
  QLabel* RatioValue() const { return fRatioValue; }
  TOrientDrawView* ModuleView() const { return fView; }
  const TModulePlot& ModulePlot() const { return *fPlot; }
  double SpaceRatio() const { return fSpaceRatio; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  // The ratio from the bar: never below 5 %.
  void OnChangeTrackBar();

  double fSpaceRatio = 0;
  std::unique_ptr<TModulePlot> fPlot;
  TOrientDrawView* fView = nullptr;
  QSlider* fTrackBar = nullptr;
  QLabel* fRatioValue = nullptr;
};

// The cell technologies the help shows: 1 monocrystalline, 2 polycrystalline, 3 amorphous.
class THelpImagesForm : public TFormAnc {
 public:
  // Centred over aParentForm, which owns it.
  THelpImagesForm(QWidget* aParentForm, int aNoHelp);
  int NoHelp() const { return fNoHelp; }
  // The pictures' file names (in the program's images folder) of a technology; empty for another number.
  static QString PictureName(int aNoHelp, int aWhich);
  QLabel* Picture(int aWhich) const { return aWhich == 1 ? fImage1 : fImage2; }
  QLabel* HelpLine() const { return fHelpLine; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  int fNoHelp;
  QLabel* fImage1 = nullptr;
  QLabel* fImage2 = nullptr;
  QLabel* fHelpLine = nullptr;
  QWidget* fGroup = nullptr;
};

}  // namespace tarvik::ui
