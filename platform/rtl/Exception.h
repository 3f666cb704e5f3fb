#pragma once

#include <exception>
#include <string>

// An error the user is told about: the application's default handler shows
// Message() in an error box.
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// Fills each "%s" of a message pattern with the next argument, in order.
std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args);
