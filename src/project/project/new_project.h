#pragma once
// A new project and a copied variant, as the desktop program makes them: the kind of system a new project is for,
// the demo project of the read-only data it starts from, what of the demo it keeps (site, meteo, array, system) and
// what it leaves (the demo's date, client, costs and results), the name a copied variant takes, and the last
// project of each kind kept in the preferences.
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

class TInitVar;
class TProjet;
class TVCalcul;

// The kinds a new project is offered for, in the order the user sees them.
inline constexpr tSystemType kNewProjectKinds[] = {stGrid, stDCGrid, stBattery, stPumping};

// aKind when a new project can be made for it, else the grid-connected kind (the preferences may hold stNone or a
// value of a later version).
tSystemType NewProjectKind(tSystemType aKind);
// The demo project a new project of aKind starts from (file name in the read-only data's "Demo/Projects"): the
// grid-connected demo for the grid and DC-grid kinds (its array becomes a DC grid's), the stand-alone and the
// pumping demos for theirs.
std::string NewProjectTemplateFile(tSystemType aKind);

// The project made from a demo: titled aTitle, dated aToday, for no client yet (the demo's client and date are the
// demo's), of the system kind aKind.
void PrepareNewProject(TProjet& bProject, const std::string& aTitle, const TDate& aToday, tSystemType aKind);
// Its first variant, made from the demo's: titled aTitle, of the system kind aKind (a grid variant becomes a DC
// grid one, its array kept, as the DC-grid system dialog makes it), without the demo's results, and without its
// economic evaluation, whose costs belong to the demo's system: the user gives the new system's own.
void PrepareNewProjectVariant(TVCalcul& bVariant, const std::string& aTitle, tSystemType aKind);

// The title of a copy of the variant titled aSource, none of aTitles (the project's variants): the source's title
// numbered, "Fixed plane (1)", then "(2)" ...
std::string CopiedVariantTitle(const std::string& aSource, const std::vector<std::string>& aTitles);

// The preferences keep aProjectFile (without folder) as the last project of aKind and aKind as the last kind; a
// project of no kind changes nothing.
void RememberProjectOfKind(TInitVar& bPrefs, tSystemType aKind, const std::string& aProjectFile);
// The last project of aKind the preferences keep (file name; empty when none).
std::string LastProjectOfKind(const TInitVar& aPrefs, tSystemType aKind);

}  // namespace tarvik
