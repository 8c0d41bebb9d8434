// The banners both programs begin every run with.
#pragma once

#include <string>

#include "e2e_harness.h"

namespace e2e {

inline const std::string kMargineerBanner =
    lines({"", "MARGINEER -- CALCULATE MARGINEER", "by the margineer and pagomet developers", ""});

inline const std::string kPagometBanner = lines(
    {"", "", "PAGOMET -- CALCULATE PAGOMET", "by the margineer and pagomet developers", "", ""});

}  // namespace e2e
