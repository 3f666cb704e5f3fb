/*
 * Formats a double with %.15g into a fixed buffer.
 */
#include "spreadsheet/NumberText.h"

#include <cstdio>

std::string NumberText(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}
