// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The placeholder help that the help button of option pages 1 and 2 shows, one entry
// per line of the message.

#include <array>
#include <string_view>

namespace tembrix {

inline constexpr std::array<std::string_view, 22> kPlaceholderHelp = {
    " {H} - 24 小时",
    " {h} - 12 小时",
    "",
    " {M},{m} - 分钟",
    " {S},{s} - 秒钟",
    "",
    " {AM},{PM} - 根据列表中的 AM 或 PM ",
    "",
    " {Y} - 4位数字年份",
    " {y} - 2位数字年份",
    "",
    " {N} - 月",
    " {n} - 按列表中的月份字符串",
    "",
    " {D},{d} - 日",
    " {DW},{dw} - 星期",
    "",
    " {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - 加零位",
    " {H}, {h}, {M}, {m}, {S}, {s} - 不加零位",
    "",
    " {NN}, {DD}, {dd} - 加零位",
    " {N}, {D}, {d} - 不加零位",
};

}  // namespace tembrix
