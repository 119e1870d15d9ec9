#include "ui/components/common/contact_rules.h"

#include "base/objects/contact.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"

namespace tarvik::ui {

bool ContactChanged(const TContact& aEdited, const TContact& aOriginal) {
  if (aEdited.IsEqual(aOriginal) != 0) return true;
  // A category is part of what the user edits here: ticking one alone is a change to save.
  return aEdited.ObjPVType == pvAddress && (aEdited.Calcul & kContactCategoryMask) != (aOriginal.Calcul & kContactCategoryMask);
}

std::string NewContactFileName(const TContact& aContact, const std::string& aFolder) {
  std::string stem = aContact.Comment.substr(0, 8);
  const std::string ext = ObjPVTypeExt(aContact.ObjPVType, true);
  std::string name = NomFichValide(stem + ext, false, false);
  if (NomFichSansExt(name).empty()) name = NomFichValide("Contact" + ext, false, false);
  const std::string base = NomFichSansExt(name);
  for (int i = 2; FichExiste(AddChemin(aFolder, name)); ++i) name = base + "_" + std::to_string(i) + ext;
  return name;
}

uint16_t AddSellerSelOption(tObjPVType aKind) {
  switch (aKind) {
    case pvModule: return 0x130;
    // An optimizer is sold by the inverters' makers and retailers.
    case pvGInverter:
    case pvDCConverter: return 0x230;
    case pvBattery:
    case pvGenerator: return 0x430;
    case pvRegulator: return 0x830;
    case pvPump: return 0x1030;
    // A pump controller may come from any maker or retailer of the field.
    case pvRegulPumping: return 0x7FF0;
    default: return 0;
  }
}

namespace {

// The contact category bit of the sellers of each component kind.
struct TSellerCategory {
  tObjPVType Kind;
  int Bit;
};
constexpr TSellerCategory kSellerCategories[] = {
    {pvModule, 8},     {pvSandiaModule, 8}, {pvGInverter, 9}, {pvBattery, 10},
    {pvRegulator, 11}, {pvRegulPumping, 11}, {pvPump, 12},     {pvGenerator, 14},
};

}  // namespace

uint32_t NewSellerCategories(tObjPVType aKind) {
  uint32_t bits = 1u << 5;
  for (const TSellerCategory& c : kSellerCategories)
    if (c.Kind == aKind) bits |= 1u << c.Bit;
  return bits;
}

}  // namespace tarvik::ui
