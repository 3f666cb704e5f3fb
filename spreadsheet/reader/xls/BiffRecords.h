#pragma once

#include <cstdint>

// The record types of .xls workbook streams that the viewer looks at: those
// FreeXL reads, and those that hold formula results.
namespace BiffRecord {
constexpr uint16_t Bof = 0x0809;
constexpr uint16_t Eof = 0x000A;
constexpr uint16_t BoundSheet = 0x0085;
constexpr uint16_t Continue = 0x003C;
constexpr uint16_t CodePage = 0x0042;
constexpr uint16_t DateMode = 0x0022;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t Xf = 0x00E0;
constexpr uint16_t Dimension = 0x0200;
constexpr uint16_t Number = 0x0203;
constexpr uint16_t Rk = 0x027E;
constexpr uint16_t MulRk = 0x00BD;
constexpr uint16_t Blank = 0x0201;
constexpr uint16_t MulBlank = 0x00BE;
constexpr uint16_t Formula = 0x0006;
constexpr uint16_t String = 0x0207;
constexpr uint16_t BoolErr = 0x0205;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t RString = 0x00D6;
constexpr uint16_t SharedStrings = 0x00FC;
constexpr uint16_t LabelSst = 0x00FD;
} // namespace BiffRecord
