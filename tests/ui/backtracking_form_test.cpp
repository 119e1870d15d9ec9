// The backtracking dialog, reached from the dashboard through the near shadings dialog, on a copy of the demo whose
// variant holds a plant of three fields of 10 N-S trackers: the table of pitches and GCRs, the reference chosen in
// it, the checks, and what OK and Cancel leave in the plane, the trackers and the variant file.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

#include "module_layout_test_fixture.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/demo_trackers_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/project/project_form.h"
#include "ui/framework/png_image_list.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/shading/dialogs/backtracking_form.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

void WhenReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady())
      WhenReady(aForm, aStep);
    else {
      // Active, as the window the user works in: leaving an edit reads it back.
      aForm.activateWindow();
      if (aForm.windowHandle() != nullptr) aForm.windowHandle()->requestActivate();
      QTRY_VERIFY(aForm.isActiveWindow() && aForm.isAncestorOf(QApplication::focusWidget()));
      aStep();
    }
  });
}

class BacktrackingFormTest : public TMLDemoFixture {
 protected:
  BacktrackingFormTest() : TMLDemoFixture(QStringLiteral("backtracking")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    Scene = PutDemoTrackersScene(*Variant);
    ASSERT_NE(Scene, nullptr);
    Plane = Variant->GetPlanCapteurs();
    Window->Session().SetModified(false);
  }
  // Dashboard, near shadings, its backtracking button; aAct runs in the backtracking dialog and closes it, then the
  // near shadings dialog closes by aShadingsButton.
  void OpenBacktracking(std::function<void(TBacktrackingForm&)> aAct, const char* aShadingsButton = "OKBtn") {
    bool shown = false;
    Window->ProjectForm()->OnNearShadingsDialog = [&](TShadingsForm& s) {
      s.OnBacktrackingWindow = [&](TBacktrackingForm& b) {
        WhenReady(b, [&] {
          shown = true;
          aAct(b);
        });
      };
      WhenReady(s, [&s, aShadingsButton] {
        tarvik_testing::Press(s, QStringLiteral("BacktrackingBtn"));
        tarvik_testing::Press(s, QString::fromLatin1(aShadingsButton));
      });
    };
    QTest::mouseClick(Window->ProjectForm()->NearShadingsButton(), Qt::LeftButton);
    Window->ProjectForm()->OnNearShadingsDialog = {};
    EXPECT_TRUE(shown);
  }
  static QTreeWidgetItem* RowOf(TBacktrackingForm& d, const QString& aName) {
    auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("TrackerFieldsTree"));
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(btcName) == aName) return tree->topLevelItem(i);
    return nullptr;
  }
  // A click in the selection column of a row, as the user makes it.
  static void ClickSel(TBacktrackingForm& d, QTreeWidgetItem* aItem) {
    auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("TrackerFieldsTree"));
    const QRect r = tree->visualItemRect(aItem);
    const int x = tree->header()->sectionPosition(btcSel) + tree->header()->sectionSize(btcSel) - 4;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
  }
  int TrackerNo(int i) { return Scene->ObjectsList.Trackers()[size_t(i)]->NoObjCreated; }
  TShdScene* Scene = nullptr;
  TPlanCapteurs* Plane = nullptr;
};

// The table as the user reads it (hand figures of the plant), sorted by GCR; unticking Automatic and typing a pitch
// of 6 m gives manual mode; OK at both levels puts the values into every tracker's own plane and the variant file.
TEST_F(BacktrackingFormTest, ManualPitchKeptByOkInTrackersAndVariantFile) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // no tables computed at the near shadings' OK
  OpenBacktracking([this](TBacktrackingForm& d) {
    auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("TrackerFieldsTree"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* east = RowOf(d, QStringLiteral("Trackers East"));
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->text(btcPitch), QStringLiteral("5.50"));
    EXPECT_EQ(east->text(btcGCR), QStringLiteral("36.4 %"));
    EXPECT_EQ(east->text(btcNeighbour), QString::number(TrackerNo(1)));
    EXPECT_EQ(RowOf(d, QStringLiteral("Trackers West"))->text(btcNeighbour), QStringLiteral("Array (10 trackers)"));
    EXPECT_EQ(tree->topLevelItem(2), east) << "GCR descending";
    auto* autoBox = d.findChild<QCheckBox*>(QStringLiteral("AutoBTCheckB"));
    EXPECT_TRUE(autoBox->isChecked());
    EXPECT_EQ(d.Check().ErrCode, ewSHB_ArrayPitchDiffer) << d.Check().EMessage;
    auto* pitch = d.findChild<QLineEdit*>(QStringLiteral("TrackersPitchVEdit"));
    EXPECT_TRUE(pitch->isReadOnly()) << "automatic values are the scene's";
    tarvik_testing::Press(autoBox);
    EXPECT_FALSE(pitch->isReadOnly());
    tarvik_testing::Type(pitch, QStringLiteral("6"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("TrackersGCRVLabel"))->text(), QStringLiteral("33.3 %"));
    tarvik_testing::Press(d, QStringLiteral("OKBtn"));
  });
  EXPECT_DOUBLE_EQ(Plane->Pitch, 6.0);
  EXPECT_EQ(Plane->BTNoTrackers[1], 0);
  for (TShdField* f : Scene->ObjectsList.Trackers()) {
    const TPlanCapteurs& own = *static_cast<TShdTrackerField*>(f)->TrackingPlane();
    EXPECT_DOUBLE_EQ(own.Pitch, 6.0);
    EXPECT_EQ(own.BTNoTrackers[1], 0);
    EXPECT_TRUE(own.Calcul & kPCBacktracking);
  }
  EXPECT_TRUE(Window->Session().Modified());
  ASSERT_TRUE(Window->Session().Save().IsEmpty());
  ASSERT_TRUE(Window->OpenProject(QDir(Projects).filePath(QStringLiteral("Greensboro_Demo.PRJ"))));
  const TPlanCapteurs* read = Window->Session().Variant()->GetPlanCapteurs();
  ASSERT_NE(read, nullptr);
  EXPECT_NEAR(read->Pitch, 6.0, 1e-9);
  EXPECT_EQ(read->BTNoTrackers[1], 0);
}

