#pragma once
// The simulation results of the open variant: what was simulated (project, site, system kind, period), the main
// yearly figures of the system kind, the characteristics of one chosen sub-array and four graphs of the run's
// predefined plots, each chosen in the combo box above it. Opened with a run asked for, it simulates the variant
// first on a worker under the progress window (abort allowed), showing the figures and graphs as they accumulate:
// the first time 500 ms after the start, then at most every 200 ms.
//
// From its buttons open the loss diagram, the system overview and the other variants of the project (Load).
//   Close   (Escape, the close box) closes, after asking whether to save a variant the run changed, and whether to
//           save the measured data whose flags took eliminations (in a file of the user's choice); the graph
//           choices are kept in the preferences per system kind. Execute answers 1.
//   A run aborted, or one that left no results, closes the window at once: Execute answers 8, and the results of
//   the last good run are still the session's. A variant loaded without results closes it too: 16.
//   Help    opens the window's topic (kResultFormHelpTopic).
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/output/simul_plot.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/form_anc.h"
#include "ui/results/result_form_rules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class QTimer;

namespace tarvik {
class TReportPreviewForm;
class TPlot;
class TShdScene;
struct TBitmap;
class TSimulPlotSet;
class TVarSimulList;
}  // namespace tarvik

namespace tarvik::ui {

class TProjectSession;
class TSaveObjPVForm;
class TChoixObjetPVForm;
class TThreadProgressForm;

inline constexpr int kResultFormHelpTopic = 55;
inline constexpr int kResSubArrayId = 100;
inline constexpr int kResGraph1Id = 201;  // .. 204
inline constexpr int kResultClosed = 1;
inline constexpr int kResultRunAborted = 8;
inline constexpr int kResultLoadedWithout = 16;

class TResultForm : public TFormAnc {
 public:
  TResultForm(QWidget* aParent, TProjectSession& bSession, bool aSimulate);
  ~TResultForm() override;

  // The milliseconds of a steady clock, read by the live redraws (from the run's thread; tests give their own).
  std::function<int64_t()> Clock;
  // The progress window before the run starts (tests abort it from there).
  std::function<void(TThreadProgressForm&)> OnRunStart;
  // The project's other variant to load, among the files of aFiles (aStart offered first: the one used last, else
  // the one shown); -1 keeps it. Unset: the object choice on the project's variants.
  std::function<int(const std::vector<std::string>& aFiles, int aStart)> ChooseVariant;
  // Told of the variants' choice dialog once it shows (tests act in it).
  std::function<void(TChoixObjetPVForm&)> OnLoadChoice;
  // The title of that list: the project's file and the request to choose a variant.
  QString LoadChoiceTitle() const;
  // Told of the report preview before it shows the variant's report (tests close it from there).
  std::function<void(TReportPreviewForm&)> OnReportPreview;
  // Saves the variant as the dashboard does (true when saved); unset: the session's own save.
  std::function<bool()> SaveVariant;
  // Handed the save dialog of the measured data (eliminations kept there) while it shows, without its own loop
  // (tests answer it from there); unset: the dialog runs modally.
  std::function<void(TSaveObjPVForm&)> OnSaveMeasuredData;
  // Told of each graph just drawn into image aImage (0..3) of aWidth x aHeight pixels (tests look at its texts).
  std::function<void(int aImage, TPlot& aPlot, int aWidth, int aHeight)> OnGraphDrawn;

