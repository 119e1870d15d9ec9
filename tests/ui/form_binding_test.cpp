// A dialog of the base class with bound edits, driven as a user does: typing, leaving, pausing, clicking.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/control_helpers.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/typed_bindings.h"
#include "util/core/global_vars.h"
#include "util/text/dates.h"
#include "ui_test_app.h"
#include "shading/shading_log_capture.h"

namespace tarvik::ui {
namespace {

// The model the dialog edits.
struct TBindingModel {
  double Ratio = 0.123456;  // shown as a percentage
  double Step = 10.0;
  std::string Name = "roof";
};

class TBindingDialog : public TFormAnc {
 public:
  TBindingDialog(TBindingModel& aModel) : TFormAnc(nullptr, QStringLiteral("BindingDialog")), fModel(aModel) {
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    auto* first = new QWidget(Tabs);
    auto* firstLayout = new QHBoxLayout(first);
    Ratio = new QLineEdit(first);
    StepEdit = new QLineEdit(first);
    Up = new QToolButton(first);
    Down = new QToolButton(first);
    firstLayout->addWidget(Ratio);
    firstLayout->addWidget(StepEdit);
    firstLayout->addWidget(Up);
    firstLayout->addWidget(Down);
    auto* second = new QWidget(Tabs);
    auto* secondLayout = new QHBoxLayout(second);
    Name = new QLineEdit(second);
    secondLayout->addWidget(Name);
    Tabs->addTab(first, QStringLiteral("first"));
    Tabs->addTab(second, QStringLiteral("second"));
    layout->addWidget(Tabs);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(Ok);
    layout->addWidget(Cancel);
    connect(Ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
  }

  QTabWidget* Tabs;
  QLineEdit* Ratio;
  QLineEdit* StepEdit;
  QLineEdit* Name;
  QToolButton* Up;
  QToolButton* Down;
  QPushButton* Ok;
  QPushButton* Cancel;
  int SetterCalls = 0;

 protected:
  void OnExecute() override {
    TTransferController& c = TransferController();
    c.AddRecReal(1, 8, 2, 2.0, 98.0, 100.0, fModel.Ratio, Ratio);
    TTransferControlEdit* step = c.AddRecReal(
        2, 8, 1, 0.0, 50.0, 1.0, [this] { return fModel.Step; },
        [this](double v) {
          ++SetterCalls;
          fModel.Step = v;
        },
        StepEdit);
    c.AttachUpDown(step, Up, Down, 1.0);
    c.AddRecString(3, 20, fModel.Name, Name, tcoNoEmpty);
  }
  void SnapshotModel() override { fAtOpen = fModel; }
  void RevertModel() override { fModel = fAtOpen; }

 private:
  TBindingModel& fModel;
  TBindingModel fAtOpen;
};

class FormBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TBindingDialog>(Model);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  void Retype(QLineEdit* aEdit, const QString& aText) {
    tarvik_testing::RetypeEdit(aEdit, aText);
  }

  TBindingModel Model;
  std::unique_ptr<TBindingDialog> Dlg;
};

TEST_F(FormBindingTest, ShowsTheModelOnceReadyWithoutFiringTheHandlers) {
  EXPECT_EQ(Dlg->Ratio->text(), QStringLiteral("12.35"));
  EXPECT_EQ(Dlg->StepEdit->text(), QStringLiteral("10.0"));
  EXPECT_EQ(Dlg->Name->text(), QStringLiteral("roof"));
  // A value written by the program starts no read-back.
  EXPECT_EQ(Dlg->TransferController().ChangeControl(), nullptr);
  Model.Step = 12;
  Dlg->TransferController().StoreVariables();
  EXPECT_EQ(Dlg->StepEdit->text(), QStringLiteral("12.0"));
  EXPECT_EQ(Dlg->TransferController().ChangeControl(), nullptr);
  EXPECT_EQ(Dlg->SetterCalls, 0);
}

TEST_F(FormBindingTest, LeavingAnEditReadsItBack) {
  Retype(Dlg->Ratio, QStringLiteral("12,5"));
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.123456);  // not yet: the user is still typing
  Dlg->StepEdit->setFocus();
  QTRY_COMPARE(Model.Ratio, 0.125);
  EXPECT_EQ(Dlg->Ratio->text(), QStringLiteral("12.50"));  // shown again in the dialog's format
}

TEST_F(FormBindingTest, AnUnchangedTextKeepsTheValue) {
  Dlg->Ratio->setFocus();
  QTest::keyClick(Dlg->Ratio, Qt::Key_End);
  QTest::keyClick(Dlg->Ratio, Qt::Key_Backspace);
  QTest::keyClicks(Dlg->Ratio, QStringLiteral("5"));  // "12.35" typed again
  Dlg->StepEdit->setFocus();
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.123456);
}

