// The display of a database list and the reading back of the user's choice.
#include "base/databases/list_display.h"

#include "base/environment/env_manager.h"
#include "base/objects/obj_load.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The text without its last UTF-8 character.
void DropLastChar(std::string& text) {
  // Continuation bytes have the form 10xxxxxx and are removed until the byte that starts the
  // character is gone too. For the bytes C3 A9, A9 & C0 gives 80 and the loop goes on, then C3 &
  // C0 gives C0 and it stops.
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;  // a lead byte or an ASCII character ends the character
  }
}

}  // namespace

// Cuts whole characters until the text fits, then pads it with spaces, in the units of
// GetTextWidth. The result can exceed the width by less than one space: with a space of 4, a text
// of 45 and a width of 50, two spaces are added and give 53.
std::string FitTextToWidth(std::string_view text, int width) {
  std::string s(text);
  if (width <= 0) return s;
  while (!s.empty() && TEnvManager::GetTextWidth(s) > width) DropLastChar(s);
  while (TEnvManager::GetTextWidth(s) < width) s += ' ';
  return s;
}

std::string ListLabelItem(const TListeObjetsPV& list, const std::string& NomFL, const std::string& CommentL) {
  // Only the first two tabs are replaced, one per call: A, B, C and D parted by tabs give "A - B -
  // C", then a tab and D.
  const std::string c = ReplaceFirstText(ReplaceFirstText(CommentL, "\t", " - "), "\t", " - ");
  // Here the comment is returned with its tabs, not the changed copy.
  if (list.LabelFich == 0) return CommentL;
  std::string name;
  switch (list.ObjPVTypeL) {
    case pvModule:
    case pvGInverter:
    case pvBattery:
    case pvPump:
      name = NomFL;
      break;
    case pvMeteo:
      name = LeftChars(LowerCaseOpt(NomFL, 0), 30);
      break;
    case pvMeteoFormat:
    case pvDataMeasFmt:
      // Format files return early: their two fields are parted by ";;" and not padded to the tab
      // width.
      return TrimSpaces(NomFL) + ";;" + TrimSpaces(c);
    case pvVCalcul:
    case pvVCalculMes:
      name = UpperCaseStr(ExtensionFich(NomFL));
      break;
    default:
      // LabelFich is also a length here: a value of 12 keeps the first 12 characters of the file
      // name.
      name = LeftChars(NomFL, list.LabelFich);
      break;
  }
  // An empty name is still padded to fTab, and both separators have two characters, so the
  // comments of such rows start where the others do.
  const char* separ = name.empty() ? "  " : ": ";
  return FitTextToWidth(name, list.fTab) + separ + c;
}

// Adds one row per element in list order. aPosErr and lNoObjR are set before each step so that, if
// something throws, the caller can tell from them which step and which element were being handled.
void ListFillWithoutSorting(TListeObjetsPV& list, int& aPosErr, int& lNoObjR) {
  // The rows are models that paint nothing while they change: no update bracket is needed around the refill (the
  // widget that shows them repaints once, when the dialog hands it the new rows).
  if (list.fRAZListe) {
    if (list.ComboBox) list.ComboBox->Clear();
    if (list.ListBox) list.ListBox->Clear();
    if (list.fListColBox) list.fListColBox->Clear();
  }
  for (int k = 1; k <= list.NObjets; ++k) {
    lNoObjR = k;
    aPosErr = 14;
    TSortObject* keys = list.SortObject(k);
    if (keys) {
      keys->ObjPVType = list.ObjPVTypeL;
      // An element whose read failed gets no row, so row and element numbers may drift apart. With
      // element 2 failed, element 3 stands at row index 1; the number k stored with each row leads
      // back to the element.
      if (keys->StatusBit(kSortReadFailed)) continue;
    }
    aPosErr = 15;
    const std::string label = list.LabelItem(list.NomFich(k), keys ? keys->Comment : std::string());
    if (list.ComboBox) list.ComboBox->AddObject(label, k);
    if (list.ListBox) list.ListBox->AddObject(label, k);
    // The multi-column list also feeds its own list box / combo box: they are not given the row twice.
    if (list.fListColBox) {
      TListColBox& box = *list.fListColBox;
      box.Items.push_back(TListItem{label, k, false});
      if (box.ListBox && box.ListBox != list.ListBox && box.ListBox != list.ComboBox) box.ListBox->AddObject(label, k);
      if (box.ComboBox && box.ComboBox != list.ListBox && box.ComboBox != list.ComboBox)
        box.ComboBox->AddObject(label, k);
    }
  }
}

