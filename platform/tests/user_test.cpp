#include <platform/System/Posix/User.hpp>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <platform/System/IO/Error.hpp>

namespace {

using platform::IOError;
using platform::IOErrorType;

std::string referenceHome(uid_t uid) {
  const passwd* p = ::getpwuid(uid);
  return p && p->pw_dir ? std::string(p->pw_dir) : std::string();
}

TEST(UserDatabase, HomeOfTheEffectiveUserMatchesTheEntry) {
  const uid_t uid = ::geteuid();
  if (::getpwuid(uid) == nullptr) GTEST_SKIP() << "no user-database entry for the effective user";
  EXPECT_EQ(platform::getUserHomeDirectory(uid), referenceHome(uid));
}

TEST(UserDatabase, ATinyFirstBufferGrowsUntilTheEntryFits) {
  const uid_t uid = ::geteuid();
  if (::getpwuid(uid) == nullptr) GTEST_SKIP() << "no user-database entry for the effective user";
  for (std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{17}})
    EXPECT_EQ(platform::detail::getUserHomeDirectoryWith(uid, first), referenceHome(uid)) << "first size " << first;
}

TEST(UserDatabase, AnUnknownIdIsADoesNotExistError) {
  uid_t uid = 0x7ffffff0;
  while (::getpwuid(uid) != nullptr) ++uid;
  try {
    platform::getUserHomeDirectory(uid);
    FAIL() << "no error for an unknown user id";
  } catch (const IOError& e) {
    EXPECT_EQ(e.ioe_type, IOErrorType::NoSuchThing);
    EXPECT_EQ(e.ioe_location, U"getpwuid_r");
    EXPECT_EQ(e.ioe_description, U"no such user");
    EXPECT_FALSE(e.ioe_errno.has_value());
    EXPECT_FALSE(e.ioe_filename.has_value());
    EXPECT_EQ(e.ioe_handle, nullptr);
  }
}

}  // namespace
