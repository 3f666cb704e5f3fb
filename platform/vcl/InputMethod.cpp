/*
 * Ignores the name and leaves the active input method as it is.
 */
#include "platform/vcl/InputMethod.h"

void RequestInputMethod(const std::string&) {}
