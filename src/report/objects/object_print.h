#pragma once
// A stored object printed as a report of its own, as its dialog prints it: a PV module, a grid inverter, a pump, a
// battery, a stand-alone controller, a back-up generator, a geographic site, a collector plane (its orientation
// section), a project (its summary), meteo data, the monthly transposition tool, a pre-sizing
// model (grid, stand-alone, pumping: computed first, as its result page computes it, then its summary, plots and
// table) or a near-shading scene (its picture "not available": no renderer is handed in here). Each lays out its own
// report content (its area's blocks); the tables of its image blocks become table blocks, the meteo tables and
// daily graph are drawn into their image blocks.
#include <memory>
#include <string>
#include <string_view>

#include "report/document/print_options.h"

namespace tarvik {

class TObjPV;

// The printable form of an object, or null for a kind without a report of its own. The object must outlive it.
// The transposition factors give their print options and print nothing.
std::unique_ptr<IPrintable> MakeObjectPrint(TObjPV& aObject);

// A pre-sizing model's report (grid, stand-alone or pumping), computed first with aCompute, else as the caller
// left it; null for another kind.
std::unique_ptr<IPrintable> MakePresizingPrint(TObjPV& aModel, bool aCompute);

// The object kinds that have a report of their own, by file extension (case ignored): "PAN", "OND", "PMP", "BTR",
// "RLT", "GEN", "MET", "MEM", "PSG", "PSS", "PSP", "SHD". Returns false for any other.
bool ObjectPrintKindOfExtension(std::string_view aExtension, int& bKind);

}  // namespace tarvik
