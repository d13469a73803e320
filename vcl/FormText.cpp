/*
 * Converts a tree of components to indented text of nested object ... end blocks, and fills or
 * creates components from such text. On reading, TTextLexer hands one token at a time to
 * TFormReader, a recursive-descent parser that sets a property as soon as its value is parsed.
 * Component references wait until the whole text is read, since they may name something further
 * down; then they are resolved, and only after that does Loaded run. TFormWriter walks properties
 * and children the other way and leaves out references and handlers the reader could not look up.
 * Both share one list of identifier mappings, which must be registered before text that uses those
 * names is read.
 */
#include "vcl/FormText.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Identifier names for integer values.

namespace {

// Either function may be empty: the lookups skip a mapping that lacks the direction they need.
struct TIdentMapping {
  TPropKind Kind;
  TIdentToInt ToInt;
  TIntToIdent ToIdent;
};

std::vector<TIdentMapping>& IdentMappings() {
  // A local static is built on first use, so a registration made while other files' static objects
  // are being initialised already finds the list.
  static std::vector<TIdentMapping> mappings;
  return mappings;
}

// Several mappings may serve one kind. They are asked in the order of registration and the first
// that accepts the name wins, so a later one can add names but not override earlier ones.
bool IdentToOrd(TPropKind kind, std::string_view ident, int64_t& value) {
  for (const TIdentMapping& mapping : IdentMappings())
    if (mapping.Kind == kind && mapping.ToInt && mapping.ToInt(ident, value)) return true;
  return false;
}

// Returns False when no mapping knows the value; the writer then falls back to the plain number.
bool OrdToIdent(TPropKind kind, int64_t value, std::string& ident) {
  for (const TIdentMapping& mapping : IdentMappings())
    if (mapping.Kind == kind && mapping.ToIdent && mapping.ToIdent(value, ident)) return true;
  return false;
}

}  // namespace

// Appends without looking for duplicates, so registering the same pair twice only lengthens the
// search. The list has no lock of its own.
void RegisterIdentToInt(TPropKind Kind, TIdentToInt ToInt, TIntToIdent ToIdent) {
  IdentMappings().push_back({Kind, std::move(ToInt), std::move(ToIdent)});
}

// ---------------------------------------------------------------------------
// Characters and errors.

namespace {

// Objects and collection items nested deeper than this are refused, so that
// hostile text cannot exhaust the stack.
constexpr int kMaxNesting = 200;
// A description of more objects (components and collection items) than this is
// refused: every component that joins an owner is announced to all the others,
// so reading costs the square of their number, and a hostile text could keep a
// reader busy for hours; a few bytes make an item, so items count too.
constexpr size_t kMaxObjects = 10000;
constexpr int kBytesPerBinaryLine = 32;
// Counted in bytes of the value, before encoding: a line can come out longer, because a quote is
// doubled and a control byte becomes a # code.
constexpr size_t kStringChunk = 64;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;
constexpr int kIndentWidth = 2;
// A set travels as a 64-bit mask, one bit for each ordinal, so ordinals of 64 and above have no
// place in it.
constexpr int kMaxSetElements = 64;

// These tests compare ASCII ranges directly, so they do not depend on the locale, and a byte of a
// multi-byte UTF-8 character never counts as part of an identifier.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
// The parameter is unsigned because a UTF-8 byte such as 0xC3 would be negative in a signed char
// and pass for a control character.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Gives -1 for anything that is not a hex digit; the number loops use that as their stop sign.
int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void ReadError(int line, const std::string& message) {
  throw EReadError("Line " + std::to_string(line) + ": " + message);
}

// A control byte, or a byte from 0x80 up, which is only a piece of a UTF-8 character, would garble
// the message, so it is shown in hex: a zero byte becomes "character $00".
std::string DescribeChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (IsControl(byte) || byte >= 0x80) {
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("character $") + kHex[byte >> 4] + kHex[byte & 0xF];
  }
  return std::string("'") + c + "'";
}

// The number of bytes follows from the size of the code: 233 (0xE9) takes the second branch and
// gives C3 A9. The caller must already have refused surrogates and codes above kMaxCodePoint, as
// nothing is checked here.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// ---------------------------------------------------------------------------
// The lexer: identifiers, integers, strings (quoted parts and #codes written
// next to each other form one string) and one-character symbols. Binary data is
// read on request, because hex digits in braces are not tokens.

enum class TTokenKind { Ident, Integer, String, Symbol, End };

// A token owns its text, so a copy of it stays valid after the lexer has moved on. Line is where
// the token starts, and no token spans two lines.
struct TToken {
  TTokenKind Kind = TTokenKind::End;
  int Line = 1;
  std::string Text;  // identifier, symbol, the integer as written, or the string's value
  int64_t Integer = 0;
};

std::string Describe(const TToken& token) {
  switch (token.Kind) {
    case TTokenKind::End: return "end of text";
    case TTokenKind::String: return "a string";
    default: return "'" + token.Text + "'";
  }
}

// Holds exactly one token of lookahead: pos_ stands just behind current_. The text itself is only
// viewed, so it must outlive the lexer.
class TTextLexer {
 public:
  explicit TTextLexer(std::string_view text) : text_(text) {
    SkipByteOrderMark();
    Advance();
  }

  // The reference always shows the latest token. A caller that needs the old one after Advance has
  // to copy it first, as ExpectIdent does.
  const TToken& Current() const { return current_; }
  void Advance() { current_ = Lex(); }

