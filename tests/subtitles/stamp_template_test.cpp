// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/stamp_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "tests/support/list_support.h"

namespace tembrix {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A record from its six words "yy mm dd hh mm ss", as a list line holds them.
RecordTexts Record(const std::string& words) { return testing::TextsOf("00000001 " + words); }

using Adjust = std::function<void(StampSettings&)>;

// Rows are filled in by position, so the field order matters. A row that needs its own separator
// but no adjustment must pass nullptr for adjust first.
struct Case {
  const char* what;
  const char* record;
  std::vector<std::string> lines;
  std::string expected;
  Adjust adjust = nullptr;
  std::string separator = "|";
};

void ExpectExpansions(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Each case starts from fresh default settings, so an adjustment cannot leak into the next
    // row.
    StampSettings settings;
    settings.template_lines = c.lines;
    // An empty std::function must not be called, as that throws std::bad_function_call. The
    // adjustment runs after the template lines are set and may overwrite them.
    if (c.adjust) c.adjust(settings);
    EXPECT_EQ(ExpandStampTemplate(Record(c.record), c.separator, settings), c.expected) << c.what;
  }
}

// The returned function outlives this call, so the year is captured by value; a reference would
// dangle. The helpers below do the same.
Adjust StartYear(int year) {
  return [year](StampSettings& s) { s.start_year = year; };
}
Adjust FirstDay(int first_day) {
  return [first_day](StampSettings& s) { s.first_day = first_day; };
}
Adjust AmSymbol(std::string am) {
  return [am](StampSettings& s) { s.am_symbol = am; };
}
// The whole list is replaced, so a row can also make it shorter than seven names.
Adjust WeekdayNames(std::vector<std::string> names) {
  return [names](StampSettings& s) { s.weekday_names = names; };
}
Adjust MonthNames(std::vector<std::string> names) {
  return [names](StampSettings& s) { s.month_names = names; };
}

// The last row tells the two kinds of placeholder apart: {HH}, {MM}, {SS}, {y}, {NN} and {DD} copy
// the record's text, so "9" is not padded to "09". {H} and {M} print the converted number, which
// is why "00" gives 0 in the second row's {h}.
TEST(ExpandStampTemplate, DefaultTemplateAndEveryPlaceholder) {
  ExpectExpansions({
      {"defaults", "03 06 15 10 15 58", StampSettings().template_lines, "10:15:58|2003.06.15"},
      {"spec'd mix",
       "03 06 15 00 05 09",
       {"{h}:{MM} {AM}", "{DW} {d} {n} {Y}"},
       "0:05 AM|Sunday 15 June 2003"},
      {"all 25 in order",
       "03 07 05 19 04 08",
       {"{H} {HH} {h} {hh} {M} {MM} {m} {mm} {S} {SS} {s} {ss} {AM} {PM} {Y} {y} {N} {NN} {n} "
        "{D} {DD} {d} {dd} {DW} {dw}"},
       "19 19 7 07 4 04 4 04 8 08 8 08 PM PM 2003 03 7 07 July 5 05 5 05 Saturday Saturday"},
      {"stored texts stay as stored",
       "3 7 5 9 4 8",
       {"{HH}.{MM}.{SS} {y}-{NN}-{DD} {H}:{M}"},
       "9.4.8 3-7-5 9:4"},
  });
}

// Hours above 12 lose 12, so 13 gives 1 and 23 gives 11, while midnight stays 0 and does not
// become 12. {AM} and {PM} are two names for one value: both give the symbol of the record's half
// of the day, and noon already counts as PM.
TEST(ExpandStampTemplate, TwelveHourClockAndHalfDaySymbol) {
  const std::vector<std::string> lines{"{h} {hh} {AM} {PM} {H}"};
  ExpectExpansions({
      {"midnight", "03 06 15 00 30 00", lines, "0 00 AM AM 0"},
      {"morning", "03 06 15 11 00 00", lines, "11 11 AM AM 11"},
      {"noon", "03 06 15 12 00 00", lines, "12 12 PM PM 12"},
      {"one pm", "03 06 15 13 00 00", lines, "1 01 PM PM 13"},
      {"last hour", "03 06 15 23 59 59", lines, "11 11 PM PM 23"},
      {"own symbols",
       "03 06 15 14 00 00",
       {"{AM}"},
       "下午",
       [](StampSettings& s) { s.pm_symbol = "下午"; }},
  });
}

