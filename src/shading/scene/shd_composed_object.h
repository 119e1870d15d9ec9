#pragma once
// A stored set of shading objects without a scene (kind pvShdObjects): a selection of the 3D editor exported to its
// own file and imported into another scene.
#include <memory>
#include <string_view>

#include "base/objects/obj_pv.h"
#include "shading/lists/shd_object_list.h"

namespace tarvik {

class TShdComposedObject : public TObjPV {
 public:
  explicit TShdComposedObject(TObjPV* aParentObj = nullptr);
  ~TShdComposedObject() override;
  TShdComposedObject(const TShdComposedObject&) = delete;
  TShdComposedObject& operator=(const TShdComposedObject&) = delete;
  std::string_view ClassName() const override { return "TShdComposedObject"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdComposedObject>(); }
  // The base tags, then the objects ("ListeObjets"), this set their parent.
  void SetTagList(int options) override;
  // The objects of the tagged form; a tracker's axis azimuth stored in its tracking plane moves into its field.
  tErrorRec ReadBody(TDOSStr& stream) override;
  // The older form: objects one after another, at least one and as many as the stored flags count, up to the end of
  // the stream or its first error (which is the answer).
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // The flags hold the number of objects.
  int Write(TDOSStr& stream) override;
  // The objects copied, this set their parent.
  void CopyInst(const TObjPV& source) override;

  TShdObjectList ObjectsList{20};

 private:
  void MoveTrackerAxesIntoFields();
};

}  // namespace tarvik
