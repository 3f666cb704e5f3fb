#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The texts of .xls records.

// A text at `at` whose length takes lengthBytes: in BIFF8 a flags byte
// follows (two bytes a character, formatting runs, further data), before
// one byte a character. Gives where the text claims to end, and puts its
// characters (BIFF8), as many as the record holds, into text where given.
size_t BiffTextEnd(std::string_view data, size_t at, size_t lengthBytes, bool biff8, std::string* text = nullptr);

// Checks the shared strings: a count, then texts that may go on in the
// CONTINUE records after (a character run going on starts with a new flags
// byte), each piece a record's data. Gives the number of texts; throws
// std::runtime_error when they run past their records.
size_t CheckBiffSharedStrings(const std::vector<std::string_view>& pieces);