// Selects an element by its number or, when aSetNoObjet is 0, by its name, and then moves the
// attached controls to its row. A name that is not found sets ebIOF_FileNotFound and leaves
// NoObjet at 0; exceptions are reported and passed on.
tErrorRec ListSetObjetPV(TListeObjetsPV& list, int aSetNoObjet, const std::string& aSetNomObj, bool comboHasParent) {
  tErrorRec rec;
  try {
    if (list.NObjets == 0) {
      list.SetMask();
      list.SetListe();
    }
    int no = aSetNoObjet;
    if (aSetNoObjet == 0) {
      no = 0;
      if (CSVDatabaseKinds().Contains(list.ObjPVTypeL)) {
        const std::string searched = NomFichSansExt(aSetNomObj);
        const std::string searchedValid = NomFichValide(searched, false, true);
        // Declared outside the loop, like name below, so that the handler can report which element
        // was being compared.
        int k = 1;
        std::string name;
        try {
          for (; k <= list.NObjets && no == 0; ++k) {
            const TSortObject* keys = list.SortObject(k);
            if (keys == nullptr) continue;
            name = list.NomFich(k);
            // Only the extension of the element's own kind is cut off, so an element called "Pump
            // 2.5" keeps its ".5" in the comparison.
            if (UpperCaseStr(ExtensionFich(name)) == UpperCaseStr(ObjPVTypeExt(keys->ObjPVType)))
              name = NomFichSansExt(name);
            // An overridden element is passed over even if its name fits, and the search goes on
            // to a later element of the same name.
            if (SameStrOpt(NomFichValide(name, false, true), searchedValid, 7) && !keys->StatusBit(kSortOverridden))
              no = k;
          }
        } catch (const std::exception& e) {
          ReportError(std::string(e.what()) + "\r\nObjPVTypeL = " + ObjPVTypeToStr(list.ObjPVTypeL) +
                          ", Recherche Fichier avec nom  SetNomObj = " + aSetNomObj + "\r\nI = SetNoObjet = " +
                          std::to_string(k) + ", Self.Count=" + std::to_string(list.Count()) +
                          ", NObjets = " + std::to_string(list.NObjets) + ", NomFich(I) = " + list.NomFich(k) +
                          ", SortName = " + name + ", SortObject(I) = " + PointerToStr(list.SortObject(k)),
                      " TListeObjetsPV", "SetObjetPV");
          throw;
        }
        if (no == 0) rec.SetError(ebIOF_FileNotFound, {}, searched);
      } else {
        // The other kinds compare the full file name with its extension, ignoring case.
        const std::string searched = UpperCaseStr(aSetNomObj);
        for (int k = 1; k <= list.NObjets && no == 0; ++k)
          if (UpperCaseStr(list.NomFich(k)) == searched) no = k;
        if (no == 0) rec.SetError(ebIOF_FileNotFound, {}, aSetNomObj);
      }
    }
    // A number out of range is limited without an error: with 5 elements, 9 selects the fifth and
    // -1 selects none.
    list.NoObjet = LimitI(no, 0, list.NObjets);

    // The row counted from 1, with 0 for no row; the controls count from 0, so p - 1 then gives -1
    // and clears their selection.
    int p = 0;
    if (list.NoObjet == 0) {
      p = 0;
    } else if (!list.IsSorted) {
      p = list.NoObjet;
    } else if (list.ComboManuf) {
      p = 0;  // the component lists select their rows themselves
    } else if (list.ListBox) {
      p = list.ListBox->IndexOfObject(list.NoObjet) + 1;
    } else if (list.ComboBox) {
      p = list.ComboBox->IndexOfObject(list.NoObjet) + 1;
    } else if (list.fListColBox) {
      const auto& items = list.fListColBox->Items;
      for (size_t i = 0; i < items.size() && p == 0; ++i)
        if (items[i].Object == list.NoObjet) p = static_cast<int>(i) + 1;
    }
    if (list.ListBox) list.ListBox->ItemIndex = p - 1;
    // A combo box that stands in no window keeps its row.
    if (list.ComboBox && comboHasParent && list.ComboBox->HasParent) list.ComboBox->ItemIndex = p - 1;
    if (list.fListColBox) list.fListColBox->SetItemIndex(p - 1);
  } catch (const std::exception& e) {
    ReportError(e.what(), "TListeObjetsPV", "SetObjetPV");
    throw;
  }
  return rec;
}

void ListSetupListe(TListeObjetsPV& list, std::unique_ptr<TObjPV>& bObjPV, uint8_t aOptIN, uint8_t aTriOpt) {
  ListSetupListeOf(list, bObjPV.get(), &bObjPV, aOptIN, aTriOpt);
}

