// The 3D shading editor as a user meets it, on the demo project's sheds: opened from the dashboard on the variant's
// scene (a working copy the variant answers meanwhile), closed with or without keeping the changes, saved
// automatically, the views and zooms from its tool bars, the sun's steps and the day's animation, the property
// command by kind, the help, the report picture, and the module layout's 3D view.
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QFileDialog>
#include <QPointer>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/orientation/coll_plane.h"
#include "report/document/print.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/tools/object_draw_tool.h"
#include "shading/view/svg_image.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/modulelayout/ml_demo_sheds.h"
#include "ui/shading/dialogs/shadings_form.h"
#include "ui/shading/editor/commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_ml_form.h"
#include "ui/framework/ui_prefs.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/shell/app_startup.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "module_layout_test_fixture.h"
#include "scene_text.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::SceneText;

// Runs aStep once the modal window (the editor, the near shadings dialog) is on screen and filled.
void WhenWindowReady(TFormAnc& aForm, std::function<void()> aStep) {
  QTimer::singleShot(10, &aForm, [&aForm, aStep] {
    if (!aForm.isVisible() || !aForm.FormReady())
      WhenWindowReady(aForm, aStep);
    else
      aStep();
  });
}

// The button of an action on the editor's tool bars.
QWidget* ButtonOf(TPerspectiveForm& aForm, const char* aAction) {
  for (QToolBar* bar : aForm.findChildren<QToolBar*>())
    if (QWidget* b = bar->widgetForAction(aForm.Action(aAction)); b != nullptr && b->isVisible()) return b;
  return nullptr;
}

PFace FirstPVFaceOf(const TShdObject& aObject) {
  for (const auto& f : aObject.Faces())
    if (f->IsPV) return f.get();
  return nullptr;
}

// The view pixel (from the top) of a face's vertex mean, as the view stands.
QPoint ScreenPointOf(TView3DWidget& aView, const TFace& aFace) {
  TVector3f mid{0, 0, 0};
  for (int32_t i : aFace.Indices)
    mid = mid + aFace.Parent->VerticesAbsolute()[size_t(i)] * (1.0f / float(aFace.Indices.size()));
  TViewCamera c = aView.View().Camera;
  c.Width = aView.width();
  c.Height = aView.height();
  const TVector3f on = c.WorldToScreen(mid);
  return QPoint(int(on.x), int(c.Height - on.y));
}

class ShadingEditorTest : public TMLDemoFixture {
 protected:
  ShadingEditorTest() : TMLDemoFixture(QStringLiteral("shading_editor")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    ASSERT_TRUE(PutDemoShedsLayout(*Variant));
    Scene = dynamic_cast<TShdScene*>(Variant->ShdScene.get());
    ASSERT_NE(Scene, nullptr);
    TPerspectiveForm::CameraTransitionMs() = 0;
    Window->Session().SetModified(false);
  }
  // The editor opened from the dashboard through the near shadings dialog's button; aInside runs once it shows,
  // and must close it; the dialog then closes by aDialogButton.
  int OpenFromDashboard(std::function<void(TPerspectiveForm&)> aInside, const char* aDialogButton = "OKBtn") {
    int result = -1;
    // The dialog's OK offers to compute the missing tables: No, unless the test answers itself.
    std::optional<tarvik_testing::TMessageHook> noTables;
    if (!UiMessages().Answer) {
      noTables.emplace();
      noTables->Default = false;
    }
    Window->ProjectForm()->OnNearShadingsEditor = [&](TPerspectiveForm& aEditor) {
      WhenWindowReady(aEditor, [&aEditor, aInside] { aInside(aEditor); });
    };
    Window->ProjectForm()->OnNearShadingsDialog = [aDialogButton](TShadingsForm& aDialog) {
      WhenWindowReady(aDialog, [&aDialog, aDialogButton] {
        QTest::mouseClick(aDialog.findChild<QPushButton*>(QStringLiteral("PerspectiveButton")), Qt::LeftButton);
        QTest::mouseClick(aDialog.findChild<QPushButton*>(QString::fromLatin1(aDialogButton)), Qt::LeftButton);
      });
    };
    QPushButton* b = Window->ProjectForm()->NearShadingsButton();
    EXPECT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    result = 0;
    Window->ProjectForm()->OnNearShadingsEditor = {};
    Window->ProjectForm()->OnNearShadingsDialog = {};
    return result;
  }
  TShdScene* Scene = nullptr;
};

// The dashboard opens the editor on the variant's scene: the variant answers the working copy while it is open,
// its own scene again after. Cancel without a change asks nothing and leaves the scene as it was.
TEST_F(ShadingEditorTest, TheDashboardOpensTheEditorOnAWorkingCopy) {
  const std::string before = SceneText(*Scene);
  int asked = 0;
  bool checked = false;
  OpenFromDashboard([&](TPerspectiveForm& e) {
    e.AskKeepModif = [&asked] { return ++asked, 7; };
    EXPECT_EQ(e.EditedScene(), Scene);
    ASSERT_NE(e.WorkingScene(), nullptr);
    EXPECT_NE(e.WorkingScene(), Scene);
    EXPECT_EQ(Variant->GetCurrentShdScene(), e.WorkingScene());
    EXPECT_EQ(e.WorkingScene()->ObjectsList.Count(), Scene->ObjectsList.Count());
    EXPECT_EQ(e.windowTitle(), QString::fromStdString(T("ShadingSceneConstr", toCapital)));
    // The buttons and their menu commands read as the editor's own: save and close the scene, cancel.
    EXPECT_EQ(e.findChild<QPushButton*>(QStringLiteral("OKBtn"))->text(), QString::fromStdString(T("CloseScene", toCapital)));
    EXPECT_EQ(e.Action("SaveAndCloseAction")->text(), QString::fromStdString(T("CloseScene", toCapital)));
    EXPECT_EQ(e.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->text(), QString::fromStdString(T("PspCancel", toCapital)));
    checked = true;
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Variant->GetCurrentShdScene(), Scene);
  EXPECT_EQ(SceneText(*Scene), before);
  EXPECT_FALSE(Window->Session().Modified());
}

// Without a drawing context the editor does not open: the user is told why.
TEST_F(ShadingEditorTest, NoDrawingContextNoEditor) {
  TPerspectiveForm::DrawingCheck() = [](std::string& bWhy) {
    bWhy = "no context";
    return false;
  };
  tarvik_testing::TMessageHook hook;
  bool opened = false;
  OpenFromDashboard(
      [&opened](TPerspectiveForm& e) {
        opened = true;
        e.reject();
      },
      "CancelBtn");
  TPerspectiveForm::DrawingCheck() = {};
  EXPECT_FALSE(opened);
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_TRUE(hook.Messages()[0].Text.startsWith(QString::fromStdString(T("ShdNearShadingsSceneError"))));
  EXPECT_EQ(Variant->GetCurrentShdScene(), Scene);
}

// A changed copy: Cancel asks whether to keep it. No drops it (the scene and the collector plane as at opening),
// Cancel stays in the editor, Yes keeps it as OK does; the variant file saved then holds the new scene.
TEST_F(ShadingEditorTest, CancelOnAChangedCopyAsks) {
  TPlanCapteurs* plane = Scene->EnIncid_PlanCapteurs();
  ASSERT_NE(plane, nullptr);
  const double tilt = plane->InclPlR;
  const std::string before = SceneText(*Scene);
  OpenFromDashboard([&](TPerspectiveForm& e) {
    e.AskKeepModif = [] { return 7; };
    e.Action("SaveViewForReportAction")->trigger();
    plane->InclPlR = tilt + 0.1;  // a tool dialog of the editor changed the variant's plane
    QTest::keyClick(&e, Qt::Key_Escape);  // Escape chooses the selection tool, never closes
    EXPECT_TRUE(e.isVisible());
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
  });
  EXPECT_EQ(SceneText(*Scene), before);
  EXPECT_FALSE(Scene->HasCustomReportView());
  EXPECT_DOUBLE_EQ(plane->InclPlR, tilt);
  EXPECT_FALSE(Window->Session().Modified());
  int questions = 0;
  OpenFromDashboard([&](TPerspectiveForm& e) {
    e.AskKeepModif = [&questions] { return ++questions == 1 ? 2 : 6; };
    e.Action("SaveViewForReportAction")->trigger();
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
    EXPECT_TRUE(e.isVisible());  // Cancel: the editor stays with its state
    EXPECT_TRUE(e.WorkingScene()->HasCustomReportView());
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
  });
  EXPECT_EQ(questions, 2);
  EXPECT_TRUE(Scene->HasCustomReportView());
  EXPECT_TRUE(Window->Session().Modified());
  ASSERT_TRUE(Window->Session().Save().IsEmpty());
  const std::string file = Variant->CheminS + Variant->NomF;
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
  EXPECT_TRUE(f.readAll().contains("ReportView")) << file;
}

// Edits kept by the editor's OK are undone by the near shadings dialog's Cancel: the scene and the collector plane
// as at opening, nothing flagged.
TEST_F(ShadingEditorTest, TheDialogsCancelUndoesTheEditorsEdits) {
  TPlanCapteurs* plane = Scene->EnIncid_PlanCapteurs();
  ASSERT_NE(plane, nullptr);
  const double tilt = plane->InclPlR;
  const std::string before = SceneText(*Scene);
  OpenFromDashboard(
      [&](TPerspectiveForm& e) {
        e.Action("SaveViewForReportAction")->trigger();
        plane->InclPlR = tilt + 0.1;  // a tool dialog of the editor changed the variant's plane
        QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
      },
      "CancelBtn");
  EXPECT_EQ(SceneText(*Scene), before);
  EXPECT_FALSE(Scene->HasCustomReportView());
  EXPECT_DOUBLE_EQ(plane->InclPlR, tilt);
  EXPECT_FALSE(Window->Session().Modified());
}

// Save and close writes the copy back without a question.
TEST_F(ShadingEditorTest, SaveAndCloseWritesTheCopyBack) {
  int asked = 0;
  OpenFromDashboard([&](TPerspectiveForm& e) {
    e.AskKeepModif = [&asked] { return ++asked, 7; };
    e.Action("SaveViewForReportAction")->trigger();
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
  });
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(Scene->HasCustomReportView());
  EXPECT_TRUE(Window->Session().Modified());
}

// The file menu's picture and report-view commands read their own texts; the image one names its three types.
TEST_F(ShadingEditorTest, TheViewOutputCommandsCarryTheirCaptions) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  const std::pair<const char*, QString> cases[] = {
      {"SaveToImageFileAction", UiText("SaveSceneToImage", toCapital) + QStringLiteral(" (BMP, JPG, PNG)")},
      {"CopyImageToClipboardAction", UiText("CopyImageToClipboard", toCapital)},
      {"PrintAction", UiText("Print", toCapital)},
      {"SaveViewForReportAction", UiText("SaveViewForReport", toCapital)},
      {"LoadViewFromReportAction", UiText("LoadReportView", toCapital)},
  };
  for (const auto& [name, caption] : cases) {
    ASSERT_NE(e.Action(name), nullptr) << name;
    EXPECT_EQ(e.Action(name)->text(), caption) << name;
  }
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// Save as image: the name typed without its type's extension gets it; that file existing is asked about first, and
// No opens the file dialog again, where the user gives it up.
TEST_F(ShadingEditorTest, SavingTheViewAsAnImageAsksBeforeOverwritingTheFileNamed) {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString folder = tarvik_testing::UiTestFolder(QStringLiteral("shading_editor_image"));
  const QString existing = QDir(folder).filePath(QStringLiteral("scene.png"));
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
  }
  tarvik_testing::TMessageHook hook;
  hook.Default = false;  // No to the overwrite question
  QStringList answers{QStringLiteral("scene"), QString()};  // typed, then the dialog given up
  int dialogs = 0;
  QTimer poll;
  poll.setInterval(20);
  QPointer<QFileDialog> answered;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !dlg->isVisible() || dlg == answered || answers.isEmpty()) return;
    answered = dlg;
    ++dialogs;
    const QString a = answers.takeFirst();
    if (a.isEmpty()) {
      dlg->reject();
      return;
    }
    EXPECT_EQ(dlg->nameFilters(), (QStringList{QStringLiteral("BMP file (*.bmp)"), QStringLiteral("JPG file (*.jpg)"),
                                               QStringLiteral("PNG file (*.png)")}));
    EXPECT_EQ(dlg->windowTitle(), UiText("SaveSceneToImage", toCapital));
    dlg->selectNameFilter(dlg->nameFilters().value(2));  // PNG
    dlg->selectFile(QDir(folder).filePath(a));
    QMetaObject::invokeMethod(dlg, "accept");
  });
  poll.start();
  OpenFromDashboard([&](TPerspectiveForm& e) {
    e.Action("SaveToImageFileAction")->trigger();
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
  });
  poll.stop();
  EXPECT_EQ(dialogs, 2);
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_EQ(hook.Messages().front().Text, UiText("ShdFileExistsOverwrite"));
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("kept"));
}