// The trackers and the variant's plane disagree on backtracking: the near shadings dialog offers both choices, and
// the one clicked is written into the plane and every tracker's own plane (with the plane's pitch and widths when
// backtracking), after which they agree and the choice is no longer offered.
TEST_F(BacktrackingFormTest, TheBacktrackingChoiceOfTheNearShadingsDialogReachesEveryTracker) {
  struct Case {
    const char* name;
    bool trackers, plane;  // backtracking before
    const char* click;
    bool after;
  } const cases[] = {
      {"on in the trackers only, without chosen", true, false, "WithoutBTRadioB", false},
      {"on in the plane only, with chosen", false, true, "WithBTRadioB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t own = 1u << kTrkBacktrackingBit;
    for (TShdField* f : Scene->ObjectsList.Trackers()) {
      auto* t = static_cast<TShdTrackerField*>(f);
      TPlanCapteurs& p = *t->MutableTrackingPlane();
      p.Calcul = c.trackers ? (p.Calcul | kPCBacktracking) : (p.Calcul & ~kPCBacktracking);
      t->Calcul = c.trackers ? (t->Calcul | own) : (t->Calcul & ~own);
      // A pitch of the tracker's own that the plane's must replace.
      p.Pitch = 9.0;
    }
    Plane->Calcul = c.plane ? (Plane->Calcul | kPCBacktracking) : (Plane->Calcul & ~kPCBacktracking);
    Scene->SimulShadings = ShadingsModeBit(foLinear);
    tarvik_testing::TMessageHook hook;
    hook.Default = false;
    bool offered = false, offeredAfter = true;
    Window->ProjectForm()->OnNearShadingsDialog = [&](TShadingsForm& s) {
      WhenReady(s, [&] {
        auto* radio = s.findChild<QRadioButton*>(QString::fromLatin1(c.click));
        offered = radio->isVisible();
        if (!offered) ADD_FAILURE() << s.findChild<QLabel*>(QStringLiteral("WarningLabel"))->text().toStdString();
        if (offered) tarvik_testing::Press(radio);
        offeredAfter = radio->isVisible();
        tarvik_testing::Press(s, QStringLiteral("OKBtn"));
      });
    };
    QTest::mouseClick(Window->ProjectForm()->NearShadingsButton(), Qt::LeftButton);
    Window->ProjectForm()->OnNearShadingsDialog = {};
    EXPECT_TRUE(offered);
    EXPECT_FALSE(offeredAfter);
    EXPECT_EQ((Plane->Calcul & kPCBacktracking) != 0, c.after);
    for (TShdField* f : Scene->ObjectsList.Trackers()) {
      auto* t = static_cast<TShdTrackerField*>(f);
      const TPlanCapteurs& p = *t->TrackingPlane();
      SCOPED_TRACE(t->Comment);
      EXPECT_EQ((p.Calcul & kPCBacktracking) != 0, c.after);
      EXPECT_EQ((t->Calcul & own) != 0, c.after);
      EXPECT_EQ(p.Pitch == 9.0, !c.after);
      if (c.after) {
        EXPECT_DOUBLE_EQ(p.Pitch, Plane->Pitch);
        EXPECT_DOUBLE_EQ(p.LargCapt, Plane->LargCapt);
        EXPECT_EQ(p.BTNoTrackers[1], Plane->BTNoTrackers[1]);
      }
    }
  }
}

// OK at both levels without a change leaves the variant as it was: nothing to save.
TEST_F(BacktrackingFormTest, OkWithoutAChangeLeavesTheVariantUnedited) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  const double pitch = Plane->Pitch;
  OpenBacktracking([](TBacktrackingForm& d) { tarvik_testing::Press(d, QStringLiteral("OKBtn")); });
  EXPECT_DOUBLE_EQ(Plane->Pitch, pitch);
  EXPECT_FALSE(Window->Session().Modified());
}

