/*
 * Reads attached files, writes private copies for viewing and later removes those copies. A name
 * from outside goes through nomeSeguro, and gravaCopia accepts it only if it is already in that
 * reduced form. It then makes a new folder, writes the bytes with criaExclusivo and records the
 * folder in the list held by copiasDoProcesso. removeCopias drains that list, emptying each folder
 * with removeArvore and putting back the ones that failed. Failures are reported by the return
 * value, with a readable text in erro where there is one.
 */
#include "ArquivoTemporario.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorta {

namespace {

// Decides by Unicode category, so it needs a whole code point: half of a surrogate pair has a
// category of its own and would pass.
bool substitui(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString textoErrno(int erro) {
    return QString::fromLocal8Bit(std::strerror(erro));
}

// The folders of the copies this process wrote, GUI thread only.
QStringList& copiasDoProcesso() {
    static QStringList pastas;
    return pastas;
}

// Empties and removes the folder NOME inside the open folder PAI. A link is removed as a link,
// never followed; a folder that is not the user's own is left alone.
bool removeArvore(int pai, const char* nome, int profundidade) {
    const int fd = ::openat(pai, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that is already gone counts as removed; any other failure to open it, a link in its
    // place included, is a failure.
    if (fd < 0)
        return errno == ENOENT;
    struct stat info {};
    // Owner and depth are checked on the open descriptor, so the folder checked is the one
    // emptied. Each level keeps a descriptor open, and the limit bounds both those and the
    // recursion.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || profundidade > 32) {
        ::close(fd);
        return false;
    }
    DIR* pasta = ::fdopendir(fd);
    // From a successful fdopendir on, closedir closes fd as well; only this failure path still has
    // to close it directly.
    if (!pasta) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (const dirent* entrada = ::readdir(pasta)) {
        const char* item = entrada->d_name;
        if (std::strcmp(item, ".") == 0 || std::strcmp(item, "..") == 0)
            continue;
        // The type is read without following links, so a link to a folder is not a directory here
        // and goes to the plain unlink below.
        struct stat st {};
        if (::fstatat(fd, item, &st, AT_SYMLINK_NOFOLLOW) != 0)
            ok = ok && errno == ENOENT;
        else if (S_ISDIR(st.st_mode))
            ok = removeArvore(fd, item, profundidade + 1) && ok;
        else if (::unlinkat(fd, item, 0) != 0 && errno != ENOENT)
            ok = false;
    }
    ::closedir(pasta);
    // The folder itself goes last, and only when its whole content went, since a directory must be
    // empty to be removed.
    return ok && (::unlinkat(pai, nome, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

} // namespace

QString ArquivoTemporario::nomeSeguro(const QString& nome, bool* ok) {
    // With no separator both searches give -1 and the whole name is kept. For "a/b\c.txt" the
    // positions are 1 and 3, which leaves "c.txt".
    const qsizetype barra =
        std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    const QString ultimo = nome.mid(barra + 1);
    QString limpo;
    limpo.reserve(ultimo.size());
    const QList<uint> pontos = ultimo.toUcs4();
    for (const uint ponto : pontos) {
        const char32_t c = char32_t(ponto);
        if (substitui(c))
            limpo += QLatin1Char('_');
        else
            limpo += QString::fromUcs4(&c, 1);
    }
    // Trimming serves the test only. The returned name keeps its outer blanks, so a file whose
    // name really has them still compares equal in gravaCopia.
    const QString aparado = limpo.trimmed();
    *ok = !aparado.isEmpty() && aparado != QLatin1String(".") && aparado != QLatin1String("..");
    return limpo;
}

bool ArquivoTemporario::le(const QString& path, QByteArray& conteudo, QString& erro) {
    conteudo.clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        erro = tr("Não é um arquivo.");
        return false;
    }
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro = arquivo.errorString();
        return false;
    }
    // The size is taken before reading, so a file that grows or shrinks meanwhile fails the
    // comparison below.
    const qint64 tamanho = arquivo.size();
    conteudo = arquivo.readAll();
    // A read that stopped short must not pass for the file.
    if (arquivo.error() != QFileDevice::NoError || conteudo.size() != tamanho) {
        erro = arquivo.error() != QFileDevice::NoError ? arquivo.errorString()
                                                       : tr("O arquivo não foi lido por inteiro.");
        conteudo.clear();
        return false;
    }
    return true;
}

bool ArquivoTemporario::criaExclusivo(const QString& path, const QByteArray& conteudo,
                                      QString& erro) {
    const QByteArray nativo = QFile::encodeName(path);
    const int fd =
        ::open(nativo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        erro = textoErrno(errno);
        return false;
    }
    const char* dados = conteudo.constData();
    qint64 falta = conteudo.size();
    int falha = 0;
    // write may take fewer bytes than asked: of 10 bytes with 4 written, the next turn starts 4
    // further on with 6 left.
    while (falta > 0) {
        const ssize_t escrito = ::write(fd, dados, size_t(falta));
        if (escrito < 0) {
            if (errno == EINTR)
                continue;
            falha = errno;
            break;
        }
        dados += escrito;
        falta -= escrito;
    }
    // close can report a write error that came late; an earlier error from write is kept as the
    // cause.
    if (::close(fd) != 0 && falha == 0)
        falha = errno;
    if (falha != 0) {
        erro = textoErrno(falha);
        ::unlink(nativo.constData());
        return false;
    }
    return true;
}

QString ArquivoTemporario::gravaCopia(const QString& pasta, const QString& nome,
                                      const QByteArray& conteudo, QString& erro) {
    bool valido = false;
    // A name that would need changing is refused, not repaired: "x/nota.pdf" reduces to
    // "nota.pdf", differs from what was given and ends here.
    if (nomeSeguro(nome, &valido) != nome || !valido) {
        erro = tr("Nome de arquivo inválido.");
        return {};
    }
    // mkdtemp: a new folder, mode 0700; anything already there under that name (a planted
    // link included) makes it pick another name.
    QTemporaryDir folder(QDir(pasta).filePath(QStringLiteral("anexo-XXXXXX")));
    if (!folder.isValid()) {
        erro = folder.errorString();
        return {};
    }
    const QString path = folder.filePath(nome);
    if (!criaExclusivo(path, conteudo, erro))
        return {};
    // The program that opens it reads it after we are done: the folder stays until the end.
    folder.setAutoRemove(false);
    copiasDoProcesso() << folder.path();
    return path;
}

bool ArquivoTemporario::removeCopias() {
    QStringList restantes;
    // The list is emptied first and receives only the failures at the end, so a folder already
    // dealt with is not tried again.
    const QStringList pastas = std::exchange(copiasDoProcesso(), {});
    for (const QString& pasta : pastas) {
        const QFileInfo info(pasta);
        const QByteArray nome = QFile::encodeName(info.fileName());
        // The check and the removal both go through this one descriptor, so they act in the same
        // parent even if its path changes in between.
        const int pai = ::open(QFile::encodeName(info.absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (pai < 0) {
            if (errno != ENOENT)
                restantes << pasta;
            continue;
        }
        // Gone, or no longer the folder made here (something else in its place): not ours.
        struct stat st {};
        const bool nossa = ::fstatat(pai, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
        if (nossa && !removeArvore(pai, nome.constData(), 0))
            restantes << pasta;
        ::close(pai);
    }
    copiasDoProcesso() << restantes;
    return restantes.isEmpty();
}

} // namespace vorta
