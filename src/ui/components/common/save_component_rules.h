#pragma once
// The rules of the component save dialog, without a window: which buttons it offers for an object, which names
// it refuses for "Save", the lines it shows.
#include <string>
#include <string_view>

#include "base/objects/obj_pv_types.h"

namespace tarvik {
class TObjPV;
}

namespace tarvik::ui {

struct TSaveComponentButtons {
  bool Save = true;      // "Save" under the object's own name
  bool SaveAs = true;    // "Save as" a new name
  bool SaveMode = false; // the old-version file option (modules and grid inverters)
};

// What the dialog offers: Save is hidden for an object still carrying the comment of a new object, a file name that
// is no valid name of its kind, a file that is not in the object's folder (aFileExists), a default controller of
// the program and a transposition meteo object; when only the prices changed, Save alone (it writes the price list).
TSaveComponentButtons SaveComponentButtons(const TObjPV& aObj, bool aComponentChanged, bool aPriceChanged,
                                           bool aFileExists);

// A stand-alone or pumping controller delivered with the program ("Universal_Controller_LA_Direct.RLT", "..._MPPT",
// "..._DCDC", or any name beginning with "DEFAULT_"), compared without case and surrounding blanks.
bool IsDefaultRegulator(const TObjPV& aObj);

// Why "Save" refuses the object's name (it then opens "Save as"): none, a name that says nothing (the name of new
// objects, or no valid file name of the kind), a default controller.
enum class tSaveNameRefusal { None, NotSignificant, DefaultRegulator };
tSaveNameRefusal SaveNameRefusal(const TObjPV& aObj);
// The name test alone: the name of new objects of the kind, or no valid file name of the kind (a default
// controller refused for being one may fail it too, and is then told both).
bool SaveNameNotSignificant(const TObjPV& aObj);

// The kinds whose save dialog shows the component's model and manufacturer, and whose "Save as" shows the comment
// read-only (the comment is made from the commercial data).
bool IsCommercialComponentKind(tObjPVType aKind);

// The file mask "Save as" lists: a simulation variant's files of the current project (aProjectFile, any folder and
// extension dropped) "<project>.V??", a measured-data variant's "<project>.CM?", else "*" and the kind's extension.
std::string SaveAsFileMask(tObjPVType aKind, std::string_view aProjectFile);
// The kinds whose "Save as" is given the program's list of stored objects (sites, PV modules, grid inverters, DC
// converters, batteries, pumps, sellers, clients).
bool SaveAsUsesObjectList(tObjPVType aKind);

// The line under "The component": "Model  of  Manufacturer" for the component kinds, else the file name.
std::string SaveComponentFileLine(const TObjPV& aObj);

// A path cut for a word-wrapping label: no line longer than aWidth characters, broken at spaces and folder
// separators.
// The break WrapPathForLabel puts after a folder separator: a zero-width space (UTF-8).
inline constexpr std::string_view kPathBreak = "\u200B";
std::string WrapPathForLabel(const std::string& aPath, int aWidth = 35);

}  // namespace tarvik::ui
