/*
 * Reads, writes and compares objects in two steps: the virtual SetTagList rebuilds the element
 * list, then that list does the work on the stream or node. The composite class wraps reading in
 * its two hooks, while the fixed-list class reads and writes through the list it already holds.
 */
#include "util/tags/tagged_object.h"

#include "util/core/runtime_env.h"
#include "util/tags/tag_reader.h"

namespace tarvik {

TTaggedObject::TTaggedObject() = default;
TTaggedObject::~TTaggedObject() = default;

std::unique_ptr<TTaggedObject> TTaggedObject::NewInstance() const { return std::make_unique<TTaggedObject>(); }

void TTaggedObject::SetTagList(int /*options*/) {
  if (!TagList)
    TagList = std::make_unique<TTagList>(this, 0);
  else
    TagList->ClearAll();
  // Set before an override appends its elements, since those take their indentation from the list.
  TagList->NSPIndent = NSPIndent;
}

tErrorRec TTaggedObject::Read(TDOSStr& stream) {
  SetTagList(1);
  return TagList->ReadTagList(stream);
}

tErrorRec TTaggedObject::ReadTagReader(const TTagReader& node) {
  SetTagList(1);
  return TagList->GetFromTagReader(node);
}

int TTaggedObject::Write(TDOSStr& stream) {
  fVersion = RuntimeVersion();
  SetTagList(0);
  return TagList->WriteTagList(stream, 0);
}

void TTaggedObject::ReadTagField(std::string& text) { text.clear(); }

std::string TTaggedObject::WriteTagField() { return {}; }

void TTaggedObject::IsEqualTL(TTaggedObject& ref, TErrorList& differences) {
  SetTagList(0);
  ref.SetTagList(0);
  // Positions start at 1. Only this object's elements are walked, so the result depends on
  // direction: A, B against A, C reports B as not found and says nothing of C.
  for (int i = 1; i <= TagList->Count(); ++i) {
    TTagElem* e = TagList->GetTagByIndex(i);
    TTagElem* r = ref.TagList->GetTagByName(e->TagName, 0);
    if (r == nullptr) {
      tErrorRec rec;
      rec.SetError(efIOE_TagNotFound, {}, e->TagName);
      differences.Add(rec);
      continue;
    }
    tErrorRec rec = e->CompareVal(*r);
    if (rec.NotEmpty()) differences.Add(rec);
  }
}

// ---- TCompositeTaggedObject ----

std::unique_ptr<TTaggedObject> TCompositeTaggedObject::NewInstance() const {
  return std::make_unique<TCompositeTaggedObject>();
}

tErrorRec TCompositeTaggedObject::Read(TDOSStr& stream) {
  BeforeRead();
  tErrorRec rec = TTaggedObject::Read(stream);
  // Runs whatever the record says, but an exception from the read skips it.
  AfterRead();
  return rec;
}

tErrorRec TCompositeTaggedObject::ReadTagReader(const TTagReader& node) {
  BeforeRead();
  tErrorRec rec = TTaggedObject::ReadTagReader(node);
  AfterRead();
  return rec;
}

int TCompositeTaggedObject::Write(TDOSStr& stream) {
  SetTagList(0);
  return TagList->WriteTagList(stream, kTagListNoEndTag);
}

// ---- TTaggedObjectFixedTagList ----

TTaggedObjectFixedTagList::TTaggedObjectFixedTagList(int32_t indent, int listOptions) {
  NSPIndent = indent;
  // The list copies NSPIndent, which must therefore be set first.
  TTaggedObject::SetTagList(listOptions);
}

std::unique_ptr<TTaggedObject> TTaggedObjectFixedTagList::NewInstance() const {
  // The copy shares the indentation only; its list starts without elements.
  return std::make_unique<TTaggedObjectFixedTagList>(NSPIndent, 0);
}

// Calling SetTagList here would empty the list and lose the elements its creator added.
tErrorRec TTaggedObjectFixedTagList::Read(TDOSStr& stream) { return TagList->ReadTagList(stream); }

int TTaggedObjectFixedTagList::Write(TDOSStr& stream) { return TagList->WriteTagList(stream, kTagListNoEndTag); }

}  // namespace tarvik