TEST_F(FormBindingTest, ThePauseAfterTypingReadsTheEditBack) {
  TTransferController& c = Dlg->TransferController();
  EXPECT_EQ(c.ChangeTimer().interval(), kChangeTimerMs);
  c.SetChangeInterval(50);
  Retype(Dlg->StepEdit, QStringLiteral("20"));
  EXPECT_EQ(c.ChangeControl(), Dlg->StepEdit);
  EXPECT_EQ(Model.Step, 10.0);
  QTRY_COMPARE(Model.Step, 20.0);
  EXPECT_EQ(c.ChangeControl(), nullptr);
  EXPECT_TRUE(c.HasVariableChanged(2));
  EXPECT_FALSE(c.HasVariableChanged(1));
}

TEST_F(FormBindingTest, ARunOfUpDownClicksIsReadBackOnce) {
  TTransferController& c = Dlg->TransferController();
  c.SetChangeInterval(200);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(Dlg->Up, Qt::LeftButton);
  EXPECT_EQ(Dlg->StepEdit->text(), QStringLiteral("13.0"));
  EXPECT_EQ(Dlg->SetterCalls, 0);
  QTRY_COMPARE(Model.Step, 13.0);
  QTest::qWait(300);
  EXPECT_EQ(Dlg->SetterCalls, 1);
  EXPECT_EQ(c.TimerReadBacks(), 1);
  // The limits hold for the buttons too.
  for (int i = 0; i < 60; ++i) QTest::mouseClick(Dlg->Up, Qt::LeftButton);
  EXPECT_EQ(Dlg->StepEdit->text(), QStringLiteral("50.0"));
}

// An up-down clicked while another edit's pause runs: that edit is read back first, and the step is kept (the
// showing of every value after that read-back must not give the stepped edit its former text back).
TEST_F(FormBindingTest, AnUpDownClickedDuringAnotherEditsPauseKeepsBoth) {
  TTransferController& c = Dlg->TransferController();
  c.SetChangeInterval(200);
  Retype(Dlg->Ratio, QStringLiteral("20"));
  ASSERT_EQ(c.ChangeControl(), Dlg->Ratio);
  QTest::mouseClick(Dlg->Up, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.2);
  EXPECT_EQ(Dlg->StepEdit->text(), QStringLiteral("11.0"));
  QTRY_COMPARE(Model.Step, 11.0);
}

TEST(FormAncUpDownTest, AnInstantUpDownChangesTheValueAtEveryClick) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  auto* layout = new QHBoxLayout(&form);
  auto* edit = new QLineEdit;
  auto* up = new QToolButton;
  auto* down = new QToolButton;
  auto* shown = new QLineEdit;  // depends on the stepped value
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(up), static_cast<QWidget*>(down),
                     static_cast<QWidget*>(shown)})
    layout->addWidget(w);
  double value = 10.0;
  int setterCalls = 0;
  TTransferController c;
  TTransferControlEdit* step = c.AddRecReal(
      1, 8, 1, 0.0, 50.0, 1.0, [&] { return value; },
      [&](double v) {
        ++setterCalls;
        value = v;
      },
      edit);
  c.AddRecReal(2, 8, 1, 0.0, 500.0, 1.0, [&] { return value * 2; }, [](double) {}, shown);
  c.AttachUpDown(step, up, down, 0.5, true);
  int handlerCalls = 0;  // the dialog's change handler, as after a pause
  c.OnVariableChanged = [&handlerCalls] { ++handlerCalls; };
  c.StoreVariables();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (const auto& [button, expected] : {std::pair{up, 10.5}, std::pair{up, 11.0}, std::pair{down, 10.5}}) {
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(shown->text(), QString::number(expected * 2, 'f', 1));  // all shown again at once
  }
  EXPECT_EQ(setterCalls, 3);
  EXPECT_EQ(handlerCalls, 3);
  // At its limit a click changes nothing: the handler is not called.
  value = 50.0;
  c.StoreVariables();
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(value, 50.0);
  EXPECT_EQ(handlerCalls, 3);
  EXPECT_EQ(c.ChangeControl(), nullptr);  // no pause left to wait for
  EXPECT_EQ(c.ActualSender(), edit);
}

TEST_F(FormBindingTest, OkWithAWrongEntryStaysOpenOnIt) {
  Retype(Dlg->Ratio, QStringLiteral("99"));
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrNone);
  EXPECT_EQ(QApplication::focusWidget(), Dlg->Ratio);
  EXPECT_TRUE(Dlg->TransferController().LastHint().contains(QStringLiteral("98.00")))
      << Dlg->TransferController().LastHint().toStdString();
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.123456);
  Retype(Dlg->Ratio, QStringLiteral("40"));
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.4);
}

