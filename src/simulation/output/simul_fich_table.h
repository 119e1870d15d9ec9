#pragma once
// The output file written in one go from a variant's stored results (after a run, or for results read from the
// variant file): the same header block as a run writes, then the table of the stored values of the definition's
// variables per hour, day or month, a monthly table ending with the yearly totals.
#include "simulation/output/simul_fich_writer.h"
#include "util/core/error_rec.h"
#include "util/files/csv_table.h"

namespace tarvik {

class TSimulFich;
class TVarSimulList;

// Writes the file of the definition (its folder and name) when its output bit is on, the variant the header names
// (when it names one) has its output switch on, and the list holds variables: the header rows, an empty row, the period row, an empty row, then the result table, separated by the
// definition's separator (a space for the fixed-width layout). The definition's file date becomes the simulation
// date. Then as after a run: unless silent, an information box says where the file is, and the output bits are
// cleared whatever the outcome.
tErrorRec SimulFichWrite(TSimulFich& aDef, TVarSimulList& aList, const TSimulFichHeader& aHeader);

}  // namespace tarvik
