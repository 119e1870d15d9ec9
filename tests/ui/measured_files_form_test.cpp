// The measured-data files dialog over a folder of two small files whose hourly values say which file and hour they
// come from, as the user works it out: a link from the proposed date writes the new file with the second file's
// values after the first's; a link date before the second file is refused with its reason and writes nothing; the
// new file's name cannot point outside the folder; a file of that name is replaced only after Yes. The files chosen
// go along from page to page, each page naming the new file after its first file and proposing its dates; Open shows
// the chosen file's tables and graphs; Choose names the new file within the folder only; a warning accepted is not
// asked again for the same second file, the replacing of a file always is.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "meteo/data_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/measured/measured_files_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/meteo/meteo_file_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Press;
using tarvik_testing::Type;

// The target's name as the user gives it: through Choose, the name answered in the save dialog.
void MfChooseTarget(TDatamesFusionForm& f, const TDatamesFusionForm::TPageControls& aPage, const QString& aName) {
  f.ChooseTarget = [aName](const QString&) { return aName; };
  Press(aPage.Choose);
  f.ChooseTarget = {};
}

void MfWrite(const fs::path& aFolder, const char* aName, const TDate& aFrom, const TDate& aTo, double aBase,
             double aLatitudeDeg = 45, bool aTimeOfMeasure = false) {
  TDataMes d;
  d.SiteMet.Latitude = aLatitudeDeg * 3.14159265358979 / 180;
  d.SiteMet.Longitude = 6 * 3.14159265358979 / 180;
  d.SiteM = "Plant";
  d.SourceM = aName;
  d.TypeM = "Measured";
  d.NomF = std::string(aName) + ".DAM";
  d.DateDebF = aFrom;
  d.DateFinF = aTo;
  d.NewVarMeteo();
  TVarSimul* v = d.VarMeteo->CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  ASSERT_NE(v, nullptr);
  for (int h = 1; h <= v->NValHor; ++h) v->SetValHorSingle(h, aBase + h);
  if (aTimeOfMeasure) {
    // Every hour measured but the first, half of it.
    TVarSimul* t = d.VarMeteo->CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
    ASSERT_NE(t, nullptr);
    for (int h = 1; h <= t->NValHor; ++h) t->SetValHorSingle(h, h == 1 ? 0.5 : 1.0);
  }
  d.VarMeteo->AccumValuesFromHours();
  ASSERT_TRUE(d.WriteObj(d.NomF, aFolder.string()).HasNoErrorOrWarning());
}

TEST(MeasuredFiles, ALinkIsCheckedWrittenAndReplacedOnlyAfterYes) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files")).toStdString();
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "June", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "July", {19, 6, 3, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, 1000));
  TDatamesFusionForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  const auto& link = f.Page(TDatamesFusionForm::pgLink);
  // "July.DAM" sorts before "June.DAM": the user takes June first, July second.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Primary, QStringLiteral("June.DAM")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Secondary, QStringLiteral("July.DAM")));
  EXPECT_EQ(link.From->dateTime(), QDateTime(QDate(2019, 6, 4), QTime(0, 0)));  // right after June's last hour
  EXPECT_EQ(link.FileName->text(), QStringLiteral("Linked_June.DAM"));
  tarvik_testing::TMessageHook hook;
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_EQ(hook.LastText(), QStringLiteral("The linked file Linked_June.DAM is created."));
  EXPECT_EQ(hook.Messages()[0].Caption, UiText("Information", toCapital));
  TDataMes linked;
  ASSERT_EQ(linked.ReadObjet((folder / "Linked_June.DAM").string()), 0);
  EXPECT_EQ(linked.SourceM, "Linked June");
  EXPECT_EQ(linked.SiteM, "Plant");
  EXPECT_EQ(linked.DateFinF, (TDate{19, 6, 6, 23, 0, 0}));
  const auto at = [&linked](const TDate& d) {
    return linked.VarMeteo->ValueN(viGlobHor, TDateHourDiff(d, linked.DateDebF) + 1, vaHour, uiNone, 1.0);
  };
  EXPECT_NEAR(at({19, 6, 2, 12, 0, 0}), 100 + 37, 0.5);  // June's own, before July's first hour
  // July's from its first hour on, over June's last day too: the link date only checks the gap.
  EXPECT_NEAR(at({19, 6, 3, 12, 0, 0}), 1000 + 13, 0.5);
  EXPECT_NEAR(at({19, 6, 5, 12, 0, 0}), 1000 + 61, 0.5);

  // A link date before the second file: refused, said why, nothing written.
  hook.Clear();
  MfChooseTarget(f, link, QStringLiteral("Early.DAM"));
  link.From->setDateTime(QDateTime(QDate(2019, 6, 2), QTime(0, 0)));
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.LastText(), QStringLiteral("The link date is before the beginning of the second file."));
  EXPECT_FALSE(fs::exists(folder / "Early.DAM"));
  // A name with a folder keeps its name alone: the file goes into the measured-data folder.
  link.From->setDateTime(QDateTime(QDate(2019, 6, 4), QTime(0, 0)));
  MfChooseTarget(f, link, QStringLiteral("../Outside.DAM"));
  EXPECT_EQ(link.FileName->text(), QStringLiteral("Outside.DAM"));
  Press(f, QStringLiteral("WorkOutBtn"));
  EXPECT_FALSE(fs::exists(folder.parent_path() / "Outside.DAM"));
  // The same name again: No keeps the file, Yes replaces it.
  MfChooseTarget(f, link, QStringLiteral("Linked_June.DAM"));
  const auto written = fs::last_write_time(folder / "Linked_June.DAM");
  hook.Clear();
  hook.AnswerNext(false);
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.LastText().startsWith(QStringLiteral("The file ")));
  EXPECT_EQ(fs::last_write_time(folder / "Linked_June.DAM"), written);
  hook.Clear();
  hook.AnswerNext(true);
  Press(f, QStringLiteral("WorkOutBtn"));
  EXPECT_EQ(hook.LastText(), QStringLiteral("The linked file Linked_June.DAM is created."));
  f.reject();
}

