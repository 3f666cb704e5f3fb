/*
 * Tests how the job window classes are registered by slot letter. The list from
 * VeskRegistrationClasses holds one class per slot, named FormVesk plus its letter and derived
 * from TFormVesk plus that letter. While a TClassVeskUnit lives, GetClass resolves both names,
 * letter case aside. Once the unit ends, only the FormVesk names stop resolving. A resolved
 * class's Create makes a hidden job window, owned by the given owner, with its timer off.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "job_console/ClassVesk.h"
#include "job_console/Vesk.h"
#include "job_console/VeskLetters.h"
#include "job_console/VeskQ.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Timer.h"

using namespace quorvex;

namespace {

// The letter of a zero-based slot: 0 gives "A", 2 gives "C".
std::string Letter(int slot) { return std::string(1, static_cast<char>('A' + slot)); }

TEST(ClassVeskTest, TheListHoldsOneRegistrationClassPerSlotLetterDerivedFromItsJobWindowClass)
{
  const auto& list = VeskRegistrationClasses();
  for (int slot = 0; slot < VeskSlotCount; ++slot) {
    SCOPED_TRACE(Letter(slot));
    // The list is indexed by the zero-based slot, so entry 0 is slot A's class.
    const TMetaClass* registration = list[static_cast<std::size_t>(slot)];
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->ClassName(), "FormVesk" + Letter(slot));
    ASSERT_NE(registration->ClassParent(), nullptr);
    EXPECT_EQ(registration->ClassParent()->ClassName(), "TFormVesk" + Letter(slot));
  }
}

// The unit lives only in the inner block, so the checks after that block see what the unit's end
// withdrew.
TEST(ClassVeskTest, AfterStartUpEveryJobWindowNameResolvesAndTheEndWithdrawsOnlyTheRegistrationClasses)
{
  {
    TClassVeskUnit unit;
    for (int slot = 0; slot < VeskSlotCount; ++slot) {
      SCOPED_TRACE(Letter(slot));
      const TMetaClass* registration = VeskRegistrationClasses()[static_cast<std::size_t>(slot)];
      // The job window class is looked up by name, and it must be the very parent of the
      // registration class.
      const TMetaClass* jobWindow = GetClass("TFormVesk" + Letter(slot));
      ASSERT_NE(registration, nullptr);
      EXPECT_EQ(jobWindow, registration->ClassParent());
      EXPECT_EQ(GetClass("FormVesk" + Letter(slot)), registration);
      // Slot Q's job window is the ADO job window, a form of its own; the
      // others derive from the base job window.
      if (Letter(slot) == "Q")
        EXPECT_EQ(jobWindow, &TFormVeskQ::StaticClass());
      else
        EXPECT_EQ(jobWindow->ClassParent(), &TFormVesk::StaticClass());
    }
    EXPECT_EQ(GetClass("TFormVesk"), &TFormVesk::StaticClass());
    // Lookup ignores case: the lower-case name gives the same class as "TFormVeskC".
    EXPECT_EQ(GetClass("tformveskc"), &TFormVeskC::StaticClass());
    // The walk up from the first letter recorded the platform's ancestors.
    for (const char* ancestor : {"TForm", "TWinControl", "TControl", "TComponent", "TPersistent"})
      EXPECT_NE(GetClass(ancestor), nullptr) << ancestor;
  }
  // After the unit's end no registration name resolves, while the job window classes, the base and
  // the platform ancestors still do.
  for (int slot = 0; slot < VeskSlotCount; ++slot)
    EXPECT_EQ(GetClass("FormVesk" + Letter(slot)), nullptr) << Letter(slot);
  EXPECT_EQ(GetClass("TFormVeskA"), &TFormVeskA::StaticClass());
  EXPECT_EQ(GetClass("TFormVeskZ"), &TFormVeskZ::StaticClass());
  EXPECT_EQ(GetClass("TFormVesk"), &TFormVesk::StaticClass());
  EXPECT_NE(GetClass("TForm"), nullptr);
}

TEST(ClassVeskTest, AResolvedClassMakesAJobWindowOwnedByTheGivenOwnerAndStartsNothing)
{
  TClassVeskUnit unit;
  std::unique_ptr<TForm> owner(NewForm<TForm>(nullptr));
  // Create gets the owner, so the owner holds the new form and counts exactly one component.
  TComponent* made = GetClass("TFormVeskK")->Create(owner.get());
  auto* form = dynamic_cast<TFormVeskK*>(made);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), owner.get());
  EXPECT_EQ(owner->ComponentCount(), 1);
  // The caption is the registration name, that is, the class name without its leading T.
  EXPECT_EQ(form->Caption(), "FormVeskK");
  EXPECT_FALSE(form->Visible());
  // The job window is neither shown nor started: its timer stays off.
  EXPECT_FALSE(form->Timer0->Enabled());
}

}
