/*
 * Implements the walks over syntax trees (release, equality, printing) and the printers for fields
 * without sub-trees. Each walk keeps a work list and asks a node, through its virtual methods, to
 * handle its own fields and hand back its sub-trees. Depth therefore costs heap memory, not thread
 * stack. Leaf text comes from the showLeaf overloads, which the field templates in the header pick
 * by type.
 */
#include <platform/Language/Reflect/Syntax.hpp>

namespace platform {
namespace detail {

SyntaxNode::~SyntaxNode() = default;

void releaseNode(std::shared_ptr<SyntaxNode> p) noexcept {
  if (!p) return;
  if (p.use_count() != 1) return;  // others still hold it: only our reference goes
  std::vector<std::shared_ptr<SyntaxNode>> work;
  work.push_back(std::move(p));
  while (!work.empty()) {
    // Taking the pointer off the list first makes q the list's former reference, so a count of 1
    // means no other owner. releaseChildren leaves the emptied handles null, and their destructors
    // then do nothing.
    std::shared_ptr<SyntaxNode> q = std::move(work.back());
    work.pop_back();
    // The last owner takes the children out first, so that destroying the node itself
    // never reaches more than one level down.
    if (q.use_count() == 1) q->releaseChildren(work);
  }
}

// Both roots must be of the same category, because shallowEqual casts the other node without
// checking. It compares alternatives and leaves at once and queues child pairs, so a mismatch ends
// the walk early.
bool syntaxTreesEqual(const SyntaxNode* a, const SyntaxNode* b) {
  PendingPairs pending{{a, b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (x == y) continue;  // shared sub-tree
    if (!x->shallowEqual(*y, pending)) return false;
  }
  return true;
}

void showSyntaxTree(const SyntaxNode* node, int precedence, String& out) {
  std::vector<ShowTask> stack{{node, precedence, {}}};
  std::vector<ShowTask> steps;
  while (!stack.empty()) {
    ShowTask t = std::move(stack.back());
    stack.pop_back();
    if (!t.node) {
      out += t.text;
      continue;
    }
    steps.clear();
    t.node->showTasks(t.precedence, steps);
    // Steps arrive in printing order and the stack pops from its end, so they are pushed in
    // reverse. An AppE at precedence 0 gives "AppE ", fun at 11, " ", arg at 11; fun is expanded
    // completely before the space is written.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) stack.push_back(std::move(*it));
  }
}

namespace {

// Widens each char to one character of the output, so the text must be ASCII.
void appendDigits(std::string_view digits, String& out) { out.append(digits.begin(), digits.end()); }

}  // namespace

void showLeaf(int precedence, const Integer& i, String& out) { showInteger(precedence, i, out); }

void showLeaf(int precedence, Int i, String& out) { showSignedInt(precedence, i, out); }

void showLeaf(int precedence, const Rational& r, String& out) {
  // The operator binds at 7 and its operands print at 8: one half is 1 % 2 at precedence 7, but (1
  // % 2) as a constructor argument at 11.
  bool paren = precedence > 7;
  if (paren) out.push_back(U'(');
  showLeaf(8, r.numerator(), out);
  appendDigits(" % ", out);
  showLeaf(8, r.denominator(), out);
  if (paren) out.push_back(U')');
}

// Characters and strings in the platform's quoted forms.
void showLeaf(int, Char c, String& out) { showCharLiteral(c, out); }

void showLeaf(int, const String& s, String& out) { showStringLiteral(s, out); }

void showLeaf(int, const std::vector<std::uint8_t>& bytes, String& out) {
  out.push_back(U'[');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(U',');
    appendDecimal(bytes[i], out);
  }
  out.push_back(U']');
}

void showLeaf(int, const Name& n, String& out) { showName(n, out); }

void showLeaf(int, bool b, String& out) { appendDigits(b ? "True" : "False", out); }
void showLeaf(int, Unit, String& out) { appendDigits("()", out); }
void showLeaf(int, Specificity s, String& out) {
  appendDigits(s == Specificity::SpecifiedSpec ? "SpecifiedSpec" : "InferredSpec", out);
}
void showLeaf(int, SourceUnpackedness s, String& out) {
  static constexpr std::string_view texts[] = {"NoSourceUnpackedness", "SourceNoUnpack", "SourceUnpack"};
  appendDigits(texts[static_cast<int>(s)], out);
}
void showLeaf(int, SourceStrictness s, String& out) {
  static constexpr std::string_view texts[] = {"NoSourceStrictness", "SourceLazy", "SourceStrict"};
  appendDigits(texts[static_cast<int>(s)], out);
}
// The enumerator's value indexes the table, so the texts must stay in the declaration order of
// DerivStrategy.
void showLeaf(int, DerivStrategy s, String& out) {
  static constexpr std::string_view texts[] = {"StockStrategy", "AnyclassStrategy", "NewtypeStrategy"};
  appendDigits(texts[static_cast<int>(s)], out);
}

namespace {
// The derived form of a plain-valued alternative: "Con field", parenthesised above 10.
template <class Alt>
void showPlainAlternative(int precedence, const Alt& alt, String& out) {
  bool paren = precedence > 10;
  if (paren) out.push_back(U'(');
  appendDigits(Alt::conName, out);
  // Fields print at 11, so a compound value gets its own parentheses: RationalL of one half at
  // precedence 0 is RationalL (1 % 2).
  std::apply([&](const auto&... f) { ((out.push_back(U' '), showLeaf(11, f, out)), ...); }, alt.fields());
  if (paren) out.push_back(U')');
}
}  // namespace

void showLeaf(int precedence, const Lit& l, String& out) {
  std::visit([&](const auto& alt) { showPlainAlternative(precedence, alt, out); }, l.node());
}
void showLeaf(int precedence, const TyLit& l, String& out) {
  std::visit([&](const auto& alt) { showPlainAlternative(precedence, alt, out); }, l.node());
}

}  // namespace detail

Exp appsE(Exp head, const std::vector<Exp>& args) {
  // Moving head into the new node leaves it null before the assignment, so nothing is released.
  // With no arguments, head comes back unchanged.
  for (const Exp& a : args) head = AppE{std::move(head), a};
  return head;
}

Type appsT(Type head, const std::vector<Type>& args) {
  for (const Type& a : args) head = AppT{std::move(head), a};
  return head;
}

}  // namespace platform
