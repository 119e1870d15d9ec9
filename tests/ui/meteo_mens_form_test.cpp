// Quick monthly meteo on a plane: the checks before a computation as the user meets them, how the effect boxes and
// the variable list hold together, the table in W/m2 and on a tilted plane against a hand calculation, the IAM
// curve, the rows' tilt and azimuth steps, and Escape leaving the caller's site as it was.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "plot/engine/recording_canvas.h"
#include "plot/engine/plot_axis.h"
#include "plot/simulation/simul_plot_paint.h"

#include <cmath>
#include <filesystem>

#include "common/table_text.h"
#include "plot/content/curve_set_plot.h"
#include "plot/solar/meteo_mens_views.h"
#include "plot/solar/sheds_drawing.h"
#include "site/horizon.h"
#include "site/site_form_rules.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/tabl_form.h"
#include "ui/framework/ui_text.h"
#include "ui/meteo/meteo_compare_form.h"
#include "ui/meteo/meteo_mens_form.h"
#include "base/databases/database_list.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "ui/framework/orientation_views.h"
#include "ui/site/horizon_form.h"
#include "report/document/print.h"
#include "ui_test_app.h"
#include "util/tables/cell_table.h"

namespace tarvik::ui {
namespace {

constexpr double kMmTestDeg = 0.017453292519943295;

// 45 degrees north; January overcast (its global all diffuse), the other months with a third of diffuse (MJ/m2).
void MmTestSite(TGeoSite& s) {
  s.SiteName = "Planeville";
  s.NomF = "Planeville.SIT";
  s.Country = "France";
  s.Latitude = 45 * kMmTestDeg;
  s.Longitude = 5 * kMmTestDeg;
  s.Altitude = 300;
  s.TimeZone = 1;
  s.HLeg = false;
  s.Albedo = 0.5;
  const double glob[13] = {0, 120, 210, 360, 470, 580, 630, 650, 560, 410, 260, 150, 110};
  for (int m = 1; m <= 12; ++m) {
    s.GlobalM[static_cast<size_t>(m)] = glob[m];
    s.DiffusM[static_cast<size_t>(m)] = m == 1 ? glob[m] : glob[m] / 3;
  }
  s.SetSiteOption(lgoGlobMDef, true);
  s.SetSiteOption(lgoDiffusMDef, true);
}

class MonthlyPlaneDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    MmTestSite(Site);
  }
  // The dialog shown, its boxes answered and its windows looked at in place of the user.
  void Open(TMeteoMensForm& aDlg) {
    aDlg.TellError = [this](const QString& aText) { Errors << aText; };
    aDlg.RunPlotWindow = [this](TPlotForm& aForm) {
      Plotted = dynamic_cast<TMeteoMensPlot*>(aForm.Plot) != nullptr && aForm.PrintDocument() != nullptr;
      aForm.PrepareShow();
      PlotCaption = aForm.windowTitle();
    };
    aDlg.RunTablWindow = [this](TTablForm& aForm) {
      Table = aForm.Tableau ? aForm.Tableau->CopyToString(';') : std::string();
    };
    ShowFilled(aDlg);
  }
  static void ShowFilled(TMeteoMensForm& aDlg) {
    aDlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&aDlg));
    QTRY_VERIFY(aDlg.FormReady());
  }
  // On the box's indicator: a check box's middle may lie beyond its text, where a click is not the box's.
  static void Click(QAbstractButton* aButton) {
    QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(6, aButton->height() / 2));
  }
  static void ClickRow(QListWidget* aList, int aRow) {
    QListWidgetItem* item = aList->item(aRow - 1);
    aList->scrollToItem(item);
    QTest::mouseClick(aList->viewport(), Qt::LeftButton, {}, aList->visualItemRect(item).center());
  }
  static void Type(QLineEdit* aEdit, const char* aText) {
    tarvik_testing::RetypeEdit(aEdit, QString::fromLatin1(aText));
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }
  // The cells of one month's line (1..12, 13 the year) of the table, after the row of the month names.
  std::vector<std::string> TableLine(int aMonth) const {
    const std::vector<std::vector<std::string>> rows = test::TableTextRows(Table);
    if (rows.size() < 15) return {};
    return rows[rows.size() - 13 + static_cast<size_t>(aMonth) - 1];
  }

  TGeoSite Site;
  QStringList Errors;
  bool Plotted = false;
  QString PlotCaption;  // the plot window's title as it shows
  std::string Table;
};

