#pragma once
// The demo variant's economic evaluation: investment by component, a loan, a feed-in tariff, 25 years, production
// falling by 1 % a year, in US dollars.
#include "project/economics/eco_evaluation.h"

namespace tarvik {

void FillDemoEcoEvaluation(TEcoEvaluation& bEco);

}  // namespace tarvik
