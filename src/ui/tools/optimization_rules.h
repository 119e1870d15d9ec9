#pragma once
// What the optimisation tool dialog decides without a window: which scanned parameters each of its three rows may
// offer (never one parameter twice, never the pitch with the ground cover ratio), the duration texts of its
// estimates, the results file a new scan is given and the yearly results every scan keeps.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/scans/scan_parameters.h"

namespace tarvik::ui {

// Whether two parameters may be scanned at once (piNone goes with anything).
bool CanScanTogether(tParIdent aA, tParIdent aB);
// The parameters row k may offer, among aCandidates in their order, given what the other rows hold.
std::array<std::vector<tParIdent>, 3> ScanRowChoices(const std::vector<tParIdent>& aCandidates,
                                                    const std::array<tParIdent, 3>& aSelected);
// A duration in milliseconds as the estimates show it: "999 ms", "1 s", "59 min", "23 hours", "9 days", "> 10 days".
std::string ScanDurationText(uint64_t aMilliseconds);
// The results file of a new scan: the variant's file name, "_", the title, the first "." and the first blank of
// that text made "_", then "_Results_0000.csv".
std::string ScanResultsFileName(const std::string& aVariantFile, const std::string& aTitle);
// The yearly results every scan keeps, in their order and units.
std::vector<TVarSpec> ScanResultVars();

}  // namespace tarvik::ui
