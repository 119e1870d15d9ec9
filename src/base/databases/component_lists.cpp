#include "base/databases/component_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>

#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "base/objects/obj_load.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

std::mutex gFillerMutex;
std::array<TComponentKeysFiller, pvLast + 1> gFillers{};

TComponentKeysFiller KeysFiller(tObjPVType kind) {
  std::lock_guard<std::mutex> lock(gFillerMutex);
  return kind <= pvLast ? gFillers[kind] : nullptr;
}

std::string StripUnderscore(std::string_view s) {
  if (!s.empty() && s[0] == '_') s.remove_prefix(1);
  return std::string(s);
}

}  // namespace

void SetComponentKeysFiller(tObjPVType aKind, TComponentKeysFiller aFiller) {
  std::lock_guard<std::mutex> lock(gFillerMutex);
  if (aKind <= pvLast) gFillers[aKind] = aFiller;
}

bool IsLeadAcidTechnol(TBattTechnol t) { return t >= btPb_Open_Tub && t <= btLead_Acid; }
bool IsNiCdTechnol(TBattTechnol t) { return t == btNiCd_Open_Plates || t == btNiCd_Open_Fiber; }
bool IsLithiumTechnol(TBattTechnol t) { return t >= btLi_LTO && t <= btLi_NCA; }

// ---- TListeComposants ----

TListeComposants::TListeComposants(void* AParent, int ALimit, int ANoObjet, tObjPVType aObjPVType)
    : TListeObjetsPV(AParent, ALimit, ANoObjet, aObjPVType) {}

TListeComposants::~TListeComposants() = default;

void TListeComposants::CopyInst(const TListeComposants* a) {
  if (a == nullptr) return;
  TListeObjetsPV::CopyInst(a);
  fManufacturerList = a->fManufacturerList;
  Manufacturer = a->Manufacturer;
}

bool TListeComposants::HasManufacturerList() const {
  switch (ObjPVTypeL) {
    case pvModule: case pvGInverter: case pvBattery: case pvRegulator: case pvPump: case pvRegulPumping: return true;
    default: return false;
  }
}

bool TListeComposants::HasComponentTable() const {
  switch (ObjPVTypeL) {
    case pvModule: case pvGInverter: case pvDCConverter: case pvBattery: case pvRegulator: case pvPump:
    case pvRegulPumping: case pvAddress: case pvClient: return true;
    default: return false;
  }
}

// The entries the list puts before the manufacturers are told apart by their object (0) and their key, so the
// user reads them as words, without a mark in front.
std::string TListeComposants::FixedEntry(std::string_view aKey) { return T(aKey); }

int TListeComposants::CurrentFullYear() const {
  return ReferenceYear != 0 ? ReferenceYear : 2000 + GetTDateNow().Year % 100;
}

bool TListeComposants::IsGenericKey(const std::string& aName, std::string& aKey) const {
  if (CompareTextAllLg(aName, "Generic", 7)) {
    aKey = "Generic";
    return true;
  }
  if (ObjPVTypeL == pvBattery && CompareTextAllLg(aName, "Universal", 7)) {
    aKey = "Universal";
    return true;
  }
  return false;
}

bool TListeComposants::ForcedModelOfMaker(const std::string& aManufacturer) const {
  const std::string force = NomFichSansExt(ForceAvailModel);
  for (int no = 1; no <= NObjets; ++no)
    if (SameStrOpt(NomFichSansExt(GetNomFByFileNo(no)), force, 7)) {
      const TSortObject* k = SortObject(no);
      return k != nullptr && SameStrOpt(k->Manuf, aManufacturer, 7);
    }
  return false;
}

std::string TListeComposants::ManufacturerFilter() const {
  std::string m = StripUnderscore(Manufacturer);
  std::string key;
  if (IsGenericKey(m, key)) m = key;
  return m;
}

// ---- Sort keys from an object ----

