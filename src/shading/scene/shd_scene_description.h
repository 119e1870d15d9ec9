#pragma once
// The near-shading scene described: the summary the system summary dialog writes into its rich-text control (as
// styled runs of text, which the dialog renders), and the technical description of the log, its blocks chosen by
// option bits.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

class TShdScene;

// One run of the summary: a text with its colour ($BBGGRR), weight and size in points; a label cell is padded
// (or cut) to the label column's width; a line break may follow.
struct TSceneSummaryRun {
  std::string Text;
  uint32_t Color = 0;
  bool Bold = false;
  int Size = 8;
  bool LabelCell = false;
  bool LineBreak = false;
};

// The summary: the title, then the fields (kind, comment, areas, orientation), the system (trackers, one plane, or
// the orientations by their numbers in the variant's plane), the variant's comment when its grid system cannot be
// simulated, the other objects and the shading mode of the simulation; "no scene" or "no field" alone when there
// is nothing to describe. The fields are grouped into the scene's orientations first (the references kept), and
// the variant's grid system is checked (which sets its array's state).
std::vector<TSceneSummaryRun> ShdSceneSummary(TShdScene& bScene);
// The runs as plain text: label cells padded to aLabelChars characters, a line break as "\n".
std::string SceneSummaryText(const std::vector<TSceneSummaryRun>& aRuns, int aLabelChars);

// The technical description: bit 0 the counts, 1 the first field's table (when a table field), 3 the simulation's
// modes and flags, 4 every field's own orientation, 7 the axes of the first tracker (a tracker of one axis: its
// own, its tracking plane's and the variant plane's; also tracker aNoTable's when above 1), 8 the scene's
// orientations with their numbers in the variant's plane, 9 the orientation of each field (two orientations or
// more), 10 the factor tables of each orientation that has them, 16 the object list's counts, 17 the object list's own description; the other bits add nothing.
std::string ShdSceneDisplayStr(const TShdScene& aScene, int aOptions, int aNoTable = 0);

}  // namespace tarvik
