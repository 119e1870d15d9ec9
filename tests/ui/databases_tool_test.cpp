// The databases tool and the project chooser as a user works them: a component opened in its definition dialog
// and the choice shown again, a site dialog left and the list back on the same town, the current site named, a
// site database read with its progress, the exported lines and what the message says about them; projects shown
// by system kind, sorted by name, searched, deleted with their variants, opened.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "site/site_lists.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/object_choice_form.h"
#include "ui/shell/main_window.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "ui/framework/ui_text.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// What the user does in the next choice window once it is open (it is looked for again until it is there).
void DbToolOnNextChoice(std::function<void(TChoixObjetPVForm&)> aAction, int aTries = 200) {
  QTimer::singleShot(aTries == 200 ? 0 : 10, [aAction = std::move(aAction), aTries]() mutable {
    auto* form = dynamic_cast<TChoixObjetPVForm*>(QApplication::activeModalWidget());
    if (form != nullptr && form->isVisible()) {
      aAction(*form);
      // An action that stopped half-way (a failed check) leaves no window open behind it.
      if (form->isVisible()) {
        ADD_FAILURE() << "the choice window was left open";
        form->reject();
      }
    } else if (aTries > 0) {
      DbToolOnNextChoice(std::move(aAction), aTries - 1);
    }
  });
}

bool DbToolPick(QComboBox* aCombo, const QString& aText) {
  const int target = aCombo->findText(aText);
  if (target < 0) return false;
  aCombo->showPopup();
  QAbstractItemView* v = aCombo->view();
  const QModelIndex i = v->model()->index(target, 0);
  v->scrollTo(i);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
  return aCombo->currentIndex() == target;
}

void DbToolClickRow(QTreeView* aView, int aRow, Qt::KeyboardModifiers aKeys = {}) {
  QTest::mouseClick(aView->viewport(), Qt::LeftButton, aKeys, aView->visualRect(aView->model()->index(aRow, 0)).center());
}

int DbToolRowObject(QTreeView* aView, int aRow) { return aView->model()->index(aRow, 0).data(Qt::UserRole).toInt(); }

QString DbToolCell(QTreeView* aView, int aRow, int aCol) { return aView->model()->index(aRow, aCol).data().toString(); }

// The row whose first column reads aText; -1 when none.
int DbToolRowOf(QTreeView* aView, const QString& aText) {
  for (int r = 0; r < aView->model()->rowCount(); ++r)
    if (DbToolCell(aView, r, 0).trimmed() == aText) return r;
  return -1;
}

class DatabasesToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar);
    fAtStart = *InitVar;
  }
  void TearDown() override {
    for (tObjPVType k : {pvModule, pvSite}) SetDefinitionDialog(k, {});
    // The tool stores the entry it stopped on (and what it read of the database): a later module chooser of the
    // test program would open on that module's manufacturer.
    *InitVar = fAtStart;
  }

 private:
  TInitVar fAtStart;
};

// A module file copied into the workspace by hand is listed once the user asks the databases to be read again.
TEST_F(DatabasesToolTest, ReadingTheDatabasesAgainListsAFileCopiedIntoTheWorkspace) {
  (void)tarvik_testing::CopyDemoTree(QStringLiteral("refresh_demo"));
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("refresh_admin")));
  CreateDatabaseLists();
  TListeObjetsPV* before = DatabaseListOfType(pvModule);
  ASSERT_NE(before, nullptr);
  before->SetMask();
  before->SetListe();
  const fs::path folder = ObjPVTypeDir(pvModule);
  fs::create_directories(folder);
  std::ofstream(folder / "Copied_By_Hand.PAN", std::ios::binary)
      << "PVObject_=pvModule\r\n  Comment=Acme AC-400 copied by hand\r\n  Version=7.4.0\r\n"
         "  Flags=$00000000\r\n  Manufacturer=Acme\r\n  Model=AC-400\r\nEnd of PVObject pvModule\r\n";
  EXPECT_EQ(before->NoObjetFich("Copied_By_Hand.PAN"), 0);  // the list filled before the copy
  QAction* refresh = nullptr;
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == UiText("UiRefreshDatabases")) refresh = a;
  ASSERT_NE(refresh, nullptr);
  refresh->trigger();
  TListeObjetsPV* after = DatabaseListOfType(pvModule);
  ASSERT_NE(after, nullptr);
  EXPECT_GT(after->NoObjetFich("Copied_By_Hand.PAN"), 0);
  fs::remove(folder / "Copied_By_Hand.PAN");
  CreateDatabaseLists();
}

