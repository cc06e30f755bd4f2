#pragma once
// Looking declarations up from inside a quotation computation.
//
// A `Declarations` table maps names to what is known about them: their `Info`, the kind of
// a type constructor, and a declared fixity. A `QContext` built over a table answers the
// look-ups below; a context without a table knows no name.
//
//   auto table = std::make_shared<Declarations>();
//   table->addInfo(maybeName, TyConI{DataD{...}});
//   QContext context(table);
//   Info i = runQ(reify(maybeName), context);
//
// `reify` and `reifyType` fail (QFail) for a name the table does not know. `reifyFixity`
// fails for a name that has neither an entry nor a fixity, gives nothing for a known name
// without a fixity declaration, and the declared fixity otherwise.
#include <map>
#include <memory>

#include <platform/Data/Maybe.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Syntax.hpp>

namespace platform {

class Declarations {
 public:
  void addInfo(const Name& n, Info info);
  void addKind(const Name& n, Type kind);
  void addFixity(const Name& n, Fixity fixity);

  const Info* info(const Name& n) const;
  const Type* kind(const Name& n) const;
  const Fixity* fixity(const Name& n) const;
  // Whether the table has any entry for the name.
  bool knows(const Name& n) const;

 private:
  std::map<Name, Info> infos_;
  std::map<Name, Type> kinds_;
  std::map<Name, Fixity> fixities_;
};

// What the table knows about a name.
Q<Info> reify(Name n);
// The kind of a type constructor.
Q<Type> reifyType(Name n);
// The declared fixity of a name, if any.
Q<Maybe<Fixity>> reifyFixity(Name n);

// The facility's query operations under their class names: the same computations.
inline Q<Info> qReify(Name n) { return reify(std::move(n)); }
inline Q<Type> qReifyType(Name n) { return reifyType(std::move(n)); }
inline Q<Maybe<Fixity>> qReifyFixity(Name n) { return reifyFixity(std::move(n)); }

}  // namespace platform
