/*
 * Builds the sizes page of a table and keeps the table's module counts and its sensitive sizes in
 * step. The constructor only lays out the widgets; Bind then ties the edits to one table through
 * the host's transfer controller, and SetTexts writes the captions that are put together from
 * several texts. Refresh works on the bound table itself: it takes over the chosen module, derives
 * sizes from counts or counts from sizes, and then enables the edits that may be typed. Until Bind
 * has run there is no table and Refresh returns at once.
 */
#include "ui/shading/fields/table_sizes_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/field_form_parts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

TTableSizesPage::TTableSizesPage(TFormAnc& aHost, const TTableSizesIds& aIds) : fHost(aHost), fIds(aIds) {
  fPage = new QWidget;
  fPage->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(fPage);

  // fMod is handed over twice, here and to AddFieldModuleRows below, so Bind may use it only when
  // both calls have run.
  AddFieldDefinitionBox(fHost, v, fPage, "SizesDefinition", "BySensitiveSize", fMod);

  auto* modBox = new QGroupBox(fPage);
  modBox->setObjectName(QStringLiteral("ByModulesGroupB"));
  fHost.SetCaption(modBox, "BmByModules");
  auto* mg = new QGridLayout(modBox);
  int r = AddFieldModuleRows(fHost, mg, modBox, 0, fMod);
  // The arrows are added at row r without advancing it, so that they share the row of the edit
  // that follows; only the edit's r++ moves on.
  fNModLengthUpDown = AddFieldUpDown(mg, r, QStringLiteral("NHModulesUpDown"), 2);
  fNModLength = fHost.AddEditRow(mg, r++, "NbModulesInLength", {}, QStringLiteral("NHModulesEdit"), 4);
  fNModHeightUpDown = AddFieldUpDown(mg, r, QStringLiteral("NVModulesUpDown"), 2);
  fNModHeight = fHost.AddEditRow(mg, r++, "NbModulesInHeight", {}, QStringLiteral("NVModulesEdit"), 4);
  fModSpacingX = fHost.AddEditRow(mg, r++, "BmModulesHSpacing", uim, QStringLiteral("ModulesHSpacingEdit"), 6);
  fModSpacingY = fHost.AddEditRow(mg, r++, "BmModulesVSpacing", uim, QStringLiteral("ModulesVSpacingEdit"), 6);
  v->addWidget(modBox);

  auto* sensBox = new QGroupBox(fPage);
  sensBox->setObjectName(QStringLiteral("SensitiveGroupBox"));
  fHost.SetCaption(sensBox, {"SensitiveArea", toCapital});
  auto* sg = new QGridLayout(sensBox);
  fLength = fHost.AddEditRow(sg, 0, {"Length", toCapital}, uim, QStringLiteral("SensitiveLengthEdit"), 6);
  fHeight = fHost.AddEditRow(sg, 1, {"Height", toCapital}, uim, QStringLiteral("SensitiveHeightEdit"), 6);
  fSensitiveArea = fHost.AddRow(sg, 2, {"ShdPolyTableArea", toCapital}, new QLabel(sensBox), {},
                                QStringLiteral("SensitiveAreaVLabel"));
  fReqArea = fHost.AddRow(sg, 3, {"RequiredArea", toCapital}, new QLabel(sensBox), {},
                          QStringLiteral("SensReqAreaVLabel"));
  v->addWidget(sensBox);

  auto* frameBox = new QGroupBox(fPage);
  frameBox->setObjectName(QStringLiteral("FramesGroupB"));
  fHost.SetCaption(frameBox, "FrameAroundModules");
  auto* fg = new QGridLayout(frameBox);
  AddFieldFrameEdits(fHost, fg, 0, fFrame);
  for (int i = 0; i < 2; ++i) {
    auto* u = new QLabel(frameBox);
    u->setObjectName(QStringLiteral("FrameULabel%1").arg(i + 1));
    u->setText(FieldUnit(uim));
    fg->addWidget(u, i, 3);
  }
  fOrigin = fHost.AddRow(fg, 2, {"Origin", toCapital}, new QComboBox(frameBox), {}, QStringLiteral("TypeOrigineCBox"));
  v->addWidget(frameBox);
  v->addStretch();
  // Runs when every row exists, as it searches the finished page. Only labels tied to an edit as
  // its buddy may wrap; the frame's unit labels above have no buddy and stay on one line.
  for (QLabel* l : fPage->findChildren<QLabel*>())
    if (l->buddy() != nullptr) l->setWordWrap(true);
}

