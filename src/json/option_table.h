#pragma once
// Option tables: the options of a command described once, as data.
//
// An `OptionTable<T>` lists, for a record T that a command fills, every
// option word with its long name, its other words (aliases), its value rule
// and the member of T it sets. The command line reads words through it with
// `cli::read_command_options` (cli/option_reader.h), which applies the rules
// every command shares: exact words only, a missing value, an unknown word
// and a refused value each end the reading with their message.
//
// Where a record is both filled from command-line options and read from JSON
// (the tracer's and the centerline's option records), the same table also
// gives the record's JSON schema (`record_schema`): an entry added with
// `field` is the option "--key-with-hyphens" and the JSON field "key", so the
// two can never name different members. That is why this header lives in
// src/json, below the subsystems that own such records.
//
// A command declares its options in one function returning a static table:
//
//   struct InfoOptions {
//       std::optional<std::string> input;
//       std::optional<std::string> output;
//       bool compact = false;
//   };
//   const json::OptionTable<InfoOptions>& info_option_table() {
//       static const auto table = json::OptionTable<InfoOptions>()
//           .option("--input", &InfoOptions::input).alias("-i")
//           .option("--output", &InfoOptions::output).alias("-o")
//           .option("--compact", &InfoOptions::compact);
//       return table;
//   }
//   ...
//   InfoOptions options;   // member initialisers are the defaults
//   if (auto read = cli::read_command_options(words, info_option_table(), options); !read) ...
//
// Shared with a JSON record (entries in the record's declaration order, which
// is the order of its JSON array form):
//
//   static const auto table = json::OptionTable<CenterlineOptionsCore>()
//       .field("emit", &CenterlineOptionsCore::emit)              // --emit, "emit"
//       .field("max_size", &CenterlineOptionsCore::max_size)      // --max-size, "max_size"
//       ...;
//   static const auto schema = table.record_schema("CenterlineOptionsCore");
//
// A command whose record holds another record (the path command and the
// optimizer's options) includes that record's table:
// `.include(&PathCommandOptions::optimizer, optimizer_option_table())`.
//
// The rule of an option follows its member's type unless given explicitly
// (`.option<OptionRule::WriterCount>("--decimals", &T::decimals)`):
//
//   member type                                   default rule
//   bool                                          Flag
//   std::string, std::optional<std::string>       Text
//   std::uint64_t, std::optional<std::uint64_t>   Unsigned
//   std::uint8_t, std::optional<std::uint8_t>     Byte
//   double, std::optional<double>                 Real
//   std::vector<std::string>                      RepeatedText
//
// A rule that does not fit the member's type does not compile.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "json/json_codecs.h"
#include "json/json_record.h"

namespace krelo::json {

// How the command line reads an option's value. The messages are those of
// the command-line value rules ("{long name} must be an integer", ...).
enum class OptionRule : unsigned char {
    ByType,        // the default rule of the member's type (see the table above)
    Flag,          // no value; sets the bool to true (giving it again changes nothing)
    ClearFlag,     // no value; sets the bool to false
    Text,          // the next word, whatever it is; a later one replaces it
    Unsigned,      // the unsigned integer rule
    Byte,          // the unsigned integer rule, at most 255
    WriterCount,   // the unsigned integer rule, at most the writers' bound
    Real,          // the real rule
    RepeatedText,  // the next word, appended to the list
    CommaList,     // the next word cut at commas, pieces trimmed, empty ones dropped; replaces the list
    Custom,        // the next word, handed to the entry's own reader
    Dropped,       // the next word, taken and dropped; no member
};

// Whether the rule takes the next word as its value.
constexpr bool rule_takes_value(OptionRule rule) {
    return rule != OptionRule::Flag && rule != OptionRule::ClearFlag;
}

// A value after its rule, as an entry stores it: nothing (flags), the word
// (text, repeated text, custom, dropped), an integer (unsigned, byte, writer
// count), a real, or the pieces (comma list).
using OptionValue = std::variant<std::monostate, std::string, std::uint64_t, double, std::vector<std::string>>;

namespace detail {

template <class M>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};

// M itself, or the X of std::optional<X>.
template <class M>
struct Unwrapped { using type = M; };
template <class X>
struct Unwrapped<std::optional<X>> { using type = X; };

template <class M>
constexpr OptionRule default_rule() {
    using V = typename Unwrapped<M>::type;
    if constexpr (std::is_same_v<M, bool>) return OptionRule::Flag;
    else if constexpr (std::is_same_v<V, std::string>) return OptionRule::Text;
    else if constexpr (std::is_same_v<V, std::uint64_t>) return OptionRule::Unsigned;
    else if constexpr (std::is_same_v<V, std::uint8_t>) return OptionRule::Byte;
    else if constexpr (std::is_same_v<V, double>) return OptionRule::Real;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>) return OptionRule::RepeatedText;
    else return OptionRule::ByType;  // no default: the member needs an explicit rule
}

