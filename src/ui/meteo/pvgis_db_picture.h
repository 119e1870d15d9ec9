#pragma once
// The help picture of the web meteo service's irradiation databases of one version: a world sketch with the area
// each database covers (approximate, as the provider describes it) and, below, each database's name, colour and
// years. Drawn here from the program's own list of the version's databases; a click on it is its owner's.
#include <QWidget>

#include "meteo/meteo_sources.h"

namespace tarvik::ui {

class TPVGISDBPicture : public QWidget {
 public:
  TPVGISDBPicture(QWidget* aParent, tPVGISDBVer aVersion);
  tPVGISDBVer Version() const { return fVersion; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  tPVGISDBVer fVersion;
};

}  // namespace tarvik::ui
