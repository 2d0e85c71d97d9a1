#include "eval/front_joins.h"

#include <cstddef>

#include "eval/element_joins.h"
#include "value/value.h"

namespace expreval {

namespace {

// Whether pieces of kind may be gathered in front of each element of list.
bool ElementsTake(Settled kind, std::string_view list, Settled listForm) {
    if (kind == Settled::kList ||
        (listForm != Settled::kList && ClassifySettled(list) != Settled::kList))
        return false;
    if (kind == Settled::kString)
        return ElementsAreSettled(list, true);
    return ForEachListElement(list, [](std::string_view element) {
        return IsNumberForm(ClassifySettled(element)) && element[0] != '-';
    });
}

}  // namespace

bool GatherFrontJoin(const Operator& join, std::string_view piece, std::string_view value,
                     Settled valueForm, FrontJoins& front, bool copy, bool elements) {
    if (join.elementJoin == ElementJoin::kNone || piece.empty() || value.empty())
        return false;
    const Settled pieceForm = ClassifySettled(piece);
    Settled kind = pieceForm;
    if (IsNumberForm(pieceForm) && join.elementJoin == ElementJoin::kStringsAndNumbers)
        kind = Settled::kNumber;
    else if (pieceForm != Settled::kString && pieceForm != Settled::kList)
        return false;
    if (front.join != nullptr) {
        if (&join != front.join || kind != front.kind || front.pieces.back()[0] == '-' ||
            (front.elements && kind == Settled::kString && piece.find('}') != piece.npos))
            return false;
    } else {
        const bool inFront = kind == Settled::kNumber ? IsNumberForm(valueForm) && value[0] != '-'
                                                      : valueForm == kind;
        const bool beforeElements = !inFront && elements && value[0] == '{' &&
                                    piece.find('}') == piece.npos &&
                                    ElementsTake(kind, value, valueForm);
        if (!inFront && !beforeElements)
            return false;
        front.join = &join;
        front.kind = kind;
        front.elements = beforeElements;
        front.pieces.clear();
        front.copies.clear();
    }
    if (copy)
        piece = front.copies.emplace_back(piece);
    front.pieces.push_back(piece);
    return true;
}

namespace {

// Strings join their contents; lists their elements, each list's followed
// by a comma, empty ones too; numbers join their digits, of which "."
// keeps the first point and drops every later one, as it drops the second
// point at each join in turn. The pieces from first on are written, the
// last gathered first, then value.
std::string Write(FrontJoins& front, size_t first, std::string_view value, Settled& form) {
    size_t size = value.size();
    for (size_t i = first; i < front.pieces.size(); ++i)
        size += front.pieces[i].size();
    std::string text;
    text.reserve(size);
    if (front.kind != Settled::kNumber) {
        const bool list = front.kind == Settled::kList;
        text.push_back(value.front());
        for (size_t i = front.pieces.size(); i-- > first;) {
            text.append(front.pieces[i].substr(1, front.pieces[i].size() - 2));
            if (list)
                text.push_back(',');
        }
        text.append(value.substr(1));
        form = front.kind;
    } else {
        bool point = false;
        for (size_t i = front.pieces.size(); i-- > first;)
            AppendNumberDigits(text, front.pieces[i], point);
        AppendNumberDigits(text, value, point);
        form = point ? Settled::kPointNumber : Settled::kNumber;
    }
    front.join = nullptr;
    front.pieces.clear();
    front.copies.clear();
    return text;
}

}  // namespace

std::string WriteFrontJoins(FrontJoins& front, std::string_view value, Settled& form) {
    return Write(front, 0, value, form);
}

std::string WriteFrontPiece(FrontJoins& front, Settled& form) {
    return Write(front, 1, front.pieces.front(), form);
}

}  // namespace expreval
