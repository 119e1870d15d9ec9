// The battery and back-up generator dialogs in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo
// components: `generator`, then `battery` and one row per battery page, and the parameter plot's point-edit dialog
// (`battery_point_edit`, on the third point of the cycle-life curve).
#include <memory>

#include <QApplication>
#include <QTabWidget>

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/battery_point_edit_form.h"
#include "ui/components/storage/generator_form.h"
#include "ui/framework/screenshot_table.h"
#include "util/core/runtime_env.h"
#include "util/math/profile.h"

namespace tarvik::ui {

namespace {

// Shows an already prepared dialog without a modal loop, pictures it and closes it by reject.
// TDialog must offer FormReady and PageControl besides the usual dialog calls.
template <class TDialog>
bool StorageShotsGrab(TDialog& aDlg, const QString& aFile, int aPage) {
  aDlg.show();
  // At most 20 passes of the event loop: a dialog still not ready by then is pictured as it
  // stands, rather than hanging the run.
  for (int i = 0; i < 20 && !aDlg.FormReady(); ++i) QApplication::processEvents();
  // A negative page leaves the dialog on the page it opened with.
  if (aPage >= 0) aDlg.PageControl()->setCurrentIndex(aPage);
  // The result is kept because the dialog has to be still open for the picture and closed before
  // returning.
  const bool ok = ScreenshotGrab(aDlg, aFile);
  aDlg.reject();
  return ok;
}

// The battery dialog on the demo lithium battery, page aPage (its index); the model page shows the cycle-life curve.
TScreenshotDraw StorageShotsBattery(int aPage) {
  // The page is captured by value, since the row's function runs long after this one has returned.
  // Battery and dialog are made anew for each picture.
  return [aPage](TScreenshotEnv& env, const QString& file) {
    auto b = std::make_unique<TBattery>();
    // A file that cannot be read fails the row before any dialog is made.
    if (b->ReadObjet(RuntimeEnv().DataROPath + "Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR") != 0) return false;
    // Declared after the battery, so the dialog is destroyed first and never outlives the object
    // it was prepared with.
    TBatteryForm dlg(&env.Main);
    dlg.Prepare(*b, kBatteryEdit);
    return GrabDialog(dlg, file, [&] {
      dlg.PageControl()->setCurrentIndex(aPage);
      // Calls the plot handler directly, for page 1 alone; the other pages are pictured as they
      // open.
      if (aPage == 1) dlg.OnClickLifeTimePlot();
    });
  };
}

}  // namespace

// Only registers the rows: demo files are read and dialogs built when a row's function is called.
void AddStorageScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("generator"), [](TScreenshotEnv& env, const QString& file) {
                      auto g = std::make_unique<TGenerator>();
                      if (g->ReadObjet(RuntimeEnv().DataROPath + "Demo/Gensets/Tarvik_DemoGenset3kW.GEN") != 0)
                        return false;
                      TGeneratorForm dlg(&env.Main);
                      dlg.Prepare(*g);
                      return StorageShotsGrab(dlg, file, 0);
                    }});
  // The call runs at once but merely returns the function to store; its argument is the page
  // index, so a change in the order of the battery dialog's pages must be followed here.
  bTable.push_back({QStringLiteral("battery"), StorageShotsBattery(0)});
  bTable.push_back({QStringLiteral("battery_model"), StorageShotsBattery(1)});
  bTable.push_back({QStringLiteral("battery_graphs"), StorageShotsBattery(2)});
  bTable.push_back({QStringLiteral("battery_sizes"), StorageShotsBattery(3)});
  bTable.push_back({QStringLiteral("battery_commercial"), StorageShotsBattery(4)});
  bTable.push_back({QStringLiteral("battery_point_edit"), [](TScreenshotEnv& env, const QString& file) {
                      TBattery b;
                      if (b.ReadObjet(RuntimeEnv().DataROPath + "Demo/Batteries/Tarvik_DemoLFP51_2V100Ah.BTR") != 0)
                        return false;
                      // The edit record is filled by hand, so the point dialog opens without the
                      // battery dialog behind it.
                      TBattPointEdit edit;
                      edit.XValLabel = "DOD";
                      edit.XValULabel = "%";
                      edit.YValLabel = "Number of cycles";
                      edit.XNDecEdit = 1;
                      edit.YNDecEdit = 0;
                      // X is handed over below as the curve holds it; with this factor and one
                      // decimal, 0.8 reads as 80.0 %.
                      edit.XMultEdit = 100;
                      edit.CanInsertDelete = false;
                      // The same point number is used in the two reads below; change all three
                      // together, within the points the demo curve has.
                      edit.NoPoint = 3;
                      edit.X = b.NbCycleMax->P(3).X;
                      edit.Y = b.NbCycleMax->P(3).Y;
                      TBattPointEditForm dlg(&env.Main);
                      dlg.Prepare(edit);
                      return GrabDialog(dlg, file);
                    }});
}

}  // namespace tarvik::ui
