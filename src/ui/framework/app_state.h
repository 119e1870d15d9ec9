#pragma once
// What the program's start-up (ui/shell/app_startup.h) found and the windows of every folder read: the user data
// folder in use, the crash flag of this session and whether the last one broke off. The shell sets them; the
// shading editor, for one, reads them to place and keep its automatic saves.
#include <QString>

namespace tarvik::ui {

// The user data folder in use: the preferences' one, else where the program looks by default.
QString CurrentDataPath();

// The program's one crash flag: false at start, set once an unexpected error has been met in this session (an
// exception caught or one that ends the program), never cleared. While it is set, every dialog created asks
// whether to go on (its data may no longer be sound).
bool CrashReported();
void SetCrashReported();
// The last session broke off (its session flag was found at start): said once at start, never asked about again;
// its data are those saved, nothing of it runs on in this one. Set by the shell's StartSession.
bool LastSessionBrokeOff();
void SetLastSessionBrokeOff();
// Whether the shading editor's automatic saves are kept for the user to recover: after an error met in this
// session, or all through the session after one that broke off (its automatic saves are still there).
bool KeepAutoSaves();

}  // namespace tarvik::ui