TEST_F(FormBindingTest, ARefusedEntryShowsWhyAtTheControlUntilMended) {
  TBalloonHint& hint = Dlg->BalloonHint();
  EXPECT_FALSE(hint.isVisible());
  Retype(Dlg->Ratio, QStringLiteral("1,5"));  // below the limit of 2
  Dlg->StepEdit->setFocus();
  QTRY_VERIFY(hint.isVisible());
  EXPECT_TRUE(hint.Description().contains(QStringLiteral("2.00"))) << hint.Description().toStdString();
  // It points at the edit refused, and the user goes on where they went.
  EXPECT_EQ(hint.PointedRect(), QRect(Dlg->Ratio->mapToGlobal(QPoint(0, 0)), Dlg->Ratio->size()));
  EXPECT_TRUE(hint.Below() ? hint.geometry().top() > hint.PointedRect().bottom()
                           : hint.geometry().bottom() < hint.PointedRect().top());
  EXPECT_EQ(QApplication::focusWidget(), Dlg->StepEdit);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.123456);
  // Mended, the hint goes.
  Retype(Dlg->Ratio, QStringLiteral("2"));
  Dlg->StepEdit->setFocus();
  QTRY_VERIFY(!hint.isVisible());
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.02);
  // Left alone, it goes by itself; a wrong text typed into a text binding shows its own hint.
  hint.SetShowTime(50);
  Dlg->Tabs->setCurrentIndex(1);
  Retype(Dlg->Name, QString());
  QTest::keyClick(Dlg->Name, Qt::Key_Return);
  QTRY_VERIFY(hint.isVisible());
  EXPECT_EQ(hint.PointedRect().topLeft(), Dlg->Name->mapToGlobal(QPoint(0, 0)));
  QTRY_VERIFY(!hint.isVisible());
  // Cancel takes a hint that shows with it.
  hint.SetShowTime(kBalloonHintShowMs);
  QTest::keyClick(Dlg->Name, Qt::Key_Return);
  QTRY_VERIFY(hint.isVisible());
  QTest::mouseClick(Dlg->Cancel, Qt::LeftButton);
  EXPECT_FALSE(hint.isVisible());
}

TEST_F(FormBindingTest, ComingBackToTheDialogShowsWhatAnotherWindowChanged) {
  QWidget other;
  other.resize(200, 100);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  for (const bool refresh : {false, true}) {
    SCOPED_TRACE(refresh ? "refreshed" : "left as it was");
    Dlg->RefreshOnActivate = refresh;
    Model.Ratio = 0.123456;
    Dlg->TransferController().StoreVariables();
    Retype(Dlg->StepEdit, QStringLiteral("20"));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    Model.Ratio = 0.5;  // the other window's change
    Dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
    QApplication::processEvents();
    // The entry being typed is read back as if left (without the refresh it waits for its pause); the other
    // window's change is never written over.
    EXPECT_EQ(Model.Step, refresh ? 20.0 : 10.0);
    EXPECT_DOUBLE_EQ(Model.Ratio, 0.5);
    EXPECT_EQ(Dlg->Ratio->text(), refresh ? QStringLiteral("50.00") : QStringLiteral("12.35"));
  }
}

TEST_F(FormBindingTest, OkWithAWrongEntryOnAHiddenPageShowsThatPage) {
  Dlg->Tabs->setCurrentIndex(1);
  Retype(Dlg->Name, QString());
  Dlg->Tabs->setCurrentIndex(0);
  EXPECT_FALSE(IsControlShowing(Dlg->Name));
  QTest::mouseClick(Dlg->Ok, Qt::LeftButton);
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_EQ(Dlg->Tabs->currentIndex(), 1);
  EXPECT_TRUE(IsControlShowing(Dlg->Name));
  EXPECT_EQ(QApplication::focusWidget(), Dlg->Name);
  EXPECT_EQ(Model.Name, "roof");
}

TEST_F(FormBindingTest, AnEntryIsBroughtIntoViewAndAGroupSwitchedAtOnce) {
  Dlg->Tabs->setCurrentIndex(0);
  Dlg->Ratio->setFocus();
  // An unknown id: nothing moves.
  EXPECT_FALSE(Dlg->ShowAndFocusTransferControl(99));
  EXPECT_EQ(Dlg->Tabs->currentIndex(), 0);
  EXPECT_FALSE(Dlg->ShowAndFocusTransferControl(3));  // refuses the page change it answers
  EXPECT_EQ(Dlg->Tabs->currentIndex(), 1);
  EXPECT_TRUE(IsControlShowing(Dlg->Name));
  EXPECT_EQ(QApplication::focusWidget(), Dlg->Name);

  Dlg->Tabs->setCurrentIndex(0);
  TFormAnc::SetControlsEnabled({Dlg->Ratio, nullptr, Dlg->StepEdit}, false);
  EXPECT_FALSE(Dlg->Ratio->isEnabled());
  EXPECT_FALSE(Dlg->StepEdit->isEnabled());
  EXPECT_TRUE(Dlg->Up->isEnabled());
  TFormAnc::SetControlsVisible({Dlg->Up, Dlg->Down}, false);
  EXPECT_FALSE(Dlg->Up->isVisible());
  EXPECT_FALSE(Dlg->Down->isVisible());
  EXPECT_TRUE(Dlg->Ratio->isVisible());
  TFormAnc::SetControlsVisible({Dlg->Up, Dlg->Down}, true);
  TFormAnc::SetControlsEnabled({Dlg->Ratio, Dlg->StepEdit}, true);
  EXPECT_TRUE(Dlg->Down->isVisible());
  EXPECT_TRUE(Dlg->StepEdit->isEnabled());
}

