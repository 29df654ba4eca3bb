// The one request format of the personal centre: name=value pairs in a fixed order,
// joined by "&", each value encoded as in an application/x-www-form-urlencoded form,
// posted over HTTPS to the service endpoint setting plus a path through the outbox,
// which keeps it until the server has taken it. Nothing waits for the reply.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace formpost {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Letters, digits and "*-._" stay, a blank becomes "+", every other byte "%XX", so
// UTF-8 text, "&", "=", "+" and line breaks reach the server as one value each.
std::string urlEncode(const std::string& value);
std::string body(const Pairs& pairs);
// Stores the post in the outbox and sends it (the certificate is verified against the
// CA-bundle setting). Returns at once, with the outbox's ticket for the request.
unsigned post(const std::string& path, const Pairs& pairs);

}  // namespace formpost
