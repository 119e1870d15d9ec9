#pragma once
// The global database lists of the workspace: one list per database kind (sites, meteo, measured data, PV
// modules, Sandia modules, inverters, DC converters, batteries, regulators, pumps, generators, pump regulators,
// addresses, clients, projects), created when a workspace becomes current and freed before the next one, plus five
// folder lists created on demand (meteo, measured data, projects, shadings, simulation outputs), each serving
// several kinds. The rest of the system keeps no lists of its own: it finds them with DatabaseListOfType.
//
// The specialised list classes (site list, meteo list, component lists ...) register their factory per kind; a
// kind without registered factory gets a plain TListeObjetsPV, so the global lists exist from the start.
//
// Creation, lookup and freeing are serialised by one lock. A list returned by DatabaseListOfType stays valid until
// the next CreateDatabaseLists / FreeDatabaseLists (a workspace switch): callers do not keep it across a switch.
// Filling and reading a list are not locked: the lists are used from the main thread.
#include <memory>
#include <string>

#include "base/databases/database_list.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/error_rec.h"

namespace tarvik {

// Makes the list of a kind: parent form (not owned), initial capacity, kind.
using TDatabaseListFactory = std::unique_ptr<TListeObjetsPV> (*)(void* aParent, int aCapacity, tObjPVType aKind);
// Registers the list class of a kind (a later registration replaces the former). Returns true (for static use).
bool RegisterDatabaseListClass(tObjPVType aKind, TDatabaseListFactory aFactory);

// The global list serving the kind; none when its slot is empty or the kind has none. For pvMeteo, pvDataMeas and
// pvProject aFolderList chooses the folder list instead of the database list; other kinds ignore it.
TListeObjetsPV* DatabaseListOfType(tObjPVType aKind, bool aFolderList = false);

// Creates the global list of a kind on demand (sites, regulators, generators, pump regulators, addresses,
// clients; without aFolderList meteo, measured data and projects; an existing list is kept, so that concurrent
// creators share one), or with aFolderList the folder list serving the
// kind; fills it with aFill. Returns DatabaseListOfType(kind, aFolderList): the new list, the one already in the
// slot, or none for the kinds created only by CreateDatabaseLists (modules, Sandia modules, inverters, DC
// converters, batteries, pumps).
TListeObjetsPV* CreateDatabaseListOfType(void* aParent, tObjPVType aKind, bool aFill, bool aFolderList);

// Frees the global database lists and creates them again, empty, with their capacities; their first user fills
// them. The project list is not created here.
void CreateDatabaseLists();

// Frees every global database list (not the folder lists), each first writing its favourites when the user data
// folder accepts a new file. Nothing without preferences object.
void FreeDatabaseLists();

// Frees the folder lists as well (end of the program, tests).
void FreeAllDatabaseLists();

// Reads an object file of a kind by name into a new object in obj (the caller owns it). With aUseGlobalList and a
// kind of DatabaseListKinds whose global list exists, through that list (read-only files, database lines and user
// files found alike; the list's selection and display links are restored afterwards). Otherwise through a
// temporary list of the kind. Nothing is read while the thread's ReadVariantWithResults is off (obj untouched);
// with ReadComponents off the component and meteo kinds give ebIOF_FileNotFound. After a failed read through the
// temporary list an empty object of the kind is left in obj.
tErrorRec ReadObjetPVFromList(tObjPVType aKind, const std::string& aFileName, std::unique_ptr<TObjPV>& obj,
                              bool aUseGlobalList);

// Adds a file brought in by the data import to the global list of its kind (kind from the extension) and records
// the element as the last one used in the preferences (meteo, site with its region, module, inverter, battery,
// regulator, pump; a DC converter is added without record). Other kinds are ignored. Returns the element number
// (0 when nothing was added).
int RegisterImportedFile(const std::string& aFileName);

}  // namespace tarvik
