// The save dialog of objects over a site file, as a user does: save as new under a typed name, save under its own
// name, a name with a folder part refused, an existing file replaced only when agreed, Cancel writing nothing, and
// the object's own name not offered in the read-only data.
#include <filesystem>
#include <memory>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "common/test_paths.h"
#include "ui/framework/save_object_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Each test drives the dialog through Run, then checks three things: the returned code, the files
// on disk, and what the dialog said or asked. GoogleTest builds a new fixture per test, so Told,
// Asked and Agree start fresh for each test but carry over between several Run calls inside one.
class SaveObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Folder = tarvik_testing::UiTestFolder(QStringLiteral("SavedSites"));
    const fs::path demo = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Sites" / "Greensboro_USA.SIT";
    // copy_file without options throws when the target exists, so the folder must not already hold
    // this file.
    fs::copy_file(demo, fs::path(Folder.toStdString()) / "Greensboro_USA.SIT");
    ASSERT_TRUE(ReadObjetPV(pvSite, (fs::path(Folder.toStdString()) / "Greensboro_USA.SIT").string(), Site).HasNoFatalError());
    ASSERT_NE(Site, nullptr);
    // The tests rely on this name: saving under the own name has to produce exactly this file in
    // Folder.
    Site->NomF = "Greensboro_USA.SIT";
  }
  QString InFolder(const char* aName) const { return QDir(Folder).filePath(QString::fromLatin1(aName)); }
  // Runs the dialog on the site; aAct types and clicks.
  int Run(const std::function<void(TSaveObjPVForm&)>& aAct, const QString& aFolder = {}) {
    // The dialog works on Site itself, not on a copy, so a save can change the fixture's object
    // for later Run calls. An empty aFolder means the test's own folder.
    return SaveObjPVDialog(*Site, nullptr, kSaveStyleCommentEditable, QString(), aFolder.isEmpty() ? Folder : aFolder,
                           [&](TSaveObjPVForm& aDlg) {
                             // Messages and questions are recorded here instead of waiting for a
                             // user. Agree is read when the question comes, so a test sets it
                             // before calling Run.
                             aDlg.Tell = [this](const QString& aText) { Told << aText; };
                             aDlg.Confirm = [this](const QString& aText) {
                               Asked << aText;
                               return Agree;
                             };
                             QTRY_VERIFY(aDlg.FormReady());
                             aAct(aDlg);
                             // An action that leaves the dialog open is ended here with Cancel, so
                             // a refused save comes back from Run as mrCancel.
                             if (aDlg.isVisible()) QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
                           });
  }
  static void Retype(QLineEdit* aEdit, const QString& aText) {
    aEdit->setFocus();
    // Selecting the old text makes the first typed key replace it; otherwise the new name would be
    // mixed into the old one.
    aEdit->selectAll();
    QTest::keyClicks(aEdit, aText);
  }

  QString Folder;
  std::unique_ptr<TObjPV> Site;
  QStringList Told, Asked;
  bool Agree = false;
};

TEST_F(SaveObjectTest, SaveAsNewWritesTheTypedNameWithItsExtensionAndComment) {
  const int rc = Run([](TSaveObjPVForm& aDlg) {
    EXPECT_TRUE(aDlg.SaveButton()->isVisible());  // a saved object may keep its name
    EXPECT_EQ(aDlg.Files()->count(), 1);
    Retype(aDlg.NameEdit(), QStringLiteral("Roof_North"));
    Retype(aDlg.CommentEdit(), QStringLiteral("north roof"));
    QTest::mouseClick(aDlg.SaveAsNewButton(), Qt::LeftButton);
    EXPECT_FALSE(aDlg.isVisible());
  });
  EXPECT_EQ(rc, mrSavedAsNew);
  ASSERT_TRUE(QFile::exists(InFolder("Roof_North.SIT")));
  std::unique_ptr<TObjPV> back;
  ASSERT_TRUE(ReadObjetPV(pvSite, InFolder("Roof_North.SIT").toStdString(), back).HasNoFatalError());
  EXPECT_EQ(back->Comment, "north roof");
  // The object in memory takes the new file name too, including the extension that was not typed.
  EXPECT_EQ(Site->NomF, "Roof_North.SIT");
}

TEST_F(SaveObjectTest, SaveKeepsItsOwnNameAndCancelWritesNothing) {
  // With the file gone, its presence afterwards proves a write. Cancel has to run first, since the
  // save creates the file again.
  QFile(InFolder("Greensboro_USA.SIT")).remove();
  EXPECT_EQ(Run([](TSaveObjPVForm& aDlg) { QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton); }), mrCancel);
  EXPECT_FALSE(QFile::exists(InFolder("Greensboro_USA.SIT")));
  EXPECT_EQ(Run([](TSaveObjPVForm& aDlg) { QTest::mouseClick(aDlg.SaveButton(), Qt::LeftButton); }), mrSavedOwnName);
  EXPECT_TRUE(QFile::exists(InFolder("Greensboro_USA.SIT")));
}

TEST_F(SaveObjectTest, ANameWithAFolderOrAnExistingFileIsNotTakenUnasked) {
  const QString outside = QDir(tarvik_testing::UiTestHome()).filePath(QStringLiteral("escaped.SIT"));
  EXPECT_EQ(Run([](TSaveObjPVForm& aDlg) {
              Retype(aDlg.NameEdit(), QStringLiteral("../escaped"));
              QTest::mouseClick(aDlg.SaveAsNewButton(), Qt::LeftButton);
              EXPECT_TRUE(aDlg.isVisible());
            }),
            mrCancel);
  EXPECT_FALSE(QFile::exists(outside));
  // One message and a dialog still open: the name is refused with an explanation, and the user can
  // correct it.
  EXPECT_EQ(Told.size(), 1);
  // Another site's file: replaced only once the user agrees.
  ASSERT_TRUE(QFile::copy(InFolder("Greensboro_USA.SIT"), InFolder("Other.SIT")));
  // Only the object in memory changes; Other.SIT still holds the old comment, which shows later
  // whether it was rewritten.
  Site->Comment = "changed";
  // Refusal must come first: once the agreed pass has written "changed", a refused one could no
  // longer be told apart.
  for (bool agree : {false, true}) {
    Agree = agree;
    const int rc = Run([](TSaveObjPVForm& aDlg) {
      Retype(aDlg.NameEdit(), QStringLiteral("Other.SIT"));
      QTest::mouseClick(aDlg.SaveAsNewButton(), Qt::LeftButton);
    });
    EXPECT_EQ(rc, agree ? mrSavedAsNew : mrCancel);
    std::unique_ptr<TObjPV> back;
    ASSERT_TRUE(ReadObjetPV(pvSite, InFolder("Other.SIT").toStdString(), back).HasNoFatalError());
    EXPECT_EQ(back->Comment == "changed", agree);
  }
  // One question per pass, 1 + 1 = 2; the refused folder name above asked nothing.
  EXPECT_EQ(Asked.size(), 2);
}

TEST_F(SaveObjectTest, InTheReadOnlyDataOnlyANewNameIsOffered) {
  const QString demoSites = QString::fromStdString((fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Sites").string());
  // The site is still the one loaded from Folder; only the dialog's folder differs from the first
  // test, where Save is visible. Nothing is clicked here, so Run closes the dialog with Cancel.
  Run([](TSaveObjPVForm& aDlg) { EXPECT_FALSE(aDlg.SaveButton()->isVisible()); }, demoSites);
}

}  // namespace
}  // namespace tarvik::ui
