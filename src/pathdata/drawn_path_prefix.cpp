#include "pathdata/drawn_path_prefix.h"

#include <cmath>

#include "base/decimal.h"
#include "pathdata/path_tokenizer.h"

namespace krelo::pathdata {
namespace {

// A number of fewer significant integer digits plus exponent than this is
// finite, whatever its digits.
constexpr long long kSafeDecimalPower = 300;

// The separators of path data but the comma.
bool is_blank(char c) { return c != ',' && is_list_separator(c); }

bool is_number_start(char c) { return is_ascii_digit(c) || c == '+' || c == '-' || c == '.'; }

// The numbers one group of a command's parameters takes (its lower-case
// letter), or 0 for a letter that is no command. An arc's group holds two
// flags besides its five numbers.
int group_size(char lower) {
    switch (lower) {
        case 'm': case 'l': case 't': return 2;
        case 'h': case 'v': return 1;
        case 'c': return 6;
        case 's': case 'q': return 4;
        case 'a': return 7;
        default: return 0;
    }
}

char lower_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A position in the text and the first error found.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    std::size_t pos() const { return pos_; }
    // The end of the last number or flag read, before its separator.
    std::size_t parameter_end() const { return parameter_end_; }
    void advance() { ++pos_; }
    const std::optional<std::string>& error() const { return error_; }

    void skip_blanks() {
        while (!at_end() && is_blank(peek())) ++pos_;
    }

    // Blanks with at most one comma among them, after a number or a flag.
    void skip_separator() {
        skip_blanks();
        if (!at_end() && peek() == ',') {
            ++pos_;
            skip_blanks();
        }
    }

    // One number and the separator after it; false (with the error) when
    // none reads here.
    bool number() {
        const std::size_t start = pos_;
        if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
        if (at_end() || (!is_ascii_digit(peek()) && peek() != '.')) return unexpected();
        while (!at_end() && peek() == '0') ++pos_;
        const std::size_t integer_start = pos_;  // the first significant digit of the integer part
        while (!at_end() && is_ascii_digit(peek())) ++pos_;
        const std::size_t integer_digits = pos_ - integer_start;
        const bool integer = pos_ > start && is_ascii_digit(text_[pos_ - 1]);
        if (!at_end() && peek() == '.') {
            ++pos_;
            // "10." is a number, "." none.
            if (!integer && (at_end() || !is_ascii_digit(peek()))) return unexpected();
            while (!at_end() && is_ascii_digit(peek())) ++pos_;
        }
        long long power = 0;  // the exponent's value, saturated
        if (pos_ + 1 < text_.size() && (peek() == 'e' || peek() == 'E') && text_[pos_ + 1] != 'x' &&
            text_[pos_ + 1] != 'm') {
            ++pos_;
            bool positive = true;
            if (peek() == '+' || peek() == '-') {
                positive = peek() == '+';
                ++pos_;
            }
            if (at_end() || !is_ascii_digit(peek())) return unexpected();
            for (; !at_end() && is_ascii_digit(peek()); ++pos_) {
                if (power <= kSafeDecimalPower) power = power * 10 + (peek() - '0');
            }
            if (!positive) power = -power;
        }
        // Below 10^300 the value is finite without being read.
        if (static_cast<long long>(integer_digits) + power > kSafeDecimalPower) {
            const std::optional<double> value = read_decimal(text_.substr(start, pos_ - start));
            if (!value || !std::isfinite(*value)) return out_of_range(start);
        }
        parameter_end_ = pos_;
        skip_separator();
        return true;
    }

    // One arc flag and the separator after it.
    bool flag() {
        if (at_end() || (peek() != '0' && peek() != '1')) return unexpected();
        parameter_end_ = ++pos_;
        skip_separator();
        return true;
    }

    // Fails at the current position.
    bool unexpected() {
        if (at_end()) {
            error_ = "Invalid path data: unexpected end";
            return false;
        }
        // Only a printable ASCII character is quoted, so that the message
        // stays valid UTF-8 whatever the text holds.
        const char c = peek();
        std::string message = "Invalid path data: unexpected ";
        if (c > ' ' && c < 0x7f) {
            message += {'\'', c, '\''};
        } else {
            message += "character";
        }
        message += " at offset " + std::to_string(pos_);
        error_ = std::move(message);
        return false;
    }

  private:
    bool out_of_range(std::size_t start) {
        error_ = "Invalid path data: number out of range at offset " + std::to_string(start);
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t parameter_end_ = 0;
    std::optional<std::string> error_;
};

// Reads one group of parameters of the command `lower` (an arc's fourth
// and fifth are flags).
bool read_group(Scanner& scanner, char lower) {
    const int count = group_size(lower);
    for (int i = 0; i < count; ++i) {
        const bool is_flag = lower == 'a' && (i == 3 || i == 4);
        if (!(is_flag ? scanner.flag() : scanner.number())) return false;
    }
    return true;
}

}  // namespace

DrawnPathPrefix drawn_path_prefix(std::string_view text) {
    Scanner scanner(text);
    scanner.skip_blanks();
    char command = 0;   // the last command letter read (0 before the first)
    std::size_t drawn = 0;  // the end of the last whole segment
    while (!scanner.at_end()) {
        const char c = scanner.peek();
        if (is_letter(c)) {
            const char lower = lower_letter(c);
            if ((group_size(lower) == 0 && lower != 'z') || (command == 0 && lower != 'm')) {
                scanner.unexpected();
                break;
            }
            scanner.advance();
            command = c;
            if (lower == 'z') {
                drawn = scanner.pos();
                scanner.skip_blanks();
                continue;
            }
            scanner.skip_blanks();
        } else if (command == 0 || lower_letter(command) == 'z' || !is_number_start(c)) {
            // Parameters repeat without their letter, but never a closepath's.
            scanner.unexpected();
            break;
        }
        if (!read_group(scanner, lower_letter(command))) break;
        drawn = scanner.parameter_end();
    }
    if (!scanner.error()) return DrawnPathPrefix{text.size(), std::nullopt};
    return DrawnPathPrefix{drawn, scanner.error()};
}

}  // namespace krelo::pathdata
