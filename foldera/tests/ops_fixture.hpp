#pragma once
// Pieces of the operation tests beyond fs_fixture.hpp: a scratch directory object with
// builders of entries, environment and working-directory guards, the platform's error for a
// failed call, and a printer of all six fields of an I/O error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <foldera/System/Directory/OsPath.hpp>
#include <platform/System/IO/Error.hpp>

#include "fs_fixture.hpp"

namespace opstest {

using platform::IOError;
using platform::IOErrorType;
using platform::String;
using routel::OsPath;

using foldera::test::B;
using foldera::test::catchIOError;
using foldera::test::P;
using foldera::test::runningAsRoot;
inline String S(std::string_view utf8) { return platform::fromUtf8(utf8); }

// A fresh directory below /tmp, removed with everything in it (made writable first).
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = "/tmp/foldera-ops.XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
  }
  ~ScratchDir() { foldera::test::removeTreeForCleanup(root_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& str() const { return root_; }
  std::string at(std::string_view rel) const { return root_ + "/" + std::string(rel); }
  OsPath path(std::string_view rel = {}) const { return rel.empty() ? P(root_) : P(at(rel)); }

  void file(std::string_view rel, std::string_view contents = {}, mode_t mode = 0644) const {
    int fd = ::open(at(rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("open failed: " + at(rel));
    if (!contents.empty() && ::write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
      throw std::runtime_error("write failed");
    ::close(fd);
    ::chmod(at(rel).c_str(), mode);
  }
  void dir(std::string_view rel, mode_t mode = 0755) const {
    if (::mkdir(at(rel).c_str(), mode) != 0) throw std::runtime_error("mkdir failed: " + at(rel));
  }
  void link(std::string_view target, std::string_view rel) const {
    if (::symlink(std::string(target).c_str(), at(rel).c_str()) != 0) throw std::runtime_error("symlink failed");
  }
  void fifo(std::string_view rel) const {
    if (::mkfifo(at(rel).c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
  }
  bool exists(std::string_view rel) const {
    struct stat st;
    return ::lstat(at(rel).c_str(), &st) == 0;
  }

 private:
  std::string root_;
};

// Sets and unsets environment variables for one test and restores them afterwards.
class EnvGuard {
 public:
  ~EnvGuard() {
    for (const auto& [name, old] : saved_) {
      if (old) ::setenv(name.c_str(), old->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  void set(const std::string& name, const std::string& value) {
    save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    save(name);
    ::unsetenv(name.c_str());
  }

 private:
  void save(const std::string& name) {
    if (saved_.count(name)) return;
    const char* v = ::getenv(name.c_str());
    saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

// Changes back to the working directory the test started in.
class CwdGuard {
 public:
  CwdGuard() : old_(std::filesystem::current_path()) {}
  ~CwdGuard() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }

 private:
  std::filesystem::path old_;
};

// The error of a failed C call, as the platform builds it.
inline IOError callError(std::string_view location, int err, std::optional<std::string> file) {
  return platform::errnoToIOError(S(location), err, nullptr,
                                  file ? std::optional<String>(S(*file)) : std::optional<String>());
}

}  // namespace opstest

// All six fields, for failure messages.
namespace platform {
inline void PrintTo(const IOError& e, std::ostream* os) {
  *os << "{handle " << (e.ioe_handle ? "set" : "none") << ", kind " << ioErrorTypeText(e.ioe_type) << ", location \""
      << toUtf8(e.ioe_location) << "\", description \"" << toUtf8(e.ioe_description) << "\", errno "
      << (e.ioe_errno ? std::to_string(*e.ioe_errno) : std::string("none")) << ", file "
      << (e.ioe_filename ? "\"" + toUtf8(*e.ioe_filename) + "\"" : std::string("none")) << "}";
}
}  // namespace platform