TEST_F(MonthlyPlaneDialog, ChecksBeforeAComputationShowWhatIsMissing) {
  TMeteoMensForm dlg(nullptr, &Site);
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  // No variable at opening: Graph says so, stays on the General tab and focuses the list.
  EXPECT_TRUE(dlg.ParamListBox->selectedItems().isEmpty());
  dlg.activateWindow();
  Click(dlg.GraphBtn);
  EXPECT_EQ(Errors, QStringList{UiText("PleaseChooseVarGraph")});
  EXPECT_EQ(dlg.LastState(), 5);
  EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.GeneralTab);
  EXPECT_FALSE(Plotted);

  // Sheds tick the transposition and untick the sun shields; the transposition then stays ticked.
  Click(dlg.SunShieldCheck);
  Click(dlg.ShedCheck);
  EXPECT_TRUE(dlg.Effects()[mmeSheds]);
  EXPECT_FALSE(dlg.Effects()[mmeSunShields]);
  EXPECT_FALSE(dlg.SunShieldCheck->isChecked());
  Click(dlg.TransposCheck);
  EXPECT_TRUE(dlg.TransposCheck->isChecked());
  EXPECT_TRUE(dlg.Effects()[mmeTranspos]);
  EXPECT_EQ(dlg.MeteoMens().OrientParams().FieldType(), ftSheds);
  EXPECT_TRUE(dlg.PageControl->isTabVisible(dlg.PageControl->indexOf(dlg.ShedTab)));
  EXPECT_FALSE(dlg.PageControl->isTabVisible(dlg.PageControl->indexOf(dlg.SunShieldTab)));

  // Sheds never visited: the Sheds tab is brought forward.
  ClickRow(dlg.ParamListBox, 4);
  Errors.clear();
  Click(dlg.GraphBtn);
  EXPECT_EQ(Errors, QStringList{UiText("UndefinedShedParams")});
  EXPECT_EQ(dlg.LastState(), 3);
  EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.ShedTab);
  // Once the tab is left the graph is made, in the shared plot window with its report.
  dlg.PageControl->setCurrentWidget(dlg.GeneralTab);
  EXPECT_TRUE(dlg.ShedDefined);
  Errors.clear();
  Click(dlg.GraphBtn);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QStringLiteral("|")).toStdString();
  EXPECT_TRUE(Plotted);
  EXPECT_TRUE(PlotCaption.startsWith(UiText("MeteoMonthlyComputations") + QStringLiteral(" "))) << PlotCaption.toStdString();
  EXPECT_EQ(dlg.LastState(), 0);

  // A horizon ticked without a line; unticked, the empty horizon goes.
  Click(dlg.HorizonCheck);
  ASSERT_NE(dlg.Horizon(), nullptr);
  EXPECT_TRUE(dlg.HorizonBtn->isVisible());
  Click(dlg.GraphBtn);
  EXPECT_EQ(Errors, QStringList{UiText("UndefinedHorizon")});
  Click(dlg.HorizonCheck);
  EXPECT_EQ(dlg.Horizon(), nullptr);
  EXPECT_FALSE(dlg.HorizonBtn->isVisible());

  // A site without monthly global: said first, with the missing variable after it.
  TGeoSite bare;
  bare.SiteName = "Nowhere";
  TMeteoMensForm dlg2(nullptr, &bare);
  ASSERT_NO_FATAL_FAILURE(Open(dlg2));
  dlg2.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg2));
  Errors.clear();
  Click(dlg2.TableBtn);
  EXPECT_EQ(Errors, (QStringList{UiText("UndefinedSite"), UiText("PleaseChooseVarGraph")}));
  ClickRow(dlg2.ParamListBox, 1);
  Errors.clear();
  Click(dlg2.TableBtn);
  EXPECT_EQ(Errors, QStringList{UiText("UndefinedSite")});
  EXPECT_EQ(dlg2.LastState(), 1);
  EXPECT_TRUE(dlg2.SiteCBox->hasFocus());
  EXPECT_TRUE(Table.empty());
}