// A refused check leaves the focus on what is to be mended: the second file, the link date, the cut's first or
// last date.
TEST(MeasuredFiles, ARefusalPutsTheFocusOnTheControlToMend) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files_focus")).toStdString();
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "June", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "July", {19, 6, 3, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, 1000));
  TDatamesFusionForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  using P = TDatamesFusionForm;
  const auto& link = f.Page(P::pgLink);
  const auto& cut = f.Page(P::pgCut);
  struct TCase {
    const char* what;
    P::tPage page;
    QDateTime from, to;  // the pickers set (link date or cut dates); null: as proposed
    QWidget* focus;
  };
  const QDateTime none;
  const TCase cases[] = {
      {"link date before the second file", P::pgLink, {QDate(2019, 6, 2), QTime(0, 0)}, none, link.Secondary},
      {"link date after the second file", P::pgLink, {QDate(2019, 6, 8), QTime(0, 0)}, none, link.From},
      {"merge of files of other dates", P::pgMerge, none, none, f.Page(P::pgMerge).Secondary},
      {"cut from before the file", P::pgCut, {QDate(2019, 5, 30), QTime(0, 0)}, none, cut.From},
      {"cut to after the file", P::pgCut, {QDate(2019, 6, 1), QTime(0, 0)}, {QDate(2019, 6, 9), QTime(0, 0)}, cut.To},
  };
  for (const TCase& c : cases) {
    f.Pages()->setCurrentIndex(c.page);
    const auto& page = f.Page(c.page);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(page.Primary, QStringLiteral("June.DAM")));
    if (page.Secondary != nullptr) {
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(page.Secondary, QStringLiteral("July.DAM")));
    }
    if (c.from.isValid()) page.From->setDateTime(c.from);
    if (c.to.isValid()) page.To->setDateTime(c.to);
    tarvik_testing::TMessageHook hook;
    Press(f, QStringLiteral("WorkOutBtn"));
    EXPECT_EQ(hook.Count(), 1) << c.what << ": " << hook.Texts();
    EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.what;
  }
  EXPECT_TRUE(f.Written().empty());
  f.reject();
}

