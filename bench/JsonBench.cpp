// Cost of parsing a scene-sized document (10,000 objects) and reading every field of it through
// JsonObject, against RapidJSON's own parse of the same bytes (and, for reference, against reading the
// same fields with RapidJSON directly).

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "platform/AtomicFile.h"

using namespace VLMEngine;

namespace
{

// The text builder and both readers loop from 1 to this count, so the keys looked up are exactly
// those written, "Object1" to "Object10000".
constexpr int kObjects = 10000;

// A scene file as the game stores it: named objects with a position, an archetype and two components.
const std::string& SceneText()
{
    // Built once, on the first call, and then shared. Each benchmark fetches the text before its
    // timed loop, so building it is never measured.
    static const std::string text = []
    {
        std::string t = "{\n    \"WindowColor\": [0.1, 0.2, 0.3, 1.0],\n    \"GameObjects\": {\n";
        for (int i = 1; i <= kObjects; ++i)
        {
            const std::string n = std::to_string(i);
            // Object 9, for example, is named "Platform 9", stands at [9.5, -9.25] and gets layer
            // 9 % 7 = 2. Names and numbers grow with the index, so the objects differ slightly in
            // length.
            t += "        \"Object" + n + "\": {\n            \"Name\": \"Platform " + n +
                 "\",\n            \"Archetype\": \"Platform\",\n            \"Position\": [" + n + ".5, -" +
                 n +
                 ".25],\n            \"Components\": {\n                \"Transform\": {\"Offset\": [0.0, "
                 "1.5], "
                 "\"Scale\": [2.0, 0.5], \"Rotation\": 0.7853981852531433, \"Is Gui Object\": false},\n"
                 "                \"Sprite\": {\"Color\": [1.0, 0.5, 0.25, 1.0], \"Layer\": " +
                 std::to_string(i % 7) + ", \"Texture\": \"easy.png\"}\n            }\n        }";
            // JSON allows no comma after the last member, so the final object ends with a bare
            // newline.
            t += i < kObjects ? ",\n" : "\n";
        }
        t += "    }\n}";
        return t;
    }();
    return text;
}

// The document cache is used through Serialization's static functions, so a throwaway instance is
// enough to call Shutdown on it.
void ClearCache()
{
    Serialization system;
    system.Shutdown();
}

// Reads every field of every object; returns a sum so the reads cannot be dropped.
double ReadThroughJsonObject(const JsonObject& scene)
{
    double sum = scene.Get<glm::vec4>("WindowColor").x;
    const JsonObject objects = scene.GetObject("GameObjects");
    for (int i = 1; i <= kObjects; ++i)
    {
        const JsonObject object = objects.GetObject("Object" + std::to_string(i));
        // Object 1 adds 10 characters for "Platform 1" and 8 for "Platform", then 1.5 for its x
        // position.
        sum += static_cast<double>(object.Get<std::string>("Name").size() +
                                   object.Get<std::string>("Archetype").size());
        sum += object.Get<glm::vec2>("Position").x;
        const JsonObject components = object.GetObject("Components");
        const JsonObject transform = components.GetObject("Transform");
        // Adds 1.5 + 2.0 + about 0.785 for each object; the flag is false throughout and adds
        // nothing, but is still read.
        sum += transform.Get<glm::vec2>("Offset").y + transform.Get<glm::vec2>("Scale").x +
               transform.Get<float>("Rotation") + (transform.Get<bool>("Is Gui Object") ? 1 : 0);
        const JsonObject sprite = components.GetObject("Sprite");
        // For object 1 this is 0.25 for the blue channel, 1 for the layer and 8 for the length of
        // "easy.png".
        sum += sprite.Get<glm::vec4>("Color").z + sprite.Get<int>("Layer") +
               static_cast<double>(sprite.GetDropDownText("Texture").size());
    }
    return sum;
}

// Takes the same fields in the same order as ReadThroughJsonObject, so the two timings differ by
// access method and not by work asked for. Keep both in step when the scene text changes. Unless
// RapidJSON is configured with a member map, operator[] scans an object's members from the front,
// so finding object i passes over i - 1 others: about 50 million key checks over the whole scene.
double ReadThroughRapidJson(const rapidjson::Document& scene)
{
    // GetDouble accepts integer and real numbers alike; the narrowing to float matches the
    // components of the glm vectors read on the other side.
    const auto vec = [](const rapidjson::Value& array, rapidjson::SizeType i)
    { return static_cast<float>(array[i].GetDouble()); };
    double sum = vec(scene["WindowColor"], 0);
    const rapidjson::Value& objects = scene["GameObjects"];
    for (int i = 1; i <= kObjects; ++i)
    {
        const std::string key = "Object" + std::to_string(i);
        const rapidjson::Value& object = objects[key.c_str()];
        // The temporary strings are deliberate work: they match the std::string that Get returns
        // in the other reader.
        sum += static_cast<double>(std::string(object["Name"].GetString()).size() +
                                   std::string(object["Archetype"].GetString()).size());
        sum += vec(object["Position"], 0);
        // References into the document avoid copying values, and stay valid because the document
        // outlives this call and is not changed by it.
        const rapidjson::Value& transform = object["Components"]["Transform"];
        sum += vec(transform["Offset"], 1) + vec(transform["Scale"], 0) +
               static_cast<float>(transform["Rotation"].GetDouble()) +
               (transform["Is Gui Object"].GetBool() ? 1 : 0);
        const rapidjson::Value& sprite = object["Components"]["Sprite"];
        sum += vec(sprite["Color"], 2) + sprite["Layer"].GetInt() +
               static_cast<double>(std::string(sprite["Texture"].GetString()).size());
    }
    return sum;
}

} // namespace