  tPlotDefault PlotDef(int aImage) const { return fPlotDef[static_cast<size_t>(aImage)]; }
  // The picture of image aImage (0..3) as last drawn (null before).
  const QImage& Picture(int aImage) const { return fPictures[static_cast<size_t>(aImage)]; }
  QComboBox* GraphCombo(int aImage) const { return fCombos[static_cast<size_t>(aImage)]; }
  int LiveRedraws() const { return fLiveRedraws; }
  // How many times each image was drawn.
  int Draws(int aImage) const { return fDraws[static_cast<size_t>(aImage)]; }
  // The four graphs chosen and drawn at once (the window shown).
  void ShowGraphs(const std::array<tPlotDefault, 4>& aChoice);
  // The graph panels' sizes as "Recenter" sets them (the graphs panel's width and height).
  void Recenter();
  // The shading scene's picture for the report where the 3D view cannot draw off screen: the editor's drawing of
  // the scene (empty when it fails, logged).
  static TBitmap OnPrintShadingsRDP(QWidget* aOwner, const TShdScene& aScene, int aWidth, int aHeight, int aDpi);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void LoadUIPrefsItems(const TUIPrefs& aPrefs) override;
  void SaveUIPrefsItems(TUIPrefs& bPrefs) const override;
  void RevertModel() override {}  // nothing to give back: the window edits no model, its choices are views
  void showEvent(QShowEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void reject() override;

 private:
  void RunSimulation();
  // The figures of the variant's results (nothing without results).
  void ShowFigures();
  void UpdateSubArray();
  void FillGraphCombos();
  // Draws the chosen graphs from aList and aPlots (the session's when null).
  void DrawGraphics(TVarSimulList* aList = nullptr, TSimulPlotSet* aPlots = nullptr);
  void DrawGraph(int aImage, const TSimulPlot& aPlot, int aPosition, TVarSimulList& aList);
  void OnLoad();
  void OnSave();
  void OnLossDiagram();
  void OnReport();
  int64_t Now() const;
  tSystemType Kind() const;

  TProjectSession& fSession;
  bool fForceSimulation = false;
  bool fRunStarted = false;
  int fNoSubArray = 1;
  std::array<tPlotDefault, 4> fPlotDef{};
  std::array<QLabel*, 4> fImages{};
  std::array<QComboBox*, 4> fCombos{};
  std::array<TComboBoxAdaptor<tPlotDefault>*, 4> fAdaptors{};
  std::array<QImage, 4> fPictures;
  std::array<int, 4> fDraws{};
  TLiveRedrawGate fLiveGate;
  TCostlyGraphGate fCostlyGate;
  int fLiveRedraws = 0;
  QTimer* fResizeTimer = nullptr;

  QLabel *fProject = nullptr, *fSite = nullptr, *fSystem = nullptr, *fDates = nullptr;
  QWidget* fSubArrayChoice = nullptr;
  QLineEdit* fSubArrayEdit = nullptr;
  QToolButton *fSubArrayUp = nullptr, *fSubArrayDown = nullptr;
  QLabel *fSubArrayName = nullptr, *fSubArrayOf = nullptr;
  QLabel *fModule = nullptr, *fPNom = nullptr, *fVmpp = nullptr, *fImpp = nullptr;
  QLabel *fPar1R = nullptr, *fPar2R = nullptr, *fPar3R = nullptr, *fPar4R = nullptr;
  QGroupBox *fMainGroup = nullptr, *fPumpGroup = nullptr;
  QLabel *fProd = nullptr, *fSpecProd = nullptr, *fPR = nullptr, *fBifacialPR = nullptr, *fYield = nullptr,
         *fArrayLoss = nullptr, *fSystemLoss = nullptr, *fInvestment = nullptr, *fSpecInvest = nullptr,
         *fEnergyCost = nullptr;
  QLabel *fWaterPumped = nullptr, *fWaterNeeds = nullptr, *fMissingWater = nullptr, *fEnergyPump = nullptr,
         *fUnusedEnergy = nullptr, *fUnusedFrac = nullptr, *fSpecEnergy = nullptr, *fSystemEffic = nullptr,
         *fPumpEffic = nullptr;
  QWidget* fGraphsPanel = nullptr;
  QSplitter *fVertical = nullptr, *fTop = nullptr, *fBottom = nullptr;
  QPushButton *fLoadBtn = nullptr, *fSaveBtn = nullptr, *fOverviewBtn = nullptr;
};

}  // namespace tarvik::ui
