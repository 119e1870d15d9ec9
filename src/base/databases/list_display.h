#pragma once
// Showing a database list to the user and reading the user's choice back, as a headless model: the label of an
// element, the rows of the attached controls (list box, combo box, multi-column list; each row carries its element
// number, so rows may stand in any order), the current element chosen by number or by file name and selected in
// the controls, the element the user selected, the search of a row by its first letters, the preparation of a
// list for a chooser, and a plain-text listing. The widgets that draw these models belong to the interface layer.
//
// The routines take the list as their first argument; the list's virtual operations of the same names
// (LabelItem, FillCLBoxWithoutSorting, SetObjetPV, SetupListe, NoObjetListeSelect) are meant to forward to them,
// and the specialised lists override those where they need more.
#include <cstdint>
#include <memory>
#include <string>

#include "base/databases/database_list.h"
#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"

namespace tarvik {

// SetUpMode values of the last ListSetupListe.
inline constexpr int kSetUpNewObject = 1;  // the head element standing for a new object
inline constexpr int kSetUpLoaded = 2;     // the current element, loaded into the caller's object
inline constexpr int kSetUpSavedFile = 3;  // the element of the caller's saved object, found by its file name
inline constexpr int kSetUpListOwned = 4;  // from 4 on the component lists set it; never overwritten here

// The text fitted to a width in pixels: cut at its end (whole characters) until it is at most width wide, then
// padded with spaces while narrower. A width of 0 or less leaves the text unchanged.
std::string FitTextToWidth(std::string_view text, int width);

// The label of an element: name part fitted to list.fTab pixels, ": " (two spaces for an empty name part) and the
// comment with its first two tabs shown as " - ". LabelFich 0: the comment unchanged. The name part by kind:
// whole name (modules, inverters, batteries, pumps), 30 characters in lower case (meteo), the extension in upper
// case (variants), the first LabelFich characters (others); meteo and measured-data formats give
// "name;;comment" (both trimmed) without fitting.
std::string ListLabelItem(const TListeObjetsPV& list, const std::string& NomFL, const std::string& CommentL);

// Fills the attached controls in list order with every element but the unreadable ones (status bit 7); the rows
// are emptied first when fRAZListe. aPosErr / lNoObjR tell the caller where a failure happened (step 14 keys,
// 15 label; element number). The labels come from the list's virtual LabelItem.
void ListFillWithoutSorting(TListeObjetsPV& list, int& aPosErr, int& lNoObjR);

// Makes an element current, by number (limited to 0..NObjets) or, with number 0, by file name, and selects its
// row in the attached controls (the combo box only when comboHasParent). A name no element has gives
// ebIOF_FileNotFound, NoObjet 0 and no row selected. For the kinds with a CSV database the name may come with or
// without folder and extension, a "." compares equal to "_", and a user file overriding a database line is found
// instead of the line.
tErrorRec ListSetObjetPV(TListeObjetsPV& list, int aSetNoObjet, const std::string& aSetNomObj,
                         bool comboHasParent = true);

// Prepares the list for a chooser around the caller's object: fills it when needed (sorted lists: adds the object's
// file with bit 0 of aOptIN, then SetListeTriee), then makes current the element of a saved object (SetUpMode 3),
// the head element for a new object (1), or the current element, which is loaded into bObjPV (2).
void ListSetupListe(TListeObjetsPV& list, std::unique_ptr<TObjPV>& bObjPV, uint8_t aOptIN, uint8_t aTriOpt);
// The same around an object the caller may not hand over (aOwner none): the element is then made current but
// not loaded, and the caller's object is never replaced.
void ListSetupListeOf(TListeObjetsPV& list, TObjPV* aObjPV, std::unique_ptr<TObjPV>* aOwner, uint8_t aOptIN,
                      uint8_t aTriOpt);

// Selects the current element's row in the attached controls; the index of the selected row, -1 when NoObjet is
// out of range.
int ListSetComboSelection(TListeObjetsPV& list);

// The element selected by the user: NoObjetA := NoObjet, then the last attached control (list box, combo box,
// multi-column list) that shows a selection decides; 0 when none does. It becomes NoObjet.
int ListNoObjetListeSelect(TListeObjetsPV& list);

// The first row (from 1) whose text (its sort column's field when TriOption is not 0) begins with the search text,
// case and leading spaces ignored; 0 when none or no control is attached.
int ListGetSelItem(const TListeObjetsPV& list, const std::string& SearchString);

// The file name of the current element.
std::string ListSelItemFileName(const TListeObjetsPV& list);

// "List of <kind>" and, for each element of the range (limited to 1..Count), its number on three characters and,
// by bit of aOptions: 0 file name (25), 1 manufacturer (20), 2 model (20).
std::string ListDisplayListe(const TListeObjetsPV& list, int aNoObjDeb, int aNoObjEnd, int aOptions);

// A chooser's display of one list: the controls it owns, attached to the list while it lives, and the object of
// the element the user selects. The list must outlive the display.
class TListDisplay {
 public:
  // withCombo / withColumns: a combo box and a multi-column list besides the list box.
  TListDisplay(TListeObjetsPV& list, bool withCombo = false, bool withColumns = false);
  ~TListDisplay();
  TListDisplay(const TListDisplay&) = delete;
  TListDisplay& operator=(const TListDisplay&) = delete;

  TListeObjetsPV& List() { return fList; }
  TListControl& ListBox() { return fListBox; }
  TListControl* ComboBox() { return fCombo.get(); }
  // The multi-column list (GetListColBox); none once freed.
  TListColBox* GetListColBox() { return fColBox.get(); }
  // Frees the multi-column list and detaches it (FreeAndNilDListColBox).
  void FreeAndNilDListColBox();

  // The chooser's preparation (ListSetupListe through the list's virtual SetupListe is not used: that one takes
  // no ownership) followed by the fill of the rows and the selection of the current element.
  void Setup(std::unique_ptr<TObjPV>& bObjPV, uint8_t aOptIN = 0, uint8_t aTriOpt = 0);
  // Refills the rows in list order.
  void Fill();
  int RowCount() const { return fListBox.Count(); }
  std::string RowText(int aRow) const;
  // Column titles and count of the multi-column display.
  std::string ColumnTitles() const { return fList.ColumnTitles(); }
  int NColumns() const { return fList.NColumns(); }

  // The user selects a row of the list box (-1: none): the list follows the selection (its NoObjetListeSelect)
  // and, when an element is selected, loads it into Object(). Returns the load's result.
  tErrorRec SelectRow(int aRow);
  // The selected element (0 none).
  int CurrentElement() const { return fList.NoObjet; }
  std::unique_ptr<TObjPV>& Object() { return fObject; }

 private:
  TListeObjetsPV& fList;
  TListControl fListBox;
  std::unique_ptr<TListControl> fCombo;
  std::unique_ptr<TListColBox> fColBox;
  std::unique_ptr<TObjPV> fObject;
};

}  // namespace tarvik
