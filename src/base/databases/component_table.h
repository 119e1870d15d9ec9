#pragma once
// The product table of the component lists: the column layout of each kind (count, widths at the reference
// screen scale, the manufacturer column) and the short texts its columns show. The filling itself (which products,
// in which order, with which line) is done by TListeComposants::SLT_* (component_table.cpp).
#include <string>

#include "base/objects/obj_pv_types.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// The column count of a kind's table (0 for a kind without one).
int ComponentColumnCount(tObjPVType aKind);
// The width of column aCol (1..7) at the reference screen scale; 0 out of range or without table.
int ComponentColumnRefWidth(tObjPVType aKind, int aCol);
// The column (1-based) showing the manufacturer or the availability; 0 when the kind has none of its own.
int ComponentManufColumn(tObjPVType aKind);
// The short text of an inverter's transformer: "TL", "Trnsfo", "LF Tr", "HF Tr", else empty.
std::string InvTransfoShortText(tInvTransfo aTransfo);
// The family of a regulator technology (series, shunt, MPPT, DC-DC; the others stand for themselves).
tRegTechnol RegTechnolFamily(tRegTechnol aTechnol);
// The colours closing a table line: favourite (light green) and user file (light grey).
inline constexpr uint32_t kColorFavoriteLine = 0xB0FFB0;
inline constexpr uint32_t kColorUserFileLine = 0xE2E2E2;

}  // namespace tarvik
