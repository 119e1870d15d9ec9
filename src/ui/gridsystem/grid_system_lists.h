#pragma once
// A component choice of the grid system dialog (PV module, grid inverter, optimizer) on the program's one shared
// list of its kind: the dialog attaches its manufacturer and product combo boxes to the list while it is open, so
// the list's filters, availability mode and last chosen element carry over to the next dialog. The list fills its
// own headless controls; this mirrors them into the two Qt combo boxes.
//
// The fitness colour of a row is its element's, asked once per element and kept until the dialog says the
// context changed (another sub-array, another component); it is shown in Qt::BackgroundRole of the item, never
// read back from the row's text. A list of several makers may be shown with a separator between two makers
// (the optimizers', whose "AMPT" rows go to the end when they head it); separators carry no element.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/databases/database_list.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/error_rec.h"

class QComboBox;

namespace tarvik {
class TListeComposants;
class TObjPV;
}  // namespace tarvik

namespace tarvik::ui {

class TGridComponentChoice {
 public:
  // aAvailCombo (may be null): the availability mode of the list (all, still produced ...).
  TGridComponentChoice(tObjPVType aKind, QComboBox* aManufCombo, QComboBox* aProductCombo,
                       QComboBox* aAvailCombo = nullptr, bool aSeparateManufacturers = false);
  ~TGridComponentChoice();
  TGridComponentChoice(const TGridComponentChoice&) = delete;
  TGridComponentChoice& operator=(const TGridComponentChoice&) = delete;

  // The shared list (null when the workspace has none of the kind).
  TListeComposants* List() const { return fList; }
  // The list set up on the object the sub-array holds (none: the list's current element), both combos filled.
  void SetupOn(TObjPV* aObject);
  // The user chose a manufacturer row: the products of that manufacturer are listed.
  void ChooseManufacturer(int aRow);
  // The user chose a product row: its element number (0 for a separator or none).
  int ChooseProduct(int aRow);
  // The user chose an availability mode: the list takes it (and keeps it in the preferences), makers and
  // products listed again.
  void ChooseAvailability(int aRow);
  // The maker whose name contains aManufacturer (case ignored) is listed, its first product the list's current
  // one; false when the list has no such maker.
  bool SelectManufacturer(const std::string& aManufacturer);
  // The first product whose row contains aProduct becomes the list's current one; false when none does.
  bool SelectProduct(const std::string& aProduct);
  // The current element loaded into a new object (an empty object of the kind when it cannot be read).
  tErrorRec LoadCurrent(std::unique_ptr<TObjPV>& bObject);
  // Shows the list's controls again in the combos (after the list changed its selection itself).
  void Mirror();
  // The list's filter of product rows (module kinds, frequencies ...) changed: listed again.
  void Refill(bool aSetFirst = false);

  // Fitness colours (0x00BBGGRR): asked of aFitness once per element number and kept until ClearFitness.
  void SetFitness(std::function<uint32_t(int aNoObjet)> aFitness);
  void ClearFitness() { fCache.clear(); }
  void ApplyColours();
  int FitnessEvaluations() const { return fEvaluations; }
  // The product rows drawn in columns of these widths (see ColumnWidths), each field of the list's row in its own;
  // given before the rows are listed (SetupOn).
  void SetColumns(std::vector<int> aWidths);
  // The columns of a product row drawn aTotal pixels wide (empty without columns).
  std::vector<int> DrawnColumns(int aTotal) const;
  // The element number of a product row of the Qt combo (0 none, a separator).
  int ObjectAt(int aRow) const;
  // The row of an element number in the Qt combo (-1 none).
  int RowOf(int aNoObjet) const;
  // The list's own row of an element (its ";" fields, as the list built it; empty when not listed): what a
  // fitness reads the list's figures from.
  std::string RowText(int aNoObjet) const;

 private:
  // The columns widened to the fields of the rows listed.
  void FitColumns();
  tObjPVType fKind;
  QComboBox* fManufCombo;
  QComboBox* fProductCombo;
  QComboBox* fAvailCombo;
  bool fSeparateManufacturers;
  TListeComposants* fList = nullptr;
  TListControl fManuf, fProducts, fYearMode;
  TListColBox fColBox;
  std::function<uint32_t(int)> fFitness;
  std::unordered_map<int, uint32_t> fCache;
  int fEvaluations = 0;
  std::vector<int> fColumns;
};

}  // namespace tarvik::ui
