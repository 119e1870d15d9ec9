// The comparison of meteo data: data sets added from the workspace's meteo files, refused twice, removed with a
// right click, moved by dragging, their statistics shown, the plot kinds chosen, the table exported.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/yearly_site.h"
#include "ui/meteo/meteo_file_form.h"
#include "site/site_form_rules.h"
#include "ui/site/site_form.h"

#include <filesystem>
#include <fstream>

#include "base/databases/database_list.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "plot/engine/plot_base.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "ui/meteo/meteo_compare_form.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

QStringList CompareUiNumbersAndNames(QTreeWidget* aList) {
  QStringList out;
  for (int i = 0; i < aList->topLevelItemCount(); ++i)
    out << aList->topLevelItem(i)->text(0) + QStringLiteral(":") + aList->topLevelItem(i)->text(1);
  return out;
}

QPoint CompareUiRow(QTreeWidget* aList, int aRow) {
  return aList->visualItemRect(aList->topLevelItem(aRow)).center();
}

// Each case starts as a user new to the program does, whatever ran before it in this test program: its workspace a
// copy of the demo tree of its own (the sites and meteo files other cases saved are not in it), the lists of sites and
// meteo files read from it, and no site or meteo file chosen before. All of it is given back afterwards.
class MeteoCompareDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_NE(InitVar, nullptr);
    fInitVarIn = *InitVar;
    fRootIn = ObjPVTypeDataRoot();
    const QString name = QStringLiteral("meteo_compare_") +
                         QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const QString projects = tarvik_testing::CopyDemoTree(name);
    SetObjPVTypeDataRoot(std::filesystem::canonical(QDir(projects).filePath(QStringLiteral("..")).toStdString()).string());
    for (const tObjPVType kind : {pvSite, pvMeteo}) {
      // A list keeps the folder it was made with: it is read again from the copy's.
      TListeObjetsPV* list = CompareList(kind);
      ASSERT_NE(list, nullptr);
      fCheminIn[kind == pvSite ? 0 : 1] = list->Chemin;
      list->Chemin = ObjPVTypeDir(kind);
      list->FreeAll();
    }
    InitVar->LastSite = 0;
    InitVar->LastMeteo = 0;
  }
  void TearDown() override {
    SetObjPVTypeDataRoot(fRootIn);
    for (const tObjPVType kind : {pvSite, pvMeteo})
      if (TListeObjetsPV* list = CompareList(kind); list != nullptr && !fCheminIn[kind == pvSite ? 0 : 1].empty()) {
        list->Chemin = fCheminIn[kind == pvSite ? 0 : 1];
        list->FreeAll();
      }
    if (InitVar != nullptr) *InitVar = fInitVarIn;
  }

 private:
  TInitVar fInitVarIn;
  std::string fRootIn, fCheminIn[2];
};

// The demo's meteo file among the workspace's meteo files under aName, the comparison's list read again with it.
std::filesystem::path DemoMeteoInWorkspace(const char* aName) {
  namespace fs = std::filesystem;
  const fs::path target = fs::path(ObjPVTypeDir(pvMeteo)) / aName;
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "Meteo" / "Greensboro_USA_TMY3.MET", target,
                fs::copy_options::overwrite_existing);
  if (TListeObjetsPV* list = CompareList(pvMeteo)) list->FreeAll();
  return target;
}

