// slot-regedit: the registry editor over the registry store, for looking at
// the slot keys and for making the cases that the programs meet only when a
// user has edited the registry by hand.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace {

// Run prints this text to the error stream and returns 2 whenever the arguments match no command
// form.
const char* const Usage =
    "usage: slot-regedit [--store FILE] COMMAND ...\n"
    "  list [KEY]                       subkeys and values of the key, with their types\n"
    "  create KEY                       makes the key and the keys above it\n"
    "  set [-e] KEY NAME TYPE [DATA...] writes a value of any type; without DATA the\n"
    "                                   value has no data. REG_SZ, REG_EXPAND_SZ: the text\n"
    "                                   and its NUL (-e reads \\r \\n \\t \\0 \\\\ in it);\n"
    "                                   REG_MULTI_SZ: one text per DATA; REG_DWORD,\n"
    "                                   REG_QWORD: a number (0x for hex); REG_BINARY,\n"
    "                                   REG_NONE or a type number: bytes in hex\n"
    "  sethex KEY NAME TYPE HEX         writes the bytes given in hex, for any type\n"
    "  delete KEY [NAME]                deletes the value, or the key with all under it\n"
    "  readonly KEY on|off              sets or clears the \"read only for this user\" mark\n"
    "KEY is a path such as HKEY_CURRENT_USER\\Brelno\\A (HKEY_CURRENT_USER\\ or HKCU\\\n"
    "may be left out). FILE defaults to the user's store; a saved key file works too.\n";

struct TTypeName {
  std::uint32_t Type;
  const char* Name;
};
// TypeName searches this table from number to name and ParseType from name to number; a type
// outside it is shown as "type N".
const TTypeName TypeNames[] = {
    {REG_NONE, "REG_NONE"},   {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"}, {REG_MULTI_SZ, "REG_MULTI_SZ"}, {REG_QWORD, "REG_QWORD"},
};

// main catches the Exception, prints the message after "slot-regedit: " and returns 1.
[[noreturn]] void Fail(const std::string& message)
{
  throw Exception(message);
}

std::string TypeName(std::uint32_t type)
{
  for (const TTypeName& t : TypeNames)
    if (t.Type == type)
      return t.Name;
  return "type " + std::to_string(type);
}

// Names match regardless of case. Otherwise the text must be one whole number in any base stoul
// reads with base 0 and must fit 32 bits: "11" gives 11 and "0x10" gives 16, while "12abc" or ""
// fails. The errors stoul throws derive from std::logic_error, so they fall through to Fail.
std::uint32_t ParseType(const std::string& text)
{
  for (const TTypeName& t : TypeNames)
    if (SameText(text, t.Name))
      return t.Type;
  try {
    std::size_t used = 0;
    unsigned long n = std::stoul(text, &used, 0);
    if (used == text.size() && n <= 0xFFFFFFFFul)
      return std::uint32_t(n);
  } catch (const std::logic_error&) {
  }
  Fail("unknown registry type: " + text);
}

// A prefix is cut only when a backslash or the end follows it, and the backslash stays:
// "HKCU\Brelno" gives "\Brelno", "hkcu" gives "", and "HKCUX\A" is returned unchanged.
std::string KeyPath(std::string path)
{
  for (const char* prefix : {"HKEY_CURRENT_USER", "HKCU"}) {
    std::string p(prefix);
    if (path.size() >= p.size() && SameText(path.substr(0, p.size()), p)
        && (path.size() == p.size() || path[p.size()] == '\\'))
      return path.substr(p.size());
  }
  return path;
}

// Two lowercase digits per byte, high nibble first: byte 0xA5 gives "a5".
std::string Hex(const std::string& bytes)
{
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Whitespace anywhere is dropped first, so "0a 1b" and "0a1b" give the same two bytes. An odd
// digit count fails before any conversion, each pair must be consumed whole by stoul, and empty
// input gives no bytes.
std::string FromHex(const std::string& hex)
{
  std::string digits;
  for (char c : hex)
    if (!std::isspace(static_cast<unsigned char>(c)))
      digits += c;
  if (digits.size() % 2 != 0)
    Fail("hex data needs two digits per byte: " + hex);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    std::size_t used = 0;
    std::string pair = digits.substr(i, 2);
    unsigned long n = 0;
    try {
      n = std::stoul(pair, &used, 16);
    } catch (const std::logic_error&) {
    }
    if (used != 2)
      Fail("not a hex byte: " + pair);
    out += char(n);
  }
  return out;
}

std::string Unescape(const std::string& text)
{
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
    case 'r': out += '\r'; break;
    case 'n': out += '\n'; break;
    case 't': out += '\t'; break;
    case '0': out += '\0'; break;
    case '\\': out += '\\'; break;
    default: out += '\\'; out += text[i]; break;
    }
  }
  return out;
}

