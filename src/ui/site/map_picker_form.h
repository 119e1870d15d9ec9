#pragma once
// The map picker window: the interactive map alone, with the picked point's latitude, longitude, altitude, time
// zone and place name. OK (enabled once the point differs from the caller's site) copies the values the map gave
// into the caller's site; Cancel, Escape and the close box leave it as it was. The meteo import opens it to place
// the site of a web source.
#include <array>
#include <memory>

#include "site/site_form_rules.h"
#include "ui/framework/form_anc.h"

class QLabel;

namespace tarvik::ui {

class TMapPage;

class TMapPickerForm : public TFormAnc {
 public:
  // aSite: the caller's site (null: OK stays disabled), centred on at opening.
  TMapPickerForm(QWidget* aParent, TGeoSite* aSite);
  ~TMapPickerForm() override;
  int Execute();
  // The working copy the map fills.
  const TGeoSite& Picked() const { return *fPicked; }
  TMapPage* MapPage() const { return fMap.get(); }
  QAbstractButton* OkButton() const;
  QLabel* ValueLabel(int aIndex) const { return fValue[static_cast<size_t>(aIndex)]; }
  // The look-ups of the page's place and point (the geographic web service by default; tests give their own).
  TMapPageReader& Reader() { return fReader; }

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  void OnAccepted() override;

 private:
  void OnMapChanged();
  void ShowPicked();

  TGeoSite* fSite;
  std::unique_ptr<TGeoSite> fPicked;
  std::unique_ptr<TMapPage> fMap;
  TMapPageReader fReader;
  std::array<QLabel*, 5> fValue{};
  QLabel* fState = nullptr;
};

}  // namespace tarvik::ui
