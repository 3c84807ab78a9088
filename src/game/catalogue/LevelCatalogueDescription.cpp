/*
 * Reads a catalogue description from JSON and checks it on the way. Load reads the file into
 * memory and hands it to Parse, which takes the top-level keys, then the environments, then the
 * levels; a level's indices are checked against the lists read before it, so this order matters.
 * The KeyReader objects of one parse share an error string: the first fault fills it and turns
 * later reads into no-ops, so Parse can read a run of keys and test the string once. After a
 * failure the output may hold the entries read so far, so use it only when the result is true.
 */
#include "game/catalogue/LevelCatalogueDescription.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"

namespace {

using Json = nlohmann::json;

/// `text` as a canonical path of a .json file inside the content folder.
bool ContentJsonPath(const std::string& text, std::string& out, std::string& why) {
    std::string normal;
    if (!platform::AssetDatabase::NormalisePath(text, normal) || normal.empty()) {
        why = "must be a path inside the content folder, not '" + text + "'";
        return false;
    }
    // The length is tested first, because size() - 5 would wrap around for a shorter name such as
    // 'a.js'. The comparison is case-sensitive, so 'A.JSON' is refused.
    if (normal.size() < 5 || normal.compare(normal.size() - 5, 5, ".json") != 0) {
        why = "must name a .json file, not '" + text + "'";
        return false;
    }
    out = normal;
    return true;
}

/// Reads the keys of one JSON object; the first fault is kept, later reads are skipped.
class KeyReader {
public:
    // The object and the error string are references and must outlive the reader. If the string
    // already holds a fault, this reader skips its reads from the start.
    KeyReader(const Json& theObject, std::string theWhere, std::string& theError)
        : object(theObject), where(std::move(theWhere)), error(theError) {}

