#pragma once

#include "RecordChanges.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QWidget;

namespace vorta {

class Query;

// Common facts every screen asks the database for. Each call runs its own query on
// "Data_Base" and caches nothing; database errors reach the caller unchanged unless said
// otherwise.

// The server's clock.
QDateTime DataHoraServidor();
// The current company of the database session; 0 when none was set.
qlonglong EmpresaAtual();
// The company's legal name with a to z upper-cased (accented letters stay as they are); empty
// for an unknown code. "<Todas>" for 0 or less, without asking the database.
QString NomeEmpresa(double codigo_empresa);
// The current company's logo in any picture format Qt reads; none when there is no picture or
// on any error.
std::unique_ptr<QImage> LogotipoEmpresa();
// The connected database user (upper case).
QString UsuarioBanco();

// The column of the row of table whose keyColumn equals keyValue, with the field's own type;
// null when no row matches (a null key matches nothing). The names must be code constants: they
// are checked to be plain identifiers (table optionally "schema.table") and refused with
// vorta::Error otherwise. The condition is added as "AND (condition)": a code constant whose
// values are its own parameters, bound from conditionValues by name ("empresa = :empresa" with
// {{"empresa", 1}}); every parameter needs a value and ":1" is the key's. The key value is
// always a bind parameter.
QVariant BuscaValor(const QString& table, const QString& column, const QString& keyColumn,
                    const QString& condition, const QVariant& keyValue,
                    const QVariantMap& conditionValues = {});
// A column of the configuration row (VORTA.CONFIG_VORTA); null when the table has no row.
// The name must be a code constant (a plain identifier; vorta::Error otherwise).
QVariant ValorConfig(const QString& column);
// The next value of a sequence named with its schema (surrounding blanks ignored). A lost
// connection propagates as the lost-connection DatabaseError; any other failure raises
// vorta::Error "Sequence <name> não existe!".
double ProximoSequencial(const QString& name);
// True when the material is blocked: its latest block-history entry, or without history its
// own status, is "B". False for an unknown material.
bool MaterialEstaBloqueado(double codigo_material);

// Switches the controls inside container, at any depth: single-line edits become read-only
// (still selectable), other editors, buttons, check boxes, radio groups, date edits, combo
// boxes and grids are enabled or disabled; labels and panels stay as they are.
void HabilitaControles(QWidget* container, bool habilita);
// RegistroAlterado lives with the query (RecordChanges.h): the framework needs it too.

// Makes LogotipoEmpresa the logo of every report of the framework made from now on.
void installCompanyLogo();
// ifTrue when condition converts to true, else ifFalse.
QVariant IIf(const QVariant& condition, const QVariant& ifTrue, const QVariant& ifFalse);

} // namespace vorta
