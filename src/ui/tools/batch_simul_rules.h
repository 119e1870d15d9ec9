#pragma once
// What the batch simulation dialog shows and allows, without a window: the check boxes of the batch parameters
// (their page, group, caption and parameter), which groups and pages a variant's system offers, and which boxes the
// parameters already used leave enabled (those that exclude each other).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "simvars/par_simul.h"
#include "util/tags/enum_codes.h"

namespace tarvik::ui {

// The pages of the varied parameters, in their order.
enum class tBatchPage : int { Meteo, Plane, Shadings, System, Losses };

struct TBatchGroup {
  const char* Name;       // object name of the group box ("" for a page without groups)
  const char* TitleKey;
  bool Capital;
  tBatchPage Page;
};
struct TBatchParamBox {
  const char* Name;  // object name of the check box
  const char* Key;
  bool Capital;
  int ID;  // binding id
  tParIdent Par;
  int Group;  // index in BatchGroups()
};
std::span<const TBatchGroup> BatchGroups();
// Every bound check box, page by page and group by group, in the order they stand. Several boxes may bind one
// parameter (a height over ground in each kind of array): they show one flag.
std::span<const TBatchParamBox> BatchParamBoxes();
// The group index of a group's object name (-1 for none).
int BatchGroupIndex(const std::string& aName);

// What the variant's system offers.
struct TBatchVariantKind {
  TFieldType FieldType{};
  bool HasShadingParams = false;  // a scene with PV fields whose simulation takes linear or module shadings
  bool ShedsArray = false;        // the scene's first object is an array of sheds or of domes
  bool TrackingArray = false;     // ... an array of trackers
  bool Bifacial = false;
  bool DegradationPertinent = false;
  bool Debug = false;  // a debugging run of the program
};
struct TBatchLayout {
  bool PlanePage = false, FixedPlane = false, Sheds = false, UnlimTrack = false;
  bool ShadingsPage = false, ShedsArray = false, TrackingArrays = false;
  bool Degradation = false;
  // Only a debugging run offers the unavailability parameters.
  bool Unavailability = false;
};
TBatchLayout BatchLayout(const TBatchVariantKind& aKind);

// The enabled state the exclusion rules give to the boxes they touch, in the order the rules run (a later entry
// for one box wins). aSender: the object name of the box whose click led here, "" for a refresh of no control (the
// opening, a change of page). aUsed: whether a parameter is used in the batch.
std::vector<std::pair<std::string, bool>> BatchEnabling(const std::string& aSender,
                                                        const std::function<bool(tParIdent)>& aUsed);

// The separator choice of the dialog (1 the system's list separator, 2 ";", 3 ",", 4 tab) and the character kept.
int BatchSeparatorChoice(char aCSVCar);
char BatchSeparatorChar(int aChoice);

}  // namespace tarvik::ui
