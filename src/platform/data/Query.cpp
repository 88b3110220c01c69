#include "Query.h"

#include "DatabaseAliases.h"
#include "DatabaseError.h"
#include "QueryPrivate.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>

namespace vorta {

namespace {

using State = Query::State;
using Status = Query::UpdateStatus;

struct Column {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;
    bool known = false;
};

// A SQLite declared type ("VARCHAR(60)", "NUMERIC(15,4)", "TIMESTAMP") as a field kind.
bool kindFromDeclared(const QString& declared, Column& col) {
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty())
        return false;
    static const QRegularExpression args(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))"));
    const auto m = args.match(t);
    const int first = m.hasMatch() ? m.captured(1).toInt() : 0;
    const bool hasScale = m.hasMatch() && m.capturedLength(2) > 0;
    const int scale = hasScale ? m.captured(2).toInt() : 0;
    col.known = true;
    if (t.startsWith(QLatin1String("TIMESTAMP")) || t.startsWith(QLatin1String("DATE")))
        col.kind = FieldKind::DateTime;
    else if (t.contains(QLatin1String("INT")) || t.startsWith(QLatin1String("BOOL")))
        col.kind = FieldKind::Integer;
    else if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")) ||
             t.startsWith(QLatin1String("NUMBER")))
        col.kind = m.hasMatch() && scale == 0 ? FieldKind::Integer : FieldKind::Float;
    else if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("FLOA")) ||
             t.startsWith(QLatin1String("DOUB")))
        col.kind = FieldKind::Float;
    else if (t.contains(QLatin1String("CHAR"))) {
        col.kind = FieldKind::Text;
        col.size = first;
    } else if (t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("CLOB")))
        col.kind = FieldKind::Memo;
    else if (t.startsWith(QLatin1String("BLOB")) || t.startsWith(QLatin1String("BYTEA")))
        col.kind = FieldKind::Blob;
    else
        col.known = false;
    return col.known;
}

// PostgreSQL type OIDs the driver reports.
enum PgOid {
    PgBool = 16,
    PgBytea = 17,
    PgInt8 = 20,
    PgInt2 = 21,
    PgInt4 = 23,
    PgText = 25,
    PgFloat4 = 700,
    PgFloat8 = 701,
    PgBpchar = 1042,
    PgVarchar = 1043,
    PgDate = 1082,
    PgTimestamp = 1114,
    PgTimestampTz = 1184,
    PgNumeric = 1700
};

bool kindFromPostgres(const QSqlField& f, Column& col) {
    col.known = true;
    switch (f.typeID()) {
    case PgBool:
    case PgInt2:
    case PgInt4:
    case PgInt8:
        col.kind = FieldKind::Integer;
        break;
    case PgFloat4:
    case PgFloat8:
        col.kind = FieldKind::Float;
        break;
    case PgNumeric:
        // NUMERIC(p,0) is a code or a count: an integer, as SQLite stores it.
        col.kind = f.length() > 0 && f.precision() == 0 ? FieldKind::Integer : FieldKind::Float;
        break;
    case PgText:
        col.kind = FieldKind::Memo;
        break;
    case PgBpchar:
    case PgVarchar:
        col.kind = FieldKind::Text;
        col.size = f.length() > 0 ? f.length() : 0;
        break;
    case PgDate:
    case PgTimestamp:
    case PgTimestampTz:
        col.kind = FieldKind::DateTime;
        break;
    case PgBytea:
        col.kind = FieldKind::Blob;
        break;
    default:
        col.known = false;
    }
    return col.known;
}

// A column without a declared type (an expression on SQLite) takes the kind of its values.
FieldKind kindFromValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return FieldKind::Integer;
    case QMetaType::Double:
        return FieldKind::Float;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    default:
        return Database::fromDb(v).typeId() == QMetaType::QDateTime ? FieldKind::DateTime
                                                                    : FieldKind::Text;
    }
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& q) {
    const QSqlResult* r = q.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

QString driverText(const QSqlError& error) {
    return Database::errorText(error);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------- QueryPrivate

QString QueryPrivate::label() const {
    return q->objectName().isEmpty() ? QStringLiteral("(sem nome)") : q->objectName();
}

void QueryPrivate::syncParams() {
    const QString text = sqlLines.join(QLatin1Char('\n'));
    if (parsedOnce && text == parsedFrom)
        return;
    parsed = parseSql(text);
    params.rebuild(parsed.names);
    parsedFrom = text;
    parsedOnce = true;
}

Database QueryPrivate::resolveDb() const {
    if (hasDb)
        return db;
    if (!alias.isEmpty())
        return DatabaseAliases::get(alias);
    throw Error(QStringLiteral("A consulta '%1' não tem banco de dados").arg(label()));
}

int QueryPrivate::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i]->name(), name))
            return int(i);
    return -1;
}

