// The shared plot and table windows as the user meets them: what a caller showed for one plot is gone for the next,
// pictures are proposed under the next free name, a double click on an axis opens the axes dialog and one beside
// it does not, a document is previewed from a temporary PDF file, the table goes back to the screen after a
// failed preview, and the table's values are written to a file with the chosen separator, the mistakes told.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/environment/init_var.h"
#include "plot/editing/cubic_plot.h"
#include "plot/engine/curve_plot.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/solar/solar_param_plots.h"
#include "report/document/print.h"
#include "util/files/clipboard_str.h"
#include "ui/framework/plot_axes_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/print_preview.h"
#include "ui/framework/profile_plot_window.h"
#include "ui/framework/tabl_form.h"
#include "ui/framework/tabl_write_form.h"
#include "ui/framework/ui_text.h"
#include "ui/report/report_preview_form.h"
#include "ui/shell/window_openers_install.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"
#include "user_actions.h"
#include "util/math/profile.h"
#include "util/tables/cell_table.h"
#include "util/text/dates.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::EnsureUiApp;
using tarvik_testing::ShowFilledAndActive;
using tarvik_testing::UiTestFolder;

// The user's data folder moved to a fresh folder for one test.
class TPlotWindowDataPath {
 public:
  explicit TPlotWindowDataPath(const QString& aName) : fSaved(InitVar->DataPath) {
    InitVar->DataPath = UiTestFolder(aName).toStdString() + "/";
  }
  ~TPlotWindowDataPath() { InitVar->DataPath = fSaved; }
  std::string UserData() const { return InitVar->DataPath + "UserData"; }

 private:
  std::string fSaved;
};

// Two rows of two cells.
class TPlotWindowTable : public TTableau {
 public:
  TPlotWindowTable() : TTableau(tmForm, "T", 640, 480) {
    SetNCol(2);
    SetNLig(2);
    SetupStandard();
  }
  void Paint() override {
    TTableau::Paint();
    TextCell("a", 1, 1);
    TextCell("b", 2, 1);
    TextCell("1.5", 1, 2);
    TextCell("d", 2, 2);
  }
};

TParSolLatPlot* PlotWindowPlot() {
  static TParSolLatPlot plot(30 * std::numbers::pi / 180, 0);
  return &plot;
}

TEST(PlotWindow, WhatACallerShowedForOnePlotIsGoneForTheNext) {
  EnsureUiApp();
  TPlotForm& form = SharedPlotForm();
  int previousDays = 0;
  form.Plot = PlotWindowPlot();
  form.PrevDayMenu->setVisible(true);
  form.PrevDayMenuEvent = [&](QObject* aSender) {
    EXPECT_EQ(aSender, form.PrevDayMenu);
    ++previousDays;
  };
  QTimer::singleShot(0, &form, [&] {
    form.PrevDayMenu->trigger();
    form.ClosePlot->trigger();
  });
  EXPECT_EQ(form.Execute(nullptr), mrOk);
  EXPECT_EQ(previousDays, 1);
  EXPECT_FALSE(form.PrevDayMenu->isVisible());
  EXPECT_FALSE(static_cast<bool>(form.PrevDayMenuEvent));
  EXPECT_EQ(form.PrintDocument(), nullptr);

  // Another plot: the item is hidden and, even triggered, calls no old handler.
  form.Plot = PlotWindowPlot();
  bool visibleDuring = true;
  QTimer::singleShot(0, &form, [&] {
    visibleDuring = form.PrevDayMenu->isVisible();
    form.PrevDayMenu->trigger();
    form.ClosePlot->trigger();
  });
  form.Execute(nullptr);
  EXPECT_FALSE(visibleDuring);
  EXPECT_EQ(previousDays, 1);
  form.Plot = nullptr;
}

