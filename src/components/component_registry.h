#pragma once

namespace tarvik {

// Registers every stored-object class of the components area with the object factory, and the comparisons the
// database lists use to judge whether a user's file only repeats a database element (and may then go to the
// recycle bin) or overrides it, and the converter's questions to its owner (one answer each). This is the one
// registration path of the area: no class registers itself from a static initialiser, which a static library
// may leave out of the program. Runs once, however often and from whichever threads it is called.
void RegisterComponentClasses();

}  // namespace tarvik
