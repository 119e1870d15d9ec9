#pragma once
// The comparison of meteo data ("Comparison of meteo data"): the user gathers sites of the site database (their
// monthly values) and meteo files of the workspace into an ordered list and sees the statistics of their yearly
// global horizontal irradiation (P50, P90, year-to-year variability) and one of four plots. A right click removes
// an item, dragging moves it; the list goes to the clipboard as a table for a spreadsheet, the plot as a picture.
//
// A tool window: only Close. It changes no file; the choices of site and meteo follow the preferences LastSite and
// LastMeteo as in every database chooser.
#include <functional>
#include <memory>

#include "meteo/meteo_compare.h"
#include "base/objects/obj_pv_types.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace tarvik {
class TGlobHComparePlot;
class TGlobH_Histo;
class TMeteo;
class TGeoSite;
class TListeObjetsPV;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotView;

inline constexpr int kMeteoCompareHelpTopic = 210;

// The workspace's database list of a kind (sites, meteo files), made and filled on first use; null without one.
TListeObjetsPV* CompareList(tObjPVType aKind);

// The sites of the site list (of one country when aCountry is not empty) as "name (country)" items whose data is the
// element's number; the preference LastSite chosen, else none. Signals blocked.
void FillSiteListCombo(QComboBox* aCombo, const std::string& aCountry = {});
// The countries of the site list, after an empty item (every country), filled once; signals blocked.
void FillSiteCountryCombo(QComboBox* aCombo);
// Element aNoObj of the site list loaded as a site (LastSite set to it); null when it cannot be read.
std::unique_ptr<TGeoSite> LoadSiteOfList(int aNoObj);

// The buttons of the comparison and of the synthetic generation in the tools window.
void RegisterMeteoCompareTool();

class TMeteoCompareForm : public TFormAnc {
 public:
  // aMeteo (may be null): the meteo file shown first (copied).
  TMeteoCompareForm(QWidget* aParent, const TMeteo* aMeteo = nullptr);
  ~TMeteoCompareForm() override;
  // Runs the window modally; answers 0 whatever the user did.
  static int Execute(QWidget* aParentForm, const TMeteo* aMeteo = nullptr);

  TMeteoCompare& Compare() { return fCompare; }
  bool UseMonthlyData = false;
  bool UseHourlyData = true;

  // ---- Commands (public so that a caller or a test acts as the user) ----
  void OnChangeCountry();
  void OnChangeSite();
  void OnChangeMeteoFile();
  // The chosen site in the site dialog (geography and monthly values, Close only), the chosen meteo file in the
  // meteo file window (that file only).
  void OnClickOpenSite();
  void OnClickOpenMeteo();
  void OnClickAddSite();
  void OnClickAddMeteo();
  void OnClickAddSiteName();
  void OnClickClearChoice();
  void OnClickExportToClipB();
  void OnClickCopyPlotToClipB();
  // Item aNoItem (1-based) removed (the right click) or moved to aTo (the drag).
  void DeleteItem(int aNoItem);
  void MoveItem(int aFrom, int aTo);

  // The information after an export (caption, text); a box by default.
  std::function<void(const QString&, const QString&)> Tell;

  QComboBox *CountryCBox = nullptr, *SiteCBox = nullptr, *MeteoCBox = nullptr;
  QLabel* SiteLabel = nullptr;  // "Site", before SiteCBox on the line of monthly data
  QToolButton* DBFileHelpBtn = nullptr;
  QPushButton *OpenSiteBtn = nullptr, *OpenMeteoBtn = nullptr, *AddSiteBtn = nullptr, *AddMeteoBtn = nullptr, *AddSiteNameBtn = nullptr, *ClearChoiceBtn = nullptr,
              *CopyPlotToClipBBtn = nullptr, *ExportTableBtn = nullptr, *CloseBtn = nullptr;
  QLineEdit* AddSiteNameEdit = nullptr;
  QCheckBox *MonthlyDataCheckB = nullptr, *HourlyDataCheckB = nullptr;
  QTreeWidget* CompareSitesListB = nullptr;
  QLabel *GlobHAverageVLabel = nullptr, *GlobHP90VLabel = nullptr, *GlobHRMSVLabel = nullptr,
         *GlobHRMSPCLabel = nullptr;
  QRadioButton* PlotRadio[4] = {};
  QStackedWidget* PlotStack = nullptr;
  TPlotView *GlobHDistribImage = nullptr, *HistoProbImage = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // The window changes nothing that Cancel would give back.
  void RevertModel() override {}
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void Refresh();
  void FillSiteCombo();
  void FillMeteoCombo();
  void FillList();
  bool ControlsValid();
  int ItemAt(const QPoint& aViewportPos) const;

  TMeteoCompare fCompare;
  std::unique_ptr<TMeteo> fMeteoDB;
  std::unique_ptr<TGeoSite> fSiteDB;
  std::unique_ptr<TGlobHComparePlot> fBarsPlot;
  std::unique_ptr<TGlobH_Histo> fHistoPlot;
  QList<QLabel*> fTitles;
  int fDragItem = 0;
  bool fButtonDown = false;
  QString fShownHint;  // the hint shown over the list, that a move over the same item does not show again
};

}  // namespace tarvik::ui
