#include "expreval/values.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "eval/whole_value.h"
#include "value/lexicon.h"
#include "value/value.h"

// Each helper builds or reads a text and lets IsValueText, the rule every
// stored value follows, decide whether it may stand.
namespace expreval {

bool IsValueText(std::string_view text) {
    return IsStorableValue(text);
}

namespace {

[[noreturn]] void Refuse(const char* what, std::string_view text) {
    throw std::invalid_argument(std::string("expreval: ") + what + ": " + std::string(text));
}

}  // namespace

std::string ToStringValue(std::string_view characters) {
    std::string value;
    value.reserve(characters.size() + 2);
    value += kQuote;
    value += characters;
    value += kQuote;
    if (!IsValueText(value))
        Refuse("no string value holds these characters", characters);
    return value;
}

std::string FromStringValue(std::string_view value) {
    if (!IsString(value) || !IsValueText(value))
        Refuse("not a string value", value);
    return std::string(value.substr(1, value.size() - 2));
}

std::string ToListValue(const std::vector<std::string>& elements) {
    if (elements.empty())
        throw std::invalid_argument("expreval: a list has at least one element");
    std::string list(1, '{');
    for (const std::string& element : elements) {
        if (!IsValueText(element))
            Refuse("not a value text", element);
        if (list.size() > 1)
            list += ',';
        list += element;
    }
    list += '}';
    if (!IsValueText(list) || FromListValue(list) != elements)
        Refuse("no list value holds these elements", list);
    return list;
}

std::vector<std::string> FromListValue(std::string_view value) {
    if (!IsList(value) || !IsValueText(value))
        Refuse("not a list value", value);
    std::vector<std::string> elements;
    for (const std::string_view element : ListElements(value))
        elements.emplace_back(element);
    return elements;
}

std::string ToNumberValue(double number) {
    return NumberToText(number);
}

double FromNumberValue(std::string_view value) {
    if (const std::optional<double> nonFinite = NonFiniteNumber(value))
        return *nonFinite;
    if (IsString(value) || IsList(value) || !IsValueText(value))
        Refuse("not a number value", value);
    return TextToNumber(value);
}

// The line is read as evaluation reads it: rewritten, then cut into the
// scan's tokens by the lexicon's rules (a number takes "1e5" of "1e5x" and
// "1.e5" of "1.e5x"; a string ends at a quote not after a backslash). A
// call's name is a name too: the walk goes on into its argument, and into
// a list still open, whose elements are evaluated as expressions.
std::optional<std::string> NameAtEnd(std::string_view typed) {
    std::string text(typed);
    StripWhiteSpaceAndFoldCase(text);
    size_t nameStart = kNoToken;  // of the last token, a name
    for (size_t i = 0; i < text.size();) {
        const char ch = text[i];
        size_t end = i + 1;
        if (ch == kQuote) {
            end = StringEnd(text, i);
            if (end == kNoToken)
                return std::nullopt;
        } else if (ch == '{') {
            end = ListEnd(text, i);
            if (end == kNoToken)
                end = i + 1;
        } else if (IsDigit(ch)) {
            end = ScanNumberToken(text, i).end;
            if (end == kNoToken)
                return std::string();  // a number ends the line
        } else if (IsNameStart(ch)) {
            end = NameEnd(text, i);
        }
        nameStart = IsNameStart(ch) ? i : kNoToken;
        i = end;
    }
    return nameStart == kNoToken ? std::string() : text.substr(nameStart);
}

}  // namespace expreval