void TListeComposants::UpdateSortObjectFromPVObject(int aNoObj, const TObjPV* aObjPV) {
  TSortObject* k = SortObject(aNoObj);
  if (k == nullptr || aObjPV == nullptr) return;
  k->ObjPVType = ObjPVTypeL;
  switch (ObjPVTypeL) {
    case pvAddress:
      if (const auto* c = dynamic_cast<const TContact*>(aObjPV)) {
        k->Manuf = c->Comment;
        k->Model = c->Country;
        k->Source = c->Remark;
        k->fCalcul = c->Calcul;
      }
      return;
    case pvClient:
      if (const auto* c = dynamic_cast<const TContact*>(aObjPV)) {
        k->Manuf = c->Comment;
        k->Model = c->Person;
        k->Source = c->City;
        k->Pays = c->Country;
        k->Remark = c->Remark;
      }
      return;
    case pvModule: case pvGInverter: case pvBattery: case pvRegulator: case pvGenerator: case pvPump:
    case pvRegulPumping:
      break;
    default:
      ShowWarning("No management for objects type " + ObjPVTypeToStr(ObjPVTypeL) + " !", "AddToList");
      return;
  }
  // The kind's own keys come from the component layer that knows its class.
  const TCommercial* c = dynamic_cast<const TCommercial*>(aObjPV);
  if (TComponentKeysFiller filler = KeysFiller(ObjPVTypeL)) c = filler(*aObjPV, *k);
  if (c != nullptr) {
    k->Manuf = c->Manufacturer;
    k->Model = c->Model;
    k->Source = c->DataSource;
    k->YearBeg = YearBegFromStr(c->YearBeg);
    k->YearEnd = YearEndFromStr(c->YearEnd);
  }
}

int TListeComposants::AddToList(TObjPV* aObjPV) {
  const int k = TListeObjetsPV::AddToList(aObjPV);
  UpdateSortObjectFromPVObject(k, aObjPV);
  if (!fManufacturerList.empty()) {
    const TSortObject* keys = SortObject(k);
    const std::string up = keys ? UpperCaseStr(keys->Manuf) : std::string();
    const bool found = std::any_of(fManufacturerList.begin(), fManufacturerList.end(),
                                   [&](const TManufEntry& e) { return UpperCaseStr(e.Name) == up; });
    if (!found || ObjPVTypeL == pvBattery || ObjPVTypeL == pvRegulator) {
      fManufacturerList.clear();
      FillManufacturerList();
    }
  }
  return k;
}

int TListeComposants::AddFromNomFich(const std::string& aNomFich) {
  const int k = TListeObjetsPV::AddFromNomFich(aNomFich);
  switch (ObjPVTypeL) {
    case pvModule: case pvGInverter: case pvBattery: case pvRegulator: case pvPump: case pvRegulPumping:
    case pvAddress: case pvClient: {
      if (k <= 0 || isReadCSV(k)) break;
      std::unique_ptr<TObjPV> obj;
      ReadObjPV(*this, aNomFich, obj);
      if (obj) UpdateSortObjectFromPVObject(k, obj.get());
      break;
    }
    default:
      break;  // DC converters and generators: the keys stay as the base addition made them
  }
  return k;
}

// ---- Accept status ----

uint32_t TListeComposants::SetAcceptStatus(const TSortObject& s) const {
  uint32_t st = 0;
  if (ObjPVTypeL == pvModule) {
    if (s.StatusBit(kSortHighVoltage)) st |= kAccept1500V;
    if (s.StatusBit(kSortModuleFlag23)) st |= kAcceptBifacial;
    if (!s.SandiaMod.empty()) st |= kAcceptSandia;
  }
  const int y = CurrentFullYear() % 100;
  const int first = s.YearBeg == 0 ? 0 : FullYear(s.YearBeg);
  const int last = s.YearEnd == 0 ? 0 : FullYear(s.YearEnd);
  if (last == 0 || last >= 2000 + y)
    st |= kAcceptAvailNow;
  else if (last >= 1999 + y)
    st |= kAcceptAvailLastYear;
  if (first >= 2002 && first <= 2018) st |= 1u << (first - kAcceptFirstYearBase);
  return st;
}

bool TListeComposants::GetAcceptStatus(const std::string& /*lManufacturer*/, uint32_t a, TYearMode aYearMode) {
  bool ok = false;
  switch (aYearMode) {
    case ymNone: ok = false; break;
    case ymAll: case ymFavorite: ok = true; break;
    case ymAvailable: ok = (a & kAcceptAvailNow) != 0; break;
    case ymAvLastyear: ok = (a & (kAcceptAvailNow | kAcceptAvailLastYear)) != 0; break;
    case ymSandiaDB: ok = (a & kAcceptSandia) != 0; break;
    default: {
      // The first year of a mode is the number in its name ("From2005"); a mode without one accepts nothing.
      int year = 0;
      for (char c : YearModeStr(aYearMode))
        if (c >= '0' && c <= '9') year = year * 10 + (c - '0');
      if (year >= 2002 && year <= 2018) ok = a >= (1u << (year - kAcceptFirstYearBase));  // unsigned: 2018 is bit 31
      break;
    }
  }
  if (ChoiceFilter == cfBiFacial) ok = ok && (a & kAcceptBifacial) != 0;
  if (ChoiceFilter == cf1500V) ok = ok && (a & kAccept1500V) != 0;
  return ok;
}

