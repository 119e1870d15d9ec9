#pragma once
// The graphs the last run accumulated for the variant, the loss diagram first: the one chosen is shown in the
// program's plot window (the loss diagram in its own window), and Add / Remove choose the graphs of the variant's
// report (the loss diagram, normalised productions and performance ratio have report sections of their own and
// are never listed). A change of the report's graphs is written into the variant's plot definitions and flags the
// session changed, so that it is saved with the variant.
// A measured-data variant offers its comparisons too (chosen first): one chosen in the list is shown at once in one
// of four displays (measured against simulated, difference or ratio against time, difference against the solar
// hour for hourly values or both series side by side for daily and monthly ones), in the irradiation and energy
// units chosen here (the program's display units). The plot window then offers the graph type and the elimination
// of data; when the window closes over changed eliminations, the user says how they are saved (with the comparison,
// the variant or the measured data; not at all, or Cancel, keeps the comparison as it was).
//   Close   (Escape, the close box) closes; the report's graphs stay as chosen.
//   Help    opens the dialog's topic (kResultPlotHelpTopic).
#include <functional>

#include "plot/comparison/compare_graph.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace tarvik {
class TVCalcul;
class TVCalculMes;
class TVarNormaliseePlot;
}

namespace tarvik::ui {

class TPlotForm;
class TProjectSession;

inline constexpr int kResultPlotHelpTopic = 56;
inline constexpr int kResPlotTypeId = 101;
inline constexpr int kResPlotIrradUnitId = 103;
inline constexpr int kResPlotEnergyUnitId = 104;
inline constexpr int kResPlotCompareTypeId = 121;
inline constexpr int kResPlotCompareId = 122;
inline constexpr int kResPlotCompModeId = 123;
// What Graph shows: the graph chosen in the list, or the comparison chosen.
inline constexpr int kResPlotPredefined = 1;
inline constexpr int kResPlotComparison = 3;

class TResultPlotForm : public TFormAnc {
 public:
  TResultPlotForm(QWidget* aParent, TProjectSession& bSession);
  ~TResultPlotForm() override;

  // Told of the plot window before it shows a graph (tests close it from there).
  std::function<void(TPlotForm&)> OnPlotWindow;
  // Told of the question how to save eliminations before it shows (tests answer it from there).
  std::function<void(TFormAnc&)> OnElimModeForm;
  QComboBox* CompareCombo() const { return fCompare; }
  QButtonGroup* CompareModes() const { return fModes; }
  QButtonGroup* GraphKind() const { return fKind; }
  QGroupBox* UnitsGroup() const { return fUnits; }
  int TypePlot() const { return fTypePlot; }
  const TCompareView& CompareView() const { return fView; }
  QListWidget* GraphList() const { return fGraphs; }
  QListWidget* ReportList() const { return fReport; }
  // The Graph action on the graph list's selection.
  void ShowGraph();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void RevertModel() override {}  // what it changes (the report's graphs) is kept as chosen
  void reject() override { accept(); }

 private:
  void FillReportList();
  void StoreReportChoice();
  void ShowState();
  void FillUnits();
  void ShowComparison();
  // The title of the plot window over a graph: the project's file and the variant's comment.
  QString GraphsTitle() const;
  void TellNoData();
  // A normalised graph (aKind: the plot's position, 1 to 4) in the plot window.
  void GraphNormalise(TVCalcul& bVariant, int aKind);
  // At each paint of the normalised graph: the month or the daily/monthly view the user chose in the menus.
  void OnPaintVarNormaliseePlot(TPlotForm& bWindow, TVarNormaliseePlot& bPlot, const TDate& aFirst,
                                const TDate& aLast);
  TVCalculMes* Measured() const;

  TProjectSession& fSession;
  QListWidget* fGraphs = nullptr;
  QListWidget* fReport = nullptr;
  QLabel *fChoose = nullptr, *fInfo = nullptr, *fInfo2 = nullptr;
  QObject* fNormSender = nullptr;  // the menu item of the normalised graph last used
  QWidget* fKindFrame = nullptr;
  QButtonGroup* fKind = nullptr;
  QRadioButton *fPredef = nullptr, *fMeasSim = nullptr;
  QLabel* fCompareLabel = nullptr;
  QComboBox* fCompare = nullptr;
  QGroupBox* fModeFrame = nullptr;
  QButtonGroup* fModes = nullptr;
  QGroupBox* fUnits = nullptr;
  QComboBox *fIrradUnits = nullptr, *fEnergyUnits = nullptr;
  TComboBoxAdaptor<tUnitIdent>*fIrradAdaptor = nullptr, *fEnergyAdaptor = nullptr;
  int fTypePlot = kResPlotPredefined;
  int fTypePlotComp = 1;
  tVarAcc fLastUnitsAcc = vaNone;
  TCompareView fView;
};

}  // namespace tarvik::ui
