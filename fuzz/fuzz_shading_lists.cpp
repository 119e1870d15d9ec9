// Object lists of the near-shading scene in their stored form: the list of a scene (or of a building) read with every
// kind it can hold, then a group of that scene read against it. The list is written back and read again, its
// grounds get their height hash and a look-up, and the scene is copied, as a scene does after loading. Parts are
// split by the separator line "----": the list's text (from its list line), then the group's text.
#include <memory>

#include "harness_common.h"
#include "shading/ground/ground_object.h"
#include "shading/lists/shd_object_group.h"
#include "shading/lists/tag_shd_obj_list.h"
#include "shading/scene/shd_scene.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

// The list element reads after its list line, whose value an enclosing tag list puts into Field.
void ReadListText(TShdObjectList& list, TObjPV* parent, std::string_view text) {
  auto in = TDOSStr::FromString(std::string(text), dosRead);
  std::string line;
  if (!in->ReadLine(line)) return;
  TTagShdObjList tag("ListeObjetsElem", &list, 2, 0, parent);
  const size_t eq = line.find('=');
  tag.Field = eq == std::string::npos ? std::string() : line.substr(eq + 1);
  tag.ReadTag(*in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), "----\n");
  if (parts.empty()) return 0;
  TShdScene scene;
  ReadListText(scene.ObjectsList, &scene, parts[0]);
  scene.ObjectsList.SetLastCreated();

  // Written back and read again.
  {
    TTagShdObjList tag("ListeObjetsElem", &scene.ObjectsList, 2, 1 << 12, &scene);
    auto out = TDOSStr::FromString("", dosCreate);
    tag.WriteTag(*out);
    TShdScene again;
    ReadListText(again.ObjectsList, &again, out->TakeText());
    again.ObjectsList.IsEqual(&scene.ObjectsList);
  }
  for (const auto& o : scene.ObjectsList.Items()) {
    if (auto* g = dynamic_cast<TShdGroundObject*>(o.get())) {
      g->BuildSpaceHashIfNeeded();
      double alt = -1e300;
      g->Altitude(1.5, 2.5, alt);
    }
  }
  if (parts.size() > 1) {
    TShdObjectGroup& group = scene.AddGroup("");
    auto in = TDOSStr::FromString(std::string(parts[1]), dosRead);
    group.Read(*in);
    group.Objects();
  }
  TShdScene copy;
  copy.CopyScene(scene);
  if (copy.ObjectsList.Count() > 0) copy.DeleteObject(copy.ObjectsList.ShdObject(1));
  scene.ObjectsList.DisplayStr(0x3FFFF, 0);
  return 0;
}