// ---- Manufacturer list ----

void TListeComposants::FillManufacturerListBase() {
  for (int i = 1; i <= NObjets; ++i) {
    const TSortObject* k = SortObject(i);
    if (k == nullptr || k->StatusBit(kSortOverridden) || k->Manuf.empty()) continue;
    std::string name = k->Manuf;
    if (ObjPVTypeL == pvModule && k->StatusBit(kSortOptimizerMod)) name = T("MaximOptimizerModules");
    const uint32_t st = SetAcceptStatus(*k);
    const std::string up = UpperCaseStr(name);
    auto it = std::lower_bound(fManufacturerList.begin(), fManufacturerList.end(), up,
                               [](const TManufEntry& e, const std::string& u) { return UpperCaseStr(e.Name) < u; });
    if (it != fManufacturerList.end() && UpperCaseStr(it->Name) == up)
      it->Status |= st;
    else
      fManufacturerList.insert(it, TManufEntry{name, st});
  }
  auto moveFirst = [&](std::string_view key) {
    auto it = std::find_if(fManufacturerList.begin(), fManufacturerList.end(),
                           [&](const TManufEntry& e) { return SameStrOpt(e.Name, key, 1); });
    if (it == fManufacturerList.end()) return;
    TManufEntry e = *it;
    fManufacturerList.erase(it);
    e.Name = FixedEntry(key);
    fManufacturerList.insert(fManufacturerList.begin(), e);
  };
  moveFirst("Generic");
  if (ObjPVTypeL == pvBattery) moveFirst("Universal");
}

void TListeComposants::FillManufacturerList() { FillManufacturerListBase(); }

void TListeComposants::FillManufacturersCombo(bool KeepSelection) {
  if (ComboManuf == nullptr) return;
  const std::string noted = ComboManuf->SelectedText();
  ComboManuf->Clear();
  ComboManuf->AddObject(FixedEntry("AllManufacturers"), 0);
  ComboManuf->AddObject(FixedEntry("Favorites"), 0);
  size_t i = 0;
  try {
    for (; i < fManufacturerList.size(); ++i) {
      std::string name = StripUnderscore(fManufacturerList[i].Name);
      std::string key;
      const bool generic = IsGenericKey(name, key);
      if (generic) name = key;
      if (GetAcceptStatus(name, fManufacturerList[i].Status, YearMode))
        ComboManuf->AddObject(generic ? FixedEntry(key) : name, static_cast<int>(i) + 1);
    }
  } catch (const std::exception& e) {
    // Which maker entry failed, for the developer; the caller still gets the failure.
    ReportError("Exception: " + std::string(e.what()) + "\r\nNoManuf = " + std::to_string(i + 1) +
                    ", Manuf.Count = " + std::to_string(fManufacturerList.size()),
                "TListeComposants", "FillManufacturersCombo");
    throw;
  }

  auto shown = [&](const std::string& manuf) {
    std::string key;
    return IsGenericKey(manuf, key) ? FixedEntry(key) : manuf;
  };
  if (YearMode == ymFavorite) {
    ComboManuf->ItemIndex = 1;
  } else if (ComponentsListMode == lmAllManuf) {
    Manufacturer = FixedEntry("AllManufacturers");
  } else if (NoObjet >= 1 && NoObjet <= NObjets && SortObject(NoObjet)) {
    Manufacturer = shown(SortObject(NoObjet)->Manuf);
  } else if (NoObjet == 0) {
    Manufacturer = noted;
    if (Manufacturer.empty()) {
      int last = 1;
      // The preferences' last numbers are numbers in the program's list of the kind: a list of its own (a
      // chooser's, a test's) has other elements under them, and opens on no manufacturer of theirs.
      if (InitVar && DatabaseListOfType(ObjPVTypeL) != this) {
        last = 0;
      } else if (InitVar) {
        switch (ObjPVTypeL) {
          case pvModule: last = InitVar->LastPVModule; break;
          case pvGInverter: last = InitVar->LastGridInverter; break;
          case pvBattery: last = InitVar->LastBatt; break;
          case pvRegulator: last = InitVar->LastRegul; break;
          case pvPump: last = InitVar->LastPump; break;
          case pvRegulPumping: last = InitVar->LastRegulPmp; break;
          default: break;
        }
      }
      if (const TSortObject* k = SortObject(last)) Manufacturer = shown(k->Manuf);
    }
  }

  // An element chosen explicitly that the year mode hides brings the list back to all years.
  if (SetUpMode == kSetUpListOwned && NoObjet >= 1 && NoObjet <= NObjets) {
    if (const TSortObject* k = SortObject(NoObjet)) {
      bool passes = true;
      if (YearMode == ymFavorite)
        passes = k->IsFavorite();
      else if (YearMode == ymSandiaDB)
        passes = k->StatusBit(kSortSandiaLine);
      else
        passes = AvailableInYearMode(k->YearBeg, k->YearEnd, false, false, YearMode, ReferenceYear);
      if (!passes) {
        if (YearMode == ymSandiaDB) ComboManuf->ItemIndex = 0;
        YearMode = ymAll;
      }
    }
  }
  if (ComboBox2 && ComboBox2->ItemIndex >= 0 && ComboBox2->ObjectAt(ComboBox2->ItemIndex) != YearMode)
    OnChangeYearMode(false, false);

  if (YearMode == ymFavorite) {
    ComboManuf->ItemIndex = 1;
  } else if (YearMode == ymSandiaDB || Manufacturer.empty()) {
    ComboManuf->ItemIndex = 0;
  } else {
    int idx = -1;
    for (int r = 0; r < ComboManuf->Count(); ++r)
      if (ComboManuf->Items[r].Text == Manufacturer) {
        idx = r;
        break;
      }
    if (idx >= 0) {
      ComboManuf->ItemIndex = idx;
    } else if (KeepSelection && !noted.empty()) {
      Manufacturer = noted;
      idx = 0;
      for (int r = 0; r < ComboManuf->Count(); ++r)
        if (ComboManuf->Items[r].Text == noted) {
          idx = r;
          break;
        }
      ComboManuf->ItemIndex = idx;
    } else {
      Manufacturer.clear();
      ComboManuf->ItemIndex = 0;
    }
  }
  SetUpMode = 0;
}

