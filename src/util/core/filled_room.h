#pragma once
// Room for a large table that is filled once after it is taken (the texts file's bytes, the sun's hours): its
// pages are made ready in one request instead of faulting every 4 KB as they are first written.
#include <cstddef>

namespace tarvik {

// A private populated mapping (read as zero), or heap room where the program has made its heap ready ahead
// (below; not cleared: the caller writes what it reads). Null when no room is left.
void* TakeFilledRoom(std::size_t aBytes);
// Gives back what TakeFilledRoom gave, with the same size.
void GiveBackFilledRoom(void* aRoom, std::size_t aBytes);

// Said once by a program whose heap room is already made ready: the rooms then come from the heap, which costs
// nothing more. Only honoured before the first room is taken (each room is given back the way it was taken);
// returns whether it was.
bool TakeFilledRoomsFromHeap();

}  // namespace tarvik