TEST_F(DatabasesToolTest, AComponentOpenedInItsDialogThenTheChoiceAgainUntilTheDialogEndsTheTool) {
  struct TCall {
    bool New;
    tObjPVType Kind;
    std::string File;
  };
  std::vector<TCall> calls;
  int chosen = 0;
  std::vector<bool> openShown;
  SetDefinitionDialog(pvModule, [&](QWidget*, std::unique_ptr<TObjPV>& bObj, bool aNew) {
    calls.push_back({aNew, bObj ? bObj->ObjPVType : pvNone, bObj ? bObj->NomF : std::string()});
    if (!aNew) {
      // Back in the choice: New this time.
      DbToolOnNextChoice([&](TChoixObjetPVForm& aForm) {
        openShown.push_back(aForm.OpenBtn()->isVisible());
        QTest::mouseClick(aForm.NewBtn(), Qt::LeftButton);
      });
      return static_cast<int>(mrCancel);
    }
    return static_cast<int>(mrAbort);  // the module dialog ends the tool
  });
  DbToolOnNextChoice([&](TChoixObjetPVForm& aForm) {
    openShown.push_back(aForm.OpenBtn()->isVisible());
    DbToolClickRow(aForm.ComponentsLBox(), 2);
    chosen = DbToolRowObject(aForm.ComponentsLBox(), 2);
    QTest::mouseClick(aForm.OpenBtn(), Qt::LeftButton);
  });
  InitVar->LastPVModule = 0;
  const int result = ChoixObjetPV_Tools(nullptr, pvModule, 71);
  EXPECT_EQ(result, mrAbort);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(openShown, (std::vector<bool>{true, true}));
  EXPECT_FALSE(calls[0].New);
  EXPECT_EQ(calls[0].Kind, pvModule);
  TListeObjetsPV* modules = DatabaseListOfType(pvModule);
  ASSERT_NE(modules, nullptr);
  ASSERT_GT(chosen, 0);
  EXPECT_EQ(fs::path(calls[0].File).stem(), fs::path(modules->GetNomFByFileNo(chosen)).stem());
  EXPECT_TRUE(calls[1].New);
  EXPECT_EQ(calls[1].Kind, pvModule);  // a fresh module
  EXPECT_NE(InitVar->LastPVModule, 0);  // the entry the tool stopped on is remembered

  // Closed at once: 8, and no dialog runs.
  calls.clear();
  DbToolOnNextChoice([](TChoixObjetPVForm& aForm) { QTest::mouseClick(aForm.CloseBtn(), Qt::LeftButton); });
  ASSERT_TRUE(GlobalLogExists());
  WithGlobalLog([](TLogFile& aLog) { aLog.NLines = 0; });
  const int start = InitVar->LastPVModule;
  EXPECT_EQ(ChoixObjetPV_Tools(nullptr, pvModule, 71), mrClose);
  EXPECT_TRUE(calls.empty());
  // The choice is logged with the number and the object it starts from (none yet).
  std::ifstream file(GlobalLogFileName(), std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("Avant ChoixObjetPV, ObjPVType = " + ObjPVTypeName(pvModule) + ", NoObjetPV=" +
                        std::to_string(start) + ", ObjetPV = nil"),
            std::string::npos)
      << logged.substr(logged.size() > 2000 ? logged.size() - 2000 : 0);
}

