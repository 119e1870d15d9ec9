/*
 * Checks lookups of folders, languages, locale formats, elapsed time and object names against
 * fixed answers. Many of them read state shared by the whole process or thread: environment
 * variables, the C locale, the reference tick and the thread's global variables. Tests therefore
 * set that state first; the environment is put back by a destructor, the locale and the global
 * variables by the last statement of their test.
 */
#include "util/core/system_folders.h"
#include "util/text/dates.h"

#include <gtest/gtest.h>
#include <clocale>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "util/core/global_vars.h"

namespace tarvik {
namespace {

// Sets environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  // A null value removes the variable. Only the first call for a name saves the old value, so
  // setting TEMP twice in one test still brings back what was there before the test.
  void Set(const char* name, const char* value) {
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name);
      // The text is copied because a later setenv may invalidate the pointer from getenv. An empty
      // optional means the variable was not set, which differs from being set to empty text.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SystemFolders, TempDirFallsBackToTheLocalDataFolder) {
  EnvGuard env;
  env.Set("TMP", "/nonexistent/folder");
  env.Set("TEMP", nullptr);
  env.Set("XDG_DATA_HOME", "/data/home");
  EXPECT_EQ(GetTempDir(), "/data/home/Tarvik");
  // The root folder exists, so TEMP is now accepted although TMP still names a missing folder.
  env.Set("TEMP", "/");
  EXPECT_EQ(GetTempDir(), "/");
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", "/home/someone");
  EXPECT_EQ(GetLocalAppDataPath(), "/home/someone/.local/share/");
  EXPECT_EQ(GetUserHomePath(), "/home/someone/");
}

TEST(SystemFolders, LanguageNamesAndWindowsNames) {
  // The low ten bits of an id do not settle the answer alone: 1034 and 22538 both have 10 there,
  // yet one gives Spanish and the other English.
  struct Case {
    int id;
    const char* name;
  } cases[] = {{1031, "German"},   {5127, "German"}, {1034, "Spanish"}, {3082, "Spanish"}, {21514, "Spanish"},
               {22538, "English"}, {1036, "French"}, {6156, "French"},  {2064, "Italian"}, {2057, "English"}};
  for (const auto& c : cases) EXPECT_EQ(LanguageNameOfLangId(c.id), c.name) << c.id;
  // The build number passed beside the text decides: 22631 turns both the name and the version
  // into 11, while 19045 leaves the same wording alone.
  EXPECT_EQ(AdjustWindowsVersionStr("Windows 10 Pro Version 10.0 (Build 22631)", 22631),
            "Windows 11 Pro Version 11.0 (Build 22631)");
  EXPECT_EQ(AdjustWindowsVersionStr("Windows 10 Pro Version 10.0 (Build 19045)", 19045),
            "Windows 10 Pro Version 10.0 (Build 19045)");
  EXPECT_EQ(GetLocaleDecimalChar(), '.');
  EXPECT_EQ(GetLocaleThousandChar(), '\'');
  EXPECT_EQ(GetStringValueFromRegistryKeyReadOnly(HKEY_CURRENT_USER, "Software\\Tarvik", "Path"), "");
}

// The locale's short date in the program's letters: the day/month order the diagrams' dates follow comes from it.
TEST(SystemFolders, LocaleShortDateFormats) {
  struct TCase {
    const char* Strftime;
    const char* Picture;
    // Only the order of month and day counts, so a picture that opens with the year is month first
    // too.
    bool MonthFirst;
  };
  // %F and %D are shorthands that expand to whole dates, %e gives a single "d", and the E modifier
  // in %Ey is passed over, leaving the two-digit year.
  for (const TCase& c : {TCase{"%d.%m.%Y", "dd.mm.yyyy", false}, TCase{"%m/%d/%Y", "mm/dd/yyyy", true},
                         TCase{"%F", "yyyy-mm-dd", true}, TCase{"%D", "mm/dd/yy", true},
                         TCase{"%e/%m/%Ey", "d/mm/yy", false}, TCase{"%d %b %Y", "dd mmm yyyy", false}}) {
    EXPECT_EQ(DatePictureOfStrftime(c.Strftime), c.Picture) << c.Strftime;
    EXPECT_EQ(FormatHasMonthFirst(DatePictureOfStrftime(c.Strftime)), c.MonthFirst) << c.Strftime;
  }
  // The C locale's American picture is the C library's default, not the user's: the program's own day-first.
  const std::string before = std::setlocale(LC_TIME, nullptr);
  // The old name had to be copied into a string, since this call may overwrite the text setlocale
  // returned.
  std::setlocale(LC_TIME, "C");
  EXPECT_EQ(GetLocaleShortDateFormat(), "dd/mm/yyyy");
  EXPECT_EQ(GetLocaleInfoText(0, 0x1F), "");
  EXPECT_EQ(GetLocaleInfoText(0, 0x0E), ".");
  EXPECT_EQ(GetLocaleInfoText(0, 0x38), "January");
  // Sunday comes six items after Monday (0x2A + 6 = 0x30), closing the week. The C library's day
  // list opens with Sunday, so a plain offset into it would be one day out.
  EXPECT_EQ(GetLocaleInfoText(0, 0x30), "Sunday");
  EXPECT_EQ(GetLocaleInfoText(0, 0x2A), "Monday");
  EXPECT_EQ(GetLocaleInfoText(0, 0x7777), "");  // an item the locale data does not have
  EXPECT_EQ(GetLocaleLongTimeFormat(), "hh:nn:ss");
  EXPECT_EQ(GetLocaleInfoText(0, 0x1003), "");
  // Twelve-hour forms give the same picture as "%H:%M:%S": the AM/PM mark goes, along with the
  // blank before it. Minutes are "nn", as "mm" is the month, and the third "h" in "hhhnn" is the
  // literal letter.
  for (auto [strftime, picture] : {std::pair{"%H:%M:%S", "hh:nn:ss"}, {"%T", "hh:nn:ss"}, {"%I:%M:%S %p", "hh:nn:ss"},
                                    {"%r", "hh:nn:ss"}, {"%Hh%M", "hhhnn"}, {"%OH.%OM", "hh.nn"}})
    EXPECT_EQ(TimePictureOfStrftime(strftime), picture) << strftime;
  // An ASSERT added above would return before this line and leave later tests in the C locale.
  std::setlocale(LC_TIME, before.c_str());
}

TEST(SystemFolders, ElapsedSecondsFromTheReferenceTick) {
  SetReferenceTick(TickCount64() - 2500);
  // A start of 0 means the reference tick. Ticks are milliseconds, so 2500 reads as 2.5, and the
  // single decimal hides the few that pass between the calls.
  EXPECT_EQ(ElapsedSecStr(0, 1), "2.5 sec");
  EXPECT_EQ(ElapsedSecStr(TickCount64() + 60000, 0), "-60 sec");
  TGlobalVars& g = ThreadGlobalVars();
  // These variables outlive the test on this thread, so the whole set is copied and put back.
  const TGlobalVars saved = g;
  g.DecCar = ',';
  g.DecCarW = true;
  SetReferenceTick(TickCount64() - 2500);
  EXPECT_EQ(ElapsedSecStr(0, 1), "2,5 sec");
  g = saved;
}

// The virtual destructor makes the type polymorphic; without it the class name could not be found
// through a base pointer, as ClassNames expects.
struct Shape {
  virtual ~Shape() = default;
};
struct Circle : Shape {};

TEST(SystemFolders, ClassNames) {
  Circle c;
  const Shape* s = &c;
  EXPECT_EQ(ObjClassName(s), "Circle");
  EXPECT_EQ(ObjClassName(static_cast<const Shape*>(nullptr)), "Not assigned");
}

// A reference named in a message: null, a small number passed for an object, a component by its name, any other
// object; an address whose low 32 bits alone are small is an object still.
TEST(SystemFolders, ComponentNames) {
  // This type derives from nothing, so the Name member is all that marks it as a component.
  struct Named {
    std::string Name = "MainForm";
  };
  const Named named;
  const Circle plain;
  // Makes pointers to no real object, so ComponentName must answer without reading through them.
  // Numbers up to 9999 and -1 print as eight hex digits, -1 cut to its low 32 bits; 10000 already
  // counts as an object and is judged by its type.
  const auto number = [](intptr_t v) { return reinterpret_cast<const Circle*>(v); };
  const struct {
    std::string got, want;
  } cases[] = {
      {ComponentName(static_cast<const Named*>(nullptr)), "Not assigned"},
      {ComponentName(number(12)), "$0000000C"},
      {ComponentName(number(9999)), "$0000270F"},
      {ComponentName(number(-1)), "$FFFFFFFF"},
      {ComponentName(&named), "MainForm"},
      {ComponentName(&plain), "Not a Component"},
      {ComponentName(number(10000)), "Not a Component"},
      {ComponentName(number(static_cast<intptr_t>(0x7f0000001000LL))), "Not a Component"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace tarvik
