#pragma once
// Binary file handles over POSIX file descriptors.
//
// A `Handle` is a shared reference to a `HandleRecord` (platform/System/IO/Error.hpp): its
// name and the open file's state (descriptor, mode, read and write buffers). Copies share
// the file; every operation locks the handle, so one handle may be used from several
// threads. The file is closed by `hClose` or, at the latest, when the last copy goes
// (flushing what is buffered; errors on that path are dropped).
//
// Bytes pass unchanged (binary mode). Reads and writes retry when interrupted by a signal
// (EINTR). Every failure raises an `IOError` whose handle is this handle, whose location is
// the operation's name ("hGetBuf", "openBinaryFile", ...) and which carries the C error
// number when one caused it; operations on a closed handle or in the wrong direction raise
// `IllegalOperation` ("handle is closed", "handle is not open for writing", ...).
//
// Buffering: reads go through a buffer of `defaultChunkSize` bytes (so `hIsEOF` can look
// ahead); writes are buffered per the handle's `BufferMode` (block buffering by default,
// line buffering for terminals; no buffering writes at once). On a terminal used for input,
// `NoBuffering` also turns off the terminal's line editing (canonical mode), so single key
// presses can be read, and any other mode turns it back on.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/SameObject.hpp>
#include <platform/Data/String.hpp>
#include <platform/System/IO/Error.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

enum class IOMode { ReadMode, WriteMode, AppendMode, ReadWriteMode };

struct BufferMode {
  enum Kind { NoBuffering, LineBuffering, BlockBuffering } kind;
  // For block buffering: the buffer size (absent: the default size).
  std::optional<Int> size;
  friend bool operator==(const BufferMode&, const BufferMode&) = default;
};
inline constexpr BufferMode NoBuffering{BufferMode::NoBuffering, std::nullopt};
inline constexpr BufferMode LineBuffering{BufferMode::LineBuffering, std::nullopt};
inline BufferMode BlockBuffering(std::optional<Int> size = std::nullopt) { return {BufferMode::BlockBuffering, size}; }

class Handle {
 public:
  // A handle on an open descriptor, which it then owns. The mode says which directions
  // are allowed; the name is what errors show.
  static Handle fromFd(int fd, IOMode mode, String name);

  const std::shared_ptr<const HandleRecord>& record() const noexcept { return rec_; }
  const String& name() const noexcept { return rec_->name; }
  // The descriptor, or -1 once closed.
  int fd() const;

  // Identity: the same open file.
  friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.rec_ == b.rec_; }

  // The printed form: "{handle: " name "}".
  void showsPrec(int precedence, String& out) const;

 private:
  explicit Handle(std::shared_ptr<const HandleRecord> r) noexcept : rec_(std::move(r)) {}
  std::shared_ptr<const HandleRecord> rec_;
};

// The standard handles (descriptors 0, 1 and 2; never closed when dropped). The names
// carry a trailing underscore because stdin, stdout and stderr are standard macros.
const Handle& stdin_();
const Handle& stdout_();
const Handle& stderr_();

// Opening and closing. The path is given as bytes, or as characters encoded in the
// locale encoding. Write mode truncates; append mode writes at the end; files are created
// with mode 0666 (less the umask).
Handle openBinaryFile(std::string_view path, IOMode mode);
Handle openBinaryFile(const String& path, IOMode mode);
// Flushes and closes; closing a closed handle does nothing.
void hClose(const Handle& h);

// Reading. hGetBuf blocks until n bytes are read or the input ends, and returns the count
// (fewer than n only at the end); hGetBufSome returns as soon as some bytes are there (0
// only at the end); hGet and hGetSome are their byte-string forms.
Int hGetBuf(const Handle& h, void* buf, Int n);
Int hGetBufSome(const Handle& h, void* buf, Int n);
ByteString hGet(const Handle& h, Int n);
ByteString hGetSome(const Handle& h, Int n);
// Whether the input is at its end (blocks until a byte is there or the end is reached).
bool hIsEOF(const Handle& h);
// Whether input is available within the time-out in milliseconds (negative: wait without
// limit). At the end of input it raises the end-of-file error.
bool hWaitForInput(const Handle& h, Int timeoutMs);

// Writing.
void hPutBuf(const Handle& h, const void* buf, Int n);
void hPut(const Handle& h, const ByteString& bs);
// Writes a character string in the locale encoding (escape code points U+DC80..U+DCFF
// give back their bytes); a character the encoding lacks raises `InvalidArgument`
// ("hPutStr", "invalid character") and writes nothing.
void hPutStr(const Handle& h, std::u32string_view s);
void hFlush(const Handle& h);

// Properties.
bool hIsOpen(const Handle& h);
bool hIsClosed(const Handle& h);
bool hIsReadable(const Handle& h);
bool hIsWritable(const Handle& h);
bool hIsTerminalDevice(const Handle& h);
// Terminal echo; on a handle that is not a terminal, hGetEcho answers false and hSetEcho
// does nothing.
bool hGetEcho(const Handle& h);
void hSetEcho(const Handle& h, bool on);
BufferMode hGetBuffering(const Handle& h);
void hSetBuffering(const Handle& h, BufferMode mode);

template <>
struct Show<Handle> : ShowDefaults<Handle> {
  static void showsPrec(int precedence, const Handle& x, String& out) { x.showsPrec(precedence, out); }
};

// Reference identity: the same open file.
template <>
struct SameObject<Handle> {
  static bool same(const Handle& a, const Handle& b) noexcept { return a == b; }
};

}  // namespace platform
