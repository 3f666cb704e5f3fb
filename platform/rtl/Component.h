#pragma once

#include <string>
#include <vector>

#include "platform/rtl/MetaClass.h"
#include "platform/rtl/Object.h"

// A named object with an owner. The owner keeps its components in creation
// order and destroys them with itself; a component destroyed earlier leaves
// its owner's list.
class TComponent : public TPersistent {
  RTL_CLASS(TComponent)

public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  // Second phase of creation, after the constructor has built the object.
  virtual void AfterConstruction() {}

  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& name);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }
  TComponent* Owner() const { return FOwner; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
  // The owned component of that name, compared without regard to case;
  // nullptr when there is none.
  TComponent* FindComponent(const std::string& name) const;

  // Typed lookup for the system's code: the component of that name when it is
  // of class T, else nullptr.
  template <class T>
  T* Find(const std::string& name) const
  {
    return dynamic_cast<T*>(FindComponent(name));
  }

private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  std::string FName;
  int FTag = 0;
  TComponent* FOwner;
  std::vector<TComponent*> FComponents;
};

// The Tag of the component that raised an event, for handlers shared by
// several components that tell them apart by Tag. Raises an exception when
// the sender is not a component.
int SenderTag(TObject* Sender);
