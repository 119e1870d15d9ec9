// The format dialog of user ASCII files, driven as a user does: irradiances that may not be read together keep OK
// off, the daily switch remembers the sub-daily step, a fixed-width boundary is dragged on the sample file, a
// gathered variable unticked leaves the format, OK writes the format's file and Cancel gives the format back; the
// chained files' mask and month names, the monthly albedo, the measured system's kind, and a sample file chosen,
// scrolled, sized and its fixed-width fields started again when the lines' layout changes.
#include <QComboBox>
#include <QScreen>
#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QHelpEvent>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/objects/obj_pv_types.h"
#include "meteo/data_mes.h"
#include "meteo/meteo_format.h"
#include "project/orientation/coll_plane.h"
#include "plot/viewers/ascii_file_viewer.h"
#include "simvars/var_ident.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/qt_ui_bridge.h"
#include "ui/meteo/meteo_format_form.h"
#include "ui/project/orientation_form.h"
#include "presizing_test_support.h"
#include "ui_test_app.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"
#include "ui/framework/ui_text.h"
#include <QScrollBar>
#include <QHeaderView>
#include <QSplitter>
#include <QToolButton>
#include <cmath>

#include "ui/framework/screen_fit.h"
#include "ui/framework/ui_prefs.h"

namespace tarvik::ui {
namespace {

// A format that the checks accept: semicolons, reference-year dates, global irradiance in field 1.
void AcceptedFormat(TMeteoFormat& f) {
  f.Comment = "Roof logger";
  f.NomF = "RoofLogger.MEF";
  f.TypeSepar = 1;
  f.SetSepar();
  f.DatesMode = dmRefYear;
  f.MeasureStep = 15;
  f.AddVarAscii(viGlobHor, VarTypeOf(viGlobHor), 1, 1.0, uiW_m2);
  f.InclSolMF = 30 * 0.017453292519943295;  // a plane-of-array sensor tilted 30 degrees
}

// Clicks a radio button on its indicator, as a user does (the button may be wider than its text).
void ClickRadio(QRadioButton* aButton) { QTest::mouseClick(aButton, Qt::LeftButton, {}, QPoint(8, aButton->height() / 2)); }

// Ticks or unticks a variable's row as its check box does; a ticked one is given the field number typed.
void Tick(TMeteoFormatForm& aDlg, TVarIdent aVar, bool aOn, int aFieldNo = 0) {
  const QModelIndex i = aDlg.VarIndex(aVar);
  ASSERT_TRUE(i.isValid()) << VarIdentToStr(aVar);
  aDlg.TreeModel()->setData(i, aOn ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  QCoreApplication::processEvents();  // the tree is rebuilt once the view is done with the item
  if (!aOn || aFieldNo == 0) return;
  aDlg.TreeModel()->setData(aDlg.VarIndex(aVar, fcFieldNo), QString::number(aFieldNo), Qt::EditRole);
  QCoreApplication::processEvents();
}

TEST(MeteoFormatForm, IrradiancesThatMayNotBeReadTogetherKeepOkOff) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    int TypeForm;
    std::vector<TVarIdent> Ticked;  // besides the global irradiance of the format
    bool OkEnabled;
  };
  const std::vector<TCase> cases{
      {1, {viGlPMeas}, false},           // the plane-of-array irradiance of a meteo file stands alone
      {2, {viGlPMeas}, true},            // measured data may hold both
      {1, {viDiffHor, viBeamHor}, false},  // global, diffuse and beam: one too many
      {1, {viDiffHor}, true},
  };
  for (const TCase& c : cases) {
    TDataMesFormat measured;
    TMeteoFormat meteo;
    TMeteoFormat& f = c.TypeForm == 2 ? measured : meteo;
    AcceptedFormat(f);
    if (c.TypeForm == 2) {
      // Measured data hold a quantity of the system too.
      f.NomF = "RoofLogger.DAF";
      f.SystemType = stGrid;
      f.AddVarAscii(viE_Grid, VarTypeOf(viE_Grid), 2, 1.0, uikWh);
    }
    TMeteoFormatForm dlg(nullptr, f, c.TypeForm, {});
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_TRUE(dlg.OkButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString();
    int field = 5;
    for (TVarIdent v : c.Ticked) ASSERT_NO_FATAL_FAILURE(Tick(dlg, v, true, field++));
    EXPECT_EQ(dlg.OkButton()->isEnabled(), c.OkEnabled) << c.TypeForm << " " << VarIdentToStr(c.Ticked.back()) << " " << dlg.WarningLabel()->text().toStdString();
    EXPECT_TRUE(c.OkEnabled || dlg.WarningLabel()->isVisible());  // a warning alone lets OK on
    // What keeps OK off is said in red.
    if (!c.OkEnabled) {
      EXPECT_TRUE(dlg.WarningLabel()->styleSheet().contains(QStringLiteral("color: #ff0000")))
          << dlg.WarningLabel()->styleSheet().toStdString();
    }
    // What is ticked is what the format reads.
    for (TVarIdent v : c.Ticked) EXPECT_GT(f.NoVarAscii(v), 0);
    // Unticking the last one accepts the format again.
    ASSERT_NO_FATAL_FAILURE(Tick(dlg, c.Ticked.back(), false));
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    EXPECT_EQ(f.NoVarAscii(c.Ticked.back()), 0);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
}

TEST(MeteoFormatForm, DailyDataRemembersTheSubDailyStep) {
  tarvik_testing::EnsureUiApp();
  TMeteoFormat f;
  AcceptedFormat(f);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.StepEdit()->text(), QStringLiteral("15"));
  // How hourly values are built is asked of a daily source only, whose step is not typed.
  auto* build = dlg.findChild<QGroupBox*>(QStringLiteral("HourlyDataGroupB"));
  ASSERT_NE(build, nullptr);
  EXPECT_FALSE(build->isVisible());
  EXPECT_TRUE(dlg.StepEdit()->isEnabled());
  ClickRadio(dlg.DailyRadio());
  EXPECT_EQ(f.MeasureStep, 1440);
  EXPECT_EQ(dlg.StepEdit()->text(), QStringLiteral("1440"));
  EXPECT_TRUE(build->isVisible());
  EXPECT_FALSE(dlg.StepEdit()->isEnabled());
  // The step's caption and its minutes go grey with it.
  for (const char* name : {"TimeStepLabel", "TimeStepULabel"}) {
    auto* l = dlg.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(l, nullptr) << name;
    EXPECT_FALSE(l->isEnabled()) << name;
  }
  ClickRadio(dlg.HourlyRadio());
  EXPECT_FALSE(f.isSourceDaily());
  EXPECT_EQ(f.MeasureStep, 15);
  EXPECT_EQ(dlg.StepEdit()->text(), QStringLiteral("15"));
  EXPECT_FALSE(build->isVisible());
  EXPECT_TRUE(dlg.StepEdit()->isEnabled());
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// Hourly lines whose dates the program counts (reference year, sequence) are named by their hour's interval; with
// another step, or dates read on the file, by the beginning or end of the interval. F9 keeps the rule.
TEST(MeteoFormatForm, TheRecordTimeIsNamedByTheHoursIntervalForCountedHourlyLines) {
  tarvik_testing::EnsureUiApp();
  TMeteoFormat f;
  AcceptedFormat(f);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  auto* beginning = dlg.findChild<QRadioButton*>(QStringLiteral("BeginningRadioB"));
  auto* source = dlg.findChild<QLabel*>(QStringLiteral("SourceInfoLabel"));
  ASSERT_TRUE(beginning != nullptr && source != nullptr);
  EXPECT_EQ(source->text(), UiText("SourceHold"));
  EXPECT_EQ(beginning->text(), UiText("IntervalBeginning"));  // 15 minutes
  tarvik_testing::RetypeEdit(dlg.StepEdit(), QStringLiteral("60"));
  QTest::keyClick(dlg.StepEdit(), Qt::Key_Tab);
  ASSERT_EQ(f.MeasureStep, 60);
  const QString hourly = QStringLiteral("0..1 ") + UiText("Hour");
  EXPECT_EQ(beginning->text(), hourly);
  QTest::keyClick(&dlg, Qt::Key_F9);
  QTest::keyClick(&dlg, Qt::Key_F9);
  EXPECT_EQ(beginning->text(), hourly);
  dlg.findChild<QTabWidget*>()->setCurrentIndex(1);
  ClickRadio(dlg.findChild<QRadioButton*>(QStringLiteral("DateReadRadioB")));
  ASSERT_EQ(f.DatesMode, dmReadOnFile);
  EXPECT_EQ(beginning->text(), UiText("IntervalBeginning"));
  // The date page says how a format is read and what sequential dates take from the file.
  for (const auto& [name, key] : {std::pair{"DateCharHelpLabel", "DateFormatHelp"}, std::pair{"DateInfoLabel", "DateSeqInfo"}}) {
    auto* label = dlg.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_TRUE(label->isVisible()) << name;
    EXPECT_EQ(label->text(), UiText(key)) << name;
    EXPECT_NE(label->text(), QString::fromLatin1(key)) << name;  // a text of the file, not its key
  }
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// The shifts of the file's time step by their arrows, within their limits.
TEST(MeteoFormatForm, TheTimeShiftsStepByTheirArrows) {
  tarvik_testing::EnsureUiApp();
  TMeteoFormat f;
  AcceptedFormat(f);
  f.TimeShiftF = -29;
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.findChild<QTabWidget*>()->setCurrentIndex(1);
  auto* hourUp = dlg.findChild<QToolButton*>(QStringLiteral("HourShiftUpDownUp"));
  auto* minuteDown = dlg.findChild<QToolButton*>(QStringLiteral("TimeShiftUpDownDown"));
  ASSERT_TRUE(hourUp != nullptr && minuteDown != nullptr);
  ASSERT_TRUE(hourUp->isVisible());
  QTest::mouseClick(hourUp, Qt::LeftButton);
  QTest::mouseClick(hourUp, Qt::LeftButton);
  QTest::mouseClick(minuteDown, Qt::LeftButton);
  QTest::mouseClick(minuteDown, Qt::LeftButton);  // past its least value: stays there
  EXPECT_EQ(f.HourShiftF, 2);
  EXPECT_EQ(f.TimeShiftF, -30);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// The variables page keeps its debugging controls hidden: the transposition model of the format and its flags.
TEST(MeteoFormatForm, TheVariablesPageKeepsTheTranspositionModelAndTheFlagsHidden) {
  tarvik_testing::EnsureUiApp();
  for (const bool perez : {false, true}) {
    TMeteoFormat f;
    AcceptedFormat(f);
    f.UsesPerez = perez;
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    dlg.findChild<QTabWidget*>()->setCurrentIndex(2);
    ASSERT_TRUE(dlg.findChild<QGroupBox*>(QStringLiteral("HayPerezGroupBox")) == dlg.HayPerezGroupBox);
    EXPECT_FALSE(dlg.HayPerezGroupBox->isVisible());
    EXPECT_EQ(dlg.PerezRadioB->isChecked(), perez);
    EXPECT_EQ(dlg.HayRadioB->isChecked(), !perez);
    EXPECT_FALSE(dlg.TestLabel->isVisible());
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(f.Calcul));
    EXPECT_EQ(dlg.TestLabel->text().toStdString(), std::string("Calcul = ") + hex);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
}

TEST(MeteoFormatForm, AFixedWidthBoundaryIsDraggedOnTheSampleFile) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("meteo_format_sample"));
  const std::string sample = QDir(folder).filePath(QStringLiteral("fixed.txt")).toStdString();
  {
    std::ofstream out(sample, std::ios::binary);
    for (int h = 0; h < 24; ++h) out << "2024010" << (h < 10 ? "0" : "") << h << "  350.5  12.3\r\n";
  }
  TMeteoFormat f;
  AcceptedFormat(f);
  f.TypeSepar = 6;
  f.SetSepar();
  f.NChampsAff = 2;
  f.LargChamps[1] = 9;
  TMeteoFormatForm dlg(nullptr, f, 1, sample);
  dlg.resize(1100, 750);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NE(dlg.DisplayFile(), nullptr);
  EXPECT_EQ(f.NChampsAff, 0);  // opening resets the boundaries
  EXPECT_EQ(f.LargChamps[1], 8);
  ASSERT_TRUE(dlg.FixedRadio()->isChecked());
  QCoreApplication::processEvents();
  dlg.FileView()->repaint();
  const TDisplayFileView& view = *dlg.DisplayFile();
  const int w = view.FontLarg;
  const int y = 40;
  // The right button sets no boundary.
  const int before = f.NChampsAff;
  QTest::mouseClick(dlg.FileView(), Qt::RightButton, {}, QPoint(view.XL + 10 * w + w / 2, y));
  EXPECT_EQ(f.NChampsAff, before);
  // A press half a character past the tenth ends a first field of 10 characters there.
  QTest::mousePress(dlg.FileView(), Qt::LeftButton, {}, QPoint(view.XL + 10 * w + w / 2, y));
  ASSERT_EQ(f.NChampsAff, 1);
  EXPECT_EQ(f.LargChamps[1], 10);
  // Dragged four characters to the right, the boundary takes them from the rest of the line.
  QTest::mouseMove(dlg.FileView(), QPoint(view.XL + 14 * w + w / 2, y));
  QTest::mouseRelease(dlg.FileView(), Qt::LeftButton, {}, QPoint(view.XL + 14 * w + w / 2, y));
  EXPECT_EQ(f.LargChamps[1], 14);
  EXPECT_EQ(f.LargChamps[2], 496);
  // On another page the sample is not edited.
  dlg.Pages()->setCurrentIndex(1);
  QTest::mouseClick(dlg.FileView(), Qt::LeftButton, {}, QPoint(view.XL + 30 * w + w / 2, y));
  EXPECT_EQ(f.NChampsAff, 1);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(f.NChampsAff, 2);  // as it was before the dialog opened
  EXPECT_EQ(f.LargChamps[1], 9);
}

TEST(MeteoFormatForm, TheSensorPlaneComesFromTheOrientationDialog) {
  tarvik_testing::EnsureUiApp();
  constexpr double kDeg = 0.017453292519943295;
  TMeteoFormat f;
  AcceptedFormat(f);
  f.VarASCIIList.clear();
  f.AddVarAscii(viGlPMeas, VarTypeOf(viGlPMeas), 1, 1.0, uiW_m2);
  f.MeasOrient().SetFieldType(ftHorizontal);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  int asked = 0;
  // The user sets a plane tilted 25 degrees, facing 10 degrees west.
  dlg.EditOrientation = [&asked](TPlanCapteurs& bPlane) {
    ++asked;
    EXPECT_EQ(bPlane.FieldType, ftFixedPlane);  // a horizontal sensor is offered a fixed plane
    bPlane.InclPlR = 25 * kDeg;
    bPlane.AzPlR = 10 * kDeg;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(2);
  ASSERT_TRUE(dlg.OrientationButton()->isVisible());  // the plane-of-array irradiance is read
  QTest::mouseClick(dlg.OrientationButton(), Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_NEAR(f.InclSolMF, 25 * kDeg, 1e-9);
  EXPECT_NEAR(f.AzimSolMF, 10 * kDeg, 1e-9);
  EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("TiltEdit"))->text(), QStringLiteral("25.0"));
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(f.MeasOrient().FieldType(), ftHorizontal);
}

// A variable's description gets its hint only where the column cuts it; the cells to type in show a box.
TEST(MeteoFormatForm, ADescriptionsHintShowsOnlyWhenTheColumnCutsIt) {
  tarvik_testing::EnsureUiApp();
  TMeteoFormat f;
  AcceptedFormat(f);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(2);
  QTreeView* tree = dlg.findChild<QTreeView*>();
  ASSERT_NE(tree, nullptr);
  const QModelIndex description = dlg.VarIndex(viGlobHor, fcDescription);
  ASSERT_TRUE(description.isValid());
  const QString text = description.data().toString();
  ASSERT_FALSE(text.isEmpty());
  // (Wide first: a hint once shown takes a while to go.)
  for (const auto& [width, hinted] : {std::pair{2000, false}, std::pair{20, true}}) {
    tree->setColumnWidth(fcDescription, width);
    const QRect cell = tree->visualRect(description);
    const QPoint at(cell.left() + 10, cell.center().y());
    QHelpEvent e(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &e);
    EXPECT_EQ(QToolTip::isVisible(), hinted) << width;
    if (hinted) {
      EXPECT_EQ(QToolTip::text(), text);
    }
  }
  QToolTip::hideText();
  // The field number of a ticked variable is typed in its box: black frame, white inside.
  tree->setColumnWidth(fcDescription, 150);
  const QModelIndex field = dlg.VarIndex(viGlobHor, fcFieldNo);
  ASSERT_TRUE(field.flags() & Qt::ItemIsEditable);
  const QRect cell = tree->visualRect(field);
  const QImage shot = tree->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(cell.left() + 2, cell.center().y()), QColor(Qt::black));
  EXPECT_EQ(QColor(shot.pixel(cell.right() - 6, cell.top() + 2)), QColor(Qt::white));
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// A measured-data format's variables ticked as the user does, far down the tree: the names read as no number (the
// "E" of EArray, E_Grid and EOutInv once made an exponent of "Arra", "_Gri" and "OutI" and a raw conversion error),
// and the tree stays where it was scrolled.
TEST(MeteoFormatForm, TickingMeasuredVariablesSaysNothingAndKeepsTheTreeWhereItWas) {
  tarvik_testing::EnsureUiApp();
  struct TBoxes : TQtUiBridge {
    int MessageBox(const std::string& aText, const std::string&, uint16_t) override {
      Texts.push_back(aText);
      return 1;
    }
    std::vector<std::string> Texts;
  } boxes;
  TUiBridge* before = &UiBridge();
  SetUiBridge(&boxes);
  struct TBack {
    TUiBridge* Bridge;
    int32_t Messages = ThreadGlobalVars().ValErrMessage;
    ~TBack() {
      SetUiBridge(Bridge);
      ThreadGlobalVars().ValErrMessage = Messages;
    }
  } back{before};
  ThreadGlobalVars().ValErrMessage = 1;  // conversion errors shown, as in the program
  TDataMesFormat f;
  AcceptedFormat(f);
  f.NomF = "RoofLogger.DAF";
  f.SystemType = stGrid;
  TMeteoFormatForm dlg(nullptr, f, 2, {});
  // The tree shows some ten rows of its thirty, as on a small screen.
  dlg.TreeView()->setMaximumHeight(12 * dlg.TreeView()->fontMetrics().height());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTreeView* tree = dlg.TreeView();
  QScrollBar* scroll = tree->verticalScrollBar();
  for (TVarIdent v : {viEArray, viE_Grid, viEOutInv}) {
    const QModelIndex row = dlg.VarIndex(v);
    tree->scrollTo(row, QAbstractItemView::PositionAtBottom);
    QCoreApplication::processEvents();
    const int at = scroll->value();
    ASSERT_GT(at, 0) << VarIdentToStr(v);  // the tree is scrolled down to the row
    // The row's box clicked, where the style draws it.
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualRect(row);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), at) << VarIdentToStr(v);
    EXPECT_GT(f.NoVarAscii(v), 0) << VarIdentToStr(v);
  }
  EXPECT_TRUE(boxes.Texts.empty()) << boxes.Texts.front();
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// A multiplier typed with a decimal comma, where the user's numbers have one, is read; a text that is no number
// leaves the multiplier as it was.
TEST(MeteoFormatForm, AMultiplierTypedWithADecimalCommaIsRead) {
  tarvik_testing::EnsureUiApp();
  struct TCommaBack {
    bool Was = ThreadGlobalVars().DecCarTR;
    ~TCommaBack() { ThreadGlobalVars().DecCarTR = Was; }
  } back;
  ThreadGlobalVars().DecCarTR = true;
  TMeteoFormat f;
  AcceptedFormat(f);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  for (const auto& [typed, mult] : {std::pair{"1,5", 1.5}, std::pair{"abc", 1.5}, std::pair{"0.25", 0.25}}) {
    dlg.TreeModel()->setData(dlg.VarIndex(viGlobHor, fcMult), QString::fromLatin1(typed), Qt::EditRole);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.NVarAscii(), 1);
    EXPECT_DOUBLE_EQ(f.VarAscii(1).FieldMult, mult) << typed;
  }
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// A tracking sensor has no tilt or azimuth to type: its kind is shown, and whether it backtracks.
TEST(MeteoFormatForm, ATrackingSensorShowsItsKindAndItsBacktracking) {
  tarvik_testing::EnsureUiApp();
  for (const bool backtracking : {true, false}) {
    TMeteoFormat f;
    AcceptedFormat(f);
    f.VarASCIIList.clear();
    f.AddVarAscii(viGlPMeas, VarTypeOf(viGlPMeas), 1, 1.0, uiW_m2);
    f.MeasOrient().SetFieldType(ftTrackHorizNSAxis);
    f.MeasOrient().UsesBacktracking = backtracking;
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    dlg.Pages()->setCurrentIndex(2);
    auto* label = tarvik_testing::Child<QLabel>(dlg, "BacktrackingLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(tarvik_testing::Child<QWidget>(dlg, "TiltAzimPanel")->isVisible()) << backtracking;
    EXPECT_EQ(label->isVisible(), backtracking);
    EXPECT_EQ(label->text(), UiText("BacktrackingActivated"));
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
}

// What a stored format holds is what the dialog shows and gives back: its separator (the file keeps the character
// alone), and a daily files' date format for the heading of their list.
TEST(MeteoFormatForm, TheStoredSeparatorIsShownAndKeptAndTheDailyHeadingIsAFormat) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    char16_t Separ;
    const char* Radio;
  };
  for (const TCase& c : {TCase{u',', "SepCommaRadioB"}, TCase{u'\t', "SepTabRadioB"}, TCase{u'|', "SepOtherRadioB"},
                         TCase{0, "SepFixedRadioB"}, TCase{u';', "SepSemiRadioB"}}) {
    TMeteoFormat f;
    AcceptedFormat(f);
    f.Separ = c.Separ;  // as read from its file: the kind of separator is not stored
    f.TypeSepar = 1;
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    dlg.SaveFormat = [](TObjPV&) { return 13; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_TRUE(tarvik_testing::Child<QRadioButton>(dlg, c.Radio)->isChecked()) << c.Radio;
    ASSERT_NO_FATAL_FAILURE(Tick(dlg, viT_Amb, true, 7));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(f.Separ, c.Separ) << c.Radio;
  }
  {
    // "Other" chosen: it stays chosen while its character is still to be typed.
    TMeteoFormat f;
    AcceptedFormat(f);
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(tarvik_testing::Child<QRadioButton>(dlg, "SepOtherRadioB")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(tarvik_testing::Child<QRadioButton>(dlg, "SepOtherRadioB")->isChecked());
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
  TMeteoFormat f;
  AcceptedFormat(f);
  f.DatesMode = dmReadOnFile;
  f.DateFmtType = static_cast<TDateFmtType>(dfDummyHourlyFiles - 1);  // the last format before the heading
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(1);
  auto* combo = tarvik_testing::Child<QComboBox>(dlg, "TypeDateFormatCBox");
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->isVisible());
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);  // onto the heading
  QCoreApplication::processEvents();
  EXPECT_EQ(f.DateFmtType, dfDailyF_hh_mm);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// The program's own orientation dialog (of the project folder, above this one) opens on the sensor's plane.
TEST(MeteoFormatForm, TheOrientationButtonOpensTheOrientationDialog) {
  tarvik_testing::EnsureUiApp();
  TMeteoFormat f;
  AcceptedFormat(f);
  f.VarASCIIList.clear();
  f.AddVarAscii(viGlPMeas, VarTypeOf(viGlPMeas), 1, 1.0, uiW_m2);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(2);
  bool shown = false;
  tarvik_testing::WhenModal<TOrientationForm>([&](TOrientationForm& aOrientation) {
    shown = true;
    tarvik_testing::Press(aOrientation, QStringLiteral("CancelBtn"));
  });
  QTest::mouseClick(dlg.OrientationButton(), Qt::LeftButton);
  EXPECT_TRUE(shown);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// Measured data of a grid system: the energy to the grid in field 2, the ambient temperature gathered from fields
// 3 to 5 (aOperator 103 summed, 203 averaged).
void GatheredMeasuredFormat(TDataMesFormat& f, int aOperator) {
  AcceptedFormat(f);
  f.NomF = "Logger.DAF";
  f.SystemType = stGrid;
  f.AddVarAscii(viE_Grid, VarTypeOf(viE_Grid), 2, 1.0, uikWh);
  for (int k = 3; k <= 5; ++k) f.AddVarAscii(viT_Amb, VarTypeOf(viT_Amb), k, 1.0, uiDegC).fOperator = aOperator;
}

TEST(MeteoFormatForm, AGatheredVariableUntickedLeavesTheFormat) {
  tarvik_testing::EnsureUiApp();
  TDataMesFormat f;
  GatheredMeasuredFormat(f, 203);
  TMeteoFormatForm dlg(nullptr, f, 2, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const QModelIndex t = dlg.VarIndex(viT_Amb);
  ASSERT_TRUE(t.isValid());
  EXPECT_EQ(dlg.TreeModel()->rowCount(t), 3);  // one row per gathered field
  EXPECT_EQ(dlg.TreeModel()->index(2, fcFieldNo, t).data().toString(), QStringLiteral("5"));
  ASSERT_NO_FATAL_FAILURE(Tick(dlg, viT_Amb, false));
  EXPECT_EQ(f.NoVarAscii(viT_Amb), 0);
  EXPECT_EQ(f.NVarAscii(), 2);
  EXPECT_EQ(dlg.TreeModel()->rowCount(dlg.VarIndex(viT_Amb)), 0);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(f.NVarAscii(), 5);  // Cancel gives the three entries back
}

// Opens the combo of a tree cell, chooses the item with that text and ends the edit with Return.
void ChooseInCell(TMeteoFormatForm& aDlg, TVarIdent aVar, int aColumn, const QString& aText) {
  const QModelIndex aCell = aDlg.VarIndex(aVar, aColumn);
  aDlg.TreeView()->setCurrentIndex(aCell);
  aDlg.TreeView()->edit(aCell);
  auto* combo = aDlg.TreeView()->findChild<QComboBox*>(aCell.column() == fcUnit ? QStringLiteral("UnitCombo")
                                                                                 : QStringLiteral("GatherTypeCombo"));
  ASSERT_NE(combo, nullptr);
  const int at = combo->findText(aText);
  ASSERT_GE(at, 0) << aText.toStdString();
  combo->setCurrentIndex(at);
  QTest::keyClick(combo, Qt::Key_Return);
  // The edit is over once the combo is gone and the tree shows the choice again.
  const QPointer<QComboBox> editor(combo);
  QTRY_VERIFY(editor.isNull());
  QTRY_COMPARE(aDlg.VarIndex(aVar, aColumn).data().toString(), aText);
}

TEST(MeteoFormatForm, UnitAndGatheringTypeAreChosenInTheTreesCombos) {
  tarvik_testing::EnsureUiApp();
  TDataMesFormat f;
  GatheredMeasuredFormat(f, 103);
  TMeteoFormatForm dlg(nullptr, f, 2, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  // Summed fields become averaged ones.
  ASSERT_NO_FATAL_FAILURE(ChooseInCell(dlg, viT_Amb, fcGatherType, QStringLiteral("average")));
  EXPECT_EQ(f.VarAscii(f.NoVarAscii(viT_Amb)).fOperator, 203);
  EXPECT_FALSE(dlg.Tree().Find(viT_Amb)->GatherSum);
  EXPECT_EQ(dlg.VarIndex(viT_Amb, fcGatherType).data().toString(), QStringLiteral("average"));
  // The global irradiance in MJ/m2 per hour in place of W/m2.
  const QString mj = QString::fromStdString(TUnits::UName(uiMJ_m2_h));
  ASSERT_NO_FATAL_FAILURE(ChooseInCell(dlg, viGlobHor, fcUnit, mj));
  EXPECT_EQ(f.VarAscii(f.NoVarAscii(viGlobHor)).UnitId, uiMJ_m2_h);
  EXPECT_EQ(dlg.VarIndex(viGlobHor, fcUnit).data().toString(), mj);
  // The editor's bindings live only while it is open.
  EXPECT_EQ(dlg.TransferController().GetTransferControl(999), nullptr);
  EXPECT_EQ(dlg.TransferController().GetTransferControl(998), nullptr);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(f.VarAscii(f.NoVarAscii(viGlobHor)).UnitId, uiW_m2);
}

TEST(MeteoFormatForm, OkWritesTheChangedFormatAndCancelOrEscapeLeaveIt) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("meteo_format_save"));
  TMeteoFormat atOpen;
  AcceptedFormat(atOpen);
  for (const char* how : {"cancel", "escape", "close"}) {
    TMeteoFormat f;
    AcceptedFormat(f);
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    int saves = 0;
    dlg.SaveFormat = [&saves](TObjPV&) { return ++saves, 13; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    tarvik_testing::RetypeEdit(dlg.findChild<QLineEdit*>(QStringLiteral("CommentEdit")), QStringLiteral("Other"));
    QTest::keyClick(dlg.findChild<QLineEdit*>(QStringLiteral("CommentEdit")), Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(Tick(dlg, viT_Amb, true, 7));
    ASSERT_EQ(f.Comment, "Other");
    if (std::string(how) == "cancel") QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    if (std::string(how) == "escape") QTest::keyClick(&dlg, Qt::Key_Escape);
    if (std::string(how) == "close") dlg.close();
    EXPECT_EQ(f.IsEqual(atOpen, 0xFFFF, true), 0u) << how;
    EXPECT_EQ(saves, 0) << how;
  }
  {
    // Unchanged: OK closes without the save dialog.
    TMeteoFormat f;
    AcceptedFormat(f);
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    int saves = 0;
    dlg.SaveFormat = [&saves](TObjPV&) { return ++saves, 13; };
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(saves, 0);
  }
  TMeteoFormat f;
  AcceptedFormat(f);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  const std::string file = QDir(folder).filePath(QStringLiteral("RoofLogger.MEF")).toStdString();
  std::filesystem::remove(file);
  int answer = 2;  // the first save is cancelled: the dialog stays open
  dlg.SaveFormat = [&](TObjPV& aFormat) {
    if (answer == 13 && aFormat.WriteObj("RoofLogger.MEF", folder.toStdString()).HasFatalError()) return 2;
    return answer;
  };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  ASSERT_NO_FATAL_FAILURE(Tick(dlg, viT_Amb, true, 7));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(std::filesystem::exists(file));
  answer = 13;
  ASSERT_TRUE(dlg.OkButton()->isEnabled()) << dlg.WarningLabel()->text().toStdString();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 13);
  EXPECT_TRUE(dlg.Saved());
  TMeteoFormat back;
  ASSERT_EQ(back.ReadObjet(file), 0);
  EXPECT_GT(back.NoVarAscii(viT_Amb), 0);
  EXPECT_EQ(back.NoFieldAscii(viGlobHor), 1);
}

}  // namespace
}  // namespace tarvik::ui

namespace tarvik::ui {
namespace {

TEST(MeteoFormatForm, ChainedFilesTheirMaskAndTheMonthNames) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("meteo_format_chain"));
  const std::string sample = QDir(folder).filePath(QStringLiteral("Log0315.txt")).toStdString();
  {
    std::ofstream out(sample, std::ios::binary);
    out << "350.5;12.3\r\n";
  }
  TMeteoFormat f;
  AcceptedFormat(f);
  TMeteoFormatForm dlg(nullptr, f, 1, sample);
  QStringList told;
  dlg.Tell = [&](const QString& aText, const QString&) { told << aText; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  dlg.Pages()->setCurrentIndex(3);
  EXPECT_FALSE(dlg.TypeDayFileGroupB->isVisible());
  // Daily files: the mask proposed puts the day at the name's first digit; the month is asked too.
  ClickRadio(dlg.TypeFileRadio(ftDailyFiles));
  EXPECT_EQ(f.FileType, ftDailyFiles);
  EXPECT_EQ(dlg.NomFMaskEdit->text(), QStringLiteral("AAADDAA.txt"));
  EXPECT_TRUE(dlg.TypeDay1RadioB->isVisible());
  EXPECT_TRUE(dlg.TypeMonthFileGroupB->isVisible());
  EXPECT_TRUE(dlg.TypeFileCommentLabel->text().contains(QStringLiteral("DD and MM")));
  // That mask holds no month: the page cannot be left.
  dlg.Pages()->setCurrentIndex(0);
  EXPECT_EQ(dlg.Pages()->currentIndex(), 3);
  EXPECT_EQ(told, QStringList{UiText("InvalidFileMask")});
  tarvik_testing::RetypeEdit(dlg.NomFMaskEdit, QStringLiteral("AAAMMDD.txt"));
  QTest::keyClick(dlg.NomFMaskEdit, Qt::Key_Tab);
  dlg.Pages()->setCurrentIndex(0);
  EXPECT_EQ(dlg.Pages()->currentIndex(), 0);
  EXPECT_EQ(f.DebMoisFich, 4);
  EXPECT_EQ(f.DebJourFich, 6);
  // The day of the year carries no month.
  dlg.Pages()->setCurrentIndex(3);
  ClickRadio(dlg.TypeDay2RadioB);
  EXPECT_EQ(f.TypeJourFich, 2);
  EXPECT_FALSE(dlg.TypeMonthFileGroupB->isVisible());
  // Monthly files named by the month's short name: the twelve names proposed, in upper case.
  ClickRadio(dlg.TypeFileRadio(ftMonthlyFiles));
  EXPECT_FALSE(dlg.TypeDay1RadioB->isVisible());
  EXPECT_TRUE(dlg.TypeMonthFileGroupB->isVisible());
  ClickRadio(dlg.TypeMonthRadioB[2]);
  EXPECT_TRUE(dlg.MonthsGrBox->isVisible());
  EXPECT_EQ(f.MonthNameF[1], UpperCaseStr(T("January_short")));
  EXPECT_EQ(dlg.MonthNameEdits[9]->text().toStdString(), UpperCaseStr(T("October_Short")));
  ClickRadio(dlg.TypeMonthRadioB[0]);
  EXPECT_EQ(f.MonthNameF[1], "01");
  EXPECT_EQ(f.MonthNameF[12], "12");
  EXPECT_FALSE(dlg.MonthsGrBox->isVisible());
  // Single file: no mask.
  ClickRadio(dlg.TypeFileRadio(ftSingleFile));
  EXPECT_TRUE(dlg.NomFMask().empty());
  EXPECT_FALSE(dlg.TypeDayFileGroupB->isVisible());
}

TEST(MeteoFormatForm, MonthlyAlbedoAndTheMeasuredSystem) {
  tarvik_testing::EnsureUiApp();
  TDataMesFormat f;
  AcceptedFormat(f);
  f.NomF = "RoofLogger.DAF";
  f.SystemType = stGrid;
  f.AddVarAscii(viE_Grid, VarTypeOf(viE_Grid), 2, 1.0, uikWh);
  f.AddVarAscii(viGlPMeas, VarTypeOf(viGlPMeas), 3, 1.0, uiW_m2);
  TMeteoFormatForm dlg(nullptr, f, 2, {});
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  QTabWidget* pages = dlg.Pages();
  const int albTab = pages->indexOf(dlg.AlbTab);
  EXPECT_FALSE(pages->isTabVisible(albTab));
  pages->setCurrentIndex(2);
  ClickRadio(dlg.AlbMonRadioB);
  EXPECT_TRUE(f.IsAlbedoMon);
  EXPECT_TRUE(pages->isTabVisible(albTab));
  EXPECT_FALSE(dlg.findChild<QLineEdit*>(QStringLiteral("AlbedoEdit"))->isEnabled());
  // One value for every month, then July on its own; a value above 1 is refused.
  pages->setCurrentIndex(albTab);
  tarvik_testing::RetypeEdit(dlg.CommEdit, QStringLiteral("0.35"));
  QTest::mouseClick(dlg.SetCommonButton, Qt::LeftButton);
  for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(f.AlbedoMon[static_cast<size_t>(m)], 0.35) << m;
  EXPECT_EQ(dlg.AlbedoMonEdits[0]->text().trimmed(), QStringLiteral("0.35"));
  tarvik_testing::RetypeEdit(dlg.AlbedoMonEdits[6], QStringLiteral("0.8"));
  QTest::keyClick(dlg.AlbedoMonEdits[6], Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(f.AlbedoMon[7], 0.8);
  tarvik_testing::RetypeEdit(dlg.AlbedoMonEdits[6], QStringLiteral("1.2"));
  QTest::keyClick(dlg.AlbedoMonEdits[6], Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(f.AlbedoMon[7], 0.8);
  tarvik_testing::RetypeEdit(dlg.AlbedoMonEdits[6], QStringLiteral("0.8"));
  QTest::keyClick(dlg.AlbedoMonEdits[6], Qt::Key_Tab);

  // The system's kind decides the measured variables offered; the grid energy already read stays.
  TVarIdent gridOnly = viNone, batteryOnly = viNone;
  for (int i = 1; i < viLast; ++i) {
    const auto v = static_cast<TVarIdent>(i);
    const bool grid = VarIsMeasurable(v, stGrid), battery = VarIsMeasurable(v, stBattery);
    if (grid && !battery && v != viE_Grid && gridOnly == viNone && dlg.VarIndex(v).isValid()) gridOnly = v;
    if (battery && !grid && batteryOnly == viNone && VarDefinition(v).find('*') == std::string_view::npos) batteryOnly = v;
  }
  ASSERT_NE(gridOnly, viNone);
  ASSERT_NE(batteryOnly, viNone);
  EXPECT_FALSE(dlg.VarIndex(batteryOnly).isValid());
  pages->setCurrentIndex(2);
  ASSERT_TRUE(dlg.DMSystemTypeCBox->isVisible());
  QComboBox* sys = dlg.DMSystemTypeCBox;
  sys->setCurrentIndex(2);
  emit sys->activated(2);
  QTest::keyClick(sys, Qt::Key_Tab);
  EXPECT_EQ(f.SystemType, stBattery);
  EXPECT_FALSE(dlg.VarIndex(gridOnly).isValid()) << VarIdentToStr(gridOnly);
  EXPECT_TRUE(dlg.VarIndex(batteryOnly).isValid()) << VarIdentToStr(batteryOnly);
  EXPECT_TRUE(dlg.VarIndex(viE_Grid).isValid());
  // Cancel gives the format back.
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(f.SystemType, stGrid);
  EXPECT_FALSE(f.IsAlbedoMon);
}

TEST(MeteoFormatForm, ASampleFileChosenScrolledAndSized) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("meteo_format_choose"));
  const std::string sample = QDir(folder).filePath(QStringLiteral("Station.csv")).toStdString();
  {
    std::ofstream out(sample, std::ios::binary);
    for (int h = 0; h < 200; ++h) out << h << ";350.5;12.3" << (h == 7 ? ";a much longer line than the others" : "") << "\r\n";
  }
  TMeteoFormat f;
  AcceptedFormat(f);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  std::string asked;
  dlg.ChooseSampleFile = [&](const std::string& aFolder) {
    asked = aFolder;
    return sample;
  };
  dlg.resize(1100, 750);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  EXPECT_EQ(dlg.DisplayFile(), nullptr);
  // The sample is chosen in its own group of the General page; summer time is a group of the time base.
  auto* sampleGroup = dlg.findChild<QGroupBox*>(QStringLiteral("SampleFileGroupB"));
  ASSERT_NE(sampleGroup, nullptr);
  EXPECT_EQ(sampleGroup->title(), QStringLiteral("Sample file"));
  EXPECT_EQ(dlg.FileOpenButton->parentWidget(), sampleGroup);
  EXPECT_TRUE(dlg.FileOpenButton->isVisible());
  auto* summerGroup = dlg.findChild<QGroupBox*>(QStringLiteral("SummerGroupB"));
  ASSERT_NE(summerGroup, nullptr);
  EXPECT_EQ(summerGroup->title(), UiText("Dst"));
  auto* summer = summerGroup->findChild<QCheckBox*>(QStringLiteral("SummerCheckB"));
  ASSERT_NE(summer, nullptr);
  EXPECT_EQ(summer->text(), UiText("UseDst"));
  QTest::mouseClick(dlg.FileOpenButton, Qt::LeftButton);
  EXPECT_EQ(asked, ObjPVTypeDir(pvMeteo));
  ASSERT_NE(dlg.DisplayFile(), nullptr);
  EXPECT_EQ(dlg.DisplayFile()->FileName, sample);
  EXPECT_EQ(dlg.FichScrollHoriz->maximum(), static_cast<int>(std::string("7;350.5;12.3;a much longer line than the others").size()));
  dlg.FichScrollVert->setValue(5);
  EXPECT_EQ(dlg.DisplayFile()->NoLigDeb, 5);
  dlg.FichScrollHoriz->setValue(3);
  EXPECT_EQ(dlg.DisplayFile()->NoCarDeb, 3);
  // The lines shown follow the view's height.
  const int lines = dlg.DisplayFile()->NLigAff;
  EXPECT_EQ(lines, static_cast<int>(std::lround(double(dlg.FileView()->height()) / dlg.DisplayFile()->Interligne)) - 1);
  dlg.resize(1100, 950);
  QTRY_VERIFY(dlg.DisplayFile()->NLigAff > lines);
  // The bar follows the viewer's reads: scrolled further, more lines are read and the bar takes the range the
  // viewer estimates from them (about the file's 200 lines less a page), and its page of lines.
  dlg.FichScrollVert->setValue(150);
  const TDisplayFileView& view = *dlg.DisplayFile();
  QTRY_VERIFY(view.Lignes.size() >= 150);
  ASSERT_GT(view.ScrollMax, 150);
  ASSERT_LT(view.ScrollMax, 250);
  QTRY_COMPARE(dlg.FichScrollVert->maximum(), view.ScrollMax);
  EXPECT_EQ(dlg.FichScrollVert->pageStep(), view.ScrollLargeChange);
  // Other head lines, or a special separator typed, start the fixed-width fields again; an empty one does not.
  struct TLayoutCase {
    const char* Edit;
    const char* Text;
    bool Reset;
  };
  const TLayoutCase layouts[] = {{"LinesSkipEdit", "2", true}, {"SeparatorEdit", "|", true},
                                 {"SeparatorEdit", "", false}, {"LinesSkipEdit", "2", false}};
  for (const TLayoutCase& c : layouts) {
    f.NChampsAff = 2;
    f.LargChamps[1] = 5;
    auto* e = dlg.findChild<QLineEdit*>(QLatin1String(c.Edit));
    ASSERT_NE(e, nullptr) << c.Edit;
    tarvik_testing::RetypeEdit(e, QLatin1String(c.Text));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(f.NChampsAff, c.Reset ? 0 : 2) << c.Edit << " " << c.Text;
    EXPECT_EQ(f.LargChamps[1], c.Reset ? 8 : 5) << c.Edit << " " << c.Text;
  }
}

// A new format of either kind, as the conversion opens it on a sample file: OK, disabled under the default names,
// says why; typing in the edits does not widen the window; the sample file shows lines in both kinds.
TEST(MeteoFormatForm, ANewFormatSaysWhyOkIsOffAndKeepsItsWidthAndItsSample) {
  tarvik_testing::EnsureUiApp();
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("meteo_format_new"));
  const std::string sample = QDir(folder).filePath(QStringLiteral("Logger.csv")).toStdString();
  {
    std::ofstream out(sample, std::ios::binary);
    for (int h = 0; h < 100; ++h) out << "2015;1;1;" << h % 24 << ";0;350.5;12.3\r\n";
  }
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<TMeteoFormat> f = kind == 2 ? std::make_unique<TDataMesFormat>() : std::make_unique<TMeteoFormat>();
    TMeteoFormatForm dlg(nullptr, *f, kind, sample);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    EXPECT_TRUE(dlg.WarningLabel()->isVisible());
    EXPECT_FALSE(dlg.WarningLabel()->text().trimmed().isEmpty());
    const int width = dlg.width();
    EXPECT_LE(dlg.frameGeometry().width(), dlg.screen()->availableGeometry().width());
    ASSERT_NE(dlg.DisplayFile(), nullptr);
    EXPECT_GE(dlg.FileView()->height(), 5 * dlg.DisplayFile()->Interligne) << dlg.FileView()->height();
    for (const char* name : {"CommentEdit", "FileNameEdit", "LinesSkipEdit"}) {
      auto* e = dlg.findChild<QLineEdit*>(QLatin1String(name));
      ASSERT_NE(e, nullptr) << name;
      const QString text = QLatin1String(name) == QLatin1String("LinesSkipEdit")
                               ? QStringLiteral("1")
                               : QStringLiteral("The logger of the roof station, its first year of hourly records");
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(e, text));
      EXPECT_LE(dlg.width(), width) << name;
      EXPECT_GE(dlg.FileView()->height(), 5 * dlg.DisplayFile()->Interligne) << name << " " << dlg.FileView()->height();
      if (!dlg.OkButton()->isEnabled()) {
        EXPECT_TRUE(dlg.WarningLabel()->isVisible()) << name;
        EXPECT_FALSE(dlg.WarningLabel()->text().trimmed().isEmpty()) << name;
      }
    }
    // Each page shown, a sub-hourly step typed, variables ticked: the window keeps its width.
    for (int page = 0; page < dlg.Pages()->count(); ++page) {
      if (!dlg.Pages()->isTabVisible(page)) continue;
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(dlg.Pages(), page));
      EXPECT_LE(dlg.width(), width) << "page " << page;
    }
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(dlg.Pages(), 0));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dlg.StepEdit(), QStringLiteral("15")));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(dlg.Pages(), 2));
    for (TVarIdent v : {viGlobHor, viT_Amb}) Tick(dlg, v, true, 3);
    EXPECT_LE(dlg.width(), width);
    EXPECT_GE(dlg.FileView()->height(), 5 * dlg.DisplayFile()->Interligne) << dlg.FileView()->height();
    dlg.reject();
  }
}

