// The preferences dialog from the home window's Tools menu: choices written into "Tarvik.ini" and given to the
// running program, Cancel giving everything back, a file that cannot be written said with the dialog kept open.
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "base/objects/user_contact.h"
#include "ui/components/common/contact_form.h"
#include "ui/project/project_form.h"
#include "ui/framework/help_window.h"
#include "ui/shell/main_window.h"
#include "ui/shell/preferences_form.h"
#include "ui/shell/workspace_form.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// The index counts from zero: Home goes to the first entry, then each Down moves one further, so 2
// ends on the third entry. Keys are used so that the combo reacts as it does to a user, which
// setCurrentIndex does not fully reproduce. An index of -1, which findData gives for a value it
// does not find, runs no Down and leaves the first entry chosen.
void ChooseItem(QComboBox* aCombo, int aIndex) {
  aCombo->setFocus();
  QTest::keyClick(aCombo, Qt::Key_Home);
  for (int i = 0; i < aIndex; ++i) QTest::keyClick(aCombo, Qt::Key_Down);
}

// The click lands 6 pixels from the left edge at mid-height, on the round mark, because a radio
// button takes no click on the blank space beyond its text and the centre of a wide one may be
// blank. aId must be an id of the group, since button() gives null for any other.
void ClickRadio(QButtonGroup* aGroup, int aId) {
  QAbstractButton* b = aGroup->button(aId);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// InitVar, GlobalUnits and ThreadGlobalVars() outlive a test, while the folder path and the main
// window belong to one test. A test that changes another global has to put it back itself or in a
// derived TearDown.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object has to exist before the main window, as Qt allows no widget without
    // it.
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar != nullptr);
    ASSERT_TRUE(GlobalUnits != nullptr);
    Admin = tarvik_testing::UiTestFolder(QStringLiteral("prefs"));
    Window = std::make_unique<TMainWindow>(Admin);
  }
  void TearDown() override {
    // The program's state back as the other tests expect it.
    InitVar->DecimalChar = ".";
    InitVar->ThousandChar.clear();
    InitVar->CSVChar = ";";
    InitVar->DateUS = false;
    InitVar->ACLossesRef = lrSTC;
    InitVar->Language = lgNone;
    // Both preferred units are set before InitUnitsfromPref is called, so that it works from the
    // restored values.
    GlobalUnits->EnergyUnitPref = uikWh;
    GlobalUnits->IrradUnitPref = uiW_m2;
    GlobalUnits->InitUnitsfromPref();
    // The thread holds its own separators as single characters, apart from the strings in InitVar,
    // so they are restored separately. Here '\0' matches the empty ThousandChar.
    ThreadGlobalVars().DecCar = '.';
    ThreadGlobalVars().ThousandCar = '\0';
    ThreadGlobalVars().CSVCar = ';';
  }
  // The same folder is given to the main window, so this is the file the dialog writes. Tests read
  // it back, or put a folder at this path to make the writing fail.
  QString IniPath() const { return QDir(Admin).filePath(QStringLiteral("Tarvik.ini")); }

  QString Admin;
  // The window goes with the fixture object, after TearDown has run, so it still exists while the
  // globals are being restored.
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(PreferencesTest, OkWritesTheFileAndTheProgramTakesTheChoices) {
  ASSERT_TRUE(Window->PreferencesAction()->isEnabled());
  // The callback plays the user while the dialog is open and closes it itself; the way it was
  // closed comes back as the result.
  const int rc = Window->OpenPreferences([](TPreferencesForm& aDlg) {
    // QTRY_VERIFY keeps handling events until the form is ready or its time runs out; keys sent
    // earlier could reach a form that is still being set up.
    QTRY_VERIFY(aDlg.FormReady());
    EXPECT_EQ(aDlg.DecimalCombo()->currentText(), QStringLiteral("."));
    EXPECT_TRUE(aDlg.EnergyGroup()->button(uikWh)->isChecked());
    ChooseItem(aDlg.DecimalCombo(), 1);   // ","
    ChooseItem(aDlg.ThousandCombo(), 2);  // apostrophe
    ClickRadio(aDlg.EnergyGroup(), uiMJ);
    EXPECT_EQ(GlobalUnits->EnergyUnit, uiMJ);  // the units follow at once
    ClickRadio(aDlg.ACLossesGroup(), lrPNom);
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(aDlg.isVisible());
  });
  EXPECT_EQ(rc, mrOk);
  EXPECT_EQ(InitVar->DecimalChar, ",");
  EXPECT_EQ(InitVar->ThousandChar, "'");
  EXPECT_EQ(InitVar->ACLossesRef, lrPNom);
  // The separators must also reach the thread's own copy after OK, as single characters: the
  // string "," becomes ','.
  EXPECT_EQ(ThreadGlobalVars().DecCar, ',');
  EXPECT_EQ(ThreadGlobalVars().ThousandCar, '\'');
  EXPECT_EQ(GlobalUnits->EnergyUnitPref, uiMJ);
  // The file read afresh holds the same choices.
  TInitVar read;
  // A separate TInitVar is filled from the disk, so these values cannot come from the running
  // InitVar.
  ASSERT_TRUE(read.ReadIniFile(IniPath().toStdString()).HasNoFatalError());
  EXPECT_EQ(read.DecimalChar, ",");
  EXPECT_EQ(read.ThousandChar, "'");
  EXPECT_EQ(read.ACLossesRef, lrPNom);
  // The last argument, uikWh, differs from the expected uiMJ, so falling back on it would fail the
  // check.
  EXPECT_EQ(TUnits::SetUnitPref(tUnitVarType::vtEnergy, &read, "Energy Units", uikWh), uiMJ);
}