TEST_F(MonthlyPlaneDialog, TenVariablesAtMostAndNoHeading) {
  TMeteoMensForm dlg(nullptr, &Site);
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ASSERT_EQ(dlg.ParamListBox->count(), 36);
  for (int row = 1; row <= 11; ++row) ClickRow(dlg.ParamListBox, row);
  EXPECT_EQ(dlg.ParamListBox->selectedItems().size(), 10);
  EXPECT_EQ(dlg.MeteoMens().NSelect, 10);
  EXPECT_FALSE(dlg.ParamListBox->item(10)->isSelected());
  EXPECT_EQ(dlg.MeteoMens().SelectList[10], 10);
  // A heading is never chosen, even with room for it.
  ClickRow(dlg.ParamListBox, 2);
  ClickRow(dlg.ParamListBox, 19);
  EXPECT_FALSE(dlg.ParamListBox->item(18)->isSelected());
  EXPECT_EQ(dlg.MeteoMens().NSelect, 9);
  // An effect box rebuilds the list with the same choice.
  Click(dlg.IAMCheck);
  EXPECT_EQ(dlg.ParamListBox->selectedItems().size(), 9);
  EXPECT_FALSE(dlg.ParamListBox->item(1)->isSelected());
  EXPECT_TRUE(dlg.ParamListBox->item(2)->isSelected());
}

TEST_F(MonthlyPlaneDialog, TableInWattsAndOnATiltedPlaneByHand) {
  TMeteoMensForm dlg(nullptr, &Site);
  // The Hay model: with no beam (January overcast) its sky is isotropic, which a hand calculation gives.
  dlg.MeteoMens().UsesPerez = false;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  // The albedo edit shows 0.20 whatever the site holds.
  EXPECT_EQ(dlg.GenAlbedoEdit->text().trimmed(), QStringLiteral("0.20"));
  Click(dlg.UnitsButtons->button(static_cast<int>(uiW_m2)));
  Type(dlg.GenTiltEdit, "30");
  Type(dlg.GenAzimEdit, "0");
  Type(dlg.GenAlbedoEdit, "0.3");
  for (int row : {1, 3, 15}) ClickRow(dlg.ParamListBox, row);
  Click(dlg.TableBtn);
  ASSERT_TRUE(Errors.isEmpty()) << Errors.join(QStringLiteral("|")).toStdString();
  const std::vector<std::string> jan = TableLine(1);
  ASSERT_GE(jan.size(), 4u) << Table;

  // January's horizontal global: 120 MJ/m2 x 1000 / (31 x 86.4) = 44.8 W/m2, the site table's conversion.
  const double g = 120;
  EXPECT_NEAR(SiteIrradDisplayFactor(Site, uiW_m2, 1), 1000 / (31 * 86.4), 1e-9);
  EXPECT_NEAR(std::stod(jan[1]), g * 1000 / (31 * 86.4), 0.051);
  // On 30 degrees, isotropic sky and ground of albedo 0.3: D (1 + cos 30) / 2 + 0.3 G (1 - cos 30) / 2.
  const double c = std::cos(30 * kMmTestDeg);
  const double tilted = (g * (1 + c) / 2 + 0.3 * g * (1 - c) / 2) * 1000 / (31 * 86.4);
  EXPECT_NEAR(std::stod(jan[2]), tilted, 0.051);
  EXPECT_NEAR(std::stod(jan[3]), tilted, 0.051);  // all of it diffuse
  // The computation records its effects: the transposition (bit 0) without the IAM (bit 1).
  EXPECT_EQ(dlg.MeteoMens().Calcul & 3u, 1u);
  // Escape ends the dialog; the caller's site keeps its albedo.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(Site.Albedo, 0.5);
}

