#pragma once
// The stand-alone and pumping pages of the pre-sizing wizard (presizing_form.h is its hub):
//   TDimensArrayForm        the system step of every kind: the collector plane (tilt, azimuth, a drawing of it to
//                           drag) with its transposition figures for a season, or its transposition factor against
//                           tilt and azimuth; for the grid kind how the array is sized (area, power or yearly
//                           energy) and its disposition (single plane, sheds, sun shields), Next opening the
//                           module choices; for the pumping kind the water needs (yearly, by season or by month),
//                           the head, the pipes, the pump technology, the power converter, the pump layout and the
//                           units shown. It works on the model itself; Next or OK refuses a system that lacks an
//                           input, saying which, and marks the system step done.
//   TDimensIsoleResultForm  the stand-alone results: autonomy, battery voltage, required loss of load and the loan
//                           edited, the array power, the battery and the costs computed again at each change, the
//                           monthly table of the year.
//   TDimensPumpResultForm   the pumping results: tank, autonomy, required missing water and the loan edited, the
//                           array and pump powers and the costs, the monthly table.
// The figures are those of `tarvik-cli presize standalone|pumping` for the same inputs and random seed
// (presizing_rules.h holds the shared steps).
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ui/framework/form_anc.h"
#include "ui/presizing/presizing_rules.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace tarvik {
class TDessinPlan;
class TGeoSite;
class THorizon;
class TMeteoMens;
class TObjPV;
class TOrientationPlot;
struct TOrientParams;
class TPlotCourbe;
class TTableau;
class TDimensGrid;
class TDimensIsole;
class TDimensPump;
struct TPresizingCosts;
}  // namespace tarvik

namespace tarvik::ui {

class TOrientDrawView;
class TPlotForm;
class TPlotView;
class TSaveObjPVForm;
class TScaleUpDown;
class TTablView;

// Ids of the array page's bindings.
inline constexpr int kPaTiltId = 101;
inline constexpr int kPaAzimId = 102;
inline constexpr int kPaValueId = 110;      // the grid's size, by the quantity chosen
inline constexpr int kPaAreaRadioId = 111;  // 111..113: area, nominal power, yearly energy
inline constexpr int kPaSeasonYearId = 131;  // 131..133: whole year, summer, winter
inline constexpr int kPaFlowYearRadioId = 141;  // 141..143: yearly, seasonal, monthly water needs
inline constexpr int kPaFlowYearId = 145;
inline constexpr int kPaFlowSeasonId = 146;  // 146..149: summer, autumn, winter, spring
inline constexpr int kPaHeadId = 151;
inline constexpr int kPaPipeLengthId = 152;
inline constexpr int kPaPipeDiamId = 153;
inline constexpr int kPaPumpDCPosId = 161;  // 161..163: DC, AC positive displacement, centrifugal
inline constexpr int kPaDirectId = 164;     // 164..167: direct, booster, cascade, MPPT converter
inline constexpr int kPaSurfaceId = 168;    // 168, 169: surface, deep well
inline constexpr int kPaHeadUnitId = 171;
inline constexpr int kPaFlowUnitId = 172;

// Ids of the results pages' bindings. The grid's page: the size given (area, power or yield, as chosen on the
// array page), the modules' price and the loan.
inline constexpr int kPrGridCommentId = 100;
inline constexpr int kPrGridSizeId = 101;
inline constexpr int kPrGridModuleCostId = 102;
inline constexpr int kPrGridDurationId = 103;
inline constexpr int kPrGridRateId = 104;
inline constexpr int kPrGridTechnologyId = 105;
// The stand-alone and the pumping pages: their first two inputs, then the loss of load and the loan, alike.
inline constexpr int kPrCommentId = 101;
inline constexpr int kPrSaAutonomyId = 102;
inline constexpr int kPrSaVoltageId = 103;
inline constexpr int kPrPmpTankId = 102;
inline constexpr int kPrPmpAutonomyId = 103;
inline constexpr int kPrLolId = 104;
inline constexpr int kPrRateId = 105;
inline constexpr int kPrDurationId = 106;
// The results pages' help topics.
inline constexpr int kPrGridHelpTopic = 611, kPrSizingHelpTopic = 612, kPrLolHelpTopic = 613,
                     kPrVoltageHelpTopic = 614, kPrCostsHelpTopic = 615, kPrAutonomyHelpTopic = 616;

class TDimensArrayForm : public TFormAnc {
 public:
  // bModel: a grid, stand-alone or pumping pre-sizing; the page works on it directly.
  TDimensArrayForm(QWidget* aParent, TObjPV& bModel);
  ~TDimensArrayForm() override;
  static int Execute(QWidget* aParent, TObjPV& bModel);
  using TFormAnc::Execute;

