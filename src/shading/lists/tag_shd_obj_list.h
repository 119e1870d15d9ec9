#pragma once
// The tag element through which a scene or a building stores its whole object list in place, each object in its
// own full stored form (so one list holds objects of every shading kind):
//   I   "ListeObjetsElem, list of=N TShdObject"
//   I+2 "PVObject_1=pv<kind>" ... "End of PVObject pv<kind>", for each object
//   I   "End of ListeObjetsElem"
// Options: bit 4 keeps the objects at the list line's indentation; bit 12 an empty line before the list line and
// before each object; bit 13 one after the end line. An empty list writes nothing.
#include <cstdint>
#include <string>

#include "shading/lists/shd_object_list.h"
#include "util/tags/tag_elem.h"

namespace tarvik {

class TTagShdObjList : public TTagElem {
 public:
  TTagShdObjList(const std::string& aName, TShdObjectList* aList, int32_t aIndent, int32_t aOptions,
                 TObjPV* aParent);
  ~TTagShdObjList() override;
  std::string_view ClassName() const override { return "TTagShdObjList"; }
  int WriteTag(TDOSStr& S) override;
  // Empties the list, then reads the objects up to the end line, each created with the kind its header names and
  // the list's parent, and added. The count is never trusted: objects are read one by one up to the end line.
  // An object of a kind the program cannot create (unknown, or not a shading object) gives efGEN_UndefInstance
  // and is skipped to its own end line; the others are read on.
  tErrorRec ReadTag(TDOSStr& S) override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return sizeof(void*); }
  // An own variable is a new empty list (with the tag's parent), freed with the tag.
  void CreateVar() override;
  void DestroyVar() override;

 private:
  TObjPV* fParent = nullptr;
  std::string fName;
};

}  // namespace tarvik