// The line of monthly data names its site choice; an item's hint joins each label to its value as the language
// writes a colon (French spaces it).
TEST_F(MeteoCompareDialog, TheSiteChoiceIsNamedAndTheItemsHintFollowsTheLanguagesColon) {
  struct TRestore {
    ~TRestore() { SetLanguageTemporarily(lgEnglish); }
  } restore;
  for (const auto& [language, colon] : {std::pair{lgEnglish, ": "}, std::pair{lgFrench, " : "}}) {
    SetLanguageTemporarily(language);
    SCOPED_TRACE(colon);
    TMeteoCompareForm dlg(nullptr);
    TGeoSite s;
    test::FillYearlySite(s, "A.SIT", 1100.0);
    ASSERT_GT(dlg.Compare().AddSite(&s, nullptr), 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_EQ(dlg.SiteLabel->text(), UiText("Site", toCapital));
    EXPECT_EQ(dlg.SiteLabel->buddy(), dlg.SiteCBox);
    ASSERT_EQ(dlg.CompareSitesListB->topLevelItemCount(), 1);
    const std::string hint = dlg.CompareSitesListB->topLevelItem(0)->toolTip(0).toStdString();
    EXPECT_EQ(hint.rfind(T("HorizGlobal", toCapital) + colon + "1100 ", 0), 0u) << hint;
    EXPECT_NE(hint.find("\n" + T("File", toCapital) + colon + "A.SIT\n"), std::string::npos) << hint;
    // Shown at once as the mouse comes over the item, not after the platform's delay.
    QWidget* vp = dlg.CompareSitesListB->viewport();
    const QPoint at = CompareUiRow(dlg.CompareSitesListB, 0);
    QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    EXPECT_EQ(QToolTip::text().toStdString(), hint);
    QToolTip::hideText();
    dlg.reject();
  }
}

TEST_F(MeteoCompareDialog, ItemsStatisticsDragDeleteAndExport) {
  TMeteoCompareForm dlg(nullptr);
  // Three data sets of 1100, 1300 and 1200 kWh/m2 a year.
  for (auto [name, year] : {std::pair{"A.SIT", 1100.0}, std::pair{"B.SIT", 1300.0}, std::pair{"C.SIT", 1200.0}}) {
    TGeoSite s;
    test::FillYearlySite(s, name, year);
    ASSERT_GT(dlg.Compare().AddSite(&s, nullptr), 0);
  }
  QString told;
  dlg.Tell = [&](const QString&, const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTreeWidget* list = dlg.CompareSitesListB;
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->toolTip(), UiText("CompareSitesHint"));  // over no item
  // Mean 1200, deviation sqrt(20000 / 3) = 81.65, P90 = 1200 - 1.2816 x 81.65 = 1095.4.
  EXPECT_EQ(dlg.GlobHAverageVLabel->text(), QStringLiteral("1200 kWh/y"));
  EXPECT_EQ(dlg.GlobHRMSVLabel->text(), QStringLiteral("82 kWh/y"));
  EXPECT_EQ(dlg.GlobHP90VLabel->text(), QStringLiteral("1095 kWh/y"));
  EXPECT_EQ(dlg.GlobHRMSPCLabel->text(), QStringLiteral("6.8%"));  // the language's percent form
  EXPECT_TRUE(dlg.CopyPlotToClipBBtn->isEnabled());
  // The copied picture is drawn at the clipboard's resolution of the preferences, not the screen's.
  InitVar->PixPerInchClipB = 300;
  QApplication::clipboard()->clear();
  QTest::mouseClick(dlg.CopyPlotToClipBBtn, Qt::LeftButton);
  {
    auto* view = static_cast<TPlotView*>(dlg.PlotStack->currentWidget());
    const TTextSize expected = view->Plot()->PictureSize(view->width(), view->height(), 300);
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.width(), expected.Width);
    EXPECT_EQ(copied.height(), expected.Height);
    EXPECT_GT(copied.width(), view->width());
  }

  // Dragging item 3 onto item 1 moves it there and renumbers.
  QWidget* vp = list->viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, CompareUiRow(list, 2));
  QMouseEvent move(QEvent::MouseMove, CompareUiRow(list, 0), vp->mapToGlobal(CompareUiRow(list, 0)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, CompareUiRow(list, 0));
  EXPECT_EQ(CompareUiNumbersAndNames(list), (QStringList{"1:C.SIT", "2:A.SIT", "3:B.SIT"}));
  EXPECT_EQ(dlg.Compare().Sites(1)->NomF, "C.SIT");

  // A right click on the first removes it; the others become 1 and 2 and the statistics follow.
  QTest::mouseClick(vp, Qt::RightButton, {}, CompareUiRow(list, 0));
  EXPECT_EQ(CompareUiNumbersAndNames(list), (QStringList{"1:A.SIT", "2:B.SIT"}));
  EXPECT_EQ(dlg.GlobHRMSVLabel->text(), QStringLiteral("100 kWh/y"));
  EXPECT_EQ(dlg.GlobHP90VLabel->text(), QStringLiteral("1072 kWh/y"));

  // The histogram's radio shows the histogram in place of the bars.
  EXPECT_EQ(dlg.PlotStack->currentWidget(), dlg.GlobHDistribImage);
  QTest::mouseClick(dlg.PlotRadio[3], Qt::LeftButton);
  EXPECT_EQ(dlg.Compare().PlotKind, 4);
  EXPECT_EQ(dlg.PlotStack->currentWidget(), dlg.HistoProbImage);

  // No mask: the mask's button and boxes are off; a mask typed turns them on.
  tarvik_testing::RetypeEdit(dlg.AddSiteNameEdit, QString());
  QTest::keyClick(dlg.AddSiteNameEdit, Qt::Key_Tab);
  EXPECT_FALSE(dlg.AddSiteNameBtn->isEnabled());
  EXPECT_FALSE(dlg.MonthlyDataCheckB->isEnabled());
  tarvik_testing::RetypeEdit(dlg.AddSiteNameEdit, QStringLiteral("Greens"));
  QTest::keyClick(dlg.AddSiteNameEdit, Qt::Key_Tab);
  EXPECT_TRUE(dlg.AddSiteNameBtn->isEnabled());
  EXPECT_EQ(dlg.Compare().SiteName, "Greens");

  // The table: a header of 68 labels, then a line per data set.
  QTest::mouseClick(dlg.ExportTableBtn, Qt::LeftButton);
  const QString text = QApplication::clipboard()->text();
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Ident")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("SI_")));
  EXPECT_TRUE(told.startsWith(QStringLiteral("2 "))) << told.toStdString();

  QTest::mouseClick(dlg.ClearChoiceBtn, Qt::LeftButton);
  EXPECT_EQ(list->topLevelItemCount(), 0);
  EXPECT_FALSE(dlg.ExportTableBtn->isEnabled());
  EXPECT_TRUE(dlg.GlobHAverageVLabel->text().isEmpty());
  told.clear();
  QTest::mouseClick(dlg.ExportTableBtn, Qt::LeftButton);  // disabled: nothing, no message
  EXPECT_TRUE(told.isEmpty());
}