TEST_F(DatabasesToolTest, ASiteDialogLeftWithoutOKReopensTheListOnTheSameTownAndCountry) {
  TListeObjetsPV* sites = DatabaseListOfType(pvSite);
  ASSERT_NE(sites, nullptr);
  int madrid = 0, geneva = 0;
  QString countryAfterCancel, countryAfterOK;
  int rowAfterCancel = -1, rowAfterOK = -1;
  std::vector<int> dialogResults{mrCancel, mrOk};
  size_t call = 0;
  SetDefinitionDialog(pvSite, [&](QWidget*, std::unique_ptr<TObjPV>& bObj, bool aNew) {
    EXPECT_FALSE(aNew);
    EXPECT_NE(bObj, nullptr);
    const int r = dialogResults.at(call++);
    // The dialog went to another site (saved it on OK): only after OK does the list follow it.
    InitVar->LastSite = geneva;
    DbToolOnNextChoice([&, r](TChoixObjetPVForm& aForm) {
      QTreeView* view = aForm.ComponentsLBox();
      const int row = view->currentIndex().row();
      (r == mrOk ? countryAfterOK : countryAfterCancel) = aForm.CountryComboB()->currentText();
      (r == mrOk ? rowAfterOK : rowAfterCancel) = row >= 0 ? DbToolRowObject(view, row) : -1;
      if (r == mrOk)
        QTest::mouseClick(aForm.CloseBtn(), Qt::LeftButton);
      else
        QTest::mouseClick(aForm.OpenBtn(), Qt::LeftButton);
    });
    return r;
  });
  DbToolOnNextChoice([&](TChoixObjetPVForm& aForm) {
    QTreeView* view = aForm.ComponentsLBox();
    ASSERT_TRUE(DbToolPick(aForm.CountryComboB(), QStringLiteral("Switzerland")));
    for (int r = 0; r < view->model()->rowCount(); ++r)
      if (sites->SortObject(DbToolRowObject(view, r))->Site == "Geneva") geneva = DbToolRowObject(view, r);
    ASSERT_TRUE(DbToolPick(aForm.CountryComboB(), QStringLiteral("Spain")));
    DbToolClickRow(view, 0);
    madrid = DbToolRowObject(view, 0);
    QTest::mouseClick(aForm.OpenBtn(), Qt::LeftButton);
  });
  EXPECT_EQ(ChoixObjetPV_Tools(nullptr, pvSite, 327), mrClose);
  ASSERT_EQ(call, 2u);
  ASSERT_GT(madrid, 0);
  ASSERT_GT(geneva, 0);
  EXPECT_EQ(sites->SortObject(madrid)->Site, "Madrid");
  EXPECT_EQ(countryAfterCancel, QStringLiteral("Spain"));
  EXPECT_EQ(rowAfterCancel, madrid);
  // After OK on the site: the preferences' site, in its country.
  EXPECT_EQ(countryAfterOK, QStringLiteral("Switzerland"));
  EXPECT_EQ(rowAfterOK, geneva);
  EXPECT_EQ(InitVar->LastSite, geneva);
}

