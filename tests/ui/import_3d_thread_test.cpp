#include <gtest/gtest.h>

#include "../common/temp_folder.h"
#include "../shading/import/import_fixtures.h"
#include "shading/faceted/generic_object.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/ui_text.h"
#include "ui/view3d/import_3d_thread.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

std::string Import3DTestModel(const test::TTempFolder& dir) {
  const std::string path = dir.File("m.dae");
  test::WriteTextFile(
      path, test::DaeDocument("", "<library_geometries>" +
                                      test::DaeGeometry("g", "0 0 0 1 0 0 0 1 0", test::DaeTriangles("g", "0 1 2")) +
                                      "</library_geometries>",
                              "<node><instance_geometry url=\"#g\"/></node><node><translate>0 0 2</translate>"
                              "<instance_geometry url=\"#g\"/></node>"));
  return path;
}

class Import3DThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { tarvik_testing::EnsureUiApp(); }
};

TEST_F(Import3DThreadTest, ReadsAndFinishesOnAWorker) {
  test::TTempFolder dir;
  TModelImportResult read;
  TImportError err;
  ASSERT_EQ(RunModelImport(nullptr, Import3DTestModel(dir), {}, read, err), trDone) << err.Text();
  ASSERT_EQ(read.Objects.size(), 2u);
  TShdObjectList final;
  ASSERT_EQ(RunImportFinish(nullptr, read.Objects, {}, final), trDone);
  EXPECT_EQ(final.Count(), 2);
}

TEST_F(Import3DThreadTest, FailureNamesTheFile) {
  test::TTempFolder dir;
  const std::string path = dir.File("bad.dae");
  test::WriteTextFile(path, "<COLLADA><asset>");
  TModelImportResult read;
  TImportError err;
  EXPECT_EQ(RunModelImport(nullptr, path, {}, read, err), trFailed);
  EXPECT_EQ(err.File, path);
  EXPECT_TRUE(read.Objects.empty());
}

// An abort pressed while the worker reports: nothing comes back.
TEST_F(Import3DThreadTest, AbortLeavesNothing) {
  test::TTempFolder dir;
  TImport3DHooks hooks;
  hooks.OnStart = [](TThreadProgressForm& aForm) {
    aForm.Sink().HoldReportsUntilAbort();
    aForm.ConfirmAbort = [](TThreadProgressForm&) { return true; };
  };
  hooks.OnRefresh = [](TThreadProgressForm& aForm) {
    if (aForm.Sink().Updates() > 0 && !aForm.Sink().AbortRequested()) aForm.Abort();
  };
  TModelImportResult read;
  TImportError err;
  EXPECT_EQ(RunModelImport(nullptr, Import3DTestModel(dir), {}, read, err, hooks), trAborted);
  EXPECT_TRUE(read.Objects.empty());

  const std::string points = dir.File("p.csv");
  test::WriteTextFile(points, "0;0;0\n1;0;0\n0;1;0\n1;1;1\n");
  TGroundPointsReport report;
  EXPECT_FALSE(RunGroundPointsImport(nullptr, points, report, err, hooks));
  EXPECT_TRUE(report.Aborted);

  // A Helios file aborted: the editor's scene keeps what it had, even when it was to be replaced.
  std::string h2p = "START\nDGM\n";
  for (int i = 0; i < 3000; ++i) h2p += std::to_string(i) + ",0,0;" + std::to_string(i) + ",1,0;" + std::to_string(i + 1) + ",0,0\n";
  const std::string helios = dir.File("h.h2p");
  test::WriteTextFile(helios, h2p + "END\n");
  TShdScene scene;
  scene.AddObject(std::make_unique<TShdGenericObject>());
  THeliosReport hr;
  EXPECT_EQ(RunHeliosImport(nullptr, helios, 1, scene, true, hr, err, hooks), trAborted);
  EXPECT_EQ(scene.Objects().size(), 1u);
  // Read to its end, the file replaces the scene's objects.
  EXPECT_EQ(RunHeliosImport(nullptr, helios, 1, scene, true, hr, err), trDone);
  ASSERT_EQ(scene.Objects().size(), 1u);
  EXPECT_EQ(scene.Objects()[0]->NFaces(), 3000);
}