// Enter belongs to the view and the entries: pressed there, or on the window, it neither closes the editor nor
// writes the copy back (neither OK nor Cancel is a default button), nor folds the right panel away with them. On OK,
// which has the focus, it saves and closes.
TEST_F(ShadingEditorTest, EnterClosesTheEditorOnlyOnOK) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  e.Action("SaveViewForReportAction")->trigger();  // the copy changed
  struct TCase {
    const char* Where;
    QWidget* Target;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  };
  const TCase cases[] = {
      {"the view", &e.View(), Qt::Key_Return, {}},
      {"the view, the keypad's Enter", &e.View(), Qt::Key_Enter, Qt::KeypadModifier},
      {"the sun's height", e.findChild<QLineEdit*>(QStringLiteral("SunHeightEdit")), Qt::Key_Return, {}},
      {"the window", &e, Qt::Key_Return, {}},
  };
  for (const TCase& c : cases) {
    ASSERT_NE(c.Target, nullptr) << c.Where;
    c.Target->setFocus();
    QTest::keyClick(c.Target, c.Key, c.Modifiers);
    EXPECT_TRUE(e.isVisible()) << c.Where;
    EXPECT_FALSE(Scene->HasCustomReportView()) << c.Where;
    EXPECT_TRUE(e.RightPanel()->isVisible()) << c.Where;
    EXPECT_TRUE(e.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->isVisible()) << c.Where;
  }
  QPushButton* ok = e.findChild<QPushButton*>(QStringLiteral("OKBtn"));
  ASSERT_TRUE(ok->isVisible());
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(e.result(), int(mrOk));
  EXPECT_TRUE(Scene->HasCustomReportView());
}

// With bifacial modules in the variant's array, the ground occupation panel's "generate the bifacial ground" makes one
// bifacial ground per ground polygon, over the polygon's area (its origin the polygon's first point); pressed twice
// it makes two sets, each taken away by one undo. Without bifacial modules the button is disabled.
TEST_F(ShadingEditorTest, BifacialGroundsFromTheGroundPolygons) {
  TMainArray* array = Variant->GetMainArray();
  ASSERT_NE(array, nullptr);
  if (!array->BiFacial) array->BiFacial = std::make_unique<TBiFacial>(array);
  for (const bool bifacial : {false, true}) {
    auto& model = static_cast<TBiFacial&>(*array->BiFacial);
    model.fBifacialModelKind = bifacial ? bmSheds2D : bmNotUsed;
    model.CreateModels();
    array->SetCalculBit(ma_bits::kBiFacial, bifacial);
    TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
    e.PrepareScene(*Scene, PerspectiveOptionsAll);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
    e.RightPanel()->setCurrentIndex(1);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(e.ToolPanel(QStringLiteral("GCRCP"))->Header()));
    auto* generate = e.findChild<QPushButton*>(QStringLiteral("GCRGenBiFacialGroundBtn"));
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(generate->isEnabled(), bifacial);
    if (bifacial) {
      TShdScene& w = *e.WorkingScene();
      const std::vector<TVertexArray> polys = w.GroundPoly;
      ASSERT_FALSE(polys.empty());
      const int objects = w.ObjectsList.Count();
      for (int set = 1; set <= 2; ++set) {
        ASSERT_NO_FATAL_FAILURE(tarvik_testing::Press(generate));
        ASSERT_EQ(w.ObjectsList.Count(), objects + set * int(polys.size()));
        EXPECT_EQ(w.GroundPoly.size(), polys.size());
      }
      for (size_t i = 0; i < polys.size(); ++i) {
        const TShdObject* g = w.ObjectsList.ShdObject(objects + 1 + int(i));
        ASSERT_EQ(g->ObjPVType, pvShdBifacialGround);
        EXPECT_FALSE(g->IsCastingShadows());
        EXPECT_NEAR(g->DOrigine.X, polys[i][0].x, 1e-4);
        EXPECT_NEAR(g->DOrigine.Y, polys[i][0].y, 1e-4);
        // The faces cover the polygon: the sum of their areas is the polygon's (shoelace).
        double shoelace = 0, faces = 0;
        for (size_t k = 0; k < polys[i].size(); ++k) {
          const TVector3f& a = polys[i][k];
          const TVector3f& b = polys[i][(k + 1) % polys[i].size()];
          shoelace += double(a.x) * b.y - double(b.x) * a.y;
        }
        for (const auto& f : g->Faces()) {
          const TVertexArray& v = g->VerticesAbsolute();
          for (size_t k = 1; k + 1 < f->Indices.size(); ++k) {
            const TVector3f& p0 = v[size_t(f->Indices[0])];
            const TVector3f& p1 = v[size_t(f->Indices[k])];
            const TVector3f& p2 = v[size_t(f->Indices[k + 1])];
            faces += ((double(p1.x) - p0.x) * (double(p2.y) - p0.y) - (double(p2.x) - p0.x) * (double(p1.y) - p0.y)) / 2;
          }
        }
        EXPECT_NEAR(faces, std::abs(shoelace) / 2, 1e-3 * std::abs(shoelace)) << i;
      }
      e.Action("UndoAction")->trigger();
      EXPECT_EQ(w.ObjectsList.Count(), objects + int(polys.size()));
      e.Action("UndoAction")->trigger();
      EXPECT_EQ(w.ObjectsList.Count(), objects);
    }
    e.AskKeepModif = [] { return 7; };
    e.reject();
  }
}