// The window covers the start year and the 99 years after it. With start year 1950 the end year is
// 2049: the text "49" is within the limit "49" and takes the century "20", while "50" is past it
// and takes "19" from the start year.
TEST(ExpandStampTemplate, TwoDigitYearWindowComesFromCharactersOfTheYearTexts) {
  const std::vector<std::string> lines{"{Y} {y}"};
  ExpectExpansions({
      {"default 92", "92 01 01 00 00 00", lines, "2092 92"},
      {"default 93", "93 01 01 00 00 00", lines, "1993 93"},
      {"default 99", "99 01 01 00 00 00", lines, "1999 99"},
      {"default 00", "00 01 01 00 00 00", lines, "2000 00"},
      {"1950 window, 49", "49 01 01 00 00 00", lines, "2049 49", StartYear(1950)},
      {"1950 window, 50", "50 01 01 00 00 00", lines, "1950 50", StartYear(1950)},
      {"2000 window, 99", "99 01 01 00 00 00", lines, "2099 99", StartYear(2000)},
      // End year "10098": the limit is "09" and the centuries are "99" and "10".
      {"9999 window, 09", "09 01 01 00 00 00", lines, "1009 09", StartYear(9999)},
      {"9999 window, 10", "10 01 01 00 00 00", lines, "9910 10", StartYear(9999)},
      {"single-digit text", "7 01 01 00 00 00", lines, "2007 7"},
  });
}

// The name is looked up at month - 1. Months 0 and 13, or month 7 in a list of six names, have no
// entry, and {n} then gives the record's own text: "00" stays "00" although {N} prints 0.
TEST(ExpandStampTemplate, MonthNameFallsBackToTheStoredText) {
  const std::vector<std::string> lines{"{n}/{N}/{NN}"};
  ExpectExpansions({
      {"first", "03 01 01 00 00 00", lines, "January/1/01"},
      {"last", "03 12 01 00 00 00", lines, "December/12/12"},
      {"single digit", "03 7 01 00 00 00", lines, "July/7/7"},
      {"thirteen", "03 13 01 00 00 00", lines, "13/13/13"},
      {"zero", "03 00 01 00 00 00", lines, "00/0/00"},
      {"past a short list", "03 07 01 00 00 00", lines, "07/7/07",
       MonthNames({"1", "2", "3", "4", "5", "6"})},
      {"within a short list", "03 06 01 00 00 00", lines, "6/6/06",
       MonthNames({"1", "2", "3", "4", "5", "6"})},
      {"Chinese names stay UTF-8", "03 06 01 00 00 00", lines, "六月/6/06",
       MonthNames({"一月", "二月", "三月", "四月", "五月", "六月"})},
  });
}

// An impossible date or time empties the weekday and nothing else; the other placeholders still
// print the numbers they were given. The leap day rows cover the century rule: 2000 has a February
// 29, and 1900, reached with start year 1900, has none.
TEST(ExpandStampTemplate, WeekdayOnlyForAValidDateAndTime) {
  const std::vector<std::string> lines{"[{DW}|{dw}] {d}.{N}.{Y} {h}"};
  ExpectExpansions({
      {"sunday", "03 06 15 10 00 00", lines, "[Sunday|Sunday] 15.6.2003 10"},
      {"saturday", "03 06 21 10 00 00", lines, "[Saturday|Saturday] 21.6.2003 10"},
      {"leap day", "04 02 29 10 00 00", lines, "[Sunday|Sunday] 29.2.2004 10"},
      {"leap day of 2000", "00 02 29 10 00 00", lines, "[Tuesday|Tuesday] 29.2.2000 10"},
      {"february 30", "03 02 30 10 00 00", lines, "[|] 30.2.2003 10"},
      {"no leap day in 2003", "03 02 29 10 00 00", lines, "[|] 29.2.2003 10"},
      {"no leap day in 1900", "00 02 29 10 00 00", lines, "[|] 29.2.1900 10", StartYear(1900)},
      {"day 31 of a 30-day month", "03 06 31 10 00 00", lines, "[|] 31.6.2003 10"},
      {"all zeros", "00 00 00 00 00 00", {"{Y} {n} [{DW}] {h} {AM}"}, "2000 00 [] 0 AM"},
      // The test takes the 12-hour value: hour 25 passes as 13, hour 36 fails as 24.
      {"hour 25", "03 06 15 25 00 00", lines, "[Sunday|Sunday] 15.6.2003 13"},
      {"hour 36", "03 06 15 36 00 00", lines, "[|] 15.6.2003 24"},
      {"minute 60", "03 06 15 10 60 00", lines, "[|] 15.6.2003 10"},
      {"second 60", "03 06 15 10 00 60", lines, "[|] 15.6.2003 10"},
      {"negative hour", "03 06 15 -1 00 00", lines, "[|] 15.6.2003 -1"},
  });
}

