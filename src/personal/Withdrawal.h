// What a consent withdrawal deletes on this device: every waiting request that consent
// covered (the deletion requests stay), the learning record with every copy of it set
// aside as damaged, and the saved pictures of the parent's page. The child's tracings
// stay. A marker file is written before the work and removed after it, so a withdrawal
// cut short by a kill is finished at the next start, before anything is sent or logged.
//
// The marker also says how far the withdrawal got: "begun" until its request to the
// service is stored in the outbox and the host activity was told, then "requested". A
// marker that says anything else (an empty one, as older versions wrote, or one cut short
// while being rewritten) counts as "begun": the request and the report are made again at
// the next start. A second withdrawal request reaches the service harmlessly; a missing
// one would leave the service holding a consent the app no longer has.
#pragma once
#include <string>

namespace withdrawal {

std::string markerPath();
// Writes the marker ("begun"); false (with one line) when it cannot be written.
bool begin();
// Queues the withdrawal's request for `userId` in the outbox; returns its ticket.
unsigned queueRequest(const std::string& userId);
// The request with `ticket` and the report to the host are out: the marker says so, unless
// the outbox could not keep a copy of the request (then the next start makes it again).
void requested(unsigned ticket);
// Deletes what the withdrawal covers, then the marker.
void finish();
// At launch: finishes a withdrawal an earlier run began; true when there was one. When
// the marker does not say "requested", the request is queued again for the stored user id
// and the host is told again before the deletion.
bool finishIfCutShort();

}  // namespace withdrawal
