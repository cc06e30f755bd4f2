#include <capsdb/System/Console/Terminfo/Base.hpp>
#include <capsdb/System/Console/Terminfo/Compiled.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <platform/Data/Char.hpp>
#include <platform/Foreign/CString.hpp>
#include <platform/System/Environment.hpp>
#include <platform/Text/Show.hpp>

// The C library's entry points used here (declared by hand: its header defines a macro for
// every capability name, which would clash with the operations of this library).
extern "C" {
int setupterm(const char* name, int fd, int* err);
void use_env(bool f);
struct term* set_curterm(struct term* record);
int del_curterm(struct term* record);
int tigetflag(const char* name);
int tigetnum(const char* name);
char* tigetstr(const char* name);
char* tparm(const char* str, ...);
int tputs(const char* str, int affcnt, int (*putc)(int));
}

namespace capsdb {

using platform::Handle;

namespace {

// The library's record and the opaque type that stands for it are the same address.
::term* toC(TERMINAL* r) noexcept { return reinterpret_cast<::term*>(r); }
TERMINAL* fromC(::term* r) noexcept { return reinterpret_cast<TERMINAL*>(r); }
TERMINAL* setCurTermC(TERMINAL* record) noexcept { return fromC(::set_curterm(toC(record))); }
void delCurTerm(TERMINAL* record) noexcept { ::del_curterm(toC(record)); }

}  // namespace

namespace detail {
TERMINAL* setCurTerm(TERMINAL* record) noexcept { return setCurTermC(record); }
}  // namespace detail

namespace {

// A name or capability string in the locale encoding; a character the encoding lacks
// becomes '?', which names no terminal and no capability.
std::string encodeName(const String& name) {
  if (std::optional<std::string> bytes = platform::encodeLocale(name)) return *bytes;
  std::string out;
  for (platform::Char c : name) {
    std::optional<std::string> b = platform::encodeLocale(std::u32string_view(&c, 1));
    out += b ? *b : std::string("?");
  }
  return out;
}

// A NUL character would cut the C string short and so name something else.
bool hasNul(const String& name) { return name.find(U'\0') != String::npos; }

// Whether the C library would take a parameter of the capability string as a string (an
// address): such strings are not substituted, since only integers are ever passed. The scan
// follows the library's own reading of a string, so that it stays aligned with it: after
// '%' come any number of format characters (':', '#', ' ', '.', digits, and '-' once a ':'
// has been seen), then the operation letter. 's' (print a string) and 'l' (push its length)
// take a string, whatever the format before them; 'p', 'P' and 'g' take one more
// character, '\'' two more (the constant and its closing quote, whatever they are), and '{'
// its digits and one character after them.
bool takesStringParameter(const std::string& s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < n) {
    if (s[i++] != '%') continue;
    bool colon = false;
    while (i < n) {
      const char c = s[i];
      if (c == ':') colon = true;
      else if (!(c == '#' || c == ' ' || c == '.' || isDigit(c) || (c == '-' && colon))) break;
      ++i;
    }
    if (i >= n) break;
    const char op = s[i++];
    switch (op) {
      case 's':
      case 'l':
        return true;
      case 'p':
      case 'P':
      case 'g':
        i += 1;
        break;
      case '\'':
        i += 2;
        break;
      case '{':
        while (i < n && isDigit(s[i])) ++i;
        i += 1;
        break;
      default:
        break;
    }
  }
  return false;
}

// Whether the C library's evaluation of the string could divide (or take the remainder of)
// the least 32-bit integer by -1, which traps and ends the process: the library computes in
// 32-bit integers (parameters are cut to them) and checks only for a zero divisor. The check
// reads the string character by character, so it holds however the library's reading of
// the string lines up (conditionals skip by looking only at the character after each '%'):
// every '/' or 'm' that follows a '%' and format characters counts as a division. One is
// safe when the text just before it is a whole constant that is not -1 ("%{8}%/", "%'x'%m");
// otherwise every value must stay within 0 to 2^31 - 1: parameters below 2^31 - 1 (the
// increment may add one), constants below 2^31 and no operation that could leave that
// range (+ - * ~ & | ^) or fetch a variable (static ones keep values of earlier calls).
bool mayTrapInDivision(const std::string& s, const long* params, std::size_t count) {
  const std::size_t n = s.size();
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isFormat = [&](char c) { return c == ':' || c == '#' || c == ' ' || c == '.' || c == '-' || isDigit(c); };
  // Every character that a reading may take as an operation: those after a '%' up to the
  // first that is not a format character ('-' is an operation unless a ':' came before).
  std::vector<std::size_t> ops;
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] != '%') continue;
    std::size_t j = i + 1;
    while (j < n && isFormat(s[j])) ops.push_back(j++);
    if (j < n) ops.push_back(j);
  }
  // Whether a '%' at q starts an operation in every reading: no operation begun before it
  // can take it as its operation character ("%%", "%5%", "%:-%"; in "%-%" the '-' is the
  // operation), as the character after 'p', 'P' or 'g', as one of the two after '\'' or
  // as the one after the digits of '{'.
  auto startsOperation = [&](std::size_t q) {
    if (q == 0) return true;
    const char before = s[q - 1];
    if (before == 'p' || before == 'P' || before == 'g' || before == '\'' || before == '{') return false;
    if (q >= 2 && s[q - 2] == '\'') return false;
    std::size_t k = q;
    while (k > 0 && isDigit(s[k - 1])) --k;
    if (k > 0 && k < q && s[k - 1] == '{') return false;
    k = q;
    while (k > 0 && isFormat(s[k - 1])) --k;
    if (k == 0 || s[k - 1] != '%') return true;
    // Format characters from that '%' up to q: a '-' before any ':' is itself the operation.
    bool colon = false;
    for (; k < q; ++k) {
      if (s[k] == ':') colon = true;
      else if (s[k] == '-' && !colon) return true;
    }
    return false;
  };
  // Whether the text ending just before position `end` is a whole constant other than -1.
  auto safeConstantBefore = [&](std::size_t end) {
    if (end >= 4 && s[end - 1] == '\'' && s[end - 3] == '\'' && s[end - 4] == '%')
      return s[end - 2] != '%' && static_cast<unsigned char>(s[end - 2]) < 0x80 && startsOperation(end - 4);
    if (end < 3 || s[end - 1] != '}') return false;
    std::size_t k = end - 1;
    std::uint32_t value = 0;  // the library's 32-bit reading
    std::uint32_t scale = 1;
    while (k > 0 && isDigit(s[k - 1])) {
      value += static_cast<std::uint32_t>(s[k - 1] - '0') * scale;
      scale *= 10;
      --k;
    }
    return k >= 2 && s[k - 1] == '{' && s[k - 2] == '%' && value != 0xFFFFFFFFu && startsOperation(k - 2);
  };
  bool divides = false;
  for (std::size_t at : ops) {
    if (s[at] != '/' && s[at] != 'm') continue;
    std::size_t percent = at;
    while (s[percent] != '%') --percent;
    if (!safeConstantBefore(percent)) divides = true;
  }
  if (!divides) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(params[i]));
    if (v < 0 || v == INT32_MAX) return true;
  }
  for (std::size_t at : ops) {
    switch (s[at]) {
      case '+': case '-': case '*': case '~': case '&': case '|': case '^': case 'g':
        return true;
      case '\'':
        if (at + 1 < n && static_cast<unsigned char>(s[at + 1]) >= 0x80) return true;
        break;
      case '{': {
        std::uint64_t value = 0;
        for (std::size_t k = at + 1; k < n && isDigit(s[k]); ++k) {
          value = value * 10 + static_cast<std::uint64_t>(s[k] - '0');
          if (value > INT32_MAX) return true;
        }
        break;
      }
      default:
        break;
    }
  }
  return false;
}

