// The domestic use dialog as a user types and draws into it: the rows' energies and the totals, the fridge's power
// from its daily energy, the stand-by, the hours drawn on the dials, the checks that keep the day open, the periods
// of the year, models loaded, and Cancel that gives the household back.
#include <functional>
#include <memory>
#include <tuple>
#include <vector>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "common/test_paths.h"
#include "plot/editing/hour_def_plot.h"
#include "project/needs/user_needs.h"
#include "tools/presizing/dimens_isole.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/ui_prefs.h"
#include "ui/framework/ui_text.h"
#include "ui/userneeds/domestic_use_form.h"
#include "ui/userneeds/domestic_use_rules.h"
#include "ui/userneeds/hour_dial_view.h"
#include "ui/userneeds/user_needs_copy_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

class DomesticUseFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Needs.LoadType = ltHouseHold;
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Show() {
    Dlg = std::make_unique<TDomesticUseForm>(nullptr);
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    Dlg->Tell = [this](const QString&, const QString& aText) { Told = aText; };
    Dlg->Prepare(2, nullptr, &Needs);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void Type(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }
  void Click(QAbstractButton* aButton) {
    const bool marked = qobject_cast<QRadioButton*>(aButton) != nullptr || qobject_cast<QCheckBox*>(aButton) != nullptr;
    QTest::mouseClick(aButton, Qt::LeftButton, {}, marked ? QPoint(8, aButton->height() / 2) : QPoint());
  }
  // A stroke on a dial with one button from one hour to another (its outer ring).
  void Stroke(int aRow, Qt::MouseButton aButton, int aFrom, int aTo) {
    THourDialView* v = Dlg->DialView(aRow);
    QTest::mousePress(v, aButton, {}, v->CellPoint(1, aFrom));
    for (int h = aFrom + 1; h <= aTo; ++h) {
      QMouseEvent move(QEvent::MouseMove, QPointF(v->CellPoint(1, h)), v->mapToGlobal(QPointF(v->CellPoint(1, h))),
                       Qt::NoButton, aButton, Qt::NoModifier);
      QApplication::sendEvent(v, &move);
    }
    QTest::mouseRelease(v, aButton, {}, v->CellPoint(1, aTo));
  }
  TUserNeeds Needs;  // before the dialog, which gives it back when it closes
  std::unique_ptr<TDomesticUseForm> Dlg;
  QString Told;
};

// Over needs, the caption names the daily use of their variant (these needs have none to name); OK leaves the
// uses marked as defined.
TEST_F(DomesticUseFormTest, TheCaptionNamesTheVariantsDailyUseAndOkMarksTheUsesDefined) {
  Needs.HouseHoldUses = std::make_unique<THouseHoldUses>();
  THouseAppliances& year = *Needs.HouseHoldUses->HouseAppls[1];
  year.NApp[1] = 1;  // a lamp at noon: a day that may be closed on
  year.AppPower[1] = 10;
  year.NValPerHour[1] = 1;
  year.HoursDefined[1] = {0, 1 << 12, 0, 0, 0};
  Needs.HouseHoldUses->SetModifBit(kHouseUsesNotDefinedBit);
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_EQ(Dlg->windowTitle(), UiText("DailyUseOfEnergy") + QStringLiteral(", ") + UiText("Variant") + QStringLiteral(" \""));
  // Saving a model accepts the day as OK does: the uses are defined from then on.
  int saved = 0;
  Dlg->SaveModel = [&saved](TUserNeeds&) { return ++saved, 13; };
  Click(Dlg->SaveButton());
  ASSERT_EQ(saved, 1) << Told.toStdString();
  EXPECT_FALSE(Needs.HouseHoldUses->GetModifBit(kHouseUsesNotDefinedBit));
  Needs.HouseHoldUses->SetModifBit(kHouseUsesNotDefinedBit);
  Click(Dlg->OkButton());
  ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
  EXPECT_FALSE(Needs.HouseHoldUses->GetModifBit(kHouseUsesNotDefinedBit));
}

TEST_F(DomesticUseFormTest, TheArrowKeysWalkTheTable) {
  ASSERT_NO_FATAL_FAILURE(Show());
  // Rows 1, 7 and 8 defined, so that their names, powers and hours take the focus.
  Type(Dlg->CountEdit(1), QStringLiteral("1"));
  Type(Dlg->CountEdit(7), QStringLiteral("1"));
  Type(Dlg->CountEdit(8), QStringLiteral("1"));
  struct TCase {
    QLineEdit* From;
    Qt::Key Key;
    QLineEdit* To;
  };
  const std::vector<TCase> cases = {
      {Dlg->CountEdit(1), Qt::Key_Down, Dlg->CountEdit(2)},  {Dlg->CountEdit(2), Qt::Key_Up, Dlg->CountEdit(1)},
      {Dlg->CountEdit(1), Qt::Key_Right, Dlg->NameEdit(1)},  {Dlg->NameEdit(1), Qt::Key_Right, Dlg->PowerEdit(1)},
      {Dlg->PowerEdit(1), Qt::Key_Right, Dlg->HoursEdit(1)}, {Dlg->HoursEdit(1), Qt::Key_Left, Dlg->PowerEdit(1)},
      {Dlg->PowerEdit(7), Qt::Key_Down, Dlg->PowerEdit(8)},  {Dlg->CountEdit(8), Qt::Key_Up, Dlg->CountEdit(7)},
      {Dlg->PowerEdit(8), Qt::Key_Down, Dlg->StandbyEdit()}, {Dlg->StandbyEdit(), Qt::Key_Up, Dlg->PowerEdit(8)},
      {Dlg->HoursEdit(1), Qt::Key_Right, Dlg->HoursEdit(1)},  // the last column
      {Dlg->CountEdit(2), Qt::Key_Right, Dlg->CountEdit(2)},  // row 2 undefined: its name takes no focus
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].From->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cases[i].From->hasFocus(); })) << i;
    QTest::keyClick(cases[i].From, cases[i].Key);
    EXPECT_TRUE(cases[i].To->hasFocus()) << i;
  }
}