void TListeComposants::FillProductsCombo() {
  if (ComponentsListMode == lmNone && Manufacturer != FixedEntry("AllManufacturers"))
    ComponentsListMode = lmOneManuf;
  SetListeTriee(TriOptionLast, fSpecParamLast);
  if (NoObjet >= 1 && NoObjet <= NObjets) {
    bool lost = false;
    for (TListControl* c : {ComboBox, ListBox}) {
      if (c == nullptr) continue;
      c->ItemIndex = c->IndexOfObject(NoObjet);
      if (c->ItemIndex < 0) lost = true;
    }
    if (fListColBox) {
      int row = -1;
      for (int r = 0; r < static_cast<int>(fListColBox->Items.size()); ++r)
        if (fListColBox->Items[r].Object == NoObjet) {
          row = r;
          break;
        }
      fListColBox->SetItemIndex(row);
      if (row < 0) lost = true;
    }
    if (lost) NoObjet = 0;
  }
}

void TListeComposants::OnChangeManufacturer(bool SetFirst) {
  const TBusyCursor busy;
  Manufacturer.clear();
  if (ComboManuf && ComboManuf->ItemIndex >= 0 && ComboManuf->ItemIndex < ComboManuf->Count()) {
    const std::string selected = ComboManuf->SelectedText();
    const std::string txt = StripUnderscore(selected);
    Manufacturer = txt;
    ComponentsListMode = lmOneManuf;
    if (txt.empty() || CompareTextAllLg(txt, "AllManufacturers", 7)) {
      ComponentsListMode = lmAllManuf;
    } else if (CompareTextAllLg(txt, "Generic", 7)) {
      Manufacturer = "Generic";
    } else if (ObjPVTypeL == pvBattery && CompareTextAllLg(txt, "Universal", 7)) {
      Manufacturer = "Universal";
      ForceAvailModel.clear();
    }
    if (ComboManuf->ObjectAt(ComboManuf->ItemIndex) == 0) {
      Manufacturer.clear();
      if (CompareTextAllLg(selected, "Favorites", 71)) {
        YearMode = ymFavorite;
        ComponentsListMode = lmFavorites;
        OnChangeYearMode(false, true);
      } else {
        ComponentsListMode = lmAllManuf;
      }
    } else if (YearMode == ymFavorite) {
      YearMode = ymAll;
      ComponentsListMode = lmOneManuf;
      OnChangeYearMode(false, true);
    }
  }
  if (ObjPVTypeL == pvModule && !Manufacturer.empty() && SameStrOpt("Maxim", Manufacturer, 15))
    ComponentsListMode = lmMaxim;
  // The product kept listed whatever the filters (the one a dialog opened on) is not another maker's product when
  // the user chooses a maker: listed among that maker's it could be the first row, and stay the one chosen.
  if (SetFirst && ComponentsListMode == lmOneManuf && !ForceAvailModel.empty() &&
      !ForcedModelOfMaker(ManufacturerFilter()))
    ForceAvailModel.clear();
  FillProductsCombo();
  if (SetFirst && ComponentsListMode != lmAllManuf) {
    for (TListControl* c : {ComboBox, ListBox}) {
      if (c == nullptr || c->Count() == 0) continue;
      c->ItemIndex = 0;
      NoObjet = c->ObjectAt(0);
    }
    if (fListColBox && !fListColBox->Items.empty()) {
      fListColBox->SetItemIndex(0);
      NoObjet = fListColBox->Items[0].Object;
    }
  }
}

