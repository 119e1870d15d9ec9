#pragma once
// What the optimisation tool dialog decides without a window: which scanned parameters each of its three rows may
// offer (never one parameter twice, never the pitch with the ground cover ratio), the duration texts of its
// estimates, the results file a new scan is given and the yearly results every scan keeps.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/scans/optimization_scan.h"
#include "tools/scans/scan_parameters.h"

namespace tarvik::ui {

// Whether two parameters may be scanned at once (piNone goes with anything).
bool CanScanTogether(tParIdent aA, tParIdent aB);
// The parameters row k may offer, among aCandidates in their order, given what the other rows hold.
std::array<std::vector<tParIdent>, 3> ScanRowChoices(const std::vector<tParIdent>& aCandidates,
                                                    const std::array<tParIdent, 3>& aSelected);
// A duration in milliseconds as the estimates show it: "999 ms", "1 s", "59 min", "23 hours", "9 days", "> 10 days".
std::string ScanDurationText(uint64_t aMilliseconds);
// The time a scan's run still needs (ms): the mean time of the aDone steps done over aElapsedMs, for each step left
// of aCount; before any is done, the variant's last simulation time aSimDurationMs for each.
uint64_t ScanTimeLeftMs(uint64_t aElapsedMs, uint64_t aDone, uint64_t aCount, uint64_t aSimDurationMs);
// The results file of a new scan: the variant's file name, "_", the title, the first "." and the first blank of
// that text made "_", and every character a file name cannot hold ("/", "\\", ":", "*", "?", quotes, "<", ">", "|",
// control characters), then "_Results_0000.csv".
std::string ScanResultsFileName(const std::string& aVariantFile, const std::string& aTitle);
// The yearly results every scan keeps, in their order and units.
std::vector<TVarSpec> ScanResultVars();

// The scanned parameters of aKeys (in their order) that no shown axis holds (piNone: an axis not shown).
std::vector<tParIdent> NonDisplayedParameters(const std::vector<tParIdent>& aKeys, tParIdent aX, tParIdent aY,
                                              tParIdent aZ);
// The window that pins a parameter to the value at aPos of its values: half a mean step on each side, so that the
// steps of that value only pass; 1e-9 for a single value.
std::pair<double, double> PinnedWindow(const std::vector<double>& aValues, int aPos);
// A figure of a scan's range as the page shows it: at most one decimal, no trailing zero.
std::string ScanFigure(double aValue);
// A scanned parameter's unit as its definition writes it: the definition's seventh ";"-field, trimmed ("[m]").
std::string ScanParameterUnitText(tParIdent aPar);
// The index of the value nearest to aX (the first on a tie: a later one must be strictly nearer); 0 for NaN or an
// empty list.
int NearestIndex(double aX, const std::vector<double>& aValues);
// A picked value as its edit shows it: at most 6 decimals, trailing zeros and decimal point dropped.
std::string SpinTrackText(double aValue);
// A typed value: the number, or the program's undefined value -9999 for a text that is none.
double SpinTrackRead(const std::string& aText);
// The decimal character the picked values are written with (the number format's).
char SpinTrackDecimal();
// Whether a character typed into a picked value's edit is let in: digits, the decimal character aDecimal once, "-"
// once and only at the start (aCaret 0); aText is the edit's text before it.
bool SpinTrackKeyAccepted(char aKey, const std::string& aText, int aCaret, char aDecimal);

}  // namespace tarvik::ui
