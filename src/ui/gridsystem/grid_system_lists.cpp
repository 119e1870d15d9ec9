#include "ui/gridsystem/grid_system_lists.h"

#include <algorithm>

#include <QColor>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/objects/obj_load.h"
#include "project/array_checks/grid_system_sizing.h"

namespace tarvik::ui {

namespace {

// A row's shown text: its display fields, without the colour field the list closes it with.
QString ShownText(const std::string& aLine) {
  QStringList fields = QString::fromStdString(aLine).split(QLatin1Char(';'));
  if (!fields.isEmpty() && fields.last().startsWith(QLatin1Char('$'))) fields.removeLast();
  QStringList shown;
  for (const QString& f : fields)
    if (!f.trimmed().isEmpty()) shown << f.trimmed();
  return shown.join(QStringLiteral("  "));
}

QColor FromWindowsColour(uint32_t aColor) {
  const uint32_t rgb = WindowsColorToRgb(aColor);
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

TGridComponentChoice::TGridComponentChoice(tObjPVType aKind, QComboBox* aManufCombo, QComboBox* aProductCombo)
    : fKind(aKind), fManufCombo(aManufCombo), fProductCombo(aProductCombo) {
  fList = dynamic_cast<TListeComposants*>(DatabaseListOfType(aKind));
  if (fList == nullptr) return;
  fColBox.ComboBox = &fProducts;
  fList->ComboManuf = &fManuf;
  fList->fListColBox = &fColBox;
  fList->FillYearModeCombo(&fYearMode, fList->YearModeFromInitVar());
}

TGridComponentChoice::~TGridComponentChoice() {
  // The list outlives the dialog: it forgets the controls it was shown in.
  if (fList == nullptr) return;
  if (fList->ComboManuf == &fManuf) fList->ComboManuf = nullptr;
  if (fList->fListColBox == &fColBox) fList->fListColBox = nullptr;
  if (fList->ComboBox2 == &fYearMode) fList->ComboBox2 = nullptr;
  if (fList->ObjPVTypeL == pvModule) fList->ChoiceFilter = cfAll;
}

void TGridComponentChoice::SetupOn(TObjPV* aObject) {
  if (fList == nullptr) return;
  TObjPV* obj = aObject;
  fList->SetupListe(obj, 0, static_cast<uint8_t>(std::max(fList->TriOption, 1)));
  Mirror();
}

void TGridComponentChoice::Refill() {
  if (fList == nullptr) return;
  fList->FillManufacturersCombo(true);
  fList->OnChangeManufacturer(false);
  Mirror();
}

void TGridComponentChoice::ChooseManufacturer(int aRow) {
  if (fList == nullptr || aRow < 0 || aRow >= fManuf.Count()) return;
  fManuf.ItemIndex = aRow;
  fList->OnChangeManufacturer(true);
  Mirror();
}

int TGridComponentChoice::ChooseProduct(int aRow) {
  if (fList == nullptr) return 0;
  const int no = ObjectAt(aRow);
  if (no <= 0) return 0;
  fColBox.SetItemIndex(aRow);
  fProducts.ItemIndex = aRow;
  fList->NoObjet = no;
  return no;
}

int TGridComponentChoice::ObjectAt(int aRow) const {
  if (aRow < 0 || aRow >= static_cast<int>(fColBox.Items.size())) return 0;
  return fColBox.Items[static_cast<size_t>(aRow)].Object;
}

tErrorRec TGridComponentChoice::LoadCurrent(std::unique_ptr<TObjPV>& bObject) {
  if (fList == nullptr) return {};
  const tErrorRec r = LoadObjPV(*fList, bObject);
  fList->ForceAvailModel.clear();
  return r;
}

void TGridComponentChoice::Mirror() {
  {
    const QSignalBlocker block(fManufCombo);
    fManufCombo->clear();
    for (const TListItem& i : fManuf.Items) fManufCombo->addItem(QString::fromStdString(i.Text), i.Object);
    fManufCombo->setCurrentIndex(fManuf.ItemIndex);
  }
  const QSignalBlocker block(fProductCombo);
  fProductCombo->clear();
  int current = -1;
  for (size_t r = 0; r < fColBox.Items.size(); ++r) {
    const TListItem& i = fColBox.Items[r];
    fProductCombo->addItem(ShownText(i.Text), i.Object);
    if (fList != nullptr && i.Object == fList->NoObjet && fList->NoObjet > 0) current = static_cast<int>(r);
  }
  fProductCombo->setCurrentIndex(current);
  ApplyColours();
}

void TGridComponentChoice::SetFitness(std::function<uint32_t(int)> aFitness) {
  fFitness = std::move(aFitness);
  fCache.clear();
  ApplyColours();
}

void TGridComponentChoice::ApplyColours() {
  for (int r = 0; r < fProductCombo->count(); ++r) {
    const int no = fProductCombo->itemData(r).toInt();
    if (no <= 0 || !fFitness) {
      fProductCombo->setItemData(r, QVariant(), Qt::BackgroundRole);
      continue;
    }
    auto it = fCache.find(no);
    if (it == fCache.end()) {
      it = fCache.emplace(no, fFitness(no)).first;
      ++fEvaluations;
    }
    fProductCombo->setItemData(r, FromWindowsColour(it->second), Qt::BackgroundRole);
  }
}

}  // namespace tarvik::ui
