// The framework's windows in the screenshot table: the progress window, the object choice over components and
// sites, the plot window with its axes dialog, the table window with its file writing dialog.
#include <cmath>
#include <memory>
#include <numbers>

#include <QProgressBar>
#include <QTimer>

#include "base/databases/component_lists.h"
#include "plot/presizing/presizing_tables.h"
#include "plot/solar/solar_param_plots.h"
#include "tools/presizing/dimens_grid.h"
#include "ui/framework/plot_axes_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/param_edit_form.h"
#include "ui/framework/rich_edit_form.h"
#include "ui/framework/screenshot_table.h"
#include "ui/framework/tabl_form.h"
#include "ui/framework/tabl_write_form.h"
#include "base/databases/database_lists.h"
#include "site/meteo_lists.h"
#include "ui/framework/object_choice_dialog.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/thread_progress_form.h"

namespace tarvik::ui {

namespace {

// A pre-sizing table of a grid system with made-up months: 4 kWh/m2 a day on the horizontal, 40 kWh a day out.
struct TFrameworkShotTable {
  // Fills the twelve months of the model with a smooth yearly curve, then builds the table from
  // it, so a picture needs no project or meteo file.
  TFrameworkShotTable() {
    // Counted from 1 like the months: the 0 in front is a filler that the loop never reads.
    constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
      const auto i = static_cast<size_t>(m);
      // Days times a daily mean in kWh/m2, times 3.6 for MJ. The sine is taken at mid-month, so it
      // stays above zero and peaks evenly over June and July. January: sin(7.5°) = 0.13 gives 2.89
      // kWh/m2 a day, or about 323 MJ/m2 for 31 days; June: 0.99 gives 5.47 a day.
      Model.Site.GlobalM[i] = 3.6 * kDays[m] * (2.5 + 3 * std::sin(std::numbers::pi * (m - 0.5) / 12));
      Model.EOutOndul[i] = 3.6 * kDays[m] * (25 + 30 * std::sin(std::numbers::pi * (m - 0.5) / 12));
    }
    // Slot 13, after the twelve months, takes the whole year: 44 kWh a day is the rounded mean of
    // the monthly curve (25 + 30 * 0.64), so 16060 kWh, or 57816 MJ.
    Model.EOutOndul[13] = 3.6 * 365 * 44;
    Table = std::make_unique<TDimensGridTab>(Model, tmForm, 640, 480);
  }
  // Declared before Table, so it is destroyed after it: the table never outlives the model it was
  // built from.
  TDimensGrid Model;
  std::unique_ptr<TDimensGridTab> Table;
};

}  // namespace

