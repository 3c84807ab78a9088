/*
 * Picks the address a post is counted under: the peer itself, unless the peer is a listed proxy
 * and the forwarded header ends in something shaped like an address. The other cases fall back to
 * the peer.
 */
#include "ClientAddress.h"

#include <algorithm>

namespace {

/// An IPv4 or IPv6 address as text; nothing else may name a rate bucket.
bool LooksLikeAddress(const std::string& text) {
    if (text.empty() || text.size() > 45) return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.' || c == ':';
    });
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string ClientAddress::Of(const std::string& peer, const std::string& forwardedFor) const {
    if (forwardedFor.empty() || !proxies.count(peer)) return peer;
    const auto comma = forwardedFor.rfind(',');
    // From "first, second" this takes " second" and trims it; without a comma the whole header is
    // the entry.
    const std::string last = Trimmed(comma == std::string::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    return LooksLikeAddress(last) ? last : peer;
}