// The expected names fit the index weekday - first_day, with Sunday as 0 and 7 added when the
// result is negative. Friday with Saturday first gives 5 - 6 + 7 = 6, the last name. Without a
// choice Saturday gives 6 + 1 = 7, which does not wrap round to 0 but falls past the list and
// gives an empty name.
TEST(ExpandStampTemplate, FirstDayChoiceShiftsTheWeekdayList) {
  const std::vector<std::string> lines{"{DW}"};
  ExpectExpansions({
      {"monday first, monday", "03 06 16 10 00 00", lines, "Sunday", FirstDay(1)},
      {"monday first, sunday", "03 06 15 10 00 00", lines, "Saturday", FirstDay(1)},
      {"saturday first, saturday", "03 06 21 10 00 00", lines, "Sunday", FirstDay(6)},
      {"saturday first, friday", "03 06 20 10 00 00", lines, "Saturday", FirstDay(6)},
      {"list starting monday", "03 06 16 10 00 00", lines, "星期一",
       [](StampSettings& s) {
         // The list and the first day have to change together: with first_day 1 Monday gets index
         // 0, which is the first name of this list.
         s.weekday_names = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
         s.first_day = 1;
       }},
      {"short list", "03 06 21 10 00 00", lines, "", WeekdayNames({"Su", "Mo", "Tu"})},
      // No choice selected counts as index -1: every name moves one line down.
      {"no choice, sunday", "03 06 15 10 00 00", lines, "Monday", FirstDay(kNoListSelection)},
      {"no choice, saturday", "03 06 21 10 00 00", lines, "", FirstDay(kNoListSelection)},
  });
}

// Names match exactly, including case and spaces. In "{{D}}" just the inner braces belong to the
// placeholder, so the outer pair stays. The row with the NUL passes explicit lengths, 7 and 6,
// because a string built from the bare literal would end at the NUL.
TEST(ExpandStampTemplate, ReplacesEveryOccurrenceAndOnlyExactPlaceholders) {
  ExpectExpansions({
      {"repeated", "03 06 15 19 00 00", {"{HH}/{HH}/{hh}"}, "19/19/07"},
      {"adjacent", "03 06 15 19 05 00", {"{H}{H}{M}"}, "19195"},
      {"unknown and mixed case",
       "03 06 15 19 00 00",
       {"{Hh} {X} { H} {h }{hH}"},
       "{Hh} {X} { H} {h }{hH}"},
      {"nested braces", "03 06 15 19 00 00", {"{{D}}"}, "{15}"},
      {"lowercase y vs Y", "03 06 15 19 00 00", {"{y}{Y}"}, "032003"},
      {"no placeholders", "03 06 15 19 00 00", {"plain text"}, "plain text"},
      {"NUL after a name",
       "03 06 15 19 00 00",
       {std::string("{H\0}{D}", 7)},
       std::string("{H\0}15", 6)},
  });
}

