/*
 * Puts character-string versions in front of the platform-path operations: arguments pass through
 * enc or encAll, the foldera function does the work, and paths in its result come back through
 * dec, decAll or decMaybe. The wrappers hold no state, apart from one cached string at the end.
 * Nothing is caught here, so errors from a conversion or from the wrapped call reach the caller as
 * they are. If an argument fails to encode, the operation never starts; if a result fails to
 * decode, the operation has already run.
 */
#include <foldera/System/Directory.hpp>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <foldera/System/Directory/Internal/Config.hpp>

namespace foldera::directory {

using routel::OsPath;

namespace {

OsPath enc(const String& s) { return routel::encodeFS(s); }
String dec(const OsPath& p) { return routel::decodeFS(p); }

// Position i of the result belongs to position i of the input, duplicates included, so a list of
// search directories keeps its order. The first element that fails to encode ends the loop, and
// later ones are not looked at.
std::vector<OsPath> encAll(const std::vector<String>& xs) {
  std::vector<OsPath> out;
  out.reserve(xs.size());
  for (const String& x : xs) out.push_back(enc(x));
  return out;
}
// Keeps order and duplicates. If one element raises while decoding, the whole list is lost, not
// just that entry.
std::vector<String> decAll(const std::vector<OsPath>& xs) {
  std::vector<String> out;
  out.reserve(xs.size());
  for (const OsPath& x : xs) out.push_back(dec(x));
  return out;
}
// An absent result stays absent instead of turning into an empty string, so callers can tell "not
// found" from a path.
std::optional<String> decMaybe(const std::optional<OsPath>& x) {
  if (!x) return std::nullopt;
  return dec(*x);
}

// Both paths are encoded, the first before the second, before the operation runs.
template <class Op>
void onTwo(Op op, const String& a, const String& b) {
  // The two named locals fix the order. Written as op(enc(a), enc(b)), C++ would leave the order
  // open, and with two bad paths either error could come out. They also keep both paths alive
  // until op returns.
  const OsPath pa = enc(a);
  const OsPath pb = enc(b);
  op(pa, pb);
}

// The caller's test sees each candidate decoded.
foldera::PathTest decodedTest(const StringPathTest& test) {
  // The test is captured by copy, so the returned predicate stays valid however long the search
  // holds it. An empty std::function is not noticed here; it throws std::bad_function_call when
  // the predicate is first called.
  return [test](const OsPath& p) { return test(dec(p)); };
}

}  // namespace

// The foldera:: qualifier is needed here and in the wrappers below: unqualified lookup would stop
// at the String function of the same name in this namespace and not reach the OsPath one.
void createDirectory(const String& path) { foldera::createDirectory(enc(path)); }
void createDirectoryIfMissing(bool createParents, const String& path) {
  foldera::createDirectoryIfMissing(createParents, enc(path));
}
void removeDirectory(const String& path) { foldera::removeDirectory(enc(path)); }
void removeDirectoryRecursive(const String& path) { foldera::removeDirectoryRecursive(enc(path)); }
void removePathForcibly(const String& path) { foldera::removePathForcibly(enc(path)); }
void removeFile(const String& path) { foldera::removeFile(enc(path)); }

void renameDirectory(const String& from, const String& to) {
  // onTwo hands the paths over in the order given, so from arrives as a and to as b. Swapping the
  // last two arguments would still compile, as both are strings, and would reverse the rename.
  onTwo([](const OsPath& a, const OsPath& b) { foldera::renameDirectory(a, b); }, from, to);
}
void renameFile(const String& from, const String& to) {
  onTwo([](const OsPath& a, const OsPath& b) { foldera::renameFile(a, b); }, from, to);
}
void renamePath(const String& from, const String& to) {
  onTwo([](const OsPath& a, const OsPath& b) { foldera::renamePath(a, b); }, from, to);
}

void copyFile(const String& from, const String& to) {
  onTwo([](const OsPath& a, const OsPath& b) { foldera::copyFile(a, b); }, from, to);
}
void copyFileWithMetadata(const String& from, const String& to) {
  onTwo([](const OsPath& a, const OsPath& b) { foldera::copyFileWithMetadata(a, b); }, from, to);
}

Permissions getPermissions(const String& path) { return foldera::getPermissions(enc(path)); }
void setPermissions(const String& path, const Permissions& permissions) {
  // Only the path is converted; the permissions go through untouched.
  foldera::setPermissions(enc(path), permissions);
}
void copyPermissions(const String& from, const String& to) {
  onTwo([](const OsPath& a, const OsPath& b) { foldera::copyPermissions(a, b); }, from, to);
}

horolo::UTCTime getAccessTime(const String& path) { return foldera::getAccessTime(enc(path)); }
horolo::UTCTime getModificationTime(const String& path) { return foldera::getModificationTime(enc(path)); }
void setAccessTime(const String& path, const horolo::UTCTime& time) { foldera::setAccessTime(enc(path), time); }
void setModificationTime(const String& path, const horolo::UTCTime& time) {
  foldera::setModificationTime(enc(path), time);
}

bool doesPathExist(const String& path) { return foldera::doesPathExist(enc(path)); }
bool doesFileExist(const String& path) { return foldera::doesFileExist(enc(path)); }
bool doesDirectoryExist(const String& path) { return foldera::doesDirectoryExist(enc(path)); }
platform::Integer getFileSize(const String& path) { return foldera::getFileSize(enc(path)); }
std::vector<String> getDirectoryContents(const String& path) {
  // The temporary list returned by the wrapped call lives until the end of the full expression, so
  // decAll can safely take it by reference.
  return decAll(foldera::getDirectoryContents(enc(path)));
}
std::vector<String> listDirectory(const String& path) { return decAll(foldera::listDirectory(enc(path))); }

void createFileLink(const String& target, const String& link) {
  // The target comes first and the link second, so if neither can be encoded, the error concerns
  // the target.
  onTwo([](const OsPath& a, const OsPath& b) { foldera::createFileLink(a, b); }, target, link);
}
void createDirectoryLink(const String& target, const String& link) {
  onTwo([](const OsPath& a, const OsPath& b) { foldera::createDirectoryLink(a, b); }, target, link);
}
void removeDirectoryLink(const String& link) { foldera::removeDirectoryLink(enc(link)); }
bool pathIsSymbolicLink(const String& path) { return foldera::pathIsSymbolicLink(enc(path)); }
bool isSymbolicLink(const String& path) { return foldera::pathIsSymbolicLink(enc(path)); }
String getSymbolicLinkTarget(const String& link) { return dec(foldera::getSymbolicLinkTarget(enc(link))); }

std::optional<String> findExecutable(const String& name) { return decMaybe(foldera::findExecutable(enc(name))); }
std::vector<String> findExecutables(const String& name) { return decAll(foldera::findExecutables(enc(name))); }
std::vector<String> findExecutablesInDirectories(const std::vector<String>& dirs, const String& name) {
  // The whole list is encoded before the search starts. With two directories, the first holding a
  // match and the second not encodable, the call raises instead of returning that match.
  const std::vector<OsPath> ds = encAll(dirs);
  const OsPath n = enc(name);
  return decAll(foldera::findExecutablesInDirectories(ds, n));
}
std::optional<String> findFile(const std::vector<String>& dirs, const String& name) {
  const std::vector<OsPath> ds = encAll(dirs);
  // Kept as a statement of its own after the list, so that a bad directory is reported before a
  // bad name.
  const OsPath n = enc(name);
  return decMaybe(foldera::findFile(ds, n));
}
std::optional<String> findFileWith(const StringPathTest& test, const std::vector<String>& dirs, const String& name) {
  const std::vector<OsPath> ds = encAll(dirs);
  const OsPath n = enc(name);
  // A match is decoded once for the caller's test and again for the result, so the test sees a
  // temporary string and must not keep a reference to it.
  return decMaybe(foldera::findFileWith(decodedTest(test), ds, n));
}
std::vector<String> findFiles(const std::vector<String>& dirs, const String& name) {
  const std::vector<OsPath> ds = encAll(dirs);
  const OsPath n = enc(name);
  return decAll(foldera::findFiles(ds, n));
}
std::vector<String> findFilesWith(const StringPathTest& test, const std::vector<String>& dirs, const String& name) {
  const std::vector<OsPath> ds = encAll(dirs);
  const OsPath n = enc(name);
  // As in findFileWith, an exception thrown by the caller's test is not caught in this layer.
  return decAll(foldera::findFilesWith(decodedTest(test), ds, n));
}

String getCurrentDirectory() { return dec(foldera::getCurrentDirectory()); }
void setCurrentDirectory(const String& path) { foldera::setCurrentDirectory(enc(path)); }
String makeAbsolute(const String& path) { return dec(foldera::makeAbsolute(enc(path))); }
String makeRelativeToCurrentDirectory(const String& path) {
  return dec(foldera::makeRelativeToCurrentDirectory(enc(path)));
}
String canonicalizePath(const String& path) { return dec(foldera::canonicalizePath(enc(path))); }

String getHomeDirectory() { return dec(foldera::getHomeDirectory()); }
String getAppUserDataDirectory(const String& name) { return dec(foldera::getAppUserDataDirectory(enc(name))); }
String getUserDocumentsDirectory() { return dec(foldera::getUserDocumentsDirectory()); }
String getTemporaryDirectory() { return dec(foldera::getTemporaryDirectory()); }
String getXdgDirectory(XdgDirectory kind, const String& path) {
  // The kind needs no conversion, and an empty path is encoded and passed on like any other.
  return dec(foldera::getXdgDirectory(kind, enc(path)));
}
std::vector<String> getXdgDirectoryList(XdgDirectoryList kind) { return decAll(foldera::getXdgDirectoryList(kind)); }

const String& exeExtension() {
  // Built on the first call and then shared, so the returned reference stays valid between calls.
  // Initialisation of a local static is thread-safe, and if it throws, the next call tries again.
  // Since so decodes with fixed UTF-8 and not through dec, the cached value cannot go stale when
  // the file-system encoding changes.
  static const String ext = Internal::so(Internal::exeExtension());
  return ext;
}

}  // namespace foldera::directory