TEST_F(FormBindingTest, ArrowKeysMoveBetweenTheBindingsNamedAndEnterReadsBack) {
  TTransferController& c = Dlg->TransferController();
  c.GetTransferControl(1)->ArrRightID = 2;
  c.GetTransferControl(2)->ArrLeftID = 1;
  c.GetTransferControl(2)->ArrDownID = 77;  // no such binding
  Retype(Dlg->Ratio, QStringLiteral("50"));
  QTest::keyClick(Dlg->Ratio, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), Dlg->StepEdit);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.5);  // read back on leaving
  for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {
    QTest::keyClick(Dlg->StepEdit, k);
    EXPECT_EQ(QApplication::focusWidget(), Dlg->StepEdit);
  }
  QTest::keyClick(Dlg->StepEdit, Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), Dlg->Ratio);

  // Enter reads the edit back and selects its text for the next entry.
  Retype(Dlg->Ratio, QStringLiteral("40"));
  QTest::keyClick(Dlg->Ratio, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.4);
  EXPECT_EQ(Dlg->Ratio->selectedText(), QStringLiteral("40.00"));
}

TEST_F(FormBindingTest, TheDefaultBoxTellsAndGivesTheDefaultBack) {
  auto* box = new QCheckBox(QStringLiteral("default"), Dlg.get());
  static_cast<QVBoxLayout*>(Dlg->layout())->addWidget(box, 0, Qt::AlignLeft);  // its own width: a click hits it
  box->show();
  QTRY_VERIFY(box->isVisible() && Dlg->rect().contains(box->geometry()));
  TTransferController& c = Dlg->TransferController();
  c.SetDefault(c.GetTransferControl(2), box, 10.0);  // the step, one decimal shown
  c.StoreVariables();
  EXPECT_TRUE(box->isChecked());
  // One decimal tells 10.1 from 10 (the box is cleared), 3 is plainly another value.
  for (const auto& [typed, value] : {std::pair{"10.1", 10.1}, std::pair{"3", 3.0}}) {
    Retype(Dlg->StepEdit, QString::fromLatin1(typed));
    Dlg->Ratio->setFocus();
    QTRY_COMPARE(Model.Step, value);
    EXPECT_FALSE(box->isChecked()) << typed;
  }
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(Model.Step, 10.0);
  EXPECT_EQ(Dlg->StepEdit->text(), QStringLiteral("10.0"));
  EXPECT_TRUE(box->isChecked());
  // What the user touched is the value's control, not the box; the control left before it comes next.
  EXPECT_EQ(c.ActualSender(), Dlg->StepEdit);
  EXPECT_EQ(c.LastSender(), Dlg->Ratio);
  QTest::mouseClick(box, Qt::LeftButton);  // ticked it stays: the value is the default
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(Model.Step, 10.0);
}

TEST(FormAncTest, TheParentIsDimmedWhileTheDialogIsOpen) {
  tarvik_testing::EnsureUiApp();
  QWidget parent;
  parent.resize(300, 200);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  for (const bool ok : {true, false}) {
    auto* dlg = new TFormAnc(&parent, QStringLiteral("DimDialog"));
    dlg->show();
    QTRY_VERIFY(dlg->FormReady());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(parent.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(effect->opacity(), 1.0);
    if (ok) dlg->accept();
    else dlg->reject();
    EXPECT_EQ(parent.graphicsEffect(), nullptr);
    delete dlg;
  }
  // A dialog that goes while it is open gives its parent back too.
  auto* open = new TFormAnc(&parent, QStringLiteral("DimDialog"));
  open->show();
  QTRY_VERIFY(open->FormReady());
  ASSERT_NE(parent.graphicsEffect(), nullptr);
  delete open;
  EXPECT_EQ(parent.graphicsEffect(), nullptr);
}

TEST_F(FormBindingTest, CancelLeavesTheModelAsItWas) {
  Retype(Dlg->Ratio, QStringLiteral("50"));
  Dlg->StepEdit->setFocus();
  QTRY_COMPARE(Model.Ratio, 0.5);  // read back on leaving
  Retype(Dlg->StepEdit, QStringLiteral("3"));
  QTest::mouseClick(Dlg->Cancel, Qt::LeftButton);
  EXPECT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrCancel);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.123456);
  EXPECT_EQ(Model.Step, 10.0);
}

