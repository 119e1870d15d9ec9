// The tables field's dialog as the user reaches it: a table created by the 3D editor's command and edited again
// by its properties, and the sample table of a zone of tables, whose zone decides part of it. Table sizes with
// their frame and the real tilt on a sloping base line are checked against figures worked out by hand.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shading/editing/scene_edit_session.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/demo_sheds_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/screen_cursors.h"
#include "ui/shading/fields/field_form_parts.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/shed_field_form.h"
#include "ui/shading/fields/table_field_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Child;
using tarvik_testing::WhenShownReady;

// The reference module as the variant's sizes offer it: none leaves "by modules" off and says so; one shows its
// model's name, no choice; two or more are a list of the models' names on the field's own size.
TEST(FieldModuleChoice, NoneOneOrSeveralSizes) {
  tarvik_testing::EnsureUiApp();
  struct TCase {
    const char* What;
    std::vector<std::string> Sizes;
    bool ByModules, List;
    QString Label;
    int Chosen;
  };
  for (const TCase& c :
       {TCase{"none", {}, false, false, UiText("NoPVModuleDefined"), -1},
        TCase{"one", {"Mono 400;1.134;1.722"}, true, false, QStringLiteral("Mono 400"), 0},
        TCase{"two", {"Mono 400;1.134;1.722", "Bifi 550;1.134;2.278"}, true, true, {}, 1}}) {
    SCOPED_TRACE(c.What);
    TFormAnc host(nullptr, QStringLiteral("FieldModuleChoiceTest"));
    auto* grid = new QGridLayout(&host);
    TFieldModuleRows rows;
    rows.ByModules = new QRadioButton(&host);
    AddFieldModuleRows(host, grid, &host, 0, rows);
    TShdTableField field;
    field.PVModSizeStr = c.Sizes.empty() ? std::string() : c.Sizes.back();
    FillFieldModuleChoice(host, rows, c.Sizes, field);
    EXPECT_EQ(rows.ByModules->isEnabled(), c.ByModules);
    EXPECT_EQ(rows.RefModule->isVisibleTo(&host), c.List);
    EXPECT_EQ(rows.RefModuleV->isVisibleTo(&host), !c.List);
    EXPECT_EQ(rows.ModWidth->isVisibleTo(&host), c.ByModules);
    if (c.List) {
      ASSERT_EQ(rows.RefModule->count(), 2);
      EXPECT_EQ(rows.RefModule->itemText(1), QStringLiteral("Bifi 550"));
    } else {
      EXPECT_EQ(rows.RefModuleV->text(), c.Label);
    }
    EXPECT_EQ(rows.RefModule->currentIndex(), c.Chosen);
  }
}

// A table 2 cm short of the reference gets its size back when the dialog closes (more than 1 cm and less than
// 3 cm short); 3.5 cm or 0.5 cm short stays.
TEST(TableFieldRules, GapTrimmedSizesComeBack) {
  TShdTableField ref;
  ref.LongShed = 10.0;
  ref.LargShed = 2.0;
  struct TCase {
    double Long, Larg, WantLong, WantLarg;
  };
  for (const TCase& c : {TCase{9.98, 1.98, 10.0, 2.0}, TCase{9.975, 1.985, 10.0, 2.0}, TCase{9.965, 1.995, 9.965, 1.995}}) {
    TShdTableField f;
    f.LongShed = c.Long;
    f.LargShed = c.Larg;
    RestoreGapTrimmedSizes(f, ref);
    EXPECT_DOUBLE_EQ(f.LongShed, c.WantLong) << c.Long;
    EXPECT_DOUBLE_EQ(f.LargShed, c.WantLarg) << c.Larg;
  }
}