    bool ok() const { return error.empty(); }
    // Null means an earlier fault or an absent key, and only an absent required key is reported. A
    // key whose value is JSON null counts as present and then fails the type check of the caller.
    const Json* Find(const char* key, bool required) {
        if (!ok()) return nullptr;
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    void Fail(const std::string& key, const std::string& what) {
        if (ok()) error = where + "'" + key + "' " + what;
    }

    // When an optional key is absent, `out` keeps its value, so callers can put a default there
    // first.
    void String(const char* key, std::string& out, bool required = true) {
        const Json* v = Find(key, required);
        if (!v) return;
        if (!v->is_string()) return Fail(key, "must be a string");
        out = v->get<std::string>();
    }
    /// A content path: relative, inside the content folder, a .json file.
    void Path(const char* key, std::string& out, bool required = true) {
        std::string text;
        String(key, text, required);
        // For an optional path, an absent key and an empty string both leave `out` alone. A
        // required path given as an empty string goes on and is refused by ContentJsonPath.
        if (!ok() || (text.empty() && !required)) return;
        std::string why;
        if (!ContentJsonPath(text, out, why)) Fail(key, why);
    }
    void Int(const char* key, std::int32_t& out, long long min, long long max) {
        long long value = 0;
        if (!Integer(key, value)) return;
        // Compared as long long before narrowing, so 3000000000 is reported instead of wrapping.
        // Callers must pass bounds that fit 32 bits.
        if (value < min || value > max)
            return Fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                                 std::to_string(value));
        out = static_cast<std::int32_t>(value);
    }
    void Seed(const char* key, std::uint64_t& out) {
        const Json* v = Find(key, true);
        if (!v) return;
        // The parser stores whole numbers of 0 or more as unsigned, so -1 and 1.0 are refused
        // while the full 64-bit range is accepted.
        if (!v->is_number_unsigned()) return Fail(key, "must be a whole number of 0 or more");
        out = v->get<std::uint64_t>();
    }
    /// A finite number with min < value (or min <= value when `minIncluded`) and value < max.
    void Float(const char* key, float& out, double min, bool minIncluded, double max) {
        const Json* v = Find(key, true);
        if (!v) return;
        if (!v->is_number()) return Fail(key, "must be a number");
        const double value = v->get<double>();
        const bool above = minIncluded ? value >= min : value > min;
        // With min 0 excluded and max 180, as for the camera's fov, 60 passes while 0 and 180 are
        // refused.
        if (!std::isfinite(value) || !above || value >= max) {
            std::ostringstream range;
            range << (minIncluded ? "at least " : "above ") << min;
            // The largest double is how callers say there is no upper limit, so the message leaves
            // it out.
            if (max < std::numeric_limits<double>::max()) range << " and below " << max;
            return Fail(key, "must be " + range.str());
        }
        out = static_cast<float>(value);
    }
    void Vec3(const char* key, glm::vec3& out) {
        const Json* v = Find(key, true);
        if (!v) return;
        if (!v->is_array() || v->size() != 3) return Fail(key, "must be an array of 3 numbers");
        for (std::size_t i = 0; i < 3; ++i) {
            if (!(*v)[i].is_number() || !std::isfinite((*v)[i].get<double>()))
                return Fail(key, "must be an array of 3 numbers");
            out[static_cast<int>(i)] = (*v)[i].get<float>();
        }
    }
    /// Indices into a list of `count` entries.
    void Indices(const char* key, std::vector<std::int32_t>& out, std::size_t count, const char* listName) {
        const Json* v = Find(key, true);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "must be an array of indices");
        out.clear();
        for (const Json& entry : *v) {
            if (!entry.is_number_integer()) return Fail(key, "must be an array of indices");
            const long long i = entry.get<long long>();
            // The negative test comes first, so the cast only sees values of 0 or more. With 3
            // entries the indices 0 to 2 pass; with none, only an empty array does. Order and
            // duplicates are kept.
            if (i < 0 || static_cast<unsigned long long>(i) >= count)
                return Fail(key, "names index " + std::to_string(i) + ", outside the " + std::to_string(count) +
                                     " entries of " + listName);
            out.push_back(static_cast<std::int32_t>(i));
        }
    }
    template <class E>
    void Enum(const char* key, E& out, const platform::TypeRegistry& registry) {
        const Json* v = Find(key, true);
        if (!v) return;
        const platform::EnumInfo* info = registry.FindEnum(typeid(E));
        std::string names;
        if (info)
            for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
        std::int64_t value = 0;
        // The order of the tests matters: the string is read only from a string value, and `info`
        // is used only when the enum is registered. For an unregistered enum every value fails.
        if (!v->is_string() || !info || !info->ValueOf(v->get<std::string>(), value))
            return Fail(key, "must be one of " + (names.empty() ? std::string("the declared names") : names) +
                                 ", not " + v->dump());
        out = static_cast<E>(value);
    }
    // The key is optional, and `out` is left alone without it. Messages count entries from 0,
    // matching the indices by which levels refer to these lists.
    void StringList(const char* key, std::vector<std::string>& out) {
        const Json* v = Find(key, false);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "must be an array of paths");
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            std::string path, why;
            if (!(*v)[i].is_string()) return Fail(key, "entry " + std::to_string(i) + " must be a string");
            if (!ContentJsonPath((*v)[i].get<std::string>(), path, why))
                return Fail(key, "entry " + std::to_string(i) + " " + why);
            out.push_back(path);
        }
    }

private:
    bool Integer(const char* key, long long& out) {
        const Json* v = Find(key, true);
        if (!v) return false;
        if (!v->is_number_integer()) {
            Fail(key, "must be a whole number");
            return false;
        }
        // Whole numbers above the signed range arrive as unsigned, and converting them would wrap:
        // 9223372036854775808 would turn negative and give a misleading range message.
        if (v->is_number_unsigned() &&
            v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            Fail(key, "is too large");
            return false;
        }
        out = v->get<long long>();
        return true;
    }

    const Json& object;
    std::string where;
    std::string& error;
};

constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();

