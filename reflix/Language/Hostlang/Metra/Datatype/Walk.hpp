#pragma once
// Walks over the nesting of a type with their pending work on the heap, so that the depth of
// the C++ stack does not follow the input.
//
// `runWalk(root, step)` computes the result for `root` as a recursive function would, with
// every pending continuation kept in a heap vector. `step(input)` answers with one
// `WalkStep`:
//   - `done(result)`: the input's result;
//   - `resultOf(other)`: the input's result is the other input's (a tail call);
//   - `after(inputs..., then)`: the results of the inputs are needed first. They are
//     computed one after the other, in order, each to its end, and then `then(results)`
//     answers with a step of its own.
// That is the order of a recursive function that computes its sub-results left to right, so
// the effects of `step` and of the continuations (queries, counters, failures) happen in the
// same order, and an exception leaves the walk as it would leave the recursion.
//
// `PreorderWalk` visits a type's nodes left to right and knows which names the quantifiers
// around a node bind; `quantifierParts` and `rebuildQuantifier` take a
// quantifier apart for a walk and put it back together from the walk's results.
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include <reflix/Language/Hostlang/Metra/Datatype/TyVarBndr.hpp>

namespace reflix::detail {

template <class In, class Out>
struct WalkStep {
  // A continuation gets the results of the inputs it waited on, in order, to move from; they
  // are gone once it returns.
  using Then = std::function<WalkStep(std::span<Out>)>;
  // The inputs waited on: one or two held in place (no allocation), or any number in `more`.
  struct Wait {
    std::optional<In> first, second;
    std::vector<In> more;
    Then then;
  };

  static WalkStep done(Out result) { return WalkStep(std::in_place_index<0>, std::move(result)); }
  static WalkStep resultOf(In input) { return WalkStep(std::in_place_index<1>, std::move(input)); }
  static WalkStep after(In input, Then then) {
    return WalkStep(std::in_place_index<2>, Wait{std::move(input), std::nullopt, {}, std::move(then)});
  }
  static WalkStep after(In input1, In input2, Then then) {
    return WalkStep(std::in_place_index<2>, Wait{std::move(input1), std::move(input2), {}, std::move(then)});
  }
  static WalkStep after(std::vector<In> inputs, Then then) {
    return WalkStep(std::in_place_index<2>, Wait{std::nullopt, std::nullopt, std::move(inputs), std::move(then)});
  }

  // The result, the input whose result is this one's, or what the step waits on.
  std::variant<Out, In, Wait> v;

 private:
  template <std::size_t I, class A>
  WalkStep(std::in_place_index_t<I> i, A&& a) : v(i, std::forward<A>(a)) {}
};

template <class In, class Out>
struct WalkStacks {
  // The inputs of every waiting step and the results gathered so far sit on two stacks; a
  // frame marks where its own begin.
  struct Frame {
    std::size_t inputs, count, results;
    typename WalkStep<In, Out>::Then then;
  };
  std::vector<Frame> frames;
  std::vector<In> inputs;
  std::vector<Out> results;
  bool busy = false;

