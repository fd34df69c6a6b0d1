// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The placeholders of a subtitle template and the replace-all that fills them in.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tembrix {

// The placeholders in the order in which they are replaced. Matching is exact and
// case-sensitive.
inline constexpr size_t kPlaceholderCount = 25;
inline constexpr std::array<std::string_view, kPlaceholderCount> kPlaceholders = {
    "{H}",  "{HH}", "{h}",  "{hh}", "{M}",  "{MM}", "{m}",  "{mm}", "{S}",
    "{SS}", "{s}",  "{ss}", "{AM}", "{PM}", "{Y}",  "{y}",  "{N}",  "{NN}",
    "{n}",  "{D}",  "{DD}", "{d}",  "{dd}", "{DW}", "{dw}",
};

// Replaces every occurrence of `pattern` in `text` by `value`, left to right, without
// overlap; the inserted values are not searched again. `scratch` is reused storage.
// Returns false, and leaves `text` as it was, when the result would be longer than
// `max_size` bytes.
bool ReplaceAll(std::string& text, std::string_view pattern, std::string_view value,
                std::string& scratch, size_t max_size);

}  // namespace tembrix