// ---- Year mode ----

void TListeComposants::FillYearModeCombo(TListControl* aCombo, TYearMode aYearMode) {
  ComboBox2 = aCombo;
  if (aCombo == nullptr) return;
  aCombo->Clear();
  std::string first;
  switch (ObjPVTypeL) {
    case pvModule: first = T("AllThe_Masc", toCapital | toSpaceAfter) + T("Modules"); break;
    case pvGInverter: {
      first = T("AllThe_Masc", toCapital | toSpaceAfter) + T("Inverters");
      if (const size_t p = first.find(" i "); p != std::string::npos) first.replace(p, 3, " gli ");
      break;
    }
    case pvBattery: first = T("AllThe_Fem", toCapital | toSpaceAfter) + T("Batteries"); break;
    case pvPump: first = T("AllThe_Fem", toCapital | toSpaceAfter) + T("Pumps"); break;
    default: first = T("AllThe_Masc", toCapital | toSpaceAfter) + T("Components"); break;
  }
  aCombo->AddObject(first, ymAll);
  if (HasFavorites) aCombo->AddObject(T("Favorites"), ymFavorite);
  if (ObjPVTypeL == pvModule || ObjPVTypeL == pvGInverter) {
    aCombo->AddObject(T("AvailableNow"), ymAvailable);
    aCombo->AddObject(T("AvailLastYear"), ymAvLastyear);
    if (ObjPVTypeL == pvModule) aCombo->AddObject(T("SandiaDB"), ymSandiaDB);
    const int last = std::min(CurrentFullYear(), 2018);
    for (int y = 2002; y <= last; ++y)
      aCombo->AddObject(T("ProdFrom", toSpaceAfter) + std::to_string(y), ymFrom2002 + (y - 2002));
  }
  YearMode = aYearMode != ymNone ? aYearMode : YearModeFromInitVar();
  aCombo->ItemIndex = aCombo->IndexOfObject(YearMode);
}

void TListeComposants::OnChangeYearMode(bool GetFromCombo, bool ReFillManufBox) {
  if (GetFromCombo && ComboBox2 && ComboBox2->ItemIndex >= 0) {
    YearMode = static_cast<TYearMode>(ComboBox2->ObjectAt(ComboBox2->ItemIndex));
    YearModeToInitVar();
    SetUpMode = 11;
  }
  if (ReFillManufBox) {
    if (const TSortObject* k = SortObject(NoObjet); k && k->Manuf != ManufacturerFilter()) NoObjet = 0;
    FillManufacturersCombo(true);
  }
  if (ComboManuf) {
    if (YearMode == ymFavorite) {
      Manufacturer.clear();
      const std::string fav = FixedEntry("Favorites");
      for (int r = 0; r < ComboManuf->Count(); ++r)
        if (ComboManuf->Items[r].Text == fav) ComboManuf->ItemIndex = r;
      ComponentsListMode = lmFavorites;
    } else if (ComboManuf->ItemIndex >= 0 && CompareTextAllLg(ComboManuf->SelectedText(), "Favorites", 71)) {
      Manufacturer.clear();
      ComponentsListMode = lmAllManuf;
      ComboManuf->ItemIndex = 0;
    }
  }
  if (!GetFromCombo && ComboBox2) ComboBox2->ItemIndex = ComboBox2->IndexOfObject(YearMode);
  if (ReFillManufBox && ComboManuf) FillProductsCombo();
}

