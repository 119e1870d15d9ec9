#include "ui/shell/window_openers_install.h"

#include "ui/components/common/contact_form.h"
#include "ui/framework/print_preview.h"
#include "ui/framework/window_openers.h"
#include "ui/gridsystem/circuit_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/meteo/meteo_import_form.h"
#include "ui/meteo/synthetic_form.h"
#include "ui/project/orientation_form.h"
#include "ui/report/report_preview_form.h"
#include "plot/shading/shading_factor_plot.h"
#include "ui/shading/dialogs/iso_shading_form.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/workspace_form.h"
#include "ui/simulation/result_export_form.h"
#include "ui/simulation/variant_selection_form.h"
#include "ui/site/map_picker_form.h"
#include "ui/site/site_form.h"

namespace tarvik::ui {

void InstallWindowOpeners() {
  SetPrintPreview([](QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant) {
    TReportPreviewForm preview(aParent);
    return preview.Execute(aParent, aPrint, aVariant);
  });
  RegisterCircuitWindow();
  TWindowOpeners o;
  o.MeteoFile = [](QWidget* aParent, const std::string& aPath) {
    TMeteoTablesGraphsForm dlg(aParent, 2, {aPath}, 1);
    dlg.Execute();
  };
  o.PlaneOrientation = [](QWidget* aParent, TPlanCapteurs& bPlane) {
    TOrientationForm::Execute(aParent, 4, nullptr, bPlane);
  };
  o.Contact = [](QWidget* aParent, TContact& bContact, int aOption, bool aLeaveSettings) {
    TContactForm dlg(aParent, bContact, aOption);
    if (aLeaveSettings) dlg.WriteSettings = [](const TContact&) { return true; };
    return dlg.Execute() != mrCancel;
  };
  o.ResultExport = [](QWidget* aParent, TVCalcul& bVariant, tUnitIdent aEnergyUnit, int aPercentDecimals) {
    TResultExportForm form(aParent, bVariant, aEnergyUnit);
    form.ReportPercentDecimals = aPercentDecimals;
    form.Execute();
  };
  o.ChooseVariant = [](QWidget* aParent, const std::vector<std::string>& aFolders, tSystemType aKind,
                       const std::string& aProject) {
    TVariantSelectionForm dlg(aParent, aFolders, aKind, aProject, true);
    return dlg.Execute() == mrOk ? dlg.SelectedPath() : std::string();
  };
  o.Workspace = [](QWidget* aParent) {
    // A dialog over the home window switches workspace through it (it closes the open project first).
    if (auto* home = dynamic_cast<TMainWindow*>(aParent != nullptr ? aParent->parentWidget() : nullptr)) {
      home->OpenWorkspace();
      return;
    }
    TWorkspaceForm dlg(aParent);
    dlg.Execute();
  };
  o.ScenePicture = [](QWidget*, const TShdScene& aScene, int aWidth, int aHeight, int aDpi) {
    return TPerspectiveForm::PrintToBitmapRDP(aScene, aWidth, aHeight, aDpi);
  };
  o.CurveParams = [](QWidget* aParent, TAzimuthHeightPlot& bDiagram) {
    // Only a diagram of shading factors draws the curves; a bare sun-path diagram has none to set.
    if (auto* f = dynamic_cast<TShdFactorPlot*>(&bDiagram)) {
      TIsoShadingParamForm dlg(aParent, *f);
      dlg.Execute();
    }
  };
  SetWindowOpeners(std::move(o));
  // What the meteo import opens around its files: the meteo file written, its site (a read-only view), the
  // synthetic generation of hourly data from the site's monthly values, the map on the site's coordinates.
  TMeteoImportOpeners& m = MeteoImportOpeners();
  m.MeteoFile = [](QWidget& aParent, const std::string& aPath) {
    // The meteo files of the list, the one just written shown (a synthetic year is not always the remembered one).
    TMeteoTablesGraphsForm::RunOnFile(&aParent, 1, aPath);
  };
  m.ViewSite = [](QWidget& aParent, TGeoSite& aSite) {
    TGeoSiteForm dlg(&aParent);
    dlg.Execute(aSite, 0, kSiteFormMeteoView);
  };
  m.SyntheticGeneration = [](QWidget& aParent, TGeoSite& aSite) -> std::string {
    TGenerSyntheForm form(&aParent, &aSite, 3);
    const int r = form.TFormAnc::Execute();
    return r == mrOk || r == 13 || r == 14 ? form.WrittenFile() : std::string();
  };
  m.Map = [](QWidget& aParent, TGeoSite& aSite) {
    TMapPickerForm dlg(&aParent, &aSite);
    dlg.Execute();
  };
}

}  // namespace tarvik::ui
