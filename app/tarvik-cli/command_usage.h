#pragma once
// The usage of every command, written once: the program's help lists them all, and "COMMAND --help" (or -h, or
// "help COMMAND") prints the one asked for before the command reads its options.
#include <ostream>
#include <span>
#include <string_view>

namespace tarvik::cli {

struct TCommandUsage {
  std::string_view Name;
  // The command's forms after "tarvik-cli ", one per line; a line beginning with blanks continues the form above.
  std::string_view Synopsis;
  // What it does, one line of text per line.
  std::string_view Description;
};

std::span<const TCommandUsage> CommandUsages();
// The command's usage, or nothing for a name that is no command.
const TCommandUsage* FindCommandUsage(std::string_view aName);

// "Usage: tarvik-cli " + its forms, then its description.
void PrintCommandUsage(const TCommandUsage& aUsage, std::ostream& out);
// Every command's forms and description, as the program's help lists them.
void PrintCommandList(std::ostream& out);

// Whether the words after the command ask for its usage ("--help" or "-h" among them).
bool AsksForHelp(std::span<const std::string_view> aArgs);

}  // namespace tarvik::cli