void QueryPrivate::checkActive() const {
    if (!active)
        throw Error(QStringLiteral("A consulta '%1' não está aberta").arg(label()));
}

void QueryPrivate::checkEditing() const {
    checkActive();
    if (state != State::Edit && state != State::Insert)
        throw Error(
            QStringLiteral("A consulta '%1' não está em modo de edição ou inserção").arg(label()));
}

QVariant QueryPrivate::storedValue(int row, int field) const {
    if (!active || row < 0 || row >= int(rows.size()) || field < 0 || field >= int(fields.size()))
        return {};
    if (row == current && (state == State::Edit || state == State::Insert))
        return buffer.value(field);
    return cell(rows[size_t(row)], field);
}

QVariant QueryPrivate::currentValue(int field) const {
    if (field < 0 || field >= int(fields.size()))
        return {};
    return detail::readValue(storedValue(current, field), fields[size_t(field)]->kind());
}

void QueryPrivate::setCurrentValue(int field, const QVariant& value) {
    checkEditing();
    Field& f = *fields[size_t(field)];
    if (f.isReadOnly())
        throw Error(QStringLiteral("O campo '%1' não pode ser modificado").arg(f.name()));
    buffer[field] = detail::toFieldValue(value, f.kind(), f.size());
    modified[size_t(field)] = 1;
    if (ui()) {
        emit q->fieldChanged(field);
        emit q->rowChanged(current);
    }
}

QVariant QueryPrivate::oldValue(int field) const {
    if (!active || current < 0 || field < 0 || field >= int(fields.size()))
        return {};
    const Row& r = rows[size_t(current)];
    const FieldKind kind = fields[size_t(field)]->kind();
    if (r.change) {
        if (r.change->status == Status::Inserted)
            return {};
        return detail::readValue(r.change->original.value(field), kind);
    }
    if (state == State::Insert)
        return {};
    return detail::readValue(cell(r, field), kind);
}

bool QueryPrivate::fieldModified(int field) const {
    if (state != State::Edit && state != State::Insert)
        return false;
    return field >= 0 && size_t(field) < modified.size() && modified[size_t(field)];
}

const QVariant& QueryPrivate::cell(const Row& r, int field) const {
    static const QVariant null;
    if (r.base >= 0)
        return field < width
                   ? fetched[size_t(r.base / kBlockRows)][(r.base % kBlockRows) * width + field]
                   : null;
    return field < r.values.size() ? r.values.at(field) : null;
}

QVariantList QueryPrivate::rowValues(const Row& r) const {
    if (r.base < 0)
        return r.values;
    QVariantList values;
    values.reserve(width);
    for (int f = 0; f < width; ++f)
        values << cell(r, f);
    return values;
}

void QueryPrivate::setRowValues(Row& r, const QVariantList& values) {
    r.values = values;
    r.base = -1;
}

int QueryPrivate::rowOf(quint64 id) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return int(i);
    return -1;
}

void QueryPrivate::setState(State s) {
    if (state == s)
        return;
    state = s;
    if (ui())
        emit q->stateChanged();
}

void QueryPrivate::moveTo(int row, bool atBof, bool atEof) {
    const int old = current;
    current = row;
    bof = atBof;
    eof = atEof;
    if (old != row && ui())
        emit q->currentRowChanged(row);
}

void QueryPrivate::checkBrowseMode() {
    if (state != State::Edit && state != State::Insert)
        return;
    q->updateRecord(*q);
    if (q->isModified())
        postEdit();
    else
        q->cancel();
}

void QueryPrivate::dropEdit() {
    buffer.clear();
    modified.clear();
}

QVariant QueryPrivate::rowArgument(const QString& name, const QVariantList& newValues,
                                   const QVariantList& oldValues) const {
    int i = fieldIndex(name);
    if (i >= 0)
        return detail::readValue(newValues.value(i), fields[size_t(i)]->kind());
    if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
        i = fieldIndex(name.mid(4));
        if (i >= 0)
            return detail::readValue(oldValues.value(i), fields[size_t(i)]->kind());
    }
    return {};
}

QVariantList QueryPrivate::rowArguments(const QStringList& names, const QVariantList& newValues,
                                        const QVariantList& oldValues) const {
    QVariantList args;
    args.reserve(names.size());
    for (const QString& name : names)
        args << rowArgument(name, newValues, oldValues);
    return args;
}

