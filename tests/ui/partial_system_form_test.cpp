// The partial system of the tracker plant (three fields of 10 N-S trackers): the choice read from and stored into
// the scene, the central tracker stored as "central", the custom tracker and its table with the trackers that can
// shade it coloured, the name filter, the export, and the trackers' own colours back when the window closes.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include "module_layout_test_fixture.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/demo_trackers_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/dialogs/partial_system_form.h"
#include "ui/framework/png_image_list.h"
#include "ui/shading/dialogs/partial_system_rules.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

TEST(PartialSystemRules, NumbersAndModes) {
  struct Case {
    int no;
    tPartialSystemMode mode;
  };
  for (const Case& c : {Case{-9999, tPartialSystemMode::psmAuto}, Case{-2, tPartialSystemMode::psmAuto},
                        Case{-1, tPartialSystemMode::psmUserAll}, Case{0, tPartialSystemMode::psmUserCentral},
                        Case{1, tPartialSystemMode::psmUserCustom}, Case{57, tPartialSystemMode::psmUserCustom}}) {
    SCOPED_TRACE(c.no);
    EXPECT_EQ(PartialSystemNoRefFieldToMode(c.no), c.mode);
  }
  EXPECT_EQ(PartialSystemModeToNoRefField(tPartialSystemMode::psmAuto), -9999);
  EXPECT_EQ(PartialSystemModeToNoRefField(tPartialSystemMode::psmUserAll), -1);
  EXPECT_EQ(PartialSystemModeToNoRefField(tPartialSystemMode::psmUserCentral), 0);
  // Without a tracker there is no central one: all trackers count.
  TShdScene empty;
  const TPartialSystemPick p = CentralTrackerPick(empty, tPartialSystemMode::psmUserCentral);
  EXPECT_EQ(p.Mode, tPartialSystemMode::psmUserAll);
  EXPECT_EQ(p.NoRefField, -1);
}

class PartialSystemFormTest : public TMLDemoFixture {
 protected:
  PartialSystemFormTest() : TMLDemoFixture(QStringLiteral("partial_system")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    Scene = PutDemoTrackersScene(*Variant);
    ASSERT_NE(Scene, nullptr);
    Form = std::make_unique<TPartialSystemForm>(Window.get(), *Scene);
  }
  void TearDown() override {
    Form.reset();
    TMLDemoFixture::TearDown();
  }
  void Show() {
    Form->ShowWindow();
    Form->activateWindow();
    QTRY_VERIFY(Form->isActiveWindow());
  }
  QRadioButton* Radio(const char* aName) const { return Form->findChild<QRadioButton*>(QString::fromLatin1(aName)); }
  TShdTrackerField* Tracker(const char* aName) const {
    return dynamic_cast<TShdTrackerField*>(Scene->ObjectsList.FieldByName(aName));
  }
  int VisibleRows() const {
    int n = 0;
    for (int i = 0; i < Form->Tree()->topLevelItemCount(); ++i) n += Form->Tree()->topLevelItem(i)->isHidden() ? 0 : 1;
    return n;
  }
  TShdScene* Scene = nullptr;
  std::unique_ptr<TPartialSystemForm> Form;
};

TEST_F(PartialSystemFormTest, CentralIsStoredAsCentralAndShownAgain) {
  Show();
  EXPECT_TRUE(Radio("AutomaticRadioB")->isChecked());
  EXPECT_EQ(Form->Tree()->topLevelItemCount(), 3);
  EXPECT_FALSE(Form->Tree()->isEnabled()) << "the list serves the tracker modes only";
  tarvik_testing::Press(Radio("CentralTrackerRadioB"));
  // The plant's middle lies in the middle field.
  EXPECT_EQ(Form->Pick().NoRefField, Tracker("Trackers Middle")->NoObjCreated);
  EXPECT_TRUE(Form->Tree()->isEnabled());
  EXPECT_FALSE(Form->SubFieldCombo()->isEnabled()) << "the table is chosen in the custom mode only";
  EXPECT_EQ(Tracker("Trackers Middle")->CustomColor, kPartialRefColour);
  tarvik_testing::Press(*Form, QStringLiteral("OKBtn"));
  EXPECT_EQ(Scene->PartialOmbrageNoRefField, 0);
  EXPECT_EQ(Scene->PartialOmbrageNoSubField, 1);
  EXPECT_EQ(Tracker("Trackers Middle")->CustomColor, kNoCustomColour) << "own colours back";
  Show();
  EXPECT_TRUE(Radio("CentralTrackerRadioB")->isChecked());
  EXPECT_EQ(Form->Pick().NoRefField, Tracker("Trackers Middle")->NoObjCreated);
}