TEST_F(DatabasesToolTest, TheSiteLineNamesTheCurrentSiteAndOnTheDashboardWhatOKDoes) {
  TListeObjetsPV* sites = DatabaseListOfType(pvSite);
  ASSERT_NE(sites, nullptr);
  QWidget dashboard;
  dashboard.setObjectName(QStringLiteral("ProjectForm"));
  for (QWidget* parent : {static_cast<QWidget*>(nullptr), &dashboard}) {
    TChoixObjetPVForm form(parent, *sites, 327);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(DbToolPick(form.CountryComboB(), QStringLiteral("Spain")));
    DbToolClickRow(form.ComponentsLBox(), 0);
    ASSERT_TRUE(form.InfoLabel()->isVisible());
    const std::string name = sites->GetNomFByFileNo(InitVar->LastSite);
    ASSERT_FALSE(name.empty());
    const QString info = form.InfoLabel()->text();
    EXPECT_TRUE(info.startsWith(QString::fromStdString(T("CmpCurrentSite", {name})))) << info.toStdString();
    EXPECT_EQ(info.contains(QString::fromStdString(T("OriginalXXDatabase", {"Tarvik"}))),
              sites->isOriginalBD(InitVar->LastSite));
    EXPECT_EQ(info.contains(QString::fromStdString(T("CmpClickOkTransferSiteToProject"))), parent == &dashboard);
    // A town typed that the country does not hold: no current site.
    QTest::keyClicks(form.SearchEdit(), QStringLiteral("Zzyzx"));
    EXPECT_TRUE(form.InfoLabel()->text().startsWith(QString::fromStdString(T("CmpSelectSite"))));
    EXPECT_FALSE(form.InfoLabel()->text().contains(QString::fromStdString(T("CmpClickOkTransferSiteToProject"))));
  }
}

TEST_F(DatabasesToolTest, AnEmptySiteListIsReadWithItsProgressOnceAndThenOpensWithoutReading) {
  TListeLieuGeogr sites(nullptr, 0);
  const QString reading = QString::fromStdString(T("LoadingSiteDatabase"));
  {
    TChoixObjetPVForm form(nullptr, sites, 327);
    const QString before = form.ProgressCLabel()->text();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_GE(sites.NObjets, 8);
    EXPECT_NE(form.ProgressCLabel()->text(), before);
    EXPECT_TRUE(form.ProgressCLabel()->text().startsWith(reading)) << form.ProgressCLabel()->text().toStdString();
    EXPECT_FALSE(form.ProgressCGroupB()->isVisible());  // hidden again once read
  }
  EXPECT_EQ(sites.Progressbar, nullptr);  // the list keeps nothing of the dialog
  const int n = sites.NObjets;
  TChoixObjetPVForm again(nullptr, sites, 327);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  EXPECT_FALSE(again.ProgressCLabel()->text().startsWith(reading));
  EXPECT_EQ(sites.NObjets, n);
}

TEST_F(DatabasesToolTest, ExportCopiesTheChosenLinesAndSaysWhereTheyCanGo) {
  TListeObjetsPV* modules = DatabaseListOfType(pvModule);
  ASSERT_NE(modules, nullptr);
  TChoixObjetPVForm form(nullptr, *modules, 71);
  std::vector<QString> messages;
  form.Inform = [&](const QString&, const QString& aText) { messages.push_back(aText); };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  ASSERT_GE(view->model()->rowCount(), 3);
  DbToolClickRow(view, 0);
  QTest::mouseClick(form.ExportBtn(), Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  const QString several = QString::fromStdString(T("SelectSeveralComponents"));
  EXPECT_TRUE(messages[0].startsWith(QString::fromStdString(T("FullDataOfXXCopiedInClipBoard", {T("ThePVModule")}))));
  EXPECT_TRUE(messages[0].contains(QStringLiteral("Components.xls")));
  EXPECT_TRUE(messages[0].contains(several));
  EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);

  // Now several rows can be chosen: two lines, and no more hint.
  DbToolClickRow(view, 0);
  DbToolClickRow(view, 2, Qt::ControlModifier);
  QTest::mouseClick(form.ExportBtn(), Qt::LeftButton);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_FALSE(messages[1].contains(several));
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains(QString::fromStdString(modules->SortObject(DbToolRowObject(view, 0))->Model)));
  EXPECT_TRUE(lines[1].contains(QString::fromStdString(modules->SortObject(DbToolRowObject(view, 2))->Model)));
}