// Every appliance channel defined, the reserve one (8) too: the table shows seven rows and scrolls to the eighth
// from the keyboard; the value typed there is the eighth channel's, counted in the day and kept by OK; Cancel gives
// the household back. The dials' page shows seven dials and its bar the eighth.
TEST_F(DomesticUseFormTest, TheRowsBeyondSevenScrollIntoSightAndKeepTheirValues) {
  Needs.HouseHoldUses = std::make_unique<THouseHoldUses>();
  THouseAppliances& year = *Needs.HouseHoldUses->HouseAppls[1];
  for (size_t c = 1; c <= 8; ++c) {
    year.NApp[c] = 1;
    year.AppPower[c] = 10.0 * static_cast<double>(c);  // 10 W to 80 W
    year.NValPerHour[c] = 1;
    year.HoursDefined[c] = {0, 1 << 12, 0, 0, 0};  // one hour, at noon
  }
  year.AppPower[kChannelStandBy] = 0;
  THouseHoldUses atOpen;
  atOpen.CopyInst(Needs.HouseHoldUses.get());
  // Whether all of a control lies in the rows' window.
  const auto inSight = [this](const QWidget* aWidget) {
    const QWidget* port = Dlg->RowsArea()->viewport();
    return port->rect().contains(QRect(aWidget->mapTo(port, QPoint(0, 0)), aWidget->size()));
  };
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_TRUE(Dlg->RowsArea()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(inSight(Dlg->PowerEdit(1)));
    EXPECT_TRUE(inSight(Dlg->PowerEdit(7)));
    EXPECT_FALSE(inSight(Dlg->PowerEdit(8)));
    EXPECT_EQ(Dlg->EnergyLabel(8)->text(), QStringLiteral("80"));
    // The rows that scroll keep the columns of the stand-by row under them.
    const auto left = [this](const QWidget* aWidget) { return aWidget->mapTo(Dlg.get(), QPoint(0, 0)).x(); };
    EXPECT_EQ(left(Dlg->PowerEdit(1)), left(Dlg->StandbyEdit()));
    EXPECT_EQ(left(Dlg->EnergyLabel(1)), left(Dlg->StandbyEnergyLabel()));
    // Down from the seventh power: the eighth row scrolls into sight, the first out.
    Dlg->PowerEdit(7)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dlg->PowerEdit(7)->hasFocus(); }));
    QTest::keyClick(Dlg->PowerEdit(7), Qt::Key_Down);
    ASSERT_TRUE(Dlg->PowerEdit(8)->hasFocus());
    EXPECT_TRUE(inSight(Dlg->PowerEdit(8)));
    EXPECT_FALSE(inSight(Dlg->PowerEdit(1)));
    QTest::keyClick(Dlg->PowerEdit(8), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Dlg->PowerEdit(8), QStringLiteral("75"));
    QTest::keyClick(Dlg->PowerEdit(8), Qt::Key_Tab);
    // One hour each: 10 + 20 + ... + 70 = 280 Wh and the reserve's 75 Wh, no stand-by.
    EXPECT_NEAR(Dlg->Shown().AppPower[8], 75, 1e-12);
    EXPECT_EQ(Dlg->EnergyLabel(8)->text(), QStringLiteral("75"));
    EXPECT_EQ(Dlg->DayTotalLabel()->text(), QStringLiteral("355"));

    // Seven dials in sight, in the order of their rows; a step of the bar, from the keyboard, moves them by one.
    Dlg->Pages()->setCurrentWidget(Dlg->DialsPage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dlg->MoreDialsGroup()->isVisible(); }));
    EXPECT_EQ(Dlg->MoreDialsBar()->maximum(), 1);
    EXPECT_EQ(Dlg->DialPlace(1), 1);
    EXPECT_EQ(Dlg->DialPlace(7), 7);
    EXPECT_EQ(Dlg->DialPlace(8), 0);
    Dlg->MoreDialsBar()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dlg->MoreDialsBar()->hasFocus(); }));
    QTest::keyClick(Dlg->MoreDialsBar(), Qt::Key_PageDown);
    EXPECT_EQ(Dlg->DialPlace(1), 0);
    EXPECT_EQ(Dlg->DialPlace(2), 1);
    EXPECT_EQ(Dlg->DialPlace(8), 7);
    EXPECT_TRUE(Dlg->DialView(8)->isVisible());
    Dlg->Pages()->setCurrentWidget(Dlg->Pages()->widget(0));

    Click(ok ? Dlg->OkButton() : Dlg->CancelButton());
    ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
    const THouseAppliances& kept = *Needs.HouseHoldUses->HouseAppls[1];
    if (ok) {
      EXPECT_NEAR(kept.AppPower[8], 75, 1e-12);
      for (size_t c = 1; c <= 7; ++c) EXPECT_NEAR(kept.AppPower[c], 10.0 * static_cast<double>(c), 1e-12) << c;
      EXPECT_TRUE(Dlg->Changed());
      Needs.HouseHoldUses->CopyInst(&atOpen);  // the Cancel round starts from the same household
    } else {
      EXPECT_EQ(Needs.HouseHoldUses->IsEqual(&atOpen), 0u);
      EXPECT_NEAR(kept.AppPower[8], 80, 1e-12);
    }
  }
}

