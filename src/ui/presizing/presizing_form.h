#pragma once
// The quick pre-sizing of a system, as a wizard of windows over one model: a grid model (TDimensGrid), a
// stand-alone one (TDimensIsole) or a pumping one (TDimensPump), by the system kind the home window's entry left in
// the preferences (LastSystemType):
//   TDimensForm           the hub: one button a step (site and meteo, horizon, user's needs for the stand-alone
//                         kind, system, results), each with a light read from the model's modification word (red:
//                         still to do, green: done); it owns the model and gives it to each step's page. Close ends
//                         the pre-sizing (nothing is stored by this window: storing is the results' business).
//   TDimensSituationForm  the site page: the project name and the geographic site whose monthly values the model
//                         works on, chosen among the workspace's sites. OK refuses a site without the twelve
//                         monthly global irradiations and stays open; else the site step is done. Cancel gives the
//                         model back as it came (see RevertModel).
//   TDimensSystemForm     the grid kind's module choices, after its plane and size (presizing_pages.h): the module
//                         type, the cell technology, the mounting and the ventilation. It opens over its parent's
//                         corner. OK marks the system step done; Cancel keeps the choices clicked (the step stays
//                         to do).
// The figures are those of `tarvik-cli presize grid` for the same site, plane and choices (presizing_rules.h).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

#include "ui/framework/form_anc.h"
#include "ui/presizing/module_forms.h"
#include "ui/presizing/presizing_rules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TDimensGrid;
class TDimensIsole;
class TDimensPump;
class TGeoSite;
class TMeteoMens;
class TObjPV;
class TStoredHorizon;
}

namespace tarvik::ui {

class TGeoSiteForm;
class THorizonForm;

inline constexpr int kPresizingHelpTopic = 1;

// Ids of the pages' bindings.
inline constexpr int kPsCommentId = 101;
inline constexpr int kPsModuleStandardId = 101;
inline constexpr int kPsModuleCustomId = 102;
inline constexpr int kPsModuleUndefId = 103;
inline constexpr int kPsTechnolMonoId = 104;
inline constexpr int kPsTechnolPolyId = 105;
inline constexpr int kPsTechnolThinId = 106;
inline constexpr int kPsMountingRoofId = 107;
inline constexpr int kPsMountingFacadeId = 108;
inline constexpr int kPsMountingGroundId = 109;
inline constexpr int kPsVentilFreeId = 110;
inline constexpr int kPsVentilRoofId = 111;
inline constexpr int kPsVentilNoneId = 112;

class TDimensForm : public TFormAnc {
 public:
  // A new model of the kind of the preferences' LastSystemType (grid, stand-alone or pumping; another kind is
  // taken as grid).
  explicit TDimensForm(QWidget* aParent);
  ~TDimensForm() override;
  // Runs the window modally over a new model.
  static int Execute(QWidget* aParent);
  using TFormAnc::Execute;

  TObjPV& Model() { return *fModel; }
  // The model as its kind (null for another kind).
  TDimensGrid* Grid() const;
  TDimensIsole* Isole() const;  // the stand-alone model, and the pumping one (which derives from it)
  TDimensPump* Pump() const;
  TGeoSite& Site() const;
  QPushButton* StepButton(tPresizeStep aStep) const;
  // The light a step's button shows.
  tPresizeLight StepLight(tPresizeStep aStep) const;
  // Everything shown again from the model (after each step).
  void ShowState();

  // The steps: each runs its page modally, then shows the state again.
  void OnClickLocation();
  // The site's far horizon drawn, the plane shown on it once the system is defined; a new horizon is named after
  // the site. Only a changed line marks the pre-sizing changed.
  void OnClickHorizon();
  void OnClickUsersNeed();
  void OnClickSystem();
  void OnClickResults();
  // The menu: a stored pre-sizing of the kind takes the model's place (its own steps' state with it); the hidden
  // parameters of the kind and of the costs; the workspace's folders; Exit closes with OK.
  void OnClickLoad();
  void OnClickPreferences();
  void OnClickDirectories();
  void OnClickExit();

