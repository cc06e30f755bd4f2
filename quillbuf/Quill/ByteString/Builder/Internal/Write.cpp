#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

namespace quillbuf {

namespace detail {

Poke PokeSequence::of(std::vector<Poke> parts) {
  return Poke(Poke::Action(PokeSequence{std::make_shared<Parts>(std::move(parts))}));
}

// The sequences still open, each with the index of its next part.
Word8* PokeSequence::operator()(Word8* op) const {
  std::vector<std::pair<const Parts*, std::size_t>> open;
  open.emplace_back(seq.get(), 0);
  while (!open.empty()) {
    auto& [s, next] = open.back();
    if (next == s->parts.size()) {
      open.pop_back();
      continue;
    }
    const Poke& part = s->parts[next++];
    if (const PokeSequence* inner = sequenceOf(part)) open.emplace_back(inner->seq.get(), 0);
    else op = part.runPoke(op);
  }
  return op;
}

// The sequences that only this one holds are taken apart here, one at a time, so that
// sequences nested to any depth are freed by this loop rather than by nested destructors.
PokeSequence::Parts::~Parts() {
  std::vector<Poke> pending = std::move(parts);
  while (!pending.empty()) {
    Poke p = std::move(pending.back());
    pending.pop_back();
    PokeSequence* inner = sequenceOf(p);
    if (inner && inner->seq.use_count() == 1) {
      auto& owned = const_cast<Parts&>(*inner->seq).parts;
      for (Poke& q : owned) pending.push_back(std::move(q));
      owned.clear();
    }
  }
}

}  // namespace detail

Poke appendPoke(const Poke& a, const Poke& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return detail::PokeSequence::of({a, b});
}

Write appendWrite(const Write& a, const Write& b) { return Write{a.bound + b.bound, appendPoke(a.poke, b.poke)}; }

Poke concatPokes(const std::vector<Poke>& ps) {
  std::vector<Poke> kept;
  for (const Poke& p : ps)
    if (!p.isEmpty()) kept.push_back(p);
  if (kept.empty()) return Poke();
  if (kept.size() == 1) return kept.front();
  return detail::PokeSequence::of(std::move(kept));
}

Write concatWrites(const std::vector<Write>& ws) {
  Int bound = 0;
  std::vector<Poke> ps;
  ps.reserve(ws.size());
  for (const Write& w : ws) {
    bound += w.bound;
    ps.push_back(w.poke);
  }
  return Write{bound, concatPokes(ps)};
}

namespace detail {
void notDataIndependent(const platform::String& caller) {
  platform::error(U"getBound' called from " + caller + U": write bound is not data-independent.");
}
}  // namespace detail

namespace {
// Runs the write when its bound is free, else asks for a buffer of the bound and tests
// again there. Pokes may raise (a lifted action), so this is a step, not a noexcept leaf.
BuildSignal writeStep(const std::shared_ptr<const Write>& w, BufferRange r) {
  std::size_t bound = static_cast<std::size_t>(std::max<Int>(w->bound, 0));  // a negative bound promises nothing
  if (r.free() < bound) return BuildSignal::bufferFull(bound, r.next, [w](BufferRange r2) { return writeStep(w, r2); });
  return BuildSignal::done(w->poke.runPoke(r.next));
}
}  // namespace

Builder fromWrite(const Write& w) {
  auto sw = std::make_shared<const Write>(w);
  return Builder::step([sw](BufferRange r) { return writeStep(sw, r); });
}

}  // namespace quillbuf
