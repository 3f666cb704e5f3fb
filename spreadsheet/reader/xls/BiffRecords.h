#pragma once

#include <cstdint>

// The record types of .xls workbook streams that the viewer looks at.
namespace BiffRecord {
constexpr uint16_t Bof = 0x0809;
constexpr uint16_t BoundSheet = 0x0085;
constexpr uint16_t Continue = 0x003C;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t Formula = 0x0006;
constexpr uint16_t String = 0x0207;
constexpr uint16_t BoolErr = 0x0205;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t RString = 0x00D6;
constexpr uint16_t SharedStrings = 0x00FC;
constexpr uint16_t LabelSst = 0x00FD;
} // namespace BiffRecord
