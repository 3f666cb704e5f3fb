/*
 * Builds a table of 26 registration classes in slot-letter order, once, on first use, and
 * registers or withdraws each of them in that order. Slot Q gets the ADO job window's registration
 * class, and every other letter gets its letter's base job window.
 */
#include "job_console/ClassVesk.h"

#include <utility>

#include "job_console/VeskLetters.h"
#include "job_console/VeskQ.h"

namespace quorvex {

namespace {
template <char L>
const TMetaClass* RegistrationClassOf()
{
  // The choice for Q is made at compile time, so TFormVeskLetter<'Q'>, whose static_assert would
  // fail, is never instantiated.
  if constexpr (L == 'Q')
    return &TVeskRegistration<TFormVeskQ>::StaticClass();
  else
    return &TVeskRegistration<TFormVeskLetter<L>>::StaticClass();
}

template <std::size_t... Slot>
std::array<const TMetaClass*, VeskSlotCount> MakeRegistrationTable(std::index_sequence<Slot...>)
{
  // Slot index 0 gives 'A', 16 gives 'Q' and 25 gives 'Z'.
  return {RegistrationClassOf<static_cast<char>('A' + Slot)>()...};
}
}

const std::array<const TMetaClass*, VeskSlotCount>& VeskRegistrationClasses()
{
  static const auto table = MakeRegistrationTable(std::make_index_sequence<VeskSlotCount>());
  return table;
}

void ClassVeskInitialization()
{
  for (const TMetaClass* registration : VeskRegistrationClasses())
    RegisterClass(*registration);
}

void ClassVeskFinalization()
{
  for (const TMetaClass* registration : VeskRegistrationClasses())
    UnRegisterClass(*registration);
}

}