// Pitch 5 m with a 4 m tracker and two 0.5 m bands overlaps: OK is refused with the error shown, and Cancel gives
// the plane back as it was; the trackers never saw the values.
TEST_F(BacktrackingFormTest, OverlapRefusesOkAndCancelGivesThePlaneBack) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  const double pitch = Plane->Pitch, width = Plane->LargCapt;
  bool stillOpen = false;
  OpenBacktracking(
      [&](TBacktrackingForm& d) {
        tarvik_testing::Press(d.findChild<QCheckBox*>(QStringLiteral("AutoBTCheckB")));
        tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("TrackersPitchVEdit")), QStringLiteral("5"));
        tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("TrackersWidthVEdit")), QStringLiteral("4"));
        tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("TrackersLeftBandVEdit")), QStringLiteral("0.5"));
        tarvik_testing::Type(d.findChild<QLineEdit*>(QStringLiteral("TrackersRightBandVEdit")), QStringLiteral("0.5"));
        EXPECT_EQ(d.Check().ErrCode, efSHB_TrackersOverlap);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("WarningLabel"))->text().toStdString(), d.Check().EMessage);
        tarvik_testing::Press(d, QStringLiteral("OKBtn"));
        stillOpen = d.isVisible();
        EXPECT_EQ(hook.LastText().toStdString(), d.Check().EMessage);
        tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
      },
      "CancelBtn");
  EXPECT_TRUE(stillOpen) << "OK refused on the overlap";
  EXPECT_DOUBLE_EQ(Plane->Pitch, pitch);
  EXPECT_DOUBLE_EQ(Plane->LargCapt, width);
  EXPECT_EQ(Plane->BTNoTrackers[1], -1);
  for (TShdField* f : Scene->ObjectsList.Trackers())
    EXPECT_DOUBLE_EQ(static_cast<TShdTrackerField*>(f)->TrackingPlane()->LargCapt, 2.0);
  EXPECT_FALSE(Window->Session().Modified());
}

// Choosing East (5.5 m to Middle) as the reference leaves West and Middle (40 % > 36.4 %) unprotected: 20 trackers
// warned. Clicking it again gives manual mode. A filter of 3 letters keeps East alone, and the export holds only it.
// The trackers' table is computed under a progress window whose title row says what it does.
TEST_F(BacktrackingFormTest, TheTrackersTableIsComputedUnderItsProgressWindow) {
  QStringList titles;
  TBacktrackingForm::WhileComputing() = [&](TThreadProgressForm& p) { titles << p.TitleLabel()->text(); };
  OpenBacktracking([&](TBacktrackingForm& d) {
    EXPECT_FALSE(d.Rows().empty());
    tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
  });
  TBacktrackingForm::WhileComputing() = {};
  ASSERT_FALSE(titles.isEmpty());
  EXPECT_TRUE(titles.front().contains(UiText("CompBacktracking", toCapital))) << titles.front().toStdString();
}

TEST_F(BacktrackingFormTest, ReferenceRowHighGCRWarningFilterAndExport) {
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  OpenBacktracking(
      [&](TBacktrackingForm& d) {
        QTreeWidgetItem* east = RowOf(d, QStringLiteral("Trackers East"));
        EXPECT_FALSE(east->icon(btcName).isNull()) << "the field's picture beside its name";
        ClickSel(d, east);
        EXPECT_EQ(Plane->BTNoTrackers[1], TrackerNo(2));
        EXPECT_EQ(Plane->BTNoTrackers[2], TrackerNo(1));
        EXPECT_NEAR(Plane->Pitch, 5.5, 1e-4);
        EXPECT_EQ(east->icon(btcSel).pixmap(Icons16().Size()).toImage(),
                  Icons16().ImageOfName(QStringLiteral("Checked")).toImage());
        EXPECT_EQ(RowOf(d, QStringLiteral("Trackers West"))->icon(btcSel).pixmap(Icons16().Size()).toImage(),
                  Icons16().ImageOfName(QStringLiteral("Unchecked")).toImage());
        EXPECT_EQ(d.Check().ErrCode, ewSHB_TrackersHighGCR);
        EXPECT_NE(d.Check().EMessage.find("20 trackers"), std::string::npos) << d.Check().EMessage;
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("BTModeLabel"))->text().contains(QStringLiteral("Selected")));
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("AutoBTCheckB"))->isChecked());

        auto* filter = d.findChild<QLineEdit*>(QStringLiteral("TrackerFieldNameEdit"));
        tarvik_testing::Type(filter, QStringLiteral("ea"));
        EXPECT_EQ(d.ExportText().count(QStringLiteral("\r\n")), 4) << "2 letters filter nothing";
        tarvik_testing::Type(filter, QStringLiteral("EAS"));
        const QStringList lines = d.ExportText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Yes"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("Trackers East")));
        tarvik_testing::Press(d, QStringLiteral("ExportBtn"));
        EXPECT_TRUE(hook.LastText().contains(QStringLiteral("clipboard"))) << hook.Texts();

        ClickSel(d, east);
        EXPECT_EQ(Plane->BTNoTrackers[1], 0) << "the reference clicked again: manual";
        tarvik_testing::Press(d, QStringLiteral("CancelBtn"));
      },
      "CancelBtn");
  EXPECT_EQ(Plane->BTNoTrackers[1], -1);
}

