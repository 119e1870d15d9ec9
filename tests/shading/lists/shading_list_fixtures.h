#pragma once
// Scenes built by hand for the list tests: PV fields of one table as plain fields, obstacles as boxes, each with a
// creation number.

#include <memory>

#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik::shading_test {

inline std::unique_ptr<TShdField> PlainField(int noCreated, tObjPVType kind = pvShdArrayTable,
                                             const char* comment = "") {
  // One table, as a field read from a file.
  auto f = std::make_unique<TBareField>(kind);
  f->NTablesInArray = 1;
  f->NoObjCreated = noCreated;
  f->Comment = comment;
  return f;
}

inline std::unique_ptr<TShdObject> NumberedBox(int noCreated, float x = 0) {
  auto b = Box({x, 0, 0}, {x + 1, 1, 1});
  b->NoObjCreated = noCreated;
  return b;
}

}  // namespace tarvik::shading_test