// ---- Chooser operations ----

void TListeComposants::SetListeTriee(int aTriOpt, int aSpecParam) {
  const TBusyCursor busy;
  TListeObjetsPV::SetListeTriee(aTriOpt, aSpecParam);
  TriOptionLast = aTriOpt;
  fSpecParamLast = aSpecParam;
  if (!HasComponentTable()) return;
  if (ComponentsListMode == lmNone) ComponentsListMode = lmAllManuf;
  ForceAvailModel = NomFichSansExt(ForceAvailModel);
  if (fListColBox) {
    SLT_ColomnWidths();
    SLT_ColumnTitles();
  }
  SLT_CollectAndSortData(aTriOpt, aSpecParam);
  SLT_ConstructLines(aSpecParam);
}

tErrorRec TListeComposants::SetObjetPV(int aSetNoObjet, const std::string& aSetNomObj) {
  tErrorRec rec = TListeObjetsPV::SetObjetPV(aSetNoObjet, aSetNomObj);
  if (rec.HasFatalError()) return rec;
  if (ComboManuf == nullptr) return rec;  // the base has selected the element's rows
  if (const TSortObject* k = SortObject(NoObjet)) {
    if (ComponentsListMode == lmAllManuf) {
      Manufacturer = FixedEntry("AllManufacturers");
    } else {
      Manufacturer = k->Manuf;
      if (SameStrOpt(k->Manuf, "Generic", 7))
        Manufacturer = FixedEntry("Generic");
      else if (ObjPVTypeL == pvBattery && SameStrOpt(k->Manuf, "Universal", 7))
        Manufacturer = FixedEntry("Universal");
    }
  }
  if (ComboManuf->Count() == 0) FillManufacturersCombo(false);
  auto select = [&]() {
    if (ComponentsListMode == lmAllManuf) {
      ComboManuf->ItemIndex = ComboManuf->Count() > 0 ? 0 : -1;
      return;
    }
    ComboManuf->ItemIndex = -1;
    for (int r = 0; r < ComboManuf->Count(); ++r)
      if (ComboManuf->Items[r].Text == Manufacturer) {
        ComboManuf->ItemIndex = r;
        return;
      }
    for (int r = 0; r < ComboManuf->Count(); ++r)
      if (SameStrOpt(ComboManuf->Items[r].Text, Manufacturer, 7)) {
        ComboManuf->ItemIndex = r;
        return;
      }
  };
  select();
  if (ComboManuf->ItemIndex < 0) {
    YearMode = ymAll;
    const std::string keep = Manufacturer;
    FillManufacturersCombo(false);
    Manufacturer = keep;
    select();
  }
  FillProductsCombo();
  return rec;
}

void TListeComposants::SetupListe(TObjPV*& bObjPV, uint8_t aOptIN, uint8_t aTriOpt) {
  if (!IsSorted) {
    TListeObjetsPV::SetupListe(bObjPV, aOptIN, aTriOpt);
    return;
  }
  TListeObjetsPV::SetListeTriee(aTriOpt, 0);
  if (fManufacturerList.empty() && HasManufacturerList()) FillManufacturerList();
  if ((aOptIN & 1) != 0 && bObjPV != nullptr) AddToList(bObjPV);
  ComponentsListMode = lmOneManuf;
  if (bObjPV != nullptr && !bObjPV->IsNewObj() && !bObjPV->NomF.empty())
    SetObjetPV(0, bObjPV->NomF);
  else if (bObjPV != nullptr && bObjPV->IsNewObj() && NewObjC)
    SetObjetPV(1, {});
  else
    // Made current, not loaded: the caller's raw reference is never handed a new object (see the base SetupListe).
    SetObjetPV(NoObjet, {});
  if (ComboManuf) {
    if (ComboManuf->Count() == 0) FillManufacturersCombo(false);
    OnChangeManufacturer(false);
  } else {
    Manufacturer.clear();
    SetListeTriee(aTriOpt, 0);
    SetObjetPV(NoObjet, {});
  }
}

