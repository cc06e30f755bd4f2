/*
 * Supplies the constructor names for the error printer in the header, which appends an error's
 * fields straight after the name.
 */
#include <trievo/Data/HashMap/Internal/Debug.hpp>

#include <string>

#include <platform/Control/Exception.hpp>

namespace trievo {

namespace detail {

void showErrorName(ErrorKind k, String& out) {
  switch (k) {
    // A rule without fields gets no trailing space, as nothing follows the name.
    case ErrorKind::INV1_internal_Empty: out += U"INV1_internal_Empty"; break;
    case ErrorKind::INV2_Bitmap_unexpected_1_bits: out += U"INV2_Bitmap_unexpected_1_bits "; break;
    case ErrorKind::INV3_bad_BitmapIndexed_size: out += U"INV3_bad_BitmapIndexed_size "; break;
    // The trailing space parts the name from its first field; the printer adds only the one
    // between fields, so bitmap 5 with length 3 gives `INV4_bitmap_array_size_mismatch 5 3`.
    case ErrorKind::INV4_bitmap_array_size_mismatch: out += U"INV4_bitmap_array_size_mismatch "; break;
    case ErrorKind::INV5_BitmapIndexed_invalid_single_subtree: out += U"INV5_BitmapIndexed_invalid_single_subtree"; break;
    case ErrorKind::INV6_misplaced_hash: out += U"INV6_misplaced_hash "; break;
    case ErrorKind::INV7_key_hash_mismatch: out += U"INV7_key_hash_mismatch "; break;
    case ErrorKind::INV8_bad_Full_size: out += U"INV8_bad_Full_size "; break;
    case ErrorKind::INV9_Collision_size: out += U"INV9_Collision_size "; break;
    case ErrorKind::INV10_Collision_duplicate_key: out += U"INV10_Collision_duplicate_key "; break;
  }
}

}  // namespace detail

}  // namespace trievo
