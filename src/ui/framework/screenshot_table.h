#pragma once
// The windows that `tarvik --screenshot NAME FILE` can draw, as a table of (name, draw function). Each folder of
// the interface fills its own rows from its own file (`AddXxxScreenshots`), so a new window is listed where it is
// written; the shell only calls the folders in turn, and gives them the home window through TScreenshotEnv.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

class QWidget;

namespace tarvik {
class TProjet;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TProjectSession;

// What a draw function is given: the home window (no project open yet) as the parent of the windows drawn, the
// demo project's path and the admin folder. The home window's program fills in the rest: opening a project, its
// dashboard, the open project and variant, and the report preview. OpenDemo() opens the demo project once, for the
// windows that show a variant.
class TScreenshotEnv {
 public:
  TScreenshotEnv(QWidget& aMain, QString aDemoProject, QString aAdminFolder)
      : Main(aMain), DemoProject(std::move(aDemoProject)), AdminFolder(std::move(aAdminFolder)) {}
  virtual ~TScreenshotEnv() = default;
  QWidget& Main;
  QString DemoProject;
  QString AdminFolder;
  bool OpenDemo();

  virtual bool OpenProject(const QString& aPath) = 0;
  // The dashboard of the open project, the parent of a variant's dialogs.
  virtual QWidget* ProjectForm() = 0;
  // The open project (the results' and the dashboard's windows are drawn over it).
  virtual TProjectSession& Session() = 0;
  virtual TProjet* Project() = 0;
  virtual TVCalcul* Variant() = 0;
  virtual std::string ProjectPath() = 0;
  virtual std::string SiteFile() = 0;
  virtual std::vector<std::string> MeteoFiles() = 0;
  // The report preview window over the PDF file aPath, left open; null when the file is no PDF.
  virtual QWidget* OpenReportPreview(const QString& aPath) = 0;
  // The results' graphs dialog (ui/results) over aSession's variant, grabbed into aFile: for the folders below the
  // results that show a variant of their own there.
  virtual bool GrabResultGraphs(TProjectSession& aSession, const QString& aFile) = 0;

 private:
  bool fOpened = false;
};

// Draws its window into aFile; false when the window could not be made or the file not written.
using TScreenshotDraw = std::function<bool(TScreenshotEnv&, const QString& aFile)>;

struct TScreenshotEntry {
  QString Name;
  TScreenshotDraw Draw;
};
using TScreenshotTable = std::vector<TScreenshotEntry>;

// Shows aWidget, lets the event loop lay it out, grabs it into aFile.
bool ScreenshotGrab(QWidget& aWidget, const QString& aFile);
// When set, called with each widget ScreenshotGrab shows, once it is laid out and before it is grabbed: a test
// looks at every window of the table as it is drawn (its captions, in every language).
std::function<void(QWidget&)>& ScreenshotShownHook();

// Each folder's rows (the names are lower_snake_case and unique over the whole table).
void AddShellScreenshots(TScreenshotTable& bTable);
void AddFrameworkScreenshots(TScreenshotTable& bTable);
void AddProjectScreenshots(TScreenshotTable& bTable);
void AddResultsScreenshots(TScreenshotTable& bTable);  // called by AddProjectScreenshots
void AddReportScreenshots(TScreenshotTable& bTable);
void AddSiteScreenshots(TScreenshotTable& bTable);
void AddHorizonScreenshots(TScreenshotTable& bTable);  // called by AddSiteScreenshots
void AddSunScreenshots(TScreenshotTable& bTable);      // called by AddSiteScreenshots
void AddMeteoScreenshots(TScreenshotTable& bTable);
void AddMeteoFileScreenshots(TScreenshotTable& bTable);  // called by AddMeteoScreenshots
void AddComponentScreenshots(TScreenshotTable& bTable);
void AddPVModelScreenshots(TScreenshotTable& bTable);  // called by AddComponentScreenshots
void AddInverterScreenshots(TScreenshotTable& bTable);  // called by AddComponentScreenshots
void AddStorageScreenshots(TScreenshotTable& bTable);  // called by AddComponentScreenshots
void AddDCConverterScreenshots(TScreenshotTable& bTable);  // called by AddComponentScreenshots
void AddPumpControllerScreenshots(TScreenshotTable& bTable);  // called by AddComponentScreenshots
void AddPowerSharingScreenshots(TScreenshotTable& bTable);  // called by AddComponentScreenshots
void AddPumpScreenshots(TScreenshotTable& bTable);      // called by AddComponentScreenshots
void AddControllerScreenshots(TScreenshotTable& bTable);  // called by AddComponentScreenshots
void AddArrayScreenshots(TScreenshotTable& bTable);
void AddModuleLayoutScreenshots(TScreenshotTable& bTable);
void AddUserNeedsScreenshots(TScreenshotTable& bTable);
void AddGridSystemScreenshots(TScreenshotTable& bTable);
void AddView3DScreenshots(TScreenshotTable& bTable);
void AddLossesScreenshots(TScreenshotTable& bTable);
void AddShadingEditorScreenshots(TScreenshotTable& bTable);
void AddShadingDialogsScreenshots(TScreenshotTable& bTable);
void AddFieldsScreenshots(TScreenshotTable& bTable);
void AddShdObjectsScreenshots(TScreenshotTable& bTable);
void AddArrayToolsScreenshots(TScreenshotTable& bTable);
void AddOhmicScreenshots(TScreenshotTable& bTable);
void AddSystemScreenshots(TScreenshotTable& bTable);
void AddSimulationScreenshots(TScreenshotTable& bTable);
void AddToolsScreenshots(TScreenshotTable& bTable);
void AddEconomicsScreenshots(TScreenshotTable& bTable);
void AddMeasuredScreenshots(TScreenshotTable& bTable);
void AddPresizingScreenshots(TScreenshotTable& bTable);

// The whole table, in the order of the folders above.
const TScreenshotTable& Screenshots();

}  // namespace tarvik::ui
