#include "platform/engine/PgCursorRows.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineError.h"
#include "platform/engine/PgHandle.h"
#include "platform/engine/SqlNames.h"

#include <QRegularExpression>
#include <QSqlField>
#include <atomic>
#include <libpq-fe.h>
#include <limits>

namespace nuv {

namespace {

// PostgreSQL type OIDs (pg_type.h) that read as other than text.
enum PgType {
    pgBool = 16,
    pgBytea = 17,
    pgInt8 = 20,
    pgInt2 = 21,
    pgInt4 = 23,
    pgOid = 26,
    pgFloat4 = 700,
    pgFloat8 = 701,
    pgTimestamp = 1114,
    pgTimestampTz = 1184,
    pgNumeric = 1700,
};
constexpr int kVarHeaderSize = 4; // VARHDRSZ: counted in a type modifier

QByteArray nextCursorName() {
    static std::atomic<quint64> counter{0};
    return "nuv_query_" + QByteArray::number(++counter);
}

// The text with "?" placeholders (outside literals, quoted names and
// comments) numbered "$1", "$2"... as the server expects them.
QString numberedPlaceholders(const QString& sql) {
    const QString code = SqlCodeMask(sql);
    QString text;
    text.reserve(sql.size() + 16);
    int number = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (code[i] == u'?')
            text += u'$' + QString::number(++number);
        else
            text += sql[i];
    }
    return text;
}

// Parameters as the server takes them: text (binary for bytes), typed like
// the literals the Qt driver would write, so results do not depend on the way
// a query runs.
struct Params {
    std::vector<QByteArray> data;
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit Params(const QVariantList& bound) {
        const size_t n = size_t(bound.size());
        data.resize(n);
        types.assign(n, 0);
        values.assign(n, nullptr);
        lengths.assign(n, 0);
        formats.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = bound[qsizetype(i)];
            if (!v.isValid() || v.isNull()) continue;
            switch (v.typeId()) {
            case QMetaType::Bool:
                data[i] = v.toBool() ? "true" : "false";
                types[i] = pgBool;
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: {
                const qint64 n64 = v.toLongLong();
                data[i] = QByteArray::number(n64);
                types[i] = n64 >= std::numeric_limits<qint32>::min() &&
                                   n64 <= std::numeric_limits<qint32>::max()
                               ? pgInt4
                               : pgInt8;
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float:
                data[i] = QByteArray::number(v.toDouble(), 'g', 17);
                types[i] = pgFloat8;
                break;
            case QMetaType::QByteArray:
                data[i] = v.toByteArray();
                types[i] = pgBytea;
                formats[i] = 1;
                break;
            default:
                data[i] = v.toString().toUtf8(); // the server infers the type
                break;
            }
            values[i] = data[i].constData();
            lengths[i] = int(data[i].size());
        }
    }
};

// A value of the result's text form as the Qt driver would give it; dates
// and times stay ISO text, which the record conversion reads directly.
QVariant valueOf(Oid type, const char* text, int length) {
    switch (type) {
    case pgBool:
        return text[0] == 't';
    case pgInt2:
    case pgInt4:
        return QByteArray::fromRawData(text, length).toInt();
    case pgInt8:
    case pgOid:
        return QByteArray::fromRawData(text, length).toLongLong();
    case pgFloat4:
    case pgFloat8:
    case pgNumeric: {
        const QByteArray number = QByteArray::fromRawData(text, length);
        if (number == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (number == "Infinity") return std::numeric_limits<double>::infinity();
        if (number == "-Infinity") return -std::numeric_limits<double>::infinity();
        return number.toDouble();
    }
    case pgBytea: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes) return QByteArray();
        QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        if (value.isNull()) value = QByteArray(""); // an empty value, not Null
        return value;
    }
    default:
        return QString::fromUtf8(text, length);
    }
}

