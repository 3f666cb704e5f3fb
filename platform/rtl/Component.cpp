/*
 * Gives TPersistent a class reference with no parent and no factory, so every chain of ClassParent
 * ends there, and implements ownership: a component built with an owner joins that owner's list,
 * and each side unlinks from the other when either is destroyed.
 */
#include "platform/rtl/Component.h"

#include <algorithm>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

const TMetaClass& TPersistent::StaticClass()
{
  static const TMetaClass meta("TPersistent", nullptr, nullptr);
  return meta;
}

const TMetaClass& TPersistent::ClassType() const { return StaticClass(); }

RTL_CLASS_IMPL(TComponent, TPersistent)

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
  if (FOwner)
    FOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
  // The last made goes first, so that a component outlives what was made after it.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    // The child is popped and its owner cleared before the delete, so its destructor does not call
    // RemoveComponent on this list while the loop is walking it.
    FComponents.pop_back();
    last->FOwner = nullptr;
    delete last;
  }
  if (FOwner)
    FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) { FName = name; }

TComponent* TComponent::FindComponent(const std::string& name) const
{
  if (name.empty())
    return nullptr;
  auto it = std::find_if(FComponents.begin(), FComponents.end(),
                         [&](TComponent* c) { return SameText(c->Name(), name); });
  return it == FComponents.end() ? nullptr : *it;
}

void TComponent::InsertComponent(TComponent* component) { FComponents.push_back(component); }

void TComponent::RemoveComponent(TComponent* component)
{
  std::erase(FComponents, component);
}

int SenderTag(TObject* Sender)
{
  auto* component = dynamic_cast<TComponent*>(Sender);
  if (!component)
    throw Exception("The sender of the event is not a component");
  return component->Tag();
}
