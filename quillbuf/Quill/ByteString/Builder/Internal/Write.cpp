#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

namespace quillbuf {

Poke appendPoke(const Poke& a, const Poke& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return Poke([a, b](Word8* op) { return b.runPoke(a.runPoke(op)); });
}

Write appendWrite(const Write& a, const Write& b) { return Write{a.bound + b.bound, appendPoke(a.poke, b.poke)}; }

Poke concatPokes(const std::vector<Poke>& ps) {
  std::vector<Poke> kept;
  for (const Poke& p : ps)
    if (!p.isEmpty()) kept.push_back(p);
  if (kept.empty()) return Poke();
  if (kept.size() == 1) return kept.front();
  return Poke([kept = std::move(kept)](Word8* op) {
    for (const Poke& p : kept) op = p.runPoke(op);
    return op;
  });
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