// The comparison commands: the caller's dialog first (through the event), then the plot's own command with which of
// the two it was.
class TSpecialMenuPlot : public TPlotCourbe {
 public:
  TSpecialMenuPlot() : TPlotCourbe(tPlotMode::pmBitMap) {}
  void OnClickSpecialMenu(int aSender) override { Senders.push_back({aSender, EventsBefore}); }
  std::vector<std::pair<int, int>> Senders;  // (sender, the caller's events run before it)
  int EventsBefore = 0;
};

TEST(PlotWindow, TheComparisonCommandsRunTheCallersDialogThenThePlotsOwnCommand) {
  EnsureUiApp();
  TPlotForm& form = SharedPlotForm();
  TSpecialMenuPlot plot;
  form.Plot = &plot;
  form.ElimDataMenuEvent = [&](QObject*) { ++plot.EventsBefore; };
  form.GraphTypeMenuEvent = [&](QObject*) { ++plot.EventsBefore; };
  QTimer::singleShot(0, &form, [&] {
    form.ElimDataMenu->trigger();
    form.GraphTypeMenu->trigger();
    form.ClosePlot->trigger();
  });
  form.Execute(nullptr);
  form.Plot = nullptr;
  EXPECT_EQ(plot.Senders, (std::vector<std::pair<int, int>>{{TPlotCourbe::kSpecialMenuElimData, 1},
                                                            {TPlotCourbe::kSpecialMenuGraphType, 2}}));
}

// The window opens on the help topic its plot carries, unless its caller gave one of its own.
TEST(PlotWindow, TheHelpTopicIsThePlotsOwnUnlessTheCallersIsGiven) {
  EnsureUiApp();
  TPlotForm& form = SharedPlotForm();
  TParSolLatPlot* plot = PlotWindowPlot();
  const int saved = plot->fHelpScreen;
  plot->fHelpScreen = 701;
  for (const int caller : {0, 55}) {
    form.Plot = plot;
    form.PlotHelpTopic = caller;
    int shown = -1;
    QTimer::singleShot(0, &form, [&] {
      shown = form.HelpScreen();
      form.ClosePlot->trigger();
    });
    form.Execute(nullptr);
    EXPECT_EQ(shown, caller != 0 ? caller : 701);
  }
  plot->fHelpScreen = saved;
  form.Plot = nullptr;
}

TEST(PlotWindow, AProfileShownInTheWindowIsEditedWithTheMouseUntilTheUserClosesIt) {
  EnsureUiApp();
  TProfile profile(3, 5);
  for (int i = 0; i < 5; ++i) profile.AddPoint(5.0 * i, 0.25 * i);
  ASSERT_TRUE(profile.Compile(129));
  TPlotForm& form = SharedPlotForm();
  QString caption, labelText;
  bool labelShown = false, labelAfter = true;
  QRect labelAt;
  QPoint mouseAt;
  QTimer::singleShot(0, &form, [&] {
    QApplication::processEvents();  // the plot drawn in the window
    caption = form.windowTitle();
    auto* plot = dynamic_cast<TCubicPlot*>(form.Plot);
    if (plot != nullptr && form.PlotMousePressEvent && form.PlotMouseMoveEvent && form.PlotMouseReleaseEvent) {
      // The user drags the middle point from 0.5 up to 0.6.
      plot->XValMLabel = "x";
      plot->YValMLabel = "y";
      form.PlotMousePressEvent(plot->AxeX->ValPixS(10, false), plot->AxeY->ValPixS(0.5, false), Qt::LeftButton);
      const QPoint to(plot->AxeX->ValPixS(10, false), plot->AxeY->ValPixS(0.6, false));
      form.PlotMouseMoveEvent(to.x(), to.y());
      // Beside the mouse while the point is dragged: its y and x on two lines, 4 pixels right of and above it.
      labelShown = form.MouseLabel()->isVisible();
      labelText = form.MouseLabel()->text();
      labelAt = form.MouseLabel()->geometry();
      mouseAt = to;
      form.PlotMouseReleaseEvent(to.x(), to.y());
      labelAfter = form.MouseLabel()->isVisible();
    }
    form.ClosePlot->trigger();
  });
  EXPECT_EQ(ShowPlot(profile, kCubicDrawCurve | kCubicDrawPoints | kCubicDragPoints, "Module curve", "", "", ""), mrOk);
  EXPECT_EQ(caption, QStringLiteral("Module curve"));
  EXPECT_NEAR(profile.Pts[2].Y, 0.6, 0.02);
  EXPECT_NEAR(profile.Pts[2].X, 10, 0.2);
  EXPECT_TRUE(labelShown);
  EXPECT_FALSE(labelAfter);
  EXPECT_TRUE(labelText.startsWith(QStringLiteral("y="))) << labelText.toStdString();
  EXPECT_TRUE(labelText.contains(QStringLiteral("\nx="))) << labelText.toStdString();
  EXPECT_EQ(labelAt.left(), mouseAt.x() + 4);
  EXPECT_EQ(labelAt.bottom() + 1, mouseAt.y() - 4);
  EXPECT_GE(labelAt.width(), 70);
  EXPECT_GE(labelAt.height(), 32);
  // The window is given back: no plot, no mouse handlers of this one.
  EXPECT_EQ(form.Plot, nullptr);
  EXPECT_FALSE(static_cast<bool>(form.PlotMousePressEvent));
}

