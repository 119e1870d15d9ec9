#pragma once
// The pictures of a simulated variant's results, by kind: the loss diagram, the result tables, the normalised
// productions and performance ratio, the histogram of a variable, the array's I-V curves, the financial table and
// charts, the cost table, the carbon balance and the variant's simulation plots. One dispatch serves the command
// line (which writes them as files) and the desktop's result windows (which draw them on screen), so that both
// show the same picture of a kind.
#include <memory>
#include <string>
#include <vector>

#include "simvars/var_ident.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TPlot;
class TTableau;
class TVarSimulList;
class TVCalcul;
class TSimulPlotSet;
class TEcoEvaluation;
class TCarbonBalance;
class TEcoVariantSource;
struct TRunObjects;

// What the pictures read of a finished run.
struct TResultPictureContext {
  TVarSimulList* List = nullptr;
  TVCalcul* Variant = nullptr;
  const TRunObjects* Objects = nullptr;
  TSimulPlotSet* Plots = nullptr;  // the run's simulation plots (none: no simul_ kinds)
  tSystemType Kind = stGrid;
  bool MeteoWithoutYear = true;
  // The variant's evaluation read back after the run, its income computed (none without one), and the carbon
  // balance (the variant's own or its defaults).
  std::shared_ptr<TEcoVariantSource> EcoSource;
  std::shared_ptr<TEcoEvaluation> Eco;
  std::shared_ptr<TCarbonBalance> Carbon;
  // The variable of the month-by-hour table and of the histogram (viNone: the system's main energy).
  TVarIdent Var = viNone;
  int Month = 14;  // the loss diagram of that month (14: the period)
};

// One picture: a plot or a table, with the size in pixels it is drawn at when written as a file.
struct TResultPicture {
  std::unique_ptr<TPlot> Plot;
  std::unique_ptr<TTableau> Table;
  int Width = 1200;
  int Height = 800;
  TResultPicture();
  TResultPicture(TResultPicture&&) noexcept;
  TResultPicture& operator=(TResultPicture&&) noexcept;
  ~TResultPicture();
  bool Empty() const { return !Plot && !Table; }
};

// The evaluation and carbon balance of the variant, read after its run; an unreadable block is a message in
// bError and false.
bool LoadResultEconomics(TResultPictureContext& ctx, std::string& bError);

// The kinds that apply to this run, in the order simulate --plots writes them.
std::vector<std::string> ResultPictureKinds(const TResultPictureContext& ctx);

// The picture of one kind; empty, with the reason in bError, for a kind that does not apply.
TResultPicture MakeResultPicture(TResultPictureContext& ctx, const std::string& aKind, std::string& bError);

}  // namespace tarvik
