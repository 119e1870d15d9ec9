/*
 * Edits a backup generator in a dialog of two pages, basic and commercial data, working directly
 * on the caller's object. Prepare hands over the generator and must come before the dialog runs;
 * OnExecute then ties its fields to the edits by id. While the user types, OnVariableChanged keeps
 * power, consumption and efficiency consistent, and StoreVariables refreshes the texts that depend
 * on the model and maker. CanClose compares the generator with the copy taken at opening and
 * starts a save only if something changed.
 */
#include "ui/components/storage/generator_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/storage/generator.h"
#include "components/storage/storage_edit.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_save_flow.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/storage/battery_widgets.h"
#include "ui/components/storage/storage_form_helpers.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TGeneratorForm::TGeneratorForm(QWidget* aParent) : TComponentDialog(aParent, QStringLiteral("GeneratorForm")) {
  setObjectName(QStringLiteral("GeneratorForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);

  // Basic data.
  fBasic = new QWidget;
  fBasic->setObjectName(QStringLiteral("BasicTab"));
  auto* bl = new QVBoxLayout(fBasic);
  // The rows of caption, edit and unit, their labels named after the row ("NominalPowerLabel" captions
  // "PNomGenEdit"); the edits of values 80 pixels wide, those of texts as wide as the page.
  struct TGenRow {
    const char* Role;
    const char* Edit;
    const char* Caption;
    TRowUnit Unit;
  };
  // Fills the grid from row 0 on, so each grid takes one call; anything added below must start
  // after the last of these rows.
  const auto addRows = [this](QGridLayout* aGrid, QWidget* aParent, std::initializer_list<TGenRow> aRows,
                              bool aValues) {
    int r = 0;
    for (const TGenRow& row : aRows) {
      auto* e = new QLineEdit(aParent);
      if (aValues) e->setMaximumWidth(80);
      NameRowLabels(*this, AddRow(aGrid, r++, {row.Caption, toCapital}, e, row.Unit, QLatin1String(row.Edit)),
                    QLatin1String(row.Role));
    }
  };
  auto* ident = new QGridLayout;
  addRows(ident, fBasic, {{"Description", "CommentEdit", "Description", {}}, {"Filename", "FileEdit", "FileName", {}}},
          false);
  bl->addLayout(ident);
  auto* row = new QHBoxLayout;
  auto* params = new QGroupBox(fBasic);
  params->setObjectName(QStringLiteral("BasicParamGroup"));
  auto* pg = new QGridLayout(params);
  addRows(pg, params,
          {{"NominalPower", "PNomGenEdit", "NominalPower", uikW},
           {"FuelConsumption", "CFuelHorEdit", "FuelConsumptionAtPnom", uil_h},
           {"Efficiency", "EfficEdit", "Efficiency", uiPCent}},
          true);
  // The three value rows take grid rows 0 to 2, so the notes go to rows 3, 4 and 5, each across
  // all three columns.
  int r = 3;
  for (const char* n : {"BackupCommentLabel", "BackupComment2Label", "BackupComment3Label"}) {
    auto* l = new QLabel(params);
    l->setObjectName(QLatin1String(n));
    l->setStyleSheet(QStringLiteral("color: navy"));
    pg->addWidget(l, r++, 0, 1, 3);
  }
  pg->setColumnStretch(2, 1);
  row->addWidget(params, 1);
  auto* sizes = new QGroupBox(fBasic);
  sizes->setObjectName(QStringLiteral("SizesGroup"));
  auto* sz = new QGridLayout(sizes);
  addRows(sz, sizes,
          {{"Width", "WidthEdit", "Width", uimm},
           {"Depth", "DepthEdit", "Depth", uimm},
           {"Height", "HeightEdit", "Height", uimm},
           {"Weight", "WeightEdit", "Weight", uikg}},
          true);
  // The four size rows end at row 3; the empty row 4 takes the spare height and keeps them
  // together at the top.
  sz->setRowStretch(4, 1);
  row->addWidget(sizes);
  bl->addLayout(row);
  auto* special = new QGroupBox(fBasic);
  special->setObjectName(QStringLiteral("SpecialFeaturesGroupB"));
  auto* sp = new QVBoxLayout(special);
  // Which device the features are of: its model and maker, each under its caption.
  auto* who = new QGridLayout;
  // Captions land in columns 0 and 2, the values in 1 and 3; only the value columns stretch.
  int col = 0;
  for (const char* n : {"Description2Label", "Description2VLabel", "ManufacturerLabel", "ManufacturerVLabel"}) {
    auto* l = new QLabel(special);
    l->setObjectName(QLatin1String(n));
    who->addWidget(l, 0, col++);
  }
  who->setColumnStretch(1, 1);
  who->setColumnStretch(3, 1);
  sp->addLayout(who);
  auto* remarksLabel = new QLabel(special);
  remarksLabel->setObjectName(QStringLiteral("RemarksLabel"));
  sp->addWidget(remarksLabel);
  fRemarks = new QPlainTextEdit(special);
  fRemarks->setObjectName(QStringLiteral("RemarksRichEdit"));
  sp->addWidget(fRemarks);
  bl->addWidget(special, 1);
  // textChanged also fires when code fills the box, as OnExecute does. Asking for the focus keeps
  // such a fill from marking the generator as modified.
  connect(fRemarks, &QPlainTextEdit::textChanged, this, [this] {
    if (FormReady() && fRemarks->hasFocus() && Generatrice != nullptr) Generatrice->SetModifBit(0);
  });
  fPages->addTab(fBasic, QString());

  // Commercial data.
  fCommercialTab = new QWidget;
  fCommercialTab->setObjectName(QStringLiteral("CommercialTab"));
  auto* cl = new QVBoxLayout(fCommercialTab);
  fCommercialTitle = ComponentPageTitleLabel(fCommercialTab);
  fCommercialTitle->setObjectName(QStringLiteral("CommentLabel2"));
  cl->addWidget(fCommercialTitle);
  // The generator has no years of availability.
  fCommercial = new TComponentCommercialBlock(
      *this, fCommercialTab,
      {kCompCommCommentId, 0, 0, kCompCommDateId, kCompCommUnitPriceId, kCompCommQ1Id}, kGenHelpPrices);
  cl->addWidget(fCommercial, 1);
  fPages->addTab(fCommercialTab, QString());
  WatchPageControl(fPages);
  // The sender is cleared on each page change, even before the form is ready, whereas the refresh
  // waits for FormReady().
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    TransferController().ClearActualSender();
    if (FormReady()) StoreVariables();
  });

  AddComponentBar(layout, {{tComponentButton::Print, [this] { OnClickPrint(); }}}, false);
  resize(720, 520);
  // Cancel gives the generator back whole: a cancelled dialog whose edits stayed in the caller's generator would
  // change it against the user's choice (and the next save would store them).
  fAtOpen = &KeepComponentCopy(Generatrice);
}

