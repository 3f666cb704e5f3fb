#pragma once

#include <string>

namespace quorvex {

// The connection strings that the ADO job window's source and target
// connections hold when the window is created: a deployment setting, kept in
// the file ado-connections.ini in $XDG_CONFIG_HOME/slot-consoles/ (default
// ~/.config) as lines "Source=..." and "Target=..." (keys in either case;
// blank lines, "[section]" lines and lines starting with ';' or '#' are
// skipped). The file may hold a password, so only its owner may read it.
// Without the file, or for a key it does not give, the delivered
// configuration applies, with an empty password.
struct TConnectionDefaults {
  std::string Source;
  std::string Target;
};

// The delivered configuration, for both sides.
extern const char* const DeliveredConnectionString;

// Throws Exception naming the file when it is no regular file of the user's
// own (a FIFO, a symbolic link, another user's file), can be read or written
// by other users than its owner, or cannot be read.
TConnectionDefaults ReadConnectionDefaults();

}
