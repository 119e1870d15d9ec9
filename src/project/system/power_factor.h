#pragma once
// The power factor of a system's grid injection as the user thinks of it (TPowerFactor): a cos phi with its leading
// or lagging sense, or a signed tan phi, yearly and month by month. The system keeps only signed tan phi values
// (TanPhi, TanPhiM) and the monthly flag; this object is the one view of them that the dialogs bind to, and every
// setter writes through to the system at once, so no control holds a second copy of the system's values.
//
// Sign convention of the system: a tan phi above -1e-9 (zero included) is lagging, below it leading. A cos phi
// shown is always positive: cos(arctan(tan phi)).
#include <array>
#include <string>

namespace tarvik {

class TSysteme;

class TPowerFactor {
 public:
  // How the monthly values are shown and typed; mvtNone is the empty value of a radio group, never a choice.
  enum TMonthValType { mvtNone = 0, mvtLeading = 1, mvtLagging = 2, mvtTanPhi = 3 };

  // A snapshot of the system's values (none: tan phi 0, no monthly values, cos phi lagging). The month kind is
  // read from the twelve values: all lagging gives cos phi lagging (so twelve zeros do), else all leading gives
  // cos phi leading, else tan phi.
  explicit TPowerFactor(TSysteme* aSystem = nullptr);

  double GetCosPhi() const;
  // Keeps the present sense (a leading value stays leading; zero or lagging gives lagging).
  void SetCosPhi(double aCosPhi);
  double GetTanPhi() const { return fTanPhi; }
  void SetTanPhi(double aTanPhi);
  // True for lagging.
  bool GetLeadLag() const { return fTanPhi > -kSignEps; }
  void SetLeadLag(bool aIsLagging);
  std::string LeadLagStr() const;

  bool GetMonthly() const { return fMonthlyVal; }
  void SetMonthly(bool aIsMonthlyVal);
  TMonthValType GetMonthlyType() const { return fMonthlyValType; }
  // Leading or lagging turns every month's sign that way (its size kept); tan phi keeps the signs; none: nothing.
  void SetMonthlyType(TMonthValType aMonthlyValType);
  // Month 1..12 as the month kind shows it (a cos phi, or the tan phi); other months read 0.
  double GetMonthlyVal(int aMonth) const;
  // A value typed in the month kind's terms; a month outside 1..12 is ignored.
  void SetMonthlyVal(int aMonth, double aValue);
  // Every month takes the yearly tan phi, and the kind follows its sense.
  void SetFromYearly();

  double MonthlyTanPhi(int aMonth) const { return aMonth >= 1 && aMonth <= 12 ? fMonthlyTanPhi[aMonth] : 0.0; }

  static constexpr double kSignEps = 1e-9;

 private:
  void SetMonthTanPhi(int aMonth, double aTanPhi);

  TSysteme* fSystem = nullptr;
  double fTanPhi = 0;
  bool fMonthlyVal = false;
  TMonthValType fMonthlyValType = mvtLagging;
  std::array<double, 13> fMonthlyTanPhi{};  // 1..12
};

}  // namespace tarvik
