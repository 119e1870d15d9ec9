#pragma once
// Quick monthly meteo on a plane: a site of the site list (or the caller's), the plane, the effects ticked (far
// horizon, transposition, mutual shading of sheds or of sun shields, IAM) and up to ten monthly variables, shown as
// the graph of the shared plot window, the table of the shared table window or a printed report. The computation
// is the monthly tool's (meteo/meteo_mens.h); how the boxes hold together, which rows may be chosen and what is
// missing before a computation are meteo/meteo_mens_rules.h.
//
// Nothing is written to a file: the site, horizon and rows edited here stay in the dialog's tool and are dropped
// when it closes; only the preferences of the last site and region remain. Close, Escape and the close box end it
// alike.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "meteo/meteo_mens.h"
#include "meteo/meteo_mens_rules.h"
#include "ui/framework/form_anc.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace tarvik {
class TStandardPlot;
class TDessinSheds;
class TPrint;
class TStoredHorizon;
}  // namespace tarvik

namespace tarvik::ui {

class THorizonForm;
class TOrientDrawView;
class TPlotForm;
class TPlotView;
class TTablForm;

inline constexpr int kMeteoMensHelpTopic = 201;
inline constexpr int kMeteoMensUnitsId = 101, kMeteoMensAlbedoId = 113, kMeteoMensB0Id = 114,
                     kMeteoMensNShedsId = 120, kMeteoMensPitchId = 121, kMeteoMensWidthId = 122,
                     kMeteoMensTopBandId = 123, kMeteoMensBotBandId = 124, kMeteoMensTiltId = 125,
                     kMeteoMensAzimId = 126;
// The IAM curve: 180 points from 0 to 89.5 degrees.
inline constexpr int kMeteoMensIAMPoints = 180;

// The Tools window's "Monthly meteo computations".
void RegisterMeteoMensTool();

class TMeteoMensForm : public TFormAnc {
 public:
  // aSite (may be null: the preferred site of the site list) is copied into the tool.
  explicit TMeteoMensForm(QWidget* aParent, const TGeoSite* aSite = nullptr);
  ~TMeteoMensForm() override;
  static int Execute(QWidget* aParentForm, const TGeoSite* aSite = nullptr);

  TMeteoMens& MeteoMens() { return *fTool; }
  TMeteoMensEffects Effects() const { return fTool->TypeCalcul; }
  // The albedo the computation gives the site (0.2 at every opening, whatever the site holds).
  double AlbedoDlg = 0.2;
  // The Sheds / Sun Shields tab was shown and left at least once.
  bool ShedDefined = false, SunShieldDefined = false;
  // The state of the last Graph, Table or Print check (0: computed).
  int LastState() const { return fLastState; }
  // The horizon edited by the horizon button (null until the horizon box was first ticked).
  TStoredHorizon* Horizon() const { return fHorizon.get(); }
  // The rows' drawing of the Sheds or Sun Shields tab while it shows, else null.
  TDessinSheds* Drawing() const;
  TStandardPlot* IAMPlot() const { return fIAMPlot.get(); }

  // ---- Commands (the controls' handlers; public so that a test acts as the user) ----
  void OnChangeCountry();
  void OnChangeSite();
  void OnClickNewSite();
  void OnClickEffect(int aEffect);
  void OnClickParamList();
  void OnClickHorizonModif();
  void OnClickShedGraph();
  void OnClickDragButton();
  void OnClickGraph();
  void OnClickTable();
  void OnClickPrint();
  // The variable list rebuilt from the tool's selection (at opening and after every effect box).
  void FillParamListBox();
  void StoreVariables();

  // ---- What the dialog shows and runs (tests answer or look in place of the user) ----
  // The error box of a failed check (a box with the exclamation icon by default).
  std::function<void(const QString& aText)> TellError;
  // The shared windows and the preview, run modally over the dialog by default.
  std::function<void(TPlotForm&)> RunPlotWindow;
  std::function<void(TTablForm&)> RunTablWindow;
  std::function<void(TPrint&)> RunPreview;
  // The site dialog on a copy of the site (mrOk after the site was saved into the site list).
  std::function<int(TGeoSite&)> RunSiteDialog;
  // The horizon editor, prepared with the plane and the site, on the dialog's horizon.
  std::function<int(THorizonForm&, const TGeoSite&, TStoredHorizon&)> RunHorizonEditor;
  // The sun-path window with the rows' shading limits (title, orientation, site, horizon or null).
  std::function<void(const std::string&, const TOrientParams&, TGeoSite&, THorizon*)> RunSunPath;