TEST_F(DatabasesToolTest, TheDatabasesMenuOpensTheSitesWithTheirSearchAndEveryKindOfTheTool) {
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("databases_admin")));
  std::map<QString, QAction*> entries;
  for (QAction* a : window.DatabasesMenu()->actions()) entries[a->text()] = a;
  // Each kind under its list's name in words, never the kind's inner name ("GInverter").
  for (tObjPVType k : {pvSite, pvModule, pvGInverter, pvBattery, pvRegulator, pvGenerator, pvPump, pvRegulPumping,
                       pvAddress, pvClient}) {
    EXPECT_TRUE(entries.contains(QString::fromStdString(ObjPVTypeListCaption(k)))) << ObjPVTypeListCaption(k);
    EXPECT_FALSE(entries.contains(QString::fromStdString(ObjPVTypeToStr(k)))) << ObjPVTypeToStr(k);
  }
  EXPECT_TRUE(entries.contains(QStringLiteral("Grid inverters")));
  QAction* sites = entries[QString::fromStdString(ObjPVTypeListCaption(pvSite))];
  ASSERT_NE(sites, nullptr);
  bool countries = false, openShown = false, newShown = false, deleteShown = false;
  DbToolOnNextChoice([&](TChoixObjetPVForm& aForm) {
    countries = aForm.CountryComboB()->isVisible() && aForm.SearchEdit()->isVisible();
    // The main window registers the site dialog: a town is opened in it, a new one made there.
    openShown = aForm.OpenBtn()->isVisible();
    newShown = aForm.NewBtn()->isVisible();
    deleteShown = aForm.DeleteBtn()->isVisible();
    QTest::mouseClick(aForm.CloseBtn(), Qt::LeftButton);
  });
  sites->trigger();
  EXPECT_TRUE(countries);
  EXPECT_TRUE(openShown);
  EXPECT_TRUE(newShown);
  EXPECT_TRUE(deleteShown);
}

// Every list of the Databases menu as a new user meets it: the columns under their names (a list of names has no
// title row), an empty list saying so, the sort buttons of a sorted list named apart with one of them chosen (a
// generator list is not sorted: it has none), and no blank line (the contact lists' own "not defined" entry).
TEST_F(DatabasesToolTest, EveryListNamesItsColumnsSaysWhenItIsEmptyAndSortsByNamedKeys) {
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("databases_admin")));
  int seen = 0;
  for (tObjPVType k : {pvSite, pvModule, pvGInverter, pvBattery, pvRegulator, pvGenerator, pvPump, pvRegulPumping,
                       pvAddress, pvClient}) {
    const std::string name = ObjPVTypeListCaption(k);
    QAction* entry = nullptr;
    for (QAction* a : window.DatabasesMenu()->actions())
      if (a->text() == QString::fromStdString(name)) entry = a;
    ASSERT_NE(entry, nullptr) << name;
    DbToolOnNextChoice([&](TChoixObjetPVForm& aForm) {
      ++seen;
      TColumnListBox* view = aForm.ComponentsLBox();
      QAbstractItemModel* m = view->model();
      for (int c = 0; c < m->columnCount() && !view->isHeaderHidden(); ++c) {
        EXPECT_FALSE(m->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty()) << name << " column " << c;
      }
      for (int r = 0; r < m->rowCount(); ++r) {
        QString text;
        for (int c = 0; c < m->columnCount(); ++c) text += m->index(r, c).data().toString().trimmed();
        EXPECT_FALSE(text.isEmpty()) << name << " row " << r;
      }
      if (m->rowCount() == 0) {
        // The words over the empty list's background.
        const QImage shown = view->viewport()->grab().toImage();
        const QRgb base = shown.pixel(shown.width() - 2, shown.height() - 2);
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y)
          for (int x = 0; x < shown.width(); ++x) ink += shown.pixel(x, y) != base;
        EXPECT_GT(ink, 20) << name << ": nothing says the list is empty";
      }
      QStringList sorts;
      int chosen = 0;
      for (QRadioButton* b : aForm.findChildren<QRadioButton*>())
        if (b->isVisible() && b->group() != nullptr && b->objectName().startsWith(QStringLiteral("Tri"))) {
          EXPECT_FALSE(sorts.contains(b->text())) << name << ": two sort buttons \"" << b->text().toStdString() << "\"";
          sorts << b->text();
          chosen += b->isChecked();
        }
      if (!sorts.isEmpty()) {
        EXPECT_EQ(chosen, 1) << name;
      }
      if (k == pvGenerator) {
        EXPECT_TRUE(sorts.isEmpty());
      }
      QTest::mouseClick(aForm.CloseBtn(), Qt::LeftButton);
    });
    entry->trigger();
  }
  EXPECT_EQ(seen, 10);
}