TEST_F(MonthlyPlaneDialog, IAMCurveAndTheRowsSteps) {
  TMeteoMensForm dlg(nullptr, &Site);
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  Click(dlg.IAMCheck);
  dlg.PageControl->setCurrentWidget(dlg.IAMTab);
  ASSERT_NE(dlg.IAMPlot(), nullptr);
  Type(dlg.IAMboEdit, "0.5");
  EXPECT_DOUBLE_EQ(dlg.MeteoMens().B0IAM, 0.5);
  const TStandardPlot& plot = *dlg.IAMPlot();
  ASSERT_EQ(plot.NPlotVal[1], 180);
  const std::vector<float>& x = plot.XPl[1];
  const std::vector<float>& y = plot.YPl[1];
  EXPECT_DOUBLE_EQ(x[179], 89.5);
  // 1 - 0.5 (1 / cos i - 1) is 0 at i = acos(1/3) = 70.53 degrees: positive at 70.5, 0 from 71 on.
  EXPECT_GT(y[141], 0.0);
  for (size_t k = 142; k < 180; ++k) EXPECT_EQ(y[k], 0.0) << x[k];
  EXPECT_NEAR(y[120], 1 - 0.5 * (1 / std::cos(60 * kMmTestDeg) - 1), 1e-6);
  // Beside it the line of no loss; drawn on axes fixed over 0..90 degrees and 0..1.1.
  ASSERT_EQ(plot.NPlotVal[2], 2);
  EXPECT_EQ(plot.YPl[2][0], 1.0f);
  EXPECT_EQ(plot.XPl[2][1], 90.0f);
  (void)dlg.IAMImage->grab();
  ASSERT_NE(plot.AxeX, nullptr);
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, 90);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, 1.1);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValLow, 0);
  {
    // Laid out on the page: margins of 8 and 10 mm, the frame's far edges at 96 % of the width and 89 % of the
    // height (drawn on a canvas of its own: the picture gives the plot its settings back).
    TStandardPlot& drawn = *dlg.IAMPlot();
    TRecordingCanvas canvas(640, 480);
    drawn.SetCanvas(&canvas, tPlotMode::pmImage);
    drawn.AutoFrameRoom = false;
    drawn.Paint();
    EXPECT_DOUBLE_EQ(drawn.MargeX, 8);
    EXPECT_DOUBLE_EQ(drawn.MargeY, 10);
    EXPECT_NEAR(drawn.MargeX + drawn.CadreX, 0.96 * drawn.PageX, 1e-6);
    EXPECT_NEAR(drawn.MargeY + drawn.CadreY, 0.89 * drawn.PageY, 1e-6);
    drawn.AutoFrameRoom = true;
  }
  // A b0 above 0.5 is refused.
  Type(dlg.IAMboEdit, "0.6");
  EXPECT_DOUBLE_EQ(dlg.MeteoMens().B0IAM, 0.5);
  Type(dlg.IAMboEdit, "0.1");
  dlg.PageControl->setCurrentWidget(dlg.GeneralTab);
  EXPECT_EQ(dlg.IAMPlot(), nullptr);
  EXPECT_EQ(dlg.GenIAMEdit->text().trimmed(), QStringLiteral("0.10"));

  // The sun shields' tab: its steps move tilt by 1 and azimuth by 5 degrees, and the general edits show them.
  Click(dlg.SunShieldCheck);
  dlg.PageControl->setCurrentWidget(dlg.SunShieldTab);
  ASSERT_NE(dlg.Drawing(), nullptr);
  Type(dlg.SunShields.Edits[5], "20");
  Click(dlg.SunShields.TiltUp);
  Click(dlg.SunShields.AzimDown);
  EXPECT_EQ(dlg.SunShields.Edits[5]->text().trimmed(), QStringLiteral("21.0"));
  EXPECT_NEAR(dlg.MeteoMens().OrientParams().InstAzim, -5 * kMmTestDeg, 1e-6);
  EXPECT_NEAR(dlg.Drawing()->Orient().InstTilt, 21 * kMmTestDeg, 1e-6);
  Type(dlg.SunShields.Edits[1], "3");
  EXPECT_DOUBLE_EQ(dlg.MeteoMens().OrientParams().Pitch, 3.0);
  dlg.PageControl->setCurrentWidget(dlg.GeneralTab);
  EXPECT_TRUE(dlg.SunShieldDefined);
  EXPECT_EQ(dlg.GenTiltEdit->text().trimmed(), QStringLiteral("21.0"));
  EXPECT_TRUE(dlg.GenShedLimitLabel->isVisible());
}