void TTableSizesPage::Bind(TShdTableField& bField, const std::vector<std::string>& aModSizeList) {
  fField = &bField;
  // A copy of the list, because Refresh and the choice handler index it long after Bind has
  // returned.
  fModSizeList = aModSizeList;
  TShdTableField& f = bField;
  FillFieldModuleChoice(fHost, fMod, fModSizeList, f);

  TTransferController& c = fHost.TransferController();
  c.AddRecBit(fIds.ByModules, kShdDefByModulesBit, f.Calcul, fMod.ByModules);
  c.AddRecBit(fIds.BySize, kShdDefByModulesBit, f.Calcul, fMod.ByOther, tcoInvert);
  // f is a reference, so these lambdas refer to the table itself and stay valid after Bind
  // returns, for as long as the table lives.
  c.AddRecEnum(fIds.ModOrient, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fMod.ModOrient);
  c.AttachUpDown(c.AddRecSmallInt(fIds.NModLength, 4, 1, 2000, f.NModInLength, fNModLength, tcoForceMinMaxNoMsg),
                 fNModLengthUpDown.first, fNModLengthUpDown.second, 1.0, true);
  c.AttachUpDown(c.AddRecSmallInt(fIds.NModHeight, 4, 1, 2000, f.NModInHeight, fNModHeight, tcoForceMinMaxNoMsg),
                 fNModHeightUpDown.first, fNModHeightUpDown.second, 1.0, true);
  const TEditFormat gap{.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0};
  c.AddRecReal(fIds.ModSpacingX, gap, f.ModSpacingX, fModSpacingX);
  c.AddRecReal(fIds.ModSpacingY, gap, f.ModSpacingY, fModSpacingY);
  const TEditFormat size{.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 10000.0, .Options = tcoForceMinMaxNoMsg};
  // The edit called height works on LargShed and the one called length on LongShed; swapping them
  // would exchange the sides of the table.
  c.AddRecReal(fIds.Height, size, f.LargShed, fHeight);
  c.AddRecReal(fIds.Length, size, f.LongShed, fLength);
  for (int i = 0; i < 4; ++i) c.AddRecReal(fIds.Frame[i], gap, f.Cadre[size_t(i)], fFrame[i]);
  c.AddRecByte(fIds.Origin, f.TypeOrigine, fOrigin);
  // activated comes from the user's choice only, not from setCurrentIndex, so filling the list
  // does not end up here. Each call of Bind adds one more connection, so a page is to be bound
  // once.
  QObject::connect(fMod.RefModule, qOverload<int>(&QComboBox::activated), &fHost, [this](int aIndex) {
    if (fField == nullptr || aIndex < 0 || aIndex >= int(fModSizeList.size())) return;
    fField->PVModSizeStr = fModSizeList[size_t(aIndex)];
    // The earlier module is dropped first, so that the lookup meets the new text without the
    // module that belonged to the old one.
    fField->PVModuleF = nullptr;
    // The entry names its model: the module chosen, not the first of its size.
    fField->PVModuleF = FieldModuleOfText(*fField);
    fField->StructureChanged();
    if (OnModuleChosen) OnModuleChosen();
  });
}

void TTableSizesPage::SetTexts() {
  fMod.ByModules->setText(UiText("BmByModules") + QStringLiteral("  (") + UiText("AdjustSizes") + QStringLiteral(")"));
  fHost.RowCaption(fNModLength)->setText(UiText("NbModulesInLength") + QStringLiteral(" (X)"));
  fHost.RowCaption(fNModHeight)->setText(UiText("NbModulesInHeight") + QStringLiteral(" (Y)"));
  SetFieldOrientTexts(fMod.ModOrient);
  SetFieldOriginTexts(fOrigin);
}

void TTableSizesPage::Refresh() {
  if (fField == nullptr) return;
  TShdTableField& f = *fField;
  // A hidden list says nothing about the table, so its index is not taken then. isVisibleTo asks
  // about the combo relative to the host and thus also works before the host is on screen.
  if (fMod.RefModule->isVisibleTo(&fHost) && fMod.RefModule->currentIndex() >= 0 &&
      fMod.RefModule->currentIndex() < int(fModSizeList.size()))
    f.PVModSizeStr = fModSizeList[size_t(fMod.RefModule->currentIndex())];
  fMod.ModWidth->setText(FieldQ(ReStr(f.ModWidth(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  fMod.ModLength->setText(FieldQ(ReStr(f.ModLength(), 0, 3)) + QLatin1Char(' ') + FieldUnit(uim));
  const bool byModules = f.IsDefByModules();
  if (byModules) {
    f.AdjustToModules(1);
  } else {
    // Sized by hand, the table gets the counts that fit its sizes, within kFieldSizeTol; they are
    // shown in disabled edits.
    f.NModInLength = int16_t(f.GetNModInLength(1, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(1, kFieldSizeTol));
  }
  // A table sized by hand below one module holds none: its counts may then read 0.
  TTransferController& c = fHost.TransferController();
  for (int id : {fIds.NModLength, fIds.NModHeight})
    if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(id))) e->SetValMin(byModules ? 1.0 : 0.0);
  const bool hasSize = !f.PVModSizeStr.empty();
  TFormAnc::SetControlsEnabled({fHost.RowCaption(fMod.ModOrient), fMod.ModOrient, fHost.RowCaption(fModSpacingX), fModSpacingX,
                                fHost.RowUnit(fModSpacingX), fHost.RowCaption(fModSpacingY), fModSpacingY,
                                fHost.RowUnit(fModSpacingY)},
                               hasSize);
  TFormAnc::SetControlsEnabled({fHost.RowCaption(fNModLength), fNModLength, fHost.RowCaption(fNModHeight), fNModHeight,
                                fNModLengthUpDown.first, fNModLengthUpDown.second, fNModHeightUpDown.first,
                                fNModHeightUpDown.second},
                               byModules);
  TFormAnc::SetControlsEnabled({fHost.RowCaption(fLength), fLength, fHost.RowCaption(fHeight), fHeight}, !byModules);
  // Read after AdjustToModules, so that the area belongs to the new sizes: 12.5 by 4 gives 50.
  fSensitiveArea->setText(FieldQ(ReStrCompact(f.LongShed * f.LargShed, 2)) + QLatin1Char(' ') + FieldUnit(uim2));
}

}  // namespace tarvik::ui