TEST(PlotWindow, PicturesAreProposedUnderTheNextFreeName) {
  EnsureUiApp();
  TPlotWindowDataPath data(QStringLiteral("plot_pictures"));
  TPlotForm form;
  form.Plot = PlotWindowPlot();
  form.PrepareShow();
  EXPECT_EQ(TPlotForm::ProposedPictureName(), "PVGraph0.png");
  EXPECT_TRUE(std::filesystem::is_directory(data.UserData()));
  const std::string first = data.UserData() + "/PVGraph0.png";
  std::string why;
  ASSERT_TRUE(form.SavePicture(first, &why)) << why;
  QFile png(QString::fromStdString(first));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  EXPECT_EQ(png.read(4), QByteArray("\x89PNG", 4));
  EXPECT_EQ(TPlotForm::ProposedPictureName(), "PVGraph1.png");
  for (char c = '1'; c <= '9'; ++c) std::ofstream(data.UserData() + "/PVGraph" + c + ".png") << "x";
  EXPECT_EQ(TPlotForm::ProposedPictureName(), "PVGraphA.png");
  form.Plot = nullptr;
}

TEST(PlotWindow, ADoubleClickOnAnAxisOpensTheAxesDialogAndTwelvePixelsBesideItDoesNot) {
  EnsureUiApp();
  TPlotForm form;
  form.Plot = PlotWindowPlot();
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  QWidget* view = form.View();
  // Where the plot puts its axes at the view's size.
  TRecordingCanvas canvas(view->width(), view->height());
  form.Plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
  form.Plot->Paint();
  const int xa = form.Plot->XPix(form.Plot->MargeX);
  const int yb = form.Plot->YPix(form.Plot->MargeY);
  form.Plot->Canvas = nullptr;
  const auto opens = [&](QPoint aAt) {
    bool opened = false;
    QTimer::singleShot(0, &form, [&] {
      if (auto* axes = dynamic_cast<TPlotAxesForm*>(QApplication::activeModalWidget())) {
        opened = true;
        axes->reject();
      }
    });
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, aAt);
    QTest::qWait(0);
    QApplication::processEvents();
    return opened;
  };
  EXPECT_FALSE(opens({xa + 12, yb - 100}));
  EXPECT_TRUE(opens({xa + 3, yb - 100}));
  EXPECT_TRUE(opens({xa + 200, yb - 4}));
  EXPECT_EQ(form.XMouse, xa + 200);
  form.reject();
  form.Plot = nullptr;
}

