#pragma once
// The generation of a synthetic hourly year ("Generation of Synthetic Hourly Meteo Values") from the monthly values
// of a site: the user picks the site (or receives it from the caller), names the new file, its site and source,
// chooses the first random seed (1 to 10), the region typology and whether the monthly diffuse is used; the site's
// monthly values are shown in a chosen unit and the first failing check of the inputs is said below them.
//
// Execute generation runs the generator on a worker under the progress window; when it ends the year is written as
// the ".MET" file named (an existing file is replaced only when the user agrees) and the dialog closes with 1. An
// aborted or failed run writes nothing and the dialog stays. Close writes nothing and answers 2.
#include <array>
#include <functional>
#include <memory>

#include "meteo/meteo.h"
#include "meteo/synth_generator.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvik::ui {

class TThreadProgressForm;

inline constexpr int kSyntheticHelpTopic = 79;

class TGenerSyntheForm : public TFormAnc {
 public:
  // aSite (may be null: the user chooses one of the site list) is copied.
  TGenerSyntheForm(QWidget* aParent, const TGeoSite* aSite, int aOptions = 0);
  ~TGenerSyntheForm() override;
  static int Execute(QWidget* aParentForm, const TGeoSite* aSite, int aOptions = 0);

  TGenerSynthe& Generator() { return *fGen; }
  TMeteo& Meteo() { return fMeteo; }
  // The last check of the inputs.
  const tErrorRec& Check() const { return fCheck; }
  // The file written by the last generation (full path), empty until then.
  const std::string& WrittenFile() const { return fWritten; }

  void OnChangeSite();
  void OnChangeCountry();
  void OnClickGeneration();
  // Open: the chosen site shown in the site dialog (viewed, not saved from there).
  void OnClickOpenSite();
  std::function<void(TGeoSite&)> OpenSite;

  // The question before an existing file is replaced (true: replace); a box by default.
  std::function<bool(const QString& aPath)> ConfirmReplace;
  // An information box (a box by default).
  std::function<void(const QString& aText, const QString& aCaption)> Inform;
  // Called with the progress window before it runs the work (tests abort from there).
  std::function<void(TThreadProgressForm&)> OnProgressWindow;

  QComboBox *SiteCBox = nullptr, *CountryCBox = nullptr, *TypeRegionCBox = nullptr;
  // The irradiation's display unit: one radio button per unit, its id the unit.
  QGroupBox* UnitsGroup = nullptr;
  QButtonGroup* UnitsButtons = nullptr;
  QPushButton* SiteOpenBtn = nullptr;
  // The pages of the region typology, the wind, the monthly diffuse and the random seed.
  QToolButton *HelpTegionBtn = nullptr, *WindHelpBtn = nullptr, *UseDiffuseHelpBtn = nullptr,
              *UseRandomSeedHelptBtn = nullptr;
  QLabel *NomSiteLabel = nullptr, *WarningLabel = nullptr, *GlobalULabel = nullptr, *DiffuseULabel = nullptr,
         *TemperULabel = nullptr;
  // The given site's country beside "Country / Region" (no site choice); the region typology's caption.
  QLabel *NomCountryLabel = nullptr, *RegionTypeLabel = nullptr;
  // Kept hidden: the preference LastSite and the name of its site, for whoever debugs the site choice.
  QLabel* TestLabel = nullptr;
  // The country prefix of the default file name, a preference kept hidden here.
  QCheckBox* CountryPrefixCheckB = nullptr;
  QLineEdit *SiteMetEdit = nullptr, *SourceMetEdit = nullptr, *TypeMetEdit = nullptr, *FileEdit = nullptr,
            *TRandomSeedEdit = nullptr;
  // TRandomSeedUpDown: the seed one up or down.
  QToolButton *SeedUp = nullptr, *SeedDown = nullptr;
  QCheckBox* UseDiffuseCheckB = nullptr;
  QPushButton *GenerationButton = nullptr, *CloseBtn = nullptr;
  // The ID of the control the last check's error names (0 at opening and while it names none).
  int LastIDErr = 0;
  // Rows global, diffuse, temperature; columns January .. December, year.
  std::array<std::array<QLabel*, 13>, 3> Values{};

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // Nothing of the program's is changed before a generation: Cancel has nothing to give back.
  void RevertModel() override {}

 private:
  void Refresh();
  void FillRegions();
  // The unit the monthly values are shown in: the generated site's own (UnitAff), that the radio group edits.
  int DisplayUnit() const;

  std::unique_ptr<TGenerSynthe> fGen;
  TMeteo fMeteo;
  bool fChoixSite = false;
  int fOptions = 0;
  int fUnitAff = uikWh_m2_m;  // the unit chosen while no site is there to hold it
  int fRegionType = 1;  // rtOpen
  int fSeed = 1;
  tErrorRec fCheck;
  std::string fWritten;
  QList<QLabel*> fTitles;
  QLabel* fCountryLabel = nullptr;
  QLabel* fDiffuseLabel = nullptr;  // the diffuse row's title
};

}  // namespace tarvik::ui
