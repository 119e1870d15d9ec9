/*
 * Lets tag storage, clearing, copying and comparison loop over one table of member pointers,
 * kFields, so a text field added there takes part in all four. Comment stays outside the table:
 * the base object carries it and the comparison tests it separately. The older untagged form
 * bypasses the table and fills Country and Remark directly. Registration at the end ties each
 * contact kind to its concrete class.
 */
#include "base/objects/contact.h"

#include <array>
#include <string>

#include "util/core/error_list.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_string.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// A text of several lines on one tag line: line breaks, ";" and "%" escaped ("%%" for CR LF).
class TTagMultiLineText : public TTagElem {
 public:
  TTagMultiLineText(std::string tagName, std::string* var, int32_t indent) : TTagElem(std::move(tagName), var, indent, 0) {}
  std::string_view ClassName() const override { return "TTagMultiLineText"; }
  int WriteTag(TDOSStr& stream) override {
    const std::string* v = Var<std::string>();
    // An empty text writes no line at all and returns 0.
    if (v == nullptr || v->empty()) return 0;
    Field = EncodeStoredErrorText(*v);
    return WriteFieldLine(stream);
  }
  tErrorRec ReadTag(TDOSStr& stream) override {
    tErrorRec rec = ReadLineBase(stream);
    // Trimming comes before decoding, so blanks around the stored field go while encoded line
    // breaks at either end of the text survive.
    if (VarAdr != nullptr) *Var<std::string>() = DecodeStoredErrorText(TrimSpaces(Field));
    return rec;
  }
  uint32_t GetVarSize() const override { return sizeof(std::string); }
};

using TContactField = std::string TContact::*;
struct TContactFieldDesc {
  const char* Tag;
  TContactField Field;
};
// The stored fields after "Comment", in the order of their difference bits 1..13.
constexpr std::array<TContactFieldDesc, 13> kFields = {{
    {"Person", &TContact::Person},
    {"Address", &TContact::Address},
    {"Address2", &TContact::Address2},
    {"City", &TContact::City},
    {"Zipcode", &TContact::Zipcode},
    {"Country", &TContact::Country},
    {"Telephone", &TContact::Telephone},
    {"FAX", &TContact::FAX},
    {"E_mail", &TContact::E_mail},
    {"URL_Addr", &TContact::URL_Addr},
    {"FiscalId", &TContact::FiscalId},
    {"Remark", &TContact::Remark},
    {"Logo", &TContact::Logo},
}};

}  // namespace

TContact::TContact(tObjPVType kind, TObjPV* parent) : TObjPV(kind, parent) { InitInst(); }

// Passes the kind on, so a TContact made for clients yields another of that kind.
std::unique_ptr<TTaggedObject> TContact::NewInstance() const { return std::make_unique<TContact>(ObjPVType); }
std::unique_ptr<TTaggedObject> TSeller::NewInstance() const { return std::make_unique<TSeller>(); }
std::unique_ptr<TTaggedObject> TClient::NewInstance() const { return std::make_unique<TClient>(); }

// The base call must come first because the indent is read from TagList afterwards. Each element
// keeps the address of a member of this object, so the list serves this instance alone.
void TContact::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  for (const TContactFieldDesc& f : kFields) {
    if (f.Field == &TContact::Remark)
      TagList->AddNew<TTagMultiLineText>(f.Tag, &(this->*f.Field), ind);
    else
      TagList->AddNew<TTagString>(f.Tag, &(this->*f.Field), ind);
  }
}

void TContact::InitInst(int options) {
  TObjPV::InitInst(options);
  for (const TContactFieldDesc& f : kFields) (this->*f.Field).clear();
}

// A source that is no contact still passes its base part; the contact fields then keep their
// values.
void TContact::CopyInst(const TObjPV& source) {
  if (&source == this) return;
  TObjPV::CopyInst(source);
  const auto* s = dynamic_cast<const TContact*>(&source);
  if (s == nullptr) return;
  for (const TContactFieldDesc& f : kFields) this->*f.Field = s->*f.Field;
}

uint32_t TContact::IsEqual(const TObjPV& ref, uint32_t /*calculMask*/, bool /*compareComment*/) const {
  const auto* r = dynamic_cast<const TContact*>(&ref);
  return r == nullptr ? 0x3FFFu : IsEqual(*r);
}

uint32_t TContact::IsEqual(const TContact& other) const {
  uint32_t d = 0;
  if (TrimSpaces(Comment) != TrimSpaces(other.Comment)) d |= 1u;
  // The table position fixes the bit: FiscalId at index 10 sets bit 11, 0x800. Reordering kFields
  // would change the meaning of the result for callers.
  for (size_t i = 0; i < kFields.size(); ++i)
    if (TrimSpaces(this->*kFields[i].Field) != TrimSpaces(other.*kFields[i].Field)) d |= 1u << (i + 1);
  return d;
}

tErrorRec TContact::ReadLegacyBody(TDOSStr& stream) {
  // The lines before the country and before the remark held fields whose older order nothing here records: they
  // are passed over, so that the stream is left where the owner's lines go on.
  if (!fVersion.IsOlderThan(2, 9, 0)) {
    // Each pass overwrites the same field, so the last line read is what remains.
    for (int i = 0; i < 4; ++i) Country = stream.ReadLn(0, kStripSpaces);
    for (int i = 0; i < 5; ++i) Remark = stream.ReadLn(0, kStripSpaces);
    std::erase(Country, ';');
    std::erase(Remark, ';');
  }
  tErrorRec rec;
  if (stream.IOError != 0) rec.SetError(efIOF_ErrorReadingFile, {}, stream.NomFich);
  return rec;
}

// With Calcul 0x110 (bits 4 and 8), selOption 0x130 matches in both groups and gives true, while
// 0x210 shares bit 4 but no component bit and gives false. A selOption without category bits
// rejects a contact that has bits in both groups.
bool TContact::MatchesSelection(uint32_t selOption) const {
  constexpr uint32_t kCategories = 0xF0u;   // bits 4..7
  constexpr uint32_t kComponents = 0x7F00u;  // bits 8..14
  const uint32_t cat = Calcul & kCategories, comp = Calcul & kComponents;
  if (cat == 0 || comp == 0) return true;
  return (cat & selOption) != 0 && (comp & selOption) != 0;
}

// The client class is registered only if the seller registration returned true.
bool RegisterContactClasses() {
  return RegisterObjPVClass(pvAddress, [] { return std::unique_ptr<TObjPV>(new TSeller()); }) &&
         RegisterObjPVClass(pvClient, [] { return std::unique_ptr<TObjPV>(new TClient()); });
}

}  // namespace tarvik
