#pragma once
// Names of new and copied objects of a scene or a building, so that the user tells them apart: a kind's default
// name numbered after the objects of its kind, and copies numbered "Tree (Copy 1)", "Tree (Copy 2)"...

#include <string>

#include "shading/lists/shd_object_list.h"

namespace tarvik {

// The object list that the object's parent owns (a scene's objects, a building's parts); null for any other parent.
TShdObjectList* ParentObjectList(const TShdObject& obj);

// A name for a new object that does not clash with the names of the list: aComment (the object's display name when
// empty) without a trailing "(...)" or number ("Tree no 12", "Tree #3" and "Tree (2)" give "Tree"); a PV field
// whose aComment holds its kind's default name gets " #" and one more than the highest number or count of its kind;
// an elementary shape or a ground gets " #" and one more than the count of the objects already so named. Without a
// list the cleaned name is given as it is.
std::string DefaultComment(const TShdObject& obj, const std::string& aComment, const TShdObjectList* list);

// Names the object as the next copy of aSource among the objects of its parent's list: the source's name without
// its own " (Copy N)", then " (Copy " and one more than the highest such number in the list, then ")". Nothing for
// an object whose parent owns no list.
void SetCommentCopyOf(TShdObject& obj, const TShdObject& aSource);

}  // namespace tarvik
