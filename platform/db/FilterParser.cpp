/*
 * Turns filter text into a Condition tree in two passes. The Lexer first splits the whole text
 * into tokens that always end with an End token, and then the Parser descends over them by
 * precedence. Every syntax problem is thrown as EDatabaseError with SFilterSyntax and a detail
 * naming the offending token or its 1-based position. Blank text gives nullptr. Field names are
 * written as bare words, "double quoted" or [bracketed], and strings in single quotes. Keywords
 * match case-insensitively.
 */
#include "platform/db/FilterParser.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"

namespace nuv::filter {

namespace {

[[noreturn]] void raiseMalformed(const QString& detail) {
    throw EDatabaseError(SFilterSyntax, detail);
}

struct Token {
    enum class Kind { Word, Name, String, Number, Compare, Open, Close, End };
    Kind kind = Kind::End;
    QString value;  // word, unquoted name or string, number text
    QString source; // as written, for messages
    CompareOp op = CompareOp::Equal;
    // 1-based (start + 1), used only in messages.
    int position = 0;

    bool IsWord(QLatin1StringView keyword) const {
        return kind == Kind::Word && value.compare(keyword, Qt::CaseInsensitive) == 0;
    }
};

QString describe(const Token& token) {
    if (token.kind == Token::Kind::End) return QStringLiteral("end of expression");
    return QStringLiteral("'%1' at position %2").arg(token.source).arg(token.position);
}

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

class Lexer {
public:
    explicit Lexer(const QString& text) : text_(text) {}

    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        for (;;) {
            while (pos_ < text_.size() && text_[pos_].isSpace())
                ++pos_;
            tokens.push_back(next());
            if (tokens.back().kind == Token::Kind::End) return tokens;
        }
    }

private:
    // Lookahead past the end yields a null QChar, which is no digit, name character or quote, so
    // scanning loops stop there without an index check.
    QChar at(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

    Token make(Token::Kind kind, qsizetype start, QString value = {}) const {
        Token token;
        token.kind = kind;
        token.source = text_.mid(start, pos_ - start);
        // Words keep their text as written. Other kinds carry the decoded value, such as a string
        // without its quotes or doubled quotes.
        token.value = kind == Token::Kind::Word ? token.source : std::move(value);
        token.position = int(start) + 1;
        return token;
    }

    Token next() {
        const qsizetype start = pos_;
        if (pos_ >= text_.size()) return make(Token::Kind::End, start);
        const QChar c = text_[pos_];
        if (c == u'\'') return quoted(u'\'', Token::Kind::String, "unterminated string");
        if (c == u'"') return quoted(u'"', Token::Kind::Name, "unterminated field name");
        if (c == u'[') return bracketed();
        // A leading sign is lexed into the number, so "a>-5" gives a, >, -5. A sign not followed
        // by a digit, as in "-x", falls through to the unexpected-character error.
        if (isDigit(c) || ((c == u'.' || c == u'+' || c == u'-') && startsNumber(pos_)))
            return number();
        if (isNameStart(c)) {
            while (pos_ < text_.size() && isNameChar(text_[pos_]))
                ++pos_;
            return make(Token::Kind::Word, start);
        }
        if (c == u'(' || c == u')') {
            ++pos_;
            return make(c == u'(' ? Token::Kind::Open : Token::Kind::Close, start);
        }
        if (c == u'=' || c == u'<' || c == u'>') return comparison();
        // Any other character, such as '!' or '&', ends lexing here.
        raiseMalformed(
            QStringLiteral("unexpected character '%1' at position %2").arg(c).arg(start + 1));
    }

    // A sign or a point starts a number only when a digit follows it.
    bool startsNumber(qsizetype i) const {
        // ".5", "-.5" and "+3" start numbers; "-" alone and "+x" do not.
        if (at(i) == u'+' || at(i) == u'-') ++i;
        if (at(i) == u'.') ++i;
        return isDigit(at(i));
    }

    Token number() {
        const qsizetype start = pos_;
        auto digits = [this] {
            const qsizetype from = pos_;
            while (isDigit(at(pos_)))
                ++pos_;
            return pos_ > from;
        };
        if (at(pos_) == u'+' || at(pos_) == u'-') ++pos_;
        // Digits on either side of the point are enough ("5." and ".5"). An exponent must have
        // digits and follow a valid mantissa, so "1e5" passes and "1e" fails.
        bool valid = digits();
        if (at(pos_) == u'.') {
            ++pos_;
            valid = digits() || valid;
        }
        if (at(pos_) == u'e' || at(pos_) == u'E') {
            ++pos_;
            if (at(pos_) == u'+' || at(pos_) == u'-') ++pos_;
            valid = digits() && valid;
        }
        // Trailing letters or points are swallowed into the token, so "12abc" or "1.2.3" is
        // reported as one invalid number instead of being split into several tokens.
        if (isNameChar(at(pos_)) || at(pos_) == u'.') {
            while (isNameChar(at(pos_)) || at(pos_) == u'.')
                ++pos_;
            valid = false;
        }
        Token token = make(Token::Kind::Number, start, text_.mid(start, pos_ - start));
        if (!valid) raiseMalformed(QStringLiteral("invalid number %1").arg(describe(token)));
        return token;
    }

    // Text between two quote characters, a doubled quote standing for one.
    Token quoted(QChar quote, Token::Kind kind, const char* unterminated) {
        // start is the opening quote's index, and pos_ moves past it.
        const qsizetype start = pos_++;
        QString value;
        for (;;) {
            if (pos_ >= text_.size())
                raiseMalformed(QStringLiteral("%1 starting at position %2")
                                   .arg(QLatin1StringView(unterminated))
                                   .arg(start + 1));
            const QChar c = text_[pos_++];
            if (c != quote) {
                value += c;
            } else if (at(pos_) == quote) {
                value += c;
                ++pos_;
            } else {
                return make(kind, start, value);
            }
        }
    }

    Token bracketed() {
        const qsizetype start = pos_;
        // Brackets have no escape: the first ']' ends the name, so "[a]b]" yields name a, word b,
        // then an unexpected ']'.
        const qsizetype close = text_.indexOf(u']', start + 1);
        if (close < 0)
            raiseMalformed(
                QStringLiteral("missing ']' for the field name at position %1").arg(start + 1));
        pos_ = close + 1;
        return make(Token::Kind::Name, start, text_.mid(start + 1, close - start - 1));
    }

    Token comparison() {
        const qsizetype start = pos_;
        const QChar c = text_[pos_++];
        CompareOp op = CompareOp::Equal;
        // "<>" is NotEqual, "<=" and ">=" take two characters, and '=' is always one character. "a
        // == 1" therefore lexes as two Equal tokens and fails in parseOperand.
        if (c == u'<' && at(pos_) == u'>') {
            op = CompareOp::NotEqual;
            ++pos_;
        } else if (c != u'=' && at(pos_) == u'=') {
            op = c == u'<' ? CompareOp::LessEqual : CompareOp::GreaterEqual;
            ++pos_;
        } else if (c != u'=') {
            op = c == u'<' ? CompareOp::Less : CompareOp::Greater;
        }
        Token token = make(Token::Kind::Compare, start);
        token.op = op;
        return token;
    }

    // A reference only, so the text must outlive the lexer. In ParseFilter both exist just for the
    // call.
    const QString& text_;
    qsizetype pos_ = 0;
};

// Precedence from loosest to tightest: or, and, not, comparison.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::unique_ptr<Condition> Parse() {
        // Whitespace-only text leaves only the End token.
        if (peek().kind == Token::Kind::End) return nullptr;
        auto root = parseJoined(Condition::Kind::Or);
        // Leftover tokens, as in "a = 1 b", are an error.
        if (peek().kind != Token::Kind::End) unexpected(peek());
        return root;
    }

private:
    const Token& peek() const { return tokens_[index_]; }
    // take never moves past End, so peeking after the last token stays in range. The returned
    // reference stays valid because tokens_ is never changed after construction.
    const Token& take() {
        const Token& token = tokens_[index_];
        if (token.kind != Token::Kind::End) ++index_;
        return token;
    }

