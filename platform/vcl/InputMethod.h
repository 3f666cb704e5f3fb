#pragma once

#include <string>

// Asks for the input method of that name for the control that has the focus.
// Input methods here are engines of the user's input-method framework (IBus,
// Fcitx), which the user chooses in the framework itself; Qt has no call that
// selects one by name, so no input method is installed under a name that a
// program could ask for. The request then leaves the active input method as
// it is, as a request for an input method that is not installed does.
void RequestInputMethod(const std::string& name);
