#pragma once
// Inverse solvers and minimisers of functions of one real, a two-variable minimiser, and the parabolic refinement
// of the extreme value of a uniformly sampled array.
//
// No routine raises or returns a failure flag: each returns its best value and records what went wrong in the
// calling thread's math error state (TGlobalVars: MathErrInd bits 1 no convergence of FInverseGauss, 3 no zero
// between the limits, 4 iteration limit, 5 constant portion, 6 FMinimize without convergence; MathErrorRec the
// last bracket solver's record; MathErrMessage which failures are reported beyond the record) and in the
// iteration count NIterAff. The state is per thread, so the solvers run on several threads at once; within
// one thread they are not re-entrant as far as that state goes.
//
// Functions are passed as TRealFctRef, a non-owning reference to any callable double(double) (a plain function,
// a lambda, a bound method): no allocation per call. The callable must outlive the call of the solver.
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "util/core/global_vars.h"  // TFctObjet2Var

namespace tarvik {

// A non-owning reference to a callable of signature double(double).
class TRealFctRef {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TRealFctRef> && !std::is_function_v<std::remove_reference_t<F>> &&
           !std::is_pointer_v<std::remove_cvref_t<F>> && std::is_invocable_r_v<double, F&, double>)
  TRealFctRef(F&& f) noexcept  // NOLINT: implicit on purpose, any callable converts
      : fObj(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        fCall([](void* obj, double x) -> double { return (*static_cast<std::remove_reference_t<F>*>(obj))(x); }) {}
  TRealFctRef(double (*fn)(double)) noexcept  // NOLINT
      : fObj(reinterpret_cast<void*>(fn)),
        fCall([](void* obj, double x) -> double { return reinterpret_cast<double (*)(double)>(obj)(x); }) {}

  double operator()(double x) const { return fCall(fObj, x); }

 private:
  void* fObj;
  double (*fCall)(void*, double);
};

// Iteration limit reserved for the outcome "no zero in the limits" (NIterAff); callers keep NMax below it.
inline constexpr int32_t kNIterNoZero = 1000;

// The iteration count of the last bracket solver of the calling thread (updated at every iteration).
int32_t NIterAff();

// X with f(X) close to y: damped secant from x0 with the first step dx, no bracket. Ends when a step is below
// tol or after nMax steps (or nMax flat steps); the result is the x of the smallest step met.
double FInverseGauss(double y, double x0, double dx, double tol, int32_t nMax, TRealFctRef f);
// Best x in [xLow, xUp] with f(x) close to y: bisection and false position alternating inside a bracket.
// tol is the residue tolerance. Outcomes in MathErrorRec: efMAT_NoZerosInLimits, efMAT_MaxIterWithoutConv,
// ewMAT_ConstantPortion.
double FInverseSecante(double y, double xLow, double xUp, double tol, int32_t nMax, TRealFctRef f,
                       std::string_view caller = {});
// A scan of nMax steps for a bracket, then secant steps that keep the points by position. nMax below 2 is
// taken as 2.
double FInverseSecanteB(double y, double xLow, double xUp, double tol, int32_t nMax, TRealFctRef f,
                        std::string_view caller = {});
// Abscissa of the minimum of f over [x1, x2] by repeated sampling (8 points) and parabola refinement, at most
// 10 rounds. Limits given in the wrong order are exchanged.
double FMinimize(double x1, double x2, double tol, TRealFctRef f);
// Minimum of a function of two reals by alternating one-variable minimisations (at most 20 rounds); uses the
// thread's XGlob, YGlob and FctXYGlob.
void FXYMinimize(double x1, double x2, double tolX, double y1, double y2, double tolY, double& xOpt, double& yOpt,
                 double& fMin, const TFctObjet2Var& fct);
// Largest (smallest) of the first n values (1 to 1000, limited to the array), value k belonging to
// x0 + (k - 1) dx, refined by the parabola through it and its neighbours.
double MaxParabolic(std::span<const double> values, double x0, double dx, int32_t n, double& xMax);
double MinParabolic(std::span<const double> values, double x0, double dx, int32_t n, double& xMin);

}  // namespace tarvik