TEST_F(FormBindingTest, AHiddenControlIsNotReadBack) {
  Dlg->Tabs->setCurrentIndex(0);
  Dlg->Name->setText(QStringLiteral("changed"));  // as if typed before the page was left
  EXPECT_EQ(Dlg->TransferController().RestoreVariables(), 0);
  EXPECT_EQ(Model.Name, "roof");
  Dlg->Tabs->setCurrentIndex(1);
  EXPECT_EQ(Dlg->TransferController().RestoreVariables(), 0);
  EXPECT_EQ(Model.Name, "changed");
}

TEST_F(FormBindingTest, ModifValuesTellsWhatTheUserChangedBeyondTheTolerance) {
  TTransferController& c = Dlg->TransferController();
  EXPECT_FALSE(Dlg->ModifValues());  // remembered as the dialog opened, and unchanged since
  c.StoreValues();
  c.GetTransferControl(1)->SetTolerance(0.001);  // a tenth of a percent
  EXPECT_FALSE(Dlg->ModifValues());
  Retype(Dlg->Ratio, QStringLiteral("12.4"));
  Dlg->StepEdit->setFocus();
  QTRY_COMPARE(Model.Ratio, 0.124);
  EXPECT_FALSE(Dlg->ModifValues());  // 0.000544 away: within the tolerance
  Retype(Dlg->Ratio, QStringLiteral("12.5"));
  Dlg->StepEdit->setFocus();
  QTRY_COMPARE(Model.Ratio, 0.125);
  EXPECT_TRUE(Dlg->ModifValues());
  EXPECT_TRUE(Dlg->ModifValues({1}));
  EXPECT_FALSE(Dlg->ModifValues({2, 3}));
  Dlg->Tabs->setCurrentIndex(1);
  Retype(Dlg->Name, QStringLiteral("Roof"));  // texts differ by case too
  QTest::keyClick(Dlg->Name, Qt::Key_Return);
  QTRY_COMPARE(Model.Name, std::string("Roof"));
  EXPECT_TRUE(Dlg->ModifValues({3}));
  // Given back, each binding holds what it remembered.
  c.GetTransferControl(1)->RestoreValue();
  c.GetTransferControl(3)->RestoreValue();
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.123456);
  EXPECT_EQ(Model.Name, "roof");
  EXPECT_FALSE(Dlg->ModifValues());
}

TEST_F(FormBindingTest, ABindingTakesAnotherControlOrGoesAndLeavesItsControl) {
  TTransferController& c = Dlg->TransferController();
  auto* other = new QLineEdit(Dlg->Ratio->parentWidget());
  other->show();
  auto* box = new QCheckBox(Dlg.get());
  // Another edit takes the ratio over; a check box, or a binding that does not exist, cannot.
  EXPECT_FALSE(c.SetControl(1, box));
  EXPECT_FALSE(c.SetControl(1, nullptr));
  EXPECT_FALSE(c.SetControl(99, other));
  EXPECT_EQ(c.GetTransferControl(1)->Control(), Dlg->Ratio);
  ASSERT_TRUE(c.SetControl(1, other));
  c.StoreVariables();
  EXPECT_EQ(other->text(), QStringLiteral("12.35"));
  Retype(other, QStringLiteral("50"));
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.5);
  EXPECT_TRUE(c.HasVariableChanged(1));
  // Removed, the binding goes with its change; an unknown id removes nothing.
  c.RemoveTransferControl(1);
  c.DelRec(77);
  EXPECT_EQ(c.NTransferControls(), 2);
  EXPECT_EQ(c.GetTransferControl(1), nullptr);
  EXPECT_FALSE(c.HasVariableChanged(1));
  // A read-back pending for a binding removed meanwhile changes nothing when its pause ends.
  c.SetChangeInterval(30);
  Retype(Dlg->StepEdit, QStringLiteral("30"));
  EXPECT_EQ(c.ChangeControl(), Dlg->StepEdit);
  c.RemoveTransferControl(Dlg->StepEdit);
  QTest::qWait(100);
  EXPECT_EQ(Model.Step, 10.0);
  // The edit left behind is no binding's: typed into and left, it writes nothing.
  Retype(Dlg->StepEdit, QStringLiteral("31"));
  QTest::keyClick(Dlg->StepEdit, Qt::Key_Return);
  Dlg->Ratio->setFocus();
  EXPECT_EQ(Model.Step, 10.0);
  EXPECT_DOUBLE_EQ(Model.Ratio, 0.5);
  EXPECT_EQ(c.NTransferControls(), 1);
}

