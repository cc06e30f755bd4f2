/*
 * Stores declaration facts in three independent maps keyed by name and answers look-ups from
 * inside a running computation. The queries capture only the name and read the table from the
 * context at run time, so one query can give different answers over different contexts.
 */
#include <platform/Language/Reflect/Reify.hpp>

namespace platform {

// Adding a name again replaces its earlier entry; the other two maps are untouched.
void Declarations::addInfo(const Name& n, Info info) { infos_.insert_or_assign(n, std::move(info)); }
void Declarations::addKind(const Name& n, Type kind) { kinds_.insert_or_assign(n, std::move(kind)); }
void Declarations::addFixity(const Name& n, Fixity fixity) { fixities_.insert_or_assign(n, std::move(fixity)); }

namespace {
// The pointer refers into the map, whose entries do not move when others are added.
template <class M>
const typename M::mapped_type* find(const M& m, const Name& n) {
  auto it = m.find(n);
  return it == m.end() ? nullptr : &it->second;
}

String notInScope(const Name& n) { return U"\u2018" + showName(n) + U"\u2019 is not in scope at a reify"; }
}  // namespace

const Info* Declarations::info(const Name& n) const { return find(infos_, n); }
const Type* Declarations::kind(const Name& n) const { return find(kinds_, n); }
const Fixity* Declarations::fixity(const Name& n) const { return find(fixities_, n); }
bool Declarations::knows(const Name& n) const { return info(n) || kind(n) || fixity(n); }

Q<Info> reify(Name n) {
  return Q<Info>([n = std::move(n)](QContext& c) -> Info {
    const Declarations* d = c.declarations();
    if (const Info* i = d ? d->info(n) : nullptr) return *i;
    throw QFail(notInScope(n));
  });
}

Q<Type> reifyType(Name n) {
  return Q<Type>([n = std::move(n)](QContext& c) -> Type {
    const Declarations* d = c.declarations();
    if (const Type* k = d ? d->kind(n) : nullptr) return *k;
    throw QFail(notInScope(n));
  });
}

Q<Maybe<Fixity>> reifyFixity(Name n) {
  return Q<Maybe<Fixity>>([n = std::move(n)](QContext& c) -> Maybe<Fixity> {
    const Declarations* d = c.declarations();
    // The knows test separates an unknown name, which fails, from one that has only an info or
    // kind entry, which yields nothing.
    if (!d || !d->knows(n)) throw QFail(notInScope(n));
    if (const Fixity* f = d->fixity(n)) return *f;
    return std::nullopt;
  });
}

}  // namespace platform