// Writes the same escapes that Unescape reads, plus \" and \xNN for other bytes below 0x20. All
// bytes from 0x20 up pass through unchanged.
std::string Quoted(const std::string& bytes)
{
  std::string out = "\"";
  for (unsigned char c : bytes) {
    switch (c) {
    case '\r': out += "\\r"; break;
    case '\n': out += "\\n"; break;
    case '\t': out += "\\t"; break;
    case '\0': out += "\\0"; break;
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    default:
      if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
      } else {
        out += char(c);
      }
    }
  }
  return out + "\"";
}

// Writes the low byte first and exactly size bytes; bits above size*8 are dropped. For example,
// 0x1234 with size 4 gives 34 12 00 00.
std::string LittleEndian(unsigned long long n, int size)
{
  std::string out;
  for (int i = 0; i < size; ++i)
    out += char((n >> (8 * i)) & 0xff);
  return out;
}

// Empty data is "(no data)" for every type. Text types show the raw bytes with their NULs, so a
// stored "ab" appears as "ab\0". Numbers are decoded only when the size is exactly 4 or 8; a
// three-byte REG_DWORD falls through to hex.
std::string Shown(const TRegValue& v)
{
  if (v.Data.empty())
    return "(no data)";
  switch (v.Type) {
  case REG_SZ:
  case REG_EXPAND_SZ:
  case REG_MULTI_SZ:
    return Quoted(v.Data);
  case REG_DWORD:
  case REG_QWORD:
    if (v.Data.size() == (v.Type == REG_DWORD ? 4u : 8u)) {
      unsigned long long n = 0;
      // Reads from the last byte back to the first, rebuilding the little-endian value: bytes 34
      // 12 00 00 give 4660 (0x1234).
      for (std::size_t i = v.Data.size(); i-- > 0;)
        n = (n << 8) | static_cast<unsigned char>(v.Data[i]);
      char buf[48];
      std::snprintf(buf, sizeof buf, "%llu (0x%llx)", n, n);
      return buf;
    }
    break;
  }
  return "hex:" + Hex(v.Data);
}

// No DATA gives empty data of any type. Each text gets its own NUL, and REG_MULTI_SZ adds one
// more: "a" "b" gives a\0b\0\0.
std::string Data(std::uint32_t type, const std::vector<std::string>& args, bool escapes)
{
  if (args.empty())
    return {};
  auto text = [&](const std::string& s) { return (escapes ? Unescape(s) : s) + '\0'; };
  switch (type) {
  case REG_SZ:
  case REG_EXPAND_SZ:
    if (args.size() != 1)
      Fail("a text value takes one DATA");
    return text(args[0]);
  case REG_MULTI_SZ: {
    std::string out;
    for (const std::string& a : args)
      out += text(a);
    return out + '\0';
  }
  case REG_DWORD:
  case REG_QWORD: {
    std::size_t used = 0;
    unsigned long long n = 0;
    try {
      n = std::stoull(args.at(0), &used, 0);
    } catch (const std::logic_error&) {
    }
    // The whole argument must be consumed, so "12 " or "" fail; a REG_QWORD is limited only by
    // stoull's range.
    if (args.size() != 1 || used == 0 || used != args[0].size() || (type == REG_DWORD && n > 0xFFFFFFFFull))
      Fail("not a number for " + TypeName(type) + ": " + args[0]);
    return LittleEndian(n, type == REG_DWORD ? 4 : 8);
  }
  default: {
    // The arguments are joined before decoding, so one byte's two digits may be split across two
    // arguments.
    std::string joined;
    for (const std::string& a : args)
      joined += a;
    return FromHex(joined);
  }
  }
}

