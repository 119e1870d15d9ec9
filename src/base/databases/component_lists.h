#pragma once
// The database lists of the components (PV modules, grid inverters, DC converters, batteries, stand-alone
// regulators, generators, pumps, pump regulators, seller addresses and clients): what a component chooser adds to
// the generic database list — a manufacturer list with, per manufacturer, the availability classes of its
// products; a manufacturer combo box whose fixed entries ("_" + translated word, so that they sort first) are
// all manufacturers and favourites; a year-mode combo box; product filtering by manufacturer, favourites,
// availability, module properties and battery technology; and the product table in columns
// (component_table.cpp). The battery and regulator lists add a filter on the main battery technology.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/databases/database_list.h"
#include "base/databases/list_display.h"
#include "base/objects/obj_pv.h"
#include "base/objects/sort_object.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TCommercial;

// Accept-status bits of a product (SetAcceptStatus).
inline constexpr uint32_t kAccept1500V = 1u << 0;         // module for 1500 V systems
inline constexpr uint32_t kAcceptBifacial = 1u << 1;      // bifacial module
inline constexpr uint32_t kAcceptSandia = 1u << 12;       // module with Sandia-model parameters
inline constexpr uint32_t kAcceptAvailNow = 1u << 13;     // still produced this year
inline constexpr uint32_t kAcceptAvailLastYear = 1u << 14;  // produced until last year
// The bit of a first production year 2002..2018 is year - 1987 (15..31).
inline constexpr int kAcceptFirstYearBase = 1987;

// The kind-specific keys of a component object (power, technology, voltages ...), installed by the component
// layers, which know the classes; it answers the object's commercial data (none: nullptr), whose keys, like the
// contact data, are filled here.
using TComponentKeysFiller = const TCommercial* (*)(const TObjPV& aObj, TSortObject& aKeys);
void SetComponentKeysFiller(tObjPVType aKind, TComponentKeysFiller aFiller);

// One manufacturer of the list: its name and the union of the accept status of its products.
struct TManufEntry {
  std::string Name;
  uint32_t Status = 0;
};

class TListeComposants : public TListeObjetsPV {
 public:
  TListeComposants(void* AParent, int ALimit, int ANoObjet, tObjPVType aObjPVType);
  ~TListeComposants() override;

  void CopyInst(const TListeComposants* aListeComposants);

  // ---- Overridden operations ----
  int AddToList(TObjPV* aObjPV) override;
  int AddFromNomFich(const std::string& aNomFich) override;
  void SetListeTriee(int aTriOpt, int aSpecParam) override;
  tErrorRec SetObjetPV(int aSetNoObjet, const std::string& aSetNomObj) override;
  void SetupListe(TObjPV*& bObjPV, uint8_t aOptIN, uint8_t aTriOpt) override;
  int NoObjetListeSelect() override;
  int NColumns() const override;
  int ColumnWidth(int aCol) const override;
  std::string ColumnTitles() const override;

  // ---- New virtual operations ----
  // Whether a manufacturer with this accept status passes the year mode and the choice filter.
  virtual bool GetAcceptStatus(const std::string& lManufacturer, uint32_t aAcceptStatus, TYearMode aYearMode);
  // Rebuilds the manufacturer list from the elements.
  virtual void FillManufacturerList();
  // The main battery technology the products must have (batteries) or control (regulators).
  virtual TBattMainTechno BattTechnoFilter() const { return baAllTechno; }

  // ---- Operations ----
  void UpdateSortObjectFromPVObject(int aNoObj, const TObjPV* aObjPV);
  void FillYearModeCombo(TListControl* aCombo, TYearMode aYearMode);
  void OnChangeYearMode(bool GetFromCombo, bool ReFillManufBox);
  // The accept status of a product (current two-digit year from ReferenceYear, else today's).
  uint32_t SetAcceptStatus(const TSortObject& aSortObject) const;
  void FillManufacturersCombo(bool KeepSelection);
  void FillProductsCombo();
  void OnChangeManufacturer(bool SetFirst);
  void SetManufComboB(const std::string& aManufacturer);
  void SetProductsComboB(const std::string& aProduct);
  void SetComboFromNoObjet(int aNoObjet);
  std::string ManufName(int aIndex) const;
  std::string ModelName(int aIndex) const;
  int GetNoObjetByModel(const std::string& aManuf, const std::string& aModel) const;
  int NoFirstObjetManuf(const std::string& aManuf) const;
  void LogComponentsList(int aOptions, int aNoBeg, int aNoEnd) const;
  // Whether the kind has a manufacturer list / a product table.
  bool HasManufacturerList() const;
  bool HasComponentTable() const;

