#pragma once
// Tags that store whole objects inside their owner's block: a nested object (TTagComposite), a list of objects
// that the list owns (TTagTggdObjList) or only refers to (TTagTaggedObjectList), a dictionary from an
// enumeration to objects (TTagEnumDict) and a dictionary from an enumeration to reals (TTagEnumRealDict).
//
// Each kind is written once, as a template over the stored type, and instantiated by the classes that store
// such fields:
//
//   TagList->AddNew<TTagTggdObjList<TSimulPlot>>("SimulPlots", &fSimulPlots, TagList->NSPIndent, 0);
//   TagList->AddNew<TTagComposite<TWire>>("CableType", &fWire, TagList->NSPIndent);
//   TagList->AddNew<TTagEnumRealDict<tVarWeight>>("LongTermMean", &fLongTermMean, TagList->NSPIndent,
//                                                  "VarWeightSet");
//
// What the stored objects must give (TaggedItem): a constructor without arguments (or, for the items of
// TTagComposite and TTagTaggedObjectList, a TTaggedItemFactory that makes the kind a block names), NSPIndent,
// Write(stream) writing their block at NSPIndent, Read(stream) reading one object and ReadTagReader(node) for the
// tree route.
// The list readers rely on the item's Read to return an error code, without consuming what follows, when the
// next line is not another item: the items of TTagComposite and TTagTaggedObjectList write no end line of their
// own (the tag's "End" line closes the block), the items of the other kinds write their own end line two spaces
// less deep than their lines.
//
// Blocks written (I is the tag's indentation):
//   TTagTggdObjList       I "Name=Start", the items at I+2, I "EndTags"
//   TTagTaggedObjectList  I "Name=Start", the items at I+2, I "Name=End"
//   TTagComposite         I "Name=Start", the object at I+2, I "Name=End"
//   TTagEnumDict          I "Name=Start", then per entry: I key line, I value header, the value at I+2, I "EndTags"
//   TTagEnumRealDict      I "Name=EnumRealDict", I+2 key set, I+2 values, I "End of EnumRealDict"
// None of them can be compared (the base CompareVal); only TTagTaggedObjectList and TTagComposite can be read
// through the tag reader tree.
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/core/error_rec.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_reader.h"
#include "util/tags/tagged_object.h"
#include "util/text/enum_info.h"

namespace tarvik {

class TDOSStr;

// A tagged object that the generic tags can create and store.
template <class T>
concept TaggedItem = std::derived_from<T, TTaggedObject> && std::default_initializable<T>;

// The variables bound by the generic tags.
template <class T>
using TOwnedObjList = std::vector<std::unique_ptr<T>>;  // owns its items
template <class T>
using TObjRefList = std::vector<T*>;  // does not own its items
template <class K, class V>
using TEnumObjDict = std::map<K, std::unique_ptr<V>>;  // owns its values; entries in ordinal order of K
template <class K>
using TEnumRealDict = std::map<K, double>;

// How TTagTaggedObjectList and TTagComposite create the objects they read: a new object of the class, or, for a
// class whose objects are of several kinds told by their block's opening line (specialised beside that class),
// an object of the kind the next block names; none when it names no kind (the list then ends, or leaves that
// child out).
template <class T>
struct TTaggedItemFactory {
  static std::unique_ptr<T> New(TDOSStr& /*stream*/) { return std::make_unique<T>(); }
  static std::unique_ptr<T> New(const TTagReader& /*node*/) { return std::make_unique<T>(); }
};
template <class T>
concept CreatableTaggedItem = std::derived_from<T, TTaggedObject> && requires(TDOSStr& s, const TTagReader& n) {
  { TTaggedItemFactory<T>::New(s) } -> std::convertible_to<std::unique_ptr<T>>;
  { TTaggedItemFactory<T>::New(n) } -> std::convertible_to<std::unique_ptr<T>>;
};

// Enumerations usable as dictionary keys: described, and of at most 256 values.
template <class K>
concept DictKeyEnum = DescribedEnum<K> && (EnumTypeInfo<K>().Count() <= 256);

// The non-generic work of the generic tags (one copy in tags_object_list.cpp for every instance).
namespace tags_detail {

// Field := value, then the tag's line.
int WriteValueLine(TTagElem& tag, std::string_view value, TDOSStr& stream);
// The line "EndTags" at the indentation.
int WriteEndTagsLine(int32_t indent, TDOSStr& stream);

// What an owning list does with an item after its read.
enum class tItemOutcome : uint8_t { Append, Drop, Stop };
// Append: severity below serious and the code neither ewIOF_NoTagIdentified nor ewIOF_EndOfList. Stop: after
// ewIOF_NoTagIdentified, ewIOF_EndOfList or a fatal error, or when the read consumed nothing (a reader that
// stands still would otherwise create items for ever). Drop: a serious error; reading goes on.
tItemOutcome OwnedItemOutcome(const tErrorRec& rec, bool progressed);

// Reads the tag's own closing line ("Name=End") when it is the next line and the block's objects left it
// unread: read again by the enclosing list, it would start the block anew and lose what was just read.
void SkipOwnClosingLine(const TTagElem& tag, TDOSStr& stream);

// One entry of an enumeration-keyed object dictionary, written as the key line (the value's full name; no
// line for ordinal 0), the value's header line (its class name) with the value's block two spaces deeper, and
// "EndTags" at the indentation. Returns the result of the scratch list.
int WriteEnumDictEntry(TDOSStr& stream, int32_t indent, const TEnumTypeInfo& keyType, int ordinal,
                       TTaggedObject& value);
// What the next block of an enumeration-keyed dictionary was.
enum class tDictEntry : uint8_t { Read, PassedOver, NotAnEntry };
// Reads one entry into ordinal (0 when the entry has no key line) and value. NotAnEntry, with the stream put back
// before the block, when no entry was identified or the block did not close with its own end line. An entry read
// to its own end line is Read even when a field of its value was faulty (the value keeps what could be read), and
// PassedOver when its key names no value of the type.
tDictEntry ReadEnumDictEntry(TDOSStr& stream, int32_t indent, const TEnumTypeInfo& keyType, int& ordinal,
                             TTaggedObject& value);

// The inner block of an enumeration-keyed real dictionary from its pairs in ascending ordinal order. Returns
// the result of the header line.
int WriteEnumRealDict(TTagElem& tag, TDOSStr& stream, const TEnumTypeInfo& keyType, std::string_view setTypeName,
                      const std::vector<std::pair<int, double>>& pairs);
// Reads the inner block after the header line; pairs receives, from the highest key down, the pairs stored.
// The stream is put back before the block when the record holds an error or a warning.
tErrorRec ReadEnumRealDict(TTagElem& tag, TDOSStr& stream, const TEnumTypeInfo& keyType,
                           std::string_view setTypeName, std::vector<std::pair<int, double>>& pairs);

}  // namespace tags_detail

// ---- TTagTggdObjList: an owning list of tagged objects ----

template <TaggedItem T>
class TTagTggdObjList : public TTagElem {
 public:
  using TList = TOwnedObjList<T>;