// Makes the record current for the scope and restores the previous one at its end.
class CurTerm {
 public:
  explicit CurTerm(const Terminal& t) : keep_(t.record()), previous_(setCurTermC(keep_.get())) {}
  ~CurTerm() { setCurTermC(previous_); }
  CurTerm(const CurTerm&) = delete;
  CurTerm& operator=(const CurTerm&) = delete;

 private:
  std::shared_ptr<TERMINAL> keep_;
  TERMINAL* previous_;
};

}  // namespace

void SetupTermError::showsPrec(int, String& out) const {
  out += U"setupTerm: ";
  out += message_;
}

Terminal setupTerm(const String& name) {
  std::string encoded = encodeName(name);
  int err = 0;
  // The C library trusts the files it reads; every file it could read for the name is
  // checked first, and a name with none, or with a malformed one, never reaches it.
  if (!hasNul(name) && detail::descriptionsAreSound(encoded)) {
    TERMINAL* previous = setCurTermC(nullptr);
    // A loaded terminal answers with what its description holds: left to itself, the C
    // library would fill in an absent "lines" or "cols" from the window size, the LINES and
    // COLUMNS variables or a fixed 24 by 80. The library's default is restored afterwards.
    ::use_env(false);
    ::setupterm(encoded.c_str(), 1, &err);
    ::use_env(true);
    if (err == 1) {
      TERMINAL* made = setCurTermC(previous);
      if (made) return Terminal(std::shared_ptr<TERMINAL>(made, [](TERMINAL* r) { delCurTerm(r); }));
    } else {
      // A failed look-up may still leave a partial record current; it is not ours to keep.
      TERMINAL* partial = setCurTermC(previous);
      if (partial && partial != previous) delCurTerm(partial);
    }
  }
  String message = U"Couldn't look up terminfo entry ";
  platform::showStringLiteral(name, message);
  throw SetupTermError(std::move(message));
}

