/*
 * Builds and reads immutable linked stacks of call-site records. A push makes one node that points
 * at the older stack, so stacks grown from the same base share that base instead of copying it.
 * The empty stack is a null node pointer, which the accessors tell apart through kind(). Walks use
 * raw pointers, which stay valid because the stack being read owns its first node and each node
 * owns the next.
 */
#include <platform/System/CallStack.hpp>

#include <vector>

namespace platform {

namespace {
// entryName() returns a reference, so the answer for a stack without an entry on top needs an
// object that outlives the call.
const String& emptyString() {
  static const String s;
  return s;
}
const SrcLoc& emptyLoc() {
  static const SrcLoc l;
  return l;
}
}  // namespace

SrcLoc srcLoc(std::string_view package, std::string_view module, std::source_location where) {
  SrcLoc loc;
  loc.srcLocPackage = fromUtf8(package);
  loc.srcLocModule = fromUtf8(module);
  loc.srcLocFile = fromUtf8(where.file_name());
  loc.srcLocStartLine = static_cast<std::int64_t>(where.line());
  loc.srcLocStartCol = static_cast<std::int64_t>(where.column());
  loc.srcLocEndLine = loc.srcLocStartLine;
  loc.srcLocEndCol = loc.srcLocStartCol;
  return loc;
}

CallStack::Node::~Node() {
  // Unlink the tail iteratively so that a long stack is not destroyed by recursion. A node
  // whose only owner is this chain can be emptied before it goes; the nodes are created
  // non-const, so clearing their link here is sound.
  std::shared_ptr<const Node> rest = std::move(next);
  while (rest && rest.use_count() == 1) {
    // The link is moved out before rest is reassigned, so the node dies with a null next and its
    // own destructor has nothing to walk.
    std::shared_ptr<const Node> after = std::move(const_cast<Node&>(*rest).next);
    rest = std::move(after);
  }
}

CallStack CallStack::pushCallStack(String name, SrcLoc loc, CallStack older) {
  return CallStack(std::make_shared<Node>(Kind::Push, std::move(name), std::move(loc), std::move(older.node_)));
}

CallStack CallStack::freezeCallStack(CallStack inner) {
  return CallStack(std::make_shared<Node>(Kind::Freeze, String(), SrcLoc(), std::move(inner.node_)));
}

const String& CallStack::entryName() const { return kind() == Kind::Push ? node_->name : emptyString(); }
const SrcLoc& CallStack::entryLoc() const { return kind() == Kind::Push ? node_->loc : emptyLoc(); }
CallStack CallStack::next() const { return node_ ? CallStack(node_->next) : CallStack(); }

CallStack CallStack::push(String name, SrcLoc loc) const {
  if (isFrozen()) return *this;
  return pushCallStack(std::move(name), std::move(loc), *this);
}

std::vector<std::pair<String, SrcLoc>> CallStack::entries() const {
  std::vector<std::pair<String, SrcLoc>> out;
  for (const Node* n = node_.get(); n; n = n->next.get())
    if (n->kind == Kind::Push) out.emplace_back(n->name, n->loc);
  return out;
}

bool operator==(const CallStack& a, const CallStack& b) {
  const CallStack::Node* x = a.node_.get();
  const CallStack::Node* y = b.node_.get();
  while (x && y) {
    // From a shared node down, both stacks are the same, so the rest need not be compared.
    if (x == y) return true;
    if (x->kind != y->kind || x->name != y->name || !(x->loc == y->loc)) return false;
    x = x->next.get();
    y = y->next.get();
  }
  return x == y;
}

}  // namespace platform