// The lists a new user opens first from the Databases menu: the back-up generator kept in the user's own folder is
// on its list (not "This list is empty" over a list whose Open and Delete reach it), and every town of the sites
// list stands under its name (no row named by its country alone).
TEST_F(DatabasesToolTest, TheGeneratorOfTheFolderAndEveryTownOfTheSitesAreListedByName) {
  TMainWindow window(tarvik_testing::UiTestFolder(QStringLiteral("databases_admin")));
  const fs::path genset = fs::path(ObjPVTypeDir(pvGenerator)) / "Tarvik_DemoGenset3kW.GEN";
  fs::create_directories(genset.parent_path());
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Gensets" / genset.filename(), genset,
                fs::copy_options::overwrite_existing);
  struct TRemove {
    fs::path File;
    ~TRemove() {
      std::error_code ec;
      fs::remove(File, ec);
    }
  } remove{genset};
  const auto open = [&](tObjPVType aKind, const std::function<void(QAbstractItemModel&)>& aLook) {
    QAction* entry = nullptr;
    for (QAction* a : window.DatabasesMenu()->actions())
      if (a->text() == QString::fromStdString(ObjPVTypeListCaption(aKind))) entry = a;
    ASSERT_NE(entry, nullptr) << ObjPVTypeListCaption(aKind);
    bool seen = false;
    DbToolOnNextChoice([&](TChoixObjetPVForm& aForm) {
      seen = true;
      aLook(*aForm.ComponentsLBox()->model());
      QTest::mouseClick(aForm.CloseBtn(), Qt::LeftButton);
    });
    entry->trigger();
    EXPECT_TRUE(seen) << ObjPVTypeListCaption(aKind);
  };
  open(pvGenerator, [](QAbstractItemModel& aRows) {
    ASSERT_EQ(aRows.rowCount(), 1);
    EXPECT_TRUE(aRows.index(0, 0).data().toString().contains(QStringLiteral("Tarvik Demo genset 3kW")))
        << aRows.index(0, 0).data().toString().toStdString();
  });
  open(pvSite, [](QAbstractItemModel& aRows) {
    ASSERT_GT(aRows.rowCount(), 0);
    for (int r = 0; r < aRows.rowCount(); ++r) {
      EXPECT_FALSE(aRows.index(r, 0).data().toString().trimmed().isEmpty())
          << "row " << r << ": " << aRows.index(r, 2).data().toString().toStdString();
    }
  });
}

// Projects of a copy of the demo tree, with one more grid project whose name sorts last but whose file sorts first.
class ProjectChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar);
    Projects = tarvik_testing::CopyDemoTree(QStringLiteral("project_chooser"));
    Recycle = tarvik_testing::UiTestFolder(QStringLiteral("project_chooser_recycle"));
    const fs::path dir = Projects.toStdString();
    std::ifstream in(dir / "Greensboro_Demo.PRJ", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string prj = text.str();
    const std::string from = "Comment=Grid-connected demo at Greensboro";
    ASSERT_NE(prj.find(from), std::string::npos);
    prj.replace(prj.find(from), from.size(), "Comment=Zulu grid");
    std::ofstream(dir / "Aaa_Grid.PRJ", std::ios::binary) << prj;
    fs::copy_file(dir / "Greensboro_Demo.VC0", dir / "Aaa_Grid.VC0");
    KeepKind = InitVar->LastSystemType;
  }
  void TearDown() override { InitVar->LastSystemType = KeepKind; }
  QString Projects, Recycle;
  tSystemType KeepKind = stGrid;
};