  // With '{' the current token: the bytes up to '}', after which the next token is current.
  std::vector<uint8_t> ReadBinary();

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Looking past the end gives a zero character instead of failing, so two-character tests need no
  // bounds check. A zero byte in the text looks the same, which is why loops ask AtEnd.
  char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  void SkipByteOrderMark();
  bool AtLineEnd() const { return Peek() == '\n' || Peek() == '\r'; }
  void SkipLineEnd();
  void SkipBlanks();
  TToken Lex();
  TToken LexIdent();
  TToken LexInteger();
  TToken LexString();
  void LexQuoted(std::string& value);
  void LexCharCode(std::string& value);

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  TToken current_;
};

// A UTF-8 text may start with the byte-order mark; UTF-16 text, with its mark
// or with a zero byte in its first character, is not read as bytes.
void TTextLexer::SkipByteOrderMark() {
  constexpr std::string_view kUtf8Mark{"\xEF\xBB\xBF"};
  constexpr std::string_view kUtf16LittleEndianMark{"\xFF\xFE"}, kUtf16BigEndianMark{"\xFE\xFF"};
  if (text_.starts_with(kUtf8Mark)) pos_ = kUtf8Mark.size();
  const bool zeroByteFirst = text_.size() >= 2 && (text_[0] == '\0' || text_[1] == '\0');
  if (text_.starts_with(kUtf16LittleEndianMark) || text_.starts_with(kUtf16BigEndianMark) || zeroByteFirst)
    ReadError(line_, "the description is UTF-16 text; a form description must be UTF-8 text");
}

// A carriage return, a line feed, or the pair of them ends one line.
void TTextLexer::SkipLineEnd() {
  // For CR LF this step passes the CR and the next one the LF, so the pair counts as one line; LF
  // followed by CR counts as two.
  if (Peek() == '\r' && Peek(1) == '\n') ++pos_;
  ++pos_;
  ++line_;
}

void TTextLexer::SkipBlanks() {
  while (!AtEnd()) {
    if (AtLineEnd()) {
      SkipLineEnd();
      continue;
    }
    if (Peek() != ' ' && Peek() != '\t') return;
    ++pos_;
  }
}

TToken TTextLexer::Lex() {
  SkipBlanks();
  if (AtEnd()) return TToken{TTokenKind::End, line_, {}, 0};
  const char c = Peek();
  if (IsIdentStart(c)) return LexIdent();
  // A minus sign belongs to a number only when a digit or $ follows directly; elsewhere it is an
  // unexpected character. A plus sign is a symbol, used to join strings, so +5 is not an integer.
  if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) return LexInteger();
  if (c == '\'' || c == '#') return LexString();
  if (std::string_view("=:[](),<>{}+.").find(c) != std::string_view::npos) {
    ++pos_;
    return TToken{TTokenKind::Symbol, line_, std::string(1, c), 0};
  }
  ReadError(line_, "unexpected " + DescribeChar(c));
}

TToken TTextLexer::LexIdent() {
  const size_t start = pos_;
  while (!AtEnd() && IsIdentChar(text_[pos_])) ++pos_;
  return TToken{TTokenKind::Ident, line_, std::string(text_.substr(start, pos_ - start)), 0};
}

// Accepts decimal digits, or hex digits after $, with an optional minus sign in front of either:
// -$10 gives -16.
TToken TTextLexer::LexInteger() {
  const size_t start = pos_;
  const bool negative = Peek() == '-';
  if (negative) ++pos_;
  const bool hex = Peek() == '$';
  if (hex) ++pos_;
  const int base = hex ? 16 : 10;
  uint64_t magnitude = 0;
  size_t digits = 0;
  for (; !AtEnd(); ++pos_, ++digits) {
    const int digit = hex ? HexDigitValue(text_[pos_]) : (IsDigit(text_[pos_]) ? text_[pos_] - '0' : -1);
    if (digit < 0) break;
    // The test comes before the multiplication, so magnitude cannot overflow. With
    // 922337203685477580 read so far, a further 7 still passes and gives the largest int64, while
    // an 8 is refused.
    if (magnitude > (uint64_t{std::numeric_limits<int64_t>::max()} - static_cast<uint64_t>(digit)) / base)
      ReadError(line_, "integer " + std::string(text_.substr(start, pos_ + 1 - start)) + "... is too large");
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
  }
  const std::string written(text_.substr(start, pos_ - start));
  // A number must not run straight into a letter, digit or underscore: 12ab is refused as a whole
  // rather than split into 12 and ab. The rest of the word is skipped first so that the message
  // shows all of it.
  if (digits == 0 || (!AtEnd() && IsIdentChar(text_[pos_]))) {
    while (!AtEnd() && IsIdentChar(text_[pos_])) ++pos_;
    ReadError(line_, "bad number '" + std::string(text_.substr(start, pos_ - start)) + "'");
  }
  // The limit above was applied to the magnitude, so neither the cast nor the negation below can
  // overflow. The most negative value accepted is therefore -9223372036854775807.
  const auto value = static_cast<int64_t>(magnitude);
  return TToken{TTokenKind::Integer, line_, written, negative ? -value : value};
}

TToken TTextLexer::LexString() {
  TToken token{TTokenKind::String, line_, {}, 0};
  // Parts join only when they touch: 'a'#13'b' is one token, while 'a' 'b' with a blank between is
  // two, which a string list takes as two items.
  while (!AtEnd() && (Peek() == '\'' || Peek() == '#')) {
    if (Peek() == '\'')
      LexQuoted(token.Text);
    else
      LexCharCode(token.Text);
  }
  return token;
}

void TTextLexer::LexQuoted(std::string& value) {
  ++pos_;
  for (;;) {
    // A quoted part has to close on its own line; a line break inside a value is written as a #
    // code.
    if (AtEnd() || AtLineEnd()) ReadError(line_, "unterminated string");
    const char c = text_[pos_++];
    if (c != '\'') {
      value += c;
    } else if (Peek() == '\'') {
      value += '\'';
      ++pos_;
    } else {
      return;
    }
  }
}