  // ---- Product table (component_table.cpp) ----
  void SLT_ColomnWidths();
  void SLT_ColumnTitles();
  void SLT_CollectAndSortData(int aTriOpt, int aSpecParam);
  void SLT_ConstructLines(int aSpecParam);

  // The manufacturer filter of the table: Manufacturer without "_", generic makers named by their key.
  std::string ManufacturerFilter() const;
  // Whether the product kept listed whatever the filters (ForceAvailModel) is one of aManufacturer's.
  bool ForcedModelOfMaker(const std::string& aManufacturer) const;
  // The translation of a fixed entry's key ("All manufacturers", "Favorites", "Generic").
  static std::string FixedEntry(std::string_view aKey);

  // ---- Fields ----
  std::vector<bool> fFavorList;
  std::vector<double> fPar1List, fPar2List, fPar3List, fPar4List;
  std::vector<std::string> fNameCombo, fFabrCombo, fDataCombo, fAuxCombo, fTriCombo;
  std::vector<TManufEntry> fManufacturerList;
  bool fMessNotAvail = true;
  TComponentsListMode ComponentsListMode = lmNone;
  std::string ForceAvailModel;
  tOptimizerType OptimizTypeL = opNone;
  std::string Manufacturer;
  // The year that counts as the current one for availability (0: today's); set by tests and batch runs.
  int ReferenceYear = 0;

 protected:
  int CurrentFullYear() const;
  bool IsGenericKey(const std::string& aName, std::string& aKey) const;
  // Fills the manufacturer list from the elements (the common part of FillManufacturerList).
  void FillManufacturerListBase();

 private:
  // The filtering and sorting of SLT_CollectAndSortData, which reports what escapes it.
  void CollectAndSortData(int aTriOpt, int aSpecParam);
};

// A manufacturer's coverage of the battery technologies.
class THandleTechnology {
 public:
  THandleTechnology(bool aLeadAcid, bool aLithium, bool aNiCd) : LeadAcid(aLeadAcid), Lithium(aLithium), NiCd(aNiCd) {}
  bool LeadAcid = false;
  bool Lithium = false;
  bool NiCd = false;
};
using THandleBattTechno = THandleTechnology;

bool IsLeadAcidTechnol(TBattTechnol t);
bool IsNiCdTechnol(TBattTechnol t);
bool IsLithiumTechnol(TBattTechnol t);

class TListeBatteries : public TListeComposants {
 public:
  TListeBatteries(void* AParent, int ALimit, int ANoObjet);
  bool GetAcceptStatus(const std::string& aManufacturer, uint32_t aAcceptStatus, TYearMode aYearMode) override;
  void FillManufacturerList() override;
  TBattMainTechno BattTechnoFilter() const override { return BattTechnoSelected; }
  void OnChangeMainTechno();

  std::unique_ptr<std::map<std::string, THandleTechnology>> fManufTechnology;
  TBattMainTechno BattTechnoSelected = baAllTechno;
};

class TListeRegulators : public TListeComposants {
 public:
  TListeRegulators(void* AParent, int ALimit, int ANoObjet);
  bool GetAcceptStatus(const std::string& aManufacturer, uint32_t aAcceptStatus, TYearMode aYearMode) override;
  void FillManufacturerList() override;
  TBattMainTechno BattTechnoFilter() const override { return BattTechnoSelected; }
  void OnChangeBattTechnoControl();

  std::unique_ptr<std::map<std::string, THandleBattTechno>> fManufBattTechnoControl;
  TBattMainTechno BattTechnoSelected = baAllTechno;
};

// A new list of the kind: batteries and regulators get their own class, the other component kinds (and addresses
// and clients) a TListeComposants.
std::unique_ptr<TListeObjetsPV> CreateComponentList(void* aParent, int aCapacity, tObjPVType aKind);
// Registers CreateComponentList for the component kinds, addresses and clients with the global lists.
void RegisterComponentListClasses();

}  // namespace tarvik
