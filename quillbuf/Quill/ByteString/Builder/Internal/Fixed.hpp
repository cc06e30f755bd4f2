#pragma once
// The three forms of one fixed-width member: write<Name><order> (a `Write`), from<Name><order>
// (a builder of one value) and from<Name>s<order> (a builder of a list), all through the
// platform's fixed primitive PRIM of TYPE.
#include <utility>
#include <vector>

#include <platform/Data/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/Compat/Write.hpp>

#define QUILLBUF_FIXED_WIDTH(NAME, ORDER, TYPE, PRIM)                                             \
  inline Write write##NAME##ORDER(TYPE v) { return writePrimFixed(platform::prim::PRIM<TYPE>, v); } \
  inline Builder from##NAME##ORDER(TYPE v) { return platform::primFixed<platform::prim::PRIM<TYPE>>(v); } \
  inline Builder from##NAME##s##ORDER(std::vector<TYPE> vs) {                                     \
    return platform::primMapFixed<platform::prim::PRIM<TYPE>>(std::move(vs));                      \
  }

// The eleven members of one family: NAME is Int or Word, C the <cstdint> stem (int, uint).
#define QUILLBUF_FIXED_FAMILY(NAME, C)                       \
  QUILLBUF_FIXED_WIDTH(NAME##8, , std::C##8_t, fixedHost)    \
  QUILLBUF_FIXED_WIDTH(NAME##16, be, std::C##16_t, fixedBE)  \
  QUILLBUF_FIXED_WIDTH(NAME##32, be, std::C##32_t, fixedBE)  \
  QUILLBUF_FIXED_WIDTH(NAME##64, be, std::C##64_t, fixedBE)  \
  QUILLBUF_FIXED_WIDTH(NAME##16, le, std::C##16_t, fixedLE)  \
  QUILLBUF_FIXED_WIDTH(NAME##32, le, std::C##32_t, fixedLE)  \
  QUILLBUF_FIXED_WIDTH(NAME##64, le, std::C##64_t, fixedLE)  \
  QUILLBUF_FIXED_WIDTH(NAME, host, platform::NAME, fixedHost) \
  QUILLBUF_FIXED_WIDTH(NAME##16, host, std::C##16_t, fixedHost) \
  QUILLBUF_FIXED_WIDTH(NAME##32, host, std::C##32_t, fixedHost) \
  QUILLBUF_FIXED_WIDTH(NAME##64, host, std::C##64_t, fixedHost)
