// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`).
#include <functional>
#include <memory>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QAction>

#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/modulelayout/ml_print_form.h"
#include "ui/modulelayout/ml_strings_attrib_form.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/session/project_session.h"

namespace tarvik::ui {

namespace {

// The layout editor on the demo variant (a layout made for it when it has none; the demo is not saved), after
// aShown has acted on it as a user would.
TScreenshotDraw ModuleLayoutOf(std::function<void(TModuleLayoutForm&)> aShown) {
  return [aShown = std::move(aShown)](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || env.Variant() == nullptr) return false;
    TVCalcul& v = *env.Variant();
    if (!v.ModuleLayout) v.ModuleLayout = std::make_unique<TModuleLayout>(&v);
    TModuleLayoutForm dlg(&env.Main, v);
    dlg.show();
    if (aShown) aShown(dlg);
    return ScreenshotGrab(dlg, file);
  };
}

// The automatic attribution's window beside the editor, the demo's modules placed, the modules distributed.
bool ModuleLayoutStringsAttrib(TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return false;
  TVCalcul& v = *env.Variant();
  if (!v.ModuleLayout) v.ModuleLayout = std::make_unique<TModuleLayout>(&v);
  TModuleLayoutForm dlg(&env.Main, v);
  dlg.show();
  dlg.SetModulesButton()->click();
  dlg.AutoAttributionButton()->click();
  TMLStringsAttribForm* w = dlg.StringsAttribForm();
  if (w == nullptr) return false;
  w->DistributeAllButton()->click();
  return ScreenshotGrab(*w, file);
}

// The editor on the demo's rows of sheds, the shades of the 21st of June computed, at the step of highest sun, on
// aPage.
TScreenshotDraw ModuleLayoutShedsDay(tMLPage aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || env.Variant() == nullptr) return false;
    TVCalcul& v = *env.Variant();
    if (!PutDemoShedsLayout(v)) return false;
    v.ModuleLayout->DateombreMI = TDate{26, 6, 21, 0, 0, 0};
    TModuleLayoutForm dlg(&env.Main, v);
    dlg.show();
    QApplication::processEvents();
    if (!dlg.PageShown(tMLPage::Shadings3D)) return false;
    dlg.PageControl()->setCurrentWidget(dlg.Page(tMLPage::Shadings3D));
    dlg.CalculateShadesButton()->click();
    QScrollBar* hour = dlg.HourScrollBar();
    hour->setValue((hour->minimum() + hour->maximum()) / 2);
    if (aPage == tMLPage::IVCurve && dlg.PageShown(tMLPage::IVCurve))
      dlg.PageControl()->setCurrentWidget(dlg.Page(tMLPage::IVCurve));
    QApplication::processEvents();
    return ScreenshotGrab(dlg, file);
  };
}

// The mechanical page on the demo's rows of sheds: the second table chosen in the tables box, the selection's
// page of the arrangement, the names group open over the drawing.
bool ModuleLayoutShedsTables(TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return false;
  TVCalcul& v = *env.Variant();
  if (!PutDemoShedsLayout(v)) return false;
  TModuleLayoutForm dlg(&env.Main, v);
  dlg.show();
  QApplication::processEvents();
  dlg.PageControl()->setCurrentWidget(dlg.Page(tMLPage::Mechanical));
  dlg.MLTablesArrow(true)->click();
  dlg.SetModulesPages()->setCurrentWidget(dlg.FillPage(tMLFillScope::Selection));
  dlg.TablesNamesAction()->trigger();
  QApplication::processEvents();
  return ScreenshotGrab(dlg, file);
}

// The print dialog on the demo's rows of sheds: a page of the tables fed by the first two inverter inputs.
bool ModuleLayoutPrint(TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return false;
  TVCalcul& v = *env.Variant();
  if (!PutDemoShedsLayout(v)) return false;
  TModuleLayoutPrintForm dlg(&env.Main, v);
  dlg.show();
  QApplication::processEvents();
  dlg.ByMPPTRadio()->click();
  QListWidget* inputs = dlg.InputsList();
  for (int i = 0, chosen = 0; i < inputs->count() && chosen < 2; ++i)
    if (inputs->item(i)->flags() & Qt::ItemIsSelectable) {
      inputs->item(i)->setSelected(true);
      ++chosen;
    }
  QApplication::processEvents();
  return ScreenshotGrab(dlg, file);
}

}  // namespace

void AddModuleLayoutScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("module_layout"), ModuleLayoutOf({})});
  // Every table filled: the modules drawn on the mechanical page, and the electrical page the editor moves to.
  bTable.push_back({QStringLiteral("module_layout_mechanical"),
                    ModuleLayoutOf([](TModuleLayoutForm& d) {
                      d.SetModulesButton()->click();
                      d.PageControl()->setCurrentWidget(d.Page(tMLPage::Mechanical));
                    })});
  bTable.push_back({QStringLiteral("module_layout_electrical"), ModuleLayoutOf([](TModuleLayoutForm& d) {
                      d.SetModulesButton()->click();  // the editor moves to the electrical page by itself
                      // The modules distributed to their strings, drawn in the strings' colours.
                      d.AutoAttributionButton()->click();
                      if (TMLStringsAttribForm* w = d.StringsAttribForm()) {
                        w->DistributeAllButton()->click();
                        QApplication::processEvents();  // the window fully open before it closes
                        w->close();
                      }
                    })});
  bTable.push_back({QStringLiteral("module_layout_strings_attrib"), ModuleLayoutStringsAttrib});
  bTable.push_back({QStringLiteral("module_layout_sheds_tables"), ModuleLayoutShedsTables});
  bTable.push_back({QStringLiteral("module_layout_shadings"), ModuleLayoutShedsDay(tMLPage::Shadings3D)});
  bTable.push_back({QStringLiteral("module_layout_iv"), ModuleLayoutShedsDay(tMLPage::IVCurve)});
  bTable.push_back({QStringLiteral("module_layout_print"), ModuleLayoutPrint});
}

}  // namespace tarvik::ui