TEST(MeasuredFiles, TheFilesChosenGoAlongFromPageToPageAndEachPageProposesItsOwn) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files_pages")).toStdString();
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "A", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "B", {19, 6, 4, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, 200));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "C", {19, 7, 1, 0, 0, 0}, {19, 7, 9, 23, 0, 0}, 300));
  TDatamesFusionForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  const auto& link = f.Page(TDatamesFusionForm::pgLink);
  const auto& cut = f.Page(TDatamesFusionForm::pgCut);
  // Opened on the first two files, the first one's period shown.
  EXPECT_EQ(link.Primary->currentText(), QStringLiteral("A.DAM"));
  EXPECT_EQ(link.Secondary->currentText(), QStringLiteral("B.DAM"));
  EXPECT_EQ(link.FileName->text(), QStringLiteral("Linked_A.DAM"));
  EXPECT_EQ(link.PrimaryDates->text(), QStringLiteral("Values from 01/06/19 at 00h00 to 03/06/19 at 23h00"));
  EXPECT_EQ(link.SecondaryDates->text(), QStringLiteral("Values from 04/06/19 at 00h00 to 06/06/19 at 23h00"));
  // C chosen on the link page is the file cut on the cut page, its whole period proposed.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Primary, QStringLiteral("C.DAM")));
  f.Pages()->setCurrentIndex(TDatamesFusionForm::pgCut);
  EXPECT_EQ(cut.Primary->currentText(), QStringLiteral("C.DAM"));
  EXPECT_EQ(cut.FileName->text(), QStringLiteral("Cutted_C.DAM"));
  EXPECT_EQ(cut.Description->text(), QStringLiteral("Cutted C"));
  EXPECT_EQ(cut.From->dateTime(), QDateTime(QDate(2019, 7, 1), QTime(0, 0)));
  EXPECT_EQ(cut.To->dateTime(), QDateTime(QDate(2019, 7, 9), QTime(23, 0)));
  EXPECT_EQ(cut.PrimaryDates->text(), QStringLiteral("Values from 01/07/19 at 00h00 to 09/07/19 at 23h00"));

  // Open shows the tables and graphs of the file cut.
  int shown = 0;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<TMeteoTablesGraphsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = dlg->CurrentNo();
    dlg->reject();
  });
  Press(cut.OpenPrimary);
  EXPECT_EQ(shown, 3);

  // Choose runs the program's object save dialog over the folder, titled by the page, the name proposed: the
  // name typed there becomes the new file's, nothing is written yet.
  f.OnTargetSaveDialog = [](TSaveObjPVForm& aDlg) {
    EXPECT_EQ(aDlg.windowTitle(), QStringLiteral("Save the \"Cutted\" file as..."));
    EXPECT_EQ(aDlg.NameEdit()->text(), QStringLiteral("Cutted_C.DAM"));
    aDlg.NameEdit()->setFocus();
    aDlg.NameEdit()->selectAll();
    QTest::keyClicks(aDlg.NameEdit(), QStringLiteral("June_part"));
    QTest::mouseClick(aDlg.SaveAsNewButton(), Qt::LeftButton);
  };
  Press(cut.Choose);
  EXPECT_EQ(cut.FileName->text(), QStringLiteral("June_part.DAM"));
  EXPECT_FALSE(fs::exists(folder / "June_part.DAM"));
  f.OnTargetSaveDialog = [](TSaveObjPVForm& aDlg) { QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton); };
  Press(cut.Choose);
  EXPECT_EQ(cut.FileName->text(), QStringLiteral("June_part.DAM"));
  f.OnTargetSaveDialog = {};
  MfChooseTarget(f, cut, QStringLiteral("Cutted_C.DAM"));

  // Choose: cancelled keeps the name; a name in the folder is taken; one elsewhere is refused.
  tarvik_testing::TMessageHook hook;
  QString proposed;
  f.ChooseTarget = [&proposed](const QString& aProposed) {
    proposed = aProposed;
    return QString();
  };
  Press(cut.Choose);
  EXPECT_EQ(fs::path(proposed.toStdString()), folder / "Cutted_C.DAM");
  EXPECT_EQ(cut.FileName->text(), QStringLiteral("Cutted_C.DAM"));
  f.ChooseTarget = [&folder](const QString&) { return QString::fromStdString((folder / "July_part.DAM").string()); };
  Press(cut.Choose);
  EXPECT_EQ(cut.FileName->text(), QStringLiteral("July_part.DAM"));
  EXPECT_EQ(hook.Count(), 0);
  f.ChooseTarget = [&folder](const QString&) { return QString::fromStdString((folder.parent_path() / "Away.DAM").string()); };
  Press(cut.Choose);
  EXPECT_EQ(cut.FileName->text(), QStringLiteral("July_part.DAM"));
  EXPECT_EQ(hook.Count(), 1);
  f.reject();
}