  QRadioButton* Radio(int aID) const;
  // The transposition factor's value.
  QLabel* Figures() const { return fFigures; }
  QPushButton* MonthButton() const { return fMonthBtn; }
  // The grid kind's size: the edit of the quantity chosen (hidden till one is).
  QLineEdit* ValueEdit() const { return fValue; }
  // The grid kind's plane disposition: single fixed plane, sheds, sun shields.
  QComboBox* DispositionCombo() const { return fDisposition; }
  // The pumping kind's display units of the head and of the water volume.
  QComboBox* HeadUnitCombo() const { return fHeadUnit; }
  QComboBox* FlowUnitCombo() const { return fFlowUnit; }
  TOrientDrawView* PlaneView() const { return fPlanView; }
  TOrientDrawView* TiltPlotView() const { return fTiltView; }
  // The transposition factor against tilt and azimuth in place of the figures, or the figures again.
  void ShowOptimisation(bool aShow);
  bool OptimisationShown() const { return fShowOptimis; }
  // The sheds tool's run for a disposition of rows (tests act in it); TDessinShedForm::Run by default.
  std::function<int(TOrientParams& bOrient, const TGeoSite* aSite)> RunShedsTool;

 protected:
  void OnExecute() override;
  // The titles made of texts and values are made again in the new language.
  void SetTextLanguage() override;
  int CanClose() override;
  void OnAccepted() override;
  // The page works on the model itself: what was read back stays on Cancel, the step stays to do.
  void RevertModel() override {}

 private:
  // The left column by the kind: the grid's size and disposition, the stand-alone's notes, the pumping's water
  // needs, hydraulics, pump and units; the right column: the plane, its figures and optimisation plots.
  QWidget* BuildGridColumn();
  QGroupBox* BuildStandaloneColumn();
  QGroupBox* BuildPumpingColumn();
  QGroupBox* BuildPlaneColumn();
  TMeteoMens& Meteo() const;
  TGeoSite& Site() const;
  void Refresh();
  // The figures or the plots of the plane as it is now (also while the drawing is dragged).
  void ShowPlane();
  void OnClickMonthlyNeeds();
  // The sun's paths over the model's horizon with the plane's limit, in the plot window.
  void OnClickHorizon();
  THorizon* DefinedHorizon() const;  // the model's horizon line when it has points, else null
  void OnChooseDisposition(int aRow);
  void OnChooseUnit();

