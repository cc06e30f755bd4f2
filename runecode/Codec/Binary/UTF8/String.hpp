#pragma once
// UTF-8 over lists produced on demand (namespace runecode::list).
//
// Characters to a byte list and back, characters to a byte-valued character string (one
// character 0..0xFF per byte) and back, and a validity test on byte-valued strings. Every
// operation streams: `encode` and `decode` hold at most one character's sequence, examine
// nothing beyond the end of the current sequence, and work on endless inputs.
//
// The list decoder has its own rule, which differs from the byte-string rule in two places:
// an overlong two-byte form (C0 80, C1 xx) gives one U+FFFD for both bytes, and the lead
// bytes F8..FD start five- and six-byte forms that take their continuation bytes and give
// one U+FFFD for the whole sequence. Otherwise each failed attempt gives exactly one U+FFFD:
// a cut-short sequence leaves the byte that broke it to be decoded next, and a sequence cut
// short by the end of the input ends the output.
//
// `encodeChar` writes surrogates like any other code below 0x10000 (U+D800 is ED A0 80);
// a value above U+10FFFF, which no byte form holds, is written as U+FFFD.
#include <platform/Data/List.hpp>
#include <platform/Data/String.hpp>
#include <runecode/Data/ByteString/UTF8.hpp>

namespace runecode::list {

// The UTF-8 form of one character: 1 to 4 bytes.
List<Word8> encodeChar(Char c);
// The UTF-8 forms of all characters, in order, on demand.
List<Word8> encode(const List<Char>& s);
// The characters of a byte list, on demand; invalid input becomes U+FFFD.
List<Char> decode(const List<Word8>& bytes);
// `encode`, each byte as the character of the same code.
List<Char> encodeString(const List<Char>& s);
// Each character as a byte, then `decode`. A character above 0xFF stops with ErrorCall
// when the decoder reaches it (the characters before it have been produced by then).
List<Char> decodeString(const List<Char>& s);
// Whether the whole byte-valued string is valid UTF-8 by the decoder's classes: no
// overlong form, nothing above U+10FFFF, no surrogate, no U+FFFE or U+FFFF. A character
// above 0xFF anywhere makes it false. Stops at the first failure.
bool isUTF8Encoded(const List<Char>& s);
// The string itself when `isUTF8Encoded` holds for it, else `encodeString` of it.
List<Char> utf8Encode(const List<Char>& s);

}  // namespace runecode::list