TEST_F(PreferencesTest, CancelEscapeAndTheCloseBoxGiveEveryValueBack) {
  struct TCase {
    // The three ways run in one test body, so this name in the messages tells which one failed.
    const char* Way;
    std::function<void(TPreferencesForm&)> Leave;
  };
  // Escape is sent to a combo rather than to the dialog, so the key also has to pass from a
  // control up to the dialog. close() takes the path of the window's close box.
  const TCase cases[] = {
      {"Cancel", [](TPreferencesForm& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
      {"Escape", [](TPreferencesForm& d) { QTest::keyClick(d.LanguageCombo(), Qt::Key_Escape); }},
      {"close box", [](TPreferencesForm& d) { d.close(); }},
  };
  // The passes share one window and one set of globals, so the values checked after a dialog
  // closes are also the ones the next pass starts from.
  for (const TCase& k : cases) {
    const int rc = Window->OpenPreferences([&k](TPreferencesForm& aDlg) {
      QTRY_VERIFY(aDlg.FormReady());
      ChooseItem(aDlg.DecimalCombo(), 1);   // ","
      ChooseItem(aDlg.ThousandCombo(), 2);  // apostrophe
      ChooseItem(aDlg.ListCombo(), 2);      // tab
      // Space toggles the box, so DateUS goes from false to true only because the box starts
      // unchecked.
      aDlg.USDatesBox()->setFocus();
      QTest::keyClick(aDlg.USDatesBox(), Qt::Key_Space);
      ClickRadio(aDlg.IrradGroup(), uiMJ_m2_h);
      ClickRadio(aDlg.ACLossesGroup(), lrPNom);
      // The entry is looked up by the language stored as its data, so the test does not depend on
      // the order of the list.
      ChooseItem(aDlg.LanguageCombo(), aDlg.LanguageCombo()->findData(static_cast<int>(lgGerman)));
      // Each choice reached the preferences, the units at once.
      EXPECT_EQ(InitVar->DecimalChar, ",") << k.Way;
      EXPECT_EQ(InitVar->CSVChar, "\t") << k.Way;
      EXPECT_TRUE(InitVar->DateUS) << k.Way;
      EXPECT_EQ(InitVar->Language, lgGerman) << k.Way;
      EXPECT_EQ(GlobalUnits->IrradUnit, uiMJ_m2_h) << k.Way;
      k.Leave(aDlg);
      EXPECT_FALSE(aDlg.isVisible()) << k.Way;
    });
    EXPECT_EQ(rc, mrCancel) << k.Way;
    EXPECT_EQ(InitVar->DecimalChar, ".") << k.Way;
    EXPECT_EQ(InitVar->ThousandChar, "") << k.Way;
    EXPECT_EQ(InitVar->CSVChar, ";") << k.Way;
    EXPECT_FALSE(InitVar->DateUS) << k.Way;
    EXPECT_EQ(InitVar->ACLossesRef, lrSTC) << k.Way;
    // The file named no language: it still names none (not the one that was shown for it).
    EXPECT_EQ(InitVar->Language, lgNone) << k.Way;
    // The preferred unit and the unit in use are checked separately, because the click had already
    // changed the unit in use while the dialog was open.
    EXPECT_EQ(GlobalUnits->IrradUnitPref, uiW_m2) << k.Way;
    EXPECT_EQ(GlobalUnits->IrradUnit, uiW_m2) << k.Way;
    // Leaving without OK must not even create the file.
    EXPECT_FALSE(QFile::exists(IniPath())) << k.Way;
  }
}

TEST_F(PreferencesTest, AFileThatCannotBeWrittenIsSaidAndTheDialogStays) {
  // A folder with the file's name makes the writing fail whatever rights the test runs with.
  ASSERT_TRUE(QDir().mkpath(IniPath()));  // a folder where the file should be
  QString told;
  Window->OpenPreferences([&told](TPreferencesForm& aDlg) {
    // The message is caught in a string, which is declared outside the callback because it is
    // checked after the dialog has closed.
    aDlg.Tell = [&told](const QString& aText) { told = aText; };
    QTRY_VERIFY(aDlg.FormReady());
    ChooseItem(aDlg.DecimalCombo(), 1);
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
    // The failed write must leave the dialog open, so Cancel is needed below to end it.
    EXPECT_TRUE(aDlg.isVisible());
    QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(told.contains(QStringLiteral("Tarvik.ini"))) << told.toStdString();
  EXPECT_EQ(InitVar->DecimalChar, ".");
  // The thread's copy is checked too: the "," chosen before the failed OK must not remain in force
  // there.
  EXPECT_EQ(ThreadGlobalVars().DecCar, '.');
}

// A space and a tab are values that a reader trimming blanks would lose, hence these choices.
TEST_F(PreferencesTest, BlankSeparatorsAndThePreferredDischargeUnitSurviveTheFile) {
  const int rc = Window->OpenPreferences([](TPreferencesForm& aDlg) {
    QTRY_VERIFY(aDlg.FormReady());
    ChooseItem(aDlg.DecimalCombo(), 1);   // ","
    ChooseItem(aDlg.ThousandCombo(), 1);  // space
    ChooseItem(aDlg.ListCombo(), 2);      // tab
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
  });
  ASSERT_EQ(rc, mrOk);
  EXPECT_EQ(InitVar->ThousandChar, " ");
  TInitVar read;
  ASSERT_TRUE(read.ReadIniFile(IniPath().toStdString()).HasNoFatalError());
  EXPECT_EQ(read.ThousandChar, " ");
  EXPECT_EQ(read.CSVChar, "\t");
  EXPECT_EQ(read.DecimalChar, ",");
  // Written again unchanged, the file keeps its text.
  const std::string text = read.IniText();
  TInitVar again;
  again.ReadIniText(text);
  EXPECT_EQ(again.ThousandChar, " ");
  // Text to settings and back to text must give the same characters, so saving unchanged settings
  // does not alter the file.
  EXPECT_EQ(again.IniText(), text);

  // The preferences written while a window shows discharge rates in another unit than the preferred one (any
  // later write: a workspace switch, a recent project) keep the preferred one.
  GlobalUnits->BatDischRateUnitPref = uiDisch_Amps;
  // The preferred unit is amps and the one shown is hours, so the text written next reveals which
  // of the two was taken.
  GlobalUnits->BatDischRateUnit = uiDisch_Hours;
  TInitVar units;
  units.ReadIniText(units.IniText());
  // The global preference is moved to hours, and the last argument below is hours too. The
  // expected amps can then come only from the text read into units.
  GlobalUnits->BatDischRateUnitPref = uiDisch_Hours;
  EXPECT_EQ(TUnits::SetUnitPref(tUnitVarType::vtDischRate, &units, "DischRate Units", uiDisch_Hours), uiDisch_Amps);
}

TEST_F(PreferencesTest, TheLanguageIsStoredAndTakenAtTheNextStart) {
  // CurrentLanguage() is the language in force and InitVar->Language the stored setting; the test
  // follows the two separately.
  ASSERT_EQ(CurrentLanguage(), lgEnglish);
  QString informed;
  const int rc = Window->OpenPreferences([&informed](TPreferencesForm& aDlg) {
    aDlg.Inform = [&informed](const QString& aText) { informed = aText; };
    QTRY_VERIFY(aDlg.FormReady());
    // The setting is still lgNone here, and the combo shows the language in force instead.
    EXPECT_EQ(aDlg.LanguageCombo()->currentData().toInt(), static_cast<int>(lgEnglish));
    ChooseItem(aDlg.LanguageCombo(), aDlg.LanguageCombo()->findData(static_cast<int>(lgFrench)));
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
  });
  ASSERT_EQ(rc, mrOk);
  EXPECT_EQ(InitVar->Language, lgFrench);
  // Said in the language chosen; the windows open stay in theirs until the next start.
  EXPECT_TRUE(informed.startsWith(QStringLiteral("Les textes"))) << informed.toStdString();
  EXPECT_EQ(CurrentLanguage(), lgEnglish);
  TInitVar read;
  ASSERT_TRUE(read.ReadIniFile(IniPath().toStdString()).HasNoFatalError());
  EXPECT_EQ(read.Language, lgFrench);

  // Cancel keeps the language as it was; choosing the one in force says nothing.
  informed.clear();
  Window->OpenPreferences([](TPreferencesForm& aDlg) {
    QTRY_VERIFY(aDlg.FormReady());
    ChooseItem(aDlg.LanguageCombo(), aDlg.LanguageCombo()->findData(static_cast<int>(lgGerman)));
    // German reaches the setting at once, so Cancel has to bring back the French stored by the
    // first dialog, not the English in force.
    EXPECT_EQ(InitVar->Language, lgGerman);
    QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
  });
  EXPECT_EQ(InitVar->Language, lgFrench);
  Window->OpenPreferences([&informed](TPreferencesForm& aDlg) {
    aDlg.Inform = [&informed](const QString& aText) { informed = aText; };
    QTRY_VERIFY(aDlg.FormReady());
    // This changes the setting from French to English, yet English is already in force, so no
    // message about a next start is due.
    ChooseItem(aDlg.LanguageCombo(), aDlg.LanguageCombo()->findData(static_cast<int>(lgEnglish)));
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(InitVar->Language, lgEnglish);
  EXPECT_TRUE(informed.isEmpty());
}

TEST_F(PreferencesTest, F9ShowsTheTextsInEnglishUntilPressedAgainWithoutChangingTheLanguageSetting) {
  // The program's language is set directly, without a start in French. The fixture's TearDown does
  // not restore it, so the test does so at its end.
  RuntimeEnv().Language = lgFrench;
  QString informed;
  const int rc = Window->OpenPreferences([&informed](TPreferencesForm& aDlg) {
    aDlg.Inform = [&informed](const QString& aText) { informed = aText; };
    QTRY_VERIFY(aDlg.FormReady());
    EXPECT_EQ(aDlg.LanguageLabel()->text(), QStringLiteral("Langue"));
    EXPECT_EQ(aDlg.windowTitle(), QStringLiteral("Préférences"));
    // F9 goes to the combo here and to the OK button in the second dialog, so it must work from
    // different controls.
    QTest::keyClick(aDlg.LanguageCombo(), Qt::Key_F9);
    EXPECT_EQ(aDlg.LanguageLabel()->text(), QStringLiteral("Language"));
    EXPECT_EQ(aDlg.windowTitle(), QStringLiteral("Preferences"));
    // The setting shown is still the program's language, and OK keeps it.
    EXPECT_EQ(aDlg.LanguageCombo()->currentData().toInt(), static_cast<int>(lgFrench));
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
  });
  ASSERT_EQ(rc, mrOk);
  // Only English is ruled out: the setting may stay unset or become French, but the F9 display
  // must not be stored.
  EXPECT_NE(InitVar->Language, lgEnglish);
  EXPECT_TRUE(informed.isEmpty()) << informed.toStdString();
  // The switch holds for the next dialog too, until F9 there goes back to French.
  Window->OpenPreferences([](TPreferencesForm& aDlg) {
    QTRY_VERIFY(aDlg.FormReady());
    EXPECT_EQ(aDlg.LanguageLabel()->text(), QStringLiteral("Language"));
    QTest::keyClick(aDlg.OkButton(), Qt::Key_F9);
    EXPECT_EQ(aDlg.LanguageLabel()->text(), QStringLiteral("Langue"));
    QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
  });
  EXPECT_EQ(CurrentLanguage(), lgFrench);
  RuntimeEnv().Language = lgEnglish;
  EXPECT_EQ(CurrentLanguage(), lgEnglish);  // no switch left behind on this thread
}

TEST_F(PreferencesTest, F1OpensTheDialogsHelpPageAndAMissingPageIsSaid) {
  // The page has to be present beside the program under test; otherwise the message gives the path
  // that was looked up.
  ASSERT_TRUE(QFileInfo::exists(HelpPagePath(kPreferencesHelpTopic))) << HelpPagePath(kPreferencesHelpTopic).toStdString();
  QString told;
  Window->OpenPreferences([&told](TPreferencesForm& aDlg) {
    aDlg.TellHelp = [&told](const QString& aText) { told = aText; };
    QTRY_VERIFY(aDlg.FormReady());
    QTest::keyClick(aDlg.DecimalCombo(), Qt::Key_F1);
    THelpWindow* help = THelpWindow::Existing();
    // A failed ASSERT here leaves only the callback, not the test.
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Topic(), kPreferencesHelpTopic);
    EXPECT_EQ(help->Browser()->documentTitle(), QStringLiteral("Preferences"));
    EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("Tarvik.ini")));
    // The pointer is used again below, so closing must hide the help window without deleting it.
    help->close();
    // A topic without its page opens no window and says which page is missing.
    aDlg.SetHelpScreen(99990);
    QTest::keyClick(aDlg.DecimalCombo(), Qt::Key_F1);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(told.contains(QStringLiteral("99990.html"))) << told.toStdString();
    // No topic: nothing at all.
    told.clear();
    aDlg.SetHelpScreen(0);
    QTest::keyClick(aDlg.DecimalCombo(), Qt::Key_F1);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(told.isEmpty());
    QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
  });
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

// Tools, User's identity: the contact dialog on the user's own contact. OK keeps it in the running settings and in
// "Tarvik.ini"; a file that cannot be written is said, the dialog stays and the settings keep the old identity.
class UserContactTest : public PreferencesTest {
 protected:
  // The base TearDown leaves the user's identity alone, so it is emptied here first, and the base
  // is then called explicitly because this override replaces it.
  void TearDown() override {
    SetUserContact(*InitVar, TClient());
    PreferencesTest::TearDown();
  }
  // The old text is selected first so that typing replaces it: "Geneva" becomes "Lausanne" and not
  // a mixture of both. Field 4 is the one that ends up in UserCity.
  static void TypeCity(TContactForm& aDlg, const QString& aCity) {
    QLineEdit* city = aDlg.Edit(4);
    city->setFocus();
    city->selectAll();
    QTest::keyClicks(city, aCity);
  }
};

// Preferences and Workspace have their help pages: each has its Help button, and F1 opens the same page.
TEST_F(PreferencesTest, PreferencesAndWorkspaceOpenTheirHelpPagesByTheButtonAndByF1) {
  struct TCase {
    const char* Name;
    int Topic;
    // Open takes an action on the common base form, so the same steps serve both dialogs although
    // their types differ; each entry wraps the action for its own type.
    std::function<void(const std::function<void(TFormAnc&)>&)> Open;
  } const cases[] = {
      {"Preferences", kPreferencesHelpTopic,
       [this](const std::function<void(TFormAnc&)>& aAct) {
         Window->OpenPreferences([&aAct](TPreferencesForm& d) { aAct(d); });
       }},
      {"Workspace", kWorkspaceHelpTopic,
       [this](const std::function<void(TFormAnc&)>& aAct) {
         Window->OpenWorkspace([&aAct](TWorkspaceForm& d) { aAct(d); });
       }},
  };
  for (const TCase& c : cases) {
    for (const bool byKey : {false, true}) {
      // A help window left by the previous pass is closed first, so that a visible one later was
      // opened by this pass.
      if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
      c.Open([&](TFormAnc& d) {
        QTRY_VERIFY(d.FormReady());
        // The button is found by its object name, which works through the base type for either
        // dialog.
        auto* help = d.findChild<QPushButton*>(QStringLiteral("HelpBtn"));
        ASSERT_NE(help, nullptr) << c.Name;
        EXPECT_TRUE(help->isVisible()) << c.Name;
        if (byKey) {
          d.activateWindow();
          QTest::keyClick(&d, Qt::Key_F1);
        } else {
          QTest::mouseClick(help, Qt::LeftButton);
        }
        ASSERT_NE(THelpWindow::Existing(), nullptr) << c.Name << (byKey ? " F1" : " button");
        EXPECT_TRUE(THelpWindow::Instance().isVisible()) << c.Name;
        EXPECT_EQ(THelpWindow::Instance().Topic(), c.Topic) << c.Name;
        // Rejecting through the base form ends either dialog without pressing a button particular
        // to it.
        d.reject();
      });
    }
  }
  // The last pass leaves the help window open, and it is shared, so it is closed before other
  // tests run.
  if (THelpWindow::Existing() != nullptr) THelpWindow::Instance().close();
}

TEST_F(UserContactTest, OkKeepsTheIdentityInTheSettingsFile) {
  // The company is set only in the running settings, so the dialog must take its starting values
  // from there.
  InitVar->UserCompany = "Sunwise Engineering";
  const int rc = Window->OpenUserContact([](TContactForm& aDlg) {
    QTRY_VERIFY(aDlg.FormReady());
    EXPECT_EQ(aDlg.CompanyEdit()->text(), QStringLiteral("Sunwise Engineering"));
    TypeCity(aDlg, QStringLiteral("Lausanne"));
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
  });
  ASSERT_EQ(rc, mrOk);
  EXPECT_EQ(InitVar->UserCity, "Lausanne");
  TInitVar read;
  ASSERT_TRUE(read.ReadIniFile(IniPath().toStdString()).HasNoFatalError());
  TClient back;
  GetUserContact(&read, back);
  EXPECT_EQ(back.City, "Lausanne");
  // The company travels in the contact's Comment field, so UserCompany comes back under that name.
  EXPECT_EQ(back.Comment, "Sunwise Engineering");
}

TEST_F(UserContactTest, AFileThatCannotBeWrittenIsSaidAndNothingIsKept) {
  InitVar->UserCity = "Geneva";
  ASSERT_TRUE(QDir().mkpath(IniPath()));  // a folder where the file should be
  QString told;
  // The failure is told through the project form, not through the contact dialog, so the message
  // is caught there, before the dialog opens.
  Window->ProjectForm()->Tell = [&told](const QString& aText) { told = aText; };
  Window->OpenUserContact([](TContactForm& aDlg) {
    QTRY_VERIFY(aDlg.FormReady());
    TypeCity(aDlg, QStringLiteral("Lausanne"));
    QTest::mouseClick(aDlg.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(aDlg.isVisible());
    QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(told.contains(QStringLiteral("Tarvik.ini"))) << told.toStdString();
  // The old city must survive both the failed OK and the Cancel after it.
  EXPECT_EQ(InitVar->UserCity, "Geneva");
}

}  // namespace
}  // namespace tarvik::ui