TEST_F(MonthlyPlaneDialog, HorizonFromTheEditorDragsOnTheRowsAndTheReport) {
  TMeteoMensForm dlg(nullptr, &Site);
  int editorOptions = 0;
  dlg.RunHorizonEditor = [&](THorizonForm& aEditor, const TGeoSite& aSite, TStoredHorizon& aHorizon) {
    editorOptions = aEditor.HauteurAzimutOpt;
    EXPECT_EQ(aSite.SiteName, "Planeville");
    // The user draws a line of 10 degrees all round.
    aHorizon.Horizon.SetLine({{-2.0, 10 * kMmTestDeg}, {0.0, 10 * kMmTestDeg}, {2.0, 10 * kMmTestDeg}});
    return static_cast<int>(mrOk);
  };
  std::string printed;
  dlg.RunPreview = [&](TPrint& aPrint) { printed = aPrint.FileName(); };
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  Click(dlg.HorizonCheck);
  Click(dlg.HorizonBtn);
  EXPECT_EQ(editorOptions & 0x1C, 0x1C);  // the plane's and the rows' limits, the months
  EXPECT_TRUE(dlg.GenMeanHorizonLabel->text().contains(QStringLiteral("10.0")));
  ClickRow(dlg.ParamListBox, 2);
  Click(dlg.PrintBtn);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QStringLiteral("|")).toStdString();
  EXPECT_EQ(printed, "Planeville-MensMeteo");
  // Unticked, a drawn horizon stays for the next tick.
  Click(dlg.HorizonCheck);
  EXPECT_NE(dlg.Horizon(), nullptr);

  // Handles of the rows' cross-sections dragged (the dots of each colour, on the sheds and on the sun shields):
  // the tool takes the drawing's record, and the edit of what the handle moved shows the new value.
  struct TDragCase {
    bool SunShields;
    QColor Dot;
  };
  const TDragCase drags[] = {{false, QColor(128, 0, 255)}, {false, QColor(0, 255, 0)}, {false, QColor(255, 0, 0)},
                             {true, QColor(128, 0, 255)},  {true, QColor(0, 255, 0)},  {true, QColor(255, 0, 0)}};
  for (const TDragCase& c : drags) {
    const std::string name = std::string(c.SunShields ? "sun shields " : "sheds ") + c.Dot.name().toStdString();
    QCheckBox* box = c.SunShields ? dlg.SunShieldCheck : dlg.ShedCheck;
    if (!box->isChecked()) {
      dlg.PageControl->setCurrentWidget(dlg.GeneralTab);
      Click(box);
    }
    TMeteoMensForm::TRowsPage& page = c.SunShields ? dlg.SunShields : dlg.Sheds;
    dlg.PageControl->setCurrentWidget(c.SunShields ? dlg.SunShieldTab : dlg.ShedTab);
    TDessinSheds* d = dlg.Drawing();
    ASSERT_NE(d, nullptr) << name;
    // The first dot of that colour: the pixels of it near the first one found.
    const QImage& picture = page.Image->Picture();
    QPoint first;
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, y) == c.Dot && (n == 0 || (QPoint(x, y) - first).manhattanLength() < 10)) {
          if (n == 0) first = QPoint(x, y);
          sx += x, sy += y, ++n;
        }
    ASSERT_GT(n, 0) << name;
    const QPoint at(static_cast<int>(sx / n), static_cast<int>(sy / n));
    QTest::mousePress(page.Image, Qt::LeftButton, {}, at);
    ASSERT_TRUE(d->ButtonDown) << name;
    const TOrientParams before = dlg.MeteoMens().OrientParams();
    QTest::mouseMove(page.Image, at + QPoint(12, -8));
    QTest::mouseRelease(page.Image, Qt::LeftButton, {}, at + QPoint(12, -8));
    const TOrientParams& after = dlg.MeteoMens().OrientParams();
    EXPECT_EQ(after.Pitch, d->Orient().Pitch) << name;
    EXPECT_EQ(after.InstTilt, d->Orient().InstTilt) << name;
    const double values[7] = {double(after.NSheds), after.Pitch, after.CollectorWidth, after.TopBandWidth,
                              after.BottomBandWidth, after.InstTilt / kMmTestDeg, after.InstAzim / kMmTestDeg};
    const double old[7] = {double(before.NSheds), before.Pitch, before.CollectorWidth, before.TopBandWidth,
                           before.BottomBandWidth, before.InstTilt / kMmTestDeg, before.InstAzim / kMmTestDeg};
    int moved = 0;
    for (size_t k = 1; k < 7; ++k) {
      if (std::fabs(values[k] - old[k]) < 1e-9) continue;
      ++moved;
      EXPECT_NEAR(page.Edits[k]->text().toDouble(), values[k], k >= 5 ? 0.051 : 0.0051) << name << " field " << k;
    }
    EXPECT_GE(moved, 1) << name;
  }
  // The shading graph of the rows: the sun paths at the site, with the rows as dragged and the horizon drawn.
  std::string title;
  double pitch = 0;
  const THorizon* shown = nullptr;
  dlg.RunSunPath = [&](const std::string& aTitle, const TOrientParams& aOrient, TGeoSite&, THorizon* aHorizon) {
    title = aTitle;
    pitch = aOrient.Pitch;
    shown = aHorizon;
  };
  QTest::mouseClick(dlg.SunShields.GraphBtn, Qt::LeftButton);
  EXPECT_EQ(title, T("SunShieldMutualShadingAtXX", {Site.TitreLieu()}));
  EXPECT_EQ(pitch, dlg.MeteoMens().OrientParams().Pitch);
  EXPECT_EQ(shown, &dlg.Horizon()->Horizon);
}

