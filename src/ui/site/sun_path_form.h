#pragma once
// The sun-path diagram of a site in the shared plot window: the sun's height against its azimuth over the year,
// the hour lines, the horizon and the limits of a collector plane or of rows. The window's menu switches between
// solar and legal time, between polar and rectangular axes and, with the plane menu (when the caller's options ask
// for it), edits the plane drawn and the site's albedo through the plane dialog. What the menu shows and does is
// decided by the functions below, without widgets.
#include <functional>
#include <memory>
#include <string>

#include "site/orient_params.h"
#include "ui/framework/plot_form.h"

class QAction;
class QWidget;

namespace tarvik {
class TAzimuthHeightPlot;
class TGeoSite;
class THorizon;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// Option bits of the diagram that the window itself reads: 1 the plane menu, 5 the time menu, 6 the axes menu.
inline constexpr int kSunPathPlaneMenu = 1 << 1, kSunPathTimeMenu = 1 << 5, kSunPathPolarMenu = 1 << 6;
// The orientation dialog's shading graph: the plane's and the rows' limits, the legend, both menus, the day paths,
// the hour lines and the year's band.
inline constexpr int kShadingGraphOptions = (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6) | (1 << 16) |
                                            (1 << 17) | (1 << 18);
inline constexpr int kShadingGraphSteps = 60;
// The solar parameters tool's sun-path graph: with the collector-plane, solar-time and polar menus.
inline constexpr int kSolarParamsSunPathOptions = 0x70077;

struct TSunPathMenus {
  bool CollPlane = false, SolarTime = false, Polar = false;
};
TSunPathMenus SunPathMenusOf(int aOptionsPlot);
// The caption of the time menu: it offers the other convention than the diagram's ("Change to solar time" while
// the diagram is in legal time), and of the axes menu likewise.
std::string SunPathTimeMenuText(bool aLegalTime);
std::string SunPathAxesMenuText(bool aPolar);
// The plane the plane dialog gave: its tilt and azimuth, a fixed plane, or horizontal at a tilt of 1e-9 rad or less
// (its shading limit then leaves the diagram).
void SunPathSetPlane(TOrientParams& bOrient, double aTilt, double aAzim);

class TPlanCapteursForm;

// The plot window of the diagram, made for one showing (the caller runs Execute and frees it).
class TAzimuthHeightForm : public TPlotForm {
 public:
  // aTitle empty: the diagram's own title; aSite is the caller's (its albedo edited by the plane menu), the horizon
  // the caller's (none: null).
  TAzimuthHeightForm(QWidget* aOwner, const std::string& aTitle, int aNPas, int aOptionsPlot,
                     const TOrientParams& aOrient, TGeoSite& bSite, THorizon* aHorizon);
  ~TAzimuthHeightForm() override;
  TAzimuthHeightPlot& Diagram() { return *fDiagram; }
  const TOrientParams& Orient() const { return fOrient; }

  // ---- Commands of the menu ----
  void OnClickSolarTime();
  void OnClickPolarMenu();
  // The plane dialog on the plane's tilt and azimuth and the site's albedo; OK sets the plane drawn.
  void OnClickCollPlane();
  // The iso-shading curves' parameters dialog on the diagram, then the diagram repainted.
  void OnClickCurveParam();
  // The report in the diagram's time convention; the site's own flag is given back after.
  void OnClickPrint() override;
  // Runs the plane dialog (a test replaces it to act in the dialog); answers its modal result.
  std::function<int(TPlanCapteursForm&, double&, double&, double&)> RunPlaneDialog;

  QAction *SolarTimeHAMenu = nullptr, *CollPlaneHAMenu = nullptr, *PolarCoordHAMenu = nullptr,
          *CurveParametersHAMenu = nullptr;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;

 private:
  void Texts();
  TOrientParams fOrient;
  TGeoSite& fGeoSite;
  std::unique_ptr<TAzimuthHeightPlot> fDiagram;
};

// The diagram in its plot window, run modally over aParent; the plane menu edits aOrient and the site's
// albedo when the options ask for it (aSite may then change).
// aBeforeShow (optional) prepares the window's report once the window is made.
void OpenSunPathWindow(QWidget* aParent, const std::string& aTitle, int aOptionsPlot, TOrientParams aOrient,
                       TGeoSite& bSite, THorizon* aHorizon,
                       const std::function<void(TAzimuthHeightForm&)>& aBeforeShow = {});

// The site dialog's sun paths: no plane, no horizon, the site's own options; the report prints the site (without
// its own sun-path block) then the diagram, under the site's file name + "-SunPaths".
inline constexpr int kSiteSunPathOptions = 0x700F0;
void OpenSiteSunPaths(QWidget* aParent, const TGeoSite& aSite);

// The orientation dialog's "shading graph": the diagram of the plane's site with the plane's limit and the rows'
// shading limits, with the variant's horizon when it has one.
void OpenShadingGraph(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite& aSite, TVCalcul* aVariant);

}  // namespace tarvik::ui