// Each page says what it makes: its title, for a link and a merge what the new file holds, the dates that are part
// of the period, and on the merge page that the first file defines the new one; each page shows its own.
TEST(MeasuredFiles, EachPageSaysWhatItMakes) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files_titles")).toStdString();
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "A", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "B", {19, 6, 4, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, 200));
  TDatamesFusionForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  const struct {
    int Page;
    std::vector<std::pair<const char*, const char*>> Labels;  // object name, text key
    std::vector<std::pair<const char*, const char*>> Groups;  // the files read, the file made
  } pages[] = {{TDatamesFusionForm::pgLink,
                {{"LinkTitleLabel", "CutLinkTitle"}, {"LinkInfoLabel", "CutLinkInfo"}, {"LinkIncludedLabel", "CutIncluded"}},
                {{"LinkSourceGroupB", "CutSourceFiles"}, {"LinkTargetGroupB", "CutNewLinkedFile"}}},
               {TDatamesFusionForm::pgMerge,
                {{"MergeTitleLabel", "CutMergeTitle"}, {"MergeInfoLabel", "CutMergeInfo"}, {"MergeIncParLabel", "CutDefinesPar"}},
                {{"MergeSourceGroupB", "CutSourceFiles"}, {"MergeTargetGroupB", "CutNewMergedFile"}}},
               {TDatamesFusionForm::pgCut, {{"CutTitleLabel", "CutDatesTitle"}, {"CutIncludedLabel", "CutIncluded"}},
                {{"CutsSourceGroupB", "CutSourceFile"}, {"CutTargetGroupB", "CutNewDateFile"}}}};
  for (const auto& k : pages) {
    QTest::mouseClick(f.Pages()->tabBar(), Qt::LeftButton, {}, f.Pages()->tabBar()->tabRect(k.Page).center());
    ASSERT_EQ(f.Pages()->currentIndex(), k.Page);
    for (const auto& [name, key] : k.Labels) {
      auto* l = f.findChild<QLabel*>(QLatin1String(name));
      ASSERT_NE(l, nullptr) << name;
      EXPECT_TRUE(l->isVisible()) << name;
      EXPECT_FALSE(l->text().isEmpty()) << name;
      EXPECT_NE(l->text().toStdString(), std::string(key)) << name << ": the key has no text";
      EXPECT_EQ(l->text().toLower(), QString::fromStdString(T(key)).toLower()) << name;
    }
    for (const auto& [name, key] : k.Groups) {
      auto* g = f.findChild<QGroupBox*>(QLatin1String(name));
      ASSERT_NE(g, nullptr) << name;
      EXPECT_TRUE(g->isVisible()) << name;
      EXPECT_EQ(g->title(), UiText(key)) << name;
    }
    // The new file's name and its Choose button stand in the group of the file made.
    EXPECT_EQ(f.Page(static_cast<TDatamesFusionForm::tPage>(k.Page)).Choose->parentWidget()->parentWidget(),
              f.findChild<QGroupBox*>(QLatin1String(k.Groups[1].first)));
  }
}

TEST(MeasuredFiles, AnAcceptedWarningIsNotAskedAgainTillAnotherSecondFileButAReplacementAlwaysIs) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files_warnings")).toStdString();
  // The second file's site 1 degree of latitude (about 111 km) north of the first's.
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "A", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100, 45));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "B", {19, 6, 4, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, 200, 46));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "C", {19, 6, 4, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, 300, 46));
  TDatamesFusionForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  const auto& link = f.Page(TDatamesFusionForm::pgLink);
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(true);
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 2) << hook.Texts();  // the distance, then the file made
  EXPECT_TRUE(hook.Messages()[0].Text.contains(QStringLiteral("111"))) << hook.Texts();
  // A link's distance is told, then asked about; a replacement asks by itself.
  EXPECT_TRUE(hook.Messages()[0].Text.endsWith(QStringLiteral("\n\n") + UiText("DoYouWantToContinue", toCapital)))
      << hook.Texts();
  ASSERT_TRUE(fs::exists(folder / "Linked_A.DAM"));
  // Another name and description: the distance is not asked again.
  hook.Clear();
  MfChooseTarget(f, link, QStringLiteral("Second.DAM"));
  Type(link.Description, QStringLiteral("Second link"));
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(fs::exists(folder / "Second.DAM"));
  // The same name again: replacing it is asked each time, also after a Yes.
  hook.Clear();
  hook.AnswerNext(true);
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 2) << hook.Texts();  // the replacement, then the file made
  EXPECT_TRUE(hook.Messages()[0].Text.contains(QStringLiteral("Second.DAM"))) << hook.Texts();
  EXPECT_FALSE(hook.Messages()[0].Text.contains(QStringLiteral("\n\n"))) << hook.Texts();
  const auto replaced = fs::last_write_time(folder / "Second.DAM");
  hook.Clear();
  hook.AnswerNext(false);
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_FALSE(hook.LastText().contains(QStringLiteral("created"))) << hook.Texts();
  EXPECT_EQ(fs::last_write_time(folder / "Second.DAM"), replaced);
  // Another second file: the distance is asked again.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Secondary, QStringLiteral("C.DAM")));
  MfChooseTarget(f, link, QStringLiteral("Third.DAM"));
  hook.Clear();
  hook.AnswerNext(false);
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().contains(QStringLiteral("111"))) << hook.Texts();
  EXPECT_FALSE(fs::exists(folder / "Third.DAM"));
  f.reject();
}

