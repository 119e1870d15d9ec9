// A meteo source kind chosen in a combo box whose items carry their kind, in a small dialog as the user works it:
// the list shows the model's kind, a choice writes the chosen kind (and counts as a change only when it is
// another), no choice writes nothing, and the binding takes only a combo box.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/framework/form_anc.h"
#include "ui/meteo/source_type_combo.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

constexpr tSourceTypeMet kPVGIS = tSourceTypeMet::stPVGISweb, kSAM = tSourceTypeMet::stNREL_SAM,
                         kEPW = tSourceTypeMet::stCanEPW, kSolcast = tSourceTypeMet::stSolcast;

class TSourceDialog : public TFormAnc {
 public:
  explicit TSourceDialog(tSourceTypeMet& aSource) : TFormAnc(nullptr, QStringLiteral("SourceDialog")), fSource(aSource) {
    auto* layout = new QVBoxLayout(this);
    Sources = new QComboBox(this);
    layout->addWidget(Sources);
  }
  QComboBox* Sources;
  TTransferControlSourceTypeComboB* Binding = nullptr;

 protected:
  void OnExecute() override {
    for (tSourceTypeMet s : {kPVGIS, kSAM, kEPW})
      AddSourceTypeItem(Sources, QString::fromStdString(SourceTypeMetToStr(s)), s);
    Binding = static_cast<TTransferControlSourceTypeComboB*>(TransferController().AddTransferControl(
        std::make_unique<TTransferControlSourceTypeComboB>(
            7, [this] { return fSource; }, [this](tSourceTypeMet s) { fSource = s; }, Sources)));
  }

 private:
  tSourceTypeMet& fSource;
};

class SourceTypeComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dlg = std::make_unique<TSourceDialog>(Source);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  void TearDown() override {
    if (Dlg->isVisible()) Dlg->reject();
  }
  tSourceTypeMet Source = kSAM;
  std::unique_ptr<TSourceDialog> Dlg;
};

TEST_F(SourceTypeComboTest, TheListShowsTheKindAndAChoiceWritesTheChosenOne) {
  EXPECT_EQ(Dlg->Sources->currentIndex(), 1);
  TTransferController& tc = Dlg->TransferController();
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->Sources, 2));
  EXPECT_EQ(Source, kEPW);
  EXPECT_TRUE(tc.HasVariableChanged(7));
  // The same kind chosen again is no change the dialog has to follow.
  EXPECT_TRUE(Dlg->Binding->RestoreVariable());
  EXPECT_FALSE(Dlg->Binding->Changed());
  // The program's own showing of another kind selects its item without the list's signals.
  QSignalSpy picked(Dlg->Sources, &QComboBox::currentIndexChanged);
  Source = kPVGIS;
  tc.StoreVariable(7);
  EXPECT_EQ(Dlg->Sources->currentIndex(), 0);
  EXPECT_EQ(picked.count(), 0);
}

TEST_F(SourceTypeComboTest, NoChoiceWritesNothingAndOnlyAComboBoxIsTaken) {
  // A kind no item carries shows as no choice; reading it back leaves the model's kind.
  Source = kSolcast;
  TTransferController& tc = Dlg->TransferController();
  tc.StoreVariable(7);
  EXPECT_EQ(Dlg->Sources->currentIndex(), -1);
  EXPECT_TRUE(Dlg->Binding->RestoreVariable());
  EXPECT_EQ(Source, kSolcast);
  auto* box = new QCheckBox(Dlg.get());
  EXPECT_FALSE(Dlg->Binding->SetControl(box));
  EXPECT_EQ(Dlg->Binding->Message(), "TTransferControlSourceTypeComboB, trying to affect an invalid control type : QCheckBox");
  EXPECT_EQ(Dlg->Binding->GetControl(), Dlg->Sources);
  auto* other = new QComboBox(Dlg.get());
  AddSourceTypeItem(other, QStringLiteral("Solcast"), kSolcast);
  EXPECT_TRUE(Dlg->Binding->SetControl(other));
  tc.StoreVariable(7);
  EXPECT_EQ(other->currentIndex(), 0);
}

}  // namespace
}  // namespace tarvik::ui
