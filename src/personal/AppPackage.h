// The app's package identifier, sent with every form and shown in the collected-information
// list. A value of its own, so the screens that need it include no other screen.
#pragma once

inline constexpr const char* kAppPackage = "com.vantor.plmtly";
