#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace vorta {

// The local copies of attachments.
class ArquivoTemporario {
    Q_DECLARE_TR_FUNCTIONS(vorta::ArquivoTemporario)

public:
    // A file name that came from outside (a picked file, a name stored in the database) reduced to
    // something that can only name a file directly inside a folder: its last component whether the
    // folders were separated by '/' or '\', with control and format characters (line breaks,
    // direction overrides) replaced by '_'. *OK is false for what names no file ("", ".", "..",
    // blanks only).
    static QString nomeSeguro(const QString& nome, bool* ok);

    // Reads the whole file at PATH into CONTEUDO. False, with ERRO saying why, when it is not a
    // regular file or cannot be read whole.
    static bool le(const QString& path, QByteArray& conteudo, QString& erro);

    // Creates the file PATH with CONTEUDO: exclusively (anything already there, a symbolic link
    // included, makes it fail), readable and writable by the user only. False, with ERRO saying
    // why and no file left, otherwise.
    static bool criaExclusivo(const QString& path, const QByteArray& conteudo, QString& erro);

    // Writes CONTEUDO as NOME in a new folder of its own inside PASTA (created private to the user,
    // with a name nobody else could have chosen). The file is created exclusively, readable and
    // writable by the user only, never executable, and never through a symbolic link. Returns its
    // path; empty, with ERRO saying why and nothing left behind, when it cannot be written so.
    static QString gravaCopia(const QString& pasta, const QString& nome, const QByteArray& conteudo,
                              QString& erro);

    // Removes the folders gravaCopia made in this process, with whatever the opened programs
    // left in them, never following a link and never touching a folder it did not make. The
    // module calls it when it ends: by then the programs have long read their copies (a copy
    // removed right after the view could be gone before its program opened it). False when
    // something could not be removed; those folders are tried again on the next call.
    static bool removeCopias();
};

} // namespace vorta
