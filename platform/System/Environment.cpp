/*
 * Looks up single environment variables and lists the whole environment. A lookup by characters
 * encodes the name and hands it to the lookup by bytes, which gets the raw value from
 * lookupEnvBytes and decodes it, so the name check and the getenv call sit in one place.
 */
#include <platform/System/Environment.hpp>

#include <cstdlib>

#include <platform/Foreign/CString.hpp>

extern "C" {
extern char** environ;
}

namespace platform {

std::optional<std::string> lookupEnvBytes(std::string_view name) {
  // The explicit length 2 keeps the NUL in the searched set. Without this check a name holding a
  // NUL would be cut short by c_str() and find another variable.
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos) return std::nullopt;
  std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<String> lookupEnv(std::string_view name) {
  std::optional<std::string> bytes = lookupEnvBytes(name);
  if (!bytes) return std::nullopt;
  return decodeLocale(*bytes);
}

std::optional<String> lookupEnv(std::u32string_view name) {
  std::optional<std::string> key = encodeLocale(name);
  if (!key) return std::nullopt;
  return lookupEnv(std::string_view(*key));
}

std::vector<std::pair<std::string, std::string>> getEnvironmentBytes() {
  std::vector<std::pair<std::string, std::string>> out;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      out.emplace_back(std::string(entry), std::string());
    } else {
      out.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
  }
  return out;
}

}  // namespace platform
