#pragma once
// The binning of a meteo plot's histogram ("Histogram binning redefinition"): the accumulation threshold, the
// beginning value, the bin width and the number of bins, with the end value they give. Each value goes into the
// plot as its field is left, so it stays even when the dialog is cancelled; OK after a change makes both axes of
// the plot fully automatic again, so that the next paint scales them to the new bins. A bin width below 0.001 or
// a number of bins outside 2 to 1000 keeps the dialog open on that field. The caller repaints the plot.
#include "ui/framework/form_anc.h"
#include "util/text/units.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {
class TPlotCourbe;
}

namespace tarvik::ui {

class TPlotHistoDefForm : public TFormAnc {
 public:
  // aUnitAff: the unit in which the histogram's quantity is shown.
  TPlotHistoDefForm(QWidget* aParent, TPlotCourbe& aPlot, tUnitIdent aUnitAff);
  static int Execute(QWidget* aParentForm, tUnitIdent aUnitAff, TPlotCourbe& aPlot);

  QLineEdit *ThresholdEdit = nullptr, *BeginningEdit = nullptr, *BinWidthEdit = nullptr, *NBinEdit = nullptr;
  QLabel* EndValueVLabel = nullptr;
  QLabel* UnitsLabel[4] = {};  // threshold, beginning, width, end
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  // The values left stand: Cancel does not take them back.
  void RevertModel() override {}

 private:
  void ShowEndValue();

  TPlotCourbe& Plot;
  tUnitIdent UnitAff;
  QList<QLabel*> fTitles;
};

}  // namespace tarvik::ui