  // ---- Controls ----
  QTabWidget* PageControl = nullptr;
  QWidget *GeneralTab = nullptr, *ShedTab = nullptr, *SunShieldTab = nullptr, *IAMTab = nullptr;
  QComboBox *CountryCbox = nullptr, *SiteCBox = nullptr;
  QPushButton* SiteOpenBtn = nullptr;
  QLabel *LatitudeVLabel = nullptr, *LongitudeVLabel = nullptr, *AltitudeVLabel = nullptr,
         *TimezoneVLabel = nullptr;
  QGroupBox* UnitsGroup = nullptr;
  QButtonGroup* UnitsButtons = nullptr;
  QLineEdit *GenTiltEdit = nullptr, *GenAzimEdit = nullptr, *GenAlbedoEdit = nullptr, *GenIAMEdit = nullptr;
  QLabel *GenMeanHorizonLabel = nullptr, *GenShedLabel = nullptr, *GenShedLimitLabel = nullptr;
  QCheckBox *HorizonCheck = nullptr, *TransposCheck = nullptr, *ShedCheck = nullptr, *SunShieldCheck = nullptr,
            *IAMCheck = nullptr;
  QPushButton* HorizonBtn = nullptr;
  QListWidget* ParamListBox = nullptr;
  QToolButton* HelpBtn = nullptr;
  // The two rows' pages: edits of IDs 120 .. 126 in order, their tilt and azimuth steps, drag mode, graph.
  struct TRowsPage {
    TOrientDrawView* Image = nullptr;
    std::array<QLineEdit*, 7> Edits{};
    QToolButton *TiltUp = nullptr, *TiltDown = nullptr, *AzimUp = nullptr, *AzimDown = nullptr;
    QToolButton* DragBtn = nullptr;
    QPushButton* GraphBtn = nullptr;
    QGroupBox *Group = nullptr, *OrientGroup = nullptr;
  };
  TRowsPage Sheds, SunShields;
  TPlotView* IAMImage = nullptr;
  QLineEdit* IAMboEdit = nullptr;
  QPushButton *GraphBtn = nullptr, *TableBtn = nullptr, *PrintBtn = nullptr, *CloseBtn = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // The tool is the dialog's own: Close has nothing of the program's to give back.
  void RevertModel() override {}
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void BuildGeneralTab();
  void BuildRowsPage(TRowsPage& bPage, QWidget* aTab, const QString& aPrefix);
  void BuildIAMTab();
  void ShowSiteValues();
  void SetTool(const TGeoSite& aSite);
  void SyncChecks();
  void OnPageChanged(int aIndex);
  void EnterRowsPage(TRowsPage& aPage, bool aSunShields);
  void LeaveRowsPage(bool aSunShields);
  void EnterIAM();
  void LeaveIAM();
  void FillIAMCurve();
  void RedrawRows();
  void StepOrient(bool aTilt, int aSteps);
  void OnDrawingMoved();
  // The check before a computation; true when it may run (the tool then prepared).
  bool CheckCalcul();
  bool ControlsValid();
  // The five effect boxes with the effect each switches.
  std::array<std::pair<QCheckBox*, int>, 5> EffectBoxes() const;

  std::unique_ptr<TMeteoMens> fTool;
  std::unique_ptr<TStoredHorizon> fHorizon;
  std::array<std::unique_ptr<TDessinSheds>, 2> fDrawings;  // sheds, sun shields
  std::unique_ptr<TStandardPlot> fIAMPlot;
  const TRowsPage* fDrawingPage = nullptr;
  QWidget* fPage = nullptr;  // the page shown, whose leaving is handled
  int fLastState = 0;
  bool fChoixSite = true;
  QList<QGroupBox*> fGroups;
};

}  // namespace tarvik::ui
