#pragma once

namespace tarvik {

// Registers every stored-object class of the components area with the object factory, and the comparisons the
// database lists use to judge whether a user's file only repeats a database element (and may then go to the
// recycle bin) or overrides it. Safe to call more than once and from any thread before the lists are filled.
void RegisterComponentClasses();

}  // namespace tarvik
