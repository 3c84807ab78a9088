/*
 * Turns analytics events into JSON text and back, and makes the random ids they carry. ParseBatch
 * puts a request body through size and nesting checks, parses it, then hands each list element to
 * FromJson, which checks it field by field. The first failed check writes its reason to `error`
 * and ends the work. A batch is therefore taken whole, or refused with `events` left empty.
 */
#include "platform/services/AnalyticsEvent.h"

#include <algorithm>
#include <random>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Both bounds are inclusive, so a `min` of 0 lets an empty text through, as parameter values may
// be.
bool AllOf(const std::string& text, std::size_t min, std::size_t max, bool (*allowed)(char)) {
    if (text.size() < min || text.size() > max) return false;
    for (char c : text)
        if (!allowed(c)) return false;
    return true;
}

bool Hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool NameChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
bool ValueChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '+' || c == '-';
}

/// Deepest nesting of arrays and objects, counted without parsing (strings skipped),
/// so a hostile body is refused before the parser builds anything from it.
int Depth(std::string_view text) {
    // The deepest valid batch, {"events":[{"params":{}}]}, opens {, [, {, { and gives 4, which is
    // exactly `maxDepth`; an array as a parameter value would give 5.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so the quote in \" does not end the string and
            // brackets after it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool Text(const nlohmann::json& json, const char* key, std::string& out) {
    const auto it = json.find(key);
    // The type is checked first because get throws on a value of another type.
    if (it == json.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool Integer(const nlohmann::json& json, const char* key, std::int64_t& out) {
    const auto it = json.find(key);
    // A number written as 1.0 is a float and fails here. An unsigned value above the int64 range
    // turns negative in the conversion, and the lower bounds in FromJson then refuse it.
    if (it == json.end() || !it->is_number_integer()) return false;
    out = it->get<std::int64_t>();
    return true;
}

}  // namespace

std::string AnalyticsEvent::ToJson() const {
    // Starts as an object, so an event without parameters writes {} and not null, which FromJson
    // would refuse. A repeated parameter name keeps its last value.
    nlohmann::json p = nlohmann::json::object();
    for (const auto& parameter : params) p[parameter.name] = parameter.value;
    const nlohmann::json json = {{"install", install}, {"session", session}, {"seq", seq}, {"time", time},
                                 {"build", build},     {"name", name},       {"params", std::move(p)}};
    // With the default handler, dump would throw on text that is not UTF-8.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AnalyticsEvent::FromJson(const nlohmann::json& json, AnalyticsEvent& event, std::string& error) {
    error.clear();
    // Exactly seven keys are allowed and all seven are looked up by name, so an unknown field is
    // refused too: it would have to take the place of a required one.
    if (!json.is_object()) error = "not an object";
    else if (json.size() != 7) error = "wrong fields";
    else if (!Text(json, "install", event.install) || !AllOf(event.install, 32, 32, Hex)) error = "bad install";
    else if (!Text(json, "session", event.session) || !AllOf(event.session, 32, 32, Hex)) error = "bad session";
    else if (!Integer(json, "seq", event.seq) || event.seq < 1) error = "bad seq";
    else if (!Integer(json, "time", event.time) || event.time < 0) error = "bad time";
    else if (!Text(json, "build", event.build) || !AllOf(event.build, 1, 32, ValueChar)) error = "bad build";
    else if (!Text(json, "name", event.name) || !AllOf(event.name, 1, 32, NameChar)) error = "bad name";
    // After a refusal `event` may hold the fields read so far; ParseBatch throws it away.
    if (!error.empty()) return false;
    const auto params = json.find("params");
    if (params == json.end() || !params->is_object() || params->size() > maxParams) {
        error = "bad params";
        return false;
    }
    event.params.clear();
    for (const auto& [key, value] : params->items()) {
        if (!AllOf(key, 1, 32, NameChar) || !value.is_string() || !AllOf(value.get<std::string>(), 0, 64, ValueChar)) {
            error = "bad param";
            return false;
        }
        event.params.push_back({key, value.get<std::string>()});
    }
    return true;
}

bool AnalyticsEvent::ParseBatch(std::string_view body, std::vector<AnalyticsEvent>& events, std::string& error) {
    events.clear();
    if (body.size() > maxBodyBytes) {
        error = "body too large";
        return false;
    }
    if (Depth(body) > maxDepth) {
        error = "nested too deep";
        return false;
    }
    // The `false` turns exceptions off; malformed text comes back as a discarded value instead.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        error = "not JSON";
        return false;
    }
    // A root of the wrong shape gets the same end iterator as a missing key, so one test below
    // covers both.
    const auto list = json.is_object() && json.size() == 1 ? json.find("events") : json.end();
    if (list == json.end() || !list->is_array()) {
        error = "no events list";
        return false;
    }
    if (list->empty() || list->size() > maxBatchEvents) {
        error = "batch of " + std::to_string(list->size()) + " events";
        return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        AnalyticsEvent event;
        if (!FromJson((*list)[i], event, error)) {
            // The index counts from 0: a bad third event reads "event 2: bad seq".
            error = "event " + std::to_string(i) + ": " + error;
            events.clear();
            return false;
        }
        events.push_back(std::move(event));
    }
    return true;
}

std::string AnalyticsEvent::NewId() {
    std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    // Four 32-bit words of eight hex digits make the 32 that FromJson demands. Each word is
    // written lowest digit first, so 0x1234abcd becomes "dcba4321".
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = device();
        for (int j = 0; j < 8; ++j, word >>= 4) id += digits[word & 15];
    }
    return id;
}

}  // namespace platform
