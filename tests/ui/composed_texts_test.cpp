// Texts the program puts together from pieces (a title and a variant's comment, a kind's phrase in a choice title,
// a caption and its unit), as the windows of the screenshot table show them over the demo project and as the
// functions that compose them give them: one space between the pieces, never two, the forms of one kind of title
// alike, a caption starting with a capital, and the piece each one is made to hold.
#include <functional>
#include <string>

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "base/objects/obj_pv_types.h"
#include "util/core/error_messages.h"
#include "ui/framework/screenshot_table.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshots.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// The text of the window's child named aObject (a label, button, group box or edit; the window's own title for
// an empty name), as the screenshot aName shows it; "<not shown>" or "<no such child>" when it cannot be read.
QString ShownText(const QString& aName, const char* aObject) {
  static const QString demo = QDir(tarvik_testing::CopyDemoTree(QStringLiteral("composed_texts"))).filePath(
      QStringLiteral("Greensboro_Demo.PRJ"));
  QString text = QStringLiteral("<not shown>");
  bool shown = false;
  ScreenshotShownHook() = [&](QWidget& aShown) {
    if (shown) return;
    shown = true;
    QWidget& window = *aShown.window();
    if (*aObject == 0) {
      text = window.windowTitle();
      return;
    }
    QWidget* w = window.findChild<QWidget*>(QLatin1String(aObject));
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    else if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
    else text = QStringLiteral("<no such child>");
  };
  for (const TScreenshotEntry& entry : Screenshots()) {
    if (entry.Name != aName) continue;
    const QString admin = tarvik_testing::UiTestFolder(QStringLiteral("composed_texts_admin"));
    TMainWindow main(admin);
    main.ProjectForm()->Tell = [](const QString&) {};
    TMainScreenshotEnv env{main, demo, admin};
    (void)entry.Draw(env, QDir(tarvik_testing::UiTestFolder(QStringLiteral("composed_texts_pictures")))
                              .filePath(aName + QStringLiteral(".png")));
  }
  ScreenshotShownHook() = nullptr;
  return text;
}

std::function<QString()> Shown(const char* aScreenshot, const char* aObject = "") {
  return [=] { return ShownText(QString::fromLatin1(aScreenshot), aObject); };
}

std::function<QString()> Composed(std::function<std::string()> aText) {
  return [=] { return QString::fromStdString(aText()); };
}

TEST(ComposedTexts, HaveOneSpaceBetweenTheirPiecesAndTheFormOfTheirKind) {
  tarvik_testing::EnsureUiApp();
  const struct {
    const char* What;
    std::function<QString()> Text;
    const char* Holds;  // a part the text must hold, as the user reads it
  } cases[] = {
      {"the simulation dialog's title", Shown("simulation"), "Simulation, Variant \""},
      {"the results window's title", Shown("results"), "VC0 \""},
      {"the pumping system dialog's title", Shown("pumping_system"), "Pumping system definition, Variant \""},
      {"the stand-alone system dialog's title", Shown("standalone_system"), ", Variant \""},
      {"the DC grid dialog's title", Shown("dc_grid_system"), ", Variant \""},
      {"the water needs dialog's title", Shown("water_use"), "Water needs and hydraulic circuit, Variant \""},
      {"the missing grid injection", Composed([] { return GetErrorMessage(ewECO_GridInjEnergyUnavailable, {}, "", ""); }),
       "The required variable \"Energy injected into grid\" is"},
      {"the hourly missing grid injection",
       Composed([] { return GetErrorMessage(ewECO_HourGridInjEnergyUnavailable, {}, "", ""); }),
       "The required variable \"Energy injected into grid\" is"},
      {"the choice of a controller", Composed([] { return ObjPVTypeCaption(pvRegulator, 0); }),
       "Choosing a Charge/Discharge Controller"},
      {"the choice of a pump", Composed([] { return ObjPVTypeCaption(pvPump, 0); }), "Choosing a Pump"},
      {"the choice of a pump controller", Composed([] { return ObjPVTypeCaption(pvRegulPumping, 0); }),
       "Choosing a Controller for Pumping"},
      {"the choice of a seller", Composed([] { return ObjPVTypeCaption(pvAddress, 0); }),
       "Choosing a Manufacturer/Retailer"},
      {"the choice of a site", Composed([] { return ObjPVTypeCaption(pvSite, 0); }), "Choosing a Geographical Site"},
      {"the choice of a module", Composed([] { return ObjPVTypeCaption(pvModule, 0); }), "Choosing a PV Module"},
      {"the deletion of a battery", Composed([] { return ObjPVTypeCaption(pvBattery, 1); }), "Deleting a Battery"},
      {"the hidden parameters' title", Shown("parameter_table"), "Hidden parameters"},
      {"the meteo file's Print", Shown("meteo_file", "MetPrintBtn"), "Print"},
      {"the meteo file's Delete", Shown("meteo_file", "MetDeleteBtn"), "Delete"},
      {"the meteo file's Save", Shown("meteo_file", "SaveBtn"), "Save"},
      {"the meteo file's Close", Shown("meteo_file", "CloseBtn"), "Close"},
      {"the fridges' running hours", Shown("domestic_use", "hoursUnit4"), "h/day"},
      {"the lamps' running hours", Shown("domestic_use", "hoursUnit1"), "h/day"},
  };
  for (const auto& c : cases) {
    const QString text = c.Text();
    EXPECT_FALSE(text.contains(QStringLiteral("  "))) << c.What << ": \"" << text.toStdString() << "\"";
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Holds))) << c.What << ": \"" << text.toStdString()
                                                            << "\", not holding \"" << c.Holds << "\"";
  }
}

}  // namespace
}  // namespace tarvik::ui
