/*
 * Limits posts with one token bucket per address, refilled from the time elapsed whenever that
 * address posts again.
 */
#include "PostGate.h"

#include <algorithm>

bool PostGate::Admit(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> hold(lock);
    // Buckets that have refilled say nothing: forget them, so the map stays small.
    if (buckets.size() > 100000)
        for (auto it = buckets.begin(); it != buckets.end();)
            it = std::chrono::duration<double>(now - it->second.last).count() * rate >= capacity ? buckets.erase(it)
                                                                                                 : std::next(it);
    // A new address starts with a full bucket, so its first burst passes at once.
    auto [it, added] = buckets.try_emplace(address, Bucket{capacity, now});
    Bucket& bucket = it->second;
    if (!added)
        bucket.tokens = std::min(capacity, bucket.tokens + std::chrono::duration<double>(now - bucket.last).count() * rate);
    // Refused posts move the time too, but keep their refill: at 2 per second, an empty bucket
    // holds 0.5 after 250 ms and 1 after 500 ms.
    bucket.last = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}
