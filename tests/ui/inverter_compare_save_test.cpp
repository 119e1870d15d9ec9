// The inverter changed on the measured-data comparison graph, offered for saving as the dialog closes: Yes and the
// component save dialog's "Save as" write it under the name typed (the measured data then name it, the list holds
// it), No writes nothing, the save dialog left without saving keeps the dialog open with the change. A listed
// inverter that cannot be read is said with its file and the reader's reason. These write inverters into the
// workspace, which the other dialogs' lists would then hold: they run in a process of their own.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/objects/obj_pv_types.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/components/common/save_component_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "ui/components/inverter/inverter_compare_form.h"
#include "common/linear_inverter.h"
#include "component_form_fixture.h"
#include "inverter_day_data.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Press;
using tarvik_testing::RetypeEdit;

class InverterCompareSave : public tarvik_testing::ComponentFormFixture {
 protected:
  void SetUp() override {
    ComponentFormFixture::SetUp();
    tarvik_testing::FillInverterDay(Data, 1);
  }
  // The dialog on a linear inverter, its output graph adjusted to the hours, then closed by aClose.
  void AdjustThenClose(TInverterComparisonForm& bDlg, const std::function<void()>& aClose) {
    auto inv = std::make_unique<TGridInverter>();
    ASSERT_TRUE(test::MakeLinearConverter(*inv->Converter));
    bDlg.SetInverter(std::move(inv));
    bDlg.OnPlotWindow = [](TPlotForm& w) {
      tarvik_testing::WhenShownReady(w, [&w] {
        Press(w.InverterAdjust);
        w.OnClickClose();
      });
    };
    tarvik_testing::WhenShownReady(bDlg, [&bDlg, aClose] {
      Press(bDlg, QStringLiteral("OutModelRadio"));
      Press(bDlg, QStringLiteral("GraphBtn"));
      aClose();
      if (bDlg.isVisible()) bDlg.done(mrCancel);
    });
    bDlg.Execute();
  }
  static fs::path Stored(const std::string& aName) { return fs::path(ObjPVTypeDir(pvGInverter)) / aName; }

  TMeteo Data;
};

