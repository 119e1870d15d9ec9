#pragma once
// What the two trees of the MPPT power sharing page do to the array, without a window. The sub-arrays that may
// share an inverter type's nominal power are grouped by inverter file (one inverter type); each type holds a
// list of configurations numbered 1..k in tree order, configuration n being the sub-arrays whose configuration
// id is n - 1. A configuration may stand empty for a while (just added, or left so by a move), so the number of
// configurations of a type is kept here; the sub-arrays' ids are the rest of the state, and the trees are drawn
// from both after every operation. An inverter type holds at most as many configurations as it has inverters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {
class TMainArray;
class TSubArray;
class TPowerSharing;
struct TArraySharingViews;
}  // namespace tarvik

namespace tarvik::ui {

enum class tSharingNodeType { tntInverter, tntSharingGroup, tntSubArray };

// One inverter type of the trees.
struct TSharingInverterType {
  std::string NomF;   // inverter file name (the key of the power sharing object)
  std::string Model;  // commercial model shown
  int32_t NbMPPT = 1;
  double PNomConv = 0;  // kW
  // Inverters of the type: the MPPT inputs of its sharing sub-arrays over the inputs of one inverter. The most
  // configurations it may hold.
  int32_t NConfig = 0;
  int32_t NSlots = 0;                 // configurations now shown, 1..NSlots
  std::vector<int32_t> Members;       // sharing sub-arrays (1-based numbers), array order
  std::vector<int32_t> ListMembers;   // sub-arrays of the list under this type: every one of the same model
};

// A cell typed into the Pnom/MPPT or % Pnom column: every character but digits, "$", ".", "," and "-" removed,
// a comma read as the decimal point; nothing for an empty or unreadable text ("1.234.5").
std::optional<double> ParseSharingCell(std::string_view aText);

class TSharingTreeController {
 public:
  explicit TSharingTreeController(TMainArray& aArray);
  ~TSharingTreeController();
  TSharingTreeController(const TSharingTreeController&) = delete;
  TSharingTreeController& operator=(const TSharingTreeController&) = delete;

  // Takes the array's state again (the configuration ids compacted, empty configurations gone): at the start,
  // on entering the page, and after the array was given back whole.
  void Build();

  TMainArray& Array() const { return fArray; }
  TPowerSharing& Sharing() const { return *fSharing; }
  const std::vector<TSharingInverterType>& Types() const { return fTypes; }
  TSubArray* SubArray(int32_t aNo) const;
  // The type index of a sub-array's configuration tree, -1 when it shares with none.
  int32_t TypeOf(int32_t aNoSubArray) const;
  // Configuration number (1-based) of a sub-array, 0 when in none.
  int32_t ConfigOf(int32_t aNoSubArray) const;
  // Members of configuration n of type t, by SubArrayID.
  std::vector<int32_t> ConfigMembers(int32_t aType, int32_t aConfigNo) const;
  bool AutoEqual() const;

  // ---- Drops ----
  // The configuration a drop onto a node of the configuration tree goes to: for an inverter node (aConfigNo 0) a
  // new one when the type has room, else 0 (refused); for a configuration or sub-array node its number.
  int32_t DropTarget(int32_t aType, int32_t aConfigNo) const;
  // Whether the sub-arrays (from the list when aFromList, else from the configuration tree, each standing under
  // the type aSourceType) may go there: same type, not yet there, a list one not yet in a configuration.
  bool CanDropOnConfig(const std::vector<int32_t>& aSubArrays, int32_t aSourceType, bool aFromList, int32_t aType,
                       int32_t aConfigNo) const;
  // Puts them into configuration aConfigNo of aType (0: a new one); a configuration of the tree left empty is
  // removed and the others renumbered. True when one moved.
  bool DropOnConfig(const std::vector<int32_t>& aSubArrays, int32_t aSourceType, bool aFromList, int32_t aType,
                    int32_t aConfigNo);
  // Back onto the list under aType: only configuration members of that type.
  bool CanDropOnList(const std::vector<int32_t>& aSubArrays, int32_t aSourceType, bool aFromList,
                     int32_t aType) const;
  bool DropOnList(const std::vector<int32_t>& aSubArrays, int32_t aSourceType, bool aFromList, int32_t aType);

  // ---- Actions ----
  // A new, empty configuration at the end of the type; its number, 0 when the type is full.
  int32_t AddConfig(int32_t aType);
  // Every sub-array of the configuration leaves it, and it goes; those after it move up one number.
  void DeleteConfig(int32_t aType, int32_t aConfigNo);
  // Every configuration of the type goes.
  void DeleteAllConfigs(int32_t aType);
  // The sub-array leaves its configuration; an emptied configuration goes when aDeleteEmptied, and the rest of a
  // configuration is equalised when automatic equal Pnom is on.
  void RemoveSubArray(int32_t aNoSubArray, bool aDeleteEmptied);
  // Configuration n changes place with its previous (aUp) or next one; false when there is none.
  bool MoveConfig(int32_t aType, int32_t aConfigNo, bool aUp);
  // Equal PV/AC ratios within configuration n of the type (0: every configuration of it).
  void Equalize(int32_t aType, int32_t aConfigNo);
  // The inverter's nominal power per input (per inverter without multi-MPPT) for each sub-array.
  void ResetPnom(const std::vector<int32_t>& aSubArrays);
  // Switches automatic equal Pnom; switched on, every configuration is equalised.
  void ToggleAutoEqual();
  // Empty configurations removed, numbers 1..k without gaps (at OK).
  void CleanUp();

  // ---- Cells of the configuration tree ----
  // Column 2 the input's AC power (kW), column 3 its % of the inverter's nominal power. False (nothing changed)
  // for another column, an unreadable text or while automatic equal Pnom is on.
  bool SetCell(int32_t aNoSubArray, int aColumn, std::string_view aText);
  bool CellEditable(int32_t aNoSubArray, int aColumn) const;
  std::string InverterCell(int32_t aType, int aColumn) const;
  std::string ConfigCell(int32_t aType, int32_t aConfigNo, int aColumn) const;
  std::string SubArrayCell(int32_t aNoSubArray, int aColumn, bool aConfigTree) const;
  // The check of configuration n of the type (red with its message as hint when an error or a warning).
  tErrorRec VerifyConfig(int32_t aType, int32_t aConfigNo) const;

 private:
  void SetId(int32_t aNoSubArray, int32_t aId);
  // Removes slot n of the type: the ids above it move down one.
  void RemoveSlot(int32_t aType, int32_t aConfigNo);
  int32_t CountMPPT(int32_t aType, int32_t aConfigNo) const;

  TMainArray& fArray;
  std::unique_ptr<TArraySharingViews> fViews;
  std::unique_ptr<TPowerSharing> fSharing;
  std::vector<TSharingInverterType> fTypes;
};

}  // namespace tarvik::ui
