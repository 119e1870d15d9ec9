#pragma once
// Report blocks of the power converters, as content: the grid inverter's block (identity, input and output
// characteristics, technical features, efficiency diagram), the input data of a converter embedded in a pump or
// stand-alone controller, and the optimizer (which has no block). The report layer lays the blocks out.
//
// Building the inverter block changes the inverter as printing always did: its converter keeps the display
// mode and unit of the diagram, and with three voltages its working profile becomes a copy of the selected
// voltage's profile.
#include <array>
#include <optional>
#include <string>

#include "components/content/report_content.h"
#include "components/converters/converter.h"

namespace tarvik {

class TGridInverter;
class TOptimizer;

// Decimals of the powers and currents of the inverter block: 2 up to 0.5 kW, 1 up to 10 kW, else 0.
int InverterPowerDecimals(double pNomConvKW);

// The options an inverter offers in the report dialog.
TPrintOptions GridInverterPrintOptions(const TGridInverter& inv);

// The table of efficiencies at three voltages: two header lines and one row per voltage (low, medium, high),
// four columns each (label, voltage, maximum efficiency, European efficiency).
struct TEffic3VTable {
  std::array<std::string, 4> Header1;
  std::array<std::string, 4> Header2;
  std::array<std::array<std::string, 4>, 3> Rows;
};

struct TInverterReport {
  TReportBlockContent Block;
  // With three voltages: the table held by the image block "InvGridEffic3V" (the report content has no table
  // slot of its own yet).
  std::optional<TEffic3VTable> Effic3V;
};

// The inverter's top-level block for the options chosen.
TInverterReport GridInverterReportContent(TGridInverter& inv, const TPrintOptions& opt);

// Adds the converter's input data to the owner's block (nothing without a parent block or without
// proConvInputData). An empty PCUtype receives the label of the converter kind.
void ConverterReportContent(TConverter& conv, const TPrintOptions& opt, TReportBlockContent* parent);

// A DC optimizer has no report block: nothing is added.
void OptimizerReportContent(const TOptimizer& opt, const TPrintOptions& options, TReportBlockContent* parent);

}  // namespace tarvik