TEST_F(DomesticUseFormTest, TheMonthAndTheFridgeFollowTheirLaws) {
  // 1000 Wh a day over 30 days used 5 days a week: 21.4 kWh; every day: 30.0 kWh.
  EXPECT_NEAR(ApplianceMonthTotal(1000, 5), 1000.0 * 30 * 5 / 7 / 1000, 1e-12);
  EXPECT_NEAR(ApplianceMonthTotal(1000, 7), 30.0, 1e-12);
  // 1.2 kWh a day over 24 h is 50 W; over no hours the power stays what it was (no division by zero).
  EXPECT_NEAR(FridgePowerW(1.2, 24, 0), 50, 1e-12);
  EXPECT_NEAR(FridgePowerW(1.2, 0, 37), 37, 1e-12);
}

TEST_F(DomesticUseFormTest, TwoFridgesAndTheStandbyMakeTheDay) {
  ASSERT_NO_FATAL_FAILURE(Show());
  // A new household's stand-by of 1 W counts from the opening, before any edit: 24 Wh a day.
  ASSERT_EQ(Dlg->StandbyEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(Dlg->StandbyEnergyLabel()->text(), QStringLiteral("24"));
  EXPECT_EQ(Dlg->DayTotalLabel()->text(), QStringLiteral("24"));
  // The fridge row draws all 24 hours by default: 1.2 kWh a day is 50 W each, two make 2400 Wh.
  Type(Dlg->CountEdit(4), QStringLiteral("2"));
  Type(Dlg->PowerEdit(4), QStringLiteral("1.2"));
  EXPECT_NEAR(Dlg->Shown().AppPower[4], 50, 1e-9);
  EXPECT_EQ(Dlg->EnergyLabel(4)->text(), QStringLiteral("2400"));
  // A stand-by of 5 W runs 24 h: 120 Wh whatever its dial.
  Type(Dlg->StandbyEdit(), QStringLiteral("5"));
  EXPECT_EQ(Dlg->StandbyEnergyLabel()->text(), QStringLiteral("120"));
  EXPECT_EQ(Dlg->DayTotalLabel()->text(), QStringLiteral("2520"));
  // Used 5 days a week: 2520 x 30 x 5 / 7000 = 54.0 kWh a month.
  Click(Dlg->WeekUseBox());
  Type(Dlg->WorkingDaysEdit(), QStringLiteral("5"));
  EXPECT_EQ(Dlg->Shown().NWorkingDays, 5);
  EXPECT_EQ(Dlg->MonthTotalLabel()->text(), QStringLiteral("54.0"));
  // Each figure has its unit beside it; a row out of use greys its energy's unit with its value.
  EXPECT_EQ(Dlg->EnergyUnitLabel(4)->text(), ComponentUnit(uiWh));
  EXPECT_EQ(Dlg->StandbyEnergyUnitLabel()->text(), ComponentUnit(uiWh));
  EXPECT_EQ(Dlg->DayTotalUnitLabel()->text(), ComponentUnit(uiWh_d));
  EXPECT_EQ(Dlg->MonthTotalUnitLabel()->text(), ComponentUnit(uikWh_m));
  EXPECT_TRUE(Dlg->EnergyUnitLabel(4)->isEnabled());
  Type(Dlg->CountEdit(4), QStringLiteral("0"));
  EXPECT_FALSE(Dlg->EnergyUnitLabel(4)->isEnabled());
  EXPECT_FALSE(Dlg->EnergyLabel(4)->isEnabled());
  Type(Dlg->CountEdit(4), QStringLiteral("2"));
  // The fridge's hours typed as 0: its power stays 50 W.
  Type(Dlg->HoursEdit(4), QStringLiteral("0"));
  EXPECT_NEAR(Dlg->Shown().AppPower[4], 50, 1e-9);
  // OK keeps the day in the household and flags the needs.
  Type(Dlg->HoursEdit(4), QStringLiteral("24"));
  Click(Dlg->OkButton());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_EQ(Needs.HouseHoldUses->HouseAppls[1]->NApp[4], 2);
  EXPECT_NEAR(Needs.HouseHoldUses->HouseAppls[1]->AppPower[4], 50, 1e-9);
  EXPECT_TRUE(Dlg->Changed());
  EXPECT_TRUE(Needs.NeedsSaving());
}

// The counts and the days of use step by their arrows: a fridge more adds its day, no count goes below none,
// the days stop at a week, and their arrows wait for the week's use to be ticked.
TEST_F(DomesticUseFormTest, TheCountsAndTheDaysOfUseStepByTheirArrows) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Type(Dlg->CountEdit(4), QStringLiteral("2"));
  Type(Dlg->PowerEdit(4), QStringLiteral("1.2"));
  ASSERT_EQ(Dlg->EnergyLabel(4)->text(), QStringLiteral("2400"));
  Click(Dlg->CountUpButton(4));
  EXPECT_EQ(Dlg->Shown().NApp[4], 3);
  EXPECT_EQ(Dlg->CountEdit(4)->text(), QStringLiteral("3"));
  EXPECT_EQ(Dlg->EnergyLabel(4)->text(), QStringLiteral("3600"));
  Click(Dlg->CountDownButton(4));
  EXPECT_EQ(Dlg->Shown().NApp[4], 2);
  // No count below none.
  Type(Dlg->CountEdit(4), QStringLiteral("0"));
  Click(Dlg->CountDownButton(4));
  EXPECT_EQ(Dlg->Shown().NApp[4], 0);
  EXPECT_EQ(Dlg->CountEdit(4)->text(), QStringLiteral("0"));
  EXPECT_FALSE(Dlg->WorkingDaysUpButton()->isEnabled());
  Click(Dlg->WeekUseBox());
  ASSERT_TRUE(Dlg->WorkingDaysUpButton()->isEnabled());
  Type(Dlg->WorkingDaysEdit(), QStringLiteral("6"));
  Click(Dlg->WorkingDaysUpButton());
  EXPECT_EQ(Dlg->Shown().NWorkingDays, 7);
  Click(Dlg->WorkingDaysUpButton());
  EXPECT_EQ(Dlg->Shown().NWorkingDays, 7);
  EXPECT_EQ(Dlg->WorkingDaysEdit()->text(), QStringLiteral("7"));
}

