#pragma once
// Measured data of an operating PV system, kept to be compared with a simulation of the same system: the
// measured-data format (".DAF"), a user ASCII format that also carries the accumulation and the system kind, and
// the measured data themselves (".DAM").
#include <memory>
#include <string_view>

#include "meteo/meteo.h"
#include "meteo/meteo_format.h"

namespace tarvik {

class TDataMesFormat : public TMeteoFormat {
 public:
  TDataMesFormat();
  std::string_view ClassName() const override { return "TDataMesFormat"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void InitInst(int options = 0) override;
  tErrorRec Read(TDOSStr& S) override;
  // Formats of version 3.3.9 and older embedded their entries in a layout that is no longer read.
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  // The checks of the meteo format, then: no system variable (array, inverter output, grid or user energy)
  // gives efMET_NotDataMeas unless a fatal error was found before.
  tErrorRec VerifFields(int aOptions) override;
};

// Measured data: a meteo object whose variables also hold the energies of the system, stored as measured hourly
// values, always with a flags variable (eliminated and missing hours).
class TDataMes : public TMeteo {
 public:
  TDataMes();
  std::string_view ClassName() const override { return "TDataMes"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  // The .MET form with the kind pvDataMeas; older untagged files carry their records after the header (and,
  // up to version 3.3.9, their own format). A list without a flags variable gets one.
  tErrorRec Read(TDOSStr& S) override;

 private:
  // The records of an untagged file: the result is the record of the stream's error code.
  tErrorRec ReadLegacyMeasures(TDOSStr& S);
};

// Registers the measured-data class with the object factory (kind pvDataMeas).
bool RegisterDataMesClass();

}  // namespace tarvik