  TObjPV& fModel;
  TDimensGrid* fGrid = nullptr;
  TDimensIsole* fIsole = nullptr;  // the stand-alone model, and the pumping one
  TDimensPump* fPump = nullptr;    // the model as a pumping model, or null
  int fSeason = 2;                 // of the figures: 0 year, 1 summer, 2 winter
  int fSeasonShown = -1;           // the season the plots' optima were computed for
  bool fShowOptimis = false;
  // The pumping model's kinds as the radio buttons hold them.
  int fFlowModul = 0, fRegul = 0, fLayout = 0;
  int fResult = mrOk;  // what the grid kind's system page closed with
  std::vector<QRadioButton*> fRadios;  // by id - 101 (null where the id has none)
  std::unique_ptr<TDessinPlan> fPlan;
  std::unique_ptr<TOrientationPlot> fTiltPlot, fAzimPlot;
  TOrientDrawView* fPlanView = nullptr;
  TOrientDrawView* fTiltView = nullptr;
  TOrientDrawView* fAzimView = nullptr;
  QWidget* fPlots = nullptr;
  QGroupBox* fFiguresGroup = nullptr;
  QGroupBox* fSeasons = nullptr;
  QLabel* fFigures = nullptr;  // the transposition factor's value
  QLabel* fLossV = nullptr;
  QLabel* fGlobV = nullptr;
  QPushButton* fPlus = nullptr;
  QLabel* fShedsLabel = nullptr;
  QLineEdit* fValue = nullptr;
  QComboBox* fDisposition = nullptr;
  QComboBox* fHeadUnit = nullptr;
  QComboBox* fFlowUnit = nullptr;
  QGroupBox* fYearGroup = nullptr;
  QGroupBox* fSeasonGroup = nullptr;
  QPushButton* fMonthBtn = nullptr;
  QPushButton* fHorizonBtn = nullptr;
  QToolButton *fTiltUp = nullptr, *fTiltDown = nullptr, *fAzimUp = nullptr, *fAzimDown = nullptr;
  QLineEdit* fHead = nullptr;
};

// The part the result pages share: the loan, the figures' labels, and in the page's picture (`Image`) one of the
// model's two monthly plots or its monthly table, the gross economic evaluation in its place; the plot copied as a
// picture, the table as text; and the pre-sizing saved as a file of its kind (".PSG", ".PSS", ".PSP") in the folder
// of its kind, named after the site when it has no name yet.
class TPresizeResultForm : public TFormAnc {
 public:
  ~TPresizeResultForm() override;
  QLabel* Value(const char* aName) const;

  // Plot aButton (1 or 2) of the model drawn in the page's picture; 0, no button: the plot kind the page last showed.
  void OnClickGraph(int aButton = 0);
  // The plot shown goes to the clipboard as a picture, the table shown as text with its columns apart by tabs;
  // the economic evaluation is not copied.
  void OnClickCopy();
  // The model through the save dialog. Only a file written leaves the model as saved: a save given up keeps it
  // modified.
  void OnClickSave();
  // The report of the model, in the print preview.
  void OnClickPrint();
  // The hidden parameters' editor on the pre-sizing's categories (its kind's and the costs'); accepted, the model
  // takes its default prices, efficiencies and loan again.
  void OnClickEditCosts();
  // A stored pre-sizing of the page's kind chosen in its list takes the model's place (its values copied in, so
  // the wizard keeps one model), prepared as at opening and shown in the same view; the model changed since its
  // save is offered to be saved first. Nothing changes when the choice is left.
  void OnClickLoad();
  // The monthly table in the page's picture, or the gross economic evaluation in the picture's place.
  void OnClickTable();
  void OnClickEconomics();
  bool EconomicsShown() const;
  // The view shown (kPsViewPlot1 ... kPsViewEconomics), the plot or the table drawn in the picture (null when the
  // view has none), and the picture's surfaces.
  int NoPlotAff() const { return fView.NoPlotAff; }
  TPlotCourbe* Plot() const { return fPlot.get(); }
  TTableau* Tab() const { return fTab.get(); }
  QStackedWidget* Image() const { return fImage; }
  TPlotView* PlotView() const { return fPlotView; }
  // The display currency chosen in its box: the costs computed again in it. A currency not fully defined is
  // refused, saying so, and the previous one stays.
  void OnChangeCurrency();
  // The currencies and their rates edited; accepted, the box is filled again on the current currency.
  void OnClickRates();
  QComboBox* CurrencyCombo() const { return fCurrency; }
  // The display currency's factor from the program's first currency (the one prices are held in), and its code.
  double CurrencyFactor() const;
  std::string CurrencyCode() const;

