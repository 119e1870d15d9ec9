#pragma once
// Tag elements through which a stored object embeds other stored objects in its own text.
//
// One embedded object declared as "Site" (I its indentation):
//   I   "PVObject_Site=pvGeoSite"
//   I+2 the object's own fields
//   I   "End of PVObject pvGeoSite"
// An absent object writes nothing. Options: bit 12 an empty line before, bit 13 one after; bits 14, 15, 16 are
// passed to the object (no "Comment", no "Version", no "ParObj1"/"ParObj2").
//
// A list of N > 0 objects declared as "CompareMesList":
//   I   "CompareMesList, list of=N PVObjects"
//       an empty line, then I+2 "PVObject_1=pv<kind>" ... "End of PVObject pv<kind>", for each object
//   I   "End of CompareMesList"
// Each element's header names its kind, so one list may hold objects of several kinds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "util/tags/tag_elem.h"

namespace tarvik {

class TTagPVObject : public TTagElem {
 public:
  // Bound to an owning pointer of the caller: reading creates the object when it is empty, of aKind, or of the
  // kind the header names when aKind is pvNone.
  TTagPVObject(const std::string& aName, std::unique_ptr<TObjPV>* aObj, int32_t aIndent, tObjPVType aKind,
               int32_t aOptions, TObjPV* aParent);
  // Bound to an object the caller holds itself (a member): it is never replaced.
  TTagPVObject(const std::string& aName, TObjPV& aObj, int32_t aIndent, int32_t aOptions, TObjPV* aParent);

  std::string_view ClassName() const override { return "TTagPVObject"; }
  int WriteTag(TDOSStr& S) override;
  // After the header line (the kind in Field): the object's InitInst, its parent, then its fields up to its end
  // line. efIOE_UnexpectedPVObject when the header names a kind other than the bound object's (the lines are
  // then skipped up to the matching end line); efGEN_UndefInstance for a kind without registered class.
  tErrorRec ReadTag(TDOSStr& S) override;
  tErrorRec ReadTagReader(const TTagReader& node) override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return sizeof(void*); }

  TObjPV* Object() const;

 private:
  std::unique_ptr<TObjPV>* fOwned = nullptr;
  TObjPV* fFixed = nullptr;
  tObjPVType fKind = pvNone;
  TObjPV* fParent = nullptr;
  std::string fName;
};

class TTagObjPVList : public TTagElem {
 public:
  using TList = std::vector<std::unique_ptr<TObjPV>>;

  TTagObjPVList(const std::string& aName, TList* aList, int32_t aIndent, int32_t aOptions, TObjPV* aOwner);

  std::string_view ClassName() const override { return "TTagObjPVList"; }
  int WriteTag(TDOSStr& S) override;
  // After the list line: the stored objects appended to the bound list, then the end line. An element of a kind
  // without registered class stops the reading with efGEN_UndefInstance (its lines are skipped to the list's
  // end); the elements read before stay.
  tErrorRec ReadTag(TDOSStr& S) override;
  tErrorRec CompareVal(TTagElem& ref) override;
  uint32_t GetVarSize() const override { return sizeof(void*); }

 private:
  TObjPV* fOwner = nullptr;
  std::string fName;
};

}  // namespace tarvik
