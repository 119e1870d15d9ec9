#pragma once
// DC wiring of one sub-array (TWiringResistance): up to three circuit levels from the modules to the inverter or
// controller input — string wires (level 1), wires of groups of parallel strings (level 2, group layout only) and
// the main wires to the inputs (level 3). From lengths, metal and the section of each level it gives the global
// resistance, voltage drop, mass and price, and chooses the sections that meet a target loss at least mass or
// least cost.
#include <array>
#include <cstdint>
#include <string>

#include "util/tags/tagged_object.h"

namespace tarvik {

// What the wiring reads of the sub-array that owns it. The sub-array implements it; without one the wiring works
// on one string of a module without current.
class TWiringSubArray {
 public:
  virtual ~TWiringSubArray() = default;
  // The module's current at its maximum power point from its datasheet (A).
  virtual double ModuleImp() const = 0;
  // The module's current at the maximum power point last evaluated (A).
  virtual double ModuleIMax() const = 0;
  // Strings in parallel of the sub-array.
  virtual int32_t NStringCh() const = 0;
  // Nominal current of the sub-array (A).
  virtual double INom() const = 0;
  // Load resistance of the sub-array at its maximum power point at that irradiance and temperature (Ω).
  virtual double ResLoadMPP(double aGIncid, double aTemp) const = 0;
  // Whether the converter the wires feed (the controller's when there is one, else the inverter's) tracks the
  // maximum power point.
  virtual bool ConverterIsMPPT() const = 0;
};

class TWiringResistance : public TTaggedObject {
 public:
  static constexpr int kNSections = 33;

  explicit TWiringResistance(const TWiringSubArray* aSubArray = nullptr);

  std::string_view ClassName() const override { return "TWiringResistance"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  // Tagged lines; at nesting level 0, the record of the older binary PV-field layout when the stream holds one
  // (it starts with the layout code, a control byte, where tagged text starts with a tag name or blanks).
  tErrorRec Read(TDOSStr& S) override;
  // The binary record of older variant files: seven 16-bit counts, five reals, 16 prices and a currency that are
  // dropped for the preferences' ones, three section numbers and three reserved 32-bit integers, then the rest of
  // the line. A record cut short sets the stream's error (9).
  tErrorRec ReadLegacyRecord(TDOSStr& S);

  // Every field but the owning sub-array; nothing without a source.
  void CopyInst(const TWiringResistance* aSource);
  // Bit set of differences: 0 layout or metal, 1 counts, 2 lengths, resistivity, target or sections, 3 currency,
  // 4 prices. 0: equal.
  uint32_t IsEqual(const TWiringResistance& aRef) const;

  // Section (mm²) of section number aNoWire (limited to 1..33).
  static double Section(int32_t aNoWire);
  static double Diameter(int32_t aNoWire);
  // mΩ per metre; a number outside 1..255 counts as 1.
  double SpecResistance(int32_t aNoSection) const;
  double Resistance(int32_t aNoSection, double aLength) const;
  // Mass per metre (kg) of the metal of the wires.
  double SpecMass(int32_t aNoWire) const;
  bool GetLossType() const;
  double Current(int32_t aNoCircuit) const;
  double MaxCurrent(int32_t aNoWire) const;
  int32_t NoSectMin(double aCurrent) const;
  double ResistCircuit(int32_t aNoCircuit) const;
  // Global resistance (mΩ), voltage drop (V), mass (kg), price (currency).
  double ResGlobal() const;
  double VoltageDropGlobal() const;
  double MassGlobal() const;
  int32_t NoPrixMax() const;
  double PrixGlobal() const;
  // Mode 1 least mass, mode 2 least price. Returns the loss measure of the sections chosen (ResGlobal, mΩ), or 0
  // when no combination meets the target; Message then says why.
  double OptimizeSections(int32_t aMode);
  // The target of OptimizeSections in mΩ.
  double TargetResistance() const;

  void SetSubArray(const TWiringSubArray* aSubArray) { SubArray = aSubArray; }

  const TWiringSubArray* SubArray = nullptr;
  int16_t TypeLayout = 1;
  int16_t TypeMetal = 1;
  int16_t NPannS = 0, NPannP = 0;
  int16_t NGroupS = 1;
  int16_t NGroupP = 1;
  int16_t NMPPTEff = 1;
  int16_t NInvEff = 0;
  double LongString = 0, LongGroup = 0, LongChamp = 0;
  double Resistivity = 18.8;
  uint8_t LossType = 1;
  double TargetLoss = 0.015;
  std::array<double, kNSections + 1> Price{};  // 1..33
  std::array<int32_t, 4> NoSect{0, 1, 1, 1};    // 1..3
  std::array<int32_t, 4> NoSectOpt{};           // 1..3
  std::string NomMonnWires;
  // The explanation left by the last OptimizeSections.
  std::string Message;

 private:
  void SetPricesFromPreferences();
  double NString() const;
};

}  // namespace tarvik
