/*
 * Parses XML in one pass over a growing buffer: Run alternates character data and markup, and when
 * a piece of markup or an entity runs past the buffered bytes, More moves the unread rest to the
 * front and reads another block behind it, and the piece is parsed again from its start. Element
 * and attribute names lose their namespace prefixes before the handler sees them; text is decoded
 * and passed only while the handler's WantText is set. Text and attribute values given to the
 * handler are views into the scanner's buffers, valid only during that call.
 */
#include "spreadsheet/reader/package/XmlReader.h"

#include <cstring>
#include <stdexcept>

#include "spreadsheet/reader/Utf8.h"

namespace {

constexpr size_t Block = 1 << 16;
// A tag, its attributes with it, is read whole: longer ones are refused.
constexpr size_t LongestTag = size_t(1) << 26;

[[noreturn]] void Damaged()
{
  throw std::runtime_error("damaged XML");
}

bool IsSpace(char c)
{
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::string_view LocalName(std::string_view name)
{
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Appends text with its entities replaced.
void Decode(std::string_view text, std::string& out)
{
  // Each pass copies the text up to the next '&' and replaces one entity; one without a semicolon,
  // or with more than 11 characters before it, is refused.
  for (size_t at = 0; at < text.size();) {
    const size_t amp = text.find('&', at);
    out.append(text.substr(at, amp - at));
    if (amp == std::string_view::npos)
      return;
    const size_t semicolon = text.find(';', amp);
    if (semicolon == std::string_view::npos || semicolon - amp > 12)
      Damaged();
    const std::string_view entity = text.substr(amp + 1, semicolon - amp - 1);
    at = semicolon + 1;
    if (entity == "lt")
      out += '<';
    else if (entity == "gt")
      out += '>';
    else if (entity == "amp")
      out += '&';
    else if (entity == "quot")
      out += '"';
    else if (entity == "apos")
      out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      // Example: "&#65;" and "&#x41;" both give 'A'; only a lowercase x marks hexadecimal, so
      // "&#X41;" is refused.
      const bool hex = entity[1] == 'x';
      uint32_t c = 0;
      for (char d : entity.substr(hex ? 2 : 1)) {
        const int digit = d >= '0' && d <= '9' ? d - '0'
                          : hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? (d | 0x20) - 'a' + 10
                                                                          : -1;
        if (digit < 0)
          Damaged();
        c = c * (hex ? 16 : 10) + uint32_t(digit);
      }
      AppendUtf8(out, c);
    } else {
      Damaged();
    }
  }
}

class Scanner {
public:
  Scanner(const XmlReader::Source& source, XmlHandler& handler) : FSource(source), FHandler(handler) {}

  void Run()
  {
    for (;;) {
      // At the buffer's end More is tried once, and the source's end there finishes the document.
      if (FAt == FEnd && !More())
        return;
      if (FBuffer[FAt] != '<')
        Characters();
      else
        while (!Markup())
          if (!More())
            Damaged();
    }
  }

private:
  // Reads on behind what is there; false at the source's end.
  bool More()
  {
    // Moving the unread bytes to the front keeps a partial tag at offset 0, where Markup expects
    // it.
    if (FAt > 0) {
      std::memmove(FBuffer.data(), FBuffer.data() + FAt, FEnd - FAt);
      FEnd -= FAt;
      FAt = 0;
    }
    if (FBuffer.size() - FEnd < Block) {
      if (FBuffer.size() > LongestTag)
        Damaged();
      // The buffer doubles, starting at one block: 64 KiB, then 128 KiB once less than a block is
      // free, and so on, until it passes LongestTag.
      FBuffer.resize(FBuffer.size() + std::max(Block, FBuffer.size()));
    }
    const size_t n = FSource(FBuffer.data() + FEnd, FBuffer.size() - FEnd);
    FEnd += n;
    return n > 0;
  }

  std::string_view Buffered() const { return std::string_view(FBuffer.data() + FAt, FEnd - FAt); }

  void Characters()
  {
    const std::string_view rest = Buffered();
    size_t end = rest.find('<');
    if (end == std::string_view::npos) {
      end = rest.size();
      // An entity cut off by the block's end waits for the rest of it.
      const size_t amp = rest.rfind('&');
      // Example: a block ending in "a &am" passes "a " now and keeps "&am" for the next block.
      if (amp != std::string_view::npos && rest.find(';', amp) == std::string_view::npos && rest.size() - amp < 12)
        end = amp;
      // Only the cut-off entity is buffered: it needs more bytes, and the source's end there is
      // refused.
      if (end == 0) {
        if (!More())
          Damaged();
        return;
      }
    }
    if (FHandler.WantText)
      Deliver(rest.substr(0, end));
    // Text the handler does not want is still consumed.
    FAt += end;
  }

  void Deliver(std::string_view raw)
  {
    if (raw.find('&') == std::string_view::npos) {
      FHandler.Text(raw);
      return;
    }
    FText.clear();
    Decode(raw, FText);
    FHandler.Text(FText);
  }

  // The markup at the buffer's start; false when it goes on past what is
  // buffered.
  bool Markup()
  {
    const std::string_view m = Buffered();
    if (m.size() < 2)
      return false;
    if (m[1] == '/')
      return EndTag(m);
    if (m[1] == '?')
      return Skip(m, "?>");
    if (m[1] == '!') {
      // Nine bytes tell a comment from "<![CDATA["; anything else after "<!", such as a document
      // type declaration, is refused.
      if (m.size() < 9)
        return false;
      if (m.starts_with("<!--"))
        return Skip(m, "-->");
      if (m.starts_with("<![CDATA[")) {
        const size_t end = m.find("]]>", 9);
        if (end == std::string_view::npos)
          return false;
        // CDATA text is passed raw, its '&' characters left as they are.
        if (FHandler.WantText)
          FHandler.Text(m.substr(9, end - 9));
        FAt += end + 3;
        return true;
      }
      Damaged();
    }
    return StartTag(m);
  }

  bool Skip(std::string_view m, std::string_view end)
  {
    const size_t at = m.find(end, 2);
    if (at == std::string_view::npos)
      return false;
    FAt += at + end.size();
    return true;
  }

  bool EndTag(std::string_view m)
  {
    const size_t end = m.find('>', 2);
    if (end == std::string_view::npos)
      return false;
    std::string_view name = m.substr(2, end - 2);
    while (!name.empty() && IsSpace(name.back()))
      name.remove_suffix(1);
    FAt += end + 1;
    FHandler.End(LocalName(name));
    return true;
  }

  bool StartTag(std::string_view m)
  {
    // Each loop reads one name="value" attribute; running past the buffer at any step returns
    // false, and the whole tag is parsed again once more bytes are in.
    size_t at = 1;
    while (at < m.size() && !IsSpace(m[at]) && m[at] != '/' && m[at] != '>')
      ++at;
    const std::string_view name = m.substr(1, at - 1);
    if (name.empty())
      Damaged();
    FAttributes.Clear();
    FValues.clear();
    FDecoded.clear();
    for (;;) {
      while (at < m.size() && IsSpace(m[at]))
        ++at;
      if (at >= m.size())
        return false;
      if (m[at] == '>' || m[at] == '/')
        break;
      const size_t nameStart = at;
      while (at < m.size() && m[at] != '=' && !IsSpace(m[at]) && m[at] != '>')
        ++at;
      const std::string_view attribute = m.substr(nameStart, at - nameStart);
      while (at < m.size() && IsSpace(m[at]))
        ++at;
      // The '=' and at least one byte after it must be buffered before the '=' is checked.
      if (at + 1 >= m.size())
        return false;
      if (m[at] != '=')
        Damaged();
      ++at;
      while (at < m.size() && IsSpace(m[at]))
        ++at;
      if (at >= m.size())
        return false;
      const char quote = m[at];
      if (quote != '"' && quote != '\'')
        Damaged();
      const size_t close = m.find(quote, at + 1);
      if (close == std::string_view::npos)
        return false;
      const std::string_view raw = m.substr(at + 1, close - at - 1);
      at = close + 1;
      // Decoded values gather in one buffer; their views are taken once it
      // no longer grows.
      if (raw.find('&') == std::string_view::npos) {
        // size_t(-1) marks a value that needed no decoding and already views the tag's bytes.
        FValues.push_back({size_t(-1), 0});
        FAttributes.Add(LocalName(attribute), raw);
      } else {
        const size_t start = FDecoded.size();
        Decode(raw, FDecoded);
        FValues.push_back({start, FDecoded.size() - start});
        FAttributes.Add(LocalName(attribute), {});
      }
    }
    // A '/' not followed by '>' is refused, unless the '>' may still be in the next block.
    const bool empty = m[at] == '/';
    if (empty && (at + 1 >= m.size() || m[at + 1] != '>')) {
      if (at + 1 >= m.size())
        return false;
      Damaged();
    }
    for (size_t i = 0; i < FValues.size(); ++i)
      if (FValues[i].first != size_t(-1))
        FAttributes.SetValue(i, std::string_view(FDecoded).substr(FValues[i].first, FValues[i].second));
    // The tag is consumed only once Start has returned; an empty element gets its End at once,
    // with the same local name.
    const size_t after = FAt + at + (empty ? 2 : 1);
    const std::string_view local = LocalName(name);
    FHandler.Start(local, FAttributes);
    FAt = after;
    if (empty)
      FHandler.End(local);
    return true;
  }

  const XmlReader::Source& FSource;
  XmlHandler& FHandler;
  std::string FBuffer;
  size_t FAt = 0;
  size_t FEnd = 0;
  std::string FText;
  XmlAttributes FAttributes;
  std::vector<std::pair<size_t, size_t>> FValues;
  std::string FDecoded;
};

} // namespace

// The first attribute of a name wins; Has tells an empty value from a missing one, which Get
// cannot.
std::string_view XmlAttributes::Get(std::string_view name) const
{
  for (const Attribute& a : FList)
    if (a.Name == name)
      return a.Value;
  return {};
}

bool XmlAttributes::Has(std::string_view name) const
{
  for (const Attribute& a : FList)
    if (a.Name == name)
      return true;
  return false;
}

void XmlReader::Read(const Source& source, XmlHandler& handler)
{
  Scanner(source, handler).Run();
}
