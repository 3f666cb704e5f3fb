#include <gtest/gtest.h>

#include "platform/rtl/Component.h"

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
  EXPECT_EQ(owner.FindComponent(""), nullptr);

  delete a;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
}