TGeneratorForm::~TGeneratorForm() = default;

// Keeps a pointer, not a copy, so the generator must outlive its use by the dialog. The pointer is
// set before the copy is taken, and that copy is what CanClose later compares against.
void TGeneratorForm::Prepare(TGenerator& aGenerator) {
  Generatrice = &aGenerator;
  TakeComponentCopy();
}

void TGeneratorForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("BackupGeneratorDef", toCapital));
  fPages->setTabText(0, UiText("BasicData", toCapital));
  fPages->setTabText(1, UiText("CommercialData", toCapital));
  const struct {
    const char* Name;
    const char* Key;
  } keys[] = {{"BasicParamGroup", "BasicParameters"},
              {"SizesGroup", "Sizes"},
              {"BackupCommentLabel", "BackUpGeneratorForBatteries"},
              {"BackupComment2Label", "DcOutputFixedPower"},
              {"SpecialFeaturesGroupB", "SpecialFeatures"},
              {"Description2Label", "Description"},
              {"ManufacturerLabel", "Manufacturer"},
              {"RemarksLabel", "Remarks"}};
  for (const auto& k : keys) BattCaption(this, k.Name, UiText(k.Key, toCapital));
  // Kept out of the table because this caption is fetched without toCapital, which the loop
  // applies to each entry.
  BattCaption(this, "BackupComment3Label", UiText("DCOutputConverterEquipped"));
  fCommercial->SetTextLanguage();
}

