/*
 * Edits the variant's system, array and selected sub-array in place: the bindings are tied to
 * their fields, so edits reach the variant and undoing them needs copies. Two snapshots serve this
 * and their order matters: KeepArrayAndSystemWhole comes before opening prepares the model,
 * KeepPrepared after it, and on OK GiveBackWhenUntouched compares with the second but restores
 * from the first. The widget helpers come in pairs: an Add or New method makes the controls, then
 * a Bind method ties them to the model and notes the ids by which the Show...Defaults methods find
 * the bindings again. Component rows feed LoadProduct, and OpenInItsDialog carries a saved
 * component's file name back.
 */
#include "ui/system/system_form_base.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "base/databases/component_lists.h"
#include "base/objects/obj_pv.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/ui_messages.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "util/text/string_utils.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/gridsystem/system_widgets.h"
#include "ui/system/system_form_texts.h"

namespace tarvik::ui {

namespace {

// What the components the array's sub-arrays and the system hold save, one text each (empty for a slot that holds
// none). The variant names them by file only: a component edited in its own dialog and saved under the same name
// changes none of what the variant saves.
std::vector<std::string> ComponentTexts(const TMainArray& aArray, const TSysteme& aSys) {
  // The texts are compared by position, so their order is fixed: four for each sub-array, then
  // three for the system. Two sub-arrays give 2 * 4 + 3 = 11 texts, and a sub-array added or
  // removed shows as a difference in length alone.
  std::vector<std::string> texts;
  // Sub-arrays are numbered from 1, so the last one is NSubArrays() itself.
  for (int i = 1; i <= aArray.NSubArrays(); ++i) {
    const TSubArray& s = *aArray.SubArray(i);
    // The casts bring the four pointers to one type, which the braced list needs. An empty slot
    // still adds its entry, which keeps the later texts in their places.
    for (const TObjPV* c : {static_cast<const TObjPV*>(s.PVModule.get()), static_cast<const TObjPV*>(s.Inverter.get()),
                            static_cast<const TObjPV*>(s.Optimizer.get()), static_cast<const TObjPV*>(s.Controller.get())})
      texts.push_back(SavedTextOfItsKind(c));
  }
  for (const TObjPV* c : {aSys.Batterie.get(), aSys.Generatrice.get(), aSys.Pump.get()})
    texts.push_back(SavedTextOfItsKind(c));
  return texts;
}

}  // namespace

// The system and the array are held by reference, not copied, so the variant must outlive the
// dialog. fSub is only a pointer to the sub-array selected at this moment, and does not follow a
// later change of selection.
TSystemDialogBase::TSystemDialogBase(QWidget* aParent, const QString& aName, TVCalcul& bVariant)
    : TFormAnc(aParent, aName),
      fVariant(bVariant),
      fSys(*bVariant.Systeme),
      fArray(*bVariant.GetMainArray()),
      fSub(bVariant.GetMainArray()->SubArrayEff()) {}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// destroying those needs the complete types.
TSystemDialogBase::~TSystemDialogBase() = default;

// GiveBackWhenUntouched runs this too, not Cancel alone. BindSizing and BindModuleCounts
// dereference fSub, so neither may be called afterwards.
void TSystemDialogBase::ModelGivenBack() { fSub = nullptr; }

// Must run before opening changes anything in the model, as whatever the copies hold is what comes
// back. The two pointers own nothing: they point at what KeepWholeCopy returns.
void TSystemDialogBase::KeepArrayAndSystemWhole() {
  fArrayCopy = &KeepWholeCopy(fArray);
  fSysCopy = &KeepWholeCopy(fSys);
  TakeWholeCopies();
}

// Fills new objects, so a second call replaces the former reference state. The fields keep being
// edited in fArray and fSys while these copies stay as they were.
void TSystemDialogBase::KeepPrepared() {
  fArrayPrepared = std::make_unique<TMainArray>();
  fArrayPrepared->CopyInst(fArray);
  fSysPrepared = std::make_unique<TSysteme>();
  fSysPrepared->CopyInst(fSys);
}

// Dereferences both prepared copies without a test, so KeepPrepared must have run.
// GiveBackWhenUntouched checks this before it calls here.
bool TSystemDialogBase::ComponentsChangedSincePrepared() const {
  return ComponentTexts(fArray, fSys) != ComponentTexts(*fArrayPrepared, *fSysPrepared);
}

// IsEqual returns difference bits, so 0 means alike, the reverse of what its name suggests. The
// component texts are built only when the array and the system are both alike. KeepPrepared must
// have run.
bool TSystemDialogBase::ChangedSincePrepared() const {
  return fArray.IsEqual(*fArrayPrepared) != 0 || fSys.IsEqual(*fSysPrepared) != 0 || ComponentsChangedSincePrepared();
}

uint32_t TSystemDialogBase::DifferenceSincePrepared() const {
  // Without prepared copies every bit is set, which cannot be taken for "alike". Otherwise the
  // bits are merged: 0x1 from the array and 0x4 from the system give 0x5, which no longer tells
  // which of the two a bit came from. Components are not consulted, so ChangedSincePrepared can be
  // true while this is 0.
  if (!fArrayPrepared || !fSysPrepared) return 0xFFFFFFFFu;
  return fArray.IsEqual(*fArrayPrepared) | fSys.IsEqual(*fSysPrepared);
}

const TMainArray* TSystemDialogBase::ArrayAtOpen() const { return fArrayCopy != nullptr ? fArrayCopy->AtOpen() : nullptr; }

bool TSystemDialogBase::GiveBackWhenUntouched() {
  // All four copies are needed: the prepared ones to compare with, those at opening to restore
  // from. If one is absent, the user's edits are kept and reported as changed rather than risk
  // losing them.
  if (fArrayCopy == nullptr || fSysCopy == nullptr || fArrayCopy->AtOpen() == nullptr ||
      fSysCopy->AtOpen() == nullptr || !fArrayPrepared || !fSysPrepared) {
    fChanged = true;  // nothing to compare with: taken as changed
    return false;
  }
  // A component edited in its dialog is a change too: given back, the variant would hold the component as it was,
  // which the next run would use whatever its file now holds.
  fChanged = SavedText(fArray) != SavedText(*fArrayPrepared) || SavedText(fSys) != SavedText(*fSysPrepared) ||
             ComponentsChangedSincePrepared();
  // The test above compares saved texts, not IsEqual, so a difference that is not written out does
  // not count as a change. On a change the model stays exactly as edited.
  if (fChanged) return false;
  // Restored from the state at opening, not from the prepared one just compared with, so what
  // opening itself added goes too. CopyInst writes into the existing objects, which keeps fArray
  // and fSys valid references.
  fArray.CopyInst(*fArrayCopy->AtOpen());
  fSys.CopyInst(*fSysCopy->AtOpen());
  // fSub pointed into the array as it was before the copy, so it is dropped before the caller gets
  // control back.
  ModelGivenBack();
  return true;
}

// Has to come before PlaceSizingButtons and BindSizing, which use these pointers. Only "no sizing"
// gets its caption here.
void TSystemDialogBase::NewSizingButtons(QWidget* aParent) {
  fPlannedRadio = new QRadioButton(aParent);
  fPlannedRadio->setObjectName(QStringLiteral("PlannedPowerRadioB"));
  fAreaRadio = new QRadioButton(aParent);
  fAreaRadio->setObjectName(QStringLiteral("AvailableAreaRadioB"));
  fNoSizingRadio = new QRadioButton(aParent);
  fNoSizingRadio->setObjectName(QStringLiteral("NoSizingRadioB"));
  SetCaption(fNoSizingRadio, {"NoSizing", toCapital});
}

// With aRow 2, the planned power's button goes to row 2 and the area's to row 3, both in column 3,
// while "no sizing" and Resize share row 4 in columns 0 and 1.
void TSystemDialogBase::PlaceSizingButtons(QGridLayout* aGrid, int aRow) {
  aGrid->addWidget(fPlannedRadio, aRow, 3);
  aGrid->addWidget(fAreaRadio, aRow + 1, 3);
  aGrid->addWidget(fNoSizingRadio, aRow + 2, 0);
  // One group makes the three exclusive, so choosing "no sizing" unticks the other two. The
  // buttons' parent widget owns the group.
  auto* group = new QButtonGroup(fPlannedRadio->parentWidget());
  group->addButton(fPlannedRadio);
  group->addButton(fAreaRadio);
  group->addButton(fNoSizingRadio);
  fResize = new QPushButton(aGrid->parentWidget());
  fResize->setObjectName(QStringLiteral("ResizeBtn"));
  SetCaption(fResize, "Resize");
  aGrid->addWidget(fResize, aRow + 2, 1);
}

// Both radio buttons are bound to separate bits of the same Calcul field, so "no sizing" needs no
// binding: it is the state with neither bit set. The power keeps one decimal, the area none.
void TSystemDialogBase::BindSizing(int aPlannedId, int aAreaId, int aPlannedRadioId, int aAreaRadioId) {
  TTransferController& t = TransferController();
  t.AddRecReal(aPlannedId, {.NCar = 7, .NDec = 1, .Options = tcoForceMinMaxNoMsg}, fSub->PNomSizing, fPlanned);
  t.AddRecReal(aAreaId, {.NCar = 7, .NDec = 0, .Options = tcoForceMinMaxNoMsg}, fSub->AreaSizing, fArea);
  t.AddRecBit(aPlannedRadioId, sa_bits::kPlannedPower, fSub->Calcul, fPlannedRadio);
  t.AddRecBit(aAreaRadioId, sa_bits::kPlannedArea, fSub->Calcul, fAreaRadio);
}

void TSystemDialogBase::AddModuleCountRows(QGridLayout* aGrid, int aRow, int aWidth) {
  fNModSerie = AddEditRow(aGrid, aRow, "ModInSeries", {}, QStringLiteral("NModSerieEdit"), aWidth);
  fModSerieDefault = AddDefaultBox(aGrid, aRow, 3, "NModSerieCheckB");
  fNStrings = AddEditRow(aGrid, aRow + 1, "NbStrings", {}, QStringLiteral("NModParallEdit"), aWidth);
  fStringsDefault = AddDefaultBox(aGrid, aRow + 1, 3, "NModParallCheckB");
}

void TSystemDialogBase::BindModuleCounts(int aSerieId, int aSerieMax, int aStringsId, int aStringsMax) {
  // The ids are kept because ShowModuleCountDefaults looks the bindings up by them. Both counts
  // start at 1, so neither can be set to zero.
  fModSerieId = aSerieId;
  fStringsId = aStringsId;
  AttachUpDown(TransferController().AddRecInt(aSerieId, 1, aSerieMax, fSub->NModSerie, fNModSerie), "NModSerieUpDown");
  AttachUpDown(TransferController().AddRecInt(aStringsId, 1, aStringsMax, fSub->NStringCh, fNStrings), "NModParallUpDown");
}

void TSystemDialogBase::AttachUpDown(TTransferControlEdit* aBinding, const char* aName, double aIncr) {
  AttachCountUpDown(TransferController(), aBinding, aName, aIncr);
}

void TSystemDialogBase::AddBatteryCountRows(QGridLayout* aGrid, int aRow, int aWidth) {
  fNBattSerie = AddEditRow(aGrid, aRow, {"BatteriesInSeries", toCapital}, {}, QStringLiteral("NBattSerieEdit"), aWidth);
  fBattSerieDefault = AddDefaultBox(aGrid, aRow, 3, "NBattSerieCheckB");
  fNBattParall =
      AddEditRow(aGrid, aRow + 1, {"BatteriesInParallel", toCapital}, {}, QStringLiteral("NBattParallEdit"), aWidth);
  fBattParallDefault = AddDefaultBox(aGrid, aRow + 1, 3, "NBattParallCheckB");
}

// Works as BindModuleCounts does, but on the system's fields rather than the sub-array's, so it
// does not depend on fSub. The limits are int16_t, to suit the small-integer bindings.
void TSystemDialogBase::BindBatteryCounts(int aSerieId, int aParallId, int aNCar, int16_t aSerieMax,
                                          int16_t aParallMax) {
  fBattSerieId = aSerieId;
  fBattParallId = aParallId;
  AttachUpDown(TransferController().AddRecSmallInt(aSerieId, aNCar, 1, aSerieMax, fSys.NBattSerie, fNBattSerie),
               "NBattSerieUpDown");
  AttachUpDown(
      TransferController().AddRecSmallInt(aParallId, aNCar, 1, aParallMax, fSys.NBattParall, fNBattParall, tcoNoEmpty),
      "NBattParallUpDown");
}

// Needs BindModuleCounts to have run: until then both ids are 0 and name no binding made here. The
// arguments are the defaults to compare with, not new counts.
void TSystemDialogBase::ShowModuleCountDefaults(int aNModSerie, int aNStringCh) {
  TTransferController& t = TransferController();
  t.SetDefault(t.GetTransferControl(fModSerieId), fModSerieDefault, aNModSerie);
  t.SetDefault(t.GetTransferControl(fStringsId), fStringsDefault, aNStringCh);
}

void TSystemDialogBase::ShowBatteryCountDefaults(int aNBattSerie, int aNBattParall) {
  TTransferController& t = TransferController();
  t.SetDefault(t.GetTransferControl(fBattSerieId), fBattSerieDefault, aNBattSerie);
  t.SetDefault(t.GetTransferControl(fBattParallId), fBattParallDefault, aNBattParall);
}

QPushButton* TSystemDialogBase::AddHelpButton(QGridLayout* aGrid, int aRow, int aCol, const char* aName, int aTopic) {
  auto* b = new QPushButton(QStringLiteral("?"), aGrid->parentWidget());
  b->setObjectName(QLatin1String(aName));
  b->setMaximumWidth(28);
  // The topic is captured by value, so each button keeps its own. With the dialog as context, the
  // connection ends when the dialog is destroyed.
  connect(b, &QPushButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
  aGrid->addWidget(b, aRow, aCol);
  return b;
}

QCheckBox* TSystemDialogBase::AddDefaultBox(QGridLayout* aGrid, int aRow, int aCol, const char* aName) {
  auto* box = new QCheckBox(aGrid->parentWidget());
  box->setObjectName(QLatin1String(aName));
  SetCaption(box, {"Automatic", toCapital});
  aGrid->addWidget(box, aRow, aCol);
  return box;
}

QGroupBox* TSystemDialogBase::NewTintedBox(QWidget* aParent, const char* aName, const char* aColour,
                                           const TTextKey& aCaption) {
  auto* box = new QGroupBox(aParent);
  box->setObjectName(QLatin1String(aName));
  // The selector names the box by its object name, so the tint does not spread to group boxes
  // nested inside it. With the name "BattBox" and "#FFF0E0" it reads QGroupBox#BattBox {
  // background-color: #FFF0E0; }. Renaming the box later would lose the colour.
  box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background-color: %2; }").arg(QLatin1String(aName), QLatin1String(aColour)));
  SetCaption(box, aCaption);
  return box;
}

QLabel* TSystemDialogBase::AddWarningLabel(QBoxLayout* aLayout, QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  l->setWordWrap(true);
  aLayout->addWidget(l);
  return l;
}

// The text alone decides visibility, while aCheck only picks the text's colour: a check with an
// empty text stays hidden whatever its severity.
void TSystemDialogBase::ShowCheck(QLabel* aLabel, const QString& aText, const tErrorRec& aCheck, const char* aBackground) {
  aLabel->setText(aText);
  aLabel->setToolTip(aText);
  aLabel->setVisible(!aText.isEmpty());
  aLabel->setStyleSheet(QStringLiteral("background-color: %1; padding: 4px; color: %2;")
                            .arg(QLatin1String(aBackground), SystemCheckColor(aCheck)));
}

TComponentRow TSystemDialogBase::AddComponentRow(QGridLayout* aGrid, int aRow, const char* aManufName,
                                                 const char* aProductName, const char* aOpenName, const char* aAvailName) {
  QWidget* parent = aGrid->parentWidget();
  TComponentRow r;
  r.Manuf = new QComboBox(parent);
  r.Manuf->setObjectName(QLatin1String(aManufName));
  // The width follows the minimum length set below instead of the longest entry, so a long name in
  // the list cannot widen the dialog.
  r.Manuf->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  r.Manuf->setMinimumContentsLength(10);
  aGrid->addWidget(r.Manuf, aRow, 0);
  r.Product = new QComboBox(parent);
  r.Product->setObjectName(QLatin1String(aProductName));
  r.Product->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  r.Product->setMinimumContentsLength(24);
  // Spans columns 1 and 2, which is why Open stands in column 3.
  aGrid->addWidget(r.Product, aRow, 1, 1, 2);
  r.Open = new QPushButton(parent);
  r.Open->setObjectName(QLatin1String(aOpenName));
  SetCaption(r.Open, {"Open", toCapital});
  aGrid->addWidget(r.Open, aRow, 3);
  // Without a name no combo is made and r.Avail stays null, so users of the row must test it. With
  // one, the row takes two grid rows, aRow and aRow + 1.
  if (aAvailName != nullptr) {
    r.Avail = new QComboBox(parent);
    r.Avail->setObjectName(QLatin1String(aAvailName));
    aGrid->addWidget(r.Avail, aRow + 1, 0);
  }
  return r;
}

void TSystemDialogBase::AddSystemButtons(QBoxLayout* aLayout) {
  AddButtonRow(aLayout, brOKCancel | brHelp);
  // Shown, not kept hidden: the summary window stands beside these dialogs as their companion, and from inside the
  // modal dialog this button is the only way the user has to bring it up.
  ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), {"SystemOverview", toCapital}, [this] {
    // A non-zero result stops here, so the summary is not shown over entries that could not be
    // read back. Refresh follows the reading because it has to work on the new values.
    if (TransferController().RestoreVariables() != 0) return;
    Refresh();
    TSummaryForm::ShowSummary(this);
  });
}

