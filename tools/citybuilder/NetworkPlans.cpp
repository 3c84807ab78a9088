/*
 * Turns JSON text into a list of city layouts, each with its spots to keep reserved, and stops at
 * the first thing wrong with a message saying where. Read checks the document and each network's
 * own fields, then hands every junction to ReadJunction, which uses Lanes and ArmOf for values
 * keyed by compass letters. The helpers report only what is wrong; Read puts the network and
 * junction in front. Optional keys that are absent leave the layout's defaults alone. A network
 * joins the result only after its finished layout passes CityLayout::Fault.
 */
#include "NetworkPlans.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Only capital letters match; -1 marks anything else, so callers must test for it before using the
// result as an index.
int ArmOf(char letter) {
    switch (letter) {
        case 'N': return CityLayout::North;
        case 'E': return CityLayout::East;
        case 'S': return CityLayout::South;
        case 'W': return CityLayout::West;
        default: return -1;
    }
}

// Overwrites only the arms named in the object: {"N": 2} sets north and leaves the other three as
// the caller had them.
bool Lanes(const json& object, std::array<int, 4>& lanes, std::string& error) {
    if (!object.is_object()) {
        error = "lanes are an object of arm letters";
        return false;
    }
    for (const auto& [key, value] : object.items()) {
        const int arm = key.size() == 1 ? ArmOf(key[0]) : -1;
        if (arm < 0 || !value.is_number_integer()) {
            error = "lanes '" + key + "' are not an arm letter with a whole number";
            return false;
        }
        lanes[static_cast<std::size_t>(arm)] = value.get<int>();
    }
    return true;
}

bool ReadJunction(const json& j, CityLayout::Junction& junction, std::string& error) {
    if (!j.is_object() || !j.contains("at") || !j["at"].is_array() || j["at"].size() != 2 || !j["at"][0].is_number() ||
        !j["at"][1].is_number()) {
        error = "a junction needs \"at\": [x, z]";
        return false;
    }
    // Rejecting unknown keys turns a misspelt optional key into an error instead of a silently
    // kept default.
    for (const auto& [key, value] : j.items()) {
        if (key != "at" && key != "arms" && key != "source" && key != "in" && key != "out" && key != "ring") {
            error = "unknown key '" + key + "'";
            return false;
        }
        (void)value;
    }
    // The pair lies on the ground plane, so its second number becomes z: [40, -20] gives {40, 0,
    // -20}.
    junction.centre = {j["at"][0].get<float>(), 0, j["at"][1].get<float>()};
    if (j.contains("arms")) {
        if (!j["arms"].is_string()) {
            error = "\"arms\" is a string of arm letters";
            return false;
        }
        // The string replaces the default set, so it is cleared first: "NE" leaves just north and
        // east, and a repeated letter changes nothing.
        junction.arms = {false, false, false, false};
        for (char c : j["arms"].get<std::string>()) {
            const int arm = ArmOf(c);
            if (arm < 0) {
                error = std::string("'") + c + "' is not an arm (N, E, S, W)";
                return false;
            }
            junction.arms[static_cast<std::size_t>(arm)] = true;
        }
    }
    if (j.contains("source")) {
        // The type is tested first because get throws on a value that is not a string.
        const int arm = j["source"].is_string() && j["source"].get<std::string>().size() == 1
                            ? ArmOf(j["source"].get<std::string>()[0])
                            : -1;
        if (arm < 0) {
            error = "\"source\" is one arm letter";
            return false;
        }
        junction.source = arm;
    }
    if (j.contains("in") && !Lanes(j["in"], junction.lanesIn, error)) return false;
    if (j.contains("out") && !Lanes(j["out"], junction.lanesOut, error)) return false;
    if (j.contains("ring")) {
        if (!j["ring"].is_number() || j["ring"].get<float>() < 8) {
            error = "\"ring\" is a radius of 8 or more";
            return false;
        }
        junction.ringRadius = j["ring"].get<float>();
    }
    return true;
}

}  // namespace

bool NetworkPlans::Read(const std::string& text, std::vector<Plan>& plans, std::string& error) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test catches.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("networks") || !doc["networks"].is_array()) {
        error = "expected an object with a \"networks\" array";
        return false;
    }
    // Text rejected above leaves the caller's list untouched. A failure from here on leaves the
    // networks accepted so far in it, so go by the return value.
    plans.clear();
    for (std::size_t n = 0; n < doc["networks"].size(); ++n) {
        const json& network = doc["networks"][n];
        Plan plan;
        const std::string at = "network " + std::to_string(n);
        if (!network.is_object() || !network.contains("name") || !network["name"].is_string() ||
            !network.contains("style") || !network["style"].is_string() || !network.contains("junctions") ||
            !network["junctions"].is_array()) {
            error = at + ": needs \"name\", \"style\" and \"junctions\"";
            return false;
        }
        plan.layout.name = network["name"].get<std::string>();
        plan.layout.style = network["style"].get<std::string>();
        const std::string named = at + " (" + plan.layout.name + ")";
        if (plan.layout.style != "City" && plan.layout.style != "Suburb" && plan.layout.style != "Industrial") {
            error = named + ": the style is City, Suburb or Industrial";
            return false;
        }
        // Compares with the networks already accepted, so the later of two equal names is the one
        // reported.
        for (const Plan& earlier : plans)
            if (earlier.layout.name == plan.layout.name) {
                error = named + ": the name is taken";
                return false;
            }
        if (network.contains("rail")) {
            if (!network["rail"].is_number()) {
                error = named + ": \"rail\" is the z of the rail line";
                return false;
            }
            // A separate flag is needed because 0 is a valid position for the line.
            plan.layout.hasRail = true;
            plan.layout.railZ = network["rail"].get<float>();
        }
        if (network.contains("reserved")) {
            for (const json& spot : network["reserved"]) {
                if (!spot.is_array() || spot.size() != 3 || !spot[0].is_number() || !spot[1].is_number() ||
                    !spot[2].is_number()) {
                    error = named + ": a reserved spot is [x, z, radius]";
                    return false;
                }
                plan.reserved.push_back({{spot[0].get<float>(), 0, spot[1].get<float>()}, spot[2].get<float>()});
            }
        }
        for (std::size_t k = 0; k < network["junctions"].size(); ++k) {
            CityLayout::Junction junction;
            if (!ReadJunction(network["junctions"][k], junction, error)) {
                // Wraps the helper's message, giving for example "network 0 (Harbour) junction 2:
                // unknown key 'x'". Both indexes count from 0.
                error = named + " junction " + std::to_string(k) + ": " + error;
                return false;
            }
            plan.layout.junctions.push_back(junction);
        }
        if (plan.layout.junctions.empty()) {
            error = named + ": no junctions";
            return false;
        }
        // Runs once all junctions are in, since it judges the layout as a whole. An empty string
        // means it passed.
        if (const std::string fault = plan.layout.Fault(); !fault.empty()) {
            error = fault;
            return false;
        }
        plans.push_back(std::move(plan));
    }
    return true;
}
