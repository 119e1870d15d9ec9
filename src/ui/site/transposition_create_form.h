#pragma once
// The creation of a transposition factor table: the source of hourly data (a meteo file of the user's meteo folder,
// or a site whose monthly values become a synthetic year), a far horizon, the grid of plane orientations and a
// description that follows the source until the user types one. Generate checks the source, sums the factors on a
// worker thread under the progress window (Abort stops it: the table then takes nothing, and nothing is offered for
// saving), then offers the table to the object save dialog, which writes the ".TFT" file; the dialog closes with
// that dialog's answer (13 saved, 14 saved under a new name). Close ends it with mrClose and writes nothing.
#include <functional>
#include <utility>
#include <vector>
#include <memory>

#include "ui/framework/form_anc.h"
#include "ui/site/transposition_rules.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TStoredHorizon;
}

namespace tarvik::ui {

class TThreadProgressForm;

class TTransposCreateForm : public TFormAnc {
 public:
  explicit TTransposCreateForm(QWidget* aParent);
  ~TTransposCreateForm() override;

  TTransposCreateSession& Session() { return fSession; }
  QLineEdit* CommentEdit() const { return fComment; }
  QRadioButton* HourlyButton() const { return fHourly; }
  QRadioButton* MonthlyButton() const { return fMonthlyB; }
  QComboBox* MeteoCombo() const { return fMeteoCombo; }
  QComboBox* SiteCombo() const { return fSiteCombo; }
  QComboBox* CountryCombo() const { return fCountryCombo; }
  QRadioButton* ResolutionButton(int aResol) const { return fResol[aResol - 1]; }
  QPushButton* GenerateButton() const { return fGenerate; }
  QPushButton* HorizonButton() const { return fHorizonBtn; }
  QPushButton* CloseButton() const { return fClose; }

  // The folder of the meteo files (the user's by default) and of the sites (empty by default: the program's sites
  // list, database towns and the user's sites, by country from the site last used).
  QString MeteoFolder, SiteFolder;
  // An error told (a box by default).
  std::function<void(const QString&)> Tell;
  // An information told with its caption (a box by default).
  std::function<void(const QString& aCaption, const QString& aText)> Inform;
  // Called with the progress window before the accumulation runs (tests abort from there).
  std::function<void(TThreadProgressForm&)> OnRunStart;
  // The save dialog of the table: its answer (13, 14; anything else: not saved).
  std::function<int(TMeteoTransp&)> RunSave;
  // Runs the horizon editor on the table's horizon for the source's site.
  std::function<int(const TGeoSite*, TStoredHorizon&)> RunHorizon;
  // How many accumulations ran and how the last ended (for the tests): trDone, trAborted, trFailed.
  int LastRun = 0;

  void Refresh();

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;

 private:
  void OnMeteoChosen();
  void OnSiteChosen();
  void OnCountryChosen();
  void FillSites();
  void FillListCountries();
  void KeepLastSource();
  void OnHorizon();
  void OnGenerate();

  TTransposCreateSession fSession;
  uint8_t fResolValue = 2;
  QLineEdit* fComment = nullptr;
  QGroupBox* fSourceGroup = nullptr;
  QRadioButton* fHourly = nullptr;
  QComboBox* fMeteoCombo = nullptr;
  QRadioButton* fMonthlyB = nullptr;
  QComboBox* fSiteCombo = nullptr;
  QComboBox* fCountryCombo = nullptr;
  // The sites of the folder: file and country, in name order.
  std::vector<std::pair<QString, QString>> fSiteFiles;
  QGroupBox* fResolGroup = nullptr;
  QRadioButton* fResol[3] = {};
  QPushButton* fHorizonBtn = nullptr;
  QPushButton* fGenerate = nullptr;
  QPushButton* fClose = nullptr;
};

}  // namespace tarvik::ui