int TSystemDialogBase::OpenInItsDialog(TObjPV& aComponent, std::string& bFileName, TObjPV& aOwner) {
  // With no handler set this acts as a cancelled dialog: the file name and the owner stay
  // untouched.
  if (!OpenComponent) return mrCancel;
  const int r = OpenComponent(aComponent);
  // Saved under its own name or another: the variant names the file now written.
  if (r == 13 || r == 14) {
    // Any other result leaves the name as it was, even if the dialog altered aComponent in memory.
    // That kind of edit is what ComponentTexts brings to light.
    bFileName = aComponent.NomF;
    aOwner.SetSimulParEdited();
  }
  return r;
}

void TSystemDialogBase::SetBatteryListUp(TGridComponentChoice& bChoice, TBattMainTechno aTechno,
                                         const std::string& aSystemFile) {
  // Another kind of list, or none at all, gives null here and the call does nothing.
  auto* list = dynamic_cast<TListeBatteries*>(bChoice.List());
  if (list == nullptr) return;
  // The technology is set before its change handler is called, so that the handler works with the
  // new one.
  list->BattTechnoSelected = aTechno;
  list->OnChangeMainTechno();
  // A name of blanks only counts as no battery, so the selection is cleared. Otherwise the list's
  // current selection is left alone here.
  if (TrimSpaces(aSystemFile).empty()) list->NoObjet = 0;
  list->ForceAvailModel = aSystemFile;
  list->TriOption = 1;
  list->YearMode = ymAll;
  list->NewObjIN = true;
  list->SetUpMode = 4;
}