void TGeneratorForm::OnExecute() {
  TGenerator& g = *Generatrice;
  // A plain pointer into the generator, which keeps the ownership. It is set before the base
  // class's OnExecute runs and read again by StoreVariables.
  CommercialDlg = g.Commercial.get();
  Component = Generatrice;
  CopySize = 0;
  TComponentForm::OnExecute();
  TTransferController& t = TransferController();
  t.AddRecString(kGenCommentId, 60, g.Comment, Edit("CommentEdit"));
  t.AddRecFileName(kGenFileId, 50, "GEN", g.NomF, Edit("FileEdit"));
  t.AddRecReal(kGenPNomId, 6, 1, 0.2, 10000, 1, g.PNomGen, Edit("PNomGenEdit"));
  t.AddRecReal(kGenCFuelId, 6, 2, 0.1, 1000, 1, g.CFuelHor, Edit("CFuelHorEdit"));
  // An efficiency above the fuel's whole energy cannot be; a stored consumption of 0 leaves it undefined.
  t.AddRecReal(kGenEfficId, 6, 1, kGenEfficMinPC, kGenEfficMaxPC, 1, EfficGen, Edit("EfficEdit"),
               tcoElimRounded | tcoNAValue);
  // EfficGen belongs to the form, not to the generator: it is worked out here from power and
  // consumption, and OnVariableChanged keeps it in step afterwards.
  EfficGen = GeneratorEfficiencyPC(g.PNomGen, g.CFuelHor);
  TCommercial& c = *g.Commercial;
  double* sizes[4] = {&c.Largeur, &c.Profondeur, &c.Hauteur, &c.Weight};
  const char* const sizeEdits[4] = {"WidthEdit", "DepthEdit", "HeightEdit", "WeightEdit"};
  // The ids run on from kGenWidthId, so the next three values must stay reserved for depth, height
  // and weight. The first three sizes are shown times 1000 without decimals, a stored 0.85 as 850;
  // the weight is shown as stored, with one decimal.
  for (int i = 0; i < 4; ++i)
    t.AddRecReal(kGenWidthId + i, 6, i < 3 ? 0 : 1, 0, 0, i < 3 ? 1000 : 1, *sizes[i], Edit(sizeEdits[i]));
  fCommercial->DefVar(c);
  // The remarks do not pass through the transfer controller: they are loaded here and read back in
  // CanClose.
  StorageRemarksToEdit(c, fRemarks);
  // Going back to the first page would emit currentChanged and run the handler connected in the
  // constructor. The blocker holds the tab widget's signals until this method returns.
  const QSignalBlocker block(fPages);
  fPages->setCurrentWidget(fBasic);
}

// Efficiency and consumption each follow from the other at a given power. A typed efficiency
// changes the consumption; a typed power or consumption changes the efficiency, so a new power
// leaves the consumption as it was.
void TGeneratorForm::OnVariableChanged() {
  TComponentForm::OnVariableChanged();
  TGenerator& g = *Generatrice;
  if (ControlIDChanged(kGenEfficId)) {
    const double fuel = GeneratorFuelForEfficiency(g.PNomGen, EfficGen);
    // A result of zero or less is not taken over, and the former consumption stays.
    if (fuel > 0) g.CFuelHor = fuel;
  } else if (ControlIDChanged(kGenPNomId) || ControlIDChanged(kGenCFuelId)) {
    EfficGen = GeneratorEfficiencyPC(g.PNomGen, g.CFuelHor);
  }
}

void TGeneratorForm::StoreVariables() {
  // fRefreshing stops recursion: a call arriving while the refresh below is running gets the base
  // class's part only. The same short path serves calls made before there is a generator or before
  // the form is ready.
  if (Generatrice == nullptr || fRefreshing || !FormReady()) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  fCommercialTitle->setText(QString::fromStdString(CommercialDlg->Manuf_Model()));
  BattCaption(this, "Description2VLabel", QString::fromStdString(CommercialDlg->Model));
  BattCaption(this, "ManufacturerVLabel", QString::fromStdString(CommercialDlg->Manufacturer));
  fCommercial->StoreVar();
  TComponentForm::StoreVariables();
  fRefreshing = false;
}

// The order matters: prices are checked first, and a failed check returns mrNone before the
// remarks are written to the generator. The remarks must be in place before the comparison, or an
// edit made only there would be missed.
int TGeneratorForm::CanClose() {
  TGenerator& g = *Generatrice;
  if (!CheckDisplayedPrices()) return mrNone;
  // The remarks are part of the generator: their edits count as a change.
  StorageRemarksFromEdit(*g.Commercial, fRemarks);
  // Despite its name, IsEqual gives 0 when nothing differs. Without a copy from the opening the
  // difference counts as 0, and only changed prices can then lead to a save.
  const uint32_t diff = fAtOpen->AtOpen() != nullptr ? g.IsEqual(*fAtOpen->AtOpen()) : 0;
  const bool prices = PricesChanged();
  if (diff == 0 && !prices) return mrOk;
  // Reached for changed prices alone too, so the generator is marked even when diff is 0.
  g.SetModifVal(1);
  // RunSave, when set, replaces the save dialog. Both receive the data and price changes as
  // separate flags, and either result goes through FinishComponentSave, which decides what
  // CanClose returns.
  const int rc =
      RunSave ? RunSave(*this, diff != 0, prices) : SaveComponentDialog(g, this, diff != 0, prices, WhileSaveOpen);
  return FinishComponentSave(*this, g, rc, diff != 0);
}

void TGeneratorForm::OnClickPrint() {
  // A handler set in OnPrint replaces the standard printing entirely.
  if (OnPrint) {
    OnPrint(*this);
    return;
  }
  StoragePrintComponent(*this, *Generatrice, "TGeneratorForm");
}

void TGeneratorForm::keyPressEvent(QKeyEvent* aEvent) {
  // Set on each key press before the base class sees the key, so that its handling finds this
  // dialog's help topic in place.
  SetHelpScreen(kGenHelpTopic);
  TComponentForm::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