void QueryPrivate::applyRow(const Database& target, UpdateSql::Kind kind,
                            const QVariantList& newValues, const QVariantList& oldValues) const {
    update->execute(kind, target,
                    [&](const QString& name) { return rowArgument(name, newValues, oldValues); });
}

void QueryPrivate::fetch(const QString& text, const QVariantList& args, int keepRow) {
    const Database target = resolveDb();
    QSqlQuery sq = target.exec(text, args);
    const QSqlRecord rec = sq.record();
    const int n = rec.count();

    std::vector<Column> cols(static_cast<size_t>(n));
    sqlite3_stmt* stmt = sqliteStatement(sq);
    for (int i = 0; i < n; ++i) {
        Column& c = cols[size_t(i)];
        c.name = rec.fieldName(i);
        if (stmt) {
            kindFromDeclared(QString::fromUtf8(sqlite3_column_decltype(stmt, i)), c);
        } else if (!kindFromPostgres(rec.field(i), c)) {
            // other drivers: the declared Qt type
            const int t = rec.field(i).metaType().id();
            if (t != QMetaType::UnknownType && t != QMetaType::QString) {
                c.kind = kindFromValue(QVariant(rec.field(i).metaType()));
                c.known = true;
            }
        }
    }

    std::vector<Row> newRows;
    std::vector<std::unique_ptr<QVariant[]>> blocks;
    if (sq.size() > 0)
        newRows.reserve(size_t(sq.size()));
    quint64 id = nextId;
    qsizetype fetchedRows = 0;
    QVariant* slot = nullptr;
    while (sq.next()) {
        if (fetchedRows % kBlockRows == 0) {
            blocks.push_back(std::make_unique<QVariant[]>(size_t(kBlockRows * std::max(n, 1))));
            slot = blocks.back().get();
        }
        Row r;
        r.id = id++;
        r.base = fetchedRows++;
        for (int i = 0; i < n; ++i)
            *slot++ = sq.value(i);
        newRows.push_back(std::move(r));
    }
    nextId = id;
    auto valueOf = [&](const Row& r, int i) -> const QVariant& {
        return blocks[size_t(r.base / kBlockRows)][(r.base % kBlockRows) * n + i];
    };

    for (int i = 0; i < n; ++i) {
        Column& c = cols[size_t(i)];
        if (c.known)
            continue;
        c.kind = FieldKind::Text;
        for (const Row& r : newRows) {
            const QVariant& v = valueOf(r, i);
            if (!v.isNull()) {
                c.kind = kindFromValue(v);
                break;
            }
        }
    }

    // A column name repeated in the result gets a suffix, so every field has its own name.
    for (int i = 0; i < n; ++i) {
        QString name = cols[size_t(i)].name;
        for (int k = 1;; ++k) {
            bool clash = false;
            for (int j = 0; j < i && !clash; ++j)
                clash = sameName(cols[size_t(j)].name, name);
            if (!clash)
                break;
            name = cols[size_t(i)].name + QLatin1Char('_') + QString::number(k);
        }
        cols[size_t(i)].name = name;
    }

    // Declared fields must be in the result; the others come and go with it.
    for (const auto& f : fields) {
        if (!f->m_defined)
            continue;
        const bool found = std::any_of(
            cols.begin(), cols.end(), [&](const Column& c) { return sameName(c.name, f->name()); });
        if (!found)
            throw Error(QStringLiteral("Campo '%1' não encontrado").arg(f->name()));
    }

    std::vector<std::unique_ptr<Field>> newFields;
    newFields.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const Column& c = cols[size_t(i)];
        std::unique_ptr<Field> f;
        for (auto& old : fields) {
            if (old && sameName(old->name(), c.name)) {
                f = std::move(old);
                break;
            }
        }
        if (!f) {
            f = std::make_unique<Field>(q, c.name, c.kind, c.size);
        } else if (!f->m_defined) {
            f->m_kind = c.kind;
            f->m_size = c.size;
        }
        f->m_index = i;
        newFields.push_back(std::move(f));
    }

    if (ui())
        emit q->rowsAboutToBeReset();
    fields = std::move(newFields);
    rows = std::move(newRows);
    fetched = std::move(blocks);
    width = n;
    deleted.clear();
    dropEdit();
    const int count = int(rows.size());
    current = count == 0 ? -1 : std::clamp(keepRow, 0, count - 1);
    bof = keepRow <= 0 || count == 0;
    eof = count == 0;
    if (ui()) {
        emit q->rowsReset();
        emit q->currentRowChanged(current);
    }
}

// ---------------------------------------------------------------- Query

