// The element kinds of the embedded object lists: each kind a stored object declares has its class, created on
// reading once its area's classes are registered (the project's by the tests' start-up, as the programs' does).
#include <gtest/gtest.h>

#include <string>

#include "base/objects/tag_list_objects.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo_format.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(ListElementKinds, EveryKindReadsItsElementClass) {
  RegisterPVModulePointElements();
  RegisterMeteoFormatColumnElement();
  struct TCase {
    tTaggedObjectType Kind;
    const char* Text;  // the lines after the list line
    const char* Class;
  };
  const TCase cases[] = {
      {toOperPoints, "  Point_1=200,25,-4.0,0,0,0,0,0,0\r\n", "TOperPoint"},
      {toMeasPoints, "  Point_1=12.500,8.100\r\n", "TMeasPoint"},
      {toPLModule, "  Module_1=3,1,2,0,\r\n", "TModule"},
      {toVarASCII, "  VarASCII=1\r\n    VarIdent=GlobHor\r\n  End of TVarASCII\r\n", "TVarASCII"},
      {toInvestmentCost, "  InvestmentCost=1\r\n    Name=Modules\r\n", "TInvestmentCost"},
      {toOperatingCost, "  OperatingCost=1\r\n    Name=Cleaning\r\n", "TOperatingCost"},
      {toLoan, "  Loan=1\r\n    Amount=1000.00\r\n", "TLoan"},
  };
  for (const TCase& c : cases) {
    TTagListObjects::TList list;
    TTagListObjects tag("L", &list, 0, 0, c.Kind, nullptr);
    tag.Field = "1 " + std::string(TaggedObjectTypeWord(c.Kind));
    auto s = TDOSStr::FromString(std::string(c.Text) + "End of List L\r\nNext=1\r\n");
    const tErrorRec rec = tag.ReadTag(*s);
    EXPECT_TRUE(rec.IsEmpty()) << c.Class << ": " << rec.EMessage;
    ASSERT_EQ(list.size(), 1u) << c.Class;
    EXPECT_EQ(list[0]->ClassName(), c.Class);
    EXPECT_EQ(s->ReadLn(), "Next=1") << c.Class;
  }
}

}  // namespace
}  // namespace tarvik
