// The measured-data files dialog over a folder of two small files whose hourly values say which file and hour they
// come from, as the user works it out: a link from the proposed date writes the new file with the second file's
// values after the first's; a link date before the second file is refused with its reason and writes nothing; the
// new file's name cannot point outside the folder; a file of that name is replaced only after Yes.
#include <filesystem>
#include <memory>
#include <string>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "meteo/data_mes.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/measured/measured_files_form.h"
#include "util/text/dates.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Press;
using tarvik_testing::Type;

void MfWrite(const fs::path& aFolder, const char* aName, const TDate& aFrom, const TDate& aTo, double aBase) {
  TDataMes d;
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
  d.VarMeteo->AccumValuesFromHours();
  ASSERT_TRUE(d.WriteObj(d.NomF, aFolder.string()).HasNoErrorOrWarning());
}

TEST(MeasuredFiles, ALinkIsCheckedWrittenAndReplacedOnlyAfterYes) {
  tarvik_testing::EnsureUiApp();
  const fs::path folder = tarvik_testing::UiTestFolder(QStringLiteral("measured_files")).toStdString();
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "June", {19, 6, 1, 0, 0, 0}, {19, 6, 3, 23, 0, 0}, 100));
  ASSERT_NO_FATAL_FAILURE(MfWrite(folder, "July", {19, 6, 3, 0, 0, 0}, {19, 6, 6, 23, 0, 0}, 1000));
  TMeasuredFilesForm f(nullptr, folder.string());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(f));
  const auto& link = f.Page(TMeasuredFilesForm::pgLink);
  // "July.DAM" sorts before "June.DAM": the user takes June first, July second.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Primary, QStringLiteral("June.DAM")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(link.Secondary, QStringLiteral("July.DAM")));
  EXPECT_EQ(link.From->dateTime(), QDateTime(QDate(2019, 6, 4), QTime(0, 0)));  // right after June's last hour
  EXPECT_EQ(link.FileName->text(), QStringLiteral("Linked_June.DAM"));
  tarvik_testing::TMessageHook hook;
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1) << hook.Texts();
  EXPECT_EQ(hook.LastText(), QStringLiteral("The file Linked_June.DAM is created."));
  TDataMes linked;
  ASSERT_EQ(linked.ReadObjet((folder / "Linked_June.DAM").string()), 0);
  EXPECT_EQ(linked.SourceM, "Linked June");
  EXPECT_EQ(linked.SiteM, "Plant");
  EXPECT_EQ(linked.DateFinF, (TDate{19, 6, 6, 23, 0, 0}));
  const auto at = [&linked](const TDate& d) {
    return linked.VarMeteo->ValueN(viGlobHor, TDateHourDiff(d, linked.DateDebF) + 1, vaHour, uiNone, 1.0);
  };
  EXPECT_NEAR(at({19, 6, 3, 12, 0, 0}), 100 + 61, 0.5);   // June's own, before the link date
  EXPECT_NEAR(at({19, 6, 5, 12, 0, 0}), 1000 + 61, 0.5);  // July's from it on

  // A link date before the second file: refused, said why, nothing written.
  hook.Clear();
  link.FileName->setText(QStringLiteral("Early.DAM"));
  link.From->setDateTime(QDateTime(QDate(2019, 6, 2), QTime(0, 0)));
  Press(f, QStringLiteral("WorkOutBtn"));
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.LastText(), QStringLiteral("The link date is before the beginning of the second file."));
  EXPECT_FALSE(fs::exists(folder / "Early.DAM"));
  // A name with a folder is refused.
  link.From->setDateTime(QDateTime(QDate(2019, 6, 4), QTime(0, 0)));
  Type(link.FileName, QStringLiteral("../Outside.DAM"));
  Press(f, QStringLiteral("WorkOutBtn"));
  EXPECT_FALSE(fs::exists(folder.parent_path() / "Outside.DAM"));
  // The same name again: No keeps the file, Yes replaces it.
  Type(link.FileName, QStringLiteral("Linked_June.DAM"));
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
  EXPECT_EQ(hook.LastText(), QStringLiteral("The file Linked_June.DAM is created."));
  f.reject();
}

}  // namespace
}  // namespace tarvik::ui