// Refreshes the list, then selects the element that matches the object. aOwner may be null, and
// then nothing is loaded. Bit 1 of aOptIN adds the object to a sorted list, or forces an unsorted
// one to be read again.
void ListSetupListeOf(TListeObjetsPV& list, TObjPV* aObjPV, std::unique_ptr<TObjPV>* aOwner, uint8_t aOptIN,
                      uint8_t aTriOpt) {
  // Kept because the refresh below may change NoObjet; it is put back only if the list still has
  // that many elements.
  const int n0 = list.NoObjet;
  if (list.IsSorted) {
    if (list.ObjPVTypeL != pvSite) {
      if ((aOptIN & 1) != 0 && aObjPV) list.AddToList(aObjPV);
      list.SetListeTriee(aTriOpt, 0);
    }
  } else if (list.NObjets < 2 || (aOptIN & 1) != 0) {
    list.SetMask();
    list.SetListe();
  }
  if (list.NObjets >= n0) list.NoObjet = n0;
  int mode;
  // Three cases: a saved object is found by its file name, a new one takes element 1 when the list
  // has NewObjC, and otherwise the current selection stays and is loaded.
  if (aObjPV && !aObjPV->IsNewObj()) {
    list.SetObjetPV(0, aObjPV->NomF);
    mode = kSetUpSavedFile;
  } else if (aObjPV && list.NewObjC) {
    list.SetObjetPV(1, {});
    mode = kSetUpNewObject;
  } else {
    list.SetObjetPV(list.NoObjet, {});
    // aObjPV may point to the object held by *aOwner, which this call can replace, so do not use
    // aObjPV after it.
    if (aOwner) LoadObjPV(list, *aOwner);
    mode = kSetUpLoaded;
  }
  // A mode of kSetUpListOwned or above was set by someone else and is kept.
  if (list.SetUpMode < kSetUpListOwned) list.SetUpMode = mode;
}

int ListSetComboSelection(TListeObjetsPV& list) {
  // Without a valid selection the controls keep their rows.
  if (list.NoObjet <= 0 || list.NoObjet > list.NObjets) return -1;
  int r = -1;
  if (list.ListBox) {
    list.ListBox->ItemIndex = list.ListBox->IndexOfObject(list.NoObjet);
    r = list.ListBox->ItemIndex;
  }
  if (list.ComboBox) {
    list.ComboBox->ItemIndex = list.ComboBox->IndexOfObject(list.NoObjet);
    r = list.ComboBox->ItemIndex;
  }
  if (list.fListColBox) {
    const auto& items = list.fListColBox->Items;
    int index = -1;
    for (size_t i = 0; i < items.size() && index < 0; ++i)
      if (items[i].Object == list.NoObjet) index = static_cast<int>(i);
    list.fListColBox->SetItemIndex(index);
    return list.fListColBox->GetItemIndex();
  }
  // The control set last decides the result: the combo box over the list box, and the multi-column
  // list over both.
  return r;
}

// Takes the selection back from the controls. Each control with a valid row overrides the one
// before: element 3 in the list box and 7 in the combo box give 7, and a row chosen in the
// multi-column list wins over both. Without any valid row the result is 0; the former selection
// stays in NoObjetA.
int ListNoObjetListeSelect(TListeObjetsPV& list) {
  list.NoObjetA = list.NoObjet;
  list.NoObjet = 0;
  for (TListControl* c : {list.ListBox, list.ComboBox}) {
    if (c && c->ItemIndex >= 0 && c->ItemIndex < c->Count()) list.NoObjet = c->ObjectAt(c->ItemIndex);
  }
  if (TListColBox* box = list.fListColBox) {
    const int index = box->GetItemIndex();
    if (index >= 0 && index < static_cast<int>(box->Items.size())) list.NoObjet = box->Items[index].Object;
  }
  return list.NoObjet;
}

