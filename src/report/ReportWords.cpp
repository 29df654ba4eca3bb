/*
 * Turns times and counts into phrases by filling patterns from the caller's lookup; lastPlayed
 * puts the finished text of date into its own pattern.
 */
#include "report/ReportWords.h"

#include <cstdio>
#include <ctime>

namespace ReportWords {

namespace {
std::string filled(std::string pattern, const std::string& name, const std::string& value) {
    const std::string token = "{" + name + "}";
    // The search resumes behind the inserted value, so a value containing the token cannot loop
    // forever.
    for (size_t at = pattern.find(token); at != std::string::npos; at = pattern.find(token, at + value.size()))
        pattern.replace(at, token.size(), value);
    return pattern;
}
}  // namespace

std::string date(const Lookup& text, int64_t t) {
    std::time_t secs = std::time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_mon counts from 0, so January asks for "report_month_1".
    const std::string month = text("report_month_" + std::to_string(local.tm_mon + 1));
    return filled(filled(text("report_date"), "day", std::to_string(local.tm_mday)), "month", month);
}

std::string lastPlayed(const Lookup& text, int64_t t) {
    return filled(text("report_last_played"), "date", date(text, t));
}

std::string levelsThisWeek(const Lookup& text, int count) {
    const std::string pattern = text(count == 1 ? "report_level_week_one" : "report_level_week");
    char out[256];
    // The looked-up text is itself the format and must take exactly one int.
    std::snprintf(out, sizeof out, pattern.c_str(), count);
    return out;
}

}  // namespace ReportWords