// File > "scene summary": the summary window opens on the shading part of the variant, which answers the working
// copy; a value typed and refused keeps it closed until the user corrects it.
TEST_F(ShadingEditorTest, SceneSummaryOverTheEditor) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  QAction* summary = e.Action("OpenShdSummaryAction");
  ASSERT_TRUE(summary->isVisible() && summary->isEnabled());
  ASSERT_FALSE(TSummaryForm::IsVisible());
  QTest::keyClick(&e, Qt::Key_F11);  // the sun's panel open
  tarvik_testing::RetypeEdit(e.findChild<QLineEdit*>(QStringLiteral("SunHeightEdit")), QStringLiteral("high"));
  summary->trigger();
  EXPECT_FALSE(TSummaryForm::IsVisible());
  tarvik_testing::RetypeEdit(e.findChild<QLineEdit*>(QStringLiteral("SunHeightEdit")), QStringLiteral("45"));
  summary->trigger();
  EXPECT_TRUE(TSummaryForm::IsVisible());
  TSummaryForm::Instance()->close();
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The copy is saved every five minutes beside the variant's name, through a ".tmp" that replaces the former save
// only once complete; while another window is active it waits, retrying each second.
TEST_F(ShadingEditorTest, AutoSaveWritesWholeFilesOnly) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  const QString file = QDir(CurrentDataPath()).filePath(QStringLiteral("Shadings/__auto__") +
                                                        QString::fromStdString(Variant->NomF) + QStringLiteral(".SHD"));
  EXPECT_EQ(e.AutoSaveFile(), file);
  EXPECT_TRUE(e.AutoSaveTimer().isActive());
  EXPECT_EQ(e.AutoSaveTimer().interval(), kAutoSaveIntervalMs);
  QFile::remove(file);
  bool active = false;
  e.IsActiveForm = [&active] { return active; };
  e.OnAutoSave();
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(e.AutoSaveTimer().interval(), kAutoSaveRetryMs);
  active = true;
  e.OnAutoSave();
  EXPECT_EQ(e.AutoSaveTimer().interval(), kAutoSaveIntervalMs);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), SceneText(*e.WorkingScene()));
  saved.close();
  EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".tmp")));
  // A save that cannot be written whole leaves the former one.
  QDir().mkpath(file + QStringLiteral(".tmp"));
  e.Action("SaveViewForReportAction")->trigger();
  e.OnAutoSave();
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_FALSE(saved.readAll().contains("ReportView"));
  saved.close();
  QDir(file + QStringLiteral(".tmp")).removeRecursively();
  e.OnAutoSave();
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("ReportView"));
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The views and zooms from the tool bars, the wheel, and the status bar's names of them.
TEST_F(ShadingEditorTest, ViewsAndZoomsFromTheToolBars) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  TViewCamera& c = e.View().View().Camera;
  EXPECT_TRUE(e.Action("PerspectiveViewAction")->isChecked());
  // The toggles keep their opening state whatever the options show (a fault once: applying them unchecked all).
  EXPECT_TRUE(e.Action("SelectObjectsTouchingAction")->isChecked());
  EXPECT_TRUE(e.Action("EnableHighlightingAction")->isChecked());
  // The pointer over the sheds: their name and origin in the tooltip.
  const TShdObject* rows = e.WorkingScene()->ObjectsList.ShdObject(1);
  // The middle of a PV face of theirs.
  TVector3f mid{0, 0, 0};
  for (const auto& f : rows->Faces())
    if (f->IsPV) {
      for (int32_t i : f->Indices) mid = mid + rows->VerticesAbsolute()[size_t(i)] * (1.0f / float(f->Indices.size()));
      break;
    }
  c.Width = e.View().width();
  c.Height = e.View().height();
  const TVector3f on = c.WorldToScreen(mid);
  QTest::mouseMove(&e.View(), QPoint(int(on.x), int(c.Height - on.y)));
  QApplication::processEvents();
  ASSERT_NE(e.View().Nodes().HighlightedObject(), nullptr);
  const auto& tip = e.View().Tooltip().Rows();
  ASSERT_EQ(tip.size(), 4u);
  EXPECT_EQ(tip[0].Title, rows->Comment);
  EXPECT_EQ(tip[1].Caption, T("XCoord") + ": " + ReStr(rows->DOrigine.X, 0, 2));
  // The pointer leaves the view: neither the outline nor the tooltip stays drawn.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&e.View(), &leave);
  QApplication::processEvents();
  EXPECT_EQ(e.View().Nodes().HighlightedObject(), nullptr);
  EXPECT_FALSE(e.View().Tooltip().Visible());
  QWidget* top = ButtonOf(e, "TopViewAction");
  ASSERT_NE(top, nullptr);
  QTest::mouseClick(top, Qt::LeftButton);
  EXPECT_TRUE(IsTopView(c));
  EXPECT_TRUE(e.Action("TopViewAction")->isChecked());
  EXPECT_FALSE(e.Action("PerspectiveViewAction")->isChecked());
  EXPECT_TRUE(e.StatusPanel(1)->text().endsWith(QString::fromStdString(T("TopView", toCapital))));
  EXPECT_TRUE(e.StatusPanel(0)->text().startsWith(QString::fromStdString(T("GridCellSize", toCapital))));
  // The view opens orthogonal: the zoom scales it.
  ASSERT_TRUE(c.Orthogonal);
  const double s0 = c.SceneScale;
  QTest::mouseClick(ButtonOf(e, "ZoomOutAction"), Qt::LeftButton);
  EXPECT_NEAR(c.SceneScale, s0 / 1.1, 1e-9);
  // The wheel zooms in by the same law as the button, towards the pointer.
  const QPoint centre = e.View().rect().center();
  QWheelEvent wheel(centre, e.View().mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&e.View(), &wheel);
  EXPECT_NEAR(c.SceneScale, s0, 1e-9);
  // The pointer over the view: its place on the ground in the status bar.
  QTest::mouseMove(&e.View(), centre + QPoint(10, 5));
  EXPECT_TRUE(e.StatusPanel(3)->text().startsWith(QString::fromStdString(T("XCoord")) + QStringLiteral(": ")));
  // F4: the front view.
  QTest::keyClick(&e, Qt::Key_F4);
  EXPECT_TRUE(IsFrontView(c));
  EXPECT_TRUE(e.StatusPanel(1)->text().endsWith(QString::fromStdString(T("FrontView", toCapital))));
  // Perspective: the zooms move the camera, 1.1 times farther.
  e.Action("SwitchCameraStyleAction")->trigger();
  EXPECT_FALSE(c.Orthogonal);
  const double d0 = VectorLength3f(c.Position - c.Target);
  QTest::keyClick(&e, Qt::Key_F8);
  EXPECT_NEAR(VectorLength3f(c.Position - c.Target), d0 * 1.1, 1e-3 * d0);
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// A rectangle dragged with the rectangle tool selects what it holds (Ctrl takes away); the zoom rectangle frames the
// part of the view it covers.
TEST_F(ShadingEditorTest, RectangleSelectionAndZoom) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  TView3DWidget& v = e.View();
  const int n = e.WorkingScene()->ObjectsList.Count();
  ASSERT_GT(n, 0);
  auto drag = [&v](QPoint aFrom, QPoint aTo, Qt::KeyboardModifiers aMods) {
    QTest::mousePress(&v, Qt::LeftButton, aMods, aFrom);
    QTest::mouseMove(&v, (aFrom + aTo) / 2);
    QTest::mouseMove(&v, aTo);
    QTest::mouseRelease(&v, Qt::LeftButton, aMods, aTo);
    QApplication::processEvents();
  };
  QTest::keyClick(&e, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(e.SelectedTool(), tSelectedTool::stRectangleSelection);
  const QPoint a(2, 2), b(v.width() - 3, v.height() - 3);
  const int steps = e.History().StepCount();
  drag(a, b, {});
  EXPECT_EQ(v.Nodes().NSelectedObjects(), n);
  // A selection is a step the user can go back to, except while steps wait to be redone: it never drops a redo.
  EXPECT_EQ(e.History().StepCount(), steps + 1);
  EXPECT_TRUE(e.Action("MoveObjectAction")->isEnabled());
  drag(a, b, Qt::ControlModifier);
  EXPECT_EQ(v.Nodes().NSelectedObjects(), 0);
  // A small rectangle in an empty corner selects nothing and clears the selection.
  drag(a, b, {});
  drag(a, a + QPoint(25, 25), {});
  EXPECT_EQ(v.Nodes().NSelectedObjects(), 0);
  // The move handles on the selection while Move is checked (Ctrl+B), gone with it.
  drag(a, b, {});
  ASSERT_EQ(v.Nodes().NSelectedObjects(), n);
  QTest::keyClick(&e, Qt::Key_B, Qt::ControlModifier);
  ASSERT_TRUE(e.Action("MoveObjectAction")->isChecked());
  ASSERT_NE(e.MoveGizmo(), nullptr);
  EXPECT_TRUE(e.MoveGizmo()->Visible);
  EXPECT_FALSE(e.RotateGizmo()->Visible);
  QTest::keyClick(&e, Qt::Key_R, Qt::ControlModifier);  // the rotation instead: one of the two at a time
  EXPECT_FALSE(e.Action("MoveObjectAction")->isChecked());
  EXPECT_FALSE(e.MoveGizmo()->Visible);
  EXPECT_TRUE(e.RotateGizmo()->Visible);
  QTest::keyClick(&e, Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(e.RotateGizmo()->Visible);
  // The zoom rectangle: a quarter of the view is magnified about twice.
  QTest::mouseClick(ButtonOf(e, "ZoomRectAction"), Qt::LeftButton);
  EXPECT_EQ(e.SelectedTool(), tSelectedTool::stRectangleZoom);
  TViewCamera& c = v.View().Camera;
  ASSERT_TRUE(c.Orthogonal);
  const double s0 = c.SceneScale;
  drag(QPoint(v.width() / 4, v.height() / 4), QPoint(3 * v.width() / 4, 3 * v.height() / 4), {});
  EXPECT_NEAR(c.SceneScale / s0, 2.0, 0.05);
  // One face selected: the view along its normal, onto its centre.
  EXPECT_FALSE(e.Action("NormalToFaceViewAction")->isEnabled());
  TShdObject* field = e.WorkingScene()->ObjectsList.ShdObject(1);
  PFace face = nullptr;
  for (const auto& f : field->Faces())
    if (f->IsPV && face == nullptr) face = f.get();
  ASSERT_NE(face, nullptr);
  v.Nodes().SelectFace(face, 0);
  e.UpdateUI();
  ASSERT_TRUE(e.Action("NormalToFaceViewAction")->isEnabled());
  e.Action("NormalToFaceViewAction")->trigger();
  const TVector3f fn = face->NormalVectAbsolute;
  const TVector3f d = c.Direction();
  EXPECT_NEAR(d.x * fn.x + d.y * fn.y + d.z * fn.z, -VectorLength3f(fn), 1e-4);
  EXPECT_TRUE(e.Action("NormalToFaceViewAction")->isChecked());
  EXPECT_NEAR(c.Up.z, 1.0, 1e-6) << "a tilted face of the scene: the vertical up";
  // The same field edited in its own dialog: its -Y turned with its tilt as its plane is (a row of sheds without
  // base slope: (0, -cos t, -sin t)).
  auto* rowsField = dynamic_cast<TShdShedField*>(field);
  ASSERT_NE(rowsField, nullptr);
  ASSERT_NEAR(rowsField->BaseSlope, 0.0, 1e-12);
  field->StartEdition();
  e.Action("NormalToFaceViewAction")->trigger();
  field->EndEdition();
  EXPECT_NEAR(c.Up.x, 0.0, 1e-6);
  EXPECT_NEAR(c.Up.y, -std::cos(field->DInclin), 1e-6);
  EXPECT_NEAR(c.Up.z, -std::sin(field->DInclin), 1e-6);
  // A middle-button drag turns the view about its target; with Shift it moves the target.
  auto middleDrag = [&v](Qt::KeyboardModifiers aMods) {
    QTest::mousePress(&v, Qt::MiddleButton, aMods, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 120), v.mapToGlobal(QPointF(160, 120)), Qt::NoButton,
                     Qt::MiddleButton, aMods);
    QApplication::sendEvent(&v, &move);
    QTest::mouseRelease(&v, Qt::MiddleButton, aMods, QPoint(160, 120));
  };
  const TVector3f t0 = c.Target, p0 = c.Position;
  const double r0 = VectorLength3f(c.Position - c.Target);
  middleDrag({});
  EXPECT_NEAR(VectorLength3f(c.Position - c.Target), r0, 1e-3 * r0);
  EXPECT_NEAR(VectorLength3f(c.Target - t0), 0.0, 1e-4);
  EXPECT_GT(VectorLength3f(c.Position - p0), 0.01 * r0);
  middleDrag(Qt::ShiftModifier);
  EXPECT_GT(VectorLength3f(c.Target - t0), 0.01);
  // Shift + Up over an orthogonal elevation view turns it into the top view.
  QTest::keyClick(&e, Qt::Key_F4);
  ASSERT_TRUE(IsFrontView(c));
  QTest::keyClick(&v, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_TRUE(IsTopView(c));
  // A perspective camera near the ground, turned or moved down: it stops on the ground (a pan takes its target
  // down with it); an orthogonal one turned below its target comes up to the target's height.
  auto dragDown = [&v](Qt::KeyboardModifiers aMods) {
    QTest::mousePress(&v, Qt::MiddleButton, aMods, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 400), v.mapToGlobal(QPointF(100, 400)), Qt::NoButton,
                     Qt::MiddleButton, aMods);
    QApplication::sendEvent(&v, &move);
    QTest::mouseRelease(&v, Qt::MiddleButton, aMods, QPoint(100, 400));
  };
  const struct {
    const char* Case;
    bool Orthogonal;
    Qt::KeyboardModifiers Mods;
    float PositionZ, TargetZ;
  } low[] = {{"perspective turned", false, Qt::NoModifier, 0, 1},
             {"perspective moved", false, Qt::ShiftModifier, 0, 0},
             {"orthogonal turned", true, Qt::NoModifier, 1, 1}};
  for (const auto& l : low) {
    SCOPED_TRACE(l.Case);
    c.Orthogonal = l.Orthogonal;
    c.Target = {0, 0, 1};
    c.Position = {0, -20, 2};
    c.Up = {0, 0, 1};
    dragDown(l.Mods);
    EXPECT_FLOAT_EQ(c.Position.z, l.PositionZ);
    EXPECT_FLOAT_EQ(c.Target.z, l.TargetZ);
  }
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The display toggles: modules and module strings never together; the optimised calculation switched twice is
// back as it was, its tables dropped each time.
// A click in the realistic view picks the face under the pointer with its object; a Shift click on it again lets
// the face go; the technical view picks objects only; the menu adds the faces like it; a click on nothing clears.
TEST_F(ShadingEditorTest, AClickPicksTheFaceUnderThePointerInTheRealisticView) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  TView3DWidget& v = e.View();
  e.Action("TopViewAction")->trigger();
  const TShdObject* rows = e.WorkingScene()->ObjectsList.ShdObject(1);
  ASSERT_NE(rows, nullptr);
  const PFace face = FirstPVFaceOf(*rows);
  ASSERT_NE(face, nullptr);
  int told = 0;
  e.OnFaceSelected = [&told] { ++told; };
  const QPoint at = ScreenPointOf(v, *face);
  if (v.Nodes().ViewMode() == tViewMode::vmRealist) e.Action("SwitchRenderModeAction")->trigger();
  ASSERT_EQ(v.Nodes().ViewMode(), tViewMode::vmTechnical);
  QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(v.Nodes().NSelectedObjects(), 1);
  EXPECT_TRUE(v.Nodes().SelectedFaces().empty());
  e.Action("SwitchRenderModeAction")->trigger();
  ASSERT_EQ(v.Nodes().ViewMode(), tViewMode::vmRealist);
  const int steps = e.History().StepCount();
  QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(v.Nodes().NSelectedObjects(), 1);
  EXPECT_EQ(v.Nodes().SelectedFaces(), std::vector<PFace>{face});
  EXPECT_EQ(told, 1);
  EXPECT_EQ(e.History().StepCount(), steps + 1) << "the face chosen is a step";
  EXPECT_TRUE(e.Action("SelectAdjacentFacesAction")->isEnabled());
  QTest::mouseClick(&v, Qt::LeftButton, Qt::ShiftModifier, at);
  EXPECT_TRUE(v.Nodes().SelectedFaces().empty());
  EXPECT_EQ(told, 1);
  QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(v.Nodes().SelectedFaces().size(), 1u);
  // The other sheds' PV faces are shaped and tilted as the one picked.
  EXPECT_TRUE(e.Action("SelectSimilarFacesAction")->isEnabled());
  e.Action("SelectSimilarFacesAction")->trigger();
  EXPECT_GT(v.Nodes().SelectedFaces().size(), 1u);
  QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(v.Nodes().NSelectedObjects(), 0);
  EXPECT_TRUE(v.Nodes().SelectedFaces().empty());
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

TEST_F(ShadingEditorTest, DisplayAndCalculationToggles) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  QAction* modules = e.Action("ShowModulesAction");
  QAction* strings = e.Action("ShowModulesStringsAction");
  if (!modules->isChecked()) modules->trigger();
  ASSERT_TRUE(e.View().Nodes().ShowModules);
  strings->setEnabled(true);
  strings->trigger();
  EXPECT_TRUE(strings->isChecked());
  EXPECT_FALSE(modules->isChecked());
  EXPECT_FALSE(e.View().Nodes().ShowModules);
  modules->trigger();
  EXPECT_TRUE(modules->isChecked());
  EXPECT_FALSE(strings->isChecked());
  const uint32_t calcul = e.WorkingScene()->Calcul;
  e.Action("EnableSFOptimAction")->trigger();
  EXPECT_NE(e.WorkingScene()->Calcul & (1u << 21), calcul & (1u << 21));
  EXPECT_EQ(e.Action("EnableSFOptimAction")->isChecked(), (e.WorkingScene()->Calcul >> 21 & 1u) != 0);
  EXPECT_EQ(e.WorkingScene()->NOrientTables, 0);
  e.Action("EnableSFOptimAction")->trigger();
  EXPECT_EQ(e.WorkingScene()->Calcul & (1u << 21), calcul & (1u << 21));
  EXPECT_EQ(e.Action("EnableSFOptimAction")->isChecked(), (calcul >> 21 & 1u) != 0);
  // The rendering toggles are the user's preferences: kept and written to the preferences file at once.
  ASSERT_NE(InitVar, nullptr);
  const TInitVar before = *InitVar;
  const QTemporaryDir dir;
  InitVar->FileName = dir.filePath(QStringLiteral("prefs.ini")).toStdString();
  const struct {
    const char* Action;
    bool TInitVar::* Field;
    const char* Key;
  } toggles[] = {{"EnableAntialiasingAction", &TInitVar::ShadingsRenderAntialiasing, "RenderAntialiasing"},
                 {"EnableRealTimeShadowsAction", &TInitVar::ShadingsRenderRealTimeShadows, "RenderRealTimeShadows"},
                 {"EnableCameraAnimationAction", &TInitVar::ShadingsRenderCameraAnimation, "RenderCameraAnimation"}};
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.Action);
    QAction* a = e.Action(t.Action);
    a->setEnabled(true);
    for (int i = 0; i < 2; ++i) {
      a->trigger();
      EXPECT_EQ((*InitVar).*t.Field, a->isChecked());
      QFile f(dir.filePath(QStringLiteral("prefs.ini")));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QString line = QString::fromLatin1(t.Key) + QLatin1Char('=') + (a->isChecked() ? '1' : '0');
      EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(line)) << line.toStdString();
    }
  }
  *InitVar = before;
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The modules shown or not are the user's choice whichever way the editor is left: kept and written to the
// preferences file on OK, on Cancel and by the close box alike.
TEST_F(ShadingEditorTest, TheModulesChoiceOutlivesEveryWayOut) {
  ASSERT_NE(InitVar, nullptr);
  const TInitVar before = *InitVar;
  const QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("prefs.ini"));
  InitVar->FileName = file.toStdString();
  const struct {
    const char* Way;
    std::function<void(TPerspectiveForm&)> Leave;
  } ways[] = {{"OK", [](TPerspectiveForm& e) { e.Action("SaveAndCloseAction")->trigger(); }},
              {"Cancel", [](TPerspectiveForm& e) { e.Action("CancelAction")->trigger(); }},
              {"close box", [](TPerspectiveForm& e) { e.close(); }}};
  for (const auto& w : ways)
    for (const bool shown : {true, false}) {
      SCOPED_TRACE(std::string(w.Way) + (shown ? ", shown" : ", hidden"));
      InitVar->ShadingsRenderModules = !shown;
      InitVar->ShadingsRenderModulesFromML = false;
      TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
      e.PrepareScene(*Scene, PerspectiveOptionsAll);
      ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
      QAction* modules = e.Action("ShowModulesAction");
      if (modules->isChecked() != shown) modules->trigger();
      e.AskKeepModif = [] { return 7; };
      w.Leave(e);
      EXPECT_FALSE(e.isVisible());
      EXPECT_EQ(InitVar->ShadingsRenderModules, shown);
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(f.readAll());
      // A value at its default may be left out of the file.
      EXPECT_EQ(text.contains("RenderModules=0"), !shown) << text.toStdString();
    }
  *InitVar = before;
}

