#pragma once
// Quasi-quoters that write a proxy type from a short text: `pr()` and `pr1()`.
//
// In an expression position the result is the value `Proxy` with the signature `Proxy T`; in
// a pattern position the constructor pattern `Proxy` with that signature; in a type position
// the type `Proxy T`. Declarations are not supported: that quoter is undefined and stops with
// "Prelude.undefined" when used.
//
// `pr` splits its text at commas (a trailing comma adds nothing, an empty text gives no
// pieces) and keeps the first word of each piece. One non-empty piece gives T = the type
// constructor of that name when it begins with an upper-case letter, else the type variable;
// anything else gives the promoted list of the pieces, each a type constructor.
// `pr1` takes its text whole: T is the one-element promoted list of the constructor (upper-
// case first letter) or variable of that name; an empty text stops with
// "Empty string passed to pr1".
//
// The proxy names are global: "Proxy" of module "Data.Proxy" in package "base", whatever the
// user's scope. Names made from the text are plain names (a dotted text is qualified), never
// looked up.
#include <functional>

#include <platform/Data/String.hpp>
#include <platform/Language/Reflect/Name.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Quote.hpp>
#include <platform/Language/Reflect/Syntax.hpp>

namespace labelo {

// A builder turns the computation of T into the syntax for one position.
template <class R>
using ProxyBuilder = std::function<platform::Q<R>(platform::Q<platform::Type>)>;

// The three builders: `Proxy T` as a type, `Proxy :: Proxy T` as an expression and as a
// pattern. Each obtains its constructor part before it runs the computation of T.
platform::Q<platform::Type> proxyType(platform::Q<platform::Type> t);
platform::Q<platform::Exp> proxyExp(platform::Q<platform::Type> t);
platform::Q<platform::Pat> proxyPat(platform::Q<platform::Type> t);

// The grammar of `pr`, applied to one builder.
template <class R>
platform::Q<R> mkProxy(const ProxyBuilder<R>& builder, const platform::String& text);

const platform::QuasiQuoter& pr();
const platform::QuasiQuoter& pr1();

namespace detail {
// The type T that `pr` makes of a text, and the one `pr1` makes (empty text stops).
platform::Type proxyTypeOf(const platform::String& text);
platform::Type proxyListOfOne(const platform::String& text);
// The global names of the proxy constructor and type constructor.
const platform::Name& proxy_d();
const platform::Name& proxy_tc();
}  // namespace detail

template <class R>
platform::Q<R> mkProxy(const ProxyBuilder<R>& builder, const platform::String& text) {
  return builder(platform::Q<platform::Type>([text](platform::QContext&) { return detail::proxyTypeOf(text); }));
}

}  // namespace labelo
