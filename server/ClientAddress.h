#pragma once

#include <set>
#include <string>

/// The address a post came from, for the rate gate and the log. A post that reaches us
/// through one of our own proxies (a load balancer named by --trust-proxy) carries its
/// sender in X-Forwarded-For; anyone else could write that header, so it is read only
/// from the trusted addresses, and only its last entry: the one our proxy added.
class ClientAddress {
public:
    explicit ClientAddress(std::set<std::string> trustedProxies = {}) : proxies(std::move(trustedProxies)) {}
    std::string Of(const std::string& peer, const std::string& forwardedFor) const;

private:
    std::set<std::string> proxies;
};
