/*
 * Holds query parameters and rewrites ":name" placeholders into positional "?" markers.
 * ParseSQLParams scans a masked copy of the text from SqlCodeMask, so colons inside literals,
 * quoted names and comments are skipped. It returns the rewritten text together with the names in
 * placeholder order. TParams::ParseSQL can pass those names to SetNames, which rebuilds the list
 * with one parameter per distinct name, reusing the existing object and its value wherever a name
 * survives. TParam keeps a QVariant plus a bound flag; SetValue and every typed setter set the
 * flag, and Clear resets it.
 */
#include "platform/engine/Params.h"

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/engine/SqlNames.h"

#include <algorithm>

namespace nuv {

namespace {

const char* const kParamNotFound = "Parameter '%s' not found";

// Uses Unicode letter and digit tests, so non-ASCII letters also continue a name.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A Null value gives a value-initialised T (0, false, 0.0 or an invalid QDateTime) instead of
// failing. Otherwise a copy is converted, so value_ itself never changes type, and a conversion
// QVariant rejects raises EVariantError.
template <typename T> T converted(const QVariant& value, QMetaType::Type type) {
    if (VarIsNull(value)) return T();
    QVariant v = value;
    if (!v.convert(QMetaType(type))) throw EVariantError(SInvalidVarCast);
    return v.value<T>();
}

} // namespace

// ---------------------------------------------------------------------------
// TParam

void TParam::SetValue(const QVariant& value) {
    value_ = value;
    // Set even when the value is Null, so an explicit Null counts as bound.
    bound_ = true;
}

bool TParam::IsNull() const {
    return VarIsNull(value_);
}

void TParam::Clear() {
    // dataType_ is left as it is, so a later SetValue binds with the old type.
    value_ = QVariant();
    bound_ = false;
}

void TParam::SetTyped(TFieldType type, const QVariant& value) {
    // The type is stored before the value so both change together through SetValue.
    dataType_ = type;
    SetValue(value);
}

QString TParam::AsString() const {
    return VarToStr(value_);
}

int TParam::AsInteger() const {
    return converted<int>(value_, QMetaType::Int);
}

qint64 TParam::AsLargeInt() const {
    return converted<qint64>(value_, QMetaType::LongLong);
}

double TParam::AsFloat() const {
    return converted<double>(value_, QMetaType::Double);
}

bool TParam::AsBoolean() const {
    return converted<bool>(value_, QMetaType::Bool);
}

QDateTime TParam::AsDateTime() const {
    // A date-only value becomes midnight UTC of that day instead of going through the generic
    // conversion.
    if (value_.typeId() == QMetaType::QDate)
        return QDateTime(value_.toDate(), QTime(0, 0), Qt::UTC);
    return converted<QDateTime>(value_, QMetaType::QDateTime);
}

void TParam::Assign(const TParam& source) {
    name_ = source.name_;
    dataType_ = source.dataType_;
    value_ = source.value_;
    bound_ = source.bound_;
}

// ---------------------------------------------------------------------------
// Parsing

TParsedSQL ParseSQLParams(const QString& sql) {
    // Positions found in the mask are used to cut sql, so the mask must keep the text's length and
    // positions.
    const QString code = SqlCodeMask(sql);
    const qsizetype n = code.size();
    TParsedSQL parsed;
    parsed.Text.reserve(n);
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < n) {
        if (code[i] != u':') {
            ++i;
            continue;
        }
        // Every colon of a run is skipped, so "x::int" and ":::a" produce no placeholder.
        if (i + 1 < n && code[i + 1] == u':') {
            // A cast ("x::int"), and any further colons belong to it too.
            while (i < n && code[i] == u':')
                ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isNameChar(code[end]))
            ++end;
        // A colon not followed by a name character, as in ": " or ":)", stays as plain text.
        if (end == i + 1) {
            ++i;
            continue;
        }
        // Copies from sql, not from the mask, so literals and comments keep their real content.
        // For example, "a = :id or b = :id" becomes "a = ? or b = ?" with Names ["id", "id"].
        parsed.Text += QStringView(sql).mid(copied, i - copied);
        parsed.Text += u'?';
        parsed.Names << sql.mid(i + 1, end - i - 1);
        copied = end;
        i = end;
    }
    // Appends the text after the last placeholder, or the whole text when there is none.
    parsed.Text += QStringView(sql).mid(copied);
    return parsed;
}

// ---------------------------------------------------------------------------
// TParams

TParam* TParams::Items(int index) const {
    // Both negative and too-large indexes raise EListError with the index.
    if (index < 0 || index >= Count()) throw EListError(SListIndexError, index);
    return items_[size_t(index)].get();
}

// Linear and case-insensitive; with duplicate names, the earliest parameter wins.
TParam* TParams::FindParam(const QString& name) const {
    for (const auto& p : items_)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

TParam* TParams::ParamByName(const QString& name) const {
    TParam* p = FindParam(name);
    if (!p) throw EDatabaseError(kParamNotFound, name);
    return p;
}

TParam* TParams::CreateParam(TFieldType type, const QString& name) {
    // Does not check for an existing name, so a duplicate is shadowed by the earlier one in
    // FindParam.
    items_.push_back(std::make_unique<TParam>(name, type));
    return items_.back().get();
}

// Parameters missing from source are left untouched.
void TParams::AssignValues(const TParams& source) {
    for (const auto& p : items_) {
        if (const TParam* from = source.FindParam(p->Name())) {
            QString name = p->Name();
            p->Assign(*from);
            // Restores this list's spelling, since the match ignored case and Assign copied the
            // source's name.
            p->SetName(name);
        }
    }
}

void TParams::SetNames(const QStringList& names) {
    std::vector<std::unique_ptr<TParam>> old = std::move(items_);
    // Puts the moved-from vector into a known empty state before the new list is built.
    items_.clear();
    for (const QString& name : names) {
        // Checked against the list being built, so ["id", "ID"] yields a single parameter named
        // "id".
        if (FindParam(name)) continue;
        auto kept = std::find_if(old.begin(), old.end(), [&](const auto& p) {
            // Entries already moved into the new list are null in old, hence the null test.
            return p && p->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (kept != old.end()) {
            items_.push_back(std::move(*kept));
            // Takes the spelling used in the new names.
            items_.back()->SetName(name);
        } else {
            // New names get ftUnknown and start unbound; old parameters that were not matched are
            // destroyed with old.
            CreateParam(ftUnknown, name);
        }
    }
}

QString TParams::ParseSQL(const QString& sql, bool createParams) {
    TParsedSQL parsed = ParseSQLParams(sql);
    // Without createParams, the list is left as it was and only the rewritten text is returned.
    if (createParams) SetNames(parsed.Names);
    return parsed.Text;
}

} // namespace nuv
