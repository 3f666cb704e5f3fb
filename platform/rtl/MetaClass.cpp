/*
 * Class references form chains through their parents, and a process-wide list of them is looked up
 * by name without regard to case. RegisterClass records a class together with those of its
 * ancestors not yet recorded, and refuses a name that is already taken.
 */
#include "platform/rtl/MetaClass.h"

#include <cassert>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

TMetaClass::TMetaClass(std::string name, const TMetaClass* parent, TFactory factory)
    : FName(std::move(name)), FParent(parent), FFactory(std::move(factory))
{
}

bool TMetaClass::InheritsFrom(const TMetaClass& other) const
{
  for (const TMetaClass* c = this; c; c = c->FParent)
    if (c == &other)
      return true;
  return false;
}

TComponent* TMetaClass::Create(TComponent* AOwner) const
{
  // CanCreate() tells whether this assertion holds; an abstract class, or one without an owner
  // constructor, has no factory.
  assert(FFactory && "a class without an owner constructor cannot be created by reference");
  return FFactory(AOwner);
}

namespace {
std::vector<const TMetaClass*>& Registry()
{
  static std::vector<const TMetaClass*> classes;
  return classes;
}

bool Recorded(const TMetaClass& c)
{
  for (const TMetaClass* r : Registry())
    if (r == &c)
      return true;
  return false;
}
}

void RegisterClass(const TMetaClass& AClass)
{
  // The class and then each ancestor on the way up, until one is already
  // recorded or TPersistent has been recorded.
  for (const TMetaClass* c = &AClass; c && !Recorded(*c); c = c->ClassParent()) {
    if (const TMetaClass* other = GetClass(c->ClassName()))
      throw Exception("A class named " + other->ClassName() + " already exists");
    Registry().push_back(c);
    if (c == &TPersistent::StaticClass())
      break;
  }
}

// Removes only this reference; its ancestors stay recorded.
void UnRegisterClass(const TMetaClass& AClass) { std::erase(Registry(), &AClass); }

const TMetaClass* GetClass(const std::string& name)
{
  // Returns the first match in registration order; RegisterClass keeps names unique without regard
  // to case.
  for (const TMetaClass* c : Registry())
    if (SameText(c->ClassName(), name))
      return c;
  return nullptr;
}