// The sun half an hour on from a typed time, applied at the variant's site; the day's animation computed and then
// played step by step on the event loop to its last step.
TEST_F(ShadingEditorTest, SunStepsAndTheDaysAnimation) {
  TPerspectiveForm::Clock() = [] { return TDate{26, 6, 21, 18, 45, 0}; };
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  TPerspectiveForm::Clock() = {};
  ASSERT_NE(e.WorkingScene()->SceneSite(), nullptr);
  e.Action("EditSunPositionAction")->trigger();
  EXPECT_EQ(e.findChild<QPushButton*>(QStringLiteral("M10DaysBtn"))->text(), QStringLiteral("- 10 ") + UiText("Days"));
  EXPECT_EQ(e.findChild<QPushButton*>(QStringLiteral("P10DaysBtn"))->text(), QStringLiteral("+ 10 ") + UiText("Days"));
  auto* date = e.findChild<QDateEdit*>(QStringLiteral("ShadingDateEdit"));
  auto* time = e.findChild<QTimeEdit*>(QStringLiteral("ShadingTimeEdit"));
  ASSERT_TRUE(date != nullptr && time != nullptr);
  // A midsummer evening.
  ASSERT_EQ(date->date(), QDate(2026, 6, 21));
  ASSERT_EQ(time->time(), QTime(18, 45));
  // The hour stepped by its arrow keys: the height shown follows the sun of Greensboro (36.07 N, 79.79 W, UTC-5;
  // declination 23.44 deg, solar noon about 12:23): by hand, 9.4 deg at 18:45; at 19:45 (-1.5 deg) it is set,
  // shown as 0 (the edit holds 0 to 90), and the scene keeps the true height.
  auto* height = e.findChild<QLineEdit*>(QStringLiteral("SunHeightEdit"));
  time->setFocus();
  QTest::keyClick(time, Qt::Key_Home);
  QTest::keyClick(time, Qt::Key_Up);
  ASSERT_EQ(time->time(), QTime(19, 45));
  EXPECT_DOUBLE_EQ(height->text().toDouble(), 0.0);
  EXPECT_NEAR(e.WorkingScene()->HSolE / 0.01745329, -1.5, 0.6);
  QTest::keyClick(time, Qt::Key_Down);
  ASSERT_EQ(time->time(), QTime(18, 45));
  EXPECT_NEAR(height->text().toDouble(), 9.4, 0.6);
  // The day animated follows the day chosen (it opened on the previous 21 December).
  EXPECT_EQ(e.findChild<QDateEdit*>(QStringLiteral("AnimDatePicker"))->date(), QDate(2026, 6, 21));
  QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("P30MinBtn")), Qt::LeftButton);
  const TDate d = e.WorkingScene()->DateOmbreE;
  EXPECT_EQ(d.Month, 6);
  EXPECT_EQ(d.Day, 21);
  EXPECT_EQ(d.Hour, 19);  // a midsummer evening at 36 N: sunset after 19:10
  EXPECT_EQ(d.Minute, 0);
  EXPECT_EQ(time->time(), QTime(19, 0));
  EXPECT_GT(e.WorkingScene()->HSolE, 0.0);
  EXPECT_LT(e.WorkingScene()->HSolE, 20 * 0.01745329);
  // The animation of the panel's day.
  e.Action("ShadingAnimationAction")->trigger();
  QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("StartAnimationBtn")), Qt::LeftButton);
  const int steps = int(e.WorkingScene()->DayShadingFactors.Results.size());
  ASSERT_GT(steps, 10);
  EXPECT_TRUE(e.AnimationScrollBar()->isVisible());
  EXPECT_EQ(e.AnimationScrollBar()->maximum(), steps);
  // The day's shading loss plotted into the panel's image.
  ASSERT_NE(e.WorkingScene()->FactOmbrageJourPlot, nullptr);
  const auto* dayImage = e.findChild<QLabel*>(QStringLiteral("FactOmbrImage"));
  ASSERT_NE(dayImage, nullptr);
  EXPECT_FALSE(dayImage->pixmap().isNull());
  // Played at its pace: 100 ms a quarter hour, some 6 s for the day's steps.
  QTRY_VERIFY_WITH_TIMEOUT(!e.AnimationRunning(), 30000);
  EXPECT_EQ(e.AnimationScrollBar()->value(), steps);
  EXPECT_EQ(e.WorkingScene()->DateOmbreE, e.WorkingScene()->DayShadingFactors.DateOfStep(steps));
  // The information box tells the step shown: its date, the sun and the linear shading factor.
  const TShdScene& shown = *e.WorkingScene();
  const auto info = [&e](const char* aName) {
    const auto* l = e.findChild<QLabel*>(QLatin1String(aName));
    return l != nullptr ? l->text() : QString();
  };
  EXPECT_TRUE(info("AnimationDateLabel").endsWith(QString::fromStdString(shown.DateOmbreStr())))
      << "[" << info("AnimationDateLabel").toStdString() << "] [" << shown.DateOmbreStr() << "]";
  EXPECT_TRUE(info("AnimationSunHeightLabel")
                  .endsWith(QString::number(shown.HSolE / 0.0174532925, 'f', 0) + QStringLiteral("\u00b0")))
      << info("AnimationSunHeightLabel").toStdString();
  EXPECT_TRUE(info("AnimationSunAzLabel").startsWith(UiText("SunAzimuth", toCapital) + QStringLiteral(" : ")));
  EXPECT_TRUE(info("AnimationSFLinearLabel").endsWith(QString::number(shown.ShadingFactor.LinFactors[0], 'f', 3)))
      << info("AnimationSFLinearLabel").toStdString();
  // Computed again, aborted from its progress window: the steps done by then are kept.
  tarvik_testing::Choose(e.findChild<QComboBox*>(QStringLiteral("StepDurationCBox")), 3);  // 1 minute
  EXPECT_FALSE(e.AnimationScrollBar()->isVisible());  // another step: the day computed goes
  e.OnAnimationStart = [](TThreadProgressForm& aProgress) {
    // The first report names the first step before it is computed: the worker waits at the second one for the
    // user's abort.
    aProgress.Sink().HoldReportsUntilAbort(2);
    aProgress.ConfirmAbort = [](TThreadProgressForm&) { return true; };
  };
  e.OnAnimationProgress = [](TThreadProgressForm& aProgress) {
    if (aProgress.Sink().Updates() > 1) QTest::mouseClick(aProgress.AbortButton(), Qt::LeftButton);
  };
  QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("StartAnimationBtn")), Qt::LeftButton);
  e.OnAnimationProgress = {};
  e.OnAnimationStart = {};
  const int kept = int(e.WorkingScene()->DayShadingFactors.Results.size());
  EXPECT_GE(kept, 1);
  EXPECT_LT(kept, steps);  // of the day's minutes of sun, only the first ones
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The day's animation gives up a drawing under way: the object half drawn would cast its shades over the day.
TEST_F(ShadingEditorTest, TheDaysAnimationGivesUpADrawingUnderWay) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  const int count = e.WorkingScene()->ObjectsList.Count();
  e.Action("DrawHouseAction")->trigger();
  TEditorCommands* commands = TEditorCommands::Of(e);
  ASSERT_NE(commands, nullptr);
  TGLObjectDrawTool* tool = commands->DrawTool();
  ASSERT_NE(tool->GetObject(), nullptr);
  TView3DWidget& v = e.View();
  const auto moveTo = [&v](QPoint aAt) {
    QMouseEvent move(QEvent::MouseMove, QPointF(aAt), v.mapToGlobal(QPointF(aAt)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&v, &move);
  };
  const QPoint corner = v.rect().center() + QPoint(0, v.height() / 4);
  moveTo(corner);
  QTest::mouseClick(&v, Qt::LeftButton, {}, corner);
  moveTo(corner + QPoint(40, 20));
  ASSERT_EQ(e.WorkingScene()->ObjectsList.Count(), count + 1) << tool->DrawStep();
  e.Action("StartAnimationAction")->trigger();
  EXPECT_EQ(tool->GetObject(), nullptr);
  EXPECT_EQ(e.WorkingScene()->ObjectsList.Count(), count);
  EXPECT_FALSE(e.WorkingScene()->DayShadingFactors.Results.empty());
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// On a site of the southern hemisphere the shades of the sun set by its angles are those of that sun: the scene
// turns the azimuth by its latitude sign once, as for the tables and the simulation.
TEST_F(ShadingEditorTest, TheSunSetByItsAnglesShadesASouthernSceneAsTheSiteSeesIt) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  e.WorkingScene()->SetSgnLat(-1);
  e.Action("EditSunPositionAction")->trigger();
  QTest::mouseClick(e.findChild<QRadioButton*>(QStringLiteral("SunPosByAnglesRadioB")), Qt::LeftButton);
  for (const auto& [name, text] : {std::pair{"SunHeightEdit", "30"}, std::pair{"SunAzimutEdit", "40"}}) {
    auto* edit = e.findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QLatin1String(text));
  }
  e.Action("SetSunPositionAction")->trigger();
  EXPECT_NEAR(e.WorkingScene()->ShadingFactor.SunAz, 40 * 0.01745329, 1e-6);
  EXPECT_NEAR(e.WorkingScene()->ShadingFactor.SunH, 30 * 0.01745329, 1e-6);
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The computed day recorded as a video, one frame a step; an aborted recording leaves no file.
TEST_F(ShadingEditorTest, TheDayRecordedAsAVideo) {
  TPerspectiveForm::Clock() = [] { return TDate{26, 6, 21, 12, 0, 0}; };
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  TPerspectiveForm::Clock() = {};
  e.Action("ShadingAnimationAction")->trigger();
  EXPECT_FALSE(e.Action("ShowAnimationSaveBoxAction")->isEnabled());  // no day computed yet
  tarvik_testing::Choose(e.findChild<QComboBox*>(QStringLiteral("StepDurationCBox")), 0);
  QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("StartAnimationBtn")), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!e.AnimationRunning(), 30000);
  const int steps = int(e.WorkingScene()->DayShadingFactors.Results.size());
  ASSERT_GT(steps, 10);
  ASSERT_TRUE(e.Action("ShowAnimationSaveBoxAction")->isEnabled());
  // Reached by the user from the animation's panel.
  auto* saveBoxBtn = e.findChild<QToolButton*>(QStringLiteral("ShowAnimationSaveBoxBtn"));
  ASSERT_NE(saveBoxBtn, nullptr);
  ASSERT_TRUE(saveBoxBtn->isVisible());
  QTest::mouseClick(saveBoxBtn, Qt::LeftButton);
  EXPECT_TRUE(e.findChild<QWidget*>(QStringLiteral("VideoRecordingGroup"))->isVisible());
  const QString file = QDir(tarvik_testing::UiTestFolder(QStringLiteral("shading_editor_video")))
                           .filePath(QStringLiteral("day.avi"));
  QString recorded;
  e.OnVideoRecorded = [&recorded](const QString& aFile) { recorded = aFile; };
  ASSERT_TRUE(e.RecordAnimation(file, 0, 2));
  EXPECT_TRUE(e.Recording());
  QTRY_VERIFY_WITH_TIMEOUT(!e.Recording(), 60000);
  EXPECT_EQ(recorded, file);
  EXPECT_EQ(e.FramesRecorded(), steps);
  EXPECT_TRUE(e.findChild<QLabel*>(QStringLiteral("VideoProgressLabel"))->text().contains(QStringLiteral("day.avi")));
  QFile avi(file);
  ASSERT_TRUE(avi.open(QIODevice::ReadOnly));
  EXPECT_TRUE(avi.read(4) == "RIFF");
  avi.close();
  // Aborted after its first frames: nothing is left.
  recorded.clear();
  ASSERT_TRUE(e.RecordAnimation(file, 0, 2));
  QTRY_VERIFY(e.FramesRecorded() >= 2);
  QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("AbortVideoBtn")), Qt::LeftButton);
  EXPECT_FALSE(e.Recording());
  EXPECT_TRUE(recorded.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(file));
  // A name typed with another extension is recorded as .avi: a file of that name is replaced only when the user
  // says so (No leaves it whole and records nothing).
  {
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
  }
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  tarvik_testing::TMessageHook hook;
  hook.Default = false;
  QTimer poll;
  poll.setInterval(20);
  QPointer<QFileDialog> answered;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr || !dlg->isVisible() || dlg == answered) return;
    answered = dlg;
    const QString typed = QFileInfo(file).dir().filePath(QStringLiteral("day.mp4"));
    dlg->selectFile(typed);
    if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(typed);
    QMetaObject::invokeMethod(dlg, "accept");
  });
  poll.start();
  QString recordedName;
  e.OnVideoRecorded = [&recordedName](const QString& aFile) { recordedName = aFile; };
  e.Action("SaveAnimationAction")->trigger();
  poll.stop();
  if (e.Recording()) {
    QTRY_VERIFY_WITH_TIMEOUT(!e.Recording(), 60000);
    ADD_FAILURE() << "recorded " << recordedName.toStdString() << " for " << file.toStdString();
  }
  EXPECT_FALSE(e.Recording());
  ASSERT_FALSE(hook.Messages().empty());
  EXPECT_TRUE(hook.Messages().back().Text.contains(UiText("DoYoWantToOverwriteIt"))) << hook.Texts();
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("kept"));
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The property command opens the dialog of the selected object's kind; a kind without one keeps it disabled. F1
// opens the editor's help topic.
TEST_F(ShadingEditorTest, PropertyDialogsByKindAndHelp) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  TShdObject* first = e.WorkingScene()->ObjectsList.ShdObject(1);
  ASSERT_NE(first, nullptr);
  const tObjPVType kind = first->ObjPVType;
  TPerspectiveForm::RegisterPropertyDialog(kind, {});
  e.View().Nodes().SelectObject(first, 0);
  e.UpdateUI();
  EXPECT_FALSE(e.Action("EditObjectAction")->isEnabled());
  TShdObject* edited = nullptr;
  TPerspectiveForm::RegisterPropertyDialog(kind, [&edited](QWidget*, TShdObject& bObject) {
    edited = &bObject;
    return int(mrCancel);
  });
  e.UpdateUI();
  ASSERT_TRUE(e.Action("EditObjectAction")->isEnabled());
  QTest::keyClick(&e, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(edited, first);
  TPerspectiveForm::RegisterPropertyDialog(kind, {});
  QString told;
  e.TellHelp = [&told](const QString& aText) { told = aText; };
  QTest::keyClick(&e, Qt::Key_F1);
  EXPECT_TRUE(told.contains(QStringLiteral("27.html"))) << told.toStdString();
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The main menu's menus, found by their names, in their order, each with its caption; the developers' one hidden.
TEST_F(ShadingEditorTest, TheMainMenusByTheirNames) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  const auto* bar = e.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  const struct {
    const char* Name;
    const char* Caption;
  } menus[] = {{"FileMenu", "File"}, {"CreateMenu", "Create"}, {"SelectMenuItem", "Select"}, {"EditMenu", "Edit"},
               {"ViewMenu", "View"}, {"ToolsMenu", "Tools"},   {"DebugMenuItem", nullptr},  {"HelpMenu", "UiHelp"}};
  const QList<QAction*> shown = bar->actions();
  ASSERT_EQ(shown.size(), qsizetype(std::size(menus)));
  for (size_t i = 0; i < std::size(menus); ++i) {
    SCOPED_TRACE(menus[i].Name);
    const QMenu* m = shown[qsizetype(i)]->menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->objectName(), QString::fromLatin1(menus[i].Name));
    EXPECT_EQ(shown[qsizetype(i)]->isVisible(), menus[i].Caption != nullptr);
    if (menus[i].Caption != nullptr) {
      EXPECT_EQ(m->title(), UiText(menus[i].Caption, toCapital));
    }
  }
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The strip beside the right panel hides it with the OK and Cancel buttons; the panel's state and the display
// toggles come back at the next opening.
TEST_F(ShadingEditorTest, TheWindowKeepsItsPanelAndToggles) {
  SetUIPrefsPath(QDir(tarvik_testing::UiTestFolder(QStringLiteral("shading_editor_prefs"))).filePath(QStringLiteral("UIPrefs.ini")));
  // The program's preferences file is no test's once this one ends, however it ends.
  struct TPrefsPathBack {
    ~TPrefsPathBack() { SetUIPrefsPath({}); }
  } back;
  {
    TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
    e.PrepareScene(*Scene, PerspectiveOptionsAll);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
    ASSERT_TRUE(e.Action("ShowGridsAction")->isChecked());
    QTest::keyClick(&e, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(e.Action("ShowGridsAction")->isChecked());
    EXPECT_FALSE(e.View().View().Grid);
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("TogglePageControlPanel")), Qt::LeftButton);
    EXPECT_FALSE(e.RightPanel()->isVisible());
    EXPECT_FALSE(e.findChild<QPushButton*>(QStringLiteral("OKBtn"))->isVisible());
    QTest::keyClick(&e, Qt::Key_W, Qt::ControlModifier);  // Save and close stays on its key
    EXPECT_FALSE(e.isVisible());
  }
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  EXPECT_FALSE(e.Action("ShowGridsAction")->isChecked());
  EXPECT_FALSE(e.RightPanel()->isVisible());
  // The opening's undo step holds the display the preferences gave: undone back to it, the grids stay as the
  // preferences left them.
  e.Action("SelectAllObjectsAction")->trigger();
  ASSERT_TRUE(e.Action("UndoAction")->isEnabled());
  e.Action("UndoAction")->trigger();
  ASSERT_EQ(e.History().CurrentIndex(), 0);
  EXPECT_FALSE(e.Action("ShowGridsAction")->isChecked());
  QTest::keyClick(&e, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("TogglePageControlPanel")), Qt::LeftButton);
  EXPECT_TRUE(e.RightPanel()->isVisible());
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The view as a picture: in a file, and on the clipboard.
TEST_F(ShadingEditorTest, TheViewAsAPicture) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  const QString file = QDir(tarvik_testing::UiTestFolder(QStringLiteral("shading_editor_pictures")))
                           .filePath(QStringLiteral("scene.png"));
  if (!e.SaveViewImage(file)) GTEST_SKIP() << "no drawing context";
  const QImage saved(file);
  EXPECT_EQ(saved.size(), e.View().size());
  // Print: the scene's report without its picture, diagrams and tables, sent to the printer; the view as it
  // stands lent for the time of the print.
  bool previewed = false;
  e.RunPrint = [&](TPrint& aPrint) {
    previewed = true;
    EXPECT_EQ(aPrint.Options().GetObjects().size(), 1u);
    ASSERT_FALSE(aPrint.Options().GetObjects().empty());
    const TPrintOptions options = aPrint.Options().GetEnabledObjOpts(aPrint.Options().GetObjects().front());
    EXPECT_TRUE(options.Has(TPrintOption::proShdOrientation));
    for (const TPrintOption o : {TPrintOption::proShdScene, TPrintOption::proShdIsoShadingPlot,
                                 TPrintOption::proShdShadingFactorTable})
      EXPECT_FALSE(options.Has(o)) << static_cast<int>(o);
    ASSERT_NE(e.WorkingScene()->BitmapToPrint, nullptr);
    EXPECT_EQ(e.WorkingScene()->BitmapToPrint->Width, 2 * e.View().width());
  };
  QTest::keyClick(&e, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(previewed);
  EXPECT_EQ(e.WorkingScene()->BitmapToPrint, nullptr);
  QGuiApplication::clipboard()->clear();
  e.Action("CopyImageToClipboardAction")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), e.View().size());
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// A property dialog made on the editor: its own page first in the right panel ("CustomTabs"), its own tool offered
// the view's events, one object edited in place between its start and end of edition, no groups tree, no scene.
class TPlateDialog : public TPerspectiveForm {
 public:
  explicit TPlateDialog(QWidget* aParent) : TPerspectiveForm(aParent, QStringLiteral("PlateDialog")) {
    auto* custom = new QTabWidget(this);
    custom->setObjectName(QStringLiteral("CustomTabs"));
    auto* page = new QWidget(custom);
    page->setObjectName(QStringLiteral("PlatePage"));
    custom->addTab(page, QStringLiteral("Plate"));
  }
  struct TCountingTool final : TGLMouseKeyboardHandlingTool {
    using TGLMouseKeyboardHandlingTool::TGLMouseKeyboardHandlingTool;
    void OnMouseDown(TMouseButton, TShiftState, int, int, bool& bHandled) override { bHandled = ++Presses > 0; }
    void OnMouseMove(TShiftState, int, int, bool&) override {}
    void OnMouseUp(TMouseButton, TShiftState, int, int, bool& bHandled) override { bHandled = true; }
    int Presses = 0;
  };
  TCountingTool* Tool = nullptr;