void TTextLexer::LexCharCode(std::string& value) {
  ++pos_;
  const bool hex = Peek() == '$';
  if (hex) ++pos_;
  uint32_t code = 0;
  size_t digits = 0;
  for (; !AtEnd(); ++pos_, ++digits) {
    const int digit = hex ? HexDigitValue(text_[pos_]) : (IsDigit(text_[pos_]) ? text_[pos_] - '0' : -1);
    if (digit < 0) break;
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    // Checked at every digit, so code is at most 0x10FFFF before the next multiplication and
    // cannot overflow 32 bits however many digits follow.
    if (code > kMaxCodePoint) ReadError(line_, "character code out of range");
  }
  if (digits == 0) ReadError(line_, "expected a character code after '#'");
  // Surrogates are halves of a UTF-16 pair and have no valid UTF-8 form.
  if (code >= 0xD800 && code <= 0xDFFF) ReadError(line_, "character code " + std::to_string(code) + " is not a character");
  AppendUtf8(value, code);
}

// Reads characters straight from pos_, which stands just behind the '{' while that is the current
// token. Calling Advance first would try to lex the hex digits as identifiers and numbers.
std::vector<uint8_t> TTextLexer::ReadBinary() {
  std::vector<uint8_t> bytes;
  // The first digit of a pair waits here, with -1 meaning none. Since it survives blanks and line
  // ends, a byte may be split across them: "4 1" still gives 0x41.
  int high = -1;
  for (;;) {
    if (AtEnd()) ReadError(line_, "expected '}' but found end of text");
    if (AtLineEnd()) {
      SkipLineEnd();
      continue;
    }
    const char c = text_[pos_++];
    if (c == '}') break;
    if (c == ' ' || c == '\t') continue;
    const int digit = HexDigitValue(c);
    if (digit < 0) ReadError(line_, "bad hex digit " + DescribeChar(c) + " in binary data");
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  if (high >= 0) ReadError(line_, "odd number of hex digits in binary data");
  // Leaves the token after '}' current, the state the other value readers leave behind too.
  Advance();
  return bytes;
}

// ---------------------------------------------------------------------------
// The reader.

// One reading of a collection's items: its Nth since reading began. Reading
// it again replaces (frees) the items the earlier readings made.
struct TCollectionRead {
  const TCollection* Collection;
  unsigned Reading;
};

// A component reference waiting for the whole text to be read.
struct TFixup {
  // A plain pointer that dangles once the collection holding the instance is cleared, so IsStale
  // must be asked before it is used.
  TObject* Instance;
  const TPropInfo* Prop;
  std::string Name;
  int Line;
  std::vector<TCollectionRead> Within;  // the readings of the collections whose items hold Instance
};

// A reader serves one description: its lists and counters are filled along the way and not reset
// for another text. The parsing methods expect their first token to be current and leave the token
// after their construct current.
class TFormReader {
 public:
  explicit TFormReader(std::string_view text) : lexer_(text) {}
  // A reader of descriptions that hold one component of LoneClass (or of a class inheriting from it) and nothing inside.
  TFormReader(std::string_view text, const TClassInfo& loneClass) : lexer_(text), lone_class_(&loneClass) {}

  void ReadInto(TComponent* root);
  TComponent* CreateRoot(TComponent* owner);
  // After a failed read into an existing root: frees what the read created.
  void Undo();

 private:
  struct THeader {
    std::string Name, ClassName;
    int Line = 0;
  };

  // Runs a setter or constructor, reporting the library's errors with the line.
  template <class F>
  static void Guarded(int line, F&& action) {
    // An EReadError already carries its line, so it passes through unchanged; other library
    // exceptions get the given line put in front of their message.
    try {
      action();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      ReadError(line, e.Message());
    }
  }

  const TToken& Current() const { return lexer_.Current(); }
  bool IsSymbol(char c) const { return Current().Kind == TTokenKind::Symbol && Current().Text[0] == c; }
  // Keywords are ordinary identifiers that matter only where the reader asks for them: end closes
  // a body where a property name could start, but after a dot it is looked up as a property name.
  bool IsKeyword(std::string_view word) const {
    return Current().Kind == TTokenKind::Ident && SameText(Current().Text, word);
  }
  [[noreturn]] void Expected(const std::string& what) const {
    ReadError(Current().Line, "expected " + what + " but found " + Describe(Current()));
  }
  void ExpectSymbol(char c);
  void ExpectKeyword(std::string_view word);
  std::string ExpectIdent(const std::string& what);

  THeader ReadHeader();
  const TClassInfo& ComponentClass(const THeader& header) const;
  void Track(TComponent* component, int line);
  void CountObject(int line);
  bool IsStale(const TFixup& fixup) const;
  void ReadRootBody(TComponent* root, const THeader& header);
  void ReadBody(TComponent* component, int depth);
  void ReadChild(TComponent* parent, int depth);
  void ReadProperty(TObject& instance, int depth);
  void ReadValue(TObject& instance, const TPropInfo& prop, int line, int depth);
  int64_t ReadOrdinal(const TPropInfo& prop, int line);
  int64_t ReadNumber(const TPropInfo& prop, int line);
  int64_t ReadSet(const TPropInfo& prop);
  std::string ReadString();
  std::vector<std::string> ReadStringList();
  void ReadCollection(TObject& instance, const TPropInfo& prop, int line, int depth);
  void ReadEvent(TObject& instance, const TPropInfo& prop, int line);
  void Finish();
  void ResolveReferences();
  TComponent* FindByName(std::string_view name) const;

  TTextLexer lexer_;
  const TClassInfo* lone_class_ = nullptr;
  TComponent* root_ = nullptr;
  std::string old_root_name_;
  // Components below the root, without the root itself. The order decides the order of the Loaded
  // calls, and after a failed read Undo uses the list to tell new components from those the root
  // had before.
  std::vector<TComponent*> created_;  // in description order
  // Kept so that an error raised in Loaded, long after the parser has passed the object, still
  // names the line of its header.
  std::unordered_map<const TComponent*, int> header_lines_;
  std::vector<TFixup> fixups_;
  // The collections being read at this moment, outermost first. A reference copies this stack when
  // it is queued.
  std::vector<TCollectionRead> within_;
  // The key is used only as an address and is never followed, so an entry may outlast its
  // collection.
  std::unordered_map<const TCollection*, unsigned> readings_;  // of each collection read so far
  size_t items_ = 0;  // collection items read so far
};

void TFormReader::ExpectSymbol(char c) {
  if (!IsSymbol(c)) Expected(std::string("'") + c + "'");
  lexer_.Advance();
}

void TFormReader::ExpectKeyword(std::string_view word) {
  if (!IsKeyword(word)) Expected("'" + std::string(word) + "'");
  lexer_.Advance();
}

// Copies the text before Advance replaces the token it belongs to.
std::string TFormReader::ExpectIdent(const std::string& what) {
  if (Current().Kind != TTokenKind::Ident) Expected(what);
  std::string ident = Current().Text;
  lexer_.Advance();
  return ident;
}

// object Name: TClass, or object TClass for a component without a name.
TFormReader::THeader TFormReader::ReadHeader() {
  THeader header;
  header.Line = Current().Line;
  ExpectKeyword("object");
  std::string first = ExpectIdent("a component name");
  // Only the token after the first identifier tells whether that was a name or already the class.
  if (IsSymbol(':')) {
    lexer_.Advance();
    header.Name = std::move(first);
    header.ClassName = ExpectIdent("a class name");
  } else {
    header.ClassName = std::move(first);
  }
  return header;
}

const TClassInfo& TFormReader::ComponentClass(const THeader& header) const {
  const TClassInfo* info = FindClass(header.ClassName);
  if (!info) ReadError(header.Line, "unknown class '" + header.ClassName + "'");
  // A class can be registered without a way to create it; such a class is found but refused here.
  if (!info->NewComponent) ReadError(header.Line, "class '" + header.ClassName + "' is not a component that can be created");
  return *info;
}

void TFormReader::CountObject(int line) {
  // Asked before the object is made, so the one over the limit is never created. The root is not
  // counted; items are, even those a later reading of their collection frees again.
  if (created_.size() + items_ >= kMaxObjects)
    ReadError(line, "more than " + std::to_string(kMaxObjects) + " objects in one description");
}

// From here until Finish or Undo the component is marked as loading. It happens before the name,
// parent or properties are set, so that setters can tell a value being loaded from a later change.
void TFormReader::Track(TComponent* component, int line) {
  header_lines_[component] = line;
  component->SetLoading(true);
}

void TFormReader::ReadInto(TComponent* root) {
  const THeader header = ReadHeader();
  // The class has to be that of the root itself; the name of an ancestor or descendant is refused.
  if (!SameText(header.ClassName, root->ClassName()))
    ReadError(header.Line, "expected class " + root->ClassName() + " but found '" + header.ClassName + "'");
  // Set only after the header has been accepted: before this point nothing was changed, and Undo
  // does nothing while root_ is null.
  root_ = root;
  old_root_name_ = root->Name();
  ReadRootBody(root, header);
}

TComponent* TFormReader::CreateRoot(TComponent* owner) {
  const THeader header = ReadHeader();
  const TClassInfo& info = ComponentClass(header);
  if (lone_class_ && !info.InheritsFrom(*lone_class_))
    ReadError(header.Line, "describes a " + info.Name + ", not a " + lone_class_->Name);
  // Holds the new root until everything has been read, so that a failure on the way does not hand
  // out a half-read component; only release at the end passes it to the caller.
  TOwned<TComponent> root;
  Guarded(header.Line, [&] { root.reset(info.NewComponent(owner)); });
  root_ = root.get();
  ReadRootBody(root.get(), header);
  return root.release();
}

void TFormReader::ReadRootBody(TComponent* root, const THeader& header) {
  Track(root, header.Line);
  Guarded(header.Line, [&] { root->SetName(header.Name); });
  ReadBody(root, 1);
  if (Current().Kind != TTokenKind::End) Expected("end of text");
  // References come before Finish, so that a component's Loaded already sees the components it
  // refers to.
  ResolveReferences();
  Finish();
}

// Properties and nested objects up to the object's 'end'.
void TFormReader::ReadBody(TComponent* component, int depth) {
  for (;;) {
    if (IsKeyword("end")) {
      lexer_.Advance();
      return;
    }
    if (IsKeyword("object"))
      ReadChild(component, depth);
    else
      ReadProperty(*component, depth);
  }
}

void TFormReader::ReadChild(TComponent* parent, int depth) {
  const THeader header = ReadHeader();
  if (lone_class_)
    ReadError(header.Line, "an object (" + header.ClassName + ") inside a " + root_->ClassName() + ", which holds none");
  // The root's body is level 1 and each nested object adds one, so an object inside one at level
  // 200 is refused.
  if (depth >= kMaxNesting) ReadError(header.Line, "objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
  CountObject(header.Line);
  // The root is not among the components it owns, yet references find it by name too.
  if (!header.Name.empty() && SameText(header.Name, root_->Name()))
    ReadError(header.Line, Format(SDuplicateName, {header.Name}));
  const TClassInfo& info = ComponentClass(header);
  TComponent* child = nullptr;
  // Every component is owned by the root, however deep it is nested, which lets FindByName find it
  // with one search. The object around it becomes its parent below, not its owner.
  Guarded(header.Line, [&] { child = info.NewComponent(root_); });
  // Listed before the name and parent are set, so that Undo also frees a component whose name or
  // parent was refused.
  created_.push_back(child);
  Track(child, header.Line);
  Guarded(header.Line, [&] {
    child->SetName(header.Name);
    child->SetParentComponent(parent);
  });
  ReadBody(child, depth + 1);
}

// Name(.Name)* = value, the dotted names descending into owned sub-objects.
void TFormReader::ReadProperty(TObject& instance, int depth) {
  const int line = Current().Line;
  TObject* target = &instance;
  std::string path = ExpectIdent("a property name or 'end'");
  const TPropInfo* prop = target->ClassType().FindProp(path);
  for (;;) {
    if (!prop) ReadError(line, "unknown property '" + path + "' of " + target->ClassName());
    if (!IsSymbol('.')) break;
    lexer_.Advance();
    if (prop->Kind != pkObject) ReadError(line, "property '" + path + "' has no sub-properties");
    TPersistent* sub = prop->GetObject ? prop->GetObject(*target) : nullptr;
    if (!sub) ReadError(line, "property '" + path + "' holds no object");
    target = sub;
    const std::string name = ExpectIdent("a property name");
    path += "." + name;
    prop = target->ClassType().FindProp(name);
  }
  if (prop->Kind == pkObject) ReadError(line, "property '" + path + "' is an object: set its properties as " + path + ".<name>");
  ExpectSymbol('=');
  ReadValue(*target, *prop, line, depth);
}

void TFormReader::ReadValue(TObject& instance, const TPropInfo& prop, int line, int depth) {
  // For most kinds this is asked after the value has been parsed, so a malformed value is reported
  // ahead of a property that cannot be written.
  auto require = [&](bool writable) {
    if (!writable) ReadError(line, "property '" + prop.Name + "' cannot be written");
  };
  switch (prop.Kind) {
    case pkInteger:
    case pkBool:
    case pkEnum:
    case pkSet:
    case pkColor:
    case pkCharset: {
      const int64_t value = ReadOrdinal(prop, line);
      require(static_cast<bool>(prop.SetOrd));
      Guarded(line, [&] { prop.SetOrd(instance, value); });
      return;
    }
    case pkString: {
      const std::string value = ReadString();
      require(static_cast<bool>(prop.SetStr));
      Guarded(line, [&] { prop.SetStr(instance, value); });
      return;
    }
    case pkStrings: {
      const std::vector<std::string> value = ReadStringList();
      require(static_cast<bool>(prop.SetStrings));
      Guarded(line, [&] { prop.SetStrings(instance, value); });
      return;
    }
    case pkBinary: {
      if (!IsSymbol('{')) Expected("'{'");
      const std::vector<uint8_t> value = lexer_.ReadBinary();
      require(static_cast<bool>(prop.SetBinary));
      Guarded(line, [&] { prop.SetBinary(instance, value); });
      return;
    }
    case pkComponent:
      require(static_cast<bool>(prop.SetRef));
      // Only the name is kept for now. The copy of within_ records which collection readings the
      // instance depends on.
      fixups_.push_back({&instance, &prop, ExpectIdent("a component name"), line, within_});
      return;
    case pkEvent: ReadEvent(instance, prop, line); return;
    case pkCollection: ReadCollection(instance, prop, line, depth); return;
    // ReadProperty has already refused an assignment to a whole object.
    case pkObject: break;
  }
}

int64_t TFormReader::ReadOrdinal(const TPropInfo& prop, int line) {
  if (prop.Kind == pkSet) return ReadSet(prop);
  if (prop.Kind == pkInteger || prop.Kind == pkColor || prop.Kind == pkCharset) return ReadNumber(prop, line);
  // A copy, because ExpectIdent moves on and the message below still describes this token.
  const TToken token = Current();
  const std::string value = ExpectIdent(prop.Kind == pkBool ? "True or False" : "an identifier");
  if (prop.Kind == pkBool) {
    if (SameText(value, "True")) return 1;
    if (SameText(value, "False")) return 0;
    ReadError(line, "expected True or False but found " + Describe(token));
  }
  const int ordinal = prop.Enum ? prop.Enum->Ordinal(value) : -1;
  if (ordinal < 0) ReadError(line, "unknown value '" + value + "' of property '" + prop.Name + "'");
  return ordinal;
}

// An integer in the property's range, or a name registered for the kind. A
// colour may also be written as its 32-bit pattern ($FF00000F).
int64_t TFormReader::ReadNumber(const TPropInfo& prop, int line) {
  int64_t value = 0;
  if (Current().Kind == TTokenKind::Ident) {
    if (!IdentToOrd(prop.Kind, Current().Text, value))
      ReadError(line, "unknown value '" + Current().Text + "' of property '" + prop.Name + "'");
    lexer_.Advance();
    return value;
  }
  if (Current().Kind != TTokenKind::Integer) Expected("an integer");
  value = Current().Integer;
  const std::string written = Current().Text;
  lexer_.Advance();
  // A colour whose top bit is set exceeds a signed 32-bit range when written as a pattern.
  // $FF00000F is 4278190095; where that is above MaxValue, it is taken as the same 32 bits with a
  // sign, -16777201, and skips the range check below.
  const bool colourPattern = prop.Kind == pkColor && value > prop.MaxValue && value <= std::numeric_limits<uint32_t>::max();
  if (colourPattern) return static_cast<int32_t>(static_cast<uint32_t>(value));
  if (value < prop.MinValue || value > prop.MaxValue)
    ReadError(line, "value " + written + " of property '" + prop.Name + "' is outside " + std::to_string(prop.MinValue) +
                        " .. " + std::to_string(prop.MaxValue));
  return value;
}

int64_t TFormReader::ReadSet(const TPropInfo& prop) {
  ExpectSymbol('[');
  uint64_t mask = 0;
  // A comma is required before every element but the first, and an element after every comma, so
  // [a,] is refused while [] gives an empty set.
  for (bool first = true; !IsSymbol(']'); first = false) {
    if (!first) ExpectSymbol(',');
    const int line = Current().Line;
    const std::string name = ExpectIdent(first ? "a set element or ']'" : "a set element after ','");
    const int ordinal = prop.Enum ? prop.Enum->Ordinal(name) : -1;
    if (ordinal < 0 || ordinal >= kMaxSetElements)
      ReadError(line, "unknown value '" + name + "' of property '" + prop.Name + "'");
    // Elements with ordinals 0 and 2 give the mask 5. Naming an element twice changes nothing. The
    // check above keeps the shift below 64.
    mask |= uint64_t{1} << ordinal;
  }
  lexer_.Advance();
  return static_cast<int64_t>(mask);
}

// 'quoted'#13'parts' joined by '+', also across lines.
std::string TFormReader::ReadString() {
  if (Current().Kind != TTokenKind::String) Expected("a string");
  std::string value = Current().Text;
  lexer_.Advance();
  while (IsSymbol('+')) {
    lexer_.Advance();
    if (Current().Kind != TTokenKind::String) Expected("a string");
    value += Current().Text;
    lexer_.Advance();
  }
  return value;
}

// Strings follow each other without commas, and only '+' joins them: ('a' 'b' + 'c') gives the two
// items a and bc.
std::vector<std::string> TFormReader::ReadStringList() {
  ExpectSymbol('(');
  std::vector<std::string> items;
  while (!IsSymbol(')')) items.push_back(ReadString());
  lexer_.Advance();
  return items;
}

// < item Prop = value ... end ... >, replacing the collection's items.
void TFormReader::ReadCollection(TObject& instance, const TPropInfo& prop, int line, int depth) {
  ExpectSymbol('<');
  auto* collection = dynamic_cast<TCollection*>(prop.GetObject ? prop.GetObject(instance) : nullptr);
  if (!collection) ReadError(line, "property '" + prop.Name + "' holds no collection");
  // References waiting in the items about to go are dropped with them (IsStale).
  Guarded(line, [&] { collection->Clear(); });
  // The number is raised after Clear, so references queued during an earlier reading no longer
  // match it. If the same collection appears twice, the first reading is 1 and the second 2.
  within_.push_back({collection, ++readings_[collection]});
  while (!IsSymbol('>')) {
    const int itemLine = Current().Line;
    ExpectKeyword("item");
    if (depth >= kMaxNesting) ReadError(itemLine, "items nested deeper than " + std::to_string(kMaxNesting) + " levels");
    CountObject(itemLine);
    ++items_;
    TCollectionItem* item = nullptr;
    Guarded(itemLine, [&] { item = collection->Add(); });
    while (!IsKeyword("end")) ReadProperty(*item, depth + 1);
    lexer_.Advance();
  }
  lexer_.Advance();
  within_.pop_back();
}

void TFormReader::ReadEvent(TObject& instance, const TPropInfo& prop, int line) {
  const std::string name = ExpectIdent("a method name");
  // Handlers are looked up in the root's class whatever object the event belongs to. As the root
  // already exists, they are bound at once and need no fixup.
  const TMethodInfo* method = root_->ClassType().FindMethod(name);
  if (!method) ReadError(line, "unknown method '" + name + "' of " + root_->ClassName());
  if (!prop.SetMethod) ReadError(line, "property '" + prop.Name + "' cannot be written");
  // The method's name goes along with the code pointer, because the writer saves a handler by that
  // name.
  Guarded(line, [&] { prop.SetMethod(instance, TMethodRef{root_, method->Make(root_), method->Name}); });
}

TComponent* TFormReader::FindByName(std::string_view name) const {
  if (TComponent* owned = root_->FindComponent(name)) return owned;
  // The root does not own itself, so it is compared separately. An empty name never matches a root
  // without a name.
  return !name.empty() && SameText(root_->Name(), name) ? root_ : nullptr;
}

// A reference waiting in an item that a later reading of its collection has freed.
bool TFormReader::IsStale(const TFixup& fixup) const {
  // One outdated reading is enough. When an outer collection is read again, its items go together
  // with the collections inside them, so a reference queued with outer reading 1 is stale once the
  // outer count is 2, whatever the inner count says.
  return std::ranges::any_of(fixup.Within,
                             [&](const TCollectionRead& read) { return readings_.at(read.Collection) != read.Reading; });
}

void TFormReader::ResolveReferences() {
  for (const TFixup& fixup : fixups_) {
    // Must come first: the instance of a stale reference has been freed, and its name need not
    // exist any more.
    if (IsStale(fixup)) continue;
    TComponent* target = FindByName(fixup.Name);
    if (!target) ReadError(fixup.Line, "unknown component '" + fixup.Name + "'");
    const TClassInfo* required = fixup.Prop->RefClass;
    if (required && !target->InheritsFrom(*required))
      ReadError(fixup.Line, "component '" + fixup.Name + "' is a " + target->ClassName() + ", not a " + required->Name);
    Guarded(fixup.Line, [&] { fixup.Prop->SetRef(*fixup.Instance, target); });
  }
  fixups_.clear();
}

void TFormReader::Finish() {
  // Loaded runs in the order of the text, with the root last, so the root's Loaded finds its
  // components done. The loading flags are cleared in loops of their own, after all of these calls
  // have returned.
  for (TComponent* component : created_) Guarded(header_lines_[component], [&] { component->Loaded(); });
  Guarded(header_lines_[root_], [&] { root_->Loaded(); });
  for (TComponent* component : created_) component->SetLoading(false);
  root_->SetLoading(false);
}

void TFormReader::Undo() {
  if (!root_) return;
  // Freeing one component may free others with it, so only those still in the
  // root's list are freed, the last first.
  std::unordered_set<const TComponent*> created(created_.begin(), created_.end());
  // With five components, if freeing the one at index 4 takes two others with it, two are left and
  // the next index is min(3, 1) = 1. Removals only shift the unvisited ones down, so none is
  // skipped.
  for (int i = root_->ComponentCount() - 1; i >= 0; i = std::min(i - 1, root_->ComponentCount() - 1)) {
    TComponent* component = root_->Components(i);
    // Components the root had before the read are not in the set and stay.
    if (created.erase(component)) component->Free();
  }
  created_.clear();
  root_->SetLoading(false);
  // The name goes back last, after the new components are gone. Property values already set on the
  // root are not restored.
  root_->SetName(old_root_name_);
}

// ---------------------------------------------------------------------------
// The writer.

std::string EncodeStringPart(std::string_view text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(byte);
      continue;
    }
    if (!quoted) out += '\'';
    quoted = true;
    out += c == '\'' ? "''" : std::string(1, c);
  }
  if (quoted) out += '\'';
  // An empty value still needs a token, since the reader expects a string after the equals sign.
  return out.empty() ? "''" : out;
}

