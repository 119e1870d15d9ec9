#pragma once
// The batch simulation parameters that concern the PV array: which field of the array or of its sub-arrays each
// one reads and writes, with the units of the parameter catalogue (losses in %, resistances in mOhm or ohm,
// lengths in m), the values refused silently and the option flags switched off so that a written value takes
// effect at the start of the next run. The variant forwards these identifiers here.
#include "project/array/main_array.h"
#include "simvars/par_simul.h"
#include "util/core/error_rec.h"

namespace tarvik {

// The array's batch parameters. They are not methods of the array because they reach the AC circuit model
// (ArrayACValues) and the component files, which sit above the array's folder.
// Whether the array answers for the parameter when reading (IsArrayParGet) or writing (IsArrayParSet).
bool IsArrayParGet(tParIdent aParIdent);
bool IsArrayParSet(tParIdent aParIdent);

// Resets the parameter, then stores the array's current value for the identifiers the array answers for (an
// absent sub-array, module or IAM leaves the parameter reset). Always an empty record.
tErrorRec GetArrayParSimul(const TMainArray& aArray, TParSimul* aParSimul);

// Writes the parameter's value into the array. Returns an empty record, a batch simplification warning
// (ewBTM_ACSimplify, ewBTM_MVSimplify), or efGEN_Error with the text of what could not be done (a module or
// inverter file not found or invalid, a module resistance the model refuses); values below a parameter's
// threshold change nothing.
tErrorRec SetArrayParSimul(TMainArray& aArray, const TParSimul& aParSimul);

}  // namespace tarvik