// Whether a member of type M can hold what `rule` reads.
template <class M>
constexpr bool rule_fits(OptionRule rule) {
    using V = typename Unwrapped<M>::type;
    switch (rule) {
        case OptionRule::Flag:
        case OptionRule::ClearFlag: return std::is_same_v<M, bool>;
        case OptionRule::Text: return std::is_same_v<V, std::string>;
        case OptionRule::Unsigned:
        case OptionRule::WriterCount: return std::is_same_v<V, std::uint64_t>;
        case OptionRule::Byte: return std::is_same_v<V, std::uint8_t>;
        case OptionRule::Real: return std::is_same_v<V, double>;
        case OptionRule::RepeatedText:
        case OptionRule::CommaList: return std::is_same_v<M, std::vector<std::string>>;
        default: return false;
    }
}

// Puts a value read by `Rule` into the member. Only the alternatives that
// the rule produces reach here (see read_option_value in cli/option_reader).
template <OptionRule Rule, class M>
void store_value(M& member, OptionValue&& value) {
    using V = typename Unwrapped<M>::type;
    if constexpr (Rule == OptionRule::Flag) {
        member = true;
    } else if constexpr (Rule == OptionRule::ClearFlag) {
        member = false;
    } else if constexpr (Rule == OptionRule::RepeatedText) {
        member.push_back(std::get<std::string>(std::move(value)));
    } else if constexpr (Rule == OptionRule::CommaList) {
        member = std::get<std::vector<std::string>>(std::move(value));
    } else if constexpr (Rule == OptionRule::Text) {
        member = std::get<std::string>(std::move(value));
    } else if constexpr (Rule == OptionRule::Real) {
        member = std::get<double>(value);
    } else {
        member = static_cast<V>(std::get<std::uint64_t>(value));
    }
}

}  // namespace detail

// One entry of a table. Invariant: a command-line option has a non-empty
// `long_name`, which is also its first word, and a `store` that accepts
// exactly what `rule` produces; a JSON-only field has no words and no store.
template <class T>
struct OptionEntry {
    std::string long_name;           // the name in messages, also one of `words`
    std::vector<std::string> words;  // every word that selects the option
    OptionRule rule = OptionRule::Text;
    std::function<Result<void>(T&, OptionValue&&)> store;
    // Adds the entry's JSON field to a schema; empty for command-line-only options.
    std::function<void(RecordSchema<T>&)> add_json_field;
};

// Invariant: no word selects two entries; entries stay in the order added.
template <class T>
class OptionTable {
  public:
    // A command-line option that sets `member`. `Rule` defaults to the rule
    // of the member's type.
    template <OptionRule Rule = OptionRule::ByType, class M>
    OptionTable& option(std::string long_name, M T::*member) {
        constexpr OptionRule rule = Rule == OptionRule::ByType ? detail::default_rule<M>() : Rule;
        static_assert(rule != OptionRule::ByType, "this member type has no default rule: give one");
        static_assert(detail::rule_fits<M>(rule), "the rule does not fit the member's type");
        return add(std::move(long_name), rule, [member](T& record, OptionValue&& value) -> Result<void> {
            detail::store_value<rule>(record.*member, std::move(value));
            return {};
        });
    }

    // An option that is also the JSON field `json_key` of T: the option's
    // long name is "--" and the key with each "_" written "-". The JSON
    // field reads with `codec` (by default the codec of the member's type).
    template <OptionRule Rule = OptionRule::ByType, class M, class C = DefaultCodec<M>>
    OptionTable& field(std::string json_key, M T::*member, C codec = C{}) {
        option<Rule>(option_name_of_key(json_key), member);
        entries_.back().add_json_field = [key = std::move(json_key), member, codec](RecordSchema<T>& schema) {
            schema.field(key, member, codec);
        };
        return *this;
    }

