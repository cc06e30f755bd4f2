#include <platform/System/CallStack.hpp>

#include <vector>

namespace platform {

namespace {
const String& emptyString() {
  static const String s;
  return s;
}
const SrcLoc& emptyLoc() {
  static const SrcLoc l;
  return l;
}
}  // namespace

CallStack::Node::~Node() {
  // Unlink the tail iteratively so that a long stack is not destroyed by recursion.
  std::shared_ptr<const Node> rest = std::move(next);
  while (rest && rest.use_count() == 1) {
    std::shared_ptr<const Node> after = std::move(const_cast<Node&>(*rest).next);
    rest = std::move(after);
  }
}

CallStack CallStack::pushCallStack(String name, SrcLoc loc, CallStack older) {
  return CallStack(std::make_shared<const Node>(Node{Kind::Push, std::move(name), std::move(loc), std::move(older.node_)}));
}

CallStack CallStack::freezeCallStack(CallStack inner) {
  return CallStack(std::make_shared<const Node>(Node{Kind::Freeze, {}, {}, std::move(inner.node_)}));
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
    if (x == y) return true;
    if (x->kind != y->kind || x->name != y->name || !(x->loc == y->loc)) return false;
    x = x->next.get();
    y = y->next.get();
  }
  return x == y;
}

}  // namespace platform
