#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

/// Refuses posts that come too often from one address: a bucket of `burst` posts per
/// address, refilled at `perSecond`. Safe to call from several threads.
class PostGate {
public:
    using Clock = std::chrono::steady_clock;

    PostGate(double perSecond, double burst) : rate(perSecond), capacity(burst) {}
    /// Takes one post from the address's bucket; false when it is empty.
    bool Admit(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last{};
    };
    double rate;
    double capacity;
    std::mutex lock;
    std::unordered_map<std::string, Bucket> buckets;
};
