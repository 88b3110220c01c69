/*
 * Holds the arithmetic that ties materials, groups and seed items together, and the JSON form of
 * the journal. A Registro becomes one object through toJson(), and lerDiarios() turns the lines of
 * a folder's journals back into records with fromJson(), so both must use the same keys.
 */
#include "Carga.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace vorta::carga {

QStringList niveisDoGrupo(int grupo) {
    switch (grupo) {
    case 3:
        return {QStringLiteral("A")};
    case 4:
        return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    default:
        return {QStringLiteral("A"), QStringLiteral("B")};
    }
}

// Numbers start at 1 and groups repeat every four: materials 1, 5 and 37 are in group 1, material
// 40 in group 4.
int grupoDoMaterial(int material) {
    return 1 + (material - 1) % kGrupos;
}

// LOTE starts at 1. Batches 1 to 4 get materials 1, 3, 4 and 2, batch 5 material 1 again; up to 4,
// a material's number equals its group.
int materialSemente(int lote) {
    static const int materiais[] = {1, 3, 4, 2};
    return materiais[(lote - 1) % 4];
}

QJsonObject Registro::toJson() const {
    return {{QStringLiteral("op"), op},
            {QStringLiteral("cliente"), cliente},
            {QStringLiteral("lote"), lote},
            {QStringLiteral("ano"), ano},
            {QStringLiteral("numero"), numero},
            {QStringLiteral("anterior"), quantidadeAnterior},
            {QStringLiteral("quantidade"), quantidade},
            {QStringLiteral("material"), material},
            {QStringLiteral("ok"), ok},
            {QStringLiteral("ms"), this->ms},
            {QStringLiteral("mensagem"), mensagem}};
}

// A missing key leaves zero, false or an empty text, so a line that is not valid JSON yields a
// record with an empty op.
Registro Registro::fromJson(const QJsonObject& o) {
    Registro r;
    r.op = o.value(QStringLiteral("op")).toString();
    r.cliente = o.value(QStringLiteral("cliente")).toInt();
    r.lote = o.value(QStringLiteral("lote")).toInt();
    r.ano = qlonglong(o.value(QStringLiteral("ano")).toDouble());
    r.numero = qlonglong(o.value(QStringLiteral("numero")).toDouble());
    r.quantidadeAnterior = o.value(QStringLiteral("anterior")).toDouble();
    r.quantidade = o.value(QStringLiteral("quantidade")).toDouble();
    r.material = o.value(QStringLiteral("material")).toInt();
    r.ok = o.value(QStringLiteral("ok")).toBool();
    r.ms = o.value(QStringLiteral("ms")).toDouble();
    r.mensagem = o.value(QStringLiteral("mensagem")).toString();
    return r;
}

QList<Registro> lerDiarios(const QString& folder) {
    QList<Registro> registros;
    const QDir dir(folder);
    // Files come in name order, so records of different clients are not in time order. A file that
    // cannot be opened is skipped.
    for (const QString& name :
         dir.entryList({QStringLiteral("diario-*.jsonl")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (!line.isEmpty())
                registros << Registro::fromJson(QJsonDocument::fromJson(line).object());
        }
    }
    return registros;
}

} // namespace vorta::carga
