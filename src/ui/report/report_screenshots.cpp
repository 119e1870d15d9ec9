// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the report preview, opened as
// the home window's View > Report preview opens it, on the report of the demo's site; the demo variant's report
// compared with another variant of the project; the report options of the demo's variant, of the single-line
// diagram's print and of a print of hourly data (its range).
#include <filesystem>
#include <memory>
#include <utility>

#include <QDir>
#include <QTabWidget>
#include <QFileInfo>
#include <QTemporaryDir>

#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "report/pdf/report_pdf.h"
#include "project/project/project.h"
#include "site/geo_site.h"
#include "ui/framework/screenshot_table.h"
#include "ui/report/report_options_form.h"
#include "ui/report/report_preview_form.h"

namespace tarvik::ui {

void AddReportScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("report_preview"), [](TScreenshotEnv& env, const QString& file) {
                      const QString sites = QFileInfo(env.DemoProject).absoluteDir().absoluteFilePath(QStringLiteral("../Sites"));
                      TGeoSite site;
                      if (site.ReadObjet(QDir(sites).filePath(QStringLiteral("Greensboro_USA.SIT")).toStdString()) != 0)
                        return false;
                      const QTemporaryDir folder;
                      if (!folder.isValid()) return false;
                      const QString pdf = folder.filePath(QStringLiteral("Greensboro_USA.pdf"));
                      TPrint print("Greensboro_USA");
                      const std::unique_ptr<IPrintable> printable = MakeObjectPrint(site);
                      if (!printable) return false;
                      print.SetPrintObject(printable.get(), printable->GetPrintOptions());
                      if (!WriteReportPdf(print, pdf.toStdString()).Ok) return false;
                      QWidget* preview = env.OpenReportPreview(pdf);
                      if (preview == nullptr) return false;
                      const bool ok = ScreenshotGrab(*preview, file);
                      preview->close();
                      return ok;
                    }});
  // The demo variant's report compared with the project's variant VC2, side by side.
  bTable.push_back({QStringLiteral("report_compare"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TProjet& project = *env.Project();
                      const TReportOptionsTarget target{&project.PrintSettings, env.Variant(),
                                                        &project.Client, nullptr};
                      const TReportOptionsSource source{&project, "Greensboro_Demo.PRJ", "Greensboro_Demo.VC0"};
                      TVariantReportDocument doc;
                      if (!doc.Make(*target.Variant, &project, source.ProjectName, source.VariantName).empty()) return false;
                      TReportPreviewForm preview(&env.Main);
                      preview.SetReportSource(PreviewReportSourceOf(target, source, doc.Variant()));
                      if (!preview.ShowReport(*doc.Print(), target.Variant)) return false;
                      const std::string other =
                          (std::filesystem::path(env.ProjectPath()).parent_path() / "Greensboro_Demo.VC2").string();
                      preview.ChooseComparedVariant = [other] { return other; };
                      preview.ShowOnScreen();
                      preview.OnCompare();
                      if (!preview.Comparing()) return false;
                      preview.NextPage();
                      const bool ok = ScreenshotGrab(preview, file);
                      preview.close();
                      return ok;
                    }});
  // The report options on their contents page and on the cover page.
  for (const auto& [name, page] : {std::pair{"report_options", 1}, std::pair{"report_options_cover", 2},
                                   std::pair{"report_options_general", 0}}) {
    bTable.push_back({QString::fromLatin1(name), [index = page](TScreenshotEnv& env, const QString& file) {
                        if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                        TProjet& project = *env.Project();
                        TReportOptionsForm dlg(&env.Main,
                                               {&project.PrintSettings, env.Variant(), &project.Client, nullptr},
                                               {&project, "Demo", "Demo"});
                        dlg.Pages()->setCurrentIndex(index);
                        return ScreenshotGrab(dlg, file);
                      }});
  }
  // The single-line diagram's print: its logo alone.
  bTable.push_back({QStringLiteral("report_options_circuit"), [](TScreenshotEnv& env, const QString& file) {
                      TPrint print("Circuit", "");
                      TReportOptionsForm dlg(&env.Main, {&print.Settings, nullptr, nullptr, nullptr}, {nullptr, {}, {}, &print});
                      return ScreenshotGrab(dlg, file);
                    }});
  // A print of a year of hourly data: its range, two days from the first.
  bTable.push_back({QStringLiteral("report_options_dates"), [](TScreenshotEnv& env, const QString& file) {
                      TPrint print("Greensboro_USA_TMY3-Table", "");
                      print.MinDate = TDate{90, 1, 1, 0, 0, 0};
                      print.MaxDate = TDate{90, 12, 31, 23, 0, 0};
                      print.StartDate = print.MinDate;
                      print.EndDate = TDate{90, 1, 3, 0, 0, 0};
                      print.DatesOptions = 21;
                      TReportOptionsForm dlg(&env.Main, {&print.Settings, nullptr, nullptr, nullptr}, {nullptr, {}, {}, &print});
                      dlg.Pages()->setCurrentIndex(0);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
