// The one reader of command options, on a small record holding one member of
// every rule: each case is a list of words and either the record it gives
// (written as text by `describe`) or the message that ends the reading.
#include "cli/option_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/option_table.h"

namespace krelo::cli {
namespace {

// The nested record reached through the include at the end of the table. Its words are read in the
// same pass as Sample's, so --op and --minify need no prefix and land in Sample::edit.
struct Edit {
    std::vector<std::string> ops;
    bool minify = false;
};

// Each member is tied to one rule in sample_table, and the initial values are what kDefaults
// records. allow starts true so that the clear flag --disallow has something to turn off.
struct Sample {
    std::optional<std::string> input;
    std::string mode = "palette";
    bool drop = false;
    bool allow = true;
    std::uint64_t count = 7;
    std::optional<std::uint64_t> precision;
    std::uint8_t quantize = 24;
    std::uint64_t decimals = 4;
    double scale = 1.0;
    std::optional<double> at;
    std::vector<std::string> palette;
    std::vector<std::string> plugins;
    Edit edit;
};

// A custom reader: a plugin name, refused when empty.
Result<void> read_plugin(std::string word, std::vector<std::string>& out) {
    // The empty check comes before the append, so a refused word leaves the list as it was. The
    // message reaches read() unchanged and becomes the whole result.
    if (word.empty()) return fail("plugin name must not be empty");
    out.push_back(std::move(word));
    return {};
}

const json::OptionTable<Edit>& edit_table() {
    // Built once, on the first call, as a function-local static and returned by reference, so
    // every caller sees the same table object.
    static const auto table =
        json::OptionTable<Edit>().option("--op", &Edit::ops).option("--minify", &Edit::minify);
    return table;
}

const json::OptionTable<Sample>& sample_table() {
    using json::OptionRule;
    // An alias names the option added just before it, so -i reads --input and --clustering reads
    // --hierarchical, and messages name the long word. --hierarchical stores into mode, the member
    // --mode also sets. The dropped --config takes a value word and stores it nowhere.
    static const auto table = json::OptionTable<Sample>()
                                  .option("--input", &Sample::input)
                                  .alias("-i")
                                  .option("--mode", &Sample::mode)
                                  .option("--drop", &Sample::drop)
                                  .option<OptionRule::ClearFlag>("--disallow", &Sample::allow)
                                  .option("--count", &Sample::count)
                                  .option("--precision", &Sample::precision)
                                  .option("--quantize", &Sample::quantize)
                                  .option<OptionRule::WriterCount>("--decimals", &Sample::decimals)
                                  .option("--scale", &Sample::scale)
                                  .option("--at", &Sample::at)
                                  .option<OptionRule::CommaList>("--palette", &Sample::palette)
                                  .custom("--plugin", &Sample::plugins, read_plugin)
                                  .dropped("--config")
                                  .option("--hierarchical", &Sample::mode)
                                  .alias("--clustering")
                                  .include(&Sample::edit, edit_table());
    return table;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out = "[";
    // Pieces are joined with "|" and wrapped in brackets, so {"a","b"} gives "[a|b]" and an empty
    // list gives "[]".
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? "|" : "") + words[i];
    return out + "]";
}

// Every member, in a fixed order, so that a case states the whole record.
std::string describe(const Sample& s) {
    // Unset optionals are written as "-". Doubles go through std::to_string and show six decimals,
    // so 0.5 is "0.500000". The uint8 quantize is promoted to an integer by to_string, so it
    // prints as a number rather than a character.
    std::string out = "input=" + s.input.value_or("-") + " mode=" + s.mode;
    out += std::string(" drop=") + (s.drop ? "1" : "0") + " allow=" + (s.allow ? "1" : "0");
    out += " count=" + std::to_string(s.count);
    out += " precision=" + (s.precision ? std::to_string(*s.precision) : std::string("-"));
    out += " quantize=" + std::to_string(s.quantize) + " decimals=" + std::to_string(s.decimals);
    out += " scale=" + std::to_string(s.scale) + " at=" + (s.at ? std::to_string(*s.at) : std::string("-"));
    out += " palette=" + joined(s.palette) + " plugins=" + joined(s.plugins);
    out += " ops=" + joined(s.edit.ops) + std::string(" minify=") + (s.edit.minify ? "1" : "0");
    return out;
}

struct Case {
    std::vector<std::string> words;
    std::string expected;  // describe() of the record, or the message
};

// Each call starts from a fresh default record, so cases share no state. The result is the record
// text on success and the failure message otherwise, so one string compare covers both outcomes.
std::string read(const std::vector<std::string>& words) {
    Sample sample;
    auto done = read_command_options(words, sample_table(), sample);
    return done ? describe(sample) : done.error().message;
}

const std::string kDefaults = describe(Sample{});

TEST(OptionReader, NoWordsKeepTheDefaults) { EXPECT_EQ(read({}), kDefaults); }

TEST(OptionReader, EachRuleStoresItsValue) {
    // "+007" reads as 7, 65535 is the largest --decimals, ".5" is a number, "-2" and "" are taken
    // as values, and --minify comes from the included table. In the comma list "#ff0000, 00ff00,,"
    // the pieces are trimmed and empty ones dropped. Each --plugin adds one name, and --config
    // swallows x.js without changing any member.
    const Case cases[] = {
        {{"-i", "a.svg"},
         "input=a.svg mode=palette drop=0 allow=1 count=7 precision=- quantize=24 decimals=4 scale=1.000000 "
         "at=- palette=[] plugins=[] ops=[] minify=0"},
        {{"--drop", "--disallow", "--count", "+007", "--precision", "3", "--quantize", "255", "--decimals",
          "65535", "--scale", ".5", "--at", "-2", "--mode", "", "--minify"},
         "input=- mode= drop=1 allow=0 count=7 precision=3 quantize=255 decimals=65535 scale=0.500000 "
         "at=-2.000000 palette=[] plugins=[] ops=[] minify=1"},
        {{"--palette", "#ff0000, 00ff00,,", "--plugin", "a", "--plugin", "b", "--config", "x.js"},
         "input=- mode=palette drop=0 allow=1 count=7 precision=- quantize=24 decimals=4 scale=1.000000 "
         "at=- palette=[#ff0000|00ff00] plugins=[a|b] ops=[] minify=0"},
    };
    // Streaming the joined words into the expectation names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(read(c.words), c.expected) << joined(c.words);
}

TEST(OptionReader, RepeatsReplaceAppendOrChangeNothing) {
    const Case cases[] = {
        // A later text, number or list replaces the earlier one.
        {{"-i", "a.svg", "--input", "b.svg", "--count", "1", "--count", "2", "--palette", "a", "--palette", "b"},
         "input=b.svg mode=palette drop=0 allow=1 count=2 precision=- quantize=24 decimals=4 scale=1.000000 "
         "at=- palette=[b] plugins=[] ops=[] minify=0"},
        // Repeated texts add one entry each, in order; a second flag changes nothing.
        {{"--op", "translate:1,2", "--drop", "--op", "scale:2", "--drop"},
         "input=- mode=palette drop=1 allow=1 count=7 precision=- quantize=24 decimals=4 scale=1.000000 "
         "at=- palette=[] plugins=[] ops=[translate:1,2|scale:2] minify=0"},
        // Two words of one option set the same member.
        {{"--clustering", "cutout"},
         "input=- mode=cutout drop=0 allow=1 count=7 precision=- quantize=24 decimals=4 scale=1.000000 "
         "at=- palette=[] plugins=[] ops=[] minify=0"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.words), c.expected) << joined(c.words);
}

TEST(OptionReader, AValueIsTheNextWordWhateverItIs) {
    // Only a prefix of the record text is compared. Each value word starts with a dash, yet it is
    // stored as text and never read as an option.
    EXPECT_EQ(read({"-i", "-o"}).substr(0, 9), "input=-o ");
    EXPECT_EQ(read({"--input", "--drop"}).substr(0, 22), "input=--drop mode=pale");
    EXPECT_EQ(read({"--mode", "--help"}).substr(0, 24), "input=- mode=--help drop");
}

TEST(OptionReader, FailuresEndTheReadingWithTheirMessage) {
    // There is no word=value form and no bare words, and option names are case sensitive. A flag
    // takes no value, so "5" after --drop is read as an option name. "-3" and an empty word fail
    // the integer rule, and 256 fails the byte rule with the integer message; only the writer
    // count uses the "at most 65535" message. A decimal comma and hex text are not numbers.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--input=a.svg"}, "unknown option --input=a.svg"},
        {{"a.svg"}, "unknown option a.svg"},
        {{"-I", "a.svg"}, "unknown option -I"},
        {{"--drop", "5"}, "unknown option 5"},
        {{"-i"}, "--input requires a value"},
        {{"--clustering"}, "--hierarchical requires a value"},
        {{"--config"}, "--config requires a value"},
        {{"--count", "-3"}, "--count must be an integer"},
        {{"--count", "3.0"}, "--count must be an integer"},
        {{"--precision", ""}, "--precision must be an integer"},
        {{"--quantize", "256"}, "--quantize must be an integer"},
        {{"--decimals", "65536"}, "--decimals must be at most 65535"},
        {{"--scale", "1,5"}, "--scale must be a number"},
        {{"--at", "0x10"}, "--at must be a number"},
        {{"--plugin", ""}, "plugin name must not be empty"},
        // The first failure wins; later words are not read.
        {{"--count", "x", "--bogus"}, "--count must be an integer"},
        {{"--bogus", "--count", "x"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.words), c.expected) << joined(c.words);
}

}  // namespace
}  // namespace krelo::cli
