/*
 * Shows an interactive map and hands the point picked on it to the caller's site when the user
 * accepts. The form works on its own copy of the site. Each change in the page goes through
 * OnMapChanged, where fReader judges the page's inputs and fills the copy, and ends in ShowPicked,
 * which refreshes the labels, the state line and the OK button. OnExecute ties the labels to the
 * copy before it loads the map, and the caller's site is written at acceptance alone.
 */
#include "ui/site/map_picker_form.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "meteo/import/site_lookups.h"
#include "site/site_import.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/site/site_map.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {
// Radians in a degree: the site's angles are in radians while the page is loaded in degrees, so a
// latitude of 0.628 goes out as about 36.
constexpr double kMapPickerDeg = 0.017453292519943295;
constexpr int kMapPickerLonId = 100, kMapPickerLatId = 101, kMapPickerAltId = 102, kMapPickerTZId = 103,
              kMapPickerNameId = 104;
}  // namespace

TMapPickerForm::TMapPickerForm(QWidget* aParent, TGeoSite* aSite)
    : TFormAnc(aParent, QStringLiteral("MapPickerForm")), fSite(aSite), fPicked(std::make_unique<TGeoSite>()) {
  setObjectName(QStringLiteral("MapPickerForm"));
  fPicked->InitInst();
  // With a null aSite these zeros remain, and OnExecute centres the map on them.
  fPicked->Latitude = fPicked->Longitude = 0;
  if (fSite != nullptr) fPicked->CopyInst(*fSite);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  // The place picked on one line: latitude, longitude, altitude, time zone and the site's name, each after its caption.
  const char* keys[5] = {"Lat_Short", "Long_Short", "Altitude", "TimeZone", "Site"};
  // Pair i starts at column 2 * i of the one row, so the name (i = 4) starts at column 8. The
  // order of the keys fixes the indices by which OnExecute ties values to labels: latitude is 0,
  // longitude 1.
  for (int i = 0; i < 5; ++i)
    fValue[static_cast<size_t>(i)] = AddRow(top, 0, {keys[i], toCapital, QStringLiteral(":")},
                                            new QLabel(QStringLiteral("--"), this), {},
                                            QStringLiteral("PickerValue%1").arg(i), 2 * i);
  layout->addLayout(top);
  fState = new QLabel(this);
  layout->addWidget(fState);
  fMap = CreateMapPage(this);
  fMap->View()->setMinimumSize(560, 380);
  layout->addWidget(fMap->View(), 1);
  AddButtonRow(layout, brOKCancel);
  fMap->OnChanged = [this] { OnMapChanged(); };
  fMap->OnStateChanged = [this] { ShowPicked(); };
  SetMapWebLookUps(fReader, this, [] { return static_cast<IHttpClient*>(nullptr); });
  // A place searched in the page and not found is said once per text searched.
  fReader.OnNotFound = [this](const std::string& aLoc) {
    UiMessages().Tell(this, QString::fromStdString(T("LocalityXXNotFound", {std::string_view(aLoc)})),
                      UiText("Search", toCapital), mtWarning);
  };
}

// Defined here because the header only declares TMapPage, and the unique_ptr holding it needs the
// complete type to delete it.
TMapPickerForm::~TMapPickerForm() = default;

QAbstractButton* TMapPickerForm::OkButton() const { return ButtonRow()->OkButton(); }

int TMapPickerForm::Execute() { return TFormAnc::Execute(); }

void TMapPickerForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("InteractiveMap", toCapital));
}

void TMapPickerForm::OnExecute() {
  // The labels show the working site as picked, each value in its own format and limits.
  TTransferController& tc = TransferController();
  const TParams& par = GlobalParams();
  tc.AddRecAngle(kMapPickerLonId, 9, 4, -180, 180, fPicked->Longitude, fValue[1]);
  tc.AddRecAngle(kMapPickerLatId, 9, 4, -90, 90, fPicked->Latitude, fValue[0]);
  // The altitude and time zone limits are repeated in OnMapChanged's clamps: change both together.
  tc.AddRecReal(kMapPickerAltId, 6, 1, par.GetVal(pi_AltitudeSiteMin, -450), par.GetVal(pi_AltitudeSiteMax, 6000), 1,
                fPicked->Altitude, fValue[2]);
  tc.AddRecReal(kMapPickerTZId, 2, 0, -13, 13, 1, fPicked->TimeZone, fValue[3]);
  tc.AddRecString(kMapPickerNameId, 100, fPicked->SiteName, fValue[4]);
  // A latitude or longitude that is NaN or infinite becomes 0, so the page gets a number it can
  // centre on.
  const double lat = std::isfinite(fPicked->Latitude) ? fPicked->Latitude / kMapPickerDeg : 0.0;
  const double lon = std::isfinite(fPicked->Longitude) ? fPicked->Longitude / kMapPickerDeg : 0.0;
  fMap->Load(lat, lon);
  ShowPicked();
}

void TMapPickerForm::OnMapChanged() {
  const auto v = [this](const char* aId) { return GetHtmlInputValue(QString::fromLatin1(aId), *fMap).toStdString(); };
  const TMapPageReader::TResult r =
      fReader.Update(v("LatValue"), v("LngValue"), v("AltValue"), v("LocValue"), v("CountryValue"), v("TimezoneValue"));
  if (r.PushCoords) {
    SetHtmlInputValue(QStringLiteral("LatValue"), *fMap, QString::fromStdString(r.PushLat));
    SetHtmlInputValue(QStringLiteral("LngValue"), *fMap, QString::fromStdString(r.PushLng));
  }
  if (r.Changed) {
    fReader.AcceptInto(*fPicked);
    // The page's altitude and time zone within the limits a site holds, as they are shown.
    const TParams& par = GlobalParams();
    // With limits of -450 and 6000, a page altitude of 7200 is held as 6000.
    fPicked->Altitude = std::clamp(fPicked->Altitude, par.GetVal(pi_AltitudeSiteMin, -450),
                                   par.GetVal(pi_AltitudeSiteMax, 6000));
    fPicked->TimeZone = std::clamp(fPicked->TimeZone, -13.0, 13.0);
  }
  ShowPicked();
}

// The labels are refreshed through the records OnExecute adds, hence the test of FormReady. For
// the OK button, a non-zero isEqual counts as a difference.
void TMapPickerForm::ShowPicked() {
  if (FormReady()) TransferController().StoreVariables();
  switch (fMap->State()) {
    case msNotBuilt: fState->setText(UiText("MapNotBuiltIn", toCapital)); break;
    case msOffline: fState->setText(UiText("GoogleMapNotAvailable", toCapital)); break;
    default: fState->setText(UiText("GoogleMapInstructions", toCapital)); break;
  }
  // OK once a point is picked that is not the caller's own.
  OkButton()->setEnabled(fSite != nullptr && fReader.PointComplete() && fPicked->isEqual(*fSite) != 0);
}

void TMapPickerForm::OnAccepted() {
  if (fSite != nullptr) CopyPartNonNull(*fSite, *fPicked);
}

}  // namespace tarvik::ui