 protected:
  TPresizeResultForm(QWidget* aParent, const QString& aPrefsName);
  // Closing by OK: a pre-sizing changed since it was saved (a value edited here or on an earlier page) is offered
  // to be saved first; either way it then counts as seen.
  int CanClose() override;
  // The page edits the wizard's model in place; Cancel leaves what was typed and what was computed from it together
  // (the bindings alone put back would stand beside figures computed for the values typed).
  void RevertModel() override {}
  // A rate typed (the binding aRateID changed) becomes the next pre-sizings' default, in hundredths of a percent.
  void NoteRateTyped(int aRateID, double aRate);
  virtual TObjPV& ResultModel() = 0;
  virtual std::string SiteName() const = 0;
  // The model's plot of kind 1 or 2, and its monthly table, each drawn into the page's picture.
  virtual std::unique_ptr<TPlotCourbe> NewPlot(int aKind) = 0;
  virtual std::unique_ptr<TTableau> NewTable() = 0;
  virtual void Refresh() = 0;
  // The report's file name ("DimensGrid", "IsolDimens", "PumpDimens").
  virtual std::string ReportName() const = 0;
  // The model just loaded made ready for the page's figures.
  virtual void PrepareLoaded() = 0;
  // The hidden parameters' category of the page's kind, and the model's defaults read again from them.
  virtual int CostCategory() const = 0;
  virtual void DefaultsChanged() = 0;
  // The plot buttons' names and hints (views 1 and 2).
  void AddPlotButtons(const char* aName1, const char* aKey1, const char* aName2, const char* aKey2);
  // One result line of the results group: its caption, its value label's name, its unit.
  QLabel* AddResult(const TTextKey& aCaption, const char* aName, const TRowUnit& aUnit);
  // One line of the input data the sizes are for (under the site, the plane and the horizon).
  QLabel* AddInput(const TTextKey& aCaption, const char* aName, const TRowUnit& aUnit);
  // The cost items of the page's kind in the economic evaluation: caption key, value label's name, the item; the
  // captions of the items and of the totals looked up with aCase.
  void AddCostItems(std::initializer_list<std::tuple<const char*, const char*, double TPresizingCosts::*>> aItems,
                    bool aWater, tTextOptions aCase = 0);
  // The economic evaluation's labels, and the currency units of the results' costs (aWater: the cost is per m³).
  void ShowCosts(const TPresizingCosts& aCosts, bool aWater);
  // A help button opening aTopic, beside row aRow of aGrid.
  void AddHelpButton(QGridLayout* aGrid, int aRow, const char* aName, int aTopic);
  // Called when the currency changed, before the figures are computed again (the grid's price edit follows it).
  virtual void CurrencyChanged() {}
  // The plot or the table in the picture drawn again from the model (its figures changed).
  void RepaintImage();
  // The plot and the table freed (before another takes the picture).
  void FreeImage();
  // The view shown again after the model changed under it (a load).
  void ShowView();
  void Build(QWidget* aParameters);

