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
    case pvGInverter: return 0x230;
    case pvBattery:
    case pvGenerator: return 0x430;
    case pvPump: return 0x1030;
    default: return 0;
  }
}

uint32_t NewSellerCategories(tObjPVType aKind) {
  uint32_t bits = 1u << 5;
  switch (aKind) {
    case pvModule:
    case pvSandiaModule:
      bits |= 1u << 8;
      break;
    case pvGInverter:
      bits |= 1u << 9;
      break;
    case pvBattery:
      bits |= 1u << 10;
      break;
    case pvRegulator:
    case pvRegulPumping:
      bits |= 1u << 11;
      break;
    case pvPump:
      bits |= 1u << 12;
      break;
    case pvGenerator:
      bits |= 1u << 14;
      break;
    default:
      break;
  }
  return bits;
}

}  // namespace tarvik::ui