// The workspace's meteo file is offered; adding it twice leaves one data set, named by its site and source.
TEST_F(MeteoCompareDialog, AMeteoFileOfTheWorkspaceIsAddedOnce) {
  namespace fs = std::filesystem;
  const fs::path target = DemoMeteoInWorkspace("Greensboro_USA_TMY3.MET");
  TMeteoCompareForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  int at = -1;
  for (int i = 0; i < dlg.MeteoCBox->count(); ++i)
    if (dlg.MeteoCBox->itemText(i).contains(QStringLiteral("Greensboro_USA_TMY3.MET"))) at = i;
  ASSERT_GE(at, 0) << dlg.MeteoCBox->count();
  dlg.MeteoCBox->setCurrentIndex(at);
  emit dlg.MeteoCBox->activated(at);
  QTest::mouseClick(dlg.AddMeteoBtn, Qt::LeftButton);
  QTest::mouseClick(dlg.AddMeteoBtn, Qt::LeftButton);
  ASSERT_EQ(dlg.CompareSitesListB->topLevelItemCount(), 1);
  EXPECT_TRUE(dlg.CompareSitesListB->topLevelItem(0)->text(1).startsWith(QStringLiteral("Greensboro")));
  EXPECT_EQ(dlg.Compare().Sites(1)->NomF, "Greensboro_USA_TMY3.MET");
  // One data set: its value, no deviation, the percentage 0.0.
  EXPECT_FALSE(dlg.GlobHAverageVLabel->text().isEmpty());
  EXPECT_EQ(dlg.GlobHRMSVLabel->text(), QStringLiteral("0 kWh/y"));
  EXPECT_TRUE(dlg.Compare().SiteName.rfind("Greensboro", 0) == 0) << dlg.Compare().SiteName;
  fs::remove(target);
  if (TListeObjetsPV* list = CompareList(pvMeteo)) list->FreeAll();
}

// Open site shows the chosen site of the list in the site dialog (geography and monthly values, Close only); Open
// meteo shows the chosen meteo file, alone, in the meteo file window.
// The "?" of the file choice opens the tool's page.
TEST_F(MeteoCompareDialog, TheFileChoicesHelpButtonOpensTheToolsPage) {
  TMeteoCompareForm dlg(nullptr);
  QStringList told;
  dlg.TellHelp = [&told](const QString& aText) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.DBFileHelpBtn));
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(QStringLiteral("Help/210.html"))) << told[0].toStdString();
  dlg.reject();
}