int TListeComposants::NoObjetListeSelect() { return TListeObjetsPV::NoObjetListeSelect(); }

void TListeComposants::SetManufComboB(const std::string& aManufacturer) {
  if (ComboManuf == nullptr) return;
  for (int r = 0; r < ComboManuf->Count(); ++r)
    if (SameStrOpt(aManufacturer, ComboManuf->Items[r].Text, 15)) {
      ComboManuf->ItemIndex = r;
      OnChangeManufacturer(true);
      return;
    }
}

void TListeComposants::SetProductsComboB(const std::string& aProduct) {
  TListControl* c = ComboBox ? ComboBox : (fListColBox ? fListColBox->ComboBox : nullptr);
  if (c == nullptr) return;
  for (int r = 0; r < c->Count(); ++r)
    if (SameStrOpt(aProduct, c->Items[r].Text, 15)) {
      c->ItemIndex = r;
      NoObjet = c->ObjectAt(r);
      return;
    }
}

void TListeComposants::SetComboFromNoObjet(int aNoObjet) {
  TListControl* c = ComboBox ? ComboBox : (fListColBox ? fListColBox->ComboBox : nullptr);
  if (c == nullptr) return;
  const int r = c->IndexOfObject(aNoObjet);
  if (r >= 0) c->ItemIndex = r;
}

std::string TListeComposants::ManufName(int aIndex) const {
  const TSortObject* k = SortObject(aIndex);
  return k ? k->Manuf : std::string();
}

std::string TListeComposants::ModelName(int aIndex) const {
  const TSortObject* k = SortObject(aIndex);
  return k ? k->Model : std::string();
}

int TListeComposants::GetNoObjetByModel(const std::string& aManuf, const std::string& aModel) const {
  if (aManuf.size() < 2) return -1;
  for (int i = 1; i <= NObjets; ++i) {
    const TSortObject* k = SortObject(i);
    if (k == nullptr || k->Manuf.size() <= 1) continue;
    if (k->Manuf.compare(0, 2, aManuf, 0, 2) != 0) continue;
    if (SameStrOpt(aManuf, k->Manuf, 15) && SameStrOpt(aModel, k->Model, 15)) return i;
  }
  return -1;
}

int TListeComposants::NoFirstObjetManuf(const std::string& aManuf) const {
  for (int i = 1; i <= NObjets; ++i)
    if (const TSortObject* k = SortObject(i); k && SameStrOpt(k->Manuf, aManuf, 7)) return i;
  return -1;
}

void TListeComposants::LogComponentsList(int aOptions, int aNoBeg, int aNoEnd) const {
  const int end = std::min(aNoEnd, NObjets);
  for (int i = std::max(aNoBeg, 1); i <= end; ++i) {
    const TSortObject* k = SortObject(i);
    std::string s = "NoObj =" + IntStr(i, 4);
    if (k) {
      if (aOptions & 1) s += ", Status=" + HexStrI(k->Status, 4);
      if (aOptions & 2) s += ", " + FixLengthLeft(k->Manuf, 20);
      if (aOptions & 4) s += ", " + FixLengthLeft(k->Model, 20);
    }
    WriteLogMsg(s, "LogComponentsList", ObjPVTypeToStr(ObjPVTypeL), ltDev);
  }
}

// ---- Batteries ----

TListeBatteries::TListeBatteries(void* AParent, int ALimit, int ANoObjet)
    : TListeComposants(AParent, ALimit, ANoObjet, pvBattery) {}

void TListeBatteries::FillManufacturerList() {
  if (!fManufTechnology) fManufTechnology = std::make_unique<std::map<std::string, THandleTechnology>>();
  for (int i = 1; i <= NObjets; ++i) {
    const TSortObject* k = SortObject(i);
    if (k == nullptr) continue;
    const bool la = IsLeadAcidTechnol(k->BattTechnol), li = IsLithiumTechnol(k->BattTechnol),
               ni = IsNiCdTechnol(k->BattTechnol);
    auto it = fManufTechnology->find(k->Manuf);
    if (it == fManufTechnology->end()) {
      fManufTechnology->emplace(k->Manuf, THandleTechnology(la, li, ni));
    } else {
      it->second.LeadAcid = it->second.LeadAcid || la;
      it->second.Lithium = it->second.Lithium || li;
      it->second.NiCd = it->second.NiCd || ni;
    }
  }
  FillManufacturerListBase();
}

