#pragma once
// Names of the PV fields of a scene by their place, so that a user finds "Row#2 Col#3" where the second row from the
// back and the third table of that row stand; and the orientation numbers of fields read from an exchange file.
// Only fields still bearing a default name are renamed: a name the user gave is never touched.
#include <string>

namespace tarvik {

class TShdScene;
class TShdField;

// Whether a field's name is one the program gave (its kind's default, "Table", or "Object ..." from an import).
bool HasDefaultFieldName(const TShdField& aField);

// Renames the fields with a default name, walking the orientations from the highest number down, within one
// orientation the rows from the back (highest Y in the field's own frame) and within a row from the highest X: sheds,
// trackers and domes numbered per family ("Shed #1", "Tracker #2"...), single tables by "Row#r Col#c" (with the
// orientation when the scene has several). A dome's backface field is named with its main field.
void NameFields(TShdScene& bScene);

// What AssignFieldOrientations did.
struct TOrientAssignment {
  int Assigned = 0;    // fields given an orientation number
  int Unassigned = 0;  // fields whose plane fits none of the eight orientations: left without a number
};

// Gives each fixed PV field (trackers excepted), in list order, the first orientation of the scene whose plane is
// within one degree of its own (horizontal planes by azimuth with OrientTiltZero), adding an orientation for a new
// plane. Once eight exist, a field of yet another plane is left without a number and counted in Unassigned, so that
// the caller tells the user; the fields already matched keep theirs.
TOrientAssignment AssignFieldOrientations(TShdScene& bScene);

}  // namespace tarvik
