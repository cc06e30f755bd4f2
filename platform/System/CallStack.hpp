#pragma once
// Call-site records: source locations and the call stacks built from them.
#include <cstdint>
#include <memory>
#include <string>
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

// A call stack: EmptyCallStack, PushCallStack (name, location) onto an older stack,
// or FreezeCallStack around a stack. Immutable; copies share their tail.
class CallStack {
 public:
  enum class Kind : std::uint8_t { Empty, Push, Freeze };

  CallStack() = default;  // EmptyCallStack
  static CallStack emptyCallStack() { return {}; }
  // PushCallStack built directly, whatever the older stack is.
  static CallStack pushCallStack(String name, SrcLoc loc, CallStack older);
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
    Kind kind;
    String name;
    SrcLoc loc;
    std::shared_ptr<const Node> next;
    ~Node();
  };
  explicit CallStack(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
  std::shared_ptr<const Node> node_;
};

}  // namespace platform