// After each line is appended, the replacements run again over the whole text so far, not over the
// new line alone. That is why a value inserted on one line can still change when a later line is
// added, and why the last line gets no second chance. The month name {D} needs no second pass,
// since {D} follows {n} in the order.
TEST(ExpandStampTemplate, ValuesHoldingPlaceholdersAreReplacedAgainByLaterPasses) {
  ExpectExpansions({
      // {Y} comes after {AM} in the order, so the same pass replaces it.
      {"AM symbol {Y}", "03 06 15 10 00 00", {"{AM}"}, "2003", AmSymbol("{Y}")},
      // {H} comes before {AM}: it stays on the last line...
      {"AM symbol {H}, one line", "03 06 15 10 00 00", {"{AM}"}, "{H}", AmSymbol("{H}")},
      // ...but the pass of the next line replaces it.
      {"AM symbol {H}, two lines",
       "03 06 15 10 00 00",
       {"{AM}", "{AM}"},
       "10|{H}",
       AmSymbol("{H}")},
      {"weekday {H} on the first line",
       "03 06 15 10 00 00",
       {"{DW}", "x"},
       "10|x",
       WeekdayNames({"{H}"})},
      {"weekday {H} on the last line",
       "03 06 15 10 00 00",
       {"x", "{DW}"},
       "x|{H}",
       WeekdayNames({"{H}"})},
      {"weekday {H} on the middle line",
       "03 06 15 10 00 00",
       {"a", "{DW}", "b"},
       "a|10|b",
       WeekdayNames({"{H}"})},
      // An inserted value is not searched again by its own replacement.
      {"AM symbol {AM}", "03 06 15 10 00 00", {"{AM}", "-"}, "{AM}|-", AmSymbol("{AM}")},
      {"month name {N}{n}",
       "03 06 15 10 00 00",
       {"{n}"},
       "{N}{n}",
       MonthNames({"", "", "", "", "", "{N}{n}"})},
      {"month name {D}",
       "03 06 15 10 00 00",
       {"{n}"},
       "15",
       MonthNames({"", "", "", "", "", "{D}"})},
  });
}

// The separator {Y} row, step by step: the first line and the separator give "{{Y}", the second
// line makes it "{{Y}{AM}}", the {AM} replacement turns that into "{{Y}Y}", and {Y} then gives
// "{2003Y}". The outer braces close around "2003Y", which is no placeholder, so they stay.
TEST(ExpandStampTemplate, ReplacementsJoiningTheTextAroundThemMakeNewPlaceholders) {
  ExpectExpansions({
      // "{" + "Y" + "}" is made by the {AM} pass, and {Y} comes later in the order.
      {"AM symbol Y in braces", "03 06 15 10 00 00", {"{{AM}}"}, "2003", AmSymbol("Y")},
      {"AM symbol W after {D", "03 06 15 10 00 00", {"{D{AM}}"}, "Sunday", AmSymbol("W")},
      // {H} comes earlier: it is made too late for this line, but the next line's pass
      // replaces it.
      {"AM symbol H in braces", "03 06 15 10 00 00", {"{{AM}}"}, "{H}", AmSymbol("H")},
      {"AM symbol H, two lines", "03 06 15 10 00 00", {"{{AM}}", "-"}, "10|-", AmSymbol("H")},
      // An empty weekday name (an impossible date) joins its neighbours.
      {"empty weekday", "03 02 30 10 00 00", {"{{DW}Y}", "x"}, "2003|x"},
      {"empty weekday, last line", "03 02 30 10 00 00", {"x", "{{dw}H}"}, "x|{H}"},
      {"empty weekday three after a brace", "03 02 30 10 00 00", {"{DW{dw}}", "x"}, "|x"},
      // Braces that are close but closed in between make nothing new.
      {"adjacent placeholders", "03 06 15 10 05 00", {"{H}{M}{h}{AM}"}, "10510Y", AmSymbol("Y")},
      {"brace before a placeholder", "03 06 15 10 00 00", {"{{H}"}, "{10"},
      // The separator is part of the text the next line's replacements run over.
      {"separator {Y}", "03 06 15 10 00 00", {"{", "{AM}}"}, "{2003Y}", AmSymbol("Y"), "{Y}"},
      {"separator {Y} before the last line",
       "03 06 15 10 00 00",
       {"a", "b"},
       "a2003b",
       nullptr,
       "{Y}"},
      // A placeholder may begin on one line or separator and end on the next.
      {"across a separator", "03 06 15 10 00 00", {"x{", "}y"}, "x10y", nullptr, "H"},
      {"across lines", "03 06 15 10 00 00", {"{H", "}"}, "10", nullptr, ""},
  });
}

