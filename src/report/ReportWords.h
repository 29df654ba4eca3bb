// The parent's page in words: a day as a parent writes it ("3 January", "1月3日") and counts
// with their plural. Every word comes from the text table, so each language orders and
// inflects its own.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace ReportWords {

// The text of a key of the text table.
using Lookup = std::function<std::string(const std::string& key)>;

// The local day of `t` (seconds): "report_date" with {day} and {month} filled in, the
// month named by "report_month_1" to "report_month_12".
std::string date(const Lookup& text, int64_t t);
// "report_last_played" with {date} filled in.
std::string lastPlayed(const Lookup& text, int64_t t);
// "report_level_week_one" for one level, "report_level_week" for any other count.
std::string levelsThisWeek(const Lookup& text, int count);

}  // namespace ReportWords
