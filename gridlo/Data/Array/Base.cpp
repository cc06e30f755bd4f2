/*
 * Builds the messages and call-site records for array failures and raises them through
 * platform::error, and computes overflow-checked products. The raisers format offsets and counts
 * with appendInt, and most attach a record made by baseCallSite. safe_scale hands a count above
 * its limit to scaleOverflow, which does not return.
 */
#include <gridlo/Data/Array/Base.hpp>

#include <limits>

namespace gridlo {

namespace {

// One call-site record: the entry "error" at a line and column span of Data/Array/Base.
platform::CallStack baseCallSite(std::int64_t line, std::int64_t startCol, std::int64_t endCol) {
  platform::SrcLoc loc;
  loc.srcLocPackage = platform::ascii("gridlo");
  loc.srcLocModule = platform::ascii("Data.Array.Base");
  loc.srcLocFile = platform::ascii("Data/Array/Base");
  loc.srcLocStartLine = line;
  loc.srcLocStartCol = startCol;
  loc.srcLocEndLine = line;
  loc.srcLocEndCol = endCol;
  return platform::callSite(platform::ascii("error"), std::move(loc));
}

void appendInt(Int x, String& out) {
  if (x < 0) {
    out.push_back(U'-');
    // Negating as Word keeps the smallest Int defined: -2^63 yields the magnitude 2^63, which Int
    // cannot hold.
    platform::appendDecimal(0 - static_cast<Word>(x), out);
  } else {
    platform::appendDecimal(static_cast<Word>(x), out);
  }
}

}  // namespace

void negRange() {
  // Built on the first call only; later failures reuse the same record.
  static const platform::CallStack site = baseCallSite(99, 40, 45);
  platform::error(platform::ascii("Negative range size"), site);
}

void boxedNegRange() { platform::error(platform::ascii("Negative range size")); }

// Offset -1 with n 5 reads "Error in array index; -1 not in range [0..5)".
void indexFail(Int offset, Int n) {
  static const platform::CallStack site = baseCallSite(107, 31, 36);
  String msg = platform::ascii("Error in array index; ");
  appendInt(offset, msg);
  msg += platform::ascii(" not in range [0..");
  appendInt(n, msg);
  msg.push_back(U')');
  platform::error(std::move(msg), site);
}

void undefinedElement() {
  static const platform::CallStack site = baseCallSite(823, 16, 21);
  platform::error(platform::ascii("MArray: undefined array element"), site);
}

const platform::CallStack& scaleOverflowCallSite() {
  static const platform::CallStack site = baseCallSite(1418, 20, 25);
  return site;
}

void scaleOverflow(Int scale, Int n) {
  String msg = platform::ascii("Data.Array.Base.safe_scale: Overflow; scale: ");
  appendInt(scale, msg);
  msg += platform::ascii(", n: ");
  appendInt(n, msg);
  platform::error(std::move(msg), scaleOverflowCallSite());
}
void scaleOverflow2(Int n) { scaleOverflow(2, n); }
void scaleOverflow4(Int n) { scaleOverflow(4, n); }
void scaleOverflow8(Int n) { scaleOverflow(8, n); }

Int safe_scale(Int scale, Int n) {
  constexpr Int top = std::numeric_limits<Int>::max();
  // Must precede the division below, which is undefined for zero.
  if (scale == 0) return 0;
  // floor(top / scale); C++ division truncates, so step down for a negative quotient
  // with a remainder.
  Int limit = top / scale;
  if (scale < 0 && top % scale != 0) limit -= 1;
  // With scale 8 the limit is 1152921504606846975: that n passes, one more fails.
  if (n > limit) scaleOverflow(scale, n);
  // A very negative n passes the check, so the product is taken in Word, where it wraps instead of
  // being undefined.
  return static_cast<Int>(static_cast<Word>(scale) * static_cast<Word>(n));
}

}  // namespace gridlo