TEST(MonthlyPlaneTool, OpensOnTheSiteListsPreferredSite) {
  tarvik_testing::EnsureUiApp();
  // The site list read again from the data folder as it now is (other tests change the folders).
  if (TListeObjetsPV* list = CompareList(pvSite)) list->FreeAll();
  TMeteoMensForm dlg(nullptr);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTRY_VERIFY(dlg.FormReady());
  ASSERT_GT(dlg.SiteCBox->count(), 0);
  EXPECT_EQ(dlg.SiteCBox->currentText().toStdString().substr(0, dlg.MeteoMens().Site().SiteName.size()),
            dlg.MeteoMens().Site().SiteName);
  EXPECT_FALSE(dlg.MeteoMens().Site().SiteName.empty());
  EXPECT_FALSE(dlg.LatitudeVLabel->text().isEmpty());
}

// The site list is the program's database and the site folder of a copy of the demo tree; what the site dialog
// does is answered in its place:
// the copy of the tool's site it is given is renamed, moved and given other monthly values, written into the
// site folder and added to the list, which makes it the preferred site, as the site dialog's Save does.
class MonthlyPlaneSiteList : public MonthlyPlaneDialog {
 protected:
  void SetUp() override {
    MonthlyPlaneDialog::SetUp();
    ASSERT_TRUE(InitVar);
    fInitVarIn = *InitVar;
    fRootIn = ObjPVTypeDataRoot();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("meteo_mens_sites"));
    SetObjPVTypeDataRoot(std::filesystem::canonical(QDir(projects).filePath(QStringLiteral("..")).toStdString()).string());
    // The list keeps the folder it was made with: it is read again from the copy's.
    TListeObjetsPV* list = CompareList(pvSite);
    ASSERT_NE(list, nullptr);
    fCheminIn = list->Chemin;
    list->Chemin = ObjPVTypeDir(pvSite);
    list->FreeAll();
  }
  void TearDown() override {
    SetObjPVTypeDataRoot(fRootIn);
    if (TListeObjetsPV* list = CompareList(pvSite); list != nullptr && !fCheminIn.empty()) {
      list->Chemin = fCheminIn;
      list->FreeAll();
    }
    *InitVar = fInitVarIn;
  }
  // The site dialog saving aSite as Gresham (aCountry), at 45.5 degrees north, every month's global 1.5 times.
  static int SaveAsGresham(TGeoSite& aSite, const std::string& aCountry) {
    aSite.SiteName = "Gresham";
    aSite.Country = aCountry;
    aSite.Latitude = 45.5 * kMmTestDeg;
    for (int m = 1; m <= 12; ++m) aSite.GlobalM[static_cast<size_t>(m)] *= 1.5;
    aSite.UpdateYearValues();
    aSite.NomF = aSite.NomFDefault();
    if (!aSite.WriteObj(aSite.NomF, ObjPVTypeDir(pvSite)).HasNoFatalError()) return mrCancel;
    InitVar->LastSite = CompareList(pvSite)->AddToList(&aSite);
    return mrOk;
  }
  // January's horizontal global of the table, in W/m2.
  double JanuaryGlobal(TMeteoMensForm& aDlg) {
    Table.clear();
    Click(aDlg.TableBtn);
    const std::vector<std::string> jan = TableLine(1);
    return jan.size() >= 2 ? std::stod(jan[1]) : -1;
  }

 private:
  TInitVar fInitVarIn;
  std::string fRootIn, fCheminIn;
};

