// This folder's windows in the screenshot table, each after a run of the demo variant: the results window with
// its default graphs, with the normalised productions and losses, and with the performance ratio beside the
// system's output; the loss diagram window; the predefined graphs and the
// result tables dialogs; the hourly result plots dialog and its plot (the
// energy injected into the grid over three June days, in steps); the output file definition of the demo variant;
// the simulation plots definition with a new scatter plot of the user's.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QThread>
#include <QTimer>
#include <array>

#include "plot/results/hourly_result_plot.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/screenshot_table.h"
#include "ui/session/project_session.h"
#include "ui/results/loss_diagram_form.h"
#include "ui/results/result_form.h"
#include "ui/results/result_plot_form.h"
#include "ui/results/result_plot_hor_form.h"
#include "ui/results/result_tab_form.h"
#include "ui/results/simul_fich_form.h"
#include "ui/results/simul_plot_def_form.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

// The && keeps Simulate from running on a project that did not open. A false from either step
// makes the calling entry return false before it builds a window.
bool RunDemo(TScreenshotEnv& env) { return env.OpenDemo() && env.Session().Simulate({}).HasNoFatalError(); }

// Makes the draw function of a table entry. The lambda copies both arguments because it runs after
// this function has returned, when references to them would dangle.
TScreenshotDraw ResultsWith(std::array<tPlotDefault, 4> aGraphs, bool aChosen) {
  return [aGraphs, aChosen](TScreenshotEnv& env, const QString& file) {
    if (!RunDemo(env)) return false;
    TResultForm dlg(&env.Main, env.Session(), false);
    dlg.show();
    QApplication::processEvents();
    // aGraphs counts only when aChosen is true, so the "results" entry can pass an empty array.
    // Otherwise the form's own four definitions are read back and shown.
    if (aChosen)
      dlg.ShowGraphs(aGraphs);
    else
      dlg.ShowGraphs({dlg.PlotDef(0), dlg.PlotDef(1), dlg.PlotDef(2), dlg.PlotDef(3)});
    return ScreenshotGrab(dlg, file);
  };
}

}  // namespace

// Only appends entries; the work is done when a lambda is called later. Each lambda opens the demo
// itself, so an entry does not depend on another having run before it.
void AddResultsScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("output_file"), [](TScreenshotEnv& env, const QString& file) {
                      // No simulation is run here: the dialog edits a definition, for which an
                      // open project with a variant is enough.
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TProjectSession& s = env.Session();
                      // The form takes its folder by non-const reference, so a named string is
                      // needed. Declared before dlg, it is destroyed after it.
                      std::string folder;
                      TSimulFichForm dlg(env.ProjectForm(), *s.Variant(), kSimulFichFromSimulation,
                                         s.ProjectPath(), "Greensboro_Demo.VC0", folder);
                      dlg.show();
                      dlg.Selector().ExpandAll();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("simulation_plots"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TSimulPlotDefForm dlg(env.ProjectForm(), *env.Variant());
                      dlg.show();
                      QApplication::processEvents();
                      // A scatter of the user's shows the variables and their units.
                      if (QAction* add = dlg.Action("NewGraphAct")) add->trigger();
                      // click() emits clicked as a user's press would, whereas setChecked() emits
                      // only toggled. If the button is not found, the picture is still taken.
                      if (auto* scatter = dlg.findChild<QRadioButton*>(QStringLiteral("ScatterRadioB"))) scatter->click();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("results"), ResultsWith({}, false)});
  bTable.push_back({QStringLiteral("loss_diagram"), [](TScreenshotEnv& env, const QString& file) {
                      if (!RunDemo(env)) return false;
                      TLossDiagramForm dlg(&env.Main, env.Session());
                      dlg.show();
                      // The render waits for the window's last change; the picture is taken once it is drawn.
                      for (int i = 0; i < 50 && (dlg.Renders() == 0 || dlg.RenderWaiting()); ++i) {
                        // Each turn handles events for about 20 ms at most, then sleeps 20 ms, so
                        // 50 turns wait some two seconds (50 x 40 ms) unless a handler runs
                        // longer. After that the window is grabbed as it stands.
                        QApplication::processEvents(QEventLoop::AllEvents, 20);
                        QThread::msleep(20);
                      }
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("predefined_graphs"), [](TScreenshotEnv& env, const QString& file) {
                      if (!RunDemo(env)) return false;
                      TResultPlotForm dlg(&env.Main, env.Session());
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("result_tables"), [](TScreenshotEnv& env, const QString& file) {
                      if (!RunDemo(env)) return false;
                      TResultTabForm dlg(&env.Main, env.Session());
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("hourly_plots"), [](TScreenshotEnv& env, const QString& file) {
                      if (!RunDemo(env)) return false;
                      TResultPlotHorForm dlg(&env.Main, env.Session());
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("hourly_plot"), [](TScreenshotEnv& env, const QString& file) {
                      if (!RunDemo(env)) return false;
                      TProjectSession& session = env.Session();
                      // A reference into the session, not a copy: what is written through c, even
                      // after the form is shown, changes the choices held by the session the form
                      // was given.
                      THourlyPlotChoice& c = session.HourlyPlots;
                      c.ValHorAffG = {viE_Grid};
                      c.CurveMode = 2;
                      TResultPlotHorForm dlg(&env.Main, session);
                      dlg.show();
                      QApplication::processEvents();
                      TDate june = session.Variant()->DateDebS;
                      // Counted from DateDebS: from 1 January, 170 days later is 20 June, or 19
                      // June in a leap year. Another starting date moves the plotted days with it.
                      TDateAddDays(june, 170);
                      c.DateDebH = june;
                      if (auto* days = dlg.findChild<QLineEdit*>(QStringLiteral("NbDaysEdit"))) days->setText("3");
                      bool grabbed = false;
                      // Set before ShowGraph, which is the call that opens the plot window. The
                      // result comes back through grabbed, which stays false if the handler is not
                      // called.
                      dlg.OnPlotWindow = [&](TPlotForm& aWindow, TResultPlotHor&) {
                        // The zero timer puts the grab off until the event loop turns again, after
                        // this handler has returned. With aWindow as its context, it is dropped if
                        // that window is destroyed first. The inner lambda refers to grabbed and
                        // file, locals of this entry, so it has to run before ShowGraph returns.
                        QTimer::singleShot(0, &aWindow, [&] {
                          grabbed = ScreenshotGrab(aWindow, file);
                          aWindow.OnClickClose();
                        });
                      };
                      dlg.ShowGraph();
                      return grabbed;
                    }});
  // The final true makes ResultsWith use these four graphs, in this order, instead of the form's
  // own.
  bTable.push_back({QStringLiteral("normalised"), ResultsWith({tPlotDefault::pdYR, tPlotDefault::pdNormProd,
                                                               tPlotDefault::pdNormLoss, tPlotDefault::pdPR},
                                                              true)});
  bTable.push_back(
      {QStringLiteral("performance_ratio"),
       ResultsWith({tPlotDefault::pdPR, tPlotDefault::pdI_O, tPlotDefault::pdDistrESyst, tPlotDefault::pdESystDay},
                   true)});
}

}  // namespace tarvik::ui