// Long texts are split into parts joined by '+', never inside a UTF-8 sequence.
std::vector<std::string> EncodeString(std::string_view text) {
  std::vector<std::string> parts;
  // The body runs at least once, so an empty text gives one part, the pair of quotes.
  do {
    // text[length] is the first byte after the part; while it is a continuation byte, the cut
    // moves back. A three-byte character starting at byte 63 shortens the part from 64 to 63
    // bytes. Keeping at least one byte ensures progress even on text that is not valid UTF-8.
    size_t length = std::min(kStringChunk, text.size());
    while (length < text.size() && length > 1 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    parts.push_back(EncodeStringPart(text.substr(0, length)));
    text.remove_prefix(length);
  } while (!text.empty());
  return parts;
}

std::string HexLine(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string line;
  for (size_t i = from; i < from + count; ++i) {
    line += kHex[bytes[i] >> 4];
    line += kHex[bytes[i] & 0xF];
  }
  return line;
}

class TFormWriter {
 public:
  explicit TFormWriter(TComponent* root) : root_(root) {}
  std::string Write() {
    WriteComponent(*root_, 0);
    // Moves the text out, so a writer is good for one call.
    return std::move(out_);
  }

 private:
  void Line(int indent, std::string_view text) {
    out_.append(static_cast<size_t>(indent * kIndentWidth), ' ');
    out_ += text;
    out_ += '\n';
  }
  void WriteComponent(TComponent& component, int indent);
  void WriteProps(const TObject& instance, const std::string& prefix, int indent);
  void WriteProp(const TObject& instance, const TPropInfo& prop, const std::string& name, int indent);
  std::string OrdinalText(const TPropInfo& prop, int64_t value) const;
  void WriteString(const std::string& name, const std::string& value, int indent);
  void WriteStrings(const std::string& name, const std::vector<std::string>& items, int indent);
  void WriteBinary(const std::string& name, const std::vector<uint8_t>& bytes, int indent);
  void WriteCollection(const std::string& name, const TCollection& collection, int indent);
  bool IsReadableReference(const TComponent* component) const;

  TComponent* root_;
  std::string out_;
};

void TFormWriter::WriteComponent(TComponent& component, int indent) {
  const std::string& name = component.Name();
  Line(indent, "object " + (name.empty() ? "" : name + ": ") + component.ClassName());
  // Properties come before nested objects, each one level in. A component without a name gets the
  // short header that ReadHeader also accepts.
  WriteProps(component, "", indent + 1);
  component.GetChildren([&](TComponent* child) { WriteComponent(*child, indent + 1); }, root_);
  Line(indent, "end");
}

// The prefix carries the dotted path of a sub-object, so that its properties appear as lines of
// the outer object, such as EditLabel.Caption, at the same indent.
void TFormWriter::WriteProps(const TObject& instance, const std::string& prefix, int indent) {
  for (const TPropInfo* prop : instance.ClassType().AllProps())
    if (prop->IsStored(instance)) WriteProp(instance, *prop, prefix + prop->Name, indent);
}

void TFormWriter::WriteProp(const TObject& instance, const TPropInfo& prop, const std::string& name, int indent) {
  switch (prop.Kind) {
    case pkInteger:
    case pkBool:
    case pkEnum:
    case pkSet:
    case pkColor:
    case pkCharset: Line(indent, name + " = " + OrdinalText(prop, prop.GetOrd(instance))); return;
    case pkString: WriteString(name, prop.GetStr(instance), indent); return;
    case pkStrings: WriteStrings(name, prop.GetStrings(instance), indent); return;
    case pkBinary: WriteBinary(name, prop.GetBinary(instance), indent); return;
    case pkObject: WriteProps(*prop.GetObject(instance), name + ".", indent); return;
    case pkCollection:
      // When the object is not a collection, or there is none, no line is written.
      if (auto* collection = dynamic_cast<const TCollection*>(prop.GetObject(instance)))
        WriteCollection(name, *collection, indent);
      return;
    case pkComponent:
      // A reference that could not be resolved on reading is left out, because an unknown name
      // would make the whole read fail.
      if (const TComponent* target = prop.GetRef(instance); IsReadableReference(target))
        Line(indent, name + " = " + target->Name());
      return;
    case pkEvent:
      // Only a published method of the root can be found again on reading: a
      // handler bound in code without a name, or bound to another object, is not saved.
      if (const TMethodRef method = prop.GetMethod(instance); method.Data == root_ && !method.Name.empty())
        Line(indent, name + " = " + method.Name);
      return;
  }
}

std::string TFormWriter::OrdinalText(const TPropInfo& prop, int64_t value) const {
  const bool named = prop.Enum && value >= 0 && value < static_cast<int64_t>(prop.Enum->Names.size());
  switch (prop.Kind) {
    case pkBool: return value ? "True" : "False";
    case pkEnum: return named ? prop.Enum->Names[static_cast<size_t>(value)] : std::to_string(value);
    case pkSet: {
      std::string text;
      // Capped at 64 so that the shift below stays within the mask. With three names, the value 5
      // selects the first and the third; bits beyond the last name are not written.
      const size_t count = prop.Enum ? std::min<size_t>(prop.Enum->Names.size(), kMaxSetElements) : 0;
      for (size_t i = 0; i < count; ++i)
        if (static_cast<uint64_t>(value) >> i & 1) text += (text.empty() ? "" : ", ") + prop.Enum->Names[i];
      return "[" + text + "]";
    }
    default: {
      std::string ident;
      // Integers, colours and character sets take a registered name where there is one, otherwise
      // the signed decimal number.
      return OrdToIdent(prop.Kind, value, ident) ? ident : std::to_string(value);
    }
  }
}

void TFormWriter::WriteString(const std::string& name, const std::string& value, int indent) {
  const std::vector<std::string> parts = EncodeString(value);
  if (parts.size() == 1) {
    Line(indent, name + " = " + parts.front());
    return;
  }
  Line(indent, name + " =");
  // The " +" after every part but the last is what makes ReadString continue on the next line.
  for (size_t i = 0; i < parts.size(); ++i) Line(indent + 1, parts[i] + (i + 1 < parts.size() ? " +" : ""));
}

void TFormWriter::WriteStrings(const std::string& name, const std::vector<std::string>& items, int indent) {
  Line(indent, name + " = (");
  for (size_t i = 0; i < items.size(); ++i) {
    const std::vector<std::string> parts = EncodeString(items[i]);
    for (size_t p = 0; p < parts.size(); ++p) {
      const bool lastPart = p + 1 == parts.size();
      // A part that continues ends in " +", while the last part of an item ends bare, which tells
      // the reader that the next string is a new item. The final part of the final item carries
      // the closing parenthesis.
      Line(indent + 1, parts[p] + (!lastPart ? " +" : i + 1 == items.size() ? ")" : ""));
    }
  }
}

void TFormWriter::WriteBinary(const std::string& name, const std::vector<uint8_t>& bytes, int indent) {
  Line(indent, name + " = {");
  for (size_t from = 0; from < bytes.size(); from += kBytesPerBinaryLine) {
    // The last line takes what is left: 70 bytes give lines of 32, 32 and 6.
    const size_t count = std::min<size_t>(kBytesPerBinaryLine, bytes.size() - from);
    Line(indent + 1, HexLine(bytes, from, count) + (from + count == bytes.size() ? "}" : ""));
  }
}

void TFormWriter::WriteCollection(const std::string& name, const TCollection& collection, int indent) {
  if (collection.Count() == 0) {
    // Written out rather than skipped, because reading it clears whatever items the collection has
    // by then.
    Line(indent, name + " = <>");
    return;
  }
  Line(indent, name + " = <");
  for (int i = 0; i < collection.Count(); ++i) {
    Line(indent + 1, "item");
    // The prefix starts empty again, since the reader resolves names inside an item from the item
    // itself.
    WriteProps(*collection.Items(i), "", indent + 2);
    Line(indent + 1, i + 1 == collection.Count() ? "end>" : "end");
  }
}

// Only names the reader can find again are written: the root and the components it owns.
bool TFormWriter::IsReadableReference(const TComponent* component) const {
  // Matches FindByName, which searches the components the root owns and then the root's own name.
  // A component with another owner is not found there even when it has a name.
  return component && !component->Name().empty() && (component == root_ || component->Owner() == root_);
}

}  // namespace

// ---------------------------------------------------------------------------

void ReadComponentText(std::string_view Text, TComponent* Root) {
  if (!Root) throw EReadError("No component to read into");
  // Made outside the try block: the lexer may already refuse the text here, when the root has not
  // been touched and there is nothing to undo.
  TFormReader reader(Text);
  try {
    reader.ReadInto(Root);
  } catch (...) {
    // Catches everything, not only EReadError, so that the root does not stay marked as loading
    // after any other exception; the exception is then passed on unchanged.
    reader.Undo();
    throw;
  }
}

TComponent* CreateComponentFromText(std::string_view Text, TComponent* Owner) {
  return TFormReader(Text).CreateRoot(Owner);
}

TComponent* CreateLoneComponentFromText(std::string_view Text, const TClassInfo& Class, TComponent* Owner) {
  return TFormReader(Text, Class).CreateRoot(Owner);
}

std::string WriteComponentText(TComponent* Root) { return Root ? TFormWriter(Root).Write() : std::string(); }
