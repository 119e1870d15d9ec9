#include "ui/site/map_picker_form.h"

#include <cmath>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "meteo/import/site_lookups.h"
#include "site/site_import.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/site/site_map.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {
constexpr double kMapPickerDeg = 0.017453292519943295;
}  // namespace

TMapPickerForm::TMapPickerForm(QWidget* aParent, TGeoSite* aSite)
    : TFormAnc(aParent, QStringLiteral("MapPickerForm")), fSite(aSite), fPicked(std::make_unique<TGeoSite>()) {
  setObjectName(QStringLiteral("MapPickerForm"));
  fPicked->InitInst();
  fPicked->Latitude = fPicked->Longitude = 0;
  if (fSite != nullptr) fPicked->CopyInst(*fSite);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  // The place picked on one line: latitude, longitude, altitude, time zone and the site's name, each after its caption.
  const char* keys[5] = {"Lat_Short", "Long_Short", "Altitude", "TimeZone", "Site"};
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

TMapPickerForm::~TMapPickerForm() = default;

QAbstractButton* TMapPickerForm::OkButton() const { return ButtonRow()->OkButton(); }

int TMapPickerForm::Execute() { return TFormAnc::Execute(); }

void TMapPickerForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("InteractiveMap", toCapital));
}

void TMapPickerForm::OnExecute() {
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
  if (r.Changed) fReader.AcceptInto(*fPicked);
  ShowPicked();
}

void TMapPickerForm::ShowPicked() {
  const TMapPoint& p = fReader.Point();
  const std::string* values[5] = {&p.Lat, &p.Lng, &p.Alt, &p.Tz, &p.Loc};
  for (size_t i = 0; i < 5; ++i) fValue[i]->setText(QString::fromStdString(*values[i]));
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