/// The tutorial keys of a level; `kind` decides which are required.
void ReadTutorial(const Json& entry, const std::string& where, LevelCatalogueDescription::Tutorial& out,
                  std::string& error) {
    KeyReader keys(entry, where, error);
    keys.String("kind", out.kind);
    const bool car = out.kind == "CarTutorial";
    if (keys.ok() && !car && out.kind != "TapTutorialUI" && out.kind != "TapAndHoldTutorial" &&
        out.kind != "SwipeTutorial")
        return keys.Fail(
            "kind", "must be CarTutorial, TapTutorialUI, TapAndHoldTutorial or SwipeTutorial, not '" + out.kind + "'");
    keys.String("text1", out.text1);
    keys.String("text2", out.text2);
    const bool needsCars = car || out.kind == "TapAndHoldTutorial";
    // Indices treats its key as required, so for the kinds that can do without cars the key is
    // looked up first. The number of cars is unknown until the level is built, so the limit here
    // merely keeps each index within 32 bits.
    if (needsCars || keys.Find("cars", false))
        keys.Indices("cars", out.cars, std::numeric_limits<std::int32_t>::max(), "the level's cars");
    // A CarTutorial takes one or two cars and a TapAndHoldTutorial exactly one; for the other
    // kinds the length is not checked.
    if (keys.ok() && needsCars && (out.cars.empty() || out.cars.size() > (car ? 2u : 1u)))
        return keys.Fail("cars", car ? "must name the first target car and, if any, the second"
                                     : "must name the one car the hand points at");
    if (car) {
        // Float would report an absent key, hence the lookup first; without the key the default
        // stays. The times run from 0 up to, but not including, 3600.
        if (keys.Find("appearTime", false)) keys.Float("appearTime", out.appearTime, 0, true, 3600);
        keys.Float("timeStopTime", out.timeStopTime, 0, true, 3600);
        keys.Float("secondPhaseTime", out.secondPhaseTime, 0, true, 3600);
    } else {
        // Only the keys of the chosen kind are read: 'start' in a CarTutorial is neither used nor
        // reported.
        keys.Path("start", out.start, false);
        keys.Path("mid", out.mid, false);
        keys.Path("end", out.end, false);
    }
}

}  // namespace

