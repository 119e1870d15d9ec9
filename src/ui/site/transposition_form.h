#pragma once
// The transposition factor tool: the factor of every plane orientation (ratio of the irradiation on the plane to the
// horizontal one) from a stored table of the user's meteo folder, for the whole year, April to September, October
// to March (their season names by hemisphere) or the months ticked, shown as a graph, a table or a monthly table in
// the shared plot and table windows. "Create new table" runs the creation dialog; the table's horizon is shown
// (not edited: the factors are not computed again). The dialog writes no file; Close ends it.
#include <functional>
#include <memory>

#include "report/document/table_print.h"
#include "ui/framework/form_anc.h"
#include "ui/site/transposition_rules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TPlot;
class TTableau;
}  // namespace tarvik

namespace tarvik::ui {

class TTranspositionForm : public TFormAnc {
 public:
  explicit TTranspositionForm(QWidget* aParent);
  ~TTranspositionForm() override;

  TTranspositionSession& Session() { return fSession; }
  QComboBox* TableCombo() const { return fTables; }
  QRadioButton* ModeButton(int aTypeAff) const { return fMode[aTypeAff - 1]; }
  QCheckBox* MonthBox(int aMonth) const { return fMonths[aMonth - 1]; }
  QPushButton* CreateButton() const { return fCreate; }
  QPushButton* GraphButton() const { return fGraph; }
  QPushButton* TableButton() const { return fTable; }
  QPushButton* MonthlyButton() const { return fMonthly; }
  QPushButton* HorizonButton() const { return fHorizon; }
  QLabel* MeteoLabel() const { return fMeteo; }
  QLabel* HorizonLabel() const { return fHorizonText; }

  // The folder of the tables (the user's meteo folder by default).
  QString Folder;
  // Runs the creation dialog; its result and the table it made.
  std::function<int(std::unique_ptr<TMeteoTransp>& bTable)> RunCreate;
  // Shows a plot or a table in the shared windows, with the report's name.
  std::function<void(TPlot& aPlot, const QString& aReportName)> ShowPlot;
  std::function<void(TTableau& aTable, const QString& aReportName, const QString& aCaption)> ShowTable;

  void Refresh();

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void SetTextLanguage() override;
  void OnExecute() override;

 private:
  void FillTables(const QString& aSelect);
  void OnTableChosen();
  void OnCreate();
  void OnHorizon();
  void OnGraph();
  void OnTableOut();
  void OnMonthly();

  TTranspositionSession fSession;
  QLabel* fTitle1 = nullptr;
  QLabel* fTitle2 = nullptr;
  QComboBox* fTables = nullptr;
  QPushButton* fCreate = nullptr;
  QGroupBox* fModeGroup = nullptr;
  QRadioButton* fMode[4] = {};
  QCheckBox* fMonths[12] = {};
  QGroupBox* fCharGroup = nullptr;
  QLabel* fMeteo = nullptr;
  QLabel* fHorizonText = nullptr;
  QPushButton* fHorizon = nullptr;
  QPushButton* fGraph = nullptr;
  QPushButton* fTable = nullptr;
  QPushButton* fMonthly = nullptr;
  QPushButton* fClose = nullptr;
};

// A plot or a table of the site tools in the shared plot or table window, modally over aParent, its print document
// named aReportName. aObject, when given, is the report's object, printed before the plot or table with
// aObjectOptions; aSetup then completes the document (its dates).
void ShowInPlotWindow(QWidget* aParent, TPlot& aPlot, const QString& aReportName, IPrintable* aObject = nullptr,
                      const TPrintOptions& aObjectOptions = {});
void ShowInTableWindow(QWidget* aParent, TTableau& aTable, const QString& aReportName,
                       TTablePrint::TLayout aPrintLayout = {}, IPrintable* aObject = nullptr,
                       const TPrintOptions& aObjectOptions = {}, const std::function<void(TPrint&)>& aSetup = {});

// Registers the solar parameters tool and the transposition factor tool with the tools window.
void RegisterSiteTools();

}  // namespace tarvik::ui