    [[noreturn]] static void unexpected(const Token& token) {
        raiseMalformed(QStringLiteral("unexpected %1").arg(describe(token)));
    }

    // A chain of terms joined by "or" (terms being "and" chains) or by "and".
    std::unique_ptr<Condition> parseJoined(Condition::Kind kind) {
        const bool isOr = kind == Condition::Kind::Or;
        const auto keyword = isOr ? QLatin1StringView("or") : QLatin1StringView("and");
        // Or chains take And chains as terms and And chains take parseNot, so "a or b and c"
        // becomes Or(a, And(b, c)).
        auto term = [&] { return isOr ? parseJoined(Condition::Kind::And) : parseNot(); };
        auto first = term();
        // A single term is returned unwrapped, so no Or or And node ever has just one child.
        if (!peek().IsWord(keyword)) return first;
        auto joined = std::make_unique<Condition>();
        joined->kind = kind;
        joined->terms.push_back(std::move(first));
        while (peek().IsWord(keyword)) {
            take();
            joined->terms.push_back(term());
        }
        return joined;
    }

    // Parentheses and "not" recurse; a bound keeps hostile texts from exhausting the stack.
    void enter(const Token& token) {
        // depth_ counts the parentheses and nots currently open; each caller decrements it after
        // its inner parse returns. The limit is MaxDepth (200).
        if (++depth_ > MaxDepth)
            raiseMalformed(QStringLiteral("nested too deeply at position %1").arg(token.position));
    }

