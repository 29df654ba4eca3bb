// The pictures the parent's page saves, "parent_report_<n>.png" in the writable folder:
// their names and their removal live apart from the page so that the withdrawal can
// delete them without knowing the screen.
#pragma once
#include <string>

namespace ReportPictures {
std::string name(int n);
// Deletes every picture the page saved; returns how many could not be deleted.
int removeAll();
}  // namespace ReportPictures
