#pragma once
// Turning an element of a database list into a live object of the list's kind: the empty object of the kind,
// the reading of an object file or of a CSV database line into a new object, and the loading of the list's
// current element (or of the element of a file name) into the caller's object variable.
//
// The object variable is always freed first and replaced; what comes back belongs to the caller. Results are error
// records: ebIOF_FileNotFound, efIOF_FileAlreadyOpen (in use), efGEN_FormatNoLongerSupp (older than 2.9.9),
// efGEN_FileOfPostVersion (newer than the program), efGEN_ReadFileAbort (stopped before the end),
// efGEN_InvalidNumericFormat (a number failed to convert), efIOF_Generic_IOError, or the reader's own error.
//
// A kind whose class is not registered (its layer's registration has not run in this program) is never read into
// a placeholder: the object stays none and the result says which kind is missing (efIOE_UnrecognizedPVObject).
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TListeObjetsPV;

// The kinds for which a database list creates objects (whether or not their class is registered yet). The other
// kinds (pvNone, pvParams, pvCurrency, pvTexts, pvGenerSynthe, pvMeteoDay, pvBeamFactTable, pvSolarParams,
// pvMismatch, the object groups, pvSimulHSimpl, pvPrices, pvSellerPrice, pvLast) are not supported.
const tObjPVTypeSet& CreatableObjPVKinds();

// A new empty object of a kind into obj. A kind outside CreatableObjPVKinds shows the warning box
// "ObjPVType = <kind> not supported" (caption "CreateObjPV"); a supported kind whose class is not registered yet
// gives "ObjPVType = <kind> not registered" (logged, no box). Both leave obj none with efIOE_UnrecognizedPVObject.
tErrorRec CreateObjPVChecked(tObjPVType kind, std::unique_ptr<TObjPV>& obj);

// The list's empty object of its kind (through the list's virtual CreateObjPV, so that specialised lists create
// their own class), with the checks and messages of CreateObjPVChecked when none comes back.
tErrorRec CreateListObjPV(TListeObjetsPV& list, std::unique_ptr<TObjPV>& obj);

// Replaces bNewObjPV by a new object of the list's kind read from the file aNomF of the list's folders. An empty
// name gives the new empty object and an empty result. A missing file gives ebIOF_FileNotFound and the new empty
// object. A failed reading frees the object (none comes back) unless it is spared: numeric conversion errors in
// an object newer than version 4.0.0, or a calculation variant newer than the program.
tErrorRec ReadObjPV(TListeObjetsPV& list, const std::string& aNomF, std::unique_ptr<TObjPV>& bNewObjPV);

// Replaces bNewObjPV by a new object of the list's kind filled from a database line (GetFromString).
tErrorRec ReadCSVObjPV(TListeObjetsPV& list, const std::string& ObjetStr, std::unique_ptr<TObjPV>& bNewObjPV);

// Replaces bObjPV by the list's current element (NoObjet) as an object. A file that cannot be read is offered for
// setting aside (Yes: renamed "$" + name in its folder; the list, except a site list, is filled again). After a
// failed load or without current element, an empty object of the kind comes back (a project list that did not
// find its file gives none). A loaded database element carries the origin flag (TObjPV::IsOriginalDB).
tErrorRec LoadObjPV(TListeObjetsPV& list, std::unique_ptr<TObjPV>& bObjPV);

// Makes the element of the file name current (the list's SetObjetPV with 0 and the name) and, when that reported
// neither error nor warning, loads it as above; otherwise returns that result and leaves bObjPV untouched.
tErrorRec LoadObjPV(TListeObjetsPV& list, const std::string& aNomF, std::unique_ptr<TObjPV>& bObjPV);

}  // namespace tarvik