// The remembered value of every kind of binding, changed by the model, against the binding's tolerance.
TEST(TransferControlMemoryTest, EachKindTellsAChangeBeyondItsTolerance) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  auto* edit = new QLineEdit(&form);
  auto* box = new QCheckBox(&form);
  auto* combo = new QComboBox(&form);
  auto* text = new QLineEdit(&form);
  auto* date = new QDateTimeEdit(&form);
  uint32_t count = 5;
  bool flag = false;
  int choice = 1;
  std::string name = "a";
  TDate when = MakeTDate(2020, 6, 1, 12, 0, 0);
  int choiceReads = 0;
  TTransferController c;
  // A count as wide as an unsigned 32-bit number.
  TTransferControl* countCtrl = c.AddRecReal(
      1, 10, 0, 0.0, 4294967295.0, 1.0, [&] { return static_cast<double>(count); },
      [&](double v) { count = static_cast<uint32_t>(v); }, edit);
  c.AddRecBoolean(2, flag, box);
  c.AddRecEnum(3, [&] { ++choiceReads; return choice; }, [&](int v) { choice = v; }, combo)->SetTolerance(1.0);
  c.AddRecString(4, 10, name, text);
  c.AddRecDateTime(5, [&] { return when; }, [&](TDate d) { when = d; }, date);
  c.StoreValues();
  EXPECT_FALSE(c.ModifValues());

  count = 3000000000u;
  countCtrl->SetTolerance(2999999994.0);
  EXPECT_TRUE(c.ModifValues({1}));
  countCtrl->SetTolerance(2999999995.0);  // exactly the difference: not beyond it
  EXPECT_FALSE(c.ModifValues({1}));
  countCtrl->SetTolerance(0.0);
  // The first binding changed answers; the later ones are not asked.
  choiceReads = 0;
  EXPECT_TRUE(c.ModifValues({3, 1}));
  EXPECT_EQ(choiceReads, 0);
  count = 5;

  struct TCase {
    const char* What;
    std::function<void()> Change;
    int ID;
    bool Modified;
  };
  const TCase cases[] = {
      {"a flag set", [&] { flag = true; }, 2, true},
      {"a choice moved by the tolerance", [&] { choice = 2; }, 3, false},
      {"a choice moved beyond it", [&] { choice = 3; }, 3, true},
      {"a text of another case", [&] { name = "A"; }, 4, true},
      {"a date a second later", [&] { when.Second = 1; }, 5, true},
  };
  for (const TCase& k : cases) {
    k.Change();
    EXPECT_EQ(c.ModifValues({k.ID}), k.Modified) << k.What;
    EXPECT_EQ(c.ModifValues(), k.Modified) << k.What;
    c.GetTransferControl(k.ID)->RestoreValue();
    EXPECT_FALSE(c.ModifValues()) << k.What << ": given back";
  }
  EXPECT_EQ(flag, false);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(name, "a");
  EXPECT_EQ(when, MakeTDate(2020, 6, 1, 12, 0, 0));
}

TEST(TransferControlMemoryTest, RestoreValuesGivesBackTheLastRegisteredFirstAndSkipsWhatWasNotFinite) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  auto* widthEdit = new QLineEdit(&form);
  auto* depthEdit = new QLineEdit(&form);
  auto* areaEdit = new QLineEdit(&form);
  auto* keptEdit = new QLineEdit(&form);
  auto* roofBox = new QCheckBox(&form);
  double width = 2.0, depth = 3.0, kept = 1.0;
  double area = std::nan("");  // not computed yet when the bindings remember
  bool roof = false;
  std::vector<std::string> writes;
  TTransferController c;
  const auto recorded = [&writes](const char* aName, double& aVar) {
    return [&writes, aName, &aVar](double v) {
      writes.emplace_back(aName);
      aVar = v;
    };
  };
  c.AddRecReal(1, 6, 1, 0.0, 0.0, 1.0, [&] { return width; }, recorded("width", width), widthEdit);
  // The depth's setter keeps the width at twice the depth: a value registered after the width, which it moves.
  c.AddRecReal(
      2, 6, 1, 0.0, 0.0, 1.0, [&] { return depth; },
      [&](double v) {
        writes.emplace_back("depth");
        depth = v;
        width = 2 * v;
      },
      depthEdit);
  c.AddRecReal(3, 6, 1, 0.0, 0.0, 1.0, [&] { return area; }, recorded("area", area), areaEdit);
  c.AddRecReal(4, 6, 1, 0.0, 0.0, 1.0, [&] { return kept; }, recorded("kept", kept), keptEdit);
  c.AddRecBoolean(5, roof, roofBox);
  int dependents = 0;
  c.OnVariableChanged = [&dependents] { ++dependents; };
  c.StoreValues();
  // What the user did meanwhile.
  width = 12.0;
  depth = 6.0;
  area = 72.0;
  roof = true;
  EXPECT_TRUE(c.RestoreValues());
  // The depth first (it moves the width to 6), then the width back to 2; the area had no value to give back, and
  // the unchanged value is not written.
  EXPECT_EQ(writes, (std::vector<std::string>{"depth", "width"}));
  EXPECT_EQ(width, 2.0);
  EXPECT_EQ(depth, 3.0);
  EXPECT_EQ(area, 72.0);
  EXPECT_EQ(kept, 1.0);
  EXPECT_FALSE(roof);
  EXPECT_EQ(dependents, 1);
  // Nothing left to give back: no write, no update of the dependents.
  writes.clear();
  EXPECT_FALSE(c.RestoreValues());
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(dependents, 1);
}


