#pragma once
// The twelve monthly mean temperatures of a site whose meteo source has none: typed, or taken from a site of the
// sites database, from the NASA-SSE grid of the data folder, or from twelve values pasted from the clipboard. The
// site's source text tells where they came from ("manually entered", the site file, "NASA-SSE", "clipboard").
// OK (enabled once the twelve values are plausible) keeps them; Cancel, Escape and the close box give the site
// back its temperatures and source text as they were when the dialog opened, whatever was typed or imported.
#include <array>
#include <functional>
#include <memory>

#include "site/geo_site.h"
#include "ui/framework/form_anc.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::ui {

inline constexpr int kTemperatureHelpTopic = 3011;
inline constexpr int kTemperatureFirstId = 100;  // month m: 100 + m

class TTemperatureForm : public TFormAnc {
 public:
  TTemperatureForm(QWidget* aParent, TGeoSite& bSite);

  QLineEdit* MonthEdit(int aMonth) const { return fMonths[static_cast<size_t>(aMonth - 1)]; }
  QLabel* YearLabel() const { return fYearValue; }
  QComboBox* CountryCombo() const { return fCountryCombo; }
  QComboBox* SiteCombo() const { return fSiteCombo; }
  QPushButton* ImportButton() const { return fImport; }
  QPushButton* NasaButton() const { return fNasa; }
  QPushButton* PasteButton() const { return fPaste; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  // The clipboard's text (default: the system clipboard) and the box that refuses it (default: a box).
  std::function<QString()> ClipboardText;
  std::function<void(const QString&)> Tell;

  void OnClickImport();
  void OnClickImportNasa();
  void OnClickPasteClipboard();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // The site as the caller gave it is kept from the dialog's creation (its opening already changes the source).
  void RevertModel() override;

 private:
  void Show();
  void FillSites();
  void OnChangeSite();

  TGeoSite& fSite;
  TMonthlyRow fTempAtOpen{};
  std::string fSourceAtOpen;
  bool fDefinedAtOpen = false;
  std::array<QLineEdit*, 12> fMonths{};
  QLabel* fHeader = nullptr;
  QGroupBox* fTemperGroup = nullptr;
  QLabel* fYearValue = nullptr;
  QGroupBox* fImportGroup = nullptr;
  QGroupBox* fNasaGroup = nullptr;
  QGroupBox* fListGroup = nullptr;
  QComboBox* fCountryCombo = nullptr;
  QComboBox* fSiteCombo = nullptr;
  std::unique_ptr<TGeoSite> fChosen;  // the site chosen in the list, as read
  QLabel* fRegion = nullptr;
  QLabel* fListInfo = nullptr;
  std::array<QLabel*, 3> fOrLabels{};
  QPushButton* fImport = nullptr;
  QPushButton* fNasa = nullptr;
  QPushButton* fPaste = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