    // A JSON field of T that has no command-line option (it keeps its place
    // in the record's field order).
    template <class M, class C = DefaultCodec<M>>
    OptionTable& json_only(std::string json_key, M T::*member, C codec = C{}) {
        OptionEntry<T> entry;
        entry.add_json_field = [key = std::move(json_key), member, codec](RecordSchema<T>& schema) {
            schema.field(key, member, codec);
        };
        entries_.push_back(std::move(entry));
        return *this;
    }

    // An option whose value the entry reads itself: `read` gets the word and
    // the member, and its failure is the reading's failure, message unchanged.
    template <class M>
    OptionTable& custom(std::string long_name, M T::*member, Result<void> (*read)(std::string word, M& out)) {
        return add(std::move(long_name), OptionRule::Custom,
                   [member, read](T& record, OptionValue&& value) -> Result<void> {
                       return read(std::get<std::string>(std::move(value)), record.*member);
                   });
    }

    // An option that takes a value and drops it (accepted for compatibility).
    OptionTable& dropped(std::string long_name) {
        return add(std::move(long_name), OptionRule::Dropped,
                   [](T&, OptionValue&&) -> Result<void> { return {}; });
    }

    // Another word for the entry added last ("-i" for "--input"). Messages
    // still name the long name.
    OptionTable& alias(std::string word) {
        if (entries_.empty() || entries_.back().words.empty()) {
            throw std::logic_error("an alias needs a command-line option before it: " + word);
        }
        claim(word);
        entries_.back().words.push_back(std::move(word));
        return *this;
    }

    // Every command-line option of `table`, setting the members of the
    // record at `member`. Their JSON fields are not taken over: they belong
    // to the inner record's own schema.
    template <class R>
    OptionTable& include(R T::*member, const OptionTable<R>& table) {
        for (const OptionEntry<R>& inner : table.entries()) {
            if (inner.words.empty()) continue;  // a JSON-only field
            for (const std::string& word : inner.words) claim(word);
            OptionEntry<T> entry;
            entry.long_name = inner.long_name;
            entry.words = inner.words;
            entry.rule = inner.rule;
            entry.store = [member, store = inner.store](T& record, OptionValue&& value) {
                return store(record.*member, std::move(value));
            };
            entries_.push_back(std::move(entry));
        }
        return *this;
    }

    // The entry that `word` selects (compared byte for byte), or nullptr.
    const OptionEntry<T>* find(std::string_view word) const {
        for (const OptionEntry<T>& entry : entries_) {
            for (const std::string& w : entry.words) {
                if (w == word) return &entry;
            }
        }
        return nullptr;
    }

    const std::vector<OptionEntry<T>>& entries() const { return entries_; }

    // The JSON schema of T made of the entries added with `field` and
    // `json_only`, in the order added. `name` is the record's type name in
    // messages ("CenterlineOptionsCore").
    RecordSchema<T> record_schema(std::string name) const {
        RecordSchema<T> schema(std::move(name));
        for (const OptionEntry<T>& entry : entries_) {
            if (entry.add_json_field) entry.add_json_field(schema);
        }
        return schema;
    }

    // "--" and the key with each "_" written "-": "max_size" -> "--max-size".
    static std::string option_name_of_key(std::string_view key) {
        std::string name = "--";
        for (char c : key) name.push_back(c == '_' ? '-' : c);
        return name;
    }

  private:
    OptionTable& add(std::string long_name, OptionRule rule,
                     std::function<Result<void>(T&, OptionValue&&)> store) {
        claim(long_name);
        OptionEntry<T> entry;
        entry.words.push_back(long_name);
        entry.long_name = std::move(long_name);
        entry.rule = rule;
        entry.store = std::move(store);
        entries_.push_back(std::move(entry));
        return *this;
    }

    // A word given to two entries is a fault of the table itself, found the
    // first time the table is built (so by any test of its command).
    void claim(std::string_view word) const {
        if (word.empty() || find(word) != nullptr) {
            throw std::logic_error("option word given twice or empty: " + std::string(word));
        }
    }

    std::vector<OptionEntry<T>> entries_;
};

}  // namespace krelo::json