// Three edits in a window of their own, bound to three values, the middle one refusing what lies outside 0 .. 10.
struct TThreeEdits {
  QWidget Form;
  QLineEdit* Edits[3];
  double Values[3] = {1.0, 2.0, 3.0};
  TTransferController C;
  int Changed = 0;  // calls of the change handler
  int Stores = 0;   // calls of the dialog's own store
  TThreeEdits() {
    auto* layout = new QHBoxLayout(&Form);
    for (int i = 0; i < 3; ++i) {
      Edits[i] = new QLineEdit;
      layout->addWidget(Edits[i]);
      C.AddRecReal(101 + i, 8, 1, 0.0, i == 1 ? 10.0 : 0.0, 1.0, Values[i], Edits[i]);
    }
    C.OnVariableChanged = [this] { ++Changed; };
    C.OnStoreVariables = [this] {
      ++Stores;
      C.StoreVariables();
    };
    C.StoreVariables();
    C.SetReady(true);
    Form.show();
  }
};

// The full read-back stops at the first refused entry: the bindings after it keep their values, and the change
// handler hears once of the changes made before it.
TEST(TransferControllerPassTest, TheReadBackStopsAtTheFirstRefusedEntry) {
  tarvik_testing::EnsureUiApp();
  TThreeEdits w;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.Form));
  EXPECT_EQ(TTransferController().RestoreVariables(), 0);  // no bindings: valid, no handler to call
  w.Edits[0]->setText(QStringLiteral("5"));
  w.Edits[1]->setText(QStringLiteral("50"));
  w.Edits[2]->setText(QStringLiteral("7"));
  EXPECT_EQ(w.C.RestoreVariables(), 102);
  EXPECT_EQ(w.Values[0], 5.0);
  EXPECT_EQ(w.Values[1], 2.0);
  EXPECT_EQ(w.Values[2], 3.0);  // not read back in this pass
  EXPECT_TRUE(w.C.HasVariableChanged(101));
  EXPECT_FALSE(w.C.HasVariableChanged(103));
  EXPECT_EQ(w.Changed, 1);
  // Nothing changed: the handler is not called.
  w.Edits[1]->setText(QStringLiteral("2"));
  w.Edits[2]->setText(QStringLiteral("3"));
  EXPECT_EQ(w.C.RestoreVariables(), 0);
  EXPECT_EQ(w.Changed, 1);
  // A control that is not showing is neither checked nor read: its binding answers valid.
  w.Edits[1]->hide();
  w.Edits[1]->setText(QStringLiteral("50"));
  EXPECT_TRUE(w.C.RestoreVariable(102, true));
  EXPECT_EQ(w.Values[1], 2.0);
}

// Typing into a second edit while the first one's pause runs reads the first back at once, alone: every value is
// not shown again then (the edit being typed into would get its old text back), and the new pause starts.
TEST(TransferControllerPassTest, TypingInAnotherEditReadsThePendingOneBackAlone) {
  tarvik_testing::EnsureUiApp();
  TThreeEdits w;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.Form));
  w.C.SetChangeInterval(10000000);
  tarvik_testing::RetypeEdit(w.Edits[0], QStringLiteral("4"));
  ASSERT_EQ(w.C.ChangeControl(), w.Edits[0]);
  // Keys sent to the other edit while the focus stays (leaving the first edit would read it back on its own).
  w.Edits[2]->setCursorPosition(static_cast<int>(w.Edits[2]->text().size()));
  QTest::keyClicks(w.Edits[2], QStringLiteral("5"));
  EXPECT_EQ(w.Values[0], 4.0);
  EXPECT_EQ(w.Changed, 1);
  EXPECT_EQ(w.Stores, 0);
  EXPECT_EQ(w.Edits[2]->text(), QStringLiteral("3.05"));
  EXPECT_EQ(w.C.ChangeControl(), w.Edits[2]);
  EXPECT_TRUE(w.C.HasVariableChanged(101));
  w.C.StopChangeTimer();
}