Query::Query(QObject* parent) : QObject(parent), d(std::make_unique<QueryPrivate>(this)) {}

Query::~Query() {
    if (d->update)
        d->update->setDataSet(nullptr);
}

void Query::setDatabase(const Database& db) {
    d->db = db;
    d->hasDb = true;
    d->alias.clear();
}

void Query::setDatabaseName(const QString& alias) {
    d->alias = alias;
    d->hasDb = false;
}

QString Query::databaseName() const {
    return d->hasDb ? d->db.connectionName() : d->alias;
}

Database Query::database() const {
    return d->resolveDb();
}

QStringList& Query::sql() {
    return d->sqlLines;
}

const QStringList& Query::sql() const {
    return d->sqlLines;
}

void Query::setSql(const QStringList& lines) {
    close();
    d->sqlLines = lines;
    d->syncParams();
}

void Query::setSqlText(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    setSql(text.split(lineBreak));
}

QString Query::sqlText() const {
    return d->sqlLines.join(QLatin1Char('\n'));
}

Params& Query::params() {
    d->syncParams();
    return d->params;
}

void Query::open() {
    if (d->active)
        return;
    beforeOpen(*this);
    d->syncParams();
    d->fetch(d->parsed.text, d->params.bindValues(d->parsed.occurrences), 0);
    d->active = true;
    d->inMemory = false;
    d->setState(State::Browse);
    afterOpen(*this);
    afterScroll(*this);
}

void Query::close() {
    if (!d->active)
        return;
    beforeClose(*this);
    if (d->ui())
        emit rowsAboutToBeReset();
    d->dropEdit();
    d->active = false;
    d->inMemory = false;
    d->rows.clear();
    d->fetched.clear();
    d->deleted.clear();
    d->current = -1;
    d->bof = d->eof = true;
    d->setState(State::Inactive);
    if (d->ui()) {
        emit rowsReset();
        emit currentRowChanged(-1);
    }
    afterClose(*this);
}

void Query::setActive(bool active) {
    if (active)
        open();
    else
        close();
}

bool Query::isActive() const {
    return d->active;
}

int Query::execSql() {
    const Database target = d->resolveDb();
    d->syncParams();
    QSqlQuery q = target.exec(d->parsed.text, d->params.bindValues(d->parsed.occurrences));
    return q.numRowsAffected();
}

void Query::refresh() {
    d->checkActive();
    d->checkBrowseMode();
    if (d->inMemory)
        return;
    d->syncParams();
    d->fetch(d->parsed.text, d->params.bindValues(d->parsed.occurrences), d->current);
    afterScroll(*this);
}

// ---- fields

int Query::fieldCount() const {
    return int(d->fields.size());
}

Field& Query::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Índice de campo fora dos limites: %1").arg(index));
    return *d->fields[size_t(index)];
}

