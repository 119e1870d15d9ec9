#pragma once
// A component choice of the grid system dialog (PV module, grid inverter, optimizer) on the program's one shared
// list of its kind: the dialog attaches its manufacturer and product combo boxes to the list while it is open, so
// the list's filters, availability mode and last chosen element carry over to the next dialog. The list fills its
// own headless controls; this mirrors them into the two Qt combo boxes.
//
// The fitness colour of a row is its element's, asked once per element and kept until the dialog says the
// context changed (another sub-array, another component); it is shown in Qt::BackgroundRole of the item, never
// read back from the row's text.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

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
  TGridComponentChoice(tObjPVType aKind, QComboBox* aManufCombo, QComboBox* aProductCombo);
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
  // The current element loaded into a new object (an empty object of the kind when it cannot be read).
  tErrorRec LoadCurrent(std::unique_ptr<TObjPV>& bObject);
  // Shows the list's controls again in the combos (after the list changed its selection itself).
  void Mirror();
  // The list's filter of product rows (module kinds, frequencies ...) changed: listed again.
  void Refill();

  // Fitness colours (0x00BBGGRR): asked of aFitness once per element number and kept until ClearFitness.
  void SetFitness(std::function<uint32_t(int aNoObjet)> aFitness);
  void ClearFitness() { fCache.clear(); }
  void ApplyColours();
  int FitnessEvaluations() const { return fEvaluations; }
  // The element number of a product row of the Qt combo (0 none).
  int ObjectAt(int aRow) const;

 private:
  tObjPVType fKind;
  QComboBox* fManufCombo;
  QComboBox* fProductCombo;
  TListeComposants* fList = nullptr;
  TListControl fManuf, fProducts, fYearMode;
  TListColBox fColBox;
  std::function<uint32_t(int)> fFitness;
  std::unordered_map<int, uint32_t> fCache;
  int fEvaluations = 0;
};

}  // namespace tarvik::ui