 protected:
  void OnExecute() override {
    TPerspectiveForm::OnExecute();
    Tool = AddTool(std::make_unique<TCountingTool>(&View().ToolViewer(), &View().Tooltip()), 0);
  }
};

TEST_F(ShadingEditorTest, APropertyDialogOnOneObject) {
  TShdObject* obj = Scene->ObjectsList.ShdObject(1);
  ASSERT_NE(obj, nullptr);
  bool checked = false;
  {
  TPlateDialog dlg(Window.get());
  WhenWindowReady(dlg, [&] {
    EXPECT_TRUE(obj->IsBeingEdited());
    EXPECT_EQ(dlg.WorkingScene(), nullptr);
    EXPECT_EQ(dlg.EditedObject(), obj);
    EXPECT_FALSE(dlg.Options().Has(poRightPanelShowGroups));
    EXPECT_EQ(dlg.RightPanel()->widget(0)->objectName(), QStringLiteral("PlatePage"));
    EXPECT_FALSE(dlg.findChild<QTabWidget*>(QStringLiteral("CustomTabs"))->isVisible());
    EXPECT_FALSE(dlg.Action("NewGroupAction")->isEnabled());
    EXPECT_FALSE(dlg.Action("SetSunPositionAction")->isEnabled());
    ASSERT_NE(dlg.Tool, nullptr);
    QTest::mouseClick(&dlg.View(), Qt::LeftButton, {}, dlg.View().rect().center());
    EXPECT_EQ(dlg.Tool->Presses, 1);
    // One object edited alone: OK closes it.
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("OKBtn"))->text(), QString::fromStdString(T("CloseObject", toCapital)));
    EXPECT_EQ(dlg.Action("SaveAndCloseAction")->text(), QString::fromStdString(T("CloseObject", toCapital)));
    checked = true;
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.Execute(*obj, PerspectiveOptionsAll), int(mrOk));
  }
  EXPECT_TRUE(checked);
  EXPECT_FALSE(obj->IsBeingEdited());
}

