#pragma once
// Measured-data files made from others: linked (a file continued by one that follows it in time), merged (chosen
// variables of a file over the same days copied into another) and cut (the values between two dates kept). Each
// builds the target in memory from the primary file, keeping the target's own description and file name; writing
// it is WriteDataMesTarget, whose failure the caller reports in place of the creation.
#include <string>
#include <vector>

#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

class TMeteo;

// The last hour of a linked file: at most 13 calendar months from the primary file's first month, and no later
// than the secondary file's last hour.
TDate LinkEndDate(const TMeteo& aPrimary, const TMeteo& aSecondary);
// The primary file continued by the secondary: up to LinkEndDate, each hour from the secondary file's first date
// on takes the secondary's value of that date (the newer file wins where the two overlap); the primary's values
// before it stay, hours neither covers hold 0. Variables the primary file lacks are not taken, but for the time of
// measure and the flags: a file without its time of measure counts each of its hours as measured in full (1), a
// file without flags flags none (0). The link date the
// user picks is the check's business only (CheckLink: the hours missing between the files, a date outside the
// secondary file): it does not move where the secondary takes over.
void LinkDataMes(const TMeteo& aPrimary, const TMeteo& aSecondary, TMeteo& bTarget);
// The primary file with the secondary's values of aVars (hour by hour, same dates), each created when the primary
// lacks it; the options saying what was measured follow the variables taken.
void MergeDataMes(const TMeteo& aPrimary, const TMeteo& aSecondary, const TVarIdentSet& aVars, TMeteo& bTarget);
// The primary file's values from aFrom to aTo (to the hour); the target spans whole days (aFrom's day from 00:00,
// aTo's day to 23:00), hours outside the cut 0. A cut that does not cover whole days gets a time of measure (1 on
// the hours cut, 0 elsewhere) when the file has none.
void CutDataMes(const TMeteo& aPrimary, const TDate& aFrom, const TDate& aTo, TMeteo& bTarget);
// What a check found: State 0 lets the operation go; an error refuses; a warning asks (Yes accepts it: its bit
// in the accepted set, and the check runs again without it). Key names the message, Arg its argument.
struct TDataMesIssue {
  int State = 0;
  bool Warning = false;
  std::string Key;
  std::string Arg;
};
// The target of an operation: its full path, whether it would replace the primary file or another file, and
// whether another measured-data file has its description already (the link and merge refuse it: state 13).
struct TDataMesTarget {
  std::string Path;
  bool ReplacesPrimary = false;
  bool Exists = false;
  bool DescriptionInUse = false;
};
// Whether one of aOthers (the descriptions of the other files) is aDescription, blanks at both ends and case aside.
bool DescriptionInUse(const std::vector<std::string>& aOthers, const std::string& aDescription);
// The checks, each giving the first issue whose bit (1 << State) aAccepted does not hold.
TDataMesIssue CheckLink(const TMeteo& aPrimary, const TMeteo& aSecondary, const TDate& aLinkDate,
                        const TDataMesTarget& aTarget, uint32_t aAccepted);
TDataMesIssue CheckMerge(const TMeteo& aPrimary, const TMeteo& aSecondary, const TVarIdentSet& aVars,
                         const TDataMesTarget& aTarget, uint32_t aAccepted);
TDataMesIssue CheckCut(const TMeteo& aPrimary, const TDate& aFrom, const TDate& aTo, const TDataMesTarget& aTarget,
                       uint32_t aAccepted);

// Writes the target under its file name into aFolder (the user's measured-data folder when empty); the write's
// error when it failed.
tErrorRec WriteDataMesTarget(TMeteo& aTarget, const std::string& aFolder = {});

}  // namespace tarvik
