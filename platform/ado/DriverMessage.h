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
// even where the password's text stands inside a longer word ("x" in
// "unixODBC") or within the user's or the data source's name: masking such
// text would tell an onlooker where the password stands. Where the driver
// echoes the password as the value of PWD= or Password= (as it stands, in
// braces or in quotes), that whole value is replaced by "***". When the
// password still stands in the message after that as a whole word (bounded
// by characters that are no letters or digits), outside the user's and the
// data source's names, the message is replaced by a text naming the data
// source and the state.
std::string ShownDiagnostic(const std::string& state, const std::string& message, const TLogin& login);
