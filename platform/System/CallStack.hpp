#pragma once
// Call-site records: source locations and the call stacks built from them.
//
// A call stack is one of EmptyCallStack, PushCallStack (an entry: the name of the operation
// called and the caller's source location, on top of an older stack) or FreezeCallStack
// around a stack. Pushing an entry onto a frozen stack leaves it unchanged. The record carries
// no behaviour of its own; operations that take one pass it on, push onto it or freeze it.
#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Data/String.hpp>

namespace platform {

struct SrcLoc {
  String srcLocPackage;
  String srcLocModule;
  String srcLocFile;
  std::int64_t srcLocStartLine = 0;
  std::int64_t srcLocStartCol = 0;
  std::int64_t srcLocEndLine = 0;
  std::int64_t srcLocEndCol = 0;
  friend bool operator==(const SrcLoc&, const SrcLoc&) = default;
};

// The source location of the caller (the default argument is evaluated at the call site).
// A C++ location is a single point, so the end line and column equal the start ones.
SrcLoc srcLoc(std::string_view package, std::string_view module,
              std::source_location where = std::source_location::current());

// A call stack: EmptyCallStack, PushCallStack (name, location) onto an older stack,
// or FreezeCallStack around a stack. Immutable; copies share their tail.
class CallStack {
 public:
  enum class Kind : std::uint8_t { Empty, Push, Freeze };

  CallStack() = default;  // EmptyCallStack
  static CallStack emptyCallStack() { return {}; }
  // PushCallStack built directly, whatever the older stack is (the constructor; the push
  // rule for frozen stacks is `push` and the free `pushCallStack`).
  static CallStack pushCallStack(String name, SrcLoc loc, CallStack older);
  // FreezeCallStack around the given stack.
  static CallStack freezeCallStack(CallStack inner);

  Kind kind() const noexcept { return node_ ? node_->kind : Kind::Empty; }
  bool isFrozen() const noexcept { return kind() == Kind::Freeze; }
  // The entry of a Push node (name, location); empty otherwise.
  const String& entryName() const;
  const SrcLoc& entryLoc() const;
  // The older stack of a Push node, or the inner one of a Freeze node.
  CallStack next() const;

  // Pushing onto a frozen stack leaves it unchanged.
  CallStack push(String name, SrcLoc loc) const;
  // The entries from the top, as (name, location) pairs; a Freeze node is looked through.
  std::vector<std::pair<String, SrcLoc>> entries() const;

  friend bool operator==(const CallStack& a, const CallStack& b);

 private:
  struct Node {
    Node(Kind k, String n, SrcLoc l, std::shared_ptr<const Node> rest)
        : kind(k), name(std::move(n)), loc(std::move(l)), next(std::move(rest)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Kind kind;
    String name;
    SrcLoc loc;
    std::shared_ptr<const Node> next;
    ~Node();
  };
  explicit CallStack(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
  std::shared_ptr<const Node> node_;
};

// The operations on call stacks under their usual names.
inline CallStack emptyCallStack() { return {}; }
// Pushes an entry; a frozen stack is returned unchanged.
inline CallStack pushCallStack(std::pair<String, SrcLoc> entry, const CallStack& stack) {
  return stack.push(std::move(entry.first), std::move(entry.second));
}
inline CallStack freezeCallStack(CallStack stack) { return CallStack::freezeCallStack(std::move(stack)); }
// The entries from the most recent call outwards; freezing is looked through.
inline std::vector<std::pair<String, SrcLoc>> getCallStack(const CallStack& stack) { return stack.entries(); }

// The record a caller starts when it is handed none: a single entry naming the operation it
// calls, with its own source location, on EmptyCallStack.
inline CallStack callSite(String name, SrcLoc loc) {
  return CallStack::pushCallStack(std::move(name), std::move(loc), CallStack());
}
// The same, with the location of the call of `callSite` itself.
inline CallStack callSite(String name, std::string_view package, std::string_view module,
                          std::source_location where = std::source_location::current()) {
  return callSite(std::move(name), srcLoc(package, module, where));
}

}  // namespace platform