// The figures the table computes grow as the user types (six lamps of 100 kW for 10 hours: 6 000 000 Wh a day):
// the window keeps its size and its place, also where it opened as small as its content allows (a small screen's).
TEST_F(DomesticUseFormTest, TheWindowKeepsItsSizeAndPlaceAsTheFiguresGrow) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Dlg->resize(Dlg->minimumSizeHint());
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QRect opened = Dlg->geometry();
  Type(Dlg->CountEdit(1), QStringLiteral("6"));
  Type(Dlg->PowerEdit(1), QStringLiteral("100000"));
  Type(Dlg->HoursEdit(1), QStringLiteral("10"));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_EQ(Dlg->EnergyLabel(1)->text(), QStringLiteral("6000000"));
  EXPECT_EQ(Dlg->geometry(), opened) << Dlg->width() << " x " << Dlg->height() << " at (" << Dlg->x() << ", " << Dlg->y()
                                     << "), opened " << opened.width() << " x " << opened.height();
  for (QLabel* l : {Dlg->EnergyLabel(1), Dlg->DayTotalLabel(), Dlg->MonthTotalLabel()})
    EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
}

TEST_F(DomesticUseFormTest, TheHoursCarryTheirUnitWhileTheRowIsInUse) {
  ASSERT_NO_FATAL_FAILURE(Show());
  const auto unit = [this](int aRow) { return Dlg->findChild<QLabel*>(QStringLiteral("NHour%1ULabel").arg(aRow)); };
  ASSERT_NE(unit(2), nullptr);
  EXPECT_EQ(unit(2)->text(), QStringLiteral("h/day"));
  EXPECT_EQ(unit(4)->text(), QString());  // the fridges' energy is per day already
  Type(Dlg->CountEdit(2), QStringLiteral("0"));
  EXPECT_FALSE(unit(2)->isEnabled());
  EXPECT_FALSE(Dlg->HoursEdit(2)->isEnabled());
  Type(Dlg->CountEdit(2), QStringLiteral("3"));
  EXPECT_TRUE(unit(2)->isEnabled());
  Type(Dlg->CountEdit(4), QStringLiteral("0"));
  EXPECT_TRUE(unit(4)->isEnabled());  // the fridge row keeps its hours open
}

// OK on the dials' page goes back to the table and keeps the dialog open; "Other profile" closes from there too
// (after the same checks), and the household uses edited are flagged as changed. A stroke's end lets go of the
// dial that sent it.
TEST_F(DomesticUseFormTest, OtherProfileClosesFromTheDialsPageWhereOkGoesBackToTheTable) {
  Needs.HouseHoldUses = std::make_unique<THouseHoldUses>();
  THouseAppliances& year = *Needs.HouseHoldUses->HouseAppls[1];
  year.NApp[1] = 1;  // a lamp at noon: a day that may be closed on
  year.AppPower[1] = 10;
  year.NValPerHour[1] = 1;
  year.HoursDefined[1] = {0, 1 << 12, 0, 0, 0};
  Needs.HouseHoldUses->SetObjectLoaded();
  ASSERT_FALSE(Needs.HouseHoldUses->NeedsSaving());
  ASSERT_NO_FATAL_FAILURE(Show());
  Type(Dlg->PowerEdit(1), QStringLiteral("12"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(Dlg->Pages(), Dlg->Pages()->indexOf(Dlg->DialsPage())));
  QTRY_VERIFY(Dlg->DialView(1)->isVisible());
  Stroke(1, Qt::LeftButton, 13, 13);  // a second hour: the typed hours follow
  EXPECT_EQ(Dlg->TransferController().ActualSender(), nullptr);
  Click(Dlg->OkButton());
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_NE(Dlg->Pages()->currentWidget(), Dlg->DialsPage());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(Dlg->Pages(), Dlg->Pages()->indexOf(Dlg->DialsPage())));
  Told.clear();
  Click(Dlg->ProfileButton());
  ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
  EXPECT_EQ(Dlg->result(), kDomesticUseOtherProfile);
  EXPECT_TRUE(Needs.HouseHoldUses->NeedsSaving());
  EXPECT_NEAR(Needs.HouseHoldUses->HouseAppls[1]->AppPower[1], 12, 1e-12);
}

