#pragma once
// The process's current directory, and absolute and canonical paths.
//
//   getCurrentDirectory()   `getcwd` (location "getCurrentDirectory"); a removed current
//                           directory raises NoSuchThing described "Current working
//                           directory no longer exists"
//   setCurrentDirectory p   `chdir`, its error unchanged
//   withCurrentDirectory dir action
//                           runs the action in dir and changes back on every exit; the
//                           directory is the process's, so other threads see the change
//   makeAbsolute p          the current directory joined with a relative p, simplified,
//                           with a trailing '/' exactly when p has one; the file system is
//                           not consulted (location "makeAbsolute", p as file name)
//   makeRelativeToCurrentDirectory p   p relative to the current directory when below it
//   canonicalizePath p      symbolic links resolved as far as the path exists, the rest
//                           kept as written, simplified, without a trailing '/'; missing
//                           parts, dangling links and loops (64 links at most) are no
//                           error (location "canonicalizePath", p as file name)
#include <optional>
#include <type_traits>

#include <platform/Control/Concurrent/Mask.hpp>
#include <routel/System/OsPath.hpp>

namespace foldera {

routel::OsPath getCurrentDirectory();
void setCurrentDirectory(const routel::OsPath& path);
routel::OsPath makeAbsolute(const routel::OsPath& path);
routel::OsPath makeRelativeToCurrentDirectory(const routel::OsPath& path);
routel::OsPath canonicalizePath(const routel::OsPath& path);

// The action's result is returned by value.
template <class Action>
std::decay_t<std::invoke_result_t<Action&>> withCurrentDirectory(const routel::OsPath& dir, Action&& action) {
  using R = std::decay_t<std::invoke_result_t<Action&>>;
  return platform::mask([&](platform::Restore restore) -> R {
    const routel::OsPath old = getCurrentDirectory();
    if constexpr (std::is_void_v<R>) {
      try {
        restore([&] {
          setCurrentDirectory(dir);
          action();
        });
      } catch (...) {
        setCurrentDirectory(old);
        throw;
      }
      setCurrentDirectory(old);
    } else {
      std::optional<R> result;
      try {
        result.emplace(restore([&]() -> R {
          setCurrentDirectory(dir);
          return action();
        }));
      } catch (...) {
        setCurrentDirectory(old);
        throw;
      }
      setCurrentDirectory(old);
      return std::move(*result);
    }
  });
}

}  // namespace foldera