TEST_F(ProjectChooserTest, ProjectsByKindSortedSearchedDeletedWithTheirVariantsAndOpened) {
  InitVar->LastSystemType = stGrid;
  QStringList gridByFile, gridByName, standAlone;
  QString header;
  bool standAloneDeletable = false;
  DbToolOnNextChoice([&](TChoixObjetPVForm& aForm) {
    QTreeView* view = aForm.ComponentsLBox();
    ASSERT_TRUE(aForm.SystemKindComboB()->isVisible());
    EXPECT_EQ(aForm.SystemKindComboB()->currentText(), QString::fromStdString(T("GridConnectedProjects")));
    header = DbToolCell(view, 0, 0);
    for (int r = 1; r < view->model()->rowCount(); ++r) gridByFile << DbToolCell(view, r, 0).trimmed();
    // The project names' column title: by name.
    QHeaderView* titles = view->header();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(1) + 20, titles->height() / 2));
    for (int r = 1; r < view->model()->rowCount(); ++r) gridByName << DbToolCell(view, r, 0).trimmed();

    ASSERT_TRUE(DbToolPick(aForm.SystemKindComboB(), QString::fromStdString(T("StandAloneProjects"))));
    for (int r = 1; r < view->model()->rowCount(); ++r) standAlone << DbToolCell(view, r, 0).trimmed();
    const int row = DbToolRowOf(view, QStringLiteral("Greensboro_StandAlone.PRJ"));
    ASSERT_GE(row, 0);
    DbToolClickRow(view, row);
    standAloneDeletable = aForm.DeleteBtn()->isEnabled();
    aForm.Confirm = [](const QString&) { return true; };
    QTest::mouseClick(aForm.DeleteBtn(), Qt::LeftButton);
    EXPECT_LT(DbToolRowOf(view, QStringLiteral("Greensboro_StandAlone.PRJ")), 0);

    ASSERT_TRUE(DbToolPick(aForm.SystemKindComboB(), QString::fromStdString(T("PumpingProjects"))));
    // Sorted by name since the title was clicked: the name is what is sought.
    QTest::keyClicks(aForm.SearchEdit(), QStringLiteral("Pumping d"));
    QTest::mouseClick(aForm.OpenBtn(), Qt::LeftButton);
  });
  QString chosen;
  EXPECT_EQ(ChooseProjectFile(nullptr, Projects, Recycle, chosen), mrOpenObject);
  EXPECT_TRUE(header.startsWith(QStringLiteral("***"))) << header.toStdString();
  EXPECT_EQ(gridByFile, (QStringList{QStringLiteral("Aaa_Grid.PRJ"), QStringLiteral("Greensboro_Demo.PRJ")}));
  EXPECT_EQ(gridByName, (QStringList{QStringLiteral("Greensboro_Demo.PRJ"), QStringLiteral("Aaa_Grid.PRJ")}));
  EXPECT_EQ(standAlone, QStringList{QStringLiteral("Greensboro_StandAlone.PRJ")});
  EXPECT_EQ(InitVar->LastSystemType, stPumping);  // the chooser opens on the kind last shown
  EXPECT_TRUE(standAloneDeletable);
  const fs::path dir = Projects.toStdString(), bin = Recycle.toStdString();
  for (const char* f : {"Greensboro_StandAlone.PRJ", "Greensboro_StandAlone.VC0"}) {
    EXPECT_FALSE(fs::exists(dir / f)) << f;
    EXPECT_TRUE(fs::exists(bin / f)) << f;
  }
  EXPECT_TRUE(fs::exists(dir / "Greensboro_Demo.VC0"));
  EXPECT_EQ(fs::path(chosen.toStdString()), dir / "Greensboro_Pumping.PRJ");
}

}  // namespace
}  // namespace tarvik::ui
