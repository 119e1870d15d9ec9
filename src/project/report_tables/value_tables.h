#pragma once
// Two small cell tables the report prints in the sections of several objects, laid out for the page (tmPrint):
//  - TValeursMensTab, one row of twelve monthly values (with the year for some) of one object: the bifacial
//    model's and the project's monthly albedo, the array's monthly soiling loss, a sub-array's incidence-angle
//    profile (a column per point), the system's monthly power factor, the user needs' monthly energy or water;
//  - TValeursJourTab, the hour-by-hour table of user needs given by daily profiles or by power probability classes.
// The monthly table reads its object as it is when painted, except the user needs, whose sums it computes and,
// for water needs, whose unit it sets: the report hands it a copy of the needs. The daily table works on a copy of
// its own.
#include <cstdint>
#include <memory>

#include "components/content/report_content.h"
#include "util/tables/cell_table.h"
#include "util/text/units.h"

namespace tarvik {

class TObjPV;
class TUserNeeds;

class TValeursMensTab : public TTableau {
 public:
  // aTypeValue: 0 the object's monthly values, 1 a sub-array's incidence-angle profile, 2 the array's monthly
  // soiling loss, 3 the system's monthly power factor. The object must outlive the table.
  TValeursMensTab(TObjPV* aObjPV, int aTypeValue);
  void SetupCadres(int Opt) override;
  void Paint() override;

  int TypeValue = 0;
  TObjPV* ObjPV = nullptr;  // not owned
};

class TValeursJourTab : public TTableau {
 public:
  // aObjPV: the user needs shown (any other object gives an empty table); the table paints a copy of them.
  explicit TValeursJourTab(const TObjPV* aObjPV);
  ~TValeursJourTab() override;
  void SetupCadres(int Opt) override;
  void Paint() override;

  const TObjPV* ObjPV = nullptr;  // not owned
  tUnitIdent UnitId = uikW;       // display unit of the powers, uiW or uikW
  uint8_t NDec = 0;               // decimals of the powers
  double Mult = 1;                // between the stored and the shown powers
  std::unique_ptr<TUserNeeds> fObjPVCopy;  // owned: the needs with their sums computed
};

// The block draws aTable (its Table keeps the texts): an untitled table picture the parent's width, at scale 1 with
// the table's own aspect, unless the block has its picture slot already. aSource: what the table reads, when it
// would not outlive the block.
void AttachValueTable(TReportBlockContent& bBlock, std::shared_ptr<TTableau> aTable,
                      std::shared_ptr<const void> aSource = {});

// The monthly needs' unit of the report's tables (see value_tables.cpp); aWater for water needs.
tUnitIdent NeedsMonthUnit(const TUserNeeds& aNeeds, bool aWater);

// The unit of the user needs' monthly table, with the needs prepared for it: water needs take the day form of the
// pumped-volume unit as their unit; loads given month by month up to the hourly file compute their sums, and a
// unit of power or share becomes kWh, then a thousand times larger while the largest month passes 1000 (each step
// also dividing the running maximum by 1000). The needs' unit otherwise.
tUnitIdent NeedsTableUnit(TUserNeeds& bNeeds);
// The need of column k (1..13, 13 the year) of that table, in MJ (water: m3).
double NeedsTableValue(const TUserNeeds& aNeeds, int k);

}  // namespace tarvik