bool TListeBatteries::GetAcceptStatus(const std::string& aManufacturer, uint32_t a, TYearMode aYearMode) {
  bool ok = TListeComposants::GetAcceptStatus(aManufacturer, a, aYearMode);
  if (!ok || BattTechnoSelected == baAllTechno || !fManufTechnology) return ok;
  auto it = fManufTechnology->find(aManufacturer);
  if (it == fManufTechnology->end()) return ok;
  switch (BattTechnoSelected) {
    case baLithium: return it->second.Lithium;
    case baLeadAcid: return it->second.LeadAcid;
    case baNiCd: return it->second.NiCd;
    default: return false;
  }
}

namespace {
void OnChangeTechno(TListeComposants& l, bool setFirst) {
  if (const TSortObject* k = l.SortObject(l.NoObjet); k && k->Manuf != l.Manufacturer) l.NoObjet = 0;
  l.FillManufacturersCombo(true);
  l.OnChangeManufacturer(setFirst);
  if (l.ComboManuf) {
    const std::string fav = TListeComposants::FixedEntry("Favorites");
    if (l.YearMode == ymFavorite) {
      l.Manufacturer.clear();
      l.ComboManuf->ItemIndex = -1;
      for (int r = 0; r < l.ComboManuf->Count(); ++r)
        if (l.ComboManuf->Items[r].Text == fav) l.ComboManuf->ItemIndex = r;
      l.ComponentsListMode = lmFavorites;
    } else if (l.ComboManuf->SelectedText() == fav) {
      l.Manufacturer.clear();
      l.ComponentsListMode = lmAllManuf;
      l.ComboManuf->ItemIndex = 0;
    }
    l.FillProductsCombo();
  }
}
}  // namespace

void TListeBatteries::OnChangeMainTechno() { OnChangeTechno(*this, true); }

// ---- Regulators ----

TListeRegulators::TListeRegulators(void* AParent, int ALimit, int ANoObjet)
    : TListeComposants(AParent, ALimit, ANoObjet, pvRegulator) {}

void TListeRegulators::FillManufacturerList() {
  if (!fManufBattTechnoControl)
    fManufBattTechnoControl = std::make_unique<std::map<std::string, THandleBattTechno>>();
  for (int i = 1; i <= NObjets; ++i) {
    const TSortObject* k = SortObject(i);
    if (k == nullptr) continue;
    auto it = fManufBattTechnoControl->find(k->Manuf);
    if (it == fManufBattTechnoControl->end()) {
      fManufBattTechnoControl->emplace(k->Manuf,
                                       THandleBattTechno(k->ControlsLABattery, k->ControlsLIBattery, false));
    } else {
      it->second.LeadAcid = it->second.LeadAcid || k->ControlsLABattery;
      it->second.Lithium = it->second.Lithium || k->ControlsLIBattery;
    }
  }
  FillManufacturerListBase();
}

bool TListeRegulators::GetAcceptStatus(const std::string& aManufacturer, uint32_t a, TYearMode aYearMode) {
  bool ok = TListeComposants::GetAcceptStatus(aManufacturer, a, aYearMode);
  if (!ok || BattTechnoSelected == baAllTechno || !fManufBattTechnoControl) return ok;
  auto it = fManufBattTechnoControl->find(aManufacturer);
  if (it == fManufBattTechnoControl->end()) return ok;
  switch (BattTechnoSelected) {
    case baLithium: return it->second.Lithium;
    case baLeadAcid: return it->second.LeadAcid;
    default: return false;  // a regulator maker is never offered for nickel-cadmium
  }
}

void TListeRegulators::OnChangeBattTechnoControl() { OnChangeTechno(*this, false); }

// ---- Factory ----

std::unique_ptr<TListeObjetsPV> CreateComponentList(void* aParent, int aCapacity, tObjPVType aKind) {
  switch (aKind) {
    case pvBattery: return std::make_unique<TListeBatteries>(aParent, aCapacity, 0);
    case pvRegulator: return std::make_unique<TListeRegulators>(aParent, aCapacity, 0);
    default: return std::make_unique<TListeComposants>(aParent, aCapacity, 0, aKind);
  }
}

void RegisterComponentListClasses() {
  for (tObjPVType k : {pvModule, pvGInverter, pvDCConverter, pvBattery, pvRegulator, pvGenerator, pvPump,
                       pvRegulPumping, pvAddress, pvClient})
    RegisterDatabaseListClass(k, &CreateComponentList);
}

}  // namespace tarvik
