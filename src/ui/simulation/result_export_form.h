#pragma once
// The yearly results of the variant copied to the clipboard for a spreadsheet: the parameters of the variant and
// the result variables chosen (in the order the user gives them), with their units and values, in kWh or MWh with
// 4 to 7 significant digits. The choices are the user's preferences, kept from one use to the next.
//   Copy    reads the entries back (a wrong one is told and the dialog closes without copying), copies the text,
//           keeps the choices in the preferences, tells the user and closes.
//   Close   (Escape, the close box) copies nothing and keeps no choice.
// The program's display units are never changed: the unit chosen here is the export's own, because the results
// window and the report preview open behind this dialog would otherwise repaint in it (and keep it after a crash).
// Besides the yearly results: one monthly table (a predefined table of the system kind or the user's custom one)
// as separated text, the loss diagram as a picture, or its values as separated text (grid and stand-alone systems).
#include <functional>
#include <memory>

#include <QString>

#include "report/variant/result_export.h"
#include "ui/framework/form_anc.h"

class QComboBox;
class QImage;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvik {
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TResultVarSelector;

inline constexpr int kResultExportHelpTopic = 57;
inline constexpr int kRexModeId = 101;  // 101..104: yearly results, monthly table, loss diagram, its values
inline constexpr int kRexTableId = 110;
inline constexpr int kRexScreenDPIId = 120;
inline constexpr int kRexHighDPIId = 121;
inline constexpr int kRexSignifId = 113;
inline constexpr int kRexKWhId = 111;
inline constexpr int kRexMWhId = 112;

class TResultExportForm : public TFormAnc {
 public:
  // aEnergyUnit: the report's energy unit, the export's at opening.
  TResultExportForm(QWidget* aParent, TVCalcul& bVariant, tUnitIdent aEnergyUnit);

  // Where the text and the picture go (the clipboard unless set).
  std::function<void(const QString&)> ToClipboard;
  std::function<void(const QImage&)> ImageToClipboard;
  // The report's decimals of percentages, for the loss diagram's picture (negative: the default report settings').
  int ReportPercentDecimals = -1;
  TResultVarSelector& Selector() const { return *fSelector; }
  QListWidget* Params() const { return fParams; }
  QLineEdit* SignifEdit() const { return fSignif; }
  QRadioButton* MWhRadio() const { return fMWh; }
  // The text Copy would copy now in the yearly, monthly or loss values mode (the entries as read back last).
  QString ExportText() const;
  // The loss diagram's picture as Copy makes it: in the report's energy unit and with the report's decimals of
  // percentages, as the report shows it (the kWh/MWh choice is the yearly results' and tables').
  QImage LossDiagramImage() const;
  std::unique_ptr<TLossDiagramPlot> LossDiagramPlot() const;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  // A wrong entry stops the copy; the dialog closes all the same (with Cancel), as after every press of Copy.
  void accept() override;

 private:
  void Refresh();
  int ScreenDPI() const;
  TResultExportChoice Choice() const;

  TVCalcul& fVariant;
  tUnitIdent fReportUnit = uikWh;
  int fNSignif = 4;
  int fEnergy = 0;  // 0 kWh, 1 MWh
  int fMode = 1;    // 1 yearly results, 2 a monthly table, 3 the loss diagram, 4 its values
  int fTable = 0;   // the monthly table (tMonthTableIdent)
  int fHighDPI = 0; // the picture at the screen's resolution (0) or at the preferences' high one (1)
  std::vector<tParIdent> fOffered;
  QTreeWidget* fTree = nullptr;
  QListWidget* fChosen = nullptr;
  QListWidget* fParams = nullptr;
  QLineEdit* fSignif = nullptr;
  QToolButton* fSignifUp = nullptr;
  QLabel* fStoredInfo = nullptr;
  QPushButton* fCopyButton = nullptr;
  QToolButton* fSignifDown = nullptr;
  QRadioButton *fKWh = nullptr, *fMWh = nullptr;
  QRadioButton* fModes[4] = {};
  QWidget *fVarsGroup = nullptr, *fRight = nullptr, *fTablesGroup = nullptr, *fDPIGroup = nullptr;
  QRadioButton *fScreenDPI = nullptr, *fHighDPIRadio = nullptr;
  QComboBox* fTables = nullptr;
  TResultVarSelector* fSelector = nullptr;
};

}  // namespace tarvik::ui
