#pragma once
// The rules of the contact dialogs, without a window: when an edited contact counts as changed, the file name a
// new contact gets, the categories of a seller created for a kind of component.
#include <cstdint>
#include <string>

#include "base/objects/obj_pv_types.h"

namespace tarvik {
class TContact;
}

namespace tarvik::ui {

// The seller's category bits of Calcul (manufacturer, retailer, personal contact, then the components it sells).
inline constexpr uint32_t kContactCategoryMask = (1u << 4) | (1u << 5) | (1u << 7) | (1u << 8) | (1u << 9) |
                                                 (1u << 10) | (1u << 11) | (1u << 12) | (1u << 14);

// The edited contact differs from the caller's: a text field, the logo, or (for a seller) a category box.
bool ContactChanged(const TContact& aEdited, const TContact& aOriginal);

// The file name of a contact never saved: the first eight characters of its company name made into a valid file
// name, with the kind's extension. When a file of that name is already in aFolder (another contact's, whose first
// eight characters are the same), "_2", "_3" ... go before the extension, so that saving never replaces it.
std::string NewContactFileName(const TContact& aContact, const std::string& aFolder);

// The category bits of a seller created to sell a component of kind aKind: retailer, and the component bit of the
// kind (PV modules, inverters, batteries, controllers, pumps, gen sets; none for other kinds).
uint32_t NewSellerCategories(tObjPVType aKind);

// The selection the seller choice shows for a component of kind aKind (the seller list's SelOption): makers and
// retailers of that kind, the gen set's being the batteries' as its dialog has always offered, the optimizer's the
// inverters', the pump controller's every category; 0 for kinds that have no seller choice.
uint16_t AddSellerSelOption(tObjPVType aKind);

}  // namespace tarvik::ui