// Looks the key up from the root after KeyPath, so an empty path or a bare "HKCU" names the root
// itself.
TRegKeyId Existing(TRegistryStore& store, const std::string& path)
{
  auto key = store.FindKey(store.Root(), KeyPath(path));
  if (!key)
    Fail("no such key: " + path);
  return *key;
}

int List(TRegistryStore& store, const std::string& path)
{
  TRegKeyId key = Existing(store, path);
  std::string shown = KeyPath(path);
  // Restores the backslash between the hive name and the key: "Brelno\A" is printed as
  // "HKEY_CURRENT_USER\Brelno\A".
  if (!shown.empty() && shown.front() != '\\')
    shown.insert(0, "\\");
  std::cout << "HKEY_CURRENT_USER" << shown << (store.ReadOnly(key) ? "  (read only)" : "") << "\n";
  for (const std::string& sub : store.SubKeys(key)) {
    // Each subkey is looked up again only to show its read-only mark; a failed lookup shows no
    // mark.
    auto child = store.FindKey(key, sub);
    std::cout << "  [" << sub << "]" << (child && store.ReadOnly(*child) ? "  (read only)" : "") << "\n";
  }
  for (const TRegValue& v : store.Values(key))
    std::cout << "  " << Quoted(v.Name) << "  " << TypeName(v.Type) << "  " << Shown(v) << "\n";
  return 0;
}

int Run(std::vector<std::string> args)
{
  std::filesystem::path file = TRegistryStore::DefaultFileName();
  // --store is recognised only as the first two arguments, and -e only directly after set.
  if (args.size() >= 2 && args[0] == "--store") {
    file = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  auto usage = [] {
    std::cerr << Usage;
    return 2;
  };
  if (args.empty())
    return usage();
  const std::string command = args[0];
  args.erase(args.begin());
  bool escapes = command == "set" && !args.empty() && args[0] == "-e";
  if (escapes)
    args.erase(args.begin());

  if (command == "list" && args.size() <= 1) {
    TRegistryStore store(file);
    return List(store, args.empty() ? "" : args[0]);
  }
  if (command == "create" && args.size() == 1) {
    TRegistryStore store(file);
    if (!store.CreateKey(store.Root(), KeyPath(args[0]), true))
      Fail("cannot create " + args[0] + ": a key on the way is marked read only");
    return 0;
  }
  if ((command == "set" && args.size() >= 3) || (command == "sethex" && args.size() == 4)) {
    std::uint32_t type = ParseType(args[2]);
    // For set with exactly three arguments this is empty, so the value is written with no data.
    // For sethex it holds exactly the one HEX argument.
    std::vector<std::string> data(args.begin() + 3, args.end());
    // The data is converted before the store is opened, so bad data fails without touching the
    // file.
    std::string bytes = command == "sethex" ? FromHex(data[0]) : Data(type, data, escapes);
    TRegistryStore store(file);
    if (!store.WriteValue(Existing(store, args[0]), args[1], type, bytes))
      Fail("no such key: " + args[0]);
    return 0;
  }
  if (command == "delete" && (args.size() == 1 || args.size() == 2)) {
    TRegistryStore store(file);
    TRegKeyId key = Existing(store, args[0]);
    if (args.size() == 2) {
      if (!store.DeleteValue(key, args[1]))
        Fail("no such value: " + args[1]);
    } else if (!store.DeleteKey(key)) {
      Fail("HKEY_CURRENT_USER itself cannot be deleted");
    }
    return 0;
  }
  if (command == "readonly" && args.size() == 2 && (args[1] == "on" || args[1] == "off")) {
    TRegistryStore store(file);
    store.SetReadOnly(Existing(store, args[0]), args[1] == "on");
    return 0;
  }
  return usage();
}

} // namespace

// Exit codes are 0 for success, 2 for a usage error and 1 for an Exception; exceptions of any
// other type are not caught here.
int main(int argc, char** argv)
{
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Exception& e) {
    std::cerr << "slot-regedit: " << e.Message() << "\n";
    return 1;
  }
}
