// The sheds test bench's dialog as the developer works it, on a copy of the demo tree whose databases hold the
// bench's component files: a line copied from the spreadsheet run from the clipboard (its output line put back
// there, the case and the bench's status shown, the variant's dialogs offered), a clipboard without a test line,
// and the cell-size check of the database's modules with its findings in a box.
#include <memory>
#include <string>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QStringList>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "base/objects/obj_pv_types.h"
#include "tools/shedsbench/tests_shd_elec_sheds.h"
#include "ui/tools/sheds_bench_form.h"
#include "util/core/runtime_env.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

// Unlimited rows of the demo 400 W module two high in landscape, 25 deg, pitch 5 m, the sun 10 deg high facing them.
constexpr const char* kShedsBenchLine =
    "TS_;4;rows;Unlimited;;440 Wp, 72 cells;InLength;30 kW, 1 MPPT;3;;;10;6;;;;;6;3;10;2;;;2;;;;25.0;0;5.000;;0.156;"
    "LandScape;;500;100;10.00;0.00";

// While it lives: the names of the dialogs that open, each closed as it shows.
class TDialogRecorder : public QObject {
 public:
  TDialogRecorder() { qApp->installEventFilter(this); }
  ~TDialogRecorder() override { qApp->removeEventFilter(this); }
  QStringList Names;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::Show) return false;
    auto* d = qobject_cast<QDialog*>(aObject);
    if (d == nullptr || d->objectName() == QStringLiteral("TShedsBenchForm")) return false;
    Names << d->objectName();
    QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
    return false;
  }
};

class ShedsBenchFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    const QString projects = tarvik_testing::CopyDemoTree(QStringLiteral("sheds_bench"));
    FormerDataRoot = ObjPVTypeDataRoot();
    SetObjPVTypeDataRoot(QDir::cleanPath(QDir(projects).filePath(QStringLiteral(".."))).toStdString());
    FormerContext = RuntimeEnv().RunContext;
    RuntimeEnv().RunContext = rcGUI;
    // The bench's table names files the demo has under other names.
    const QString modules = QString::fromStdString(ObjPVTypeDir(pvModule));
    const QString inverters = QString::fromStdString(ObjPVTypeDir(pvGInverter));
    QDir().mkpath(modules);
    QDir().mkpath(inverters);
    const QString demo = QString::fromStdString(RuntimeEnv().DataROPath) + QStringLiteral("Demo/");
    ASSERT_TRUE(QFile::copy(demo + QStringLiteral("PVModules/Tarvik_TarvikDemo400M.pan"),
                            modules + QStringLiteral("Generic_Mono_440W_Bifacial.PAN")));
    ASSERT_TRUE(QFile::copy(demo + QStringLiteral("Inverters/Generic_Grid_5kW.OND"),
                            inverters + QStringLiteral("Generic_30kW.OND")));
    Folders = {ObjPVTypeDir(pvModule), ObjPVTypeDir(pvGInverter)};
  }
  void Open() {
    auto bench = std::make_unique<TTests_ShdElecSheds>();
    ASSERT_FALSE(ShdTestsBenchOnDemo(*bench, Folders).HasFatalError());
    Dlg = std::make_unique<TShedsBenchForm>(nullptr, std::move(bench), Folders);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  QString LabelText(const char* aName) { return tarvik_testing::Child<QLabel>(*Dlg, aName)->text(); }
  bool Enabled(const char* aName) { return tarvik_testing::Child<QPushButton>(*Dlg, aName)->isEnabled(); }
  void TearDown() override {
    Dlg.reset();
    RuntimeEnv().RunContext = FormerContext;
    SetObjPVTypeDataRoot(FormerDataRoot);
  }

  tarvik_testing::TMessageHook Hook;
  std::string FormerDataRoot;
  TRunContext FormerContext = rcGUI;
  std::vector<std::string> Folders;
  std::unique_ptr<TShedsBenchForm> Dlg;
};

TEST_F(ShedsBenchFormTest, ALineFromTheClipboardIsRunAndItsResultsGoBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Nothing built yet: no dialog of a variant to open.
  for (const char* b : {"SystemBtn", "OrientationBtn", "NearShadingsBtn", "ModuleLayoutBtn"}) EXPECT_FALSE(Enabled(b)) << b;
  QApplication::clipboard()->setText(QStringLiteral("A note from elsewhere"));
  tarvik_testing::Press(*Dlg, QStringLiteral("GetDataBtn"));
  EXPECT_TRUE(LabelText("InfoRecLabel").contains(QStringLiteral("Copy a \"TS_\" line"))) << LabelText("InfoRecLabel").toStdString();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A note from elsewhere"));

  QApplication::clipboard()->setText(QString::fromLatin1(kShedsBenchLine) + QStringLiteral("\r\n"));
  tarvik_testing::Press(*Dlg, QStringLiteral("GetDataBtn"));
  const QString out = QApplication::clipboard()->text();
  EXPECT_TRUE(out.startsWith(QStringLiteral("TS_;4;"))) << out.toStdString();
  EXPECT_EQ(out.toStdString(), Dlg->Bench().fResult);
  EXPECT_TRUE(LabelText("InfoRecLabel").contains(QStringLiteral("Calculated, you can paste")))
      << LabelText("InfoRecLabel").toStdString();
  EXPECT_EQ(LabelText("ErrorResultLabel").toStdString(), Dlg->Bench().fErrorResult.EMessage);
  EXPECT_FALSE(LabelText("ErrorResultLabel").isEmpty());
  EXPECT_TRUE(LabelText("TestsRecLabel").contains(QStringLiteral("ID = 4"))) << LabelText("TestsRecLabel").toStdString();
  EXPECT_TRUE(Enabled("SystemBtn"));
  EXPECT_TRUE(Enabled("OrientationBtn"));
  // The ordinary dialogs open on the case's variant (each closed at once here).
  for (const auto& [button, dialog] : {std::pair{"SystemBtn", "SystemegridForm"}, std::pair{"OrientationBtn", "OrientationForm"},
                                          std::pair{"NearShadingsBtn", "ShadingsForm"}}) {
    SCOPED_TRACE(button);
    TDialogRecorder opened;
    tarvik_testing::Press(*Dlg, QString::fromLatin1(button));
    EXPECT_EQ(opened.Names, QStringList{QString::fromLatin1(dialog)});
  }
}

// A module of the database in twin half-cells whose cell count (55 by 2) cannot be split in the six groups of its
// layout fails the check; the box says how many failed.
TEST_F(ShedsBenchFormTest, CellSizesOfTheDatabasesModulesAreChecked) {
  QFile in(QString::fromStdString(RuntimeEnv().DataROPath) + QStringLiteral("Demo/PVModules/Tarvik_TarvikDemo410MH.pan"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray text = in.readAll();
  ASSERT_TRUE(text.contains("NCelS=54"));
  text.replace("NCelS=54", "NCelS=55");
  QFile out(QString::fromStdString(ObjPVTypeDir(pvModule)) + QStringLiteral("Odd_Cells.PAN"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text);
  out.close();
  ASSERT_NO_FATAL_FAILURE(Open());
  Hook.Clear();
  tarvik_testing::Press(*Dlg, QStringLiteral("CheckCellSizeBtn"));
  ASSERT_EQ(Hook.Count(), 1);
  EXPECT_EQ(Hook.Messages().back().Caption, QStringLiteral("OnClickCheckCellSize"));
  EXPECT_EQ(Hook.LastText(), QStringLiteral("Cell size test terminated, 1 errors found"));
}

}  // namespace
}  // namespace tarvik::ui