  // The sketch of the kind's system the steps stand beside: the file shown (empty when it could not be read).
  const QString& BackgroundFile() const { return fBackgroundFile; }
  // The folder of the hub's pictures, and a picture of it read into bImage (its path; empty when it does not read,
  // which is logged).
  static QString DimensImagesPath();
  static QString LoadDimensImage(const QString& aName, QLabel* bImage);

  // The horizon editor's run (tests act in it); Execute by default.
  std::function<int(THorizonForm& aEditor, const TGeoSite& aSite, TStoredHorizon& aHorizon)> RunHorizonEditor;

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;

 private:
  bool IsStandalone() const;  // the stand-alone kind only (not pumping)
  std::unique_ptr<TObjPV>& HorizonOf() const;
  TMeteoMens& MeteoOf() const;
  int fLastLoaded = 0;  // the list's entry last chosen by Load

  std::unique_ptr<TObjPV> fModel;
  QLabel* fBackground = nullptr;
  QString fBackgroundFile;
  std::vector<QPushButton*> fSteps;  // by tPresizeStep (psNeeds: the stand-alone kind's only)
  std::vector<tPresizeLight> fLights;
};

class TDimensSituationForm : public TFormAnc {
 public:
  // The page works on the model and its site (the model's own).
  TDimensSituationForm(QWidget* aParent, TObjPV& bModel, TGeoSite& bSite);
  static int Execute(QWidget* aParent, TObjPV& bModel, TGeoSite& bSite);
  using TFormAnc::Execute;

  QComboBox* SiteCombo() const { return fSites; }
  QComboBox* CountryCombo() const { return fCountries; }
  QLineEdit* NameEdit() const { return fName; }
  // The site dialog's run on the copy of the site "Open site" shows (tests act in it); Execute by default.
  std::function<int(TGeoSiteForm& aDialog, TGeoSite& aCopy)> RunSiteDialog;

 protected:
  void OnExecute() override;
  int CanClose() override;
  // Cancel gives back the site, the project name and the model's state as the caller gave them (the opening of a
  // new pre-sizing takes a site and names the project after it already): left as the page had them, a cancelled
  // site would rename the project and reach its results while the site step still shows as undone.
  void RevertModel() override;

 private:
  void FillSites();
  // The sites of the country chosen.
  void FillCountrySites();
  void OnChangeSite();
  // The sites of another country: its first site is taken.
  void OnChangeCountry();
  // The site's values looked at in the site dialog, on a copy.
  void OnClickOpenSite();

  TObjPV& fModel;
  TGeoSite& fSite;
  QComboBox* fCountries = nullptr;
  QComboBox* fSites = nullptr;
  QLineEdit* fName = nullptr;
  std::string fSiteInName;          // the site name the project name holds now
  std::unique_ptr<TGeoSite> fOwnSite;  // the pre-sizing's own site, shown by itself at the list's top (row 0)
  uint32_t fModifAtOpening = 0;     // the model's modification word before the opening took a site
};

class TDimensSystemForm : public TFormAnc {
 public:
  TDimensSystemForm(QWidget* aParent, TDimensGrid& bModel);
  static int Execute(QWidget* aParent, TDimensGrid& bModel);
  using TFormAnc::Execute;

  QRadioButton* Radio(int aID) const;
  // The cells' help shown while a technology's picture is held down (null otherwise).
  THelpImagesForm* CellsHelp() const { return fCellsHelp; }

 protected:
  void OnExecute() override;
  void OnAccepted() override;
  // Cancel leaves the model as the clicks left it: the radio buttons write their fields as they are clicked, and
  // the array page that opened this one works on the model itself too.
  void RevertModel() override {}

 private:
  void Refresh();
  // The filling ratio of the translucent module set in its window.
  void OnMouseCustomMade();
  void OnMouseDownCells(int aNoHelp);
  void OnMouseUpCells();
  QPointer<THelpImagesForm> fCellsHelp;

  TDimensGrid& fModel;
  std::vector<QRadioButton*> fRadios;  // ids 101 to 112
  QLabel* fFillingCaption = nullptr;
  QLabel* fFillingRatio = nullptr;
};

}  // namespace tarvik::ui