// Every "?" opens its own topic (no help pages ship with the tests: the message names the page of the topic),
// and so do the titles of the multiplier and the unit; the power / energy help shows while the step is not an hour.
TEST(MeteoFormatForm, HelpButtonsOpenTheirTopics) {
  tarvik_testing::EnsureUiApp();
  TMeteoFormat f;
  AcceptedFormat(f);
  // Dates read on the file and the plane-of-array irradiance: every group with a help button shows.
  f.VarASCIIList.clear();
  f.AddVarAscii(viGlPMeas, VarTypeOf(viGlPMeas), 3, 1.0, uiW_m2);
  f.DatesMode = dmReadOnFile;
  f.DateFmtType = static_cast<TDateFmtType>(1);
  TMeteoFormatForm dlg(nullptr, f, 1, {});
  QStringList told;
  dlg.TellHelp = [&told](const QString& aText) { told << aText; };
  dlg.resize(1100, 800);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  struct TCase {
    const char* Name;
    int Page;
    int Topic;
  };
  const TCase cases[] = {{"HourlyHelpBtn", 0, 3315},    {"DateFmtHelpBtn", 1, 3312},        {"TimeShiftHelpBtn", 1, 352},
                         {"SummerHelpBtn", 1, 3314},    {"PowerEnergyHelpButton", 2, 3318}, {"PlaneHelpButton", 2, 344},
                         {"AlbedoHelpBtn", 2, 22},      {"ConvProtocolHelpBtn", 0, 331}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    dlg.Pages()->setCurrentIndex(c.Page);
    auto* b = dlg.findChild<QToolButton*>(QLatin1String(c.Name));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    told.clear();
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("%1.html").arg(c.Topic))) << told[0].toStdString();
  }
  QHeaderView* header = dlg.TreeView()->header();
  for (const auto& [column, topic] : {std::pair{fcMult, 3317}, std::pair{fcUnit, 3317}, std::pair{fcComment, 0}}) {
    told.clear();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    ASSERT_EQ(told.size(), topic == 0 ? 0 : 1) << column;
    if (topic != 0) {
      EXPECT_TRUE(told[0].contains(QStringLiteral("%1.html").arg(topic))) << told[0].toStdString();
    }
  }
  // An hourly step hides the power / energy help, another step shows it again.
  dlg.Pages()->setCurrentIndex(0);
  for (const auto& [step, shown] : {std::pair{"60", false}, std::pair{"30", true}}) {
    tarvik_testing::RetypeEdit(dlg.StepEdit(), QLatin1String(step));
    QTest::keyClick(dlg.StepEdit(), Qt::Key_Tab);
    ASSERT_EQ(f.MeasureStep, std::stoi(step));
    EXPECT_EQ(!dlg.PowerEnergyHelpButton->isHidden(), shown) << step;  // its page is not the one shown
  }
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
}