TEST_F(DomesticUseFormTest, ADayThatLacksAPowerOrADrawingKeepsTheDialogOpen) {
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_EQ(Dlg->Check().ErrCode, efUHA_NoApplianceDef);  // nothing defined yet
  EXPECT_FALSE(Dlg->SaveButton()->isEnabled());
  // Lamps without a power: refused (1057).
  Type(Dlg->CountEdit(1), QStringLiteral("3"));
  EXPECT_EQ(Dlg->Check().ErrCode, efUHA_AppPower_NotDef);
  EXPECT_FALSE(Dlg->StateLabel(1)->text().isEmpty());
  Told.clear();
  Click(Dlg->OkButton());
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_FALSE(Told.isEmpty());
  // A power but no hour drawn (1058); 5 h typed and 4 hours drawn on the dial: to adjust (1059), refused too.
  Type(Dlg->PowerEdit(1), QStringLiteral("10"));
  EXPECT_EQ(Dlg->Check().ErrCode, efUHA_DistribHor_NotDef);
  Type(Dlg->HoursEdit(1), QStringLiteral("5"));
  Dlg->Pages()->setCurrentWidget(Dlg->DialsPage());
  QTRY_VERIFY(Dlg->DialView(1)->isVisible());
  Dlg->DialView(1)->Redraw();
  // The lamps have one ring; 18 h to 21 h drawn with the left button, and typed hours follow the drawing.
  Dlg->Shown().NValPerHour[1] = 1;
  Dlg->DialView(1)->Dial().NValPerHour = 1;
  Dlg->DialView(1)->Redraw();
  Stroke(1, Qt::LeftButton, 18, 21);
  EXPECT_NEAR(Dlg->Shown().NHeDayCan(1, 0, 23), 4, 1e-12);
  EXPECT_NEAR(Dlg->Shown().NHeDay[1], 4, 1e-12);
  EXPECT_TRUE(Dlg->Check().IsEmpty()) << Dlg->Check().ErrCode;
  // The right button clears 21 h: 3 hours.
  Stroke(1, Qt::RightButton, 21, 21);
  EXPECT_NEAR(Dlg->Shown().NHeDay[1], 3, 1e-12);
  // Typed 5 h against 3 h drawn: to adjust, and OK is refused; the energy takes the typed hours (5 x 3 x 10 W).
  Dlg->Pages()->setCurrentWidget(Dlg->Pages()->widget(0));
  Type(Dlg->HoursEdit(1), QStringLiteral("5"));
  EXPECT_EQ(Dlg->Check().ErrCode, ewUHA_DistribHor_Adjust);
  EXPECT_EQ(Dlg->EnergyLabel(1)->text(), QStringLiteral("150"));
  EXPECT_TRUE(Dlg->SaveButton()->isEnabled());
  Told.clear();
  Click(Dlg->OkButton());
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_FALSE(Told.isEmpty());
  Type(Dlg->HoursEdit(1), QStringLiteral("3"));
  Click(Dlg->OkButton());
  EXPECT_EQ(Dlg->result(), mrOk);
}