struct TableDialogFromEditor : ::testing::Test {
  TShdScene Scene;
  std::unique_ptr<TPerspectiveForm> Form;
  TEditorCommands* Commands = nullptr;

  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    RegisterFieldDialogs();
    BuildDemoShedsScene(Scene);
    TPerspectiveForm::CameraTransitionMs() = 0;
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("GlobalShadingScene"));
    Form->PrepareScene(Scene, PerspectiveOptionsAll);
    Form->resize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    Commands = TEditorCommands::Of(*Form);
    ASSERT_NE(Commands, nullptr);
  }
  void TearDown() override { TTableFieldForm::OnOpen() = {}; }
  TShdScene& Working() { return *Form->WorkingScene(); }
  void Arm(bool& bShown, std::function<void(TTableFieldForm&)> aAct) {
    TTableFieldForm::OnOpen() = [&bShown, aAct](TTableFieldForm& d) {
      WhenShownReady(d, [&bShown, &d, aAct] {
        bShown = true;
        aAct(d);
      });
    };
  }
};

// A table of 2.00 m x 1.00 m in a 5 cm frame is 2.10 m long and 1.10 m high, its sensitive area 2 m2. On a base
// line of 0.9 degrees the tilt and azimuth are nominal and the real ones show; the real tilt of 20 degrees tables
// on a 10 degrees base line is acos(cos 20 x cos 10) = 22.3 degrees. Edited again, the table opens on its sizes.
TEST_F(TableDialogFromEditor, FramedSizesAndRealTiltKeptByOk) {
  bool shown = false;
  Arm(shown, [](TTableFieldForm& d) {
    EXPECT_EQ(d.HelpScreen(), kFieldHelpTopic);
    EXPECT_EQ(d.RightPanel()->currentIndex(), 0);
    tarvik_testing::Type(Child<QLineEdit>(d, "CommentEdit"), QStringLiteral("Table A"));
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    // No module in a scene outside a variant: the table is sized by hand.
    EXPECT_FALSE(Child<QRadioButton>(d, "ByModulesRadioB")->isEnabled());
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveLengthEdit"), QStringLiteral("2"));
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveHeightEdit"), QStringLiteral("1"));
    for (const char* e : {"LeftEdit", "RightEdit", "TopEdit", "BottomEdit"})
      tarvik_testing::Type(Child<QLineEdit>(d, e), QStringLiteral("0.05"));
    d.RightPanel()->setCurrentIndex(0);
    EXPECT_EQ(Child<QLabel>(d, "TableWidthVLabel")->text(), QStringLiteral("1.10 ") + UiText("m").left(1));
    EXPECT_TRUE(Child<QLabel>(d, "TableLengthVLabel")->text().startsWith(QStringLiteral("2.10 ")));
    EXPECT_TRUE(Child<QLabel>(d, "TotalAreaVLabel")->text().startsWith(QStringLiteral("2 ")))
        << Child<QLabel>(d, "TotalAreaVLabel")->text().toStdString();
    auto* real = Child<QLabel>(d, "RealTiltAzimVLabel");
    auto* tiltCaption = Child<QLabel>(d, "TiltLabel");
    EXPECT_FALSE(real->isVisible());
    EXPECT_EQ(tiltCaption->text(), UiText("Tilt", toCapital));
    tarvik_testing::Type(Child<QLineEdit>(d, "TiltEdit"), QStringLiteral("20"));
    tarvik_testing::Type(Child<QLineEdit>(d, "BaseLineEdit"), QStringLiteral("0.9"));
    EXPECT_TRUE(real->isVisible());
    EXPECT_EQ(tiltCaption->text(), UiText("NominalTilt", toCapital));
    EXPECT_TRUE(real->text().endsWith(QStringLiteral("°")));
    EXPECT_FALSE(real->text().endsWith(QStringLiteral(" °"))) << real->text().toStdString();
    tarvik_testing::Type(Child<QLineEdit>(d, "BaseLineEdit"), QStringLiteral("10"));
    EXPECT_TRUE(real->text().startsWith(QStringLiteral("22.3 / "))) << real->text().toStdString();
    // The partition page was never opened: nothing on it keeps OK from closing.
    const int invalid = d.TransferController().FirstInvalidHidden();
    EXPECT_EQ(invalid, 0);
    if (invalid != 0) d.done(mrCancel);  // OK would stay refused: the test ends on its failure instead
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  Form->Action("CreateTableFieldAction")->trigger();
  ASSERT_TRUE(shown);
  auto* t = dynamic_cast<TShdTableField*>(Working().ObjectsList.ShdObject(Working().ObjectsList.Count()));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Comment, "Table A");
  EXPECT_DOUBLE_EQ(t->LongShed, 2.0);
  EXPECT_DOUBLE_EQ(t->Cadre[3], 0.05);
  EXPECT_NEAR(t->BaseSlope, 10.0 * 0.01745329, 1e-9);
  EXPECT_FALSE(t->IsNewObj());
  shown = false;
  Arm(shown, [](TTableFieldForm& d) {
    EXPECT_EQ(d.RightPanel()->currentWidget()->objectName(), QStringLiteral("SizesScroll"));
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  Commands->Session().Select({t});
  Form->UpdateUI();
  Form->Action("EditObjectAction")->trigger();
  EXPECT_TRUE(shown);
}

// A tilt typed while the view shows the handle tool's move cursor refreshes the dialog and leaves that cursor, Undo
// offered for the value; under any other cursor the selected tool's comes back.
TEST_F(TableDialogFromEditor, HandleCursorStaysThroughARefresh) {
  bool shown = false;
  Arm(shown, [](TTableFieldForm& d) {
    const struct {
      int Cursor;
      const char* Tilt;
      bool Kept;
    } kCases[] = {{crMove, "15", true}, {crCrossPolyPlus, "20", true}, {crCrossRect, "25", false}};
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.Cursor);
      ASSERT_TRUE(ScreenCursorLoaded(c.Cursor));
      d.View().setCursor(ScreenCursor(c.Cursor));
      tarvik_testing::Type(Child<QLineEdit>(d, "TiltEdit"), QString::fromLatin1(c.Tilt));
      EXPECT_NEAR(d.Working().DInclin, std::atof(c.Tilt) * 0.01745329, 1e-9);
      EXPECT_EQ(d.View().cursor() == ScreenCursor(c.Cursor), c.Kept);
      EXPECT_TRUE(d.Action("UndoAction")->isEnabled());
    }
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  Form->Action("CreateTableFieldAction")->trigger();
  EXPECT_TRUE(shown);
}

// The sample table of a zone that sets its tables' tilt and length: the name, base line, origin and tilt are the
// zone's; the length typed is the shortest the zone may use.
TEST_F(TableDialogFromEditor, ZoneSampleLeavesTheZoneItsOwnSettings) {
  auto zone = std::make_unique<TShdZone>(&Working(), 1);
  zone->AutoTilt = true;
  zone->AutoLength = true;
  zone->SampleField = std::make_unique<TShdTableField>(&Working());
  TShdTableField& sample = *zone->SampleField;
  Working().Zones.push_back(std::move(zone));
  const TPerspectiveForm::TPropertyDialog* dlg = TPerspectiveForm::PropertyDialogFor(pvShdArrayTable);
  ASSERT_NE(dlg, nullptr);
  bool shown = false;
  Arm(shown, [](TTableFieldForm& d) {
    EXPECT_NE(d.Zone(), nullptr);
    for (const char* c : {"CommentEdit", "BaseLineEdit", "TiltEdit"})
      EXPECT_FALSE(Child<QWidget>(d, c)->isEnabled()) << c;
    EXPECT_TRUE(Child<QWidget>(d, "AzimutEdit")->isEnabled());
    d.RightPanel()->setCurrentWidget(Child<QWidget>(d, "SizesScroll"));
    EXPECT_FALSE(Child<QComboBox>(d, "TypeOrigineCBox")->isEnabled());
    EXPECT_EQ(Child<QLabel>(d, "SensitiveLengthLabel")->text(), UiText("MinimumLength"));
    tarvik_testing::Type(Child<QLineEdit>(d, "SensitiveLengthEdit"), QStringLiteral("4"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_EQ((*dlg)(Form.get(), sample), mrOk);
  EXPECT_TRUE(shown);
  EXPECT_DOUBLE_EQ(sample.LongShed, 4.0);
}

}  // namespace
}  // namespace tarvik::ui