TEST_F(MonthlyPlaneSiteList, TheSiteSavedByOpenIsTheOneComputed) {
  // The new site in the country the list shows, then in another one: either way the dialog goes over to it.
  for (const char* country : {"United States", "Canada"}) {
    SCOPED_TRACE(country);
    CompareList(pvSite)->FreeAll();
    TMeteoMensForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg));
    // The list narrowed to the United States and Denver chosen in it, as the user does.
    const int usa = dlg.CountryCbox->findText(QStringLiteral("United States"));
    ASSERT_GT(usa, 0);
    dlg.CountryCbox->setCurrentIndex(usa);
    emit dlg.CountryCbox->activated(usa);
    const int town = dlg.SiteCBox->findText(QStringLiteral("Denver"), Qt::MatchStartsWith);
    ASSERT_GE(town, 0);
    dlg.SiteCBox->setCurrentIndex(town);
    emit dlg.SiteCBox->activated(town);
    ASSERT_EQ(dlg.MeteoMens().Site().SiteName, "Denver");
    // January's global in W/m2: the month's irradiation over its 31 days (x 1000 / (31 x 86.4)).
    const double denver = dlg.MeteoMens().Site().GlobalM[1] * 1000 / (31 * 86.4);
    ASSERT_GT(denver, 10);
    Click(dlg.UnitsButtons->button(static_cast<int>(uiW_m2)));
    ClickRow(dlg.ParamListBox, 1);
    EXPECT_NEAR(JanuaryGlobal(dlg), denver, 0.051) << Table;
    const QString latitude = dlg.LatitudeVLabel->text();
    // The site dialog cancelled changes nothing.
    std::string given;
    dlg.RunSiteDialog = [&given](TGeoSite& aSite) {
      given = aSite.SiteName;
      return static_cast<int>(mrCancel);
    };
    QTest::mouseClick(dlg.SiteOpenBtn, Qt::LeftButton);
    EXPECT_EQ(given, "Denver");  // it edits a copy of the site computed
    EXPECT_EQ(dlg.MeteoMens().Site().SiteName, "Denver");
    std::string saved;
    dlg.RunSiteDialog = [country, &saved](TGeoSite& aSite) {
      const int answer = SaveAsGresham(aSite, country);
      saved = aSite.NomF;
      return answer;
    };
    QTest::mouseClick(dlg.SiteOpenBtn, Qt::LeftButton);
    EXPECT_EQ(dlg.MeteoMens().Site().SiteName, "Gresham");
    EXPECT_TRUE(dlg.SiteCBox->currentText().startsWith(QStringLiteral("Gresham"))) << dlg.SiteCBox->currentText().toStdString();
    EXPECT_EQ(dlg.LatitudeVLabel->text().toStdString(), dlg.MeteoMens().Site().LatitudeStr());
    EXPECT_NE(dlg.LatitudeVLabel->text(), latitude);
    EXPECT_NEAR(dlg.MeteoMens().Site().Latitude, 45.5 * kMmTestDeg, 1e-4 * kMmTestDeg);  // as the file holds it
    EXPECT_EQ(dlg.CountryCbox->currentText().toStdString(), country);
    EXPECT_NEAR(JanuaryGlobal(dlg), 1.5 * denver, 0.051) << Table;
    QTest::mouseClick(dlg.CloseBtn, Qt::LeftButton);
    ASSERT_FALSE(saved.empty());
    std::filesystem::remove(std::filesystem::path(ObjPVTypeDir(pvSite)) / saved);
  }
}

}  // namespace
}  // namespace tarvik::ui