Terminal setupTermFromEnv() {
  std::optional<String> term = platform::lookupEnv(std::string_view("TERM"));
  String name = term ? *term : String();
  if (name.empty()) name = U"dumb";
  return setupTerm(name);
}

Capability<Int> tiGetNum(const String& name) {
  return Capability<Int>([n = encodeName(name), nul = hasNul(name)](const Terminal&) -> std::optional<Int> {
    if (nul) return std::nullopt;
    int r = ::tigetnum(n.c_str());
    if (r < 0) return std::nullopt;
    return static_cast<Int>(r);
  });
}

Capability<bool> tiGetFlag(const String& name) {
  return Capability<bool>([n = encodeName(name), nul = hasNul(name)](const Terminal&) {
    return std::optional<bool>(!nul && ::tigetflag(n.c_str()) > 0);
  });
}

Capability<platform::Unit> tiGuardFlag(const String& name) {
  return Capability<platform::Unit>([n = encodeName(name), nul = hasNul(name)](const Terminal&) -> std::optional<platform::Unit> {
    if (!nul && ::tigetflag(n.c_str()) > 0) return platform::Unit{};
    return std::nullopt;
  });
}

Capability<String> tiGetStr(const String& name) {
  return Capability<String>([n = encodeName(name), nul = hasNul(name)](const Terminal&) -> std::optional<String> {
    if (nul) return std::nullopt;
    char* s = ::tigetstr(n.c_str());
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::nullopt;
    return platform::decodeLocale(s);
  });
}

// ---- output items ----

struct TermOutput::Node {
  std::optional<TermOutputType> item;  // a leaf, or else the concatenation of left and right
  std::shared_ptr<const Node> left, right;
  // Concatenation chains of any length are freed with a loop, not by recursion.
  ~Node() {
    std::vector<std::shared_ptr<const Node>> pending;
    auto take = [&pending](std::shared_ptr<const Node>& p) {
      if (p && p.use_count() == 1) pending.push_back(std::move(p));
      p.reset();
    };
    auto& l = const_cast<std::shared_ptr<const Node>&>(left);
    auto& r = const_cast<std::shared_ptr<const Node>&>(right);
    take(l);
    take(r);
    while (!pending.empty()) {
      std::shared_ptr<const Node> n = std::move(pending.back());
      pending.pop_back();
      auto* m = const_cast<Node*>(n.get());
      take(m->left);
      take(m->right);
    }
  }
};