// The whole first use of a scene: parse into the cache, then read every field through JsonObject.
static void BM_JsonObjectParseAndRead(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state)
    {
        // Runs inside the timing: the first pass drops whatever was cached before, and later
        // passes also pay for freeing the previous iteration's document.
        ClearCache();
        Serialization::ParseDocument("..\\Resources\\Data\\SceneData\\Bench.json", text);
        // The path must be the one given to ParseDocument, since it is what ties this object to
        // the text just parsed.
        const JsonObject scene("..\\Resources\\Data\\SceneData\\Bench.json", 0);
        benchmark::DoNotOptimize(ReadThroughJsonObject(scene));
    }
    // Leaves nothing cached for the benchmark that runs next, outside the measured loop.
    ClearCache();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonObjectParseAndRead)->Unit(benchmark::kMillisecond);

// The parse alone, into the cache (and out of it again).
static void BM_SerializationParse(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state)
    {
        ClearCache();
        benchmark::DoNotOptimize(
            Serialization::ParseDocument("..\\Resources\\Data\\SceneData\\Bench.json", text));
    }
    ClearCache();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SerializationParse)->Unit(benchmark::kMillisecond);

// The same, from the file on disk.
static void BM_JsonObjectFileParseAndRead(benchmark::State& state)
{
    const std::string& text = SceneText();
    const std::string file = (std::filesystem::temp_directory_path() / "ossivane-bench-scene.json").string();
    // The file is written before timing starts. On failure the benchmark is marked as skipped and
    // returns without entering the loop, so no misleading figure is reported.
    if (!WriteFileAtomically(file, text))
    {
        state.SkipWithError("cannot write the scene file");
        return;
    }
    for (auto _ : state)
    {
        // Without this, a later iteration could find the document already cached and measure only
        // the reads.
        ClearCache();
        // No ParseDocument call comes first here, so loading and parsing the file fall to this
        // object.
        const JsonObject scene(file, 0);
        benchmark::DoNotOptimize(ReadThroughJsonObject(scene));
    }
    ClearCache();
    // Removed only after the last iteration, because each one needs the file again.
    std::remove(file.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonObjectFileParseAndRead)->Unit(benchmark::kMillisecond);

// RapidJSON's own parse of the same bytes, with the same option (comments), and nothing read.
static void BM_RapidJsonParse(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state)
    {
        // Declared inside the loop so that every iteration allocates and frees its own tree,
        // comparable to clearing the cache in the benchmarks above.
        rapidjson::Document document;
        // This overload takes a pointer and a length and parses from const text, leaving the
        // shared string intact for the next iteration.
        document.Parse<rapidjson::kParseCommentsFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond);

// RapidJSON's parse plus the same reads made with RapidJSON directly.
static void BM_RapidJsonParseAndRead(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseCommentsFlag>(text.data(), text.size());
        // The document is read in the iteration that parsed it, so subtracting BM_RapidJsonParse's
        // time gives roughly the cost of the reads alone.
        benchmark::DoNotOptimize(ReadThroughRapidJson(document));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonParseAndRead)->Unit(benchmark::kMillisecond);
