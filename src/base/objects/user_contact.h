#pragma once
// The user's own identity, kept in the settings (section "User") rather than in a contact file: the author block
// of the report's cover page and the contact dialog's own-identity mode read and write it through these two.
#include "base/objects/contact.h"

namespace tarvik {

class TInitVar;

// The user's contact as the settings hold it (every field emptied without settings).
void GetUserContact(const TInitVar* aVar, TContact& bContact);
// Writes the contact into the settings (not the file: the caller writes the settings file).
void SetUserContact(TInitVar& bVar, const TContact& aContact);

}  // namespace tarvik
