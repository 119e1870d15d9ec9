#pragma once
// The commercial data every component holds: manufacturer, model, data source, years of availability, sizes,
// weight, remarks and currency. Stored as the component's block "PVObject_Commercial=pvCommercial" (usually
// without "Version", "ParObj1" and "ParObj2": the embedding element gives those TagOptions), and as the first
// columns and the remark columns of the component's database line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv.h"

namespace tarvik {

class TCommercial : public TObjPV {
 public:
  explicit TCommercial(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TCommercial"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  // isEqual(ref, true) when ref is a commercial record, else all bits 0..7.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;

  // Difference bits: 0 model; 1 manufacturer or comment; 2 data source; 3 years; 4 remarks (and their flags);
  // 5 sizes; 6 weight; 7 currency. complete: also bits 4 to 7.
  uint32_t isEqual(const TCommercial& other, bool complete = true) const;

  // The first and last years of availability, as integers, into the owner's ParObj1 and ParObj2.
  void SetYears();
  // The first year of availability (0 when not given).
  int GetYearBeg() const;

  // ---- Database line ----
  // The first seven columns of a database line of the owner's kind: the line tag (the owner kind's prefix, or
  // "AAAA"), manufacturer, model, the owner's file name, data source, first and last year. Sets the owner's
  // Comment (manufacturer, tab, model, tab, data source), NomF, fPosC (after column 7) and fCSVCar (the
  // separator detected from the line's first 12 characters). efGEN_InvalidClipBLine with the tag as argument when
  // column 1 does not begin with the tag.
  tErrorRec GetHeaderFromString(std::string_view line);
  // The same seven columns, each followed by separ (a separator inside a text is replaced by its substitute).
  std::string SetHeaderToString(char separ = ';') const;
  // From the owner's fPosC: remarks 1 to 3, the comment, then remarks 4 and 5 (modules), 4 to 7 (inverters) or
  // two more kept when not empty (DC converters, batteries). Each unquoted and trimmed; a remark holding the
  // separator gives ewCOM_SemiColonInRemarks.
  tErrorRec GetRemarksFromString(std::string_view line);
  // Remarks 1 to 3 (each without its part up to the first ":"), the comment, remarks 4 and 5, then 6 and 7 when
  // not empty, each followed by separ.
  std::string SetRemarksToString(char separ = ';') const;
  // The remarks as one column: each remark followed by "#".
  std::string AddRemarksToString() const;
  // The remarks from such a column: split at separ, each trimmed, empty ones dropped; a text without separ is
  // one remark (when not empty) with its double quotes removed.
  void SetRemarksFromString(std::string_view text, char separ = '#');
  // From the owner's fPosC: height, width, depth in mm and weight in kg. ewGEN_InvalidNumFormat ("in Mechanical
  // data") for a field that is no number; empty fields leave 0.
  tErrorRec GetSizesFromString(std::string_view line);
  std::string SetSizesToString(char separ = ';') const;

  // The first missing item: model (efCOM_DefineModel), manufacturer (efCOM_DefineManufacturer), the owner's file
  // name with the owner kind's extension (efCOM_DefineFileName). Empty when complete.
  tErrorRec VerifHeader(int options = 0) const;
  // "Manufacturer, Model" (the comma only when both), T("NotDefined") when neither.
  std::string Manuf_Model(int option = 0) const;
  // The years of availability in words: "ProdFrom" y1 "To" y2, "ProdSince" y1, "AvailableUntil" y2; "" when none.
  std::string AvailabilityStr() const;

  std::string Manufacturer;
  std::string Model;
  std::string DataSource;
  std::string YearBeg;
  std::string YearEnd;
  double Largeur = 0.0;     // width, m
  double Hauteur = 0.0;     // height or length, m
  double Profondeur = 0.0;  // depth, m
  double Weight = 0.0;      // kg
  double Diameter = 0.0;    // m, of a cylindrical cell
  std::vector<std::string> Remarks;
  std::string NomMonComm;  // currency code of prices

 private:
  // The object whose header the database line fills: the owner, or this record without one.
  TObjPV& Owner() const;
};

// Registers the class with the object factory.
bool RegisterCommercialClass();

}  // namespace tarvik