  // The view's state; aLastPlot: a plot shown without a button returns to the last plot kind rather than to the
  // view shown (the stand-alone and pumping pages).
  TPresizeViewState fView;
  bool fLastPlot = true;
  QGroupBox* fResults = nullptr;
  QLabel* fSituation = nullptr;    // the site's name
  QLabel* fOrientation = nullptr;  // the plane
  QLabel* fHorizonLine = nullptr;  // the horizon's mean height, when the model has one defined
  QLineEdit* fCommentEdit = nullptr;  // the model's comment, bound and kept hidden
  QGroupBox* fSituationBox = nullptr;  // the three lines above and the inputs the sizes are for
  int fSituationRows = 3;
  // The three lines for a model's site, plane (aGridTitle: its orientation's own title, else tilt and azimuth) and
  // horizon (null: none).
  void ShowSituation(const TGeoSite& aSite, const TOrientParams& aOrient, bool aGridTitle, const TObjPV* aHorizon);
  // Binds the model's comment (60 characters) under the page's ID and hides its row.
  void BindComment(int aID);
  QStackedWidget* fImage = nullptr;  // the plot's surface, the table's
  TPlotView* fPlotView = nullptr;
  TTablView* fTablView = nullptr;
  TScaleUpDown* fScaleY = nullptr;  // the plot's axis scales, where its frame asks for them
  TScaleUpDown* fScaleZ = nullptr;
  std::unique_ptr<TPlotCourbe> fPlot;
  std::unique_ptr<TTableau> fTab;
  QHBoxLayout* fBar = nullptr;  // the views' and the file's buttons, under the picture
  QGroupBox* fEconomics = nullptr;
  QComboBox* fCurrency = nullptr;
  struct TCostRow {
    QLabel* Value;
    double TPresizingCosts::* Field;
    int Per;  // 0 an amount, 1 a year, 2 a kWh or a m³
  };
  std::vector<TCostRow> fCostRows;
  QLabel* fAnnuityFactor = nullptr;
  int fResultRows = 0;
  int fCostItemRows = 0;
  int fLastSysteme = 0;  // the list's entry last chosen by Load
};

// A result page on its kind's model (TForm the page, TModel its model): the model it shows and saves, its site,
// and the page opened as a dialog. Its members are defined where the models are known (presizing_pages.cpp).
template <class TForm, class TModel>
class TPresizeResultOf : public TPresizeResultForm {
 public:
  static int Execute(QWidget* aParent, TModel& bModel);
  using TFormAnc::Execute;

 protected:
  TPresizeResultOf(QWidget* aParent, const QString& aPrefsName, TModel& bModel);
  TObjPV& ResultModel() override;
  std::string SiteName() const override;

  TModel& fModel;
};

// The grid results: the size given on the system page (area, nominal power or yearly energy, whichever was given),
// the module price, the technology and the loan edited; the two other sizes, the investment and the energy cost
// computed again at each change; the monthly table. A typed module price stays the user's (the size classes no
// longer replace it).
class TDimensGridResultForm : public TPresizeResultOf<TDimensGridResultForm, TDimensGrid> {
 public:
  TDimensGridResultForm(QWidget* aParent, TDimensGrid& bModel);

 protected:
  void OnExecute() override;
  std::unique_ptr<TPlotCourbe> NewPlot(int aKind) override;
  std::unique_ptr<TTableau> NewTable() override;
  std::string ReportName() const override { return "DimensGrid"; }
  void PrepareLoaded() override;
  int CostCategory() const override;
  void DefaultsChanged() override;
  void CurrencyChanged() override;

 private:
  void Refresh() override;
  // The refresh follows a control other than the given quantity's (the loan, the price, the technology): the
  // default prices are not derived again, so a price class or a module kind changes them only with the size.
  bool fOtherControl = false;
};

class TDimensIsoleResultForm : public TPresizeResultOf<TDimensIsoleResultForm, TDimensIsole> {
 public:
  TDimensIsoleResultForm(QWidget* aParent, TDimensIsole& bModel);

 protected:
  void OnExecute() override;
  std::unique_ptr<TPlotCourbe> NewPlot(int aKind) override;
  std::unique_ptr<TTableau> NewTable() override;
  std::string ReportName() const override { return "IsolDimens"; }
  void PrepareLoaded() override;
  int CostCategory() const override;
  void DefaultsChanged() override;

 private:
  void Refresh() override;
};

class TDimensPumpResultForm : public TPresizeResultOf<TDimensPumpResultForm, TDimensPump> {
 public:
  TDimensPumpResultForm(QWidget* aParent, TDimensPump& bModel);

 protected:
  void OnExecute() override;
  std::unique_ptr<TPlotCourbe> NewPlot(int aKind) override;
  std::unique_ptr<TTableau> NewTable() override;
  std::string ReportName() const override { return "PumpDimens"; }
  void PrepareLoaded() override;
  int CostCategory() const override;
  void DefaultsChanged() override;

 private:
  void Refresh() override;
  // The head and the largest daily use the sizes are for (they are not edited here).
  void ShowInputs();
};

}  // namespace tarvik::ui
