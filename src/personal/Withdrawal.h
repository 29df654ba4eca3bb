// What a consent withdrawal deletes on this device: every waiting request that consent
// covered (the deletion requests stay), the learning record with every copy of it set
// aside as damaged, and the saved pictures of the parent's page. The child's tracings
// stay. A marker file is written before the work and removed after it, so a withdrawal
// cut short by a kill is finished at the next start, before anything is sent or logged.
#pragma once
#include <string>

namespace withdrawal {

std::string markerPath();
// Writes the marker; false (with one line) when it cannot be written.
bool begin();
// Deletes what the withdrawal covers, then the marker.
void finish();
// At launch: finishes a withdrawal an earlier run began; true when there was one.
bool finishIfCutShort();

}  // namespace withdrawal
