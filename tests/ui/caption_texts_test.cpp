// Every window of the screenshot table drawn in French, its texts switched to English with F9 (as the user does)
// and back with F9 again; each caption (window title, label, button, check box, radio button, group box, tab,
// action) of every control, on every tab page and in every scrolled panel, is looked at in the three states (Qt's
// own inner parts of its controls left out). A caption is at fault when it is a raw key ("UiOrientTilt": a text the
// table lacks), empty in a state where it had a text, unchanged by the switch although the table gives it
// different English and French texts (set once while the window was built, or a literal), or not back in French
// after the second F9. A window that never goes through ScreenshotGrab cannot be looked at: that is a fault too.
//
// The faults known today are listed, per screenshot, in tests/ui/data/caption_allow_list.txt (its head says the
// format); every other fault fails the test, all of them in one message. Whoever mends a window removes its lines
// (the test prints the lines that no longer match). TARVIK_CAPTIONS_WRITE=<file> writes the faults found to that
// file in the list's format.
//
// It runs apart (CTest "ui_captions"): it draws every window once more, with the OpenGL views among them.
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "common/test_paths.h"
#include "util/core/error_messages.h"
#include "base/objects/obj_pv_types.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/screenshot_table.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshots.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// One caption of a window: where it stands and its text in each state.
struct TCapt {
  std::string Path;  // the window's class, then each named (or numbered) child down to the control
  std::string Kind;  // "title", "label", "button", "group", "tab", "action"
  QString Text;
};

// A child's step in a path: its object name, or its class and its place among the siblings of that class.
std::string CaptStep(const QObject* aObject) {
  if (!aObject->objectName().isEmpty()) return aObject->objectName().toStdString();
  int n = 0;
  if (const QObject* parent = aObject->parent())
    for (const QObject* o : parent->children()) {
      if (o == aObject) break;
      if (o->metaObject() == aObject->metaObject() && o->objectName().isEmpty()) ++n;
    }
  return std::string(aObject->metaObject()->className()) + "#" + std::to_string(n);
}

// Whether aObject is one of the panels the framework puts round a window's content when its screen is too small
// for it (the scroll area, its viewport, the content panel): a control's path is the same on every screen.
bool ScreenFitPanel(const QObject* aObject) {
  const QString name = aObject->objectName();
  if (name == QLatin1String("ScreenFitScroll") || name == QLatin1String("ScreenFitContent")) return true;
  return name == QLatin1String("qt_scrollarea_viewport") && aObject->parent() != nullptr &&
         aObject->parent()->objectName() == QLatin1String("ScreenFitScroll");
}

std::string CaptPath(const QObject* aObject, const QWidget* aWindow) {
  std::string path;
  for (const QObject* o = aObject; o != nullptr && o != aWindow; o = o->parent())
    if (!ScreenFitPanel(o)) path = "/" + CaptStep(o) + path;
  return std::string(aWindow->metaObject()->className()) + path;
}

// Whether aObject is a part Qt builds inside one of its own controls: anything inside a spin box, a date edit, a
// drop-down, a line edit, a slider or scroll bar, a calendar or a key-sequence edit (the program puts nothing
// there), and a tab bar's scroll arrows and close buttons (a button the program set on a tab is its own). The
// panels that hold the window's own controls (a scroll area's viewport, a tab widget's pages, a tool box's pages)
// are looked at, whatever Qt names them.
bool QtInnerPart(const QObject* aObject, const QWidget* aWindow) {
  const QObject* parent = aObject->parent();
  if (auto* bar = qobject_cast<const QTabBar*>(parent); bar != nullptr && aObject->isWidgetType()) {
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabButton(i, QTabBar::LeftSide) == aObject || bar->tabButton(i, QTabBar::RightSide) == aObject)
        return false;
    return true;
  }
  for (const QObject* o = parent; o != nullptr && o != aWindow; o = o->parent())
    if (qobject_cast<const QAbstractSpinBox*>(o) != nullptr || qobject_cast<const QComboBox*>(o) != nullptr ||
        qobject_cast<const QLineEdit*>(o) != nullptr || qobject_cast<const QAbstractSlider*>(o) != nullptr ||
        qobject_cast<const QCalendarWidget*>(o) != nullptr || qobject_cast<const QKeySequenceEdit*>(o) != nullptr)
      return true;
  return false;
}