// A frame over 0..10 by 0..100 that asks for the upper X and Y and the lower Y scale buttons.
class TScaleButtonsPlot : public TPlotCourbe {
 public:
  TScaleButtonsPlot() : TPlotCourbe(tPlotMode::pmBitMap) {}
  void Paint() override {
    TPlotCourbe::Paint();
    if (NPaint++ == 0) {
      AxeX->ValMin = 0, AxeX->ValMax = 10;
      AxeY->ValMin = 0, AxeY->ValMax = 100;
    }
    DrawFrame(1 | 2 | 32, true, true, true, true, false);
  }
};

TEST(PlotWindow, TheScaleButtonsThePlotAsksForLieAtItsAxesAndStepTheirBound) {
  EnsureUiApp();
  TPlotForm form;
  TScaleButtonsPlot plot;
  form.Plot = &plot;
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  QApplication::processEvents();
  EXPECT_TRUE(form.ScaleXUpDown->isVisible());
  EXPECT_TRUE(form.ScaleYUpDown->isVisible());
  EXPECT_TRUE(form.ScaleYLUpDown->isVisible());
  for (QWidget* w : {static_cast<QWidget*>(form.ScaleZUpDown), static_cast<QWidget*>(form.ScaleXLUpDown),
                     static_cast<QWidget*>(form.ScaleZLUpDown)})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  // The upper Y pair stands left of the left axis's labels, its top on the frame's top edge: outside the frame.
  const int xa = plot.XPix(plot.MargeX, true);
  const int yTop = plot.YPix(plot.MargeY + plot.CadreY, true);
  const QRect y = form.ScaleYUpDown->geometry();
  EXPECT_EQ(y.size(), QSize(13, 25));
  EXPECT_LT(y.right(), xa);
  EXPECT_EQ(y.top(), yTop);

  const double up = plot.AxeY->ValUp, low = plot.AxeY->ValLow, xUp = plot.AxeX->ValUp;
  QTest::mouseClick(form.ScaleYUpDown->Next(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_GT(plot.AxeY->ValUp, up);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValLow, low);
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, xUp);
  QTest::mouseClick(form.ScaleYLUpDown->Prev(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_LT(plot.AxeY->ValLow, low);
  const double yUp = plot.AxeY->ValUp;
  QTest::mouseClick(form.ScaleXUpDown->Prev(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_LT(plot.AxeX->ValUp, xUp);
  EXPECT_DOUBLE_EQ(plot.AxeY->ValUp, yUp);

  // Without a plot, no button.
  form.Plot = nullptr;
  form.View()->SetPlot(nullptr);
  form.View()->repaint();
  EXPECT_FALSE(form.ScaleYUpDown->isVisible());
  form.reject();
}

// The scale buttons' frame, on a plot that cuts its pictures to their content (as the loss diagram does).
class TCroppedPicturePlot : public TScaleButtonsPlot {
 public:
  bool CropsPictureToContent() const override { return true; }
};

// Copy to the clipboard puts the plot's picture at the clipboard's resolution, cut to its content when the plot
// asks for it, as every window copies a plot.
TEST(PlotWindow, TheCopiedPictureIsThePlotsOwnCutToItsContent) {
  EnsureUiApp();
  struct TDpi {
    int Saved = InitVar->PixPerInchClipB;
    ~TDpi() { InitVar->PixPerInchClipB = Saved; }
  } dpi;
  InitVar->PixPerInchClipB = 300;  // tall enough a picture for the cut to apply
  TPlotForm form;
  TCroppedPicturePlot plot;
  form.Plot = &plot;
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  QApplication::clipboard()->clear();
  form.CopyClipBMenu->trigger();
  const QImage copied = QApplication::clipboard()->image();
  const TTextSize page = plot.PictureSize(form.View()->width(), form.View()->height(), 300);
  ASSERT_GE(page.Height, 800);
  TPlotImage expected;
  ASSERT_TRUE(RenderPlotImage(plot, form.View()->width(), form.View()->height(), 300, expected).HasNoFatalError());
  ASSERT_FALSE(copied.isNull());
  EXPECT_LT(copied.width(), page.Width);
  EXPECT_LT(copied.height(), page.Height);
  EXPECT_EQ(copied.size(), QSize(expected.Width, expected.Height));
  form.reject();
  form.Plot = nullptr;
}

TEST(PlotWindow, TheDayScrollBarFollowsThePlotsDaysAndItsScrollMovesTheFirstDayShown) {
  EnsureUiApp();
  TPlotForm form;
  TPlotCourbe plot(tPlotMode::pmForm);
  // A week shown out of a 365-day year: the first shown day runs from 1 to 365 - 7 + 1 = 359, a page a week.
  plot.DateDebD = MakeTDate(2026, 1, 1, 0, 0, 0);
  plot.DateFinD = MakeTDate(2026, 12, 31, 0, 0, 0);
  plot.NJoursPl = 7;
  plot.NoJourDeb = 1;
  plot.JoursScrollB = &form.DayScrollRange();
  form.Plot = &plot;
  int userScrolls = 0;
  form.ChangeScrollBarEvent = [&](QObject*) { ++userScrolls; };
  form.PrepareShow();
  QScrollBar* bar = form.PlotScrollBarVer;
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 359);
  EXPECT_EQ(bar->pageStep(), 7);
  EXPECT_EQ(bar->singleStep(), 1);
  EXPECT_EQ(userScrolls, 0);  // set by the program, not scrolled
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  EXPECT_TRUE(bar->isVisible());
  form.ChangeScrollBarEvent = nullptr;
  bar->setValue(100);
  EXPECT_EQ(plot.NoJourDeb, 100);
  form.reject();
  form.Plot = nullptr;
  plot.JoursScrollB = nullptr;
}

// The axes dialog opened from the window's scale command: the up-downs step the days shown and the number of
// divisions, and OK sets the day bar again for the days now shown (before, the bar kept the old range).
TEST(PlotWindow, TheAxesDialogsUpDownsStepTheirCountsAndItsOkResetsTheDayBar) {
  EnsureUiApp();
  TPlotForm form;
  TPlotCourbe plot(tPlotMode::pmForm);
  plot.DateDebD = MakeTDate(2026, 1, 1, 0, 0, 0);
  plot.DateFinD = MakeTDate(2026, 12, 31, 0, 0, 0);
  plot.NJoursPl = 7;
  plot.NoJourDeb = 1;
  plot.NJourScrOpt = 1;
  plot.JoursScrollB = &form.DayScrollRange();
  form.Plot = &plot;
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  QApplication::processEvents();
  ASSERT_EQ(form.PlotScrollBarVer->maximum(), 359);
  plot.AxeY->ValLow = 0, plot.AxeY->ValUp = 100, plot.AxeY->MainDiv = 20;
  plot.AxeY->NSubDiv = 2;
  plot.AxeY->SetAxe = 0;
  bool stepped = false;
  tarvik_testing::WhenModal<TPlotAxesForm>([&](TPlotAxesForm& axes) {
    tarvik_testing::ReadBackAfterTyping(axes);
    // The days shown come with how to move through the period; the data's columns have their headings.
    for (const auto& [name, key] : {std::pair{"PlotZoomInfoLabel", "PlotZoomInfo"}, {"MinTitle", "MinimumValue"},
                                    {"MaxTitle", "MaximumValue"}}) {
      const QLabel* l = axes.findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(l, nullptr) << name;
      EXPECT_EQ(l->text(), UiText(key, toCapital)) << name;
      EXPECT_NE(l->text(), QString::fromLatin1(key)) << name;  // a text of the program's, not a bare key
    }
    tarvik_testing::Press(axes, QStringLiteral("NDaysUpDownUp"));
    tarvik_testing::Press(axes, QStringLiteral("NDaysUpDownUp"));
    QTRY_COMPARE(plot.NJoursPl, 9);
    EXPECT_EQ(axes.NDaysEdit->text(), QStringLiteral("9"));
    // Five divisions of 20 and one more: the upper end a division further.
    tarvik_testing::Press(axes, QStringLiteral("NDivYUpDownUp"));
    QTRY_COMPARE(plot.AxeY->ValUp, 120.0);
    tarvik_testing::Press(axes, QStringLiteral("NSubDivYUpDownUp"));
    QTRY_COMPARE(plot.AxeY->NSubDiv, 3);
    stepped = true;
    tarvik_testing::Press(axes, QStringLiteral("OKBtn"));
  });
  form.ScalePlotMenu->trigger();
  ASSERT_TRUE(stepped);
  EXPECT_EQ(form.PlotScrollBarVer->maximum(), 365 - 9 + 1);
  form.reject();
  form.Plot = nullptr;
  plot.JoursScrollB = nullptr;
}

TEST(PlotWindow, PrintPreviewsTheDocumentFromATemporaryPdf) {
  EnsureUiApp();
  TPlotForm form;
  form.Plot = PlotWindowPlot();
  form.PrepareShow();
  int pages = 0;
  QString title;
  QTimer::singleShot(0, &form, [&] {
    if (auto* preview = dynamic_cast<TReportPreviewForm*>(QApplication::activeModalWidget())) {
      pages = preview->PageCount();
      preview->close();
    }
  });
  form.OnClickPrint();
  EXPECT_EQ(pages, 1);
  form.Plot = nullptr;
}

TEST(TableWindow, PrintPreviewsTheTableInTheReportPreviewWindow) {
  EnsureUiApp();
  TPlotWindowTable table;
  TTablForm form;
  form.Tableau = &table;
  form.PrepareShow();
  int pages = 0;
  QTimer::singleShot(0, &form, [&] {
    if (auto* preview = dynamic_cast<TReportPreviewForm*>(QApplication::activeModalWidget())) {
      pages = preview->PageCount();
      preview->close();
    }
  });
  form.OnClickPrint();
  EXPECT_GE(pages, 1);
  form.Tableau = nullptr;
}

// A program that forgot to set the preview window: Print tells so, it does not do nothing.
TEST(PlotWindow, PrintWithoutAPreviewWindowSetIsTold) {
  EnsureUiApp();
  ASSERT_TRUE(PrintPreviewSet());
  SetPrintPreview({});
  TPlotForm form;
  form.Plot = PlotWindowPlot();
  form.PrepareShow();
  QString told;
  form.Tell = [&](const QString&, const QString& aText) { told = aText; };
  form.PrintPlot->trigger();
  InstallWindowOpeners();
  EXPECT_TRUE(told.contains(QStringLiteral("InstallWindowOpeners")));
  form.Plot = nullptr;
}

TEST(TableWindow, AFailedPreviewIsToldAndTheTableIsBackOnTheScreen) {
  EnsureUiApp();
  TPlotWindowTable table;
  TTablForm form;
  form.Tableau = &table;
  form.PrepareShow();
  form.PreviewRunner = [&](TPrint&) {
    table.SetTabMode(tmPrint);  // as the preview's layout puts it
    throw std::runtime_error("no printer");
  };
  EXPECT_THROW(form.OnClickPrint(), std::runtime_error);
  EXPECT_EQ(table.TablMode, tmForm);
  QString told;
  form.Tell = [&](const QString&, const QString& aText) { told = aText; };
  form.PrintMenu->trigger();
  EXPECT_EQ(told, QStringLiteral("no printer"));
  EXPECT_EQ(table.TablMode, tmForm);
  form.Tableau = nullptr;
}

// A window whose confirmation refuses (a value of its own left wrong) copies nothing; once it accepts, the table
// goes to the clipboard as text with tabs, and as a picture.
TEST(TableWindow, TheCopiesWaitForTheWindowsConfirmation) {
  EnsureUiApp();
  struct TRefusingForm : TTablForm {
    bool Refuse = true;
    int CanClose() override { return Refuse ? mrNone : mrOk; }
  };
  TPlotWindowTable table;
  TRefusingForm form;
  form.Tableau = &table;
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  QApplication::clipboard()->clear();
  ASSERT_TRUE(WriteToClipB("before", 6));
  form.CopyClipBoardMenu->trigger();
  form.CopyClipbImageMenu->trigger();
  EXPECT_EQ(ReadFromClipB(0, false), "before");
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());
  form.Refuse = false;
  form.CopyClipBoardMenu->trigger();
  const std::string copied = ReadFromClipB(0, false);
  EXPECT_NE(copied.find("a\tb"), std::string::npos) << copied;
  form.CopyClipbImageMenu->trigger();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  EXPECT_EQ(form.Help1->text(), UiText("Help", toCapital));
  form.reject();
  form.Tableau = nullptr;
}

TEST(TableWindow, ATableWithoutBarsShowsNoneAndItsBlankTitleLeavesTheCaptionEmpty) {
  EnsureUiApp();
  TPlotWindowTable table;
  table.TitTab1 = "   ";
  TTablForm form;
  form.Tableau = &table;
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  EXPECT_FALSE(form.ScrollBarF->isVisible());
  EXPECT_FALSE(form.HScrollBarF->isVisible());
  EXPECT_FALSE(form.PrecMonthButton->isVisible());
  EXPECT_FALSE(form.windowTitle().startsWith(QLatin1Char(' ')));  // the blanks are no caption
  ASSERT_NE(form.PrintDocument(), nullptr);
  EXPECT_EQ(form.PrintDocument()->FileName(), "Table");
  form.reject();
  form.Tableau = nullptr;
}

// The window is named by each table's first title, whatever caption the table was made with; a blank title
// leaves it unnamed, also after a table that had one.
TEST(TableWindow, OnlyTheFirstTitleNamesTheWindow) {
  EnsureUiApp();
  struct TCase {
    const char* Caption;
    const char* Title;
    const char* Shown;
  };
  const TCase cases[] = {{"Monthly sums", "Greensboro, TMY3", "Greensboro, TMY3"},
                         {"Monthly sums", "   ", ""},
                         {"", "Greensboro, TMY3", "Greensboro, TMY3"},
                         {"  ", "", ""}};
  TTablForm form;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    struct TCaptionedTable : TTableau {
      explicit TCaptionedTable(const char* aCaption) : TTableau(tmForm, aCaption, 640, 480) {
        SetNCol(2);
        SetNLig(2);
        SetupStandard();
      }
    } table(c.Caption);
    table.TitTab1 = c.Title;
    form.Tableau = &table;
    form.PrepareShow();
    ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.Shown));
    // A caption the window was given meanwhile stays through a repaint (after a copy) while the title is blank.
    form.setWindowTitle(QStringLiteral("Given"));
    form.OnClickCopyClipboard();
    form.TableSurface()->repaint();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(*c.Title != '\0' && *c.Shown != '\0' ? c.Shown : "Given"));
    form.reject();
    form.ClearPrint();
    form.Tableau = nullptr;
  }
}