bool LevelCatalogueDescription::Parse(std::string_view text, const std::string& file,
                                      const platform::TypeRegistry& registry, LevelCatalogueDescription& out,
                                      std::string& error) {
    // Has to be cleared before any reader is made, since a text left from an earlier call would
    // count as a fault and stop all reading. Resetting `out` likewise keeps entries of an earlier
    // parse from mixing with the new ones.
    error.clear();
    out = LevelCatalogueDescription();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = file + ": not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = file + ": expected an object";
        return false;
    }
    KeyReader top(root, file + ": ", error);
    top.Path("cameraTemplate", out.cameraTemplate, false);
    top.StringList("decorationIn", out.decorationIn);
    top.StringList("decorationOut", out.decorationOut);
    const Json* environments = top.Find("environments", true);
    if (environments && (!environments->is_array() || environments->empty()))
        top.Fail("environments", "must be an array of at least one environment");
    const Json* levels = top.Find("levels", true);
    if (levels && (!levels->is_array() || levels->empty()))
        top.Fail("levels", "must be an array of at least one level");
    // Past this point both pointers are set and lead to arrays with at least one entry; the loops
    // below rely on that.
    if (!error.empty()) return false;

    for (std::size_t i = 0; i < environments->size(); ++i) {
        const Json& entry = (*environments)[i];
        const std::string where = file + ": environment " + std::to_string(i) + ": ";
        if (!entry.is_object()) {
            error = where + "expected an object";
            return false;
        }
        Environment env;
        KeyReader keys(entry, where, error);
        keys.String("name", env.name);
        keys.Path("general", env.general);
        keys.Path("scenery", env.scenery);
        for (const HazardKind& kind : HazardKinds()) {
            // The default is stored first and `parent` refers to that map entry, so the optional
            // key overwrites it in place and every kind ends up with a parent path.
            std::string& parent = env.hazardParents[kind.key] = kind.defaultParent;
            keys.String(kind.ParentKey().c_str(), parent, false);
        }
        keys.String("slotsParent", env.slotsParent, false);
        if (!error.empty()) return false;
        out.environments.push_back(std::move(env));
    }

    std::set<std::string> files;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const Json& entry = (*levels)[i];
        std::string where = file + ": level " + std::to_string(i + 1) + ": ";
        if (!entry.is_object()) {
            error = where + "expected an object";
            return false;
        }
        Level level;
        {
            // This reader serves 'file' alone. A reader copies its message prefix, so a second one
            // is made below, once the prefix can include the file name.
            KeyReader keys(entry, where, error);
            keys.Path("file", level.file);
        }
        if (!error.empty()) return false;
        where = file + ": level " + std::to_string(i + 1) + " (" + level.file + "): ";
        // level.file is the normalised path, so two spellings that normalise to the same path
        // count as duplicates. Without this check a later level would overwrite an earlier one's
        // file.
        if (!files.insert(level.file).second) {
            error = where + "'file' is already the file of an earlier level";
            return false;
        }
        KeyReader keys(entry, where, error);
        // With 3 environments the range is 0 to 2, so the builder can use the index without a
        // range check of its own.
        keys.Int("environment", level.environment, 0, static_cast<long long>(out.environments.size()) - 1);
        keys.Enum("difficulty", level.difficulty, registry);
        if (const Json* camera = keys.Find("camera", true)) {
            if (!camera->is_object()) {
                keys.Fail("camera", "must be an object of target, zoom and fov");
            } else {
                // The nested reader shares the error string, so a fault inside the camera also
                // stops the reads that follow through `keys`.
                KeyReader cam(*camera, where + "camera: ", error);
                cam.Vec3("target", level.cameraTarget);
                cam.Float("zoom", level.camZoom, 0, true, std::numeric_limits<double>::max());
                cam.Float("fov", level.camFov, 0, false, 180);
            }
        }
        keys.Int("cars", level.cars, 0, kInt32Max);
        // Unlike 'cars', a hazard count may be -1. Every kind's key is required, so an accepted
        // level has an entry for each row of the table.
        for (const HazardKind& kind : HazardKinds()) keys.Int(kind.key, level.hazards[kind.key], -1, kInt32Max);
        keys.Seed("seed", level.seed);
        keys.Int("MoveCount", level.MoveCount, 1, kInt32Max);
        keys.Int("TargetCrash", level.TargetCrash, 1, kInt32Max);
        keys.Enum("GameMode", level.GameMode, registry);
        keys.Float("levelTime", level.levelTime, 0, false, std::numeric_limits<double>::max());
        if (keys.Find("maxCarsOnRoad", false)) keys.Int("maxCarsOnRoad", level.maxCarsOnRoad, 1, kInt32Max);
        keys.Indices("IncludeIndices", level.IncludeIndices, out.decorationIn.size(), "decorationIn");
        keys.Indices("OutIndices", level.OutIndices, out.decorationOut.size(), "decorationOut");
        if (const Json* tutorial = keys.Find("tutorial", false)) {
            if (!tutorial->is_object()) keys.Fail("tutorial", "must be an object");
            else ReadTutorial(*tutorial, where + "tutorial: ", level.tutorial, error);
        }
        // One test covers all reads of this level, and a level with a fault is not added.
        if (!error.empty()) return false;
        out.levels.push_back(std::move(level));
    }
    return true;
}

bool LevelCatalogueDescription::Load(const std::string& contentFolder, const std::string& file,
                                     const platform::TypeRegistry& registry, LevelCatalogueDescription& out,
                                     std::string& error) {
    std::ifstream in(contentFolder + "/" + file, std::ios::binary);
    if (!in) {
        error = file + ": cannot read the file";
        return false;
    }
    std::ostringstream text;
    // An empty file gives an empty text, which Parse then reports as invalid JSON.
    text << in.rdbuf();
    return Parse(text.str(), file, registry, out, error);
}