  TTagTggdObjList(std::string tagName, TList* list, int32_t indent, int32_t options = 0)
      : TTagElem(std::move(tagName), list, indent, options) {}
  ~TTagTggdObjList() override { DestroyVar(); }

  std::string_view ClassName() const override { return "TTagTggdObjList"; }

  // Nothing for an empty list; else "Start", each item two spaces deeper, "EndTags".
  int WriteTag(TDOSStr& stream) override {
    TList* list = Var<TList>();
    if (list == nullptr || list->empty()) return 0;
    int result = tags_detail::WriteValueLine(*this, "Start", stream);
    for (const std::unique_ptr<T>& item : *list) {
      if (!item) continue;
      item->NSPIndent = NSPIndent + 2;
      item->Write(stream);
    }
    return result + tags_detail::WriteEndTagsLine(NSPIndent, stream);
  }

  // Replaces the list's content by the items read; item errors only end the reading (a serious one drops the
  // item). The result stays empty.
  tErrorRec ReadTag(TDOSStr& stream) override {
    TList* list = Var<TList>();
    if (list != nullptr) list->clear();
    // An item left out, or one whose fault ended the list, is data lost: the first such record goes back to the
    // reader of the whole object, which would otherwise take a list short of items for a complete one.
    tErrorRec dropped;
    while (true) {
      auto item = std::make_unique<T>();
      const int64_t before = stream.Position();
      tErrorRec rec = item->Read(stream);
      const auto outcome = tags_detail::OwnedItemOutcome(rec, stream.Position() != before);
      if (outcome == tags_detail::tItemOutcome::Append && list != nullptr) list->push_back(std::move(item));
      // A line that is no item's header ends the list (older lists close on an empty line): nothing is lost.
      if (dropped.IsEmpty() && rec.GetSeverity() >= esSerious && rec.ErrCode != ewIOF_NoTagIdentified &&
          rec.ErrCode != ewIOF_EndOfList && rec.ErrCode != efIOE_UnrecognizedPVObject)
        dropped = std::move(rec);
      if (outcome == tags_detail::tItemOutcome::Stop) break;
    }
    return dropped;
  }

  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override { CreateOwnVar<TList>(); }
  void DestroyVar() override { DestroyOwnVar<TList>(); }
};

// ---- TTagTaggedObjectList: a list of tagged objects that belong to someone else ----

template <CreatableTaggedItem T>
class TTagTaggedObjectList : public TTagElem {
 public:
  using TList = TObjRefList<T>;

