// Controls destroyed before their bindings (rows rebuilt, pages replaced): the bindings forget them, and a store,
// a read-back, a pending pause, an up-down click and the controller's end touch nothing that is gone.
#include <memory>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/control_adaptor.h"
#include "ui/framework/labeled_edit.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/typed_bindings.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

struct TLifetimeModel {
  double Tilt = 30.0;
  double Azimuth = 10.0;
  std::string Name = "Row 1";
  bool Bifacial = true;
  int Mount = 2;
  std::string Caption = "Field";
  int Rows = 2;
  int Kind = 1;
  int Level = 4;
  TDate When{20, 6, 15, 12, 0, 0};
  std::string Frame = "steel";
};

TEST(BindingLifetimeTest, AControlDestroyedBeforeItsBindingIsNeitherWrittenNorReadAgain) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* tilt = new QLineEdit(&form);
  auto* azimuth = new TLabeledEdit(QStringLiteral("Azimuth"), &form);
  auto* name = new QLineEdit(&form);
  auto* bifacial = new QCheckBox(&form);
  auto* mount = new QComboBox(&form);
  mount->addItems({QStringLiteral("fixed"), QStringLiteral("tracker")});
  auto* caption = new QLabel(&form);
  auto* rowsFrame = new QWidget(&form);
  auto* rows = new QButtonGroup(rowsFrame);
  for (int i = 1; i <= 3; ++i) rows->addButton(new QRadioButton(rowsFrame), i);
  auto* kind = new QRadioButton(&form);
  auto* level = new QSlider(&form);
  auto* when = new QDateTimeEdit(&form);
  auto* frame = new QComboBox(&form);
  auto* standard = new QCheckBox(&form);  // the tilt's default box
  auto* up = new QToolButton(&form);      // outlives the edit it steps
  for (QWidget* w : std::vector<QWidget*>{tilt, azimuth, name, bifacial, mount, caption, rowsFrame, kind, level, when,
                                          frame, standard, up})
    layout->addWidget(w);
  TLifetimeModel m;
  // The controller after the widgets, as in a dialog; the widgets go first by hand below.
  TTransferController c;
  auto* tiltCtrl = c.AddRecReal(1, 6, 1, 0.0, 90.0, 1.0, m.Tilt, tilt);
  c.SetDefault(tiltCtrl, standard, 30.0);
  c.AttachUpDown(tiltCtrl, up, nullptr, 1.0, true);
  c.AddRecReal(2, 6, 1, -180.0, 180.0, 1.0, m.Azimuth, azimuth);
  c.AddRecString(3, 20, m.Name, name);
  c.AddRecBoolean(4, m.Bifacial, bifacial);
  c.AddRecInt(5, m.Mount, mount);
  c.AddRecString(6, 20, m.Caption, caption);
  c.AddRecInt(7, m.Rows, rowsFrame, rows, tcoUseItemPointer);
  c.AddRecInt(8, 1, m.Kind, kind);
  c.AddRecInt(9, 0, 10, m.Level, level);
  c.AddRecDateTime(10, [&] { return m.When; }, [&](TDate v) { m.When = v; }, when);
  auto* frames = c.AddRecAdaptor<std::string>(11, m.Frame, frame);
  frames->AddEntry(QStringLiteral("Steel"), "steel");
  frames->AddEntry(QStringLiteral("Wood"), "wood");
  c.StoreVariables();
  ASSERT_EQ(tilt->text(), QStringLiteral("30.0"));
  ASSERT_TRUE(standard->isChecked());
  // A typed tilt waits for its pause when the edit goes.
  c.SetReady(true);
  tilt->setText(QStringLiteral("45"));
  c.StartChangeTimer(tilt, 60000);

  for (QWidget* w : std::vector<QWidget*>{tilt, azimuth, name, bifacial, mount, caption, rowsFrame, kind, level, when,
                                          frame, standard})
    delete w;
  for (const auto& b : c.TableTransfer()) EXPECT_EQ(b->Control(), nullptr) << "binding " << b->ID();
  EXPECT_EQ(tiltCtrl->DefaultCtrl(), nullptr);
  EXPECT_EQ(c.ChangeControl(), nullptr);
  EXPECT_EQ(c.GetTransferControl(static_cast<const QWidget*>(nullptr)), nullptr);

  // Another control's typing does the pending read-back first: there is none left to do.
  QLineEdit other;
  c.StartChangeTimer(&other, 60000);
  c.StopChangeTimer();
  EXPECT_EQ(m.Tilt, 30.0);
  // The model changes; a store shows it nowhere, a read-back reads nothing and writes nothing.
  m.Tilt = 12.0;
  m.Name = "Row 2";
  m.Bifacial = false;
  m.Mount = 1;
  m.Rows = 3;
  m.Level = 7;
  c.StoreVariables();
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_EQ(c.FirstInvalidHidden(), 0);
  EXPECT_TRUE(c.ChangedControls().empty());
  EXPECT_EQ(m.Tilt, 12.0);
  EXPECT_EQ(m.Name, "Row 2");
  EXPECT_FALSE(m.Bifacial);
  EXPECT_EQ(m.Mount, 1);
  EXPECT_EQ(m.Rows, 3);
  EXPECT_EQ(m.Level, 7);
  EXPECT_EQ(m.Frame, "steel");
  // The up-down that outlived its edit steps nothing.
  up->click();
  EXPECT_EQ(m.Tilt, 12.0);
}

TEST(BindingLifetimeTest, AControllerThatOutlivesItsControlsEndsWithoutTouchingThem) {
  tarvik_testing::EnsureUiApp();
  double value = 5.0;
  TDate when{20, 6, 15, 12, 0, 0};
  // The controller first: its controls go before it (the order that used to corrupt the heap).
  TTransferController c;
  {
    QLineEdit edit;
    QDateTimeEdit picker;
    c.AddRecReal(1, 6, 1, 0.0, 10.0, 1.0, value, &edit);
    c.AddRecDateTime(2, [&] { return when; }, [&](TDate v) { when = v; }, &picker);
    c.StoreVariables();
    c.StoreValues();
    edit.setText(QStringLiteral("7"));
  }
  value = 8.0;
  c.StoreVariables();
  EXPECT_EQ(c.RestoreVariables(), 0);
  EXPECT_EQ(value, 8.0);
  // What the bindings remembered goes back to the model without its controls.
  c.RestoreValues();
  EXPECT_EQ(value, 5.0);
  c.RemoveTransferControl(2);
  EXPECT_EQ(c.NTransferControls(), 1);
}

}  // namespace
}  // namespace tarvik::ui
