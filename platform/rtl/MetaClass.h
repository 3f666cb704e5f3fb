#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

class TComponent;

// A class reference: the class's name, its parent's reference and, for a class
// that can be made from an owner, a factory. Create() builds the object and
// then raises its creation event (two-phase creation).
class TMetaClass {
public:
  using TFactory = std::function<TComponent*(TComponent* AOwner)>;

  TMetaClass(std::string name, const TMetaClass* parent, TFactory factory);

  const std::string& ClassName() const { return FName; }
  const TMetaClass* ClassParent() const { return FParent; }
  bool InheritsFrom(const TMetaClass& other) const;
  bool CanCreate() const { return static_cast<bool>(FFactory); }
  TComponent* Create(TComponent* AOwner) const;

private:
  std::string FName;
  const TMetaClass* FParent;
  TFactory FFactory;
};

template <class T>
TMetaClass::TFactory MakeFactory()
{
  if constexpr (std::constructible_from<T, TComponent*> && !std::is_abstract_v<T>)
    return [](TComponent* AOwner) -> TComponent* {
      // An error in the second phase destroys the half-made object, which
      // also takes it out of its owner's list.
      std::unique_ptr<T> made(new T(AOwner));
      made->AfterConstruction();
      return made.release();
    };
  else
    return nullptr;
}

// Declares a class's reference inside its class body; RTL_CLASS_IMPL defines
// it in the class's source file.
#define RTL_CLASS(T)                                  \
public:                                               \
  static const TMetaClass& StaticClass();             \
  const TMetaClass& ClassType() const override;       \
                                                      \
private:

#define RTL_CLASS_IMPL(T, Parent)                                               \
  const TMetaClass& T::StaticClass()                                            \
  {                                                                             \
    static const TMetaClass meta(#T, &Parent::StaticClass(), MakeFactory<T>()); \
    return meta;                                                                \
  }                                                                             \
  const TMetaClass& T::ClassType() const { return StaticClass(); }

// The class registry: names to class references.
void RegisterClass(const TMetaClass& AClass);
void UnRegisterClass(const TMetaClass& AClass);
const TMetaClass* GetClass(const std::string& name);
