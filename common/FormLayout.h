#pragma once

#include <string>

#include "platform/vcl/WinControl.h"

// The system's forms are built in code from their designs: a control is made
// with its name, owner, parent and design bounds, and fonts are asked for by
// name and pixel height.

// Gives Control a font of its own: Name, Pixels high, Color, bold or regular.
void SetFont(TControl* Control, const std::string& Name, int Pixels, TColor Color, bool Bold);

// Makes the component Name of class T, owned by Owner: for the components
// that are not controls (timers, data sets, connections).
template <class T>
T* Make(TComponent* Owner, const std::string& Name)
{
  auto* component = new T(Owner);
  component->SetName(Name);
  return component;
}

// Makes the control Name of class T, owned by Owner, on Parent at its design
// bounds. The alignment and the bounds come before the parent, so that the
// parent's align pass starts from the design bounds (a tool bar is aligned to
// the top until told otherwise).
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const std::string& Name, int Left, int Top, int Width, int Height,
         TAlign Align = alNone)
{
  auto* control = Make<T>(Owner, Name);
  control->SetAlign(Align);
  control->SetBounds(Left, Top, Width, Height);
  control->SetParent(Parent);
  return control;
}
