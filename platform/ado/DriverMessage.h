#pragma once

#include <string>

// What a connection attempt handed to the driver. Private to platform/ado.
struct TLogin {
  std::string DataSource;
  std::string User;
  std::string Password;
};

// A diagnostic record of the driver as it may be shown: "SQLSTATE <state>:
// <message>". The password goes to the driver as an argument of its own, so
// a message normally holds no trace of it, and then it is shown unchanged,
// even where the password's text happens to stand in it ("x" in "unixODBC",
// a password equal to the user's name in "for user ..."): masking such text
// would tell an onlooker where the password stands. Only where the driver
// echoes the password as the value of PWD= or Password= (as it stands, in
// braces or in quotes) is that whole value replaced by "***". When the
// password still stands as a value after that (after '=' or in quotes or
// braces, and not as part of the user's or the data source's name there),
// the message is replaced by a text naming the data source and the state.
std::string ShownDiagnostic(const std::string& state, const std::string& message, const TLogin& login);
