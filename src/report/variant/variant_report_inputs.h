#pragma once
// A simulated variant's report prepared as the program makes it: what the report reads of the variant, of the
// objects its run used and of its results; the document with the project's report settings, the variant's
// sections and their choice by the settings; and the unattended report of a batch line.
#include <string>

#include "report/variant/variant_print.h"

namespace tarvik {

class TProjet;
struct TRunObjects;

// What decides the variant's default sections, read from the variant and its run.
TVariantReportFacts VariantReportFactsOf(TVCalcul& aVariant, const TRunObjects& aRun);
// The same before any run, the system kind being the variant's own (what the report options offer).
TVariantReportFacts VariantReportFactsOf(TVCalcul& aVariant, tSystemType aSystemKind);

// What the parameters and the summary say of the variant's near-shading scene (nothing without a scene).
TSceneReportFacts SceneReportFactsOf(const TVCalcul& aVariant);

// The report's inputs: the variant, its results, the run's system kind, power, normalised plots and meteo
// period, the project's name, comment and client (aProject may be null).
TVariantPrintInputs VariantPrintInputsOf(TVCalcul& aVariant, const TRunObjects& aRun, TVarSimulList& aResults,
                                         const TProjet* aProject, const std::string& aProjectName);

// The document of the variant's report from the project's report settings: the variant registered with its
// default sections and the cover page, the cover page as the settings ask, the sections the settings last chose,
// the notes when the variant or the settings want them, and the energy unit of the results (a chosen kWh, MWh or
// GWh, else by the yearly energy).
void InitVariantPrint(TPrint& bPrint, TVariantPrint& aReport, const TVariantPrintInputs& aIn,
                      const TPrintSettings* aProjectSettings);

// The unattended report of a batch line: every default section and the cover page, the project's settings and
// chosen sections not applied.
void InitUnattendedVariantPrint(TPrint& bPrint, TVariantPrint& aReport, const TVariantPrintInputs& aIn);

}  // namespace tarvik