QButtonGroup* TSystemDialogBase::AddBatterySortRow(QGridLayout* aGrid, int aRow, int aCol, QWidget* aParent) {
  auto* row = new QHBoxLayout;
  auto* sortBy = new QLabel(aParent);
  SetCaption(sortBy, {"SortBatteriesBy", toCapital});
  row->addWidget(sortBy);
  auto* group = new QButtonGroup(aParent);
  const char* keys[3] = {"Voltage", "Capacity", "Manufacturer"};
  const char* names[3] = {"BattVoltageRadioB", "BattCapacityRadioB", "BattManufRadioB"};
  for (int k = 0; k < 3; ++k) {
    auto* r = new QRadioButton(aParent);
    r->setObjectName(QLatin1String(names[k]));
    SetCaption(r, {keys[k], toCapital});
    // The ids are the sort options themselves, so they start at 1: "Capacity" is k = 1 and gets id
    // 2. Reordering the keys would change what each button sorts by. No button is ticked here.
    group->addButton(r, k + 1);
    row->addWidget(r);
  }
  row->addStretch(1);
  // The span ends at column 4 whatever the start: aCol 1 gives 5 - 1 = 4 columns, 1 to 4. aCol
  // must therefore be below 5.
  aGrid->addLayout(row, aRow, aCol, 1, 5 - aCol);
  return group;
}

