#pragma once

#include <string>

namespace qm {

// Finds a font file that covers Chinese and English: the WenQuanYi Micro Hei file by its
// Debian path, else whatever fontconfig matches for it. Empty when there is none.
class FontLocator {
public:
    static std::string findDefault();
};

}  // namespace qm
