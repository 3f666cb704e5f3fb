/*
 * Tests TComponent's owner list and the class registry. A component built with an owner is listed
 * by that owner, and FindComponent searches the list by name without regard to case. RegisterClass
 * records a meta class and walks its parent chain. GetClass looks classes up by name without case,
 * and TMetaClass::Create builds an owned component and then runs AfterConstruction. The
 * ClassRegistry fixture withdraws the test classes and registers TComponent again, so every test
 * starts from the same registry.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Component.h"

// Deleting a removes it from the owner's list. b is not deleted by the test and is left to its
// owner.
TEST(Component, OwnerFindsByNameWithoutCaseAndFreesWhatItOwns)
{
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("MemoA");
  auto* b = new TComponent(&owner);
  b->SetName("ExeNameB");
  EXPECT_EQ(owner.FindComponent("memoa"), a);
  EXPECT_EQ(owner.FindComponent("EXENAMEB"), b);
  EXPECT_EQ(owner.FindComponent("MemoB"), nullptr);
  // An empty name finds nothing.
  EXPECT_EQ(owner.FindComponent(""), nullptr);

  delete a;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
}

#include <stdexcept>

#include "platform/rtl/Exception.h"
#include "platform/rtl/MetaClass.h"

namespace {

// Two lines of classes over a shared base, each ending in a registration
// class, as the job windows are registered.
class TTestBase : public TComponent {
  RTL_CLASS(TTestBase)
public:
  using TComponent::TComponent;
  // Each completed second phase adds one to Tag, so a Tag of 1 after Create shows
  // AfterConstruction ran exactly once.
  void AfterConstruction() override { SetTag(Tag() + 1); }
};
class TTestLeafA : public TTestBase {
  RTL_CLASS(TTestLeafA)
public:
  using TTestBase::TTestBase;
};
class TTestLeafB : public TTestBase {
  RTL_CLASS(TTestLeafB)
public:
  using TTestBase::TTestBase;
};
class TestRegA : public TTestLeafA {
  RTL_CLASS(TestRegA)
public:
  using TTestLeafA::TTestLeafA;
};
class TestRegB : public TTestLeafB {
  RTL_CLASS(TestRegB)
public:
  using TTestLeafB::TTestLeafB;
};
class TTestFailing : public TComponent {
  RTL_CLASS(TTestFailing)
public:
  using TComponent::TComponent;
  // Fails during the second phase, after the object is built.
  void AfterConstruction() override { throw std::runtime_error("OnCreate failed"); }
};

// Each line pairs a class with its parent, forming the chain that RegisterClass walks.
RTL_CLASS_IMPL(TTestBase, TComponent)
RTL_CLASS_IMPL(TTestLeafA, TTestBase)
RTL_CLASS_IMPL(TTestLeafB, TTestBase)
RTL_CLASS_IMPL(TestRegA, TTestLeafA)
RTL_CLASS_IMPL(TestRegB, TTestLeafB)
RTL_CLASS_IMPL(TTestFailing, TComponent)

class ClassRegistry : public testing::Test {
protected:
  // Withdraws every test class that a test may have recorded.
  void TearDown() override
  {
    for (const TMetaClass* c : {&TestRegA::StaticClass(), &TestRegB::StaticClass(), &TTestLeafA::StaticClass(),
                                &TTestLeafB::StaticClass(), &TTestBase::StaticClass(), &TTestFailing::StaticClass()})
      UnRegisterClass(*c);
    // TComponent is registered again because one test withdraws it.
    RegisterClass(TComponent::StaticClass());
  }
};

}

TEST_F(ClassRegistry, RegisteringRecordsAncestorsUpToTheFirstRecordedOne)
{
  // Registering the leaf also records TTestLeafA, TTestBase, TComponent and TPersistent.
  RegisterClass(TestRegA::StaticClass());
  for (const TMetaClass* c : {&TestRegA::StaticClass(), &TTestLeafA::StaticClass(), &TTestBase::StaticClass(),
                              &TComponent::StaticClass(), &TPersistent::StaticClass()})
    EXPECT_EQ(GetClass(c->ClassName()), c) << c->ClassName();
  EXPECT_EQ(GetClass("TESTREGA"), &TestRegA::StaticClass());
  EXPECT_EQ(GetClass("ttestleafa"), &TTestLeafA::StaticClass());
  // The other line, TTestLeafB, is not recorded.
  EXPECT_EQ(GetClass("TTestLeafB"), nullptr);

  // With TComponent withdrawn, the walk from TestRegB stops at the recorded
  // TTestBase and so does not record TComponent again.
  UnRegisterClass(TComponent::StaticClass());
  RegisterClass(TestRegB::StaticClass());
  EXPECT_EQ(GetClass("TestRegB"), &TestRegB::StaticClass());
  EXPECT_EQ(GetClass("TTestLeafB"), &TTestLeafB::StaticClass());
  EXPECT_EQ(GetClass("TComponent"), nullptr);
  // TPersistent is still recorded from the first registration.
  EXPECT_EQ(GetClass("TPersistent"), &TPersistent::StaticClass());
}

TEST_F(ClassRegistry, UnRegisterClassRemovesThatClassAlone)
{
  RegisterClass(TestRegA::StaticClass());
  // Only TestRegA goes; the ancestors it brought in stay recorded.
  UnRegisterClass(TestRegA::StaticClass());
  EXPECT_EQ(GetClass("TestRegA"), nullptr);
  EXPECT_EQ(GetClass("TTestLeafA"), &TTestLeafA::StaticClass());
  EXPECT_EQ(GetClass("TTestBase"), &TTestBase::StaticClass());
  EXPECT_EQ(GetClass("NoSuchClass"), nullptr);
  EXPECT_EQ(GetClass(""), nullptr);
}

TEST_F(ClassRegistry, AnotherClassOfARecordedNameIsRefused)
{
  RegisterClass(TestRegA::StaticClass());
  // A different meta class whose name matches TTestBase apart from case is refused, and the
  // recorded class stays in place.
  TMetaClass impostor("TTESTBASE", &TComponent::StaticClass(), nullptr);
  EXPECT_THROW(RegisterClass(impostor), Exception);
  EXPECT_EQ(GetClass("TTestBase"), &TTestBase::StaticClass());
}

TEST_F(ClassRegistry, CreatingByReferenceWithAnOwnerRunsTheSecondPhase)
{
  RegisterClass(TestRegB::StaticClass());
  TComponent owner(nullptr);
  // This finds TTestLeafB, recorded as an ancestor of TestRegB, so Create builds a TTestLeafB and
  // not the registration class.
  const TMetaClass* found = GetClass("ttestleafb");
  ASSERT_NE(found, nullptr);
  TComponent* made = found->Create(&owner);
  EXPECT_EQ(&made->ClassType(), &TTestLeafB::StaticClass());
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(made->Tag(), 1);
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), made);
  EXPECT_TRUE(made->ClassType().InheritsFrom(TTestBase::StaticClass()));
  EXPECT_FALSE(TPersistent::StaticClass().CanCreate());
}

TEST_F(ClassRegistry, AnErrorInTheSecondPhaseLeavesNoObjectBehind)
{
  TComponent owner(nullptr);
  // The error from AfterConstruction propagates and the owner's list stays empty. The same error
  // is raised with no owner.
  EXPECT_THROW(TTestFailing::StaticClass().Create(&owner), std::runtime_error);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_THROW(TTestFailing::StaticClass().Create(nullptr), std::runtime_error);
}