// A first file with its time of measure linked with a second one without: the hours of the second count in full.
TEST(MeasuredFiles, ALinkedFileCountsTheSecondFilesHoursAsMeasured) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files_tmeas")).toStdString();
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "June", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100, 45, true));
  // One day: read back, it gets no time of measure of its own.
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "July", {19, 6, 4, 0, 0, 0}, {19, 6, 4, 23, 0, 0}, 1000));
  TDatamesFusionForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  const auto& link = f.Page(TDatamesFusionForm::pgLink);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Primary, QStringLiteral("June.DAM")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Secondary, QStringLiteral("July.DAM")));
  tarvik_testing::TMessageHook hook;
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_TRUE(fs::exists(folder / "Linked_June.DAM")) << hook.Texts();
  TDataMes linked;
  ASSERT_EQ(linked.ReadObjet((folder / "Linked_June.DAM").string()), 0);
  ASSERT_TRUE(linked.VarMeteo->Contains(viTMeas));
  const auto at = [&linked](const TDate& d) {
    return linked.VarMeteo->ValueN(viTMeas, TDateHourDiff(d, linked.DateDebF) + 1, vaHour, uiNone, 1.0);
  };
  EXPECT_NEAR(at({19, 6, 1, 0, 0, 0}), 0.5, 1e-3);  // the first file's own
  EXPECT_NEAR(at({19, 6, 2, 12, 0, 0}), 1, 1e-3);
  EXPECT_NEAR(at({19, 6, 4, 0, 0, 0}), 1, 1e-3);    // the second file's hours
  EXPECT_NEAR(at({19, 6, 4, 23, 0, 0}), 1, 1e-3);
  // The four days of the linked file: the half hour aside, every hour counted.
  EXPECT_NEAR(linked.VarMeteo->ValueN(viTMeas, 14, vaYear, uiNone, 1.0), 4 * 24 - 0.5, 1e-2);
  f.reject();
}

// A merge of a variable the first file has already asks before replacing it: No for the only one chosen ends the
// merge without a further word; Yes makes the file. A description another file of the folder has is refused.
TEST(MeasuredFiles, AMergeAsksBeforeReplacingAVariableAndADescriptionIsAFilesOwn) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files_merge")).toStdString();
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "A", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "B", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 200));
  TDatamesFusionForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  f.Pages()->setCurrentIndex(TDatamesFusionForm::pgMerge);
  const auto& merge = f.Page(TDatamesFusionForm::pgMerge);
  ASSERT_EQ(merge.Secondary->currentText(), QStringLiteral("B.DAM"));
  ASSERT_EQ(merge.Variables->count(), 1);  // the horizontal global, which A has too
  tarvik_testing::ClickCell(merge.Variables, merge.Variables->model()->index(0, 0));
  ASSERT_TRUE(merge.Variables->item(0)->isSelected());
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().contains(merge.Variables->item(0)->text())) << hook.Texts();
  EXPECT_FALSE(merge.Variables->item(0)->isSelected());
  EXPECT_FALSE(fs::exists(folder / "Merged_A.DAM"));
  // Chosen again, Yes: the file is made with B's values.
  tarvik_testing::ClickCell(merge.Variables, merge.Variables->model()->index(0, 0));
  hook.Clear();
  hook.AnswerNext(true);
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 2) << hook.Texts();
  EXPECT_EQ(hook.LastText(), QStringLiteral("The merged file Merged_A.DAM is created."));
  EXPECT_EQ(hook.Messages().back().Caption, UiText("Info", toCapital));
  TDataMes merged;
  ASSERT_EQ(merged.ReadObjet((folder / "Merged_A.DAM").string()), 0);
  EXPECT_NEAR(merged.VarMeteo->ValueN(viGlobHor, 13, vaHour, uiNone, 1.0), 200 + 13, 0.5);
  // A new file described as B is: refused, said why, nothing written.
  MfChooseTarget(f, merge, QStringLiteral("Other.DAM"));
  Type(merge.Description, QStringLiteral(" b "));
  hook.Clear();
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().startsWith(UiText("DescrExists"))) << hook.Texts();
  EXPECT_FALSE(fs::exists(folder / "Other.DAM"));
  // Nor the one of the file just made.
  Type(merge.Description, QStringLiteral("Merged A"));
  hook.Clear();
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_TRUE(hook.LastText().startsWith(UiText("DescrExists"))) << hook.Texts();
  EXPECT_FALSE(fs::exists(folder / "Other.DAM"));
  f.reject();
}

}  // namespace
}  // namespace tarvik::ui
