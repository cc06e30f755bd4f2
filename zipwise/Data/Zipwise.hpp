#pragma once
// Alignment and zipping: the classes `Zipwise`, `Align`, `Unalign`, `Zip`, `Repeat`,
// `Unzip`, their operations, the derived operations (`salign`, `padZip`, `padZipWith`,
// `lpadZip`, `lpadZipWith`, `rpadZip`, `rpadZipWith`, `unzipDefault`) and the instances.
#include <zipwise/Data/Zipwise/Internal.hpp>