// Beside the 3D editor the window is kept and shown again: the tracker selected in the view becomes the reference
// and the view colours the trackers (reference green, its neighbour orange, the unprotected purple) while the window
// shows; a move of a tracker measures the pitches again; Escape gives the plane and the trackers' colours back.
TEST_F(BacktrackingFormTest, AsAKeptWindowItFollowsTheViewAndColoursItsTrackers) {
  TBacktrackingForm form(Window.get(), *Scene);
  int colourRedraws = 0, accepted = 0;
  form.ColoursChanged = [&] { ++colourRedraws; };
  form.SettingsChanged = [&] { ++accepted; };
  const auto show = [&] {
    form.ShowWindow();
    QTRY_VERIFY(form.FormReady());
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
  };
  show();
  EXPECT_FALSE(form.isModal());
  auto tracker = [&](int i) { return dynamic_cast<TShdTrackerField*>(Scene->ObjectsList.Trackers()[size_t(i)]); };
  form.OnObjectSelected(tracker(2));
  EXPECT_EQ(Plane->BTNoTrackers[1], TrackerNo(2));
  EXPECT_EQ(Plane->BTNoTrackers[2], TrackerNo(1));
  EXPECT_TRUE(RowOf(form, QStringLiteral("Trackers East"))->isSelected());
  EXPECT_EQ(tracker(2)->CustomColor, kBTRefColour);
  EXPECT_EQ(tracker(1)->CustomColor, kBTNeighbourColour) << "the neighbour's colour over its high GCR";
  EXPECT_EQ(tracker(0)->CustomColor, kBTHighGCRColour) << "40 % against the reference's 36.4 %";
  EXPECT_GT(colourRedraws, 0);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Plane->BTNoTrackers[1], -1) << "the plane as it was";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tracker(i)->CustomColor, kNoFieldColour) << i;

  // East brought 0.5 m nearer to Middle while the window is hidden: 5 m at the next showing.
  tracker(2)->DOrigine.X -= 0.5;
  tracker(2)->ConstruitObjet3D();
  form.OnObjectMoved();
  show();
  EXPECT_EQ(RowOf(form, QStringLiteral("Trackers East"))->text(btcPitch), QStringLiteral("5.00"));
  // And back while it shows, East selected in the view: after the move it is the reference.
  const TShdTrackerField* inView = tracker(2);
  form.SelectedInView = [&] { return inView; };
  tracker(2)->DOrigine.X += 0.5;
  tracker(2)->ConstruitObjet3D();
  form.OnObjectMoved();
  EXPECT_EQ(RowOf(form, QStringLiteral("Trackers East"))->text(btcPitch), QStringLiteral("5.50"));
  EXPECT_EQ(Plane->BTNoTrackers[1], TrackerNo(2));
  // A change of the name filter follows the view's selection too.
  inView = tracker(1);
  auto* filter = form.findChild<QLineEdit*>(QStringLiteral("TrackerFieldNameEdit"));
  tarvik_testing::Type(filter, QStringLiteral("Middle"));
  EXPECT_EQ(Plane->BTNoTrackers[1], TrackerNo(1));
  EXPECT_TRUE(RowOf(form, QStringLiteral("Trackers Middle"))->isSelected());
  inView = tracker(2);
  tarvik_testing::Type(filter, QString());

  form.OnObjectSelected(tracker(2));
  tarvik_testing::Press(form, QStringLiteral("OKBtn"));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(tracker(0)->PlanSuiv->BTNoTrackers[1], TrackerNo(2)) << "every tracker's own plane";
  EXPECT_EQ(tracker(2)->CustomColor, kNoFieldColour);
  // Shown again after OK, an Escape keeps what OK accepted.
  show();
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(Plane->BTNoTrackers[1], TrackerNo(2));
  EXPECT_EQ(accepted, 1);
}

}  // namespace
}  // namespace tarvik::ui
