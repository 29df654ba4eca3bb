// Time functions on the engine clock: whole seconds since the epoch, and the local
// date-time text "%d-%d-%d %d:%d" without zero padding.
#pragma once
#include <string>

class DateUtils {
public:
    static double getMillSecond();  // whole seconds, despite the name
    static std::string getTimeStringByMills(double t);
};
