#pragma once
// What the simulation plots dialog computes, without a window: the plots it shows (the variant's own with the
// predefined ones of its kind installed in the copies, the summary plots left out), the titles it makes unique, the
// "default title" of a plot, the variables a type chosen first takes, the flag that tells a plot's own dates from
// the simulation's, whether OK changes anything, and the writing of the user's plots back into the variant.
#include <memory>
#include <string>
#include <vector>

#include "simulation/output/simul_plot.h"

namespace tarvik {
class TVCalcul;
class TVarSimulList;
}  // namespace tarvik

namespace tarvik::ui {

// The facts of the variant a predefined plot is defined with (its kind, the array's power).
TSimulPlotContext SimulPlotContextOf(const TVCalcul& aVariant);
// The variant's stored plots (each with the variant as parent), an empty set when it has none.
void ReadVariantPlots(TVCalcul& aVariant, TSimulPlotSet& bPlots);
// The plots the dialog offers: the variant's, its kind's predefined ones installed in these copies only (the
// variant itself is written on OK alone), without the loss diagram and the four normalised summaries, which are
// no graphs a user could edit.
void PlotsToEdit(TVCalcul& aVariant, TSimulPlotSet& bPlots);
bool IsHiddenDefaultPlot(tPlotDefault aValue);

// aText when no title of aTitles is equal to it, else its next copy name ("x (2)", "x (3)" ..., cut to 50
// characters) until none is.
std::string UniqueTitle(std::string aText, const std::vector<std::string>& aTitles);
// A title must hold something else than spaces.
bool IsMeaningfulTitle(const std::string& aTitle);
// The title the "default title" action proposes: the Y variable's axis label for a time evolution or a scatter
// (with "  vs  " and the X variable's name for a scatter), the X variable's name for a histogram, nothing else.
std::string DefaultTitleOf(const TSimulPlot& aPlot);
// A type just chosen gives a plot still without variables the plane's global irradiance as X and the energy
// injected into the grid as Y, when the type has them.
void GiveTypeItsVariables(TSimulPlot& bPlot);
// A new user plot: no type yet, hourly, over the simulation period.
std::unique_ptr<TSimulPlot> NewCustomPlot(TVCalcul& aVariant, const std::string& aTitle);
// The seconds byte of each date says whether the plot keeps a date of its own (1) or follows the simulation's (0),
// compared to the hour.
void FlagOwnDates(TSimulPlot& bPlot, const TDate& aSimBegin, const TDate& aSimEnd);

// Whether the user plots edited (aEdited, in order) differ from the variant's: one without an equal user plot
// there (title, flags, dates to the hour, type, step, variables, X unit, bins), or another count of user plots;
// plots still without a type count as the others.
bool CustomPlotsChanged(const std::vector<const TSimulPlot*>& aEdited, const TSimulPlotSet& aVariantPlots);
// The variant's user plots replaced by copies of aEdited (also those still without a type), its predefined ones
// kept as they stand; its results reset and its simulation parameters flagged as edited.
void StoreCustomPlots(TVCalcul& bVariant, const std::vector<const TSimulPlot*>& aEdited);

}  // namespace tarvik::ui