  TTagTaggedObjectList(std::string tagName, TList* list, int32_t indent, int32_t options = 0)
      : TTagElem(std::move(tagName), list, indent, options) {}
  ~TTagTaggedObjectList() override { DestroyVar(); }

  std::string_view ClassName() const override { return "TTagTaggedObjectList"; }

  // Nothing for an empty list; else "Start", each item two spaces deeper, "End".
  int WriteTag(TDOSStr& stream) override {
    TList* list = Var<TList>();
    if (list == nullptr || list->empty()) return 0;
    int result = tags_detail::WriteValueLine(*this, "Start", stream);
    for (T* item : *list) {
      if (item == nullptr) continue;
      item->NSPIndent = NSPIndent + 2;
      item->Write(stream);
    }
    return result + tags_detail::WriteValueLine(*this, "End", stream);
  }

  // Forgets the former items (they are not freed) and appends the items read up to the first item whose read
  // gives any code. The items appended belong to the owner of the list variable.
  tErrorRec ReadTag(TDOSStr& stream) override {
    TList* list = Var<TList>();
    if (list != nullptr) list->clear();
    while (true) {
      auto item = TTaggedItemFactory<T>::New(stream);
      if (!item) break;
      const int64_t before = stream.Position();
      const tErrorRec rec = item->Read(stream);
      if (rec.NotEmpty() || stream.Position() == before) break;
      if (list != nullptr) list->push_back(item.release());
    }
    tags_detail::SkipOwnClosingLine(*this, stream);
    return {};
  }

  // One item per child of the node; a child whose read gives a code is left out.
  tErrorRec ReadTagReader(const TTagReader& node) override {
    TList* list = Var<TList>();
    if (list != nullptr) list->clear();
    for (const auto& child : node) {
      auto item = TTaggedItemFactory<T>::New(*child);
      if (!item || item->ReadTagReader(*child).NotEmpty()) continue;
      if (list != nullptr) list->push_back(item.release());
    }
    return {};
  }

  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override { CreateOwnVar<TList>(); }
  // Frees an own list variable, not its items.
  void DestroyVar() override { DestroyOwnVar<TList>(); }
};

// ---- TTagComposite: one tagged object held in a variable ----

template <CreatableTaggedItem T>
class TTagComposite : public TTagElem {
 public:
  using TVariable = std::unique_ptr<T>;
  // The address of the object variable.
  using PObjectType = TVariable*;

  TTagComposite(std::string ATagName, PObjectType bTarget, int32_t aNSPIndent)
      : TTagElem(std::move(ATagName), nullptr, aNSPIndent, 0), fTarget(bTarget) {}
  ~TTagComposite() override { DestroyVar(); }

  std::string_view ClassName() const override { return "TTagComposite"; }

  // Nothing when the variable holds no object; else "Start", the object two spaces deeper, "End".
  int WriteTag(TDOSStr& stream) override {
    if (fTarget == nullptr || !*fTarget) return 0;
    int result = tags_detail::WriteValueLine(*this, "Start", stream);
    (*fTarget)->NSPIndent = NSPIndent + 2;
    (*fTarget)->Write(stream);
    return result + tags_detail::WriteValueLine(*this, "End", stream);
  }

  // The object reads itself (created first when the variable holds none); the read count is not raised.
  tErrorRec ReadTag(TDOSStr& stream) override {
    T* target = Target([&stream] { return TTaggedItemFactory<T>::New(stream); });
    tErrorRec result = target != nullptr ? target->Read(stream) : NotCreated();
    tags_detail::SkipOwnClosingLine(*this, stream);
    return result;
  }
  tErrorRec ReadTagReader(const TTagReader& node) override {
    T* target = Target([&node] { return TTaggedItemFactory<T>::New(node); });
    return target != nullptr ? target->ReadTagReader(node) : NotCreated();
  }

  void* GetVar() override { return fTarget; }
  uint32_t GetVarSize() const override { return 8; }
  // The tag takes over the object in the variable.
  void CreateVar() override { VarOwn = fTarget != nullptr; }
  void DestroyVar() override {
    if (VarOwn && fTarget != nullptr) fTarget->reset();
    VarOwn = false;
    fTarget = nullptr;
  }

  PObjectType fTarget;

 private:
  // The object to read into (null when none could be made for the block). Without a variable the block is still
  // read (into an object of the tag's own) so that the lines after it stay in step.
  template <class F>
  T* Target(F create) {
    TVariable* target = fTarget != nullptr ? fTarget : &fScratch;
    if (!*target) *target = create();
    return target->get();
  }
  static tErrorRec NotCreated() {
    tErrorRec rec;
    rec.SetError(efIOF_ObjectNotCreated);
    return rec;
  }
  TVariable fScratch;
};

// ---- TTagEnumDict: a dictionary from an enumeration to tagged objects ----

template <DictKeyEnum K, TaggedItem V>
class TTagEnumDict : public TTagElem {
 public:
  using TDict = TEnumObjDict<K, V>;