// Drawing on the dials as a user does, one click after the other: the first click changes the message under the
// pages, and the dials stay where they were (the next click hits the hour aimed at); a drawing on the lamps' dial
// leaves the TV's typed hours as they were.
TEST_F(DomesticUseFormTest, TheDialsStayInPlaceAndADrawingTouchesItsOwnRowOnly) {
  ASSERT_NO_FATAL_FAILURE(Show());
  for (const auto& [row, count, power] : {std::tuple{1, "3", "10"}, std::tuple{2, "1", "50"}}) {
    Type(Dlg->CountEdit(row), QLatin1String(count));
    Type(Dlg->PowerEdit(row), QLatin1String(power));
  }
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(Dlg->Pages(), Dlg->Pages()->indexOf(Dlg->DialsPage())));
  QTRY_VERIFY(Dlg->DialView(1)->isVisible());
  // The TV drawn for 3 hours on one ring, the lamps not yet: the message says so.
  Dlg->Shown().NValPerHour[2] = 1;
  Dlg->DialView(2)->Dial().NValPerHour = 1;
  Dlg->DialView(2)->Redraw();
  Stroke(2, Qt::LeftButton, 18, 20);
  ASSERT_NEAR(Dlg->Shown().NHeDay[2], 3, 1e-12);
  ASSERT_EQ(Dlg->Check().ErrCode, efUHA_DistribHor_NotDef);
  const QString before = Dlg->findChild<QLabel*>(QStringLiteral("ErrorLabel"))->text();
  const QPoint lamps = Dlg->DialView(1)->mapTo(Dlg.get(), Dlg->DialView(1)->CellPoint(1, 19));
  const QPoint tv = Dlg->DialView(2)->mapTo(Dlg.get(), Dlg->DialView(2)->CellPoint(1, 19));
  Stroke(1, Qt::LeftButton, 18, 18);
  QCoreApplication::processEvents();
  EXPECT_NE(Dlg->findChild<QLabel*>(QStringLiteral("ErrorLabel"))->text(), before);  // the message did change
  EXPECT_EQ(Dlg->DialView(1)->mapTo(Dlg.get(), Dlg->DialView(1)->CellPoint(1, 19)), lamps);
  EXPECT_EQ(Dlg->DialView(2)->mapTo(Dlg.get(), Dlg->DialView(2)->CellPoint(1, 19)), tv);
  Stroke(1, Qt::LeftButton, 19, 20);
  EXPECT_NEAR(Dlg->Shown().NHeDayCan(1, 0, 23) * Dlg->Shown().NValPerHour[1], 3, 1e-9);
  EXPECT_NEAR(Dlg->Shown().NHeDay[2], 3, 1e-12);
  EXPECT_EQ(Dlg->HoursEdit(2)->text().toDouble(), 3.0) << Dlg->HoursEdit(2)->text().toStdString();
}

// The dials' page shows the day they draw, hour by hour, and chooses the period shown without going back to the
// table: the chart follows a stroke, and a season chosen there is the one both pages show.
TEST_F(DomesticUseFormTest, TheDialsPageChartsTheDayAndChoosesThePeriod) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(Dlg->KindButton(umSeasonal));
  Type(Dlg->CountEdit(1), QStringLiteral("3"));
  Type(Dlg->PowerEdit(1), QStringLiteral("10"));
  Type(Dlg->StandbyEdit(), QStringLiteral("4"));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ClickTab(Dlg->Pages(), Dlg->Pages()->indexOf(Dlg->DialsPage())));
  QTRY_VERIFY(Dlg->DialView(1)->isVisible());
  EXPECT_TRUE(Dlg->DialsPeriodGroup()->isVisible());
  Dlg->Shown().NValPerHour[1] = 1;
  Dlg->DialView(1)->Dial().NValPerHour = 1;
  Stroke(1, Qt::LeftButton, 19, 21);
  const auto hour = [this](int aHour) { return Dlg->DailyPlot().Content.Channels.at(0).Points.at(static_cast<size_t>(aHour)).Y; };
  ASSERT_EQ(Dlg->DailyPlot().Content.Channels.at(0).Points.size(), 24u);
  EXPECT_NEAR(hour(18), 4, 1e-9);       // the stand-by alone
  EXPECT_NEAR(hour(20), 3 * 10 + 4, 1e-9);  // three lamps lit and the stand-by
  EXPECT_EQ(Dlg->DailyPlot().Content.TitleLines.at(0), T("HourlyDistribution", toCapital));
  // The next season, chosen on this page by its button, keeps summer's lamps and shows its own day; the table's
  // page shows the same season chosen.
  ASSERT_TRUE(Dlg->SeasonButton(2, true)->isVisible());
  EXPECT_TRUE(Dlg->SeasonButton(1, true)->isChecked());
  EXPECT_FALSE(Dlg->DialsPeriodCombo()->isVisible());  // the month box is for the months
  Click(Dlg->SeasonButton(2, true));
  EXPECT_TRUE(Dlg->SeasonButton(2, false)->isChecked());
  EXPECT_FALSE(Dlg->SeasonButton(1, false)->isChecked());
  EXPECT_EQ(Dlg->PeriodCombo()->currentIndex(), 1);
  EXPECT_EQ(Dlg->Shown().NApp[1], 0);
  EXPECT_EQ(Needs.HouseHoldUses->HouseAppls[1]->NApp[1], 3);
  EXPECT_NEAR(hour(20), 1, 1e-9);  // autumn holds nothing yet but a new day's stand-by of 1 W
}