// The site last used is loaded at the opening and names the mask.
TEST_F(MeteoCompareDialog, TheSiteLastUsedNamesTheMaskAtTheOpening) {
  int k = 0;
  std::string name;
  {
    TMeteoCompareForm first(nullptr);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(first));
    ASSERT_GT(first.SiteCBox->count(), 0);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(first.SiteCBox, first.SiteCBox->count() - 1));
    k = first.SiteCBox->currentData().toInt();
    name = first.Compare().SiteName;
    first.reject();
  }
  ASSERT_FALSE(name.empty());
  InitVar->LastSite = k;
  TMeteoCompareForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.Compare().SiteName, name);
  EXPECT_EQ(dlg.AddSiteNameEdit->text().trimmed().toStdString(), name);
}

TEST_F(MeteoCompareDialog, TheOpenButtonsShowTheChosenSiteAndMeteoFile) {
  namespace fs = std::filesystem;
  const fs::path target = DemoMeteoInWorkspace("Greensboro_USA_TMY3.MET");
  TMeteoCompareForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_GT(dlg.SiteCBox->count(), 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.SiteCBox, 0));
  const std::string siteName = dlg.Compare().SiteName;
  bool site = false;
  tarvik_testing::WhenModal<TGeoSiteForm>([&](TGeoSiteForm& aSite) {
    site = true;
    EXPECT_EQ(aSite.Options(), kSiteFormComparison);
    EXPECT_EQ(aSite.Site().SiteName, siteName);
    tarvik_testing::Press(aSite.CloseButton());
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.OpenSiteBtn));
  EXPECT_TRUE(site);

  int at = -1;
  for (int i = 0; i < dlg.MeteoCBox->count(); ++i)
    if (dlg.MeteoCBox->itemText(i).contains(QStringLiteral("Greensboro_USA_TMY3.MET"))) at = i;
  ASSERT_GE(at, 0);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(dlg.MeteoCBox, at));
  bool meteo = false;
  tarvik_testing::WhenModal<TMeteoTablesGraphsForm>([&](TMeteoTablesGraphsForm& aWindow) {
    meteo = true;
    EXPECT_EQ(aWindow.Files().size(), 1u);
    ASSERT_NE(aWindow.Meteo(), nullptr);
    EXPECT_EQ(aWindow.Meteo()->NomF, "Greensboro_USA_TMY3.MET");
    tarvik_testing::Press(aWindow.CloseBtn);
  });
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(dlg.OpenMeteoBtn));
  EXPECT_TRUE(meteo);
  EXPECT_TRUE(dlg.MeteoCBox->currentText().contains(QStringLiteral("Greensboro_USA_TMY3.MET")));
  fs::remove(target);
  if (TListeObjetsPV* list = CompareList(pvMeteo)) list->FreeAll();
}

// A meteo file of the list that can no longer be read is refused with a message: no empty data set is compared.
TEST_F(MeteoCompareDialog, AnUnreadableMeteoFileIsRefusedAndTold) {
  namespace fs = std::filesystem;
  const fs::path target = DemoMeteoInWorkspace("Spoilt_TMY3.MET");
  TMeteoCompareForm dlg(nullptr);
  QString told;
  dlg.Tell = [&](const QString&, const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  int at = -1;
  for (int i = 0; i < dlg.MeteoCBox->count(); ++i)
    if (dlg.MeteoCBox->itemText(i).contains(QStringLiteral("Spoilt_TMY3.MET"))) at = i;
  ASSERT_GE(at, 0);
  // The file is listed, then spoilt on disk before the user chooses it.
  std::ofstream(target, std::ios::trunc) << "not a meteo file\n";
  dlg.MeteoCBox->setCurrentIndex(at);
  emit dlg.MeteoCBox->activated(at);
  EXPECT_FALSE(told.isEmpty());
  QTest::mouseClick(dlg.AddMeteoBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.CompareSitesListB->topLevelItemCount(), 0);
  fs::remove(target);
  if (TListeObjetsPV* list = CompareList(pvMeteo)) list->FreeAll();
}

}  // namespace
}  // namespace tarvik::ui