int TSystemDialogBase::LoadProduct(TGridComponentChoice& aChoice, int aRow, std::unique_ptr<TObjPV>& bObject) {
  // Zero and negative numbers both come back as 0, with bObject untouched. When a number is
  // returned, bObject may still be empty or of another kind, which TakeProduct settles with its
  // dynamic_cast.
  const int no = aChoice.ChooseProduct(aRow);
  if (no <= 0) return 0;
  (void)aChoice.LoadCurrent(bObject);
  return no;
}

// Used by TakeProduct when the loaded product carries no file name of its own. Without a list the
// result is an empty string.
std::string TSystemDialogBase::ProductFileName(TGridComponentChoice& aChoice, int aNo) {
  return aChoice.List() != nullptr ? aChoice.List()->GetNomFByFileNo(aNo) : std::string();
}

void TSystemDialogBase::TellIfNotListed(TGridComponentChoice* aChoice, const std::string& aFile, const char* aWhat) {
  // A component the variant names that its list does not hold (a file gone from the database and from beside the
  // project): said once per file, not at every refresh. One the list holds but a filter hides (a controller of
  // another battery technology) is not missing: the checks say what to choose instead. Not the list's own warning
  // (MessageNotAvailable, told when the dialog opens on a component its availability filter hides): the list holds
  // no element of this file to name, so the file's own name is said.
  const std::string file = TrimSpaces(aFile);
  TListeComposants* list = aChoice != nullptr ? aChoice->List() : nullptr;
  // These tests come before the file is noted as told, so a call made while there is no list does
  // not use up the one warning.
  if (file.empty() || list == nullptr || list->NoObjetFich(file) > 0) return;
  // insert reports false in second when the name is already there. Upper case makes "Cell.btr" and
  // "CELL.BTR" one file. The set belongs to the dialog, so a new dialog tells it again.
  if (!fToldNotListed.insert(UpperCaseStr(file)).second) return;
  UiMessages().Tell(this,
                    UiText(aWhat, toCapital) + QStringLiteral(" \"") + QString::fromStdString(file) +
                        QStringLiteral("\"\n") + UiText("ComponentNotAvailable"),
                    UiText("Warning", toCapital), mtWarning);
}

}  // namespace tarvik::ui