// The captions of aWindow in order, every control of it looked at but Qt's own inner parts.
std::vector<TCapt> Captions(QWidget& aWindow) {
  std::vector<TCapt> out;
  out.push_back({std::string(aWindow.metaObject()->className()), "title", aWindow.windowTitle()});
  for (QObject* o : aWindow.findChildren<QObject*>()) {
    if (QtInnerPart(o, &aWindow)) continue;
    const std::string path = CaptPath(o, &aWindow);
    if (auto* l = qobject_cast<QLabel*>(o)) {
      if (l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text())) out.push_back({path, "label", l->text()});
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      out.push_back({path, "button", b->text()});
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
      out.push_back({path, "group", g->title()});
    } else if (auto* t = qobject_cast<QTabBar*>(o)) {
      for (int i = 0; i < t->count(); ++i) out.push_back({path + "[" + std::to_string(i) + "]", "tab", t->tabText(i)});
    } else if (auto* a = qobject_cast<QAction*>(o); a != nullptr && !a->isSeparator()) {
      out.push_back({path, "action", a->text()});
    }
  }
  return out;
}

// A text as the table's entries are compared: without accelerators, blanks at the ends and a closing colon, in
// lower case (the options capitalise).
QString CaptNorm(QString aText) {
  aText.remove(QLatin1Char('&'));
  aText = aText.trimmed();
  while (aText.endsWith(QLatin1Char(':'))) aText.chop(1);
  return aText.trimmed().toLower();
}

// The texts of the table whose English and French differ, each language's text normalised.
const std::set<QString>& TwoLanguageTexts() {
  static const std::set<QString> texts = [] {
    std::set<QString> t;
    if (GlobalTexts == nullptr) return t;
    for (const auto& [key, entry] : GlobalTexts->TextDictionary()) {
      const QString en = CaptNorm(QString::fromStdString(entry[0]));
      const QString fr = CaptNorm(QString::fromStdString(entry[1]));
      if (en.isEmpty() || fr.isEmpty() || en == fr) continue;
      t.insert(en);
      t.insert(fr);
    }
    return t;
  }();
  return texts;
}

// Every text of the table in English and French, normalised: a symbol the table itself gives ("IoRef", the
// variable "GlobHor") is shown as the table says, not a key it lacks.
const std::set<QString>& TableTexts() {
  static const std::set<QString> texts = [] {
    std::set<QString> t;
    if (GlobalTexts == nullptr) return t;
    for (const auto& [key, entry] : GlobalTexts->TextDictionary())
      for (size_t lg = 0; lg < 2 && lg < entry.size(); ++lg) t.insert(CaptNorm(QString::fromStdString(entry[lg])));
    return t;
  }();
  return texts;
}

// A text that is a key the table lacks: one word in mixed case with a capital after a small letter
// ("UiOrientTilt", "PasteFromTable"), or "Ui" and a capital, that is no text of the table.
bool CaptRawKey(const QString& aText) {
  static const QRegularExpression camel(QStringLiteral("^[A-Z][A-Za-z0-9_]*[a-z][A-Z][A-Za-z0-9_]*$"));
  static const QRegularExpression ui(QStringLiteral("^Ui[A-Z][A-Za-z0-9_]*$"));
  const QString t = aText.trimmed();
  return (camel.match(t).hasMatch() || ui.match(t).hasMatch()) && TableTexts().count(CaptNorm(t)) == 0;
}

struct TCaptFault {
  std::string Screenshot, Fault, Path, Text;
  std::string Line() const { return Screenshot + "\t" + Fault + "\t" + Path + "\t" + Text; }
  std::string Key() const { return Screenshot + "\t" + Fault + "\t" + Path; }
};

