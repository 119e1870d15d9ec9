#pragma once
// Each window of the program drawn offscreen into a picture, by name: for reviewing the layouts without a screen.
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "ui/framework/screenshot_table.h"

namespace tarvik::ui {

class TMainWindow;

// The home window as the pictures see it (the tests that draw the table's windows give it theirs).
class TMainScreenshotEnv final : public TScreenshotEnv {
 public:
  TMainScreenshotEnv(TMainWindow& aMain, QString aDemoProject, QString aAdminFolder);
  bool OpenProject(const QString& aPath) override;
  QWidget* ProjectForm() override;
  TProjectSession& Session() override;
  TProjet* Project() override;
  TVCalcul* Variant() override;
  std::string ProjectPath() override;
  std::string SiteFile() override;
  std::vector<std::string> MeteoFiles() override;
  QWidget* OpenReportPreview(const QString& aPath) override;
  bool GrabResultGraphs(TProjectSession& aSession, const QString& aFile) override;

 private:
  TMainWindow& fMain;
};

QStringList ScreenshotNames();
// Draws the window aName (with the demo project aDemoProject open where it needs one) into aFile. 0 when
// written, 1 when it could not be written, 2 for an unknown name.
int WriteScreenshot(const QString& aName, const QString& aFile, const QString& aDemoProject, const QString& aAdminFolder);

}  // namespace tarvik::ui