// Finds the first row that starts with the text, ignoring case and leading spaces, and returns its
// number counted from 1, or 0 if there is none. With the rows Alpha and Beta, "be" gives 2. An
// empty search text matches the first row.
int ListGetSelItem(const TListeObjetsPV& list, const std::string& SearchString) {
  const std::vector<TListItem>* rows = nullptr;
  if (list.ListBox) rows = &list.ListBox->Items;
  if (list.ComboBox) rows = &list.ComboBox->Items;
  if (list.fListColBox) rows = &list.fListColBox->Items;
  if (rows == nullptr) return 0;
  const int col = list.NoColTri_FromTriOption();
  const std::string s = UpperCaseStr(SearchString);
  const int len = static_cast<int>(s.size());
  for (size_t i = 0; i < rows->size(); ++i) {
    const std::string& row = (*rows)[i].Text;
    // When a sort option is set, the sorted column is compared instead of the start of the row.
    const std::string text = list.TriOption != 0 ? NthField(row, col) : row;
    if (UpperCaseStr(LeftChars(TrimLeftSpaces(text), len)) == s) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string ListSelItemFileName(const TListeObjetsPV& list) { return list.NomFich(list.NoObjet); }

// The bits of aOptions add columns: 1 the file name, 2 the manufacturer, 4 the model, so 3 gives
// the first two. A missing keys object leaves its columns blank but keeps their width.
std::string ListDisplayListe(const TListeObjetsPV& list, int aNoObjDeb, int aNoObjEnd, int aOptions) {
  std::string s = "List of " + ObjPVTypeToStr(list.ObjPVTypeL);
  const int count = list.Count();
  if (count == 0) return s;
  // Both bounds are limited to the list, so 0 starts at element 1. The early return above keeps an
  // empty list from reaching this with an upper limit of 0.
  const int first = LimitI(aNoObjDeb, 1, count);
  const int last = LimitI(aNoObjEnd, 1, count);
  for (int k = first; k <= last; ++k) {
    const TSortObject* keys = list.SortObject(k);
    s += "\r\n" + IntStr(k, 3) + "  ";
    if ((aOptions & 1) != 0) s += FixLengthLeft(list.NomFich(k), 25) + "  ";
    if ((aOptions & 2) != 0) s += FixLengthLeft(keys ? keys->Manuf : std::string(), 20) + "  ";
    if ((aOptions & 4) != 0) s += FixLengthLeft(keys ? keys->Model : std::string(), 20) + "  ";
  }
  return s;
}

// ---- TListDisplay ----

TListDisplay::TListDisplay(TListeObjetsPV& list, bool withCombo, bool withColumns) : fList(list) {
  // The list gets plain pointers to controls owned by this object, so the list must outlive the
  // display.
  fList.ListBox = &fListBox;
  if (withCombo) {
    fCombo = std::make_unique<TListControl>();
    fList.ComboBox = fCombo.get();
  }
  if (withColumns) {
    fColBox = std::make_unique<TListColBox>();
    // The same list box as the list's own, a case ListFillWithoutSorting checks for so that it
    // does not get each row twice.
    fColBox->ListBox = &fListBox;
    fList.fListColBox = fColBox.get();
  }
}

TListDisplay::~TListDisplay() {
  // Each link is cleared only if it still points to this display's control; another display may
  // have attached its own since.
  if (fList.ListBox == &fListBox) fList.ListBox = nullptr;
  if (fCombo && fList.ComboBox == fCombo.get()) fList.ComboBox = nullptr;
  if (fColBox && fList.fListColBox == fColBox.get()) fList.fListColBox = nullptr;
}

void TListDisplay::FreeAndNilDListColBox() {
  // Unlinked before the reset, or the list would keep a pointer to a freed object.
  if (fColBox && fList.fListColBox == fColBox.get()) fList.fListColBox = nullptr;
  fColBox.reset();
}

void TListDisplay::Setup(std::unique_ptr<TObjPV>& bObjPV, uint8_t aOptIN, uint8_t aTriOpt) {
  ListSetupListe(fList, bObjPV, aOptIN, aTriOpt);
  if (!fList.IsSorted) Fill();
  // Comes last because it looks for the selected element among the rows, which must be there by
  // then.
  ListSetComboSelection(fList);
}

void TListDisplay::Fill() { fList.FillCLBoxWithoutSorting(); }

std::string TListDisplay::RowText(int aRow) const {
  return aRow >= 0 && aRow < fListBox.Count() ? fListBox.Items[static_cast<size_t>(aRow)].Text : std::string();
}

tErrorRec TListDisplay::SelectRow(int aRow) {
  fListBox.ItemIndex = aRow >= 0 && aRow < fListBox.Count() ? aRow : -1;
  // The multi-column list has to follow, because ListNoObjetListeSelect reads it after the list
  // box and its old row would win.
  if (fColBox) fColBox->SetItemIndex(fListBox.ItemIndex);
  // With no row selected this returns an empty record, and fObject keeps what it held.
  if (fList.NoObjetListeSelect() <= 0) return {};
  return LoadObjPV(fList, fObject);
}

}  // namespace tarvik
