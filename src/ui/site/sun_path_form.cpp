#include "ui/site/sun_path_form.h"

#include <QAction>
#include <QMenuBar>

#include "plot/solar/azimuth_height_plot.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/objects/object_print.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/window_openers.h"
#include "ui/site/optimise_param_form.h"
#include "util/core/texts.h"

namespace tarvik::ui {

TSunPathMenus SunPathMenusOf(int aOptionsPlot) {
  return {(aOptionsPlot & kSunPathPlaneMenu) != 0, (aOptionsPlot & kSunPathTimeMenu) != 0,
          (aOptionsPlot & kSunPathPolarMenu) != 0};
}

std::string SunPathTimeMenuText(bool aLegalTime) {
  return T("ChangeToXX", {T(aLegalTime ? "SolarTime" : "LegalTime", toCapital)}, toCapital);
}

std::string SunPathAxesMenuText(bool aPolar) {
  return T("ChangeToXX", {T(aPolar ? "RectCoord" : "PolarCoord", toCapital)}, toCapital);
}

void SunPathSetPlane(TOrientParams& bOrient, double aTilt, double aAzim) {
  bOrient.SetFieldType(aTilt > 1e-9 ? ftFixedPlane : ftHorizontal);
  bOrient.Tilt = bOrient.InstTilt = aTilt;
  bOrient.Azim = bOrient.InstAzim = aAzim;
}

// ---------------------------------------------------------------- the window

TAzimuthHeightForm::TAzimuthHeightForm(QWidget* aOwner, const std::string& aTitle, int aNPas, int aOptionsPlot,
                                       const TOrientParams& aOrient, TGeoSite& bSite, THorizon* aHorizon)
    : TPlotForm(aOwner), fOrient(aOrient), fGeoSite(bSite) {
  fDiagram = std::make_unique<TAzimuthHeightPlot>(tPlotMode::pmForm, aTitle, aNPas, aOptionsPlot, fOrient, &fGeoSite,
                                                  aHorizon);
  Plot = fDiagram.get();
  SolarTimeHAMenu = AddFormMenuItem(this, PlotMenu, "SolarTimeHAMenu", [this] { OnClickSolarTime(); });
  CollPlaneHAMenu = AddFormMenuItem(this, PlotMenu, "CollPlaneHAMenu", [this] { OnClickCollPlane(); });
  PolarCoordHAMenu = AddFormMenuItem(this, PlotMenu, "PolarCoordHAMenu", [this] { OnClickPolarMenu(); });
  // The iso-shading curves' parameters: the diagrams of this window draw no such curves, so the item stays hidden.
  CurveParametersHAMenu = AddFormMenuItem(this, PlotMenu, "CurveParametersHAMenu", [this] { OnClickCurveParam(); });
  CurveParametersHAMenu->setEnabled(false);
  RunPlaneDialog = [](TPlanCapteursForm& aForm, double& bTilt, double& bAzim, double& bAlbedo) {
    return aForm.Execute(bTilt, bAzim, bAlbedo);
  };
}

TAzimuthHeightForm::~TAzimuthHeightForm() { Plot = nullptr; }

void TAzimuthHeightForm::OnExecute() {
  TPlotForm::OnExecute();
  const TSunPathMenus m = SunPathMenusOf(fDiagram->OptionsPlot);
  CollPlaneHAMenu->setVisible(m.CollPlane);
  SolarTimeHAMenu->setVisible(m.SolarTime);
  PolarCoordHAMenu->setVisible(m.Polar);
  CurveParametersHAMenu->setVisible(CurveParametersHAMenu->isEnabled());
  Texts();
}

void TAzimuthHeightForm::SetTextLanguage() {
  TPlotForm::SetTextLanguage();
  setWindowTitle(UiText("SunPathsDiagram", toCapital));
  CollPlaneHAMenu->setText(UiText("CollectorPlane_Short", toCapital));
  CurveParametersHAMenu->setText(UiText("CurvesParams"));
  Texts();
}

void TAzimuthHeightForm::Texts() {
  SolarTimeHAMenu->setText(QString::fromStdString(SunPathTimeMenuText(fDiagram->HLegPlot)));
  PolarCoordHAMenu->setText(QString::fromStdString(SunPathAxesMenuText(fDiagram->AxesPolar)));
}

void TAzimuthHeightForm::OnClickSolarTime() {
  fDiagram->HLegPlot = !fDiagram->HLegPlot;
  Texts();
  View()->Invalidate();
}

void TAzimuthHeightForm::OnClickPolarMenu() {
  fDiagram->AxesPolar = !fDiagram->AxesPolar;
  Texts();
  View()->Invalidate();
}

void TAzimuthHeightForm::OnClickCurveParam() {
  // The dialog belongs to the shading dialogs, above this folder: it is reached through its opener.
  OpenCurveParams(this, *fDiagram);
  View()->Invalidate();
}

void TAzimuthHeightForm::OnClickCollPlane() {
  fDiagram->DisableRePaint();
  double tilt = fOrient.InstTilt, azim = fOrient.InstAzim, albedo = fGeoSite.Albedo;
  {
    TPlanCapteursForm dlg(this);
    if (RunPlaneDialog(dlg, tilt, azim, albedo) == mrOk) {
      SunPathSetPlane(fOrient, tilt, azim);
      fGeoSite.Albedo = albedo;
    }
  }
  fDiagram->SetOrient(fOrient);
  fDiagram->EnableRePaint();
  View()->Invalidate();
}

void TAzimuthHeightForm::OnClickPrint() {
  // The report's site block states the diagram's time convention, for the time of the printing only.
  const bool hLeg = fGeoSite.HLeg;
  fGeoSite.HLeg = fDiagram->HLegPlot;
  try {
    TPlotForm::OnClickPrint();
  } catch (...) {
    fGeoSite.HLeg = hLeg;
    throw;
  }
  fGeoSite.HLeg = hLeg;
}

void OpenSunPathWindow(QWidget* aParent, const std::string& aTitle, int aOptionsPlot, TOrientParams aOrient,
                       TGeoSite& bSite, THorizon* aHorizon,
                       const std::function<void(TAzimuthHeightForm&)>& aBeforeShow) {
  TAzimuthHeightForm form(aParent, aTitle, kShadingGraphSteps, aOptionsPlot, aOrient, bSite, aHorizon);
  if (aBeforeShow) aBeforeShow(form);
  form.Execute(aParent);
}

void OpenSiteSunPaths(QWidget* aParent, const TGeoSite& aSite) {
  // A copy of the dialog's site: without the plane menu nothing writes the site, and printing sets its time flag
  // for a moment, which must not reach the site the dialog is editing.
  TGeoSite site;
  site.CopyInst(aSite);
  TOrientParams none;
  // The printed objects live as long as the window.
  std::unique_ptr<IPrintable> sitePrint;
  std::unique_ptr<TPlotPrint> plotPrint;
  OpenSunPathWindow(aParent, {}, kSiteSunPathOptions, none, site, nullptr, [&](TAzimuthHeightForm& aForm) {
    TPrint& doc = aForm.InitPrint(site.NomF + "-SunPaths");
    sitePrint = MakeObjectPrint(site);
    if (sitePrint) {
      // The diagram follows: the site's own sun-path block would print it twice.
      TPrintOptions o = sitePrint->GetPrintOptions();
      o.Exclude(TPrintOption::proSitSunPath);
      doc.SetPrintObject(sitePrint.get(), o);
    }
    plotPrint = std::make_unique<TPlotPrint>(aForm.Diagram());
    doc.AddPrintObject(plotPrint.get(), {});
  });
}

void OpenShadingGraph(QWidget* aParent, const TOrientParams& aOrient, const TGeoSite& aSite, TVCalcul* aVariant) {
  // The shading graph has no plane menu: the site is never written, a copy serves.
  TGeoSite site;
  site.CopyInst(aSite);
  THorizon* horizon = aVariant != nullptr && aVariant->Horizon && aVariant->Horizon->Horizon.IsDefined()
                          ? &aVariant->Horizon->Horizon
                          : nullptr;
  OpenSunPathWindow(aParent, std::string(), kShadingGraphOptions, aOrient, site, horizon);
}

}  // namespace tarvik::ui