  // Empties the stacks for the next walk; storage grown past `kept` entries is given back.
  void reset() noexcept {
    constexpr std::size_t kept = 1024;
    frames.clear();
    inputs.clear();
    results.clear();
    if (frames.capacity() > kept) std::vector<Frame>().swap(frames);
    if (inputs.capacity() > kept) std::vector<In>().swap(inputs);
    if (results.capacity() > kept) std::vector<Out>().swap(results);
  }
};

template <class In, class Out, class Step>
Out runWalk(In root, Step&& step) {
  using S = WalkStep<In, Out>;
  using Stacks = WalkStacks<In, Out>;
  S s = step(std::move(root));
  if (Out* r = std::get_if<0>(&s.v)) return std::move(*r);  // a leaf needs no stacks
  // Each thread keeps one set of stacks per kind of walk, so that a walk of a small type
  // allocates nothing for them; a walk started inside another of the same kind has its own.
  static thread_local Stacks shared;
  std::optional<Stacks> own;
  Stacks& st = shared.busy ? own.emplace() : shared;
  st.busy = true;
  struct Release {
    Stacks& st;
    ~Release() {
      st.reset();
      st.busy = false;
    }
  } release{st};
  auto& frames = st.frames;
  auto& inputs = st.inputs;
  auto& results = st.results;
  for (;;) {
    if (In* tail = std::get_if<1>(&s.v)) {
      In next = std::move(*tail);
      s = step(std::move(next));
      continue;
    }
    if (auto* wait = std::get_if<2>(&s.v)) {
      const std::size_t base = inputs.size();
      if (wait->first) inputs.push_back(std::move(*wait->first));
      if (wait->second) inputs.push_back(std::move(*wait->second));
      for (In& x : wait->more) inputs.push_back(std::move(x));
      const std::size_t count = inputs.size() - base;
      typename S::Then then = std::move(wait->then);
      if (count == 0) {
        s = then(std::span<Out>());
        continue;
      }
      frames.push_back({base, count, results.size(), std::move(then)});
      In next = std::move(inputs[base]);
      s = step(std::move(next));
      continue;
    }
    Out& r = *std::get_if<0>(&s.v);
    if (frames.empty()) return std::move(r);
    results.push_back(std::move(r));
    auto& f = frames.back();
    const std::size_t got = results.size() - f.results;
    if (got < f.count) {
      In next = std::move(inputs[f.inputs + got]);
      s = step(std::move(next));
      continue;
    }
    typename S::Then then = std::move(f.then);
    const std::size_t inputBase = f.inputs, resultBase = f.results;
    frames.pop_back();
    inputs.erase(inputs.begin() + static_cast<std::ptrdiff_t>(inputBase), inputs.end());
    S next = then(std::span<Out>(results.data() + resultBase, got));
    results.erase(results.begin() + static_cast<std::ptrdiff_t>(resultBase), results.end());
    s = std::move(next);
  }
}

// The parts of a quantifier (`ForallT` or `ForallVisT`) that walks rebuild it from, in order:
// the stored kinds of its binders, its context, its body.
template <class Quantifier>
std::vector<const Type*> quantifierParts(const Quantifier& q) {
  std::vector<const Type*> parts;
  for (const auto& b : q.binders)
    if (const Type* k = tvStoredKind(b)) parts.push_back(k);
  if constexpr (requires { q.context; })
    for (const Type& p : q.context) parts.push_back(&p);
  parts.push_back(&q.body);
  return parts;
}
// The quantifier rebuilt from the walk's results for its parts, binder i named `nameOf(i)`.
template <class Quantifier, class NameOf>
Type rebuildQuantifier(const Quantifier& q, std::span<Type> parts, NameOf nameOf) {
  using Binder = typename decltype(q.binders)::value_type;
  std::vector<Binder> bs;
  bs.reserve(q.binders.size());
  auto at = parts.begin();
  for (std::size_t i = 0; i < q.binders.size(); ++i) {
    const Binder& b = q.binders[i];
    if (tvStoredKind(b)) {
      bs.push_back(kindedTVFlag(nameOf(i), tvFlag(b), std::move(*at++)));
    } else {
      bs.push_back(plainTVFlag(nameOf(i), tvFlag(b)));
    }
  }
  if constexpr (requires { q.context; }) {
    std::vector<Type> context(std::make_move_iterator(at), std::make_move_iterator(parts.end() - 1));
    return Quantifier{std::move(bs), std::move(context), std::move(parts.back())};
  } else {
    return Quantifier{std::move(bs), std::move(parts.back())};
  }
}

// A pre-order walk over types, left to right, with the names bound around the current
// position counted. `run(root, visit)` calls `visit(t, walk)` once for every type it reaches;
// the visit names the sub-trees to walk under t with `walk.below(sub)`, in order, and, for a
// quantifier, `walk.bind(binders)` first, whose names are then bound in those sub-trees.
// Called outside a run, `bind` binds the names for every later run.
class PreorderWalk {
 public:
  template <class Visit>
  void run(const Type& root, Visit&& visit) {
    const std::size_t bottom = work_.size();
    step(root, visit);
    while (work_.size() > bottom) {
      const Task task = work_.back();
      work_.pop_back();
      if (task.type) {
        step(*task.type, visit);
      } else {
        leave(task.leave);
      }
    }
  }
  template <class Flag>
  void bind(const std::vector<TyVarBndr<Flag>>& bs) {
    for (const auto& b : bs) {
      ++counts_[tvName(b)];
      scope_.push_back(tvName(b));
    }
    binding_ += bs.size();
  }
  void below(const Type& t) { below_.push_back(&t); }
  bool bound(const Name& n) const { return !counts_.empty() && counts_.count(n) != 0; }

 private:
  // A type to walk, or (without one) the end of the scope of the last `leave` names bound.
  struct Task {
    const Type* type;
    std::size_t leave;
  };

  template <class Visit>
  void step(const Type& t, Visit& visit) {
    below_.clear();
    binding_ = 0;
    visit(t, *this);
    if (binding_ > 0) work_.push_back({nullptr, binding_});
    for (auto it = below_.rbegin(); it != below_.rend(); ++it) work_.push_back({*it, 0});
  }
  void leave(std::size_t count) {
    for (; count > 0; --count) {
      auto it = counts_.find(scope_.back());
      if (--it->second == 0) counts_.erase(it);
      scope_.pop_back();
    }
  }

  std::vector<Task> work_;
  std::vector<const Type*> below_;
  std::size_t binding_ = 0;
  std::map<Name, std::size_t> counts_;
  std::vector<Name> scope_;
};

}  // namespace reflix::detail