// The view kept for the report comes back from the menu: camera, zoom, sun and display toggles.
TEST_F(ShadingEditorTest, TheReportViewKeptAndRestored) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  EXPECT_FALSE(e.Action("LoadViewFromReportAction")->isEnabled());
  TViewCamera& c = e.View().View().Camera;
  QTest::keyClick(&e, Qt::Key_F3);  // the top view
  const TViewCamera kept = c;
  e.Action("SaveViewForReportAction")->trigger();
  EXPECT_TRUE(e.WorkingScene()->HasUsableReportView());
  EXPECT_TRUE(e.Modified());
  EXPECT_NEAR(e.WorkingScene()->ReportView.ViewerRatio, double(e.View().width()) / e.View().height(), 1e-9);
  ASSERT_TRUE(e.Action("LoadViewFromReportAction")->isEnabled());
  QTest::keyClick(&e, Qt::Key_F2);  // the perspective view
  QTest::keyClick(&e, Qt::Key_F7);
  QTest::keyClick(&e, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  e.Action("LoadViewFromReportAction")->trigger();
  EXPECT_TRUE(IsTopView(c));
  EXPECT_NEAR(VectorLength3f(c.Position - kept.Position), 0.0, 1e-3);
  EXPECT_DOUBLE_EQ(c.SceneScale, kept.SceneScale);
  EXPECT_TRUE(e.Action("ShowGridsAction")->isChecked());
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The module strings are offered only on a scene whose variant's layout has its strings and passes its check (the
// state rules keep it so); offered, they are drawn at once when the user left them drawn, every field from the layout.
TEST_F(ShadingEditorTest, TheModuleStringsAreOfferedByTheLayoutAndDrawnAsTheUserLeftThem) {
  ASSERT_NE(InitVar, nullptr);
  const bool fromML = InitVar->ShadingsRenderModulesFromML, modules = InitVar->ShadingsRenderModules;
  ASSERT_GT(Layout().ModLayoutGlobState, mlBegStrings);
  const struct {
    const char* Case;
    bool Layout, Left, Offered, Drawn;
  } cases[] = {{"strings laid, left drawn", true, true, true, true},
               {"strings laid, left hidden", true, false, true, false},
               {"no layout, left drawn", false, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    std::unique_ptr<TModuleLayout> away;
    if (!c.Layout) away = std::move(Variant->ModuleLayout);
    InitVar->ShadingsRenderModulesFromML = c.Left;
    InitVar->ShadingsRenderModules = false;
    TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
    e.PrepareScene(*Scene, PerspectiveOptionsAll);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
    const QAction* strings = e.Action("ShowModulesStringsAction");
    e.UpdateUI();
    EXPECT_EQ(strings->isEnabled(), c.Offered);
    EXPECT_EQ(strings->isChecked(), c.Drawn);
    ASSERT_FALSE(e.WorkingScene()->ObjectsList.Fields().empty());
    for (const TShdField* f : e.WorkingScene()->ObjectsList.Fields()) EXPECT_EQ(f->ShowModulesFromML, c.Drawn);
    // Offered, the user draws them and hides them again.
    if (c.Offered)
      for (const bool drawn : {!c.Drawn, c.Drawn}) {
        e.Action("ShowModulesStringsAction")->trigger();
        for (const TShdField* f : e.WorkingScene()->ObjectsList.Fields()) EXPECT_EQ(f->ShowModulesFromML, drawn);
      }
    e.reject();
    if (away) Variant->ModuleLayout = std::move(away);
  }
  InitVar->ShadingsRenderModulesFromML = fromML;
  InitVar->ShadingsRenderModules = modules;
}

// One field edited alone shows its modules when it is defined by them, or when it is new and not yet changed.
TEST_F(ShadingEditorTest, OneFieldEditedAloneShowsItsModulesAsItIsDefined) {
  auto* field = dynamic_cast<TShdField*>(Scene->ObjectsList.ShdObject(1));
  ASSERT_NE(field, nullptr);
  const bool byModules = field->IsDefByModules(), isNew = field->IsNewObj();
  const uint32_t modif = field->GetModifVal();
  const struct {
    const char* Case;
    bool ByModules, New, Shown;
  } cases[] = {{"defined by its modules", true, false, true},
               {"defined by its size", false, false, false},
               {"new, defined by its size", false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    field->SetDefByModules(c.ByModules);
    field->SetModified(false);
    if (c.New)
      field->SetNewObj();
    else
      field->RAZNewObj();
    TPerspectiveForm e(Window.get());
    e.PrepareObject(*field, PerspectiveOptionsAll);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
    EXPECT_EQ(e.Action("ShowModulesAction")->isChecked(), c.Shown);
    EXPECT_EQ(e.View().Nodes().ShowModules, c.Shown);
    e.reject();
  }
  field->SetDefByModules(byModules);
  if (isNew) field->SetNewObj();
  else field->RAZNewObj();
  field->SetModifVal(modif);
}

// One object edited alone: each step stored keeps a whole copy of it as it stood then, not the object itself.
TEST_F(ShadingEditorTest, AStepKeepsACopyOfTheObjectEditedAlone) {
  TShdObject* object = Scene->ObjectsList.ShdObject(1);
  TPerspectiveForm e(Window.get());
  e.PrepareObject(*object, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  const double azimuth = object->DAzimut;
  e.StoreToHistory();
  object->DAzimut = azimuth + 0.5;
  e.StoreToHistory();
  const TShdObject* kept = e.History().CurrentStep()->GetShdObject(TPerspectiveForm::kEditedObjectKey);
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept, object);
  EXPECT_EQ(kept->NoObjCreated, object->NoObjCreated);
  EXPECT_DOUBLE_EQ(kept->DAzimut, azimuth + 0.5);
  e.History().Undo();
  ASSERT_NE(e.History().CurrentStep()->GetShdObject("ShadingObject"), nullptr);
  EXPECT_DOUBLE_EQ(e.History().CurrentStep()->GetShdObject("ShadingObject")->DAzimut, azimuth);
  object->DAzimut = azimuth;
  e.reject();
}

// A whole scene edited: no object copy in the step.
TEST_F(ShadingEditorTest, AStepOfASceneKeepsNoObjectCopy) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  e.StoreToHistory();
  EXPECT_EQ(e.History().CurrentStep()->GetShdObject(TPerspectiveForm::kEditedObjectKey), nullptr);
  e.reject();
}

// The scene check judges the scene as edited against the variant's array: with its rows deleted (nothing left to
// measure apart) the check still finds the modules have no field, before anything is kept.
TEST_F(ShadingEditorTest, TheSceneCheckWeighsTheEditedScenesAreas) {
  TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
  e.PrepareScene(*Scene, PerspectiveOptionsAll);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
  {
    tarvik_testing::TMessageHook hook;
    e.Action("CheckSceneValidityAction")->trigger();
    ASSERT_EQ(hook.Count(), 1);
    EXPECT_EQ(hook.Messages().front().Type, mtInformation) << hook.Texts();
    EXPECT_EQ(hook.Messages().front().Caption, UiText("Info", toCapital));
  }
  e.Action("SelectAllObjectsAction")->trigger();
  e.Action("DeleteObjectAction")->trigger();
  ASSERT_EQ(e.WorkingScene()->ObjectsList.Count(), 0);
  tarvik_testing::TMessageHook hook;
  e.Action("CheckSceneValidityAction")->trigger();
  ASSERT_EQ(hook.Count(), 1);
  EXPECT_EQ(hook.Messages().front().Type, mtWarning) << hook.Texts();
  EXPECT_GT(Scene->ObjectsList.Count(), 0) << "the variant's own scene is untouched";
  e.AskKeepModif = [] { return 7; };
  e.reject();
}

// The report's picture from the view kept in the scene: its ratio within the size asked.
TEST_F(ShadingEditorTest, ReportPictureKeepsTheSavedViewsRatio) {
  Scene->ReportView.CameraPos = {40, -60, 30};
  Scene->ReportView.TargetPos = {0, 0, 0};
  Scene->ReportView.ViewerRatio = 2.0;
  Scene->SetCustomReportView(true);
  const TBitmap b = TPerspectiveForm::PrintToBitmapRDP(*Scene, 1000, 800, 96, 1920, 1080);
  if (b.Empty()) GTEST_SKIP() << "no drawing context";
  EXPECT_EQ(b.Width, 1000);
  EXPECT_EQ(b.Height, 500);
}

// The layout editor's 3D button opens the module layout's view; closing it leaves the variant's collector plane
// as the layout editor made it meanwhile.
TEST_F(ShadingEditorTest, TheLayoutEditorOpensItsThreeDView) {
  const TMLView3DMaker former = TModuleLayoutForm::RegisteredView3DMaker();
  RegisterShadingEditorViews();
  Dlg = std::make_unique<TModuleLayoutForm>(Window.get(), *Variant);
  Dlg->Tell = [](const QString&, const QString&) {};
  Dlg->Ask = [](const QString&, const QString&) { return false; };
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  ASSERT_TRUE(Dlg->Open3DSceneButton()->isEnabled());
  QTest::mouseClick(Dlg->Open3DSceneButton(), Qt::LeftButton);
  auto* view = dynamic_cast<TPerspectiveMLView*>(Dlg->View3D());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsShown());
  TPerspectiveMLForm& f = *view->Form();
  EXPECT_TRUE(f.windowTitle().isEmpty()) << f.windowTitle().toStdString();
  const auto* saveAs = f.findChild<QAction*>(QStringLiteral("SaveAsPictureAction"));
  ASSERT_NE(saveAs, nullptr);
  EXPECT_EQ(saveAs->text(), UiText("SaveSceneToImage", toCapital));
  EXPECT_EQ(saveAs->toolTip(), saveAs->text());
  EXPECT_FALSE(f.Action("UndoAction")->isVisible());
  EXPECT_TRUE(f.Action("ShowModulesAction")->isVisible());
  EXPECT_FALSE(f.RightPanel()->isVisible());
  // Its tool bars: the camera, the zoom, the rendering and the modules.
  for (const char* a : {"ZoomInAction", "PanAction", "SwitchRenderModeAction", "ShowModulesAction"})
    EXPECT_NE(ButtonOf(f, a), nullptr) << a;
  for (const char* a : {"MoveObjectAction", "TopViewAction", "ZoomToFitAction"}) EXPECT_EQ(ButtonOf(f, a), nullptr) << a;
  // A click on a table's PV face picks that face, never the table; the layout editor hears of the face by its
  // place among the field's PV faces. A Shift click on it again lets it go and tells nobody.
  {
    const TShdObject* field = f.WorkingScene()->ObjectsList.ShdObject(1);
    ASSERT_NE(field, nullptr);
    const TFace* second = nullptr;
    for (const auto& fc : field->Faces())
      if (fc->IsPV && second == nullptr && fc.get() != FirstPVFaceOf(*field)) second = fc.get();
    ASSERT_NE(second, nullptr);
    std::vector<std::pair<int32_t, int32_t>> told;
    const auto heard = f.FaceSelected;
    f.FaceSelected = [&told](int32_t aNo, int32_t aElement, bool) { told.emplace_back(aNo, aElement); };
    TView3DWidget& v = f.View();
    const QPoint at = ScreenPointOf(v, *second);
    QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(v.Nodes().NSelectedObjects(), 0);
    ASSERT_EQ(v.Nodes().SelectedFaces(), std::vector<PFace>{const_cast<PFace>(second)});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(field->NoObjCreated, int32_t(2)));
    QTest::mouseClick(&v, Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_TRUE(v.Nodes().SelectedFaces().empty());
    EXPECT_EQ(told.size(), 1u);
    f.FaceSelected = heard;
  }
  // One PV face chosen from the layout editor: the view comes onto it, never closer than it stood; Ctrl+F frames it
  // alone, centred, the view twice its diagonal high.
  TViewCamera& cam = f.View().View().Camera;
  ASSERT_TRUE(cam.Orthogonal);
  const double scaleBefore = cam.SceneScale;
  f.SelectPVFace(1, 1);
  const std::vector<PFace> chosen = f.View().Nodes().SelectedFaces();
  ASSERT_EQ(chosen.size(), 1u);
  TAABB faceBox{};
  for (size_t i = 0; i < chosen[0]->Indices.size(); ++i) {
    const TVector3f p = chosen[0]->Parent->VerticesAbsolute()[size_t(chosen[0]->Indices[i])];
    if (i == 0) faceBox = {p, p};
    faceBox.Min = {std::min(faceBox.Min.x, p.x), std::min(faceBox.Min.y, p.y), std::min(faceBox.Min.z, p.z)};
    faceBox.Max = {std::max(faceBox.Max.x, p.x), std::max(faceBox.Max.y, p.y), std::max(faceBox.Max.z, p.z)};
  }
  EXPECT_NEAR(cam.Target.x, (faceBox.Min.x + faceBox.Max.x) / 2, 1e-4);
  EXPECT_NEAR(cam.Target.y, (faceBox.Min.y + faceBox.Max.y) / 2, 1e-4);
  EXPECT_LE(cam.SceneScale, scaleBefore);
  f.Action("ZoomToFitAction")->trigger();
  const double diagonal = VectorLength3f(faceBox.Max - faceBox.Min);
  EXPECT_NEAR(cam.SceneScale, 25 / (diagonal / 2), 1e-6);
  EXPECT_NEAR(cam.Target.x, (faceBox.Min.x + faceBox.Max.x) / 2, 1e-4);
  EXPECT_NEAR(cam.Target.y, (faceBox.Min.y + faceBox.Max.y) / 2, 1e-4);
  // Its picture as an SVG drawing: every module of the layout in its string's colour.
  const QString svg = QDir(tarvik_testing::UiTestFolder(QStringLiteral("shading_editor_ml"))).filePath(QStringLiteral("plan.svg"));
  ASSERT_TRUE(f.SavePicture(svg));
  QFile drawn(svg);
  ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
  const QByteArray text = drawn.readAll();
  EXPECT_TRUE(text.contains(kSvgModulesDescription));
  EXPECT_EQ(text.count("<polygon"), Layout().NModAttributed(0));
  TPlanCapteurs* plane = Scene->EnIncid_PlanCapteurs();
  const double tilt = plane->InclPlR + 0.05;
  plane->InclPlR = tilt;
  // Its close runs the editor's: the modules shown are the user's choice, written to the preferences file.
  ASSERT_NE(InitVar, nullptr);
  const TInitVar prefsBefore = *InitVar;
  const QTemporaryDir prefsDir;
  InitVar->FileName = prefsDir.filePath(QStringLiteral("prefs.ini")).toStdString();
  const bool modulesShown = f.Action("ShowModulesAction")->isChecked();
  InitVar->ShadingsRenderModules = !modulesShown;
  f.close();
  EXPECT_FALSE(view->IsShown());
  EXPECT_DOUBLE_EQ(plane->InclPlR, tilt);
  EXPECT_EQ(InitVar->ShadingsRenderModules, modulesShown);
  EXPECT_TRUE(QFileInfo::exists(prefsDir.filePath(QStringLiteral("prefs.ini"))));
  *InitVar = prefsBefore;
  Dlg->reject();
  Dlg.reset();
  TModuleLayoutForm::RegisteredView3DMaker() = former;
}

// Without the resizing option the window keeps the size it shows with; with it, the user sizes it.
TEST_F(ShadingEditorTest, WithoutResizingTheWindowKeepsItsSize) {
  for (const bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "resizable" : "fixed");
    TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
    e.PrepareScene(*Scene, allow ? PerspectiveOptionsAll : PerspectiveOptionsAll.Without(poAllowResize));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
    const QSize shown = e.size();
    e.resize(shown - QSize(60, 40));
    EXPECT_EQ(e.size() == shown, !allow);
    e.AskKeepModif = [] { return 7; };
    e.reject();
  }
}

// The sun's path is drawn by the editor itself, the window with the main menu, not by a view made on it.
TEST_F(ShadingEditorTest, TheSunPathIsTheMainEditorsOnly) {
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "main menu" : "no main menu");
    TPerspectiveForm e(Window.get(), QStringLiteral("GlobalShadingScene"));
    e.PrepareScene(*Scene, menu ? PerspectiveOptionsAll : PerspectiveOptionsAll.Without(poEnableMainMenu));
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(e));
    QAction* path = e.Action("ShowSolarPathAction");
    path->setEnabled(true);
    if (path->isChecked()) path->trigger();
    path->trigger();
    ASSERT_TRUE(path->isChecked());
    EXPECT_EQ(e.View().SunPath() != nullptr && e.View().SunPath()->Visible, menu);
    e.AskKeepModif = [] { return 7; };
    e.reject();
  }
}

}  // namespace
}  // namespace tarvik::ui