// The finishing aborted at its second object: the first comes back finished, the second as it was read.
TEST_F(Import3DThreadTest, AnAbortedFinishingHandsOverWhatItFinished) {
  test::TTempFolder dir;
  TModelImportResult read;
  TImportError err;
  ASSERT_EQ(RunModelImport(nullptr, Import3DTestModel(dir), {}, read, err), trDone) << err.Text();
  ASSERT_EQ(read.Objects.size(), 2u);
  TImport3DHooks hooks;
  hooks.OnStart = [](TThreadProgressForm& aForm) {
    aForm.Sink().HoldReportsUntilAbort(2);
    aForm.ConfirmAbort = [](TThreadProgressForm&) { return true; };
  };
  hooks.OnRefresh = [](TThreadProgressForm& aForm) {
    if (aForm.Sink().Updates() > 1 && !aForm.Sink().AbortRequested()) aForm.Abort();
  };
  TShdObjectList final;
  EXPECT_EQ(RunImportFinish(nullptr, read.Objects, {}, final, hooks), trAborted);
  EXPECT_EQ(final.Count(), 1);
  EXPECT_EQ(read.Objects.size(), 1u);
}

TEST_F(Import3DThreadTest, GroundPoints) {
  test::TTempFolder dir;
  const std::string points = dir.File("p.txt");
  test::WriteTextFile(points, "0 0 0\n1 0 0\n0 1 0\n1 1 1\n");
  TGroundPointsReport report;
  TImportError err;
  int asked = 0;
  TImport3DHooks hooks;
  hooks.AskSimplify = [&](int) { return ++asked, false; };
  const auto g = RunGroundPointsImport(nullptr, points, report, err, hooks);
  ASSERT_TRUE(g) << err.Text();
  EXPECT_EQ(g->NFaces(), 2);
  EXPECT_EQ(asked, 0);  // a small ground is not worth asking
  EXPECT_EQ(report.MessageKey, "GroundImportSuccess");
}

// A terrain of more than 100000 vertices is offered for simplification once, before it joins the scene.
TEST_F(Import3DThreadTest, LargeHeliosGroundIsOffered) {
  test::TTempFolder dir;
  std::string h2p = "START\nDGM\n";
  for (int i = 0; i < 34000; ++i) {
    const std::string x = std::to_string(i);
    h2p += x + ",0,0;" + x + ",1,0;" + x + ".5,0,1\n";
  }
  const std::string path = dir.File("big.h2p");
  test::WriteTextFile(path, h2p + "END\n");
  TShdScene scene;
  THeliosReport report;
  TImportError err;
  std::vector<int> asked;
  TImport3DHooks hooks;
  hooks.AskSimplify = [&](int aVertices) { return asked.push_back(aVertices), false; };
  ASSERT_EQ(RunHeliosImport(nullptr, path, 1, scene, false, report, err, hooks), trDone) << err.Text();
  EXPECT_EQ(asked, std::vector<int>{102000});
  ASSERT_EQ(scene.Objects().size(), 1u);
  EXPECT_EQ(scene.Objects()[0]->NVertices(), 102000);
}

// A terrain beyond 500000 vertices is reduced (to 500000 faces at most) without asking, and the user is told before being offered
// the further simplification.
TEST_F(Import3DThreadTest, HugeHeliosGroundIsLimitedAndSaidSo) {
  test::TTempFolder dir;
  std::string h2p = "START\nDGM\n";
  for (int i = 0; i < 166668; ++i) {
    const std::string x = std::to_string(i);
    h2p += x + ",0,0;" + x + ",1,0;" + x + ".5,0,1\n";
  }
  const std::string path = dir.File("huge.h2p");
  test::WriteTextFile(path, h2p + "END\n");
  TShdScene scene;
  THeliosReport report;
  TImportError err;
  std::vector<std::string> events;
  tarvik_testing::TMessageHook messages;
  TImport3DHooks hooks;
  hooks.AskSimplify = [&](int aVertices) { return events.push_back("ask " + std::to_string(aVertices)), false; };
  ASSERT_EQ(RunHeliosImport(nullptr, path, 1, scene, false, report, err, hooks), trDone) << err.Text();
  EXPECT_EQ(report.GroundSimplifiedTo, 500000);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].Caption, UiText("H3DSimplifyWarningTitle"));
  EXPECT_TRUE(messages.Messages()[0].Text.contains(QStringLiteral("500000"))) << messages.Messages()[0].Text.toStdString();
  ASSERT_EQ(scene.Objects().size(), 1u);
  EXPECT_LE(scene.Objects()[0]->NFaces(), 500000);
  EXPECT_EQ(events.size(), 1u);  // then the question of a ground still above 100000 vertices
}

}  // namespace
}  // namespace tarvik::ui