  TTagEnumDict(std::string tagName, TDict* dict, int32_t indent, int32_t options = 0)
      : TTagElem(std::move(tagName), dict, indent, options) {}
  ~TTagEnumDict() override { DestroyVar(); }

  std::string_view ClassName() const override { return "TTagEnumDict"; }

  // The header line (also for an empty dictionary), then one entry block per key. The result is that of the
  // header line.
  int WriteTag(TDOSStr& stream) override {
    TDict* dict = Var<TDict>();
    if (dict == nullptr) return 0;
    int result = tags_detail::WriteValueLine(*this, "Start", stream);
    for (auto& [key, value] : *dict) {
      if (!value) continue;
      tags_detail::WriteEnumDictEntry(stream, NSPIndent, EnumTypeInfo<K>(), static_cast<int>(key), *value);
    }
    return result;
  }

  // Replaces the dictionary's content by the entries read, up to the first block that is not an entry (the
  // stream is put back before it). A key read twice keeps its last value. An entry that reads through to its own
  // end line is not handed back when it holds a fault (an unknown key is passed over, a faulty value kept as
  // read): given to the enclosing list, its end lines would close the enclosing blocks early and every entry and
  // field after it would be lost.
  tErrorRec ReadTag(TDOSStr& stream) override {
    TDict* dict = Var<TDict>();
    if (dict != nullptr) dict->clear();
    tErrorRec result = ReadLineBase(stream);
    while (true) {
      auto value = std::make_unique<V>();
      int ordinal = 0;
      const tags_detail::tDictEntry entry =
          tags_detail::ReadEnumDictEntry(stream, NSPIndent, EnumTypeInfo<K>(), ordinal, *value);
      if (entry == tags_detail::tDictEntry::NotAnEntry) break;
      if (entry == tags_detail::tDictEntry::Read && dict != nullptr) (*dict)[static_cast<K>(ordinal)] = std::move(value);
    }
    return result;
  }

  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override { CreateOwnVar<TDict>(); }
  void DestroyVar() override { DestroyOwnVar<TDict>(); }
};

// ---- TTagEnumRealDict: a dictionary from an enumeration to reals ----

template <DictKeyEnum K>
class TTagEnumRealDict : public TTagElem {
 public:
  using TDict = TEnumRealDict<K>;

  // aSetTypeInfo: the name of the set type of K (its component type is K itself), which names the key line
  // ("VarWeightSet") and, followed by "Val", the value line.
  TTagEnumRealDict(std::string aTagName, TDict* aVarAdr, int32_t aNSPIndent, std::string aSetTypeInfo)
      : TTagElem(std::move(aTagName), aVarAdr, aNSPIndent, 0), SetTypeInfo(std::move(aSetTypeInfo)) {}
  ~TTagEnumRealDict() override { DestroyVar(); }

  std::string_view ClassName() const override { return "TTagEnumRealDict"; }

  // "EnumRealDict", the key set and the values (two decimals, in ascending key order) two spaces deeper, and
  // "End of EnumRealDict". The result is that of the header line.
  int WriteTag(TDOSStr& stream) override {
    TDict* dict = Var<TDict>();
    if (dict == nullptr) return 0;
    std::vector<std::pair<int, double>> pairs;
    pairs.reserve(dict->size());
    for (const auto& [key, value] : *dict) pairs.emplace_back(static_cast<int>(key), value);
    return tags_detail::WriteEnumRealDict(*this, stream, EnumTypeInfo<K>(), SetTypeInfo, pairs);
  }

  // Replaces the dictionary's content. The values are matched to the keys from the highest key down (with as
  // many values as keys the lowest key gets the first value); fewer values than keys give
  // efTAG_ValuesNotAssigned, the pairs stored before the shortage staying.
  tErrorRec ReadTag(TDOSStr& stream) override {
    TDict* dict = Var<TDict>();
    if (dict != nullptr) dict->clear();
    ReadLineBase(stream);
    std::vector<std::pair<int, double>> pairs;
    const tErrorRec result = tags_detail::ReadEnumRealDict(*this, stream, EnumTypeInfo<K>(), SetTypeInfo, pairs);
    if (dict != nullptr)
      for (const auto& [ordinal, value] : pairs) (*dict)[static_cast<K>(ordinal)] = value;
    return result;
  }

  uint32_t GetVarSize() const override { return 8; }
  void CreateVar() override { CreateOwnVar<TDict>(); }
  void DestroyVar() override { DestroyOwnVar<TDict>(); }

  std::string SetTypeInfo;
};

}  // namespace tarvik