TEST_F(DomesticUseFormTest, CancelGivesTheHouseholdBackAfterEditsPeriodsAndALoad) {
  std::unique_ptr<TUserNeeds> model = std::make_unique<TUserNeeds>();
  ASSERT_EQ(model->ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Needs/Demo_Household.LOD"), 0);
  Needs.HouseHoldUses = std::make_unique<THouseHoldUses>();
  Needs.HouseHoldUses->HouseAppls[1]->NApp[2] = 1;
  Needs.HouseHoldUses->HouseAppls[1]->AppPower[2] = 40;
  THouseHoldUses atOpen;
  atOpen.CopyInst(Needs.HouseHoldUses.get());
  for (int way = 0; way < 2; ++way) {
    ASSERT_NO_FATAL_FAILURE(Show());
    Type(Dlg->PowerEdit(2), QStringLiteral("80"));
    Dlg->ChooseModel = [&model](std::unique_ptr<TObjPV>& bObj) {
      auto copy = std::make_unique<TUserNeeds>();
      copy->CopyInst(*model);
      bObj = std::move(copy);
      return static_cast<int>(mrOk);
    };
    Needs.HouseHoldUses->SetObjectLoaded();
    Click(Dlg->LoadButton());
    ASSERT_NEAR(Needs.HouseHoldUses->HouseAppls[1]->NApp[1], model->HouseHoldUses->HouseAppls[1]->NApp[1], 0);
    EXPECT_TRUE(Needs.HouseHoldUses->NeedsSaving());  // a model loaded is a change
    Click(Dlg->KindButton(umSeasonal));
    ASSERT_EQ(Needs.HouseHoldUses->UsesModul, umSeasonal);
    if (way == 0) Click(Dlg->CancelButton());
    if (way == 1) QTest::keyClick(Dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(Dlg->result(), mrCancel);
    EXPECT_EQ(Needs.HouseHoldUses->IsEqual(&atOpen), 0u) << way;
    EXPECT_EQ(Needs.HouseHoldUses->UsesModul, umYearly) << way;
  }
  // A model of another kind is refused and changes nothing.
  ASSERT_NO_FATAL_FAILURE(Show());
  Told.clear();
  Dlg->ChooseModel = [](std::unique_ptr<TObjPV>& bObj) {
    auto water = std::make_unique<TUserNeeds>();
    water->LoadType = ltWaterNeeds;
    bObj = std::move(water);
    return static_cast<int>(mrOk);
  };
  Click(Dlg->LoadButton());
  EXPECT_FALSE(Told.isEmpty());
  EXPECT_NEAR(Dlg->Shown().AppPower[2], 40, 1e-12);
}

TEST_F(DomesticUseFormTest, EachSeasonKeepsItsOwnDay) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(Dlg->KindButton(umSeasonal));
  ASSERT_EQ(Dlg->PeriodCombo()->count(), 4);
  // Summer: 2 TVs of 60 W for 3 h drawn by default? None drawn: draw them through the model's default masks.
  Type(Dlg->CountEdit(4), QStringLiteral("1"));
  Type(Dlg->PowerEdit(4), QStringLiteral("0.96"));  // 40 W over 24 h
  // Winter, chosen by its button, shows its own day (nothing yet); summer kept its fridge.
  ASSERT_TRUE(Dlg->SeasonButton(3, false)->isVisible());
  EXPECT_EQ(Dlg->SeasonButton(3, false)->text(), UiText("Winter", toCapital));
  EXPECT_FALSE(Dlg->PeriodCombo()->isVisible());
  Click(Dlg->SeasonButton(3, false));
  EXPECT_TRUE(Dlg->SeasonButton(3, false)->isChecked());
  EXPECT_EQ(Dlg->Shown().NApp[4], 0);
  EXPECT_EQ(Needs.HouseHoldUses->HouseAppls[1]->NApp[4], 1);
  EXPECT_NEAR(Needs.HouseHoldUses->HouseAppls[1]->AppPower[4], 40, 1e-9);
}

TEST_F(DomesticUseFormTest, TheDayShownIsCopiedIntoTheMonthsChosen) {
  ASSERT_NO_FATAL_FAILURE(Show());
  Click(Dlg->KindButton(umMonthly));
  ASSERT_EQ(Dlg->PeriodCombo()->count(), 12);
  EXPECT_TRUE(Dlg->PeriodCombo()->isVisible());  // the months in the box, no season buttons
  EXPECT_FALSE(Dlg->SeasonButton(1, false)->isVisible());
  Type(Dlg->CountEdit(4), QStringLiteral("1"));
  Type(Dlg->PowerEdit(4), QStringLiteral("0.96"));  // January's fridge: 40 W
  // The real copy dialog: January into March and itself (which stays as it is).
  Dlg->RunCopy = [](TDomesticUseCopyForm& copy) {
    copy.show();
    if (!QTest::qWaitFor([&copy] { return copy.FormReady(); })) return static_cast<int>(mrNone);
    EXPECT_EQ(copy.windowTitle(), UiText("CopyingValuesInOtherMonths", toCapital));
    EXPECT_EQ(copy.DestinationList()->count(), 12);  // the twelve months
    EXPECT_EQ(copy.SourceCombo()->currentIndex(), 0);
    copy.DestinationList()->item(0)->setSelected(true);
    copy.DestinationList()->item(2)->setSelected(true);
    QTest::mouseClick(copy.CopyButton(), Qt::LeftButton);
    return copy.result();
  };
  Click(Dlg->CopyValuesButton());
  const THouseHoldUses& uses = *Needs.HouseHoldUses;
  EXPECT_EQ(uses.HouseAppls[1]->NApp[4], 1);
  EXPECT_NEAR(uses.HouseAppls[1]->AppPower[4], 40, 1e-9);
  EXPECT_EQ(uses.HouseAppls[3]->NApp[4], 1);
  EXPECT_NEAR(uses.HouseAppls[3]->AppPower[4], 40, 1e-9);
  EXPECT_EQ(uses.HouseAppls[2]->NApp[4], 0);  // February not chosen
  EXPECT_TRUE(uses.NeedsSaving());
}

// The stand-alone pre-sizing opens the dialog on its own household uses (mode 1), without user needs: its site's
// hemisphere names the seasons and sends each month to its season; OK leaves the day in those uses, Cancel gives
// them back as they were, also a weekly kind the dialog does not offer.
TEST_F(DomesticUseFormTest, ThePreSizingEditsItsOwnHouseholdUses) {
  TDimensIsole presizing;
  presizing.Site.Latitude = -0.59;  // about 34 degrees south
  THouseHoldUses& uses = *presizing.HouseHoldUses();
  uses.UsesModul = umWeekly;
  THouseHoldUses atOpen;
  atOpen.CopyInst(&uses);
  for (const bool ok : {false, true}) {
    Dlg = std::make_unique<TDomesticUseForm>(nullptr);
    Dlg->Tell = [this](const QString&, const QString& aText) { Told = aText; };
    Dlg->PreparePreSizing(presizing);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    EXPECT_FALSE(Dlg->ProfileButton()->isVisible());  // no other kind of needs to go to
    EXPECT_TRUE(Dlg->windowTitle().startsWith(UiText("StandAloneSystemPresizing"))) << Dlg->windowTitle().toStdString();
    Click(Dlg->KindButton(umSeasonal));
    ASSERT_EQ(Dlg->PeriodCombo()->count(), 4);
    EXPECT_EQ(Dlg->PeriodCombo()->itemText(0), UiText("Summer_Dec_Feb"));
    // Summer's fridge, 0.96 kWh a day: 40 W. By months, December to February take the southern summer's day.
    Type(Dlg->CountEdit(4), QStringLiteral("1"));
    Type(Dlg->PowerEdit(4), QStringLiteral("0.96"));
    Click(Dlg->KindButton(umMonthly));
    ASSERT_EQ(uses.UsesModul, umMonthly);
    for (const int m : {12, 1, 2}) EXPECT_NEAR(uses.HouseAppls[static_cast<size_t>(m)]->AppPower[4], 40, 1e-9) << m;
    for (const int m : {6, 7, 8}) EXPECT_EQ(uses.HouseAppls[static_cast<size_t>(m)]->NApp[4], 0) << m;
    Told.clear();
    Click(ok ? Dlg->OkButton() : Dlg->CancelButton());
    ASSERT_FALSE(Dlg->isVisible()) << Told.toStdString();
    EXPECT_EQ(presizing.HouseHoldUses(), &uses);  // still the pre-sizing's own
    if (ok) {
      EXPECT_EQ(Dlg->result(), mrOk);
      EXPECT_TRUE(Dlg->Changed());
      EXPECT_EQ(uses.UsesModul, umMonthly);
      EXPECT_EQ(uses.HouseAppls[1]->NApp[4], 1);
    } else {
      EXPECT_EQ(uses.IsEqual(&atOpen), 0u);
      EXPECT_EQ(uses.UsesModul, umWeekly);
    }
  }
  // Nothing to edit (neither needs nor household uses): refused at once, no window.
  TDomesticUseForm none(nullptr);
  EXPECT_EQ(none.Execute(1, nullptr, nullptr), static_cast<int>(mrCancel));
  EXPECT_FALSE(none.isVisible());
}

// The dialog opens over its parent window: on its corner in the pre-sizing, one caption height in from it over the
// needs.
TEST_F(DomesticUseFormTest, ItOpensOverItsParentWindow) {
  struct TPrefsBack {
    QString Path = UIPrefsPath();
    TPrefsBack() { SetUIPrefsPath({}); }  // no place kept from an earlier opening
    ~TPrefsBack() { SetUIPrefsPath(Path); }
  } prefsBack;
  QWidget parent;
  parent.resize(700, 500);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  ASSERT_NE(parent.screen(), nullptr);
  const QRect area = parent.screen()->availableVirtualGeometry();
  const int caption = parent.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  ASSERT_GT(caption, 0);
  TDimensIsole presizing;
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    parent.move(area.topLeft() + QPoint(40, 30));
    Dlg = std::make_unique<TDomesticUseForm>(&parent);
    if (mode == 1)
      Dlg->PreparePreSizing(presizing);
    else
      Dlg->Prepare(2, nullptr, &Needs);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
    const int offset = mode == 1 ? 0 : caption;
    EXPECT_EQ(Dlg->frameGeometry().topLeft(), parent.frameGeometry().topLeft() + QPoint(offset, offset));
    Dlg->reject();
    Dlg.reset();  // before its parent
  }
}

// The help on the dialog and on the appliances open their topics.
TEST_F(DomesticUseFormTest, TheHelpButtonsOpenTheirTopics) {
  ASSERT_NO_FATAL_FAILURE(Show());
  QString told;
  Dlg->TellHelp = [&told](const QString& aText) { told = aText; };
  const struct {
    QAbstractButton* Button;
    int Topic;
  } cases[] = {{Dlg->HelpGeneralButton(), 47}, {Dlg->AppliancesHelpButton(), 662}};
  for (const auto& k : cases) {
    ASSERT_TRUE(k.Button->isVisible()) << k.Topic;
    told.clear();
    QTest::mouseClick(k.Button, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QString::number(k.Topic) + QStringLiteral(".html"))) << told.toStdString();
  }
  EXPECT_EQ(Dlg->AppliancesHelpButton()->text(), UiText("AppliancesInfo", toCapital));
}

}  // namespace
}  // namespace tarvik::ui