// The columns of a result, with length and precision as the Qt driver
// reports them (a numeric's precision as length, its scale as precision).
QSqlRecord recordOf(const PGresult* result) {
    QSqlRecord record;
    for (int i = 0; i < PQnfields(result); ++i) {
        const Oid type = PQftype(result, i);
        int length = PQfsize(result, i);
        int precision = PQfmod(result, i);
        if (type == pgNumeric) {
            if (precision != -1) {
                length = precision >> 16;
                precision = (precision - kVarHeaderSize) & 0xffff;
            }
        } else if (type == pgTimestamp || type == pgTimestampTz) {
            precision = 3;
        } else if (length == -1 && precision >= kVarHeaderSize) {
            length = precision - kVarHeaderSize;
            precision = -1;
        }
        QSqlField field(QString::fromUtf8(PQfname(result, i)));
        field.setLength(length);
        field.setPrecision(precision);
        field.setSqlType(int(type));
        record.append(field);
    }
    return record;
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

} // namespace

bool TPgCursorRows::Suits(const QString& sql) {
    QString code = SqlCodeMask(sql).trimmed();
    while (code.endsWith(u';'))
        code.chop(1);
    // More than one statement, or one that changes data, locks rows or makes
    // a table: the server takes none of them as a cursor.
    if (code.contains(u';')) return false;
    static const QRegularExpression query(QStringLiteral("^[\\s(]*(select|values|table|with)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refused(
        QStringLiteral("\\b(insert|update|delete|merge|into|share)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return query.match(code).hasMatch() && !refused.match(code).hasMatch();
}

TPgCursorRows::TPgCursorRows(TDatabase* db, const QString& sql, const QVariantList& values)
    : conn_(PgConnectionOf(db->Connection())), place_(DatabasePlace(db->Connection())),
      name_(nextCursorName()) {
    QString text = sql.trimmed();
    const QString code = SqlCodeMask(text);
    qsizetype end = text.size();
    // Trailing semicolons end the text; blanks of a masked literal do not.
    while (end > 0 && code[end - 1] == text[end - 1] &&
           (text[end - 1] == u';' || text[end - 1].isSpace()))
        --end;
    text.truncate(end);
    const QByteArray declare = "DECLARE " + name_ + " NO SCROLL CURSOR WITH HOLD FOR " +
                               numberedPlaceholders(text).toUtf8();
    Params params(values);
    Result result(PQexecParams(conn_, declare.constData(), int(params.values.size()),
                               params.types.data(), params.values.data(), params.lengths.data(),
                               params.formats.data(), 0));
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) Fail(result.get());
    open_ = true;
}

TPgCursorRows::~TPgCursorRows() {
    Close();
}

void TPgCursorRows::Close() {
    if (!open_) return;
    open_ = false;
    // Fails only when the connection is gone or its transaction failed;
    // the server drops the cursor with either.
    PQclear(PQexec(conn_, ("CLOSE " + name_).constData()));
}

void TPgCursorRows::Fail(const PGresult* result) {
    QString text =
        result ? QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (text.trimmed().isEmpty()) text = QString::fromUtf8(PQerrorMessage(conn_));
    throw EDatabaseError(EngineMessage(place_, text, PQstatus(conn_) == CONNECTION_BAD));
}

bool TPgCursorRows::Read(int count, std::vector<QVariantList>& rows) {
    if (!open_) return true;
    const QByteArray fetch = count < 0
                                 ? "FETCH ALL FROM " + name_
                                 : "FETCH FORWARD " + QByteArray::number(count) + " FROM " + name_;
    Result result(PQexec(conn_, fetch.constData()));
    if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK) Fail(result.get());
    const PGresult* r = result.get();
    if (!described_) {
        record_ = recordOf(r);
        described_ = true;
    }
    const int columns = PQnfields(r);
    std::vector<Oid> types(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        types[size_t(c)] = PQftype(r, c);
    const int fetched = PQntuples(r);
    rows.reserve(rows.size() + size_t(fetched));
    for (int row = 0; row < fetched; ++row) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(r, row, c))
                values << QVariant();
            else
                values << valueOf(types[size_t(c)], PQgetvalue(r, row, c), PQgetlength(r, row, c));
        }
        rows.push_back(std::move(values));
    }
    // A short batch is the end: the server's copy of the result goes at once.
    const bool end = count < 0 || fetched < count;
    if (end) Close();
    return end;
}

} // namespace nuv
