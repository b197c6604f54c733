// Option tables as data: which word selects which entry, composition of
// tables, the table's own faults, and the JSON schema built from the entries
// shared with a record.
#include "json/option_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/json_reader.h"

namespace krelo::json {
namespace {

// Shaped like the centerline and tracer option records: every field is both
// a command-line option and a JSON field, in declaration order.
struct Record {
    // These defaults are what the schema test reads back for an empty object: "path 2 1600 0 - 16
    // 0".
    std::string emit = "path";
    double scale = 2.0;
    std::uint64_t max_size = 1600;
    bool keep_failed = false;
    std::optional<std::string> title;
    std::uint8_t alpha = 16;
    std::vector<std::string> palette;
};

const OptionTable<Record>& record_table() {
    // The table is built once, on the first call, and every test shares it. The order of the
    // chained entries is the order the JSON array form reads positions in, so
    // ["d",0.5,1,true,null,3] fills emit through alpha and leaves palette empty.
    static const auto table = OptionTable<Record>()
                                  .field("emit", &Record::emit)
                                  .field("scale", &Record::scale)
                                  .field("max_size", &Record::max_size)
                                  .field("keep_failed", &Record::keep_failed)
                                  .field("title", &Record::title)
                                  .json_only("alpha", &Record::alpha)
                                  .field<OptionRule::CommaList>("palette", &Record::palette);
    return table;
}

// A command's options around the record.
struct Command {
    std::optional<std::string> input;
    Record record;
};

const OptionTable<Command>& command_table() {
    // alias("-i") adds a second word for the entry just added. include brings the record table's
    // option entries into Command through its record member, which is why "--scale" finds an entry
    // here.
    static const auto table = OptionTable<Command>()
                                  .option("--input", &Command::input)
                                  .alias("-i")
                                  .include(&Command::record, record_table());
    return table;
}

// Option words come from JSON keys with underscores turned into hyphens. Matching is exact and
// case-sensitive, so "--max_size", "--Input" and the bare "max-size" all miss.
TEST(OptionTable, WordsSelectEntriesByExactMatch) {
    struct Case {
        const char* word;
        const char* long_name;  // nullptr: no entry
        OptionRule rule;
    } cases[] = {
        {"--input", "--input", OptionRule::Text},
        {"-i", "--input", OptionRule::Text},
        {"--max-size", "--max-size", OptionRule::Unsigned},
        {"--keep-failed", "--keep-failed", OptionRule::Flag},
        {"--scale", "--scale", OptionRule::Real},
        {"--title", "--title", OptionRule::Text},
        {"--palette", "--palette", OptionRule::CommaList},
        {"--max_size", nullptr, {}},  // the JSON key is no option word
        {"--alpha", nullptr, {}},     // a JSON-only field has no option
        {"max-size", nullptr, {}},
        {"--Input", nullptr, {}},
        {"", nullptr, {}},
    };
    for (const Case& c : cases) {
        const OptionEntry<Command>* entry = command_table().find(c.word);
        // A null long_name marks a word that must find nothing. The continue skips the entry
        // comparisons below, which would otherwise dereference a null entry.
        if (c.long_name == nullptr) {
            EXPECT_EQ(entry, nullptr) << c.word;
            continue;
        }
        ASSERT_NE(entry, nullptr) << c.word;
        EXPECT_EQ(entry->long_name, c.long_name);
        EXPECT_EQ(entry->rule, c.rule) << c.word;
    }
}

TEST(OptionTable, IncludedEntriesSetTheInnerRecord) {
    Command command;
    const OptionEntry<Command>* scale = command_table().find("--scale");
    ASSERT_NE(scale, nullptr);
    // store writes through the included member pointer, so setting "--scale" changes
    // command.record.scale. It reports success as true.
    ASSERT_TRUE(scale->store(command, OptionValue(0.5)));
    const OptionEntry<Command>* keep = command_table().find("--keep-failed");
    ASSERT_NE(keep, nullptr);
    // The flag entry takes an empty OptionValue and still sets keep_failed to true.
    ASSERT_TRUE(keep->store(command, OptionValue{}));
    EXPECT_EQ(command.record.scale, 0.5);
    EXPECT_TRUE(command.record.keep_failed);
}

// Each case throws while the table is being built: a word reused by option or by alias, an empty
// option name, and an alias with no earlier option to attach to.
TEST(OptionTable, AWordGivenTwiceIsAFaultOfTheTable) {
    struct Two {
        bool a = false;
        bool b = false;
    };
    EXPECT_THROW(OptionTable<Two>().option("--a", &Two::a).option("--a", &Two::b), std::logic_error);
    EXPECT_THROW(OptionTable<Two>().option("--a", &Two::a).option("--b", &Two::b).alias("--a"), std::logic_error);
    EXPECT_THROW(OptionTable<Two>().option("", &Two::a), std::logic_error);
    EXPECT_THROW(OptionTable<Two>().alias("-a"), std::logic_error);
}

TEST(OptionTable, KeysBecomeOptionNames) {
    EXPECT_EQ(OptionTable<Record>::option_name_of_key("max_size"), "--max-size");
    EXPECT_EQ(OptionTable<Record>::option_name_of_key("emit"), "--emit");
    EXPECT_EQ(OptionTable<Record>::option_name_of_key("a_b_c"), "--a-b-c");
}

// The schema has the fields of `field` and `json_only` entries, in table
// order, with the codecs of their member types.
TEST(OptionTable, RecordSchemaReadsBothJsonForms) {
    // Error messages quote the name passed here, as in "expected struct Record" for the input "3".
    const RecordSchema<Record> schema = record_table().record_schema("Record");
    struct Case {
        const char* text;
        const char* expected;  // "emit scale max_size keep_failed title alpha palette-size", or the message
    } cases[] = {
        {"{}", "path 2 1600 0 - 16 0"},
        {R"({"max_size":5,"title":"","alpha":255,"palette":["a","b"]})", "path 2 5 0 () 255 2"},
        {R"(["d",0.5,1,true,null,3])", "d 0.5 1 1 - 3 0"},
        {R"(["d",0.5,1,true,null,3,[],0])", "trailing characters at line 1 column 27"},
        {R"({"max-size":5})", "path 2 1600 0 - 16 0"},
        {R"({"scale":1,"scale":2})", "duplicate field `scale` at line 1 column 18"},
        {R"({"alpha":256})", "invalid value: integer `256`, expected u8 at line 1 column 12"},
        {R"({"title":3})", "invalid type: integer `3`, expected a string at line 1 column 10"},
        {"3", "invalid type: integer `3`, expected struct Record at line 1 column 1"},
    };
    for (const Case& c : cases) {
        // read_record yields either the record or an error. The error's message is compared word
        // for word, line and column included.
        auto record = read_record(c.text, schema);
        std::string got;
        if (!record) {
            got = record.error().message;
        } else {
            char number[32];
            // %g prints 2.0 as "2" and 0.5 as "0.5", which matches the expected strings.
            std::snprintf(number, sizeof number, "%g", record->scale);
            got = record->emit + " " + number + " " + std::to_string(record->max_size) + " " +
                  (record->keep_failed ? "1" : "0") + " " + (record->title ? "(" + *record->title + ")" : "-") +
                  " " + std::to_string(record->alpha) + " " + std::to_string(record->palette.size());
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(OptionTable, IncludedTablesLeaveTheirJsonFieldsBehind) {
    struct Outer {
        Record record;
    };
    // include copies only option entries, so Outer's schema holds none of the record's JSON
    // fields.
    const auto table = OptionTable<Outer>().include(&Outer::record, record_table());
    auto read = read_record("{\"scale\":1}", table.record_schema("Outer"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->record.scale, 2.0);  // "scale" is no field of Outer: skipped
}

}  // namespace
}  // namespace krelo::json