TermOutput::TermOutput(TermOutputType item) {
  auto n = std::make_shared<Node>();
  n->item = std::move(item);
  node_ = std::move(n);
}

TermOutput operator+(const TermOutput& a, const TermOutput& b) {
  if (!a.node_) return b;
  if (!b.node_) return a;
  auto n = std::make_shared<TermOutput::Node>();
  n->left = a.node_;
  n->right = b.node_;
  return TermOutput(std::shared_ptr<const TermOutput::Node>(std::move(n)));
}

std::vector<TermOutputType> TermOutput::items() const {
  std::vector<TermOutputType> out;
  std::vector<const Node*> stack;
  if (node_) stack.push_back(node_.get());
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (n->item) {
      out.push_back(*n->item);
      continue;
    }
    if (n->right) stack.push_back(n->right.get());
    if (n->left) stack.push_back(n->left.get());
  }
  return out;
}

TermOutput termText(const String& s) { return TermOutput(TOStr{s}); }

bool strHasPadding(std::u32string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'$' && i + 1 < s.size() && s[i + 1] == U'<') return true;
  }
  return false;
}

Substitution tParm(const String& capability, const Terminal& t) {
  return [encoded = encodeName(capability), refused = hasNul(capability) || takesStringParameter(encodeName(capability)),
          t](const std::vector<Int>& ps) {
    if (refused) return String();
    long p[9] = {};
    for (std::size_t i = 0; i < ps.size() && i < 9; ++i) p[i] = static_cast<long>(ps[i]);
    if (mayTrapInDivision(encoded, p, 9)) return String();
    CurTerm bracket(t);
    // The library returns its own buffer, which the next call overwrites: copy it at once.
    const char* r = ::tparm(encoded.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    if (r == nullptr) return String();
    return platform::decodeLocale(r);
  };
}

Capability<std::function<TermOutput(const std::vector<Int>&, Int)>> tiGetOutput(const String& name) {
  using Out = std::function<TermOutput(const std::vector<Int>&, Int)>;
  Capability<String> raw = tiGetStr(name);
  return Capability<Out>([raw](const Terminal& t) -> std::optional<Out> {
    std::optional<String> s = raw(t);
    if (!s) return std::nullopt;
    Substitution sub = tParm(*s, t);
    return Out([sub](const std::vector<Int>& ps, Int k) { return TermOutput(TOCmd{k, sub(ps)}); });
  });
}

namespace {

// The handle that the byte sink of one `tputs` call writes to, and the first failure of
// that call (which cannot travel through the C library; it is raised once `tputs` returns).
struct PutcTarget {
  const Handle* handle;
  std::exception_ptr failure;
};
thread_local PutcTarget* putcTarget = nullptr;

extern "C" int capsdbPutc(int v) {
  PutcTarget* target = putcTarget;
  if (target == nullptr || target->failure) return v;
  try {
    // Each byte reaches the handle as itself, with a flush after each.
    unsigned char byte = static_cast<unsigned char>(v);
    platform::hPutBuf(*target->handle, &byte, 1);
    platform::hFlush(*target->handle);
  } catch (...) {
    target->failure = std::current_exception();
  }
  return v;
}

}  // namespace

namespace {

// The longest wait that the padding marks of one command may ask for, in tenths of a
// millisecond: one second. A mark can ask for any delay (and a '*' multiplies it by the
// lines affected), which the C library waits out in full, by sleeping or by sending pad
// characters; "$<99999999>" alone would stop the program for more than a day.
constexpr std::int64_t maxPaddingTenths = 10000;

// The command with its padding marks read as the C library reads them ("$<", a number with
// at most one decimal, any '*' and '/', then one character that is skipped) and their
// delays bounded: marks within what is left of the bound stay as they are; another becomes
// the mark of what is left (a delay below zero, of none). A mark whose reading would leave
// the C library's 32-bit integers is rewritten as well.
std::string boundPadding(const std::string& command, int linesAffected) {
  const std::string s(command.c_str());  // the C library stops at a NUL
  const std::size_t n = s.size();
  constexpr std::int64_t limit = INT32_MAX, saturated = std::int64_t{1} << 40;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::string out;
  out.reserve(n);
  std::int64_t remaining = maxPaddingTenths;
  std::size_t i = 0;
  while (i < n) {
    if (s[i] != '$') {
      out += s[i++];
      continue;
    }
    if (i + 1 >= n || s[i + 1] != '<') {  // '$' and the character after it are output
      out.append(s, i, 2);
      i += 2;
      continue;
    }
    std::size_t j = i + 2;
    if (j >= n || !(isDigit(s[j]) || s[j] == '.') || s.find('>', j) == std::string::npos) {
      out += "$<";  // not a mark: output as it is
      i = j;
      continue;
    }
    bool fits = true;
    std::int64_t number = 0;
    for (; j < n && isDigit(s[j]); ++j) number = std::min(number * 10 + (s[j] - '0'), saturated);
    number *= 10;
    if (j < n && s[j] == '.') {
      ++j;
      if (j < n && isDigit(s[j])) number += s[j++] - '0';
      while (j < n && isDigit(s[j])) ++j;
    }
    if (number > limit) fits = false;
    bool mandatory = false;
    for (; j < n && (s[j] == '*' || s[j] == '/'); ++j) {
      if (s[j] == '/') {
        mandatory = true;
        continue;
      }
      const platform::detail::I128 product = static_cast<platform::detail::I128>(number) * linesAffected;
      number = static_cast<std::int64_t>(std::clamp<platform::detail::I128>(product, -saturated, saturated));
      if (number > limit || number < -limit) fits = false;
    }
    const std::int64_t delay = std::max<std::int64_t>(number, 0);
    const std::size_t end = std::min(j + 1, n);  // with the skipped character
    if (fits && delay <= remaining) {
      out.append(s, i, end - i);
      remaining -= delay;
    } else {
      const std::int64_t d = std::min(delay, remaining);
      remaining -= d;
      out += "$<" + std::to_string(d / 10) + "." + std::to_string(d % 10) + (mandatory ? "/>" : ">");
    }
    i = end;
  }
  return out;
}

}  // namespace

void hRunTermOutput(const Handle& h, const Terminal& t, const TermOutput& o) {
  std::vector<TermOutputType> items = o.items();
  {
    CurTerm bracket(t);
    for (const TermOutputType& item : items) {
      if (const auto* cmd = std::get_if<TOCmd>(&item)) {
        if (!strHasPadding(cmd->command)) {
          platform::hPutStr(h, cmd->command);
          continue;
        }
        if (cmd->linesAffected < INT_MIN || cmd->linesAffected > INT_MAX)
          platform::throwArith(platform::ArithException::Overflow);  // does not fit the C int
        std::string encoded = boundPadding(encodeName(cmd->command), static_cast<int>(cmd->linesAffected));
        PutcTarget target{&h, nullptr};
        PutcTarget* saved = putcTarget;
        putcTarget = &target;
        ::tputs(encoded.c_str(), static_cast<int>(cmd->linesAffected), &capsdbPutc);
        putcTarget = saved;
        if (target.failure) std::rethrow_exception(target.failure);
      } else {
        platform::hPutStr(h, std::get<TOStr>(item).text);
      }
    }
  }
  platform::hFlush(h);
}

void runTermOutput(const Terminal& t, const TermOutput& o) { hRunTermOutput(platform::stdout_(), t, o); }

}  // namespace capsdb

platform::TypeRep platform::Typeable<capsdb::TERMINAL>::typeRep() {
  return platform::detail::cachedTyConRep("capsdb", "System.Console.Terminfo.Base", "TERMINAL", 0);
}