    std::unique_ptr<Condition> parseNot() {
        if (!peek().IsWord(QLatin1StringView("not"))) return parsePrimary();
        enter(take());
        auto negation = std::make_unique<Condition>();
        negation->kind = Condition::Kind::Not;
        // Recursing into parseNot rather than parseJoined makes "not a and b" read as (not a) and
        // b. "not not a" gives two nested Not nodes.
        negation->terms.push_back(parseNot());
        --depth_;
        return negation;
    }

    std::unique_ptr<Condition> parsePrimary() {
        if (peek().kind == Token::Kind::Open) {
            const Token& open = take();
            enter(open);
            // "()" is rejected rather than read as an empty condition.
            if (peek().kind == Token::Kind::Close)
                raiseMalformed(
                    QStringLiteral("empty parentheses at position %1").arg(open.position));
            // Parentheses create no node of their own; the inner tree is returned as is.
            auto inner = parseJoined(Condition::Kind::Or);
            // Reached for "(a = 1", where the text ends before ')'.
            if (peek().kind == Token::Kind::End)
                raiseMalformed(
                    QStringLiteral("missing ')' for '(' at position %1").arg(open.position));
            if (peek().kind != Token::Kind::Close) unexpected(peek());
            take();
            --depth_;
            return inner;
        }
        auto condition = std::make_unique<Condition>();
        // A left operand, then a comparison, "is [not] null", or nothing. With nothing, the
        // operand alone is the condition, as for a bare boolean field.
        condition->left = parseOperand();
        if (peek().kind == Token::Kind::Compare) {
            condition->kind = Condition::Kind::Compare;
            condition->op = take().op;
            condition->right = parseOperand();
        } else if (peek().IsWord(QLatin1StringView("is"))) {
            take();
            condition->kind = Condition::Kind::IsNull;
            if (peek().IsWord(QLatin1StringView("not"))) {
                take();
                condition->negated = true;
            }
            if (!peek().IsWord(QLatin1StringView("null")))
                raiseMalformed(QStringLiteral("expected 'null' after 'is' but found %1")
                                   .arg(describe(peek())));
            take();
        } else {
            condition->kind = Condition::Kind::Operand;
        }
        return condition;
    }

    Operand parseOperand() {
        const Token& token = take();
        Operand operand;
        operand.position = token.position;
        switch (token.kind) {
        case Token::Kind::Name:
            operand.kind = Operand::Kind::Field;
            operand.text = token.value;
            return operand;
        case Token::Kind::String:
            operand.kind = Operand::Kind::String;
            operand.text = token.value;
            return operand;
        case Token::Kind::Number:
            operand.kind = Operand::Kind::Number;
            // Text that fits a qint64 is kept exactly. "1.5", "1e3" or a too-large integer leaves
            // isInteger false, and only the double is meaningful.
            operand.integer = token.value.toLongLong(&operand.isInteger);
            operand.number = token.value.toDouble();
            return operand;
        case Token::Kind::Word:
            // The word null leaves the operand's kind at its default, with only its position set.
            if (token.IsWord(QLatin1StringView("null"))) return operand;
            if (token.IsWord(QLatin1StringView("true")) ||
                token.IsWord(QLatin1StringView("false"))) {
                operand.kind = Operand::Kind::Boolean;
                operand.boolean = token.IsWord(QLatin1StringView("true"));
                return operand;
            }
            // Any non-keyword word is a field, so "a = b" compares two fields. "and", "or", "not"
            // and "is" can only be used as field names when quoted or bracketed.
            if (!isKeyword(token)) {
                operand.kind = Operand::Kind::Field;
                operand.text = token.value;
                return operand;
            }
            break;
        default:
            break;
        }
        // Reached for keywords, parentheses, comparisons and End. "a =" reports "found end of
        // expression".
        raiseMalformed(
            QStringLiteral("expected a field name or value but found %1").arg(describe(token)));
    }

    static bool isKeyword(const Token& token) {
        for (const char* keyword : {"and", "or", "not", "is"})
            if (token.IsWord(QLatin1StringView(keyword))) return true;
        return false;
    }

    static constexpr int MaxDepth = 200;
    std::vector<Token> tokens_;
    size_t index_ = 0;
    int depth_ = 0;
};

} // namespace

// The temporary Lexer borrows text and finishes tokenizing before the Parser starts.
std::unique_ptr<Condition> ParseFilter(const QString& text) {
    return Parser(Lexer(text).Tokens()).Parse();
}

} // namespace nuv::filter