TEST_F(InverterCompareSave, YesSavesTheAdjustedInverterUnderTheNameTypedNoWritesNothing) {
  const fs::path written = Stored("Adjusted_1500.OND");
  fs::remove(written);
  // No: closes, nothing written, the data's inverter unchanged.
  {
    TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
    int saveShown = 0;
    dlg.WhileSaveOpen = [&saveShown](TSaveComponentForm& s) {
      ++saveShown;
      s.done(mrAbort);
    };
    Messages.Clear();
    Messages.AnswerNext(false);
    bool closed = false;
    AdjustThenClose(dlg, [&] {
      EXPECT_TRUE(dlg.InverterChanged());
      Press(dlg, QStringLiteral("CloseBtn"));
      closed = !dlg.isVisible();
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(Messages.Count(), 1) << Messages.Texts();
    EXPECT_EQ(Messages.LastText(), UiText("UiInvCmpSaveAdjusted"));
    EXPECT_EQ(saveShown, 0);
    EXPECT_TRUE(Data.InverterFile.empty());
    EXPECT_FALSE(fs::exists(written));
  }
  // Yes, then the save dialog left (Cancel, then Escape on the dialog): the dialog stays open, the change kept.
  {
    TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
    dlg.WhileSaveOpen = [](TSaveComponentForm& s) { Press(s.CancelButton()); };
    bool openAfterClose = false, openAfterEscape = false, stillChanged = false;
    AdjustThenClose(dlg, [&] {
      Messages.Clear();
      Press(dlg, QStringLiteral("CloseBtn"));
      openAfterClose = dlg.isVisible();
      QTest::keyClick(&dlg, Qt::Key_Escape);
      openAfterEscape = dlg.isVisible();
      stillChanged = dlg.InverterChanged();
    });
    EXPECT_TRUE(openAfterClose);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(stillChanged);
    EXPECT_FALSE(fs::exists(written));
  }
  // Yes and Save as under a name: the file holds the fitted inverter, the data name it, the list holds it.
  TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
  dlg.WhileSaveOpen = [](TSaveComponentForm& s) {
    s.WhileSaveAsOpen = [](TSaveObjPVForm& as) {
      RetypeEdit(as.NameEdit(), QStringLiteral("Adjusted_1500"));
      Press(as.SaveAsNewButton());
    };
    Press(s.SaveAsButton());
  };
  double fitted = 0;
  bool closed = false;
  Messages.Clear();
  AdjustThenClose(dlg, [&] {
    fitted = dlg.Inverter()->Converter->POutBrute(1000, clLim, 0, 0);
    Press(dlg, QStringLiteral("CloseBtn"));
    closed = !dlg.isVisible();
  });
  EXPECT_TRUE(closed) << Messages.Texts();
  ASSERT_TRUE(fs::exists(written)) << written << " " << Messages.Texts();
  TGridInverter back;
  ASSERT_EQ(back.ReadObjet(written.string()), 0);
  // The fit on 90 % everywhere: about 900 W out of 1 kW, as saved.
  EXPECT_NEAR(fitted, 900, 25);
  EXPECT_NEAR(back.Converter->POutBrute(1000, clLim, 0, 0), fitted, 0.1);
  EXPECT_EQ(Data.InverterFile, "Adjusted_1500.OND");
  EXPECT_TRUE(Data.GetModifBit(2));
  TListeObjetsPV* list = DatabaseListOfType(pvGInverter);
  ASSERT_NE(list, nullptr);
  bool listed = false;
  for (int i = 1; i <= list->NObjets; ++i)
    if (list->GetNomFByFileNo(i) == "Adjusted_1500.OND") listed = true;
  EXPECT_TRUE(listed);
}

TEST_F(InverterCompareSave, AListedInverterThatCannotBeReadIsSaidWithItsFileAndWhy) {
  // An inverter listed, then removed from the folder behind the program's back.
  const fs::path broken = Stored("Broken_Inv.OND");
  fs::copy_file(fDemo / "Inverters" / "Generic_Grid_5kW.OND", broken, fs::copy_options::overwrite_existing);
  TListeObjetsPV* list = DatabaseListOfType(pvGInverter);
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->AddFromNomFich("Broken_Inv.OND"), 0);
  TInverterComparisonForm dlg(nullptr, Data, Data.DateDebF, Data.DateFinF);
  Messages.Clear();
  Messages.Default = false;  // the reader's offer to set the file aside: No
  QString said, shownAfter;
  std::string loadedBefore;
  tarvik_testing::WhenShownReady(dlg, [&] {
    QComboBox* combo = dlg.InverterCombo();
    // A copy of another inverter: its row reads as that one's, its element number is its own.
    const int row = combo->findData(list->NoObjetFich("Broken_Inv.OND"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    ASSERT_GT(row, 0) << items.join(QStringLiteral(" | ")).toStdString();
    // Stepped to with the arrow keys, as the user does: each inverter on the way is loaded, the broken one is said.
    combo->setFocus();
    while (combo->currentIndex() < row - 1) QTest::keyClick(combo, Qt::Key_Down);
    loadedBefore = Data.InverterFile;
    const QString before = combo->currentText();
    fs::remove(broken);
    QTest::keyClick(combo, Qt::Key_Down);
    for (const auto& m : Messages.Messages())
      if (m.Text.contains(QStringLiteral("Broken_Inv.OND")) && m.Text.startsWith(UiText("UiInvCmpNotLoaded").left(10)))
        said = m.Text;
    // The inverter loaded before stays, shown in the list.
    EXPECT_EQ(combo->currentText(), before);
    dlg.done(mrCancel);
  });  dlg.Execute();
  // The file and a reason after it, never an empty box.
  ASSERT_FALSE(said.isEmpty()) << Messages.Texts();
  const QString reason = said.section(QLatin1Char('\n'), 1).trimmed();
  EXPECT_FALSE(reason.isEmpty()) << said.toStdString();
  EXPECT_NE(reason, UiText("NoError")) << said.toStdString();
  // The whole path first, then the reader's own words (which name the file missing).
  EXPECT_TRUE(said.contains(QString::fromStdString(broken.string()))) << said.toStdString();
  EXPECT_TRUE(reason.contains(QStringLiteral("Broken_Inv.OND"))) << said.toStdString();
  EXPECT_NE(reason, UiText("UiInvCmpNoInverterIn"));
  EXPECT_FALSE(loadedBefore.empty());
  EXPECT_EQ(Data.InverterFile, loadedBefore);
}

}  // namespace
}  // namespace tarvik::ui