// A table that names itself while it paints (as the shading factor table names its orientation): the window
// shows the title of the paint just done, from the first paint on.
TEST(TableWindow, TheCaptionIsTheTitleTheTablePaintedLast) {
  EnsureUiApp();
  struct TSelfNamingTable : TPlotWindowTable {
    int Orient = 1;
    void Paint() override {
      TitTab1 = "Shading factor table, Orient #" + std::to_string(Orient);
      TPlotWindowTable::Paint();
    }
  } table;
  TTablForm form;
  form.Tableau = &table;
  form.PrepareShow();
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  QTRY_COMPARE(form.windowTitle(), QStringLiteral("Shading factor table, Orient #1"));
  table.Orient = 2;
  form.CopyClipBoardMenu->trigger();
  QTRY_COMPARE(form.windowTitle(), QStringLiteral("Shading factor table, Orient #2"));
  form.reject();
  form.ClearPrint();
  form.Tableau = nullptr;
}

class TableWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureUiApp();
    fData = std::make_unique<TPlotWindowDataPath>(QStringLiteral("table_write"));
    fSavedSepar = InitVar->LastSepar;
    InitVar->LastSepar = 1;
    table.CommTab1 = "head";
  }
  void TearDown() override { InitVar->LastSepar = fSavedSepar; }
  std::string Read(const std::string& aFile) {
    std::ifstream in(aFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::erase(text, '\r');
    return text;
  }
  TPlotWindowTable table;
  std::unique_ptr<TPlotWindowDataPath> fData;
  int fSavedSepar = 1;
};