// The timer's end and a default box's click go to the hooks that replace the controller's own handling; the
// pending control is still known to the timer's hook, and the timer stops after it.
TEST(TransferControllerPassTest, TheHooksReplaceTheTimerAndTheDefaultBox) {
  tarvik_testing::EnsureUiApp();
  TThreeEdits w;
  auto* box = new QCheckBox;
  box->setFocusPolicy(Qt::NoFocus);  // the edit keeps the focus: its leave reads nothing back here
  w.Form.layout()->addWidget(box);
  w.C.SetDefault(w.C.GetTransferControl(101), box, 9.0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.Form));
  std::vector<QWidget*> pending;
  w.C.OnTimerChanged = [&] { pending.push_back(w.C.ChangeControl()); };
  std::vector<QCheckBox*> boxes;
  w.C.OnControlClickDefault = [&](QCheckBox* aBox) { boxes.push_back(aBox); };
  w.C.SetChangeInterval(20);
  tarvik_testing::RetypeEdit(w.Edits[0], QStringLiteral("4"));
  QTRY_COMPARE(pending.size(), size_t{1});
  EXPECT_EQ(pending[0], w.Edits[0]);
  EXPECT_EQ(w.C.ChangeControl(), nullptr);
  EXPECT_EQ(w.Values[0], 1.0);  // the hook read nothing back
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(boxes, std::vector<QCheckBox*>{box});
  EXPECT_EQ(w.Values[0], 1.0);
  // Unset, the controller's own: the default goes in and all is shown again.
  w.C.OnControlClickDefault = nullptr;
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(w.Values[0], 9.0);
  EXPECT_EQ(w.Stores, 1);
  EXPECT_TRUE(box->isChecked());
}

// A dialog that shows a computed value overrides StoreVariables: the framework's stores after the user's changes
// reach it without the dialog wiring anything, once per change (not when the value did not change).
class TComputedDialog : public TFormAnc {
 public:
  explicit TComputedDialog(double& aValue) : TFormAnc(nullptr, QStringLiteral("ComputedDialog")), fValue(aValue) {
    auto* layout = new QHBoxLayout(this);
    Edit = new QLineEdit(this);
    Other = new QLineEdit(this);
    Twice = new QLabel(this);
    layout->addWidget(Edit);
    layout->addWidget(Other);
    layout->addWidget(Twice);
  }
  void StoreVariables() override {
    TFormAnc::StoreVariables();
    ++Stores;
    Twice->setText(QString::number(fValue * 2));
  }
  QLineEdit* Edit;
  QLineEdit* Other;
  QLabel* Twice;
  int Stores = 0;
  bool Throw = false;
  int CloseWith = mrNone;

 protected:
  void OnExecute() override {
    if (Throw) throw std::runtime_error("no object to edit");
    if (CloseWith != mrNone) SetModalResult(CloseWith);
    TransferController().AddRecReal(1, 8, 1, 0.0, 0.0, 1.0, fValue, Edit);
    TransferController().AddRecString(2, 8, fOther, Other);
  }

 private:
  double& fValue;
  std::string fOther;
};

TEST(FormAncStoreTest, TheDialogsOwnStoreFollowsEveryChange) {
  tarvik_testing::EnsureUiApp();
  double value = 3.0;
  TComputedDialog dlg(value);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(dlg));
  const int atReady = dlg.Stores;
  tarvik_testing::RetypeEdit(dlg.Edit, QStringLiteral("4"));
  dlg.Other->setFocus();
  QTRY_COMPARE(value, 4.0);
  EXPECT_EQ(dlg.Twice->text(), QStringLiteral("8"));
  EXPECT_EQ(dlg.Stores, atReady + 1);
  // Left unchanged: nothing is shown again.
  dlg.Edit->setFocus();
  dlg.Other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(dlg.Stores, atReady + 1);
  dlg.reject();
}

// The dialog's controls take the family of the dialog font of the preferences; a help topic named for an earlier
// box does not follow into the new dialog.
TEST(FormAncStoreTest, TheDialogTakesTheDialogFont) {
  tarvik_testing::EnsureUiApp();
  double value = 0.0;
  ThreadGlobalVars().WMHelpSection = 820;
  TComputedDialog dlg(value);
  EXPECT_EQ(ThreadGlobalVars().WMHelpSection, -1);
  EXPECT_EQ(dlg.font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(dlg.Edit->font().family(), QStringLiteral("Tahoma"));
}

// A preparation that fails is reported with the dialog's class and goes on to the caller; one that closes the
// dialog makes Execute answer its result without the dialog showing.
TEST(FormAncStoreTest, ExecuteReportsAFailureAndHonoursAnEarlyClose) {
  tarvik_testing::EnsureUiApp();
  double value = 0.0;
  {
    TComputedDialog dlg(value);
    dlg.Throw = true;
    tarvik::shading_test::TLogCapture log("form_anc_execute");
    EXPECT_THROW(dlg.Execute(), std::runtime_error);
    const std::string text = log.Text();
    EXPECT_NE(text.find("no object to edit"), std::string::npos) << text;
    EXPECT_NE(text.find("TComputedDialog"), std::string::npos) << text;
    EXPECT_NE(text.find("Execute"), std::string::npos) << text;
  }
  TComputedDialog dlg(value);
  dlg.CloseWith = mrOk;
  EXPECT_EQ(dlg.Execute(), mrOk);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
}  // namespace tarvik::ui