// The replacement rule written the plain way: each line appended, then all 25
// placeholders replaced in order over the whole result, each replace-all left to right
// without searching what it inserted.
std::string ExpandByTheRule(const std::vector<std::string>& lines, std::string_view separator,
                            const std::vector<std::pair<std::string, std::string>>& values) {
  std::string result;
  for (size_t i = 0; i < lines.size(); ++i) {
    result += lines[i];
    // The order of the pairs decides the result: a value that holds an earlier placeholder keeps
    // it until the next line's round, while a later one is replaced in this round.
    for (const auto& [placeholder, value] : values) {
      std::string replaced;
      size_t rest = 0;
      // The search moves along the old text and jumps past each match, while values go into a
      // separate string. So an inserted value is not searched by its own replacement, and a value
      // holding its own placeholder cannot loop forever.
      for (size_t at; (at = result.find(placeholder, rest)) != std::string::npos;
           rest = at + placeholder.size()) {
        replaced += result.substr(rest, at - rest) + value;
      }
      // The tail after the last match is added here. Without a match rest is still 0 and the text
      // comes back unchanged.
      result = replaced + result.substr(rest);
    }
    // The separator is added after this line's replacements, so the next line's round is the first
    // to see it. With the lines "a" and "b" and the separator "{Y}" this gives "a2003b".
    if (i + 1 < lines.size()) result += separator;
  }
  return result;
}

// The expansion is checked against the plain rule above, which is slow but easy to verify by
// reading. If the replacement rule is changed on purpose, both have to change.
TEST(ExpandStampTemplate, AgreesWithTheRuleOnRandomTemplatesAndNames) {
  // Pieces likely to meet: placeholders, lone braces, letters that name placeholders.
  const std::vector<std::string> placeholders = {
      "{H}",  "{HH}", "{h}",  "{hh}", "{M}",  "{MM}", "{m}", "{mm}", "{S}",
      "{SS}", "{s}",  "{ss}", "{AM}", "{PM}", "{Y}",  "{y}", "{N}",  "{NN}",
      "{n}",  "{D}",  "{DD}", "{d}",  "{dd}", "{DW}", "{dw}"};
  std::vector<std::string> pieces = placeholders;
  for (const char* extra : {"{", "}", "x", "H", "Y", "D", "W", "h", "DW", "{{", "}}"})
    pieces.push_back(extra);
  // Halves such as "{H" and "H}" can complete a placeholder with the text beside them, and the
  // empty name lets its two neighbours meet.
  const std::vector<std::string> names = {"", "Y", "{", "}", "{Y}", "H}", "{H", "w", "AM", "{AM}"};
  const std::vector<std::string> separators = {"|", "\r\n", "", "{", "}", "H}", "{Y}"};
  // The fixed seed makes a failing round come back on the next run of the same build. Another
  // standard library may draw other templates, since std::uniform_int_distribution is not
  // specified to the last bit.
  std::mt19937 random(20030615);
  const auto pick = [&](const std::vector<std::string>& from) {
    // The list must not be empty, or size() - 1 would wrap round to a huge upper bound.
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  for (int round = 0; round < 5000; ++round) {
    StampSettings settings;
    // Zero to three lines, so a template without lines is drawn as well, and each line gets zero
    // to five pieces.
    settings.template_lines.assign(random() % 4, "");
    for (auto& line : settings.template_lines) {
      for (int n = random() % 6; n > 0; --n) line += pick(pieces);
    }
    // The hour is 19 in both records, so this symbol must not show up in the result; the expected
    // texts use the PM symbol for {AM} and {PM} alike.
    settings.am_symbol = pick(names);
    settings.pm_symbol = pick(names);
    // Index 1 is February, the month of both records, and index 0 below is Sunday, the weekday of
    // the valid one. Other records would need other indexes here.
    settings.month_names[1] = pick(names);
    settings.weekday_names[0] = pick(names);
    const std::string separator = pick(separators);
    // 2003-02-16 19:04:08 is a Sunday; 2003-02-30 has no weekday.
    const bool valid = random() % 2;
    const std::string weekday = valid ? settings.weekday_names[0] : "";
    // The texts stand in the same order as the placeholders above and are paired with them by
    // index, so an entry added, removed or moved in one list must be matched in the other. For
    // hour 19, {H} and {HH} give "19", {h} gives "7" and {hh} gives "07".
    const std::vector<std::string> texts = {"19",
                                            "19",
                                            "7",
                                            "07",
                                            "4",
                                            "04",
                                            "4",
                                            "04",
                                            "8",
                                            "08",
                                            "8",
                                            "08",
                                            settings.pm_symbol,
                                            settings.pm_symbol,
                                            "2003",
                                            "03",
                                            "2",
                                            "02",
                                            settings.month_names[1],
                                            valid ? "16" : "30",
                                            valid ? "16" : "30",
                                            valid ? "16" : "30",
                                            valid ? "16" : "30",
                                            weekday,
                                            weekday};
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t p = 0; p < placeholders.size(); ++p) values.emplace_back(placeholders[p], texts[p]);

    const auto record = Record(valid ? "03 02 16 19 04 08" : "03 02 30 19 04 08");
    // ASSERT stops at the first difference, which keeps one fault from printing thousands of
    // rounds. The message carries the drawn values needed to rebuild the case by hand.
    ASSERT_EQ(ExpandStampTemplate(record, separator, settings),
              ExpandByTheRule(settings.template_lines, separator, values))
        << "round " << round << ", separator " << separator << ", pm " << settings.pm_symbol
        << ", month " << settings.month_names[1] << ", weekday " << weekday << ", lines "
        << ::testing::PrintToString(settings.template_lines);
  }
}

