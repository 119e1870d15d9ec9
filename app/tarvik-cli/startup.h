#pragma once
// What a program does once at start, before it reads any object: every stored-object class, list element and
// reader hook of the areas it links is registered, so that files, database lists and old layouts are read by
// their own classes.

#include <cstddef>
#include <memory>

namespace tarvik::cli {

void RegisterObjectClasses();

// The running version, stamped into every object written and compared with the version of every file read.
void SetProgramVersion();

// Loads the translated texts of the read-only data folder, so that messages read as words ("File ... not found")
// instead of their keys. Without the file the keys stay: the commands still work.
void LoadTexts();

// Reads the hidden parameters of the read-only data folder ("Param.dat") into the program's table, as the desktop
// does at start, so that a command computes with the same values as the dialogs (the minimum state of charge of a
// stand-alone pre-sizing, the prices ...). Without the file the built-in defaults, which the shipped file holds.
void LoadHiddenParams();

// The folder where a meteo check's clear-sky sums are kept between runs: XDG_CACHE_HOME/tarvik (when absolute),
// else HOME/.cache/tarvik; without either they are kept for the process only. The program's own file (size, time
// and inode) stamps them, so that a rebuilt program computes its own.
void UseClearSkyDaysCache();

// Keeps the object to the end of the process: a command's big structures (the project read, the hourly results)
// are then not freed piece by piece just before the process ends, which takes its whole memory back at once.
void KeepUntilExit(std::shared_ptr<const void> aObject);

// Makes the first aBytes of the heap ready in one request to the system, before a simulation reads its project:
// the project, the meteo hours and the run's hourly buffers then land on memory already mapped, rather than each
// fresh 4 KB page costing its own fault on first use (a year's run of a small system touches ~3.5 MB, some 850
// pages). Blocks up to the run's size are taken from the heap, not mapped one by one, and what a run frees stays for
// the next allocation (the process is short). Without effect in sanitised builds or on another C library, and where
// the system cannot populate in advance: the pages then fault on first use as before.
void PrepareRunMemory(std::size_t aBytes);

// Ends the process with the exit code once standard output and error are flushed (every file a command writes is
// closed before it returns; the log writes straight to its file). Neither static destructors nor what
// KeepUntilExit holds are run, but in sanitised builds, where the leak checker must see everything freed.
[[noreturn]] void EndProcess(int aCode);

}  // namespace tarvik::cli
