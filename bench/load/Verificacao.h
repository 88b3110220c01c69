#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QTextStream;

namespace vorta::carga {

struct Resultado {
    int clientes = 0;
    int gravacoes = 0; // saves tried: committed and refused
    int confirmadas = 0;
    QMap<QString, int> porOperacao; // "inclui ok", "altera recusada", ...
    QMap<QString, int> motivos;     // refusal texts
    double segundos = 0;
    double maisLenta = 0;
    QString operacaoMaisLenta;
    double mediana = 0;
    double p95 = 0;
    int itens = 0;
    int lotesFechados = 0;
    int relatoriosConferidos = 0;
    QStringList anomalias;
};

// Compares the database at URL with the journals in FOLDER: no number or id twice, what a client
// says it committed is there as it wrote it (a modify only on top of the value it read), what it
// says was refused is not, no row nobody wrote, every batch's items within the authority rule of
// its first item, closed batches with their stamps and a report that lists exactly their items,
// and the batch list's counts equal to a direct count. SECONDS is the clients' wall time.
Resultado verifica(const QString& url, const QString& folder, double seconds);
void imprime(const Resultado& r, QTextStream& out);

} // namespace vorta::carga