TEST_F(PartialSystemFormTest, CustomTrackerTableAndItsShadingNeighbours) {
  tarvik_testing::TMessageHook hook;
  Scene->PartialOmbrageNoRefField = Tracker("Trackers West")->NoObjCreated;
  Show();
  EXPECT_TRUE(Radio("CustomTrackerRadioB")->isChecked());
  // Ten trackers in the field: its tables 1 to 10, right-aligned in three characters.
  ASSERT_EQ(Form->SubFieldCombo()->count(), 10);
  EXPECT_EQ(Form->SubFieldCombo()->itemText(1), QStringLiteral("  2"));
  // The west field's last row (table 10) stands 6 m from the middle field's first: the middle field is among
  // what can shade that table, and shows orange.
  tarvik_testing::Choose(Form->SubFieldCombo(), 9);
  EXPECT_EQ(Form->Pick().NoSubField, 10);
  const auto& m = Form->Masking();
  EXPECT_NE(std::find(m.begin(), m.end(), Tracker("Trackers Middle")->NoObjCreated), m.end());
  EXPECT_EQ(Tracker("Trackers Middle")->CustomColor, kPartialMaskColour);
  // The pick by a click in the list.
  for (int i = 0; i < Form->Tree()->topLevelItemCount(); ++i)
    if (Form->Tree()->topLevelItem(i)->text(2) == QStringLiteral("Trackers East")) {
      const QRect r = Form->Tree()->visualItemRect(Form->Tree()->topLevelItem(i));
      QTest::mouseClick(Form->Tree()->viewport(), Qt::LeftButton, {}, QPoint(Form->Tree()->columnWidth(0) / 2, r.center().y()));
    }
  EXPECT_EQ(Form->Pick().NoRefField, Tracker("Trackers East")->NoObjCreated);
  EXPECT_EQ(Form->Pick().NoSubField, 1);
  // The pick's row shows the checked picture, the others the unchecked one.
  const QImage checked = Icons16().ImageOfName(QStringLiteral("Checked")).toImage();
  const QImage unchecked = Icons16().ImageOfName(QStringLiteral("Unchecked")).toImage();
  for (int i = 0; i < Form->Tree()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = Form->Tree()->topLevelItem(i);
    const QImage shown = item->icon(0).pixmap(Icons16().Size()).toImage();
    EXPECT_EQ(shown, item->text(2) == QStringLiteral("Trackers East") ? checked : unchecked) << item->text(2).toStdString();
    EXPECT_FALSE(item->icon(2).isNull()) << "the field's own picture beside its name";
  }

  // Two letters filter nothing, three do; the export lists the visible rows with the pick.
  auto* filter = Form->findChild<QLineEdit*>(QStringLiteral("TrackerFieldNameEdit"));
  tarvik_testing::Type(filter, QStringLiteral("ea"));
  EXPECT_EQ(VisibleRows(), 3);
  tarvik_testing::Type(filter, QStringLiteral("eas"));
  EXPECT_EQ(VisibleRows(), 1);
  const QStringList lines = Form->ExportText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Yes"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Trackers East")));
  // Clear empties the filter: every tracker again.
  tarvik_testing::Press(*Form, QStringLiteral("ClearFilterBtn"));
  EXPECT_TRUE(filter->text().isEmpty());
  EXPECT_EQ(VisibleRows(), 3);

  const int before = Scene->PartialOmbrageNoRefField;
  tarvik_testing::Press(*Form, QStringLiteral("CancelBtn"));
  EXPECT_EQ(Scene->PartialOmbrageNoRefField, before) << "Cancel stores nothing";
  for (const char* n : {"Trackers West", "Trackers Middle", "Trackers East"})
    EXPECT_EQ(Tracker(n)->CustomColor, kNoCustomColour) << n;
}

// A scene of no tracker: the list is empty, and Central or Custom fall back to all trackers, which OK stores.
TEST_F(PartialSystemFormTest, WithoutTrackersCentralAndCustomMeanAllTrackers) {
  tarvik_testing::TMessageHook hook;
  Form.reset();
  Scene = dynamic_cast<TShdScene*>(Variant->CreateShdScene());
  ASSERT_NE(Scene, nullptr);
  ASSERT_TRUE(Scene->ObjectsList.Trackers().empty());
  Form = std::make_unique<TPartialSystemForm>(Window.get(), *Scene);
  Show();
  EXPECT_EQ(Form->Tree()->topLevelItemCount(), 0);
  for (const char* pick : {"CentralTrackerRadioB", "CustomTrackerRadioB"}) {
    SCOPED_TRACE(pick);
    tarvik_testing::Press(Radio("AutomaticRadioB"));
    tarvik_testing::Press(Radio(pick));
    EXPECT_TRUE(Radio("AllTrackersRadioB")->isChecked());
    EXPECT_EQ(Form->Pick().NoRefField, -1);
    EXPECT_EQ(Form->Pick().NoSubField, 1);
  }
  tarvik_testing::Press(*Form, QStringLiteral("OKBtn"));
  EXPECT_EQ(Scene->PartialOmbrageNoRefField, -1);
  EXPECT_EQ(Scene->PartialOmbrageNoSubField, 1);
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
}

}  // namespace
}  // namespace tarvik::ui
