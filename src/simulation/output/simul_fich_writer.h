#pragma once
// Writes the output file of a simulation as the run goes: a header block that identifies the project, site, meteo
// file, variant and period, two lines of column titles and units, then one line per hour, day or month with the
// chosen variables, and for a monthly file a yearly-total line. Every line ends with CR LF; the lines are 8-bit text
// in the code page of the CSV tables (1252), as the same file written from the stored results.
//
// The variant's output operations of a run (open with the header, a line per period, close, delete the file of an
// aborted batch run) are this writer's Open, WriteValues, Close and Abort, driven by the run: the open file belongs
// to the run, not to the variant it works on.
//
// The writer goes through a file buffer and one reused line; after Open nothing is allocated for the lines of
// numbers (short texts only). No failure throws: it comes back as an error record. A file that cannot be created
// is not written (a warning box says why); a line that cannot be written closes and deletes the file, clears the
// output bits, and its I/O error ends the run: a run must not go on as if it had its file.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TObjPV;
class TSimulFich;
class TVarSimul;
class TVarSimulList;

// What the header block names: the objects (each may be absent: an empty line) and the dates of the run.
struct TSimulFichHeader {
  std::string Version;  // Major.Minor.Release of the program
  const TObjPV* Project = nullptr;
  const TObjPV* Site = nullptr;
  const TObjPV* Meteo = nullptr;
  const TObjPV* Variant = nullptr;
  TDate DateCalcul = kDefaultDate;  // date of this simulation
  TDate DateDebS = kDefaultDate;    // first and last simulated dates
  TDate DateFinS = kDefaultDate;
};

// The files of the objects the header names (project, site, meteo, variant): an output file never replaces one.
std::vector<std::string> SimulFichInputFiles(const TSimulFichHeader& aHeader);

class TSimulFichWriter {
 public:
  // The definition and the list stay the caller's and must outlive the writer.
  TSimulFichWriter(TSimulFich& aDef, TVarSimulList& aList);
  ~TSimulFichWriter();
  TSimulFichWriter(const TSimulFichWriter&) = delete;
  TSimulFichWriter& operator=(const TSimulFichWriter&) = delete;

  // Creates the file (replacing an existing one when closed; until then the lines go to a temporary file beside
  // it) and writes the 13 header lines; the definition's file date
  // becomes the simulation date. Nothing happens when the definition's output bit is off. A file that cannot be
  // created: the output bits are cleared, a warning box names the file and the reason, and the record holds the
  // error (the run goes on without output).
  tErrorRec Open(const TSimulFichHeader& aHeader);
  bool IsOpen() const { return fFile != nullptr; }
  // The last Open could not create the file (the warning box was shown): the run goes on without it.
  bool NotCreated() const { return fNotCreated; }

  // One data line for the period that ends at the list's simulation date, with step aStep (the definition's step,
  // or vaYear for the yearly line of a monthly file). A write failure closes the file and its record ends the run.
  tErrorRec WriteValues(tVarAcc aStep);
  // One line of text (the note of an aborted run).
  tErrorRec WriteTextLine(std::string_view aLine);

  // Closes the file; unless silent, an information box says where it is. The output bits are cleared whatever
  // the outcome. A file that cannot be put in place comes back as an error (no box): the run's messages then say
  // the file is missing, where saying nothing would let the run pass for one that wrote it.
  tErrorRec Close();
  // Closes and deletes the file of an aborted batch run; the output bits are cleared.
  void Abort();

  // The last line as written (in the file's code page), without the line end.
  const std::string& LastLine() const { return fLine; }

 private:
  struct TColumn {
    TVarSimul* Var = nullptr;
    tUnitIdent Unit = uiNone;      // for the definition's step
    tUnitIdent UnitYear = uiNone;  // for the yearly line
  };
  tUnitIdent ColumnUnit(const TVarSimul& aVar, tVarAcc aStep) const;
  void AppendDatePart(const TDate& aDate, tVarAcc aStep);
  void AppendNumber(double aValue);
  std::string DateTitles() const;
  bool HeaderDayFirst() const;
  tErrorRec PutLine();
  tErrorRec WriteFailed();

  TSimulFich& fDef;
  TVarSimulList& fList;
  std::FILE* fFile = nullptr;
  bool fNotCreated = false;
  std::vector<char> fBuffer;
  std::string fPath;
  std::string fTempPath;  // the temporary file written, renamed to fPath by Close
  std::string fSep;
  std::string fLine;
  std::vector<TColumn> fColumns;
};

// The unit of a variable's column for a step: the definition's four units stand as the current energy,
// irradiation, flow-rate and head units (the program's display units stay untouched); pumped and used water are
// volumes.
tUnitIdent SimulFichColumnUnit(const TSimulFich& aDef, const TVarSimul& aVar, tVarAcc aStep);
// A value as the file writes it: 5 significant digits (at most 4 decimals, no trailing zeros) in the separated
// layout, 3 decimals right-aligned in aWidth characters in the fixed-width one; a decimal comma when the definition
// asks for it and the separator is not a comma.
std::string SimulFichNumberText(const TSimulFich& aDef, double aValue, int aWidth, std::string_view aSep);

// "Yearly total", the date part of the yearly line.
inline constexpr std::string_view kYearlyTotalText = "Yearly total";
// The line written into the file of a run that the user aborted.
inline constexpr std::string_view kSimulAbortedText = "Simulation aborted by the user";

}  // namespace tarvik
