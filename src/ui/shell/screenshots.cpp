#include "ui/shell/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "site/meteo_lists.h"
#include "ui/framework/object_choice_dialog.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/project/plane_dialog.h"
#include "ui/project/project_form.h"
#include "ui/project/results_form.h"
#include "base/environment/init_var.h"
#include "ui/shell/crash_report_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tools_form.h"
#include "ui/shell/preferences_form.h"
#include "ui/shell/save_object_form.h"
#include "ui/shell/workspace_form.h"

namespace tarvik::ui {

namespace {

bool ScreenshotGrab(QWidget& aWidget, const QString& aFile) {
  aWidget.show();
  QApplication::processEvents();
  QApplication::processEvents();
  return aWidget.grab().save(aFile);
}

}  // namespace

QStringList ScreenshotNames() {
  return {QStringLiteral("main"), QStringLiteral("project"), QStringLiteral("plane"), QStringLiteral("progress"),
          QStringLiteral("results"), QStringLiteral("choice"), QStringLiteral("loss_diagram"),
          QStringLiteral("normalised"), QStringLiteral("performance_ratio"), QStringLiteral("preferences"), QStringLiteral("save_object"), QStringLiteral("workspace"),
          QStringLiteral("component_choice"), QStringLiteral("site_choice"), QStringLiteral("crash_report"), QStringLiteral("tools")};
}

int WriteScreenshot(const QString& aName, const QString& aFile, const QString& aDemoProject, const QString& aAdminFolder) {
  if (!ScreenshotNames().contains(aName)) return 2;
  TMainWindow main(aAdminFolder);
  main.ProjectForm()->Tell = [](const QString&) {};
  bool ok = false;
  if (aName == QStringLiteral("preferences")) {
    if (!InitVar || !GlobalUnits) return 1;
    TPreferencesForm dlg(&main, *InitVar, *GlobalUnits, QString());
    dlg.show();
    QApplication::processEvents();
    QApplication::processEvents();
    ok = dlg.grab().save(aFile);
    dlg.reject();
    return ok ? 0 : 1;
  }
  if (aName == QStringLiteral("tools")) {
    TToolsForm dlg(&main);
    ok = ScreenshotGrab(dlg, aFile);
    dlg.reject();
    return ok ? 0 : 1;
  }
  if (aName == QStringLiteral("crash_report")) {
    TCrashReportForm dlg(&main, QString::fromStdString(CrashReportText("vector::_M_range_check: __n (which is 12) >= this->size() (which is 12)",
                                                                       "QPushButton", "2026-12-28T12:00:00Z")));
    dlg.ShowButton()->setChecked(true);
    ok = ScreenshotGrab(dlg, aFile);
    dlg.reject();
    return ok ? 0 : 1;
  }
  if (aName == QStringLiteral("workspace")) {
    TWorkspaceForm dlg(&main);
    dlg.show();
    QApplication::processEvents();
    QApplication::processEvents();
    ok = dlg.grab().save(aFile);
    dlg.reject();
    return ok ? 0 : 1;
  }
  if (aName == QStringLiteral("save_object")) {
    TSaveObjPVForm dlg(&main);
    const QString sites = QFileInfo(aDemoProject).absoluteDir().absoluteFilePath(QStringLiteral("../Sites"));
    dlg.Prepare(kSaveStyleCommentEditable, QStringLiteral("Site"), QString(), QStringLiteral("Greensboro, North Carolina"),
                sites, QStringLiteral("*.SIT"), false, QStringLiteral("Greensboro_USA.SIT"), false);
    dlg.show();
    QApplication::processEvents();
    QApplication::processEvents();
    ok = dlg.grab().save(aFile);
    dlg.reject();
    return ok ? 0 : 1;
  }
  if (aName == QStringLiteral("component_choice")) {
    // The PV modules of the database, made for this picture.
    std::unique_ptr<TListeObjetsPV> list = CreateComponentList(nullptr, 10, pvModule);
    TChoixObjetPVForm dlg(&main, *list, kChoiceReturnsObject | kChoiceNewBtn | kChoiceOpenBtn | kChoiceOKBtn |
                                            kChoiceDeleteBtn | kChoiceSearch);
    ok = ScreenshotGrab(dlg, aFile);
    dlg.reject();
    return ok ? 0 : 1;
  }
  if (aName == QStringLiteral("site_choice")) {
    // The databases tool on the sites: the towns by country, the current site named above them.
    TListeObjetsPV* sites = DatabaseListOfType(pvSite);
    if (sites == nullptr) return 1;
    constexpr int kSitesTool = 327;
    TChoixObjetPVForm dlg(&main, *sites,
                          HasDefinitionDialog(pvSite) ? kSitesTool : kSitesTool & ~(kChoiceNewBtn | kChoiceOpenBtn));
    ok = ScreenshotGrab(dlg, aFile);
    dlg.reject();
    return ok ? 0 : 1;
  }
  if (aName != QStringLiteral("main") && !main.OpenProject(aDemoProject)) return 1;
  if (aName == QStringLiteral("main") || aName == QStringLiteral("project")) {
    ok = ScreenshotGrab(main, aFile);
  } else if (aName == QStringLiteral("plane")) {
    TPlaneDialog dlg(&main, *main.Session().Variant());
    ok = ScreenshotGrab(dlg, aFile);
  } else if (aName == QStringLiteral("progress")) {
    TThreadProgressForm dlg(&main, QStringLiteral("Simulation"));
    dlg.Sink().Update(0.4, "Simulation");
    dlg.Bar()->setValue(400);
    ok = ScreenshotGrab(dlg, aFile);
  } else if (aName == QStringLiteral("choice")) {
    // The project chooser over the demo's projects.
    const std::unique_ptr<TListeProjets> projects = ReadProjectList(QFileInfo(aDemoProject).absolutePath());
    TChoixObjetPVForm dlg(&main, *projects, kProjectChoiceMode);
    ok = ScreenshotGrab(dlg, aFile);
    dlg.reject();
  } else {
    // The results window on its first page, or on the page of one of the run's pictures.
    if (!main.Session().Simulate({}).HasNoFatalError()) return 1;
    TResultsForm dlg(&main, main.Session());
    const QStringList pages = {QStringLiteral("results"), QStringLiteral("loss_diagram"), QStringLiteral("normalised"),
                               QStringLiteral("performance_ratio")};
    dlg.Pages()->setCurrentIndex(static_cast<int>(pages.indexOf(aName)));
    ok = ScreenshotGrab(dlg, aFile);
  }
  return ok ? 0 : 1;
}

}  // namespace tarvik::ui