// Names and symbols that hold their own placeholder double the text with every line:
// 24 lines used to mean gigabytes and no end. The text now stops at a set length, with
// an error that names what holds the placeholder.
TEST(ExpandStampTemplate, TextThatOutgrowsTheLimitNamesTheSymbolHoldingAPlaceholder) {
  const std::string grows = "The subtitle text grows past 65536 bytes: ";
  const std::string again =
      " holds a placeholder, which is replaced again with every template line";
  // The AM symbol row shows the growth. Before noon {PM} gives the AM symbol too, so the first
  // line leaves 4 copies of {AM}: 2 from {AM} and 2 from {PM}. The second line makes (4 + 1) * 2 +
  // 2 = 12 of them, the third 28.
  const struct {
    const char* what;
    Adjust adjust;
    // Names are counted from 1 in the message, so month_names[5] is "month name 6". The last two
    // rows hold no placeholder in a name or symbol, so they expect the general advice instead of a
    // culprit.
    std::string message;
    const char* record = "03 06 15 10 00 00";  // a Sunday in June, before noon
  } cases[] = {
      {"AM symbol", [](StampSettings& s) { s.am_symbol = "{AM}{AM}"; },
       grows + "the AM symbol '{AM}{AM}'" + again},
      {"PM symbol", [](StampSettings& s) { s.pm_symbol = "{PM}{AM}"; },
       grows + "the PM symbol '{PM}{AM}'" + again, "03 06 15 22 00 00"},
      {"month name", [](StampSettings& s) { s.month_names[5] = "{n}{n}"; },
       grows + "month name 6 '{n}{n}'" + again},
      {"weekday name", [](StampSettings& s) { s.weekday_names[0] = "x{dw}{DW}"; },
       grows + "weekday name 1 'x{dw}{DW}'" + again},
      {"long template", [](StampSettings& s) { s.template_lines = {std::string(70000, 'x')}; },
       "The subtitle text grows past 65536 bytes; shorten the template, the names or the symbols"},
      {"long names", [](StampSettings& s) { s.month_names[5] = std::string(40000, 'x'); },
       "The subtitle text grows past 65536 bytes; shorten the template, the names or the symbols"},
  };
  for (const auto& c : cases) {
    StampSettings settings;
    // The lines are set before the adjustment, so that the long template row can put its single
    // line in their place.
    settings.template_lines.assign(24, "{AM}{PM}{n}{DW}");
    c.adjust(settings);
    EXPECT_THAT([&] { ExpandStampTemplate(Record(c.record), "|", settings); },
                ThrowsMessage<Error>(StrEq(c.message)))
        << c.what;
  }
  // Just under the limit still expands.
  StampSettings settings;
  // The template is one byte longer than the limit, but {H} shrinks from three bytes to the two of
  // "10", so the result is exactly at the limit. This shows that the limit itself is still allowed
  // and that the finished text is what counts.
  settings.template_lines = {std::string(kMaxStampTextBytes - 2, 'x') + "{H}"};
  EXPECT_EQ(ExpandStampTemplate(Record("03 06 15 10 00 00"), "|", settings).size(),
            kMaxStampTextBytes);
}

