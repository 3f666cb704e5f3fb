// Built with what a program's own code sees: our platform's headers resolve,
// Qt's must not, so this file must fail to compile at its second include.
#include "common/SlotConsole.h"
#include <QString>

QString Leak() { return {}; }
