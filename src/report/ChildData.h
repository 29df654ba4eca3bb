// Removing a child: that child's progress, writing records with their pictures and
// activity log are deleted, and nothing of the device or of another child. A later
// child's files are one numbered folder; the first child's sit among the device's in the
// data folder, so they are picked out by name and key.
#pragma once

namespace ChildData {
// Deletes the child's data and forgets its profile. Returns the files that could not be
// deleted (the profile is forgotten only when none is left); -1 for no such child.
int remove(int folder);
}  // namespace ChildData