std::string OneLine(const QString& aText) {
  return aText.simplified().left(60).toStdString();
}

// The faults of one window, from its captions in French (aFr), after F9 (aEn) and after F9 again (aBack).
void CaptFaults(const std::string& aName, const std::vector<TCapt>& aFr, const std::vector<TCapt>& aEn,
                const std::vector<TCapt>& aBack, std::vector<TCaptFault>& bFaults) {
  std::map<std::string, const TCapt*> en, back;
  for (const TCapt& c : aEn) en.emplace(c.Path + "|" + c.Kind, &c);
  for (const TCapt& c : aBack) back.emplace(c.Path + "|" + c.Kind, &c);
  const auto add = [&](const TCapt& c, const char* aFault, const QString& aText) {
    bFaults.push_back({aName, std::string(c.Kind) + " " + aFault, c.Path, OneLine(aText)});
  };
  for (const TCapt& fr : aFr) {
    const auto e = en.find(fr.Path + "|" + fr.Kind);
    const auto b = back.find(fr.Path + "|" + fr.Kind);
    if (e == en.end() || b == back.end()) continue;  // a control made or removed by the switch
    const QString& enText = e->second->Text;
    const QString& backText = b->second->Text;
    if (CaptRawKey(fr.Text) || CaptRawKey(enText)) add(fr, "raw key", CaptRawKey(fr.Text) ? fr.Text : enText);
    else if (!fr.Text.trimmed().isEmpty() && enText.trimmed().isEmpty()) add(fr, "emptied by F9", fr.Text);
    else if (!fr.Text.trimmed().isEmpty() && backText.trimmed().isEmpty()) add(fr, "emptied by the second F9", fr.Text);
    else if (fr.Text == enText && TwoLanguageTexts().count(CaptNorm(fr.Text)) > 0) add(fr, "unchanged by F9", fr.Text);
    else if (backText != fr.Text) add(fr, "not back after F9", backText);
  }
}

// The allow-list: "screenshot<TAB>fault<TAB>path<TAB>text" lines; '#' starts a comment line.
std::map<std::string, std::string> AllowList() {
  std::map<std::string, std::string> list;
  std::ifstream in(std::string(TARVIK_TEST_DATA_DIR) + "/caption_allow_list.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string part; std::getline(s, part, '\t');) f.push_back(part);
    if (f.size() >= 3) list.emplace(f[0] + "\t" + f[1] + "\t" + f[2], line);
  }
  return list;
}

