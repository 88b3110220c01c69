#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

namespace vorta::carga {

// The rows every run starts from: one company, one warehouse, one family of four groups whose
// authority rules differ (so that some items cannot join some batches), MATERIAIS stock
// materials spread over the groups, and the shared batches. Every batch but the last starts
// with a seed item (year kAnoSemente, number = batch id) that no client deletes; the last
// starts empty, so that its first item is raced for.
constexpr int kMateriais = 40;
constexpr int kGrupos = 4;
constexpr int kAnoSemente = 2000;
constexpr int kQuantidadeSemente = 7;

// The levels of each group's rule (group 1 and 2 alike, 3 a subset, 4 a superset).
QStringList niveisDoGrupo(int grupo);
int grupoDoMaterial(int material);
// The material of a batch's seed item.
int materialSemente(int lote);

// What one client did, one line of its journal. A save is committed (ok) or refused; a
// refused save must leave nothing behind and a committed one must be in the database.
struct Registro {
    QString op; // "inclui", "altera", "exclui", "fecha", "reabre"
    int cliente = 0;
    int lote = 0;
    qlonglong ano = 0;
    qlonglong numero = 0;
    // altera: the quantity the client read; inclui/altera: the quantity written.
    double quantidadeAnterior = 0;
    double quantidade = 0;
    int material = 0;
    bool ok = false;
    double ms = 0;
    QString mensagem;

    QJsonObject toJson() const;
    static Registro fromJson(const QJsonObject& o);
};

// Every journal line of every file in FOLDER (diario-*.jsonl).
QList<Registro> lerDiarios(const QString& folder);

} // namespace vorta::carga