// Only registers the entries: no window exists until an entry's function is called with the
// environment and the target file. The functions capture nothing and build their own data, so each
// can run alone and in any order.
void AddFrameworkScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("progress"), [](TScreenshotEnv& env, const QString& file) {
                      TThreadProgressForm dlg(&env.Main, QStringLiteral("Simulation"));
                      dlg.Sink().Update(0.4, "Simulation");
                      dlg.Bar()->setValue(400);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("component_choice"), [](TScreenshotEnv& env, const QString& file) {
                      // The PV modules of the database, made for this picture.
                      std::unique_ptr<TListeObjetsPV> list = CreateComponentList(nullptr, 10, pvModule);
                      // Declared after the list it refers to, so the dialog is destroyed first.
                      TChoixObjetPVForm dlg(&env.Main, *list,
                                            kChoiceReturnsObject | kChoiceNewBtn | kChoiceOpenBtn | kChoiceOKBtn |
                                                kChoiceDeleteBtn | kChoiceSearch);
                      // The picture is taken before reject() ends the dialog, and its result is
                      // kept for the return.
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("site_choice"), [](TScreenshotEnv& env, const QString& file) {
                      // The databases tool on the sites: the towns by country, the current site named above them.
                      TListeObjetsPV* sites = DatabaseListOfType(pvSite);
                      // Without a list of sites there is no picture, and no window is made. The
                      // list comes as a plain pointer and is not freed here, unlike the component
                      // list above.
                      if (sites == nullptr) return false;
                      constexpr int kSitesTool = 327;
                      // When sites have no definition dialog, the mask clears the New and Open
                      // bits and leaves the other options of the tool as they are.
                      TChoixObjetPVForm dlg(&env.Main, *sites,
                                            HasDefinitionDialog(pvSite) ? kSitesTool
                                                                        : kSitesTool & ~(kChoiceNewBtn | kChoiceOpenBtn));
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("plot_window"), [](TScreenshotEnv& env, const QString& file) {
                      // The clear-day irradiation at five latitudes on a plane tilted 30 degrees to the south.
                      TParSolLatPlot plot(30 * std::numbers::pi / 180, 0);
                      TPlotForm form(&env.Main);
                      // The form gets a bare pointer to the local plot, which is declared first
                      // and so outlives it. It is set before PrepareShow, which prepares the
                      // window for that plot.
                      form.Plot = &plot;
                      form.PrepareShow();
                      const bool ok = ScreenshotGrab(form, file);
                      form.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("parameter_table"), [](TScreenshotEnv& env, const QString& file) {
                      // The hidden parameters of every category, as the Tools menu opens them.
                      TParamEditForm dlg(&env.Main, 0);
                      // Queued before Execute, because Execute holds this function until the
                      // dialog is closed. The zero timer fires once the dialog's event loop runs,
                      // takes the picture and rejects the dialog, which lets Execute return.
                      QTimer::singleShot(0, &dlg, [&] {
                        ScreenshotGrab(dlg, file);
                        dlg.reject();
                      });
                      dlg.Execute();
                      return true;
                    }});
  bTable.push_back({QStringLiteral("rich_text"), [](TScreenshotEnv& env, const QString& file) {
                      // The rich-text window on a short note of two paragraphs.
                      TRichEditForm dlg(&env.Main);
                      std::vector<std::string> text = {"Roof of the north barn: check the rafters before fixing.",
                                                       "Contact www.example.org for the grid connection."};
                      // Queued ahead of Execute for the same reason as in the parameter table;
                      // with dlg as context, the call is dropped if the dialog is gone.
                      QTimer::singleShot(0, &dlg, [&] {
                        ScreenshotGrab(dlg, file);
                        dlg.reject();
                      });
                      dlg.Execute(text);
                      return true;
                    }});
  bTable.push_back({QStringLiteral("plot_axes"), [](TScreenshotEnv& env, const QString& file) {
                      TParSolLatPlot plot(30 * std::numbers::pi / 180, 0);
                      TPlotForm owner(&env.Main);
                      owner.Plot = &plot;
                      owner.PrepareShow();
                      owner.View()->Render(640, 480);  // the axes as the window shows them
                      // Made after Render, since it works on the plot itself and shows the axes
                      // that drawing has settled. The owner window serves only for that drawing
                      // and is not the one pictured.
                      TPlotAxesForm dlg(&env.Main, plot);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("table_window"), [](TScreenshotEnv& env, const QString& file) {
                      // Holds both model and table, and stands before the form so that it outlives
                      // the pointer handed over below.
                      TFrameworkShotTable t;
                      TTablForm form(&env.Main);
                      // Lent only: the table still belongs to t.
                      form.Tableau = t.Table.get();
                      form.PrepareShow();
                      const bool ok = ScreenshotGrab(form, file);
                      form.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("table_write"), [](TScreenshotEnv& env, const QString& file) {
                      TFrameworkShotTable t;
                      // Set before the dialog is made, so the table already carries this text when
                      // the dialog receives it.
                      t.Table->CommTab1 = "Grid system pre-sizing";
                      TTablWriteForm dlg(&env.Main, *t.Table, true);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
}

}  // namespace tarvik::ui