TEST(UiCaptions, EveryScreenshotWindowIsTextedAgainByF9) {
  tarvik_testing::EnsureUiApp();
  const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("captions_demo"));
  const QString demo = QDir(projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"));
  const QString pictures = tarvik_testing::UiTestFolder(QStringLiteral("captions_pictures"));
  const tLanguage languageAtStart = RuntimeEnv().Language;
  RuntimeEnv().Language = lgFrench;
  ASSERT_EQ(CurrentLanguage(), lgFrench);

  std::vector<TCaptFault> faults;
  for (const TScreenshotEntry& entry : Screenshots()) {
    const std::string name = entry.Name.toStdString();
    bool shown = false;
    ScreenshotShownHook() = [&](QWidget& aShown) {
      if (shown) return;  // a picture made of several grabs: its first window
      shown = true;
      QWidget& window = *aShown.window();
      const std::vector<TCapt> fr = Captions(window);
      QTest::keyClick(&window, Qt::Key_F9);
      QApplication::processEvents();
      const std::vector<TCapt> en = Captions(window);
      QTest::keyClick(&window, Qt::Key_F9);
      QApplication::processEvents();
      const std::vector<TCapt> back = Captions(window);
      CaptFaults(name, fr, en, back, faults);
    };
    {
      TMainWindow main(tarvik_testing::UiTestFolder(QStringLiteral("captions_admin")));
      main.ProjectForm()->Tell = [](const QString&) {};
      TMainScreenshotEnv env{main, demo, tarvik_testing::UiTestFolder(QStringLiteral("captions_admin"))};
      (void)entry.Draw(env, QDir(pictures).filePath(entry.Name + QStringLiteral(".png")));
    }
    ScreenshotShownHook() = nullptr;
    if (!shown) faults.push_back({name, "never shown through ScreenshotGrab", "-", ""});
    // A window that took F9 but not the second one leaves the texts in English: back to French for the next.
    if (CurrentLanguage() != lgFrench) {
      TFormAnc reset(nullptr, QStringLiteral("CaptionsReset"));
      reset.SwitchLanguageTemporarily();
    }
    EXPECT_EQ(CurrentLanguage(), lgFrench) << name;
  }
  RuntimeEnv().Language = languageAtStart;

  if (const char* write = std::getenv("TARVIK_CAPTIONS_WRITE")) {
    std::ofstream out(write);
    for (const TCaptFault& f : faults) out << f.Line() << '\n';
  }
  const std::map<std::string, std::string> allowed = AllowList();
  std::set<std::string> seen;
  std::string report;
  int offenders = 0;
  for (const TCaptFault& f : faults) {
    seen.insert(f.Key());
    if (allowed.count(f.Key()) > 0) continue;
    ++offenders;
    report += "\n  " + f.Line();
  }
  std::string stale;
  for (const auto& [key, line] : allowed)
    if (seen.count(key) == 0) stale += "\n  " + line;
  if (!stale.empty()) std::cout << "Lines of caption_allow_list.txt that no longer match (remove them):" << stale << '\n';
  EXPECT_EQ(offenders, 0) << "captions at fault (screenshot, fault, control, text); mend them, or, for a window "
                             "not yours, list them in tests/ui/data/caption_allow_list.txt:"
                          << report;
}

// Composed texts. Texts the program puts together from pieces (a title and a variant's comment, a kind's phrase in a choice title,
// a caption and its unit), as the windows of the screenshot table show them over the demo project and as the
// functions that compose them give them: one space between the pieces, never two, the forms of one kind of title
// alike, a caption starting with a capital, and the piece each one is made to hold.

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
    bool SetApart = false;  // two blanks set its last piece apart
  } cases[] = {
      // The simulation dialog sets the variant's comment apart by two blanks too.
      {"the simulation dialog's title", Shown("simulation"), "Simulation, Variant  \"", true},
      // The results window sets the variant's comment apart from its file by two blanks.
      {"the results window's title", Shown("results"), "VC0  \"", true},
      // So do the system dialogs.
      {"the pumping system dialog's title", Shown("pumping_system"), "Pumping system definition, Variant  \"", true},
      {"the stand-alone system dialog's title", Shown("standalone_system"), ", Variant  \"", true},
      {"the DC grid dialog's title", Shown("dc_grid_system"), ", Variant  \"", true},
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
      {"the lamps' running hours", Shown("domestic_use", "NHour1ULabel"), "h/day"},
      // A site kept in the project names itself by its own name where it has no file name.
      {"the site dialog's title", Shown("site"), "Geographic site parameters for Greensboro"},
      {"the synthetic generation's title", Shown("synthetic"), "Generation of synthetic hourly meteo values"},
  };
  for (const auto& c : cases) {
    const QString text = c.Text();
    EXPECT_EQ(text.count(QStringLiteral("  ")), c.SetApart ? 1 : 0) << c.What << ": \"" << text.toStdString() << "\"";
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Holds))) << c.What << ": \"" << text.toStdString()
                                                            << "\", not holding \"" << c.Holds << "\"";
    // A title names a window: it is no sentence.
    if (QString::fromUtf8(c.What).endsWith(QStringLiteral("title"))) {
      EXPECT_FALSE(text.trimmed().endsWith(QLatin1Char('.'))) << c.What << ": \"" << text.toStdString() << "\"";
    }
  }
}

}  // namespace
}  // namespace tarvik::ui