// A template of n lines gets n - 1 separators, even when the lines are empty: two empty lines give
// a single "|".
TEST(ExpandStampTemplate, SeparatorOnlyBetweenLines) {
  ExpectExpansions({
      {"no lines", "03 06 15 10 00 00", {}, ""},
      {"one line", "03 06 15 10 00 00", {"{H}"}, "10"},
      {"three lines", "03 06 15 10 00 00", {"{H}", "b", "{D}"}, "10\r\nb\r\n15", nullptr, "\r\n"},
      {"empty lines", "03 06 15 10 00 00", {"", ""}, "|"},
      {"empty separator", "03 06 15 10 00 00", {"a", "b"}, "ab", nullptr, ""},
  });
}

// The first rows hold several bad words, and each row repairs the one named before it, so the next
// in the order comes to light. The order is not that of the record, where the year stands first
// but is converted last. The short line lacks its sixth word, which reads as an empty text.
TEST(ExpandStampTemplate, NamesTheFirstBadTextInConversionOrder) {
  struct ErrorCase {
    const char* record;
    std::string message;
    Adjust adjust = nullptr;
  } const cases[] = {
      // Order: hour, minute, second, month, day, year.
      {"yy mo dd hh mi ss", "'hh' is not a valid integer value"},
      {"yy mo dd 10 mi ss", "'mi' is not a valid integer value"},
      {"yy mo dd 10 00 ss", "'ss' is not a valid integer value"},
      {"yy mo dd 10 00 00", "'mo' is not a valid integer value"},
      {"yy 06 dd 10 00 00", "'dd' is not a valid integer value"},
      {"yy 06 15 10 00 00", "'yy' is not a valid integer value"},
      {"03 06 15 10 00", "'' is not a valid integer value"},  // a short line
      // A GB18030 word (時 is 95 72) is quoted in UTF-8.
      {"03 06 15 10 00 \x95\x72", "'時' is not a valid integer value"},
      // Start year 0: end year "99" has no characters 3 and 4.
      {"03 06 15 10 00 00", "'' is not a valid integer value", StartYear(0)},
  };
  for (const auto& c : cases) {
    StampSettings settings;
    if (c.adjust) c.adjust(settings);
    // The default template is enough here: the year is refused in the sixth row although that
    // template does not hold {y}.
    EXPECT_THAT([&] { ExpandStampTemplate(Record(c.record), "|", settings); },
                ThrowsMessage<ConversionError>(StrEq(c.message)))
        << c.record;
  }
}

// The text of the warning follows the number of findings: one gives "it is shown", several give
// "they are shown". A placeholder that occurs on two lines, as {Q} does, is named once. An
// unclosed brace is quoted up to the end of its line, and a stray "}" is not reported.
TEST(TemplateWarning, NamesWhatLooksLikeAPlaceholderButIsNone) {
  const struct {
    std::vector<std::string> lines;
    // An empty text means that there is nothing to warn about.
    const char* warning;
  } rows[] = {
      {{"{HH}:{MM}:{SS}", "{Y}.{NN}.{DD}"}, ""},
      {{"{Q} {HH"},
       "the template holds unknown placeholder {Q}, unclosed brace in '{HH'; they "
       "are shown as written"},
      {{"{Q}", "{Q}{hh}"}, "the template holds unknown placeholder {Q}; it is shown as written"},
      {{"{}"}, "the template holds unknown placeholder {}; it is shown as written"},
      {{"{DWx} {dw}"}, "the template holds unknown placeholder {DWx}; it is shown as written"},
      {{"{hh"}, "the template holds unclosed brace in '{hh'; it is shown as written"},
      // A brace that another one follows before any "}" is text: "{{SS}}" shows {58}.
      {{"A{{SS}}B", "}{SS}{", "x}"},
       "the template holds unclosed brace in '{'; it is shown as written"},
      {{"{ {HH}"}, ""},
      // Control characters are named escaped, as a word of a file is.
      {{"{\x1B]0;x}"},
       "the template holds unknown placeholder {\\x1B]0;x}; it is shown as written"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(English(TemplateWarning(row.lines)), row.warning)
        << ::testing::PrintToString(row.lines);
  }
}

}  // namespace
}  // namespace tembrix
