#pragma once

#include <array>

#include "platform/rtl/MetaClass.h"

namespace quorvex {

// A registration class: an empty subclass of a job window class, named as
// that class without its leading "T" (FormVeskA for TFormVeskA). Only the
// registration classes are registered; each job window class is recorded as
// their ancestor, and that is how the console finds it by name.
template <class TJobWindow>
class TVeskRegistration : public TJobWindow {
public:
  using TJobWindow::TJobWindow;

  static const TMetaClass& StaticClass()
  {
    static const TMetaClass meta(TJobWindow::StaticClass().ClassName().substr(1), &TJobWindow::StaticClass(),
                                 MakeFactory<TVeskRegistration>());
    return meta;
  }
  const TMetaClass& ClassType() const override { return StaticClass(); }
};

constexpr int VeskSlotCount = 26;

// The registration class of each slot letter, A to Z in letter order; slot
// Q's is that of the ADO job window.
const std::array<const TMetaClass*, VeskSlotCount>& VeskRegistrationClasses();

// The unit's start-up: registers the registration classes A to Z in that
// order. Once per process, before the console window is made.
void ClassVeskInitialization();
// The unit's end: withdraws the registration classes A to Z, one call each.
// The job window classes and their ancestors stay recorded.
void ClassVeskFinalization();

// Start-up at construction and end at destruction. The program block makes
// one before the application is initialised: the unit's work is explicit in
// main, since a static library drops initialisers that nothing refers to.
class TClassVeskUnit {
public:
  TClassVeskUnit() { ClassVeskInitialization(); }
  ~TClassVeskUnit() { ClassVeskFinalization(); }
  TClassVeskUnit(const TClassVeskUnit&) = delete;
  TClassVeskUnit& operator=(const TClassVeskUnit&) = delete;
};

}