// The splitter's handle dragged by aDy pixels, as the mouse does.
void DragSplitter(QSplitter* aSplitter, int aDy) {
  QWidget* handle = aSplitter->handle(1);
  const QPoint at = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, at);
  QTest::mouseMove(handle, at + QPoint(0, aDy));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(0, aDy));
}

// The height of the pages and tree above the sample file is kept in the dialog's preferences: at opening it is at
// least 400 and leaves 250 pixels below it; the splitter keeps the sample file 250 high at least, the pages and the
// tree their own minimum (what they need not to be cut), whatever the user drags.
TEST(MeteoFormatForm, TheTopPanelsHeightIsKeptBetweenOpenings) {
  tarvik_testing::EnsureUiApp();
  const QString path = QDir(tarvik_testing::UiTestFolder(QStringLiteral("meteo_format_prefs"))).filePath(QStringLiteral("UIPrefs.ini"));
  SetUIPrefsPath(path);
  // The program's preferences file is no test's once this one ends, however it ends.
  struct TPrefsPathBack {
    ~TPrefsPathBack() { SetUIPrefsPath({}); }
  } back;
  constexpr int kHeight = 900;
  TMeteoFormat f;
  AcceptedFormat(f);
  // The height stored (0: none) and the panel's at opening in a dialog 900 high (0: 400, or the panel's own
  // minimum when that is more; -1: as high as the sample file below lets it, which is then at its minimum).
  for (const auto& [stored, shown] : {std::pair{0, 0}, std::pair{300, 0}, std::pair{520, 520}, std::pair{5000, -1}}) {
    SCOPED_TRACE(stored);
    {
      TUIPrefs prefs;
      // The kept size is the window's outer one: its frame around a client area kHeight high.
      const QMargins frame = EstimatedFrameMargins();
      prefs.SetPlacement(QStringLiteral("FormatForm"),
                         {QRect(20, 20, 1100, kHeight + frame.top() + frame.bottom()), false});
      if (stored != 0) prefs.SetInteger(QStringLiteral("FormatForm"), QStringLiteral("TopPanelHeight"), stored);
      ASSERT_TRUE(prefs.Save(path));
    }
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    ASSERT_EQ(dlg.height(), kHeight);
    const int floor = std::max(kFormatTopPanelMin, dlg.TopPanel->minimumSizeHint().height());
    ASSERT_LT(floor, 520);
    if (shown >= 0) {
      EXPECT_EQ(dlg.TopPanel->height(), shown == 0 ? floor : shown);
    } else {
      EXPECT_EQ(dlg.BotPanel->height(), kFormatSplitterMin);
    }
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  }
  {
    // A height dragged is the one of the next opening, whichever button closed the dialog.
    TMeteoFormatForm dlg(nullptr, f, 1, {});
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
    const int before = dlg.TopPanel->height();
    DragSplitter(dlg.HorMiddleSplitter, -60);
    ASSERT_EQ(dlg.TopPanel->height(), before - 60);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    TUIPrefs prefs;
    ASSERT_TRUE(prefs.Load(path));
    EXPECT_EQ(prefs.Integer(QStringLiteral("FormatForm"), QStringLiteral("TopPanelHeight"), 0), before - 60);
    TMeteoFormatForm again(nullptr, f, 1, {});
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(again));
    EXPECT_EQ(again.TopPanel->height(), before - 60);
    // Dragged as far as it goes either way: the sample file keeps 250 pixels, the pages all they need.
    DragSplitter(again.HorMiddleSplitter, 2000);
    EXPECT_EQ(again.BotPanel->height(), kFormatSplitterMin);
    DragSplitter(again.HorMiddleSplitter, -2000);
    EXPECT_EQ(again.TopPanel->height(), again.TopPanel->minimumSizeHint().height());
    EXPECT_GE(again.TopPanel->height(), kFormatSplitterMin);
    QTest::mouseClick(again.CancelButton(), Qt::LeftButton);
  }
}

}  // namespace
}  // namespace tarvik::ui