TEST_F(TableWrite, TheChosenSeparatorIsWrittenAndKeptForTheNextTime) {
  TTablWriteForm form(nullptr, table, true);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  EXPECT_EQ(form.FileName(), fData->UserData() + "/Table0.CSV");
  QAbstractButton* comma = form.SeparatorGroup->button(1);
  QTest::mouseClick(comma, Qt::LeftButton, Qt::NoModifier, QPoint(8, comma->height() / 2));  // on its circle
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(Read(form.FileName()).rfind("head,\na,b", 0), 0u) << Read(form.FileName());
  EXPECT_EQ(InitVar->LastSepar, 2);
  EXPECT_EQ(table.Separateur, ",");  // the table keeps the separator it was written with
}

TEST_F(TableWrite, AFileThatCannotBeWrittenIsToldAndTheDialogStaysOpen) {
  TTablWriteForm form(nullptr, table, false);
  QString told;
  form.Tell = [&](const QString&, const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  {
    // A missing folder is told by the program's folder check.
    tarvik_testing::TRecordedBoxes boxes;
    const std::string missing = fData->UserData() + "/missing";
    tarvik_testing::RetypeEdit(form.FileEdit, QString::fromStdString(missing + "/out.csv"));
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_NE(boxes.Texts[0].find(T("DirectoryErrorMissing")), std::string::npos) << boxes.Texts[0];
  }
  // A folder that exists but a file that cannot be created there.
  std::filesystem::create_directories(fData->UserData() + "/locked.csv");
  told.clear();
  form.AllowOverwrite = [](const std::string&) { return true; };
  tarvik_testing::RetypeEdit(form.FileEdit, QString::fromStdString(fData->UserData() + "/locked.csv"));
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(told.isEmpty());
  form.reject();
}

TEST_F(TableWrite, AnExistingFileIsWrittenOverAfterTheProgramsOverwriteQuestion) {
  TTablWriteForm form(nullptr, table, false);
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  const std::string old = fData->UserData() + "/old.csv";
  std::ofstream(old) << "old";
  tarvik_testing::RetypeEdit(form.FileEdit, QString::fromStdString(old));
  tarvik_testing::TRecordedBoxes boxes;  // answers Yes
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0], T("FileXXExistsOverwrite", {std::string_view(old)}));
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(Read(old).rfind("head", 0), 0u) << Read(old);
}

TEST_F(TableWrite, AnEndBeforeTheBeginningIsMendedShownAndWrittenOnTheNextOk) {
  table.WriteOpt = 1;
  table.VarStepTab = vaHour;
  table.DateMinW = TDate{90, 1, 1, 0, 0, 0};
  table.DateMaxW = TDate{90, 12, 31, 23, 0, 0};
  table.DateDebW = TDate{90, 3, 1, 0, 0, 0};
  table.DateFinW = TDate{90, 2, 1, 0, 0, 0};
  TTablWriteForm form(nullptr, table, false);
  QString told;
  form.Tell = [&](const QString&, const QString& aText) { told = aText; };
  ASSERT_NO_FATAL_FAILURE(ShowFilledAndActive(form));
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(told.isEmpty());
  EXPECT_EQ(form.EndDateTP->date(), QDate(1990, 3, 31));  // 720 hours after the beginning
  EXPECT_FALSE(std::filesystem::exists(form.FileName()));
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_TRUE(std::filesystem::exists(form.FileName()));
}

}  // namespace
}  // namespace tarvik::ui