Field& Query::fieldByName(const QString& name) const {
    if (Field* f = findField(name))
        return *f;
    throw Error(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

Field* Query::findField(const QString& name) const {
    const int i = d->fieldIndex(name);
    return i < 0 ? nullptr : d->fields[size_t(i)].get();
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const auto& f : d->fields)
        names << f->name();
    return names;
}

Field& Query::addField(const QString& name, FieldKind kind, int size) {
    if (d->active)
        throw Error(QStringLiteral("A consulta '%1' está aberta: não é possível definir campos")
                        .arg(d->label()));
    if (Field* f = findField(name)) {
        f->m_kind = kind;
        f->m_size = size;
        f->m_defined = true;
        return *f;
    }
    auto f = std::make_unique<Field>(this, name, kind, size);
    f->m_index = fieldCount();
    f->m_defined = true;
    d->fields.push_back(std::move(f));
    return *d->fields.back();
}

void Query::createInMemory() {
    close();
    beforeOpen(*this);
    if (d->ui())
        emit rowsAboutToBeReset();
    d->rows.clear();
    d->fetched.clear();
    d->deleted.clear();
    d->dropEdit();
    d->current = -1;
    d->bof = d->eof = true;
    d->active = true;
    d->inMemory = true;
    d->setState(State::Browse);
    if (d->ui()) {
        emit rowsReset();
        emit currentRowChanged(-1);
    }
    afterOpen(*this);
    afterScroll(*this);
}

// ---- rows and navigation

int Query::recordCount() const {
    return d->active ? int(d->rows.size()) : 0;
}

int Query::recNo() const {
    return d->current;
}

void Query::setRecNo(int row) {
    d->checkActive();
    d->checkBrowseMode();
    if (d->rows.empty())
        return;
    row = std::clamp(row, 0, recordCount() - 1);
    if (row == d->current)
        return;
    beforeScroll(*this);
    d->moveTo(row, false, false);
    afterScroll(*this);
}

bool Query::isBof() const {
    return d->bof;
}

bool Query::isEof() const {
    return d->eof;
}

void Query::first() {
    d->checkActive();
    d->checkBrowseMode();
    beforeScroll(*this);
    const bool empty = d->rows.empty();
    d->moveTo(empty ? -1 : 0, true, empty);
    afterScroll(*this);
}

void Query::last() {
    d->checkActive();
    d->checkBrowseMode();
    beforeScroll(*this);
    const bool empty = d->rows.empty();
    d->moveTo(recordCount() - 1, empty, true);
    afterScroll(*this);
}

void Query::next() {
    d->checkActive();
    d->checkBrowseMode();
    if (d->current >= recordCount() - 1) {
        d->eof = true;
        return;
    }
    beforeScroll(*this);
    d->moveTo(d->current + 1, false, false);
    afterScroll(*this);
}

void Query::prior() {
    d->checkActive();
    d->checkBrowseMode();
    if (d->current <= 0) {
        d->bof = true;
        return;
    }
    beforeScroll(*this);
    d->moveTo(d->current - 1, false, false);
    afterScroll(*this);
}

QVariant Query::valueAt(int row, int field) const {
    if (field < 0 || field >= fieldCount())
        return {};
    return detail::readValue(d->storedValue(row, field), d->fields[size_t(field)]->kind());
}

QString Query::displayTextAt(int row, int field) const {
    if (field < 0 || field >= fieldCount())
        return {};
    const Field& f = *d->fields[size_t(field)];
    return Field::formatValue(valueAt(row, field), f.kind(), f.displayFormat());
}

Query::UpdateStatus Query::updateStatusAt(int row) const {
    if (!d->active || row < 0 || row >= recordCount())
        return UpdateStatus::Unmodified;
    const Row& r = d->rows[size_t(row)];
    return r.change ? r.change->status : UpdateStatus::Unmodified;
}

Query::UpdateStatus Query::updateStatus() const {
    return updateStatusAt(d->current);
}

int Query::findRow(const QString& fields, const QVariant& values, LocateOptions options) const {
    if (!d->active)
        return -1;
    QStringList names;
    for (const QString& n : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << n.trimmed();
    QVariantList wanted;
    if (names.size() == 1)
        wanted << (values.typeId() == QMetaType::QVariantList && values.toList().size() == 1
                       ? values.toList().at(0)
                       : values);
    else
        wanted = values.toList();
    if (names.isEmpty() || wanted.size() != names.size())
        throw Error(QStringLiteral("Campos e valores de busca não correspondem: '%1'").arg(fields));

    const bool ci = options.testFlag(CaseInsensitive);
    const bool partial = options.testFlag(PartialKey);
    struct Key {
        int index;
        FieldKind kind;
        QVariant value;
        QString text;
    };
    std::vector<Key> keys;
    for (int i = 0; i < names.size(); ++i) {
        const Field& f = fieldByName(names.at(i));
        Key k{f.index(), f.kind(), {}, {}};
        if (!wanted.at(i).isNull()) {
            if (f.isText()) {
                k.value = wanted.at(i).toString();
                k.text = wanted.at(i).toString();
            } else {
                try {
                    k.value = detail::toFieldValue(wanted.at(i), f.kind(), f.size());
                } catch (const Error&) {
                    return -1; // a value the field cannot hold matches no row
                }
            }
        }
        keys.push_back(k);
    }

    const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int count = recordCount();
    for (int row = 0; row < count; ++row) {
        bool match = true;
        for (const Key& k : keys) {
            const QVariant v = valueAt(row, k.index);
            if (k.value.isNull() || v.isNull()) {
                match = k.value.isNull() && v.isNull();
            } else {
                switch (k.kind) {
                case FieldKind::Text:
                case FieldKind::Memo: {
                    const QString s = v.toString();
                    match = partial ? s.startsWith(k.text, cs) : s.compare(k.text, cs) == 0;
                    break;
                }
                case FieldKind::Integer:
                    match = v.toLongLong() == k.value.toLongLong();
                    break;
                case FieldKind::Float:
                    match = v.toDouble() == k.value.toDouble();
                    break;
                case FieldKind::DateTime:
                    match = v.toDateTime() == k.value.toDateTime();
                    break;
                case FieldKind::Blob:
                    match = v.toByteArray() == k.value.toByteArray();
                    break;
                }
            }
            if (!match)
                break;
        }
        if (match)
            return row;
    }
    return -1;
}

bool Query::locate(const QString& fields, const QVariant& values, LocateOptions options) {
    d->checkActive();
    d->checkBrowseMode();
    const int row = findRow(fields, values, options);
    if (row < 0)
        return false;
    beforeScroll(*this);
    d->moveTo(row, false, false);
    afterScroll(*this);
    return true;
}

QVariant Query::lookup(const QString& keyFields, const QVariant& keyValues,
                       const QString& resultField) const {
    const int row = findRow(keyFields, keyValues);
    if (row < 0)
        return {};
    return valueAt(row, fieldByName(resultField).index());
}

Bookmark Query::bookmark() const {
    if (!d->active || d->current < 0)
        return {};
    return Bookmark(d->rows[size_t(d->current)].id);
}

bool Query::bookmarkValid(const Bookmark& bookmark) const {
    return d->active && !bookmark.isNull() && d->rowOf(bookmark.m_id) >= 0;
}

bool Query::gotoBookmark(const Bookmark& bookmark) {
    d->checkActive();
    if (!bookmarkValid(bookmark))
        return false;
    d->checkBrowseMode();
    const int row = d->rowOf(bookmark.m_id);
    if (row < 0)
        return false; // it was the new row the implied cancel took away
    beforeScroll(*this);
    d->moveTo(row, false, false);
    afterScroll(*this);
    return true;
}

void Query::disableControls() {
    ++d->disabled;
}

void Query::enableControls() {
    if (d->disabled == 0 || --d->disabled > 0)
        return;
    emit rowsAboutToBeReset();
    emit rowsReset();
    emit stateChanged();
    emit currentRowChanged(d->current);
}

bool Query::controlsDisabled() const {
    return d->disabled > 0;
}

// ---- editing

Query::State Query::state() const {
    return d->state;
}

void Query::setReadOnly(bool readOnly) {
    d->readOnly = readOnly;
}

bool Query::isReadOnly() const {
    return d->readOnly;
}

namespace {
void checkCanModify(const QueryPrivate& d) {
    if (d.readOnly)
        throw Error(QStringLiteral("A consulta '%1' é somente para leitura").arg(d.label()));
}
} // namespace

static void beginNewRow(Query& q, QueryPrivate& d, bool atEnd) {
    d.checkActive();
    checkCanModify(d);
    d.checkBrowseMode();
    q.beforeInsert(q);
    q.beforeScroll(q);

    const int oldCurrent = d.current;
    const int pos = atEnd || d.current < 0 ? int(d.rows.size()) : d.current;
    const int n = int(d.fields.size());
    Row row;
    row.id = d.nextId++;
    row.values = QVariantList(n);
    d.buffer = row.values;
    d.modified.assign(size_t(n), 0);
    if (d.ui())
        emit q.rowAboutToBeInserted(pos);
    d.rows.insert(d.rows.begin() + pos, std::move(row));
    if (d.ui())
        emit q.rowInserted(pos);
    d.moveTo(pos, false, false);
    d.setState(State::Insert);
    try {
        q.onNewRecord(q);
    } catch (...) {
        // The new row never existed for anyone: take it away and rethrow.
        d.dropEdit();
        if (d.ui())
            emit q.rowAboutToBeRemoved(pos);
        d.rows.erase(d.rows.begin() + pos);
        if (d.ui())
            emit q.rowRemoved(pos);
        d.state = State::Browse;
        if (d.ui())
            emit q.stateChanged();
        const int back = d.rows.empty() ? -1 : std::clamp(oldCurrent, 0, int(d.rows.size()) - 1);
        d.moveTo(back, d.rows.empty(), d.rows.empty());
        throw;
    }
    // Defaults filled by onNewRecord are not the user's changes.
    std::fill(d.modified.begin(), d.modified.end(), 0);
    q.afterInsert(q);
    q.afterScroll(q);
}

void Query::insert() {
    beginNewRow(*this, *d, false);
}

void Query::append() {
    beginNewRow(*this, *d, true);
}

void Query::edit() {
    d->checkActive();
    if (isEditing())
        return;
    if (d->rows.empty()) {
        insert();
        return;
    }
    checkCanModify(*d);
    beforeEdit(*this);
    d->buffer = d->rowValues(d->rows[size_t(d->current)]);
    d->modified.assign(d->fields.size(), 0);
    d->setState(State::Edit);
    afterEdit(*this);
}

void Query::post() {
    if (!d->active || !isEditing())
        return;
    updateRecord(*this);
    d->postEdit();
}

void QueryPrivate::postEdit() {
    q->beforePost(*q);
    Row& r = rows[size_t(current)];
    const bool inserting = state == State::Insert;
    if (!cached && update) {
        const Database target = resolveDb();
        if (inserting)
            applyRow(target, UpdateSql::Kind::Insert, buffer, QVariantList());
        else
            applyRow(target, UpdateSql::Kind::Modify, buffer, rowValues(r));
    } else if (cached && !r.change) {
        r.change = std::make_unique<CachedChange>();
        r.change->status = inserting ? Status::Inserted : Status::Modified;
        if (!inserting)
            r.change->original = rowValues(r);
        r.change->seq = nextSeq++;
    }
    setRowValues(r, buffer);
    dropEdit();
    setState(State::Browse);
    if (ui())
        emit q->rowChanged(current);
    q->afterPost(*q);
}

void Query::cancel() {
    if (!d->active || !isEditing())
        return;
    beforeCancel(*this);
    const int row = d->current;
    d->dropEdit();
    if (d->state == State::Insert) {
        if (d->ui())
            emit rowAboutToBeRemoved(row);
        d->rows.erase(d->rows.begin() + row);
        if (d->ui())
            emit rowRemoved(row);
        d->setState(State::Browse);
        const int count = recordCount();
        d->moveTo(count == 0 ? -1 : std::min(row, count - 1), count == 0, count == 0);
    } else {
        d->setState(State::Browse);
        if (d->ui())
            emit rowChanged(row);
    }
    afterCancel(*this);
}

void Query::deleteRecord() {
    d->checkActive();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->rows.empty())
        throw Error(QStringLiteral("Não é possível executar esta operação em um conjunto de "
                                   "dados vazio ('%1')")
                        .arg(d->label()));
    checkCanModify(*d);
    beforeDelete(*this);
    beforeScroll(*this);
    const int row = d->current;
    Row& r = d->rows[size_t(row)];
    if (!d->cached && d->update) {
        const QVariantList old = d->rowValues(r);
        d->applyRow(d->resolveDb(), UpdateSql::Kind::Delete, old, old);
    } else if (d->cached && !(r.change && r.change->status == UpdateStatus::Inserted)) {
        // A row inserted in the cache never reached the database: it just goes away.
        DeletedRow del;
        del.id = r.id;
        del.original = r.change ? r.change->original : d->rowValues(r);
        del.seq = r.change ? r.change->seq : d->nextSeq++;
        del.nextId = size_t(row) + 1 < d->rows.size() ? d->rows[size_t(row) + 1].id : 0;
        d->deleted.push_back(std::move(del));
    }
    d->dropEdit();
    if (d->ui())
        emit rowAboutToBeRemoved(row);
    d->rows.erase(d->rows.begin() + row);
    if (d->ui())
        emit rowRemoved(row);
    d->setState(State::Browse);
    const int count = recordCount();
    const bool wasLast = row >= count;
    d->moveTo(count == 0 ? -1 : std::min(row, count - 1), count == 0, count == 0 || wasLast);
    // the row index may be the same while the row is another one
    if (!wasLast && count > 0 && d->ui())
        emit currentRowChanged(d->current);
    afterDelete(*this);
    afterScroll(*this);
}

bool Query::isModified() const {
    if (!isEditing())
        return false;
    return std::any_of(d->modified.begin(), d->modified.end(), [](char m) { return m != 0; });
}

// ---- cached updates

void Query::setCachedUpdates(bool cached) {
    if (d->cached == cached)
        return;
    if (!cached && updatesPending())
        cancelUpdates();
    d->cached = cached;
}

bool Query::cachedUpdates() const {
    return d->cached;
}

void Query::setUpdateObject(UpdateSql* update) {
    if (d->update == update)
        return;
    if (d->update && d->update->dataSet() == this)
        d->update->setDataSet(nullptr);
    d->update = update;
    if (update)
        update->setDataSet(this);
}

UpdateSql* Query::updateObject() const {
    return d->update.data();
}

void Query::applyUpdates() {
    d->checkActive();
    d->checkBrowseMode();
    if (!d->cached)
        return;
    struct Pending {
        quint64 seq;
        UpdateSql::Kind kind;
        const QVariantList* newValues;
        const QVariantList* oldValues;
    };
    static const QVariantList none;
    std::vector<Pending> pending;
    for (const Row& r : d->rows) {
        if (!r.change)
            continue;
        if (r.change->status == UpdateStatus::Inserted)
            pending.push_back({r.change->seq, UpdateSql::Kind::Insert, &r.values, &none});
        else
            pending.push_back(
                {r.change->seq, UpdateSql::Kind::Modify, &r.values, &r.change->original});
    }
    for (const DeletedRow& del : d->deleted)
        pending.push_back({del.seq, UpdateSql::Kind::Delete, &del.original, &del.original});
    if (pending.empty())
        return;
    if (!d->update)
        throw Error(
            QStringLiteral("A consulta '%1' não tem comandos de atualização").arg(d->label()));
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.seq < b.seq; });
    // Statements of nothing but comments keep the changes in memory: no database needed.
    const bool writes = std::any_of(pending.begin(), pending.end(),
                                    [&](const Pending& p) { return !d->update->isEmpty(p.kind); });
    if (!writes)
        return;
    const Database target = d->resolveDb();
    TransactionGuard guard(target);
    // Each statement is prepared once for the whole run, not once per row.
    struct Prepared {
        bool ready = false;
        bool empty = true;
        ParsedSql parsed;
        std::unique_ptr<QSqlQuery> query;
    };
    Prepared prepared[3];
    for (const Pending& p : pending) {
        Prepared& st = prepared[int(p.kind)];
        if (!st.ready) {
            const QString text = d->update->statement(p.kind);
            st.ready = true;
            st.empty = isEmptyStatement(text);
            if (!st.empty) {
                st.parsed = parseSql(text);
                st.query = std::make_unique<QSqlQuery>(target.connection());
                st.query->setForwardOnly(true);
                if (!st.parsed.occurrences.isEmpty() && !st.query->prepare(st.parsed.text))
                    throw DatabaseError(driverText(st.query->lastError()));
            }
        }
        if (st.empty)
            continue;
        bool ok;
        if (st.parsed.occurrences.isEmpty()) {
            ok = st.query->exec(st.parsed.text);
        } else {
            const QVariantList args =
                d->rowArguments(st.parsed.occurrences, *p.newValues, *p.oldValues);
            for (int i = 0; i < args.size(); ++i)
                st.query->bindValue(i, Database::toDb(args.at(i)));
            ok = st.query->exec();
        }
        if (!ok)
            throw DatabaseError(driverText(st.query->lastError()));
        d->update->checkRowsAffected(p.kind, st.query->numRowsAffected());
    }
    guard.commit();
}

