#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD so bad text still shows something.
std::vector<char32_t> decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t cp);
// Number of code points, as a character limit counts them.
std::size_t utf8Length(std::string_view text);
// The first `count` code points of the text.
std::string utf8Prefix(std::string_view text, std::size_t count);

}  // namespace engine
