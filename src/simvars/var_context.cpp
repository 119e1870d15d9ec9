/*
 * Defines the out-of-line defaults of the owner interfaces: most return a fixed neutral value, and
 * those of TVariantContext go through Systeme() or MainArray() and answer for a missing object
 * when the pointer is null. A variant therefore gets its system kind, nominal power and
 * concentration by overriding just those two accessors. The two free functions at the end give
 * callers a context to ask, either the shared one without an owner or the one found by a cast.
 */
#include "simvars/var_context.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "site/transposition.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tagged_object.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

double TBatteryContext::CapacityEffGlob(int /*aOpt*/, double /*aIBattGlob*/, double /*aTBatt*/) const { return 0.0; }
double TBatteryContext::GassingMass(double /*aIGassing*/, double /*aTBatt*/) const { return 0.0; }
double TBatteryContext::IChargeBalance(double /*SOCDeb*/, double /*SOCFin*/, double /*IBMoy*/, double /*TBatt*/,
                                       double /*aDuree*/) const {
  return 0.0;
}
int TBatteryContext::MultCurrent(bool /*aModeAff*/) const { return 1; }

double TArrayContext::CosPhiAver(int /*aMonth*/) const { return 1.0; }
double TArrayContext::PNomPV(int /*aNoOrient*/, int /*aPNomKind*/) const { return 0.0; }
double TArrayContext::ModulesArea(int /*aOptions*/) const { return 0.0; }

double TSystemContext::GetTanPhi(double aCosPhi, double aSign) const {
  // The clamp keeps acos within its domain, so a cosine of 1.02 counts as 1 and gives 0; 0.8 with
  // sign -1 gives -0.75.
  const double c = std::clamp(aCosPhi, 0.0, 1.0);
  return std::tan(std::acos(c)) * aSign;
}

double TSystemContext::TempBatterie(double aTAmb, int /*aNoMois*/) const { return aTAmb; }

tSystemType TVariantContext::SystemType() const {
  const TSystemContext* sys = Systeme();
  return sys ? sys->SystemType() : stNone;
}

double TVariantContext::PNomArray() const {
  const TArrayContext* arr = MainArray();
  return arr ? arr->PNomPV(0, 0) : 0.0;
}

bool TVariantContext::IsConcentrating() const {
  const TArrayContext* arr = MainArray();
  return arr && arr->IsConcentrating();
}

tErrorRec TVariantContext::GetParSimul(TParSimul* /*aParSimul*/) const { return tErrorRec{}; }

const TVarOwnerContext& NoOwnerContext() {
  static const TVarOwnerContext kNoOwner;
  return kNoOwner;
}

const TVarOwnerContext* OwnerContextOf(const TTaggedObject* aOwner) {
  // This casts across to a sibling base at run time, and a null owner gives nullptr.
  return dynamic_cast<const TVarOwnerContext*>(aOwner);
}

}  // namespace tarvik