void Query::commitUpdates() {
    for (Row& r : d->rows)
        r.change.reset();
    d->deleted.clear();
}

void Query::cancelUpdates() {
    if (!d->active)
        return;
    if (isEditing())
        cancel();
    if (!updatesPending())
        return;
    const quint64 currentId = d->current >= 0 ? d->rows[size_t(d->current)].id : 0;
    if (d->ui())
        emit rowsAboutToBeReset();
    // Deleted rows back in place, the last deleted first, so each finds the row that followed it.
    for (auto it = d->deleted.rbegin(); it != d->deleted.rend(); ++it) {
        Row r;
        r.id = it->id;
        QueryPrivate::setRowValues(r, it->original);
        const int at = it->nextId ? d->rowOf(it->nextId) : -1;
        d->rows.insert(at < 0 ? d->rows.end() : d->rows.begin() + at, std::move(r));
    }
    d->deleted.clear();
    std::erase_if(d->rows, [](const Row& r) {
        return r.change && r.change->status == UpdateStatus::Inserted;
    });
    for (Row& r : d->rows) {
        if (r.change) {
            QueryPrivate::setRowValues(r, r.change->original);
            r.change.reset();
        }
    }
    const int count = recordCount();
    int row = currentId ? d->rowOf(currentId) : -1;
    if (row < 0)
        row = count == 0 ? -1 : std::clamp(d->current, 0, count - 1);
    d->current = row;
    d->bof = d->eof = count == 0;
    if (d->ui()) {
        emit rowsReset();
        emit currentRowChanged(row);
    }
}

void Query::revertRecord() {
    d->checkActive();
    if (isEditing())
        cancel();
    if (d->current < 0)
        return;
    const int row = d->current;
    Row& r = d->rows[size_t(row)];
    if (!r.change)
        return;
    if (r.change->status == UpdateStatus::Inserted) {
        if (d->ui())
            emit rowAboutToBeRemoved(row);
        d->rows.erase(d->rows.begin() + row);
        if (d->ui())
            emit rowRemoved(row);
        const int count = recordCount();
        d->moveTo(count == 0 ? -1 : std::min(row, count - 1), count == 0, count == 0);
        return;
    }
    QueryPrivate::setRowValues(r, r.change->original);
    r.change.reset();
    if (d->ui())
        emit rowChanged(row);
}

bool Query::updatesPending() const {
    if (!d->deleted.empty())
        return true;
    return std::any_of(d->rows.begin(), d->rows.end(),
                       [](const Row& r) { return r.change != nullptr; });
}

} // namespace vorta
