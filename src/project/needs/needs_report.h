#pragma once
// The user needs' chapter of the report as content: the full title, the kind with its average or power, the
// water needs by their modulation, and the names and titles of the tables and plots the report layer places.
#include "components/content/report_content.h"

namespace tarvik {

class TUserNeeds;

TPrintOptions NeedsPrintOptions(const TUserNeeds& n);
// With a parent block the lines go into a child of it; without, into a top block titled "User's needs".
// The line "no grid reinjection" follows the kind when the owning system (through the needs' context) is
// grid-connected, without grid storage, and injects nothing.
// The needs are only read: the chapter is built on a copy of them.
TReportBlockContent NeedsReportContent(const TUserNeeds& n, const TPrintOptions& opt);

}  // namespace tarvik
