/*
 * Seals and opens passwords with libsodium's secretbox, using a key file that is loaded, or
 * created, separately for each call. LoadKey accepts the file only if it is a regular file, not a
 * symlink, and exactly the key size. MakeKey writes the file under a temporary name and then moves
 * it into place. Seal may create the key, while Open only ever loads it, so a missing key makes
 * every stored text unreadable. Key buffers and plaintext copies are zeroed once they have been
 * used.
 */
#include "settings/PasswordCipher.h"

#include "settings/SettingsLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString sPrefix = QStringLiteral("{secretbox}");
// Sealed bytes are nonce then MAC then ciphertext, so a box is this overhead (24 + 16 bytes) plus
// the UTF-8 length of the password.
constexpr qsizetype lOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

// The key lives only as long as one seal or open.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // Wipes the key when it goes out of scope, on every return path of Seal, Open, LoadKey and
    // MakeKey.
    ~Key() { sodium_memzero(m_arrBytes.data(), m_arrBytes.size()); }

    unsigned char* data() { return m_arrBytes.data(); }
    const unsigned char* data() const { return m_arrBytes.data(); }
    static constexpr size_t size() { return crypto_secretbox_KEYBYTES; }

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> m_arrBytes{};
};

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Keeps reading after short reads and retries reads interrupted by a signal. End of file before
// lSize bytes counts as failure, which is how LoadKey catches a truncated key.
bool ReadFully(int fd, unsigned char* pBytes, size_t lSize) {
    while (lSize > 0) {
        const ssize_t lRead = ::read(fd, pBytes, lSize);
        if (lRead < 0 && errno == EINTR)
            continue;
        if (lRead <= 0)
            return false;
        pBytes += lRead;
        lSize -= size_t(lRead);
    }
    return true;
}

bool WriteFully(int fd, const unsigned char* pBytes, size_t lSize) {
    while (lSize > 0) {
        const ssize_t lWritten = ::write(fd, pBytes, lSize);
        if (lWritten < 0 && errno == EINTR)
            continue;
        if (lWritten <= 0)
            return false;
        pBytes += lWritten;
        lSize -= size_t(lWritten);
    }
    return true;
}

// False without a word when there is no key file yet.
bool LoadKey(const QString& sPath, Key& objKey) {
    // O_NOFOLLOW makes the open fail on a symlink in place of the key, and that failure is logged
    // because errno is not ENOENT.
    const int fd = ::open(QFile::encodeName(sPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT)
            qCWarning(lcSettings) << "Cannot open the password key" << sPath << ErrnoText();
        return false;
    }
    struct stat objStat {};
    // A directory, a device, or a file one byte off the key size is rejected as damaged.
    bool bOk = ::fstat(fd, &objStat) == 0 && S_ISREG(objStat.st_mode) &&
               objStat.st_size == off_t(Key::size());
    // Mask 077 catches any group or other permission bit; the mode is put back to owner read and
    // write before the key is read.
    if (bOk && (objStat.st_mode & 077) != 0) {
        // Someone widened its mode: the key is still ours, so take it back.
        qCWarning(lcSettings) << "The password key" << sPath << "was readable by others";
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    bOk = bOk && ReadFully(fd, objKey.data(), Key::size());
    ::close(fd);
    if (!bOk)
        qCWarning(lcSettings) << "The password key" << sPath << "is damaged";
    return bOk;
}

// Writes a new key beside the final name and links it into place, so nobody
// ever sees a half-written key file and it is never readable by others.
bool MakeKey(const QString& sFolder, const QString& sPath, Key& objKey) {
    if (!QDir().mkpath(sFolder)) {
        qCWarning(lcSettings) << "Cannot create the folder" << sFolder;
        return false;
    }
    QByteArray sTemp = QFile::encodeName(sPath + QStringLiteral(".XXXXXX"));
    // mkostemp fills the XXXXXX in the buffer with a unique name and creates the file exclusively,
    // so two instances never share a temporary file.
    const int fd = ::mkostemp(sTemp.data(), O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcSettings) << "Cannot create the password key in" << sFolder << ErrnoText();
        return false;
    }
    randombytes_buf(objKey.data(), Key::size());
    // The mode is narrowed before the key is written, and fsync runs before the link, so the final
    // name never shows a key that is readable by others or not yet on disk.
    const bool bWritten = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                          WriteFully(fd, objKey.data(), Key::size()) && ::fsync(fd) == 0;
    ::close(fd);
    const QByteArray sFinal = QFile::encodeName(sPath);
    bool bOk = false;
    if (!bWritten) {
        qCWarning(lcSettings) << "Cannot write the password key" << sPath << ErrnoText();
    } else if (::link(sTemp.constData(), sFinal.constData()) == 0) {
        bOk = true;
    } else if (errno == EEXIST && LoadKey(sPath, objKey)) {
        bOk = true; // another instance made it first: use that one
    } else {
        // A damaged key, or a file system without hard links: replace in one step.
        bOk = ::rename(sTemp.constData(), sFinal.constData()) == 0;
        // After a rename the temporary name is gone already, so the unlink below only clears it
        // after link or failure.
        if (!bOk)
            qCWarning(lcSettings) << "Cannot store the password key" << sPath << ErrnoText();
    }
    ::unlink(sTemp.constData());
    return bOk;
}

} // namespace

PasswordCipher::PasswordCipher(QString sKeyFolder) : m_sKeyFolder(std::move(sKeyFolder)) {
    // sodium_init may be called more than once; only a negative result means failure, and the
    // process stops then because nothing could be sealed.
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
}

bool PasswordCipher::IsSealed(QStringView sStored) {
    return sStored.startsWith(sPrefix);
}

QString PasswordCipher::KeyFilePath() const {
    return QDir(m_sKeyFolder).filePath(QStringLiteral("password.key"));
}

std::optional<QString> PasswordCipher::Seal(const QString& sPassword) const {
    Key objKey;
    const QString sKeyPath = KeyFilePath();
    // The key is loaded first and made only when loading fails, so an existing key is never
    // replaced here unless MakeKey finds it damaged.
    if (!LoadKey(sKeyPath, objKey) && !MakeKey(m_sKeyFolder, sKeyPath, objKey))
        return std::nullopt;
    QByteArray arrPlain = sPassword.toUtf8();
    // A 5-byte password gives 24 + 16 + 5 = 45 bytes, whose base64 is 60 characters, so the whole
    // text is 71 characters including the prefix.
    QByteArray arrBox(lOverhead + arrPlain.size(), Qt::Uninitialized);
    auto* pNonce = reinterpret_cast<unsigned char*>(arrBox.data());
    randombytes_buf(pNonce, crypto_secretbox_NONCEBYTES);
    // The output lands just after the nonce, writing MAC and ciphertext together and filling the
    // rest of arrBox.
    crypto_secretbox_easy(pNonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(arrPlain.constData()),
                          size_t(arrPlain.size()), pNonce, objKey.data());
    sodium_memzero(arrPlain.data(), size_t(arrPlain.size()));
    // Latin-1 is enough because base64 output is ASCII.
    return sPrefix + QString::fromLatin1(arrBox.toBase64());
}

std::optional<QString> PasswordCipher::Open(QStringView sSealed) const {
    if (!IsSealed(sSealed))
        return std::nullopt;
    // Strict decoding makes any stray character fail the open instead of being skipped.
    const auto objDecoded = QByteArray::fromBase64Encoding(sSealed.mid(sPrefix.size()).toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& arrBox = objDecoded.decoded;
    // An empty password seals to exactly the overhead, so a box of that size is accepted and opens
    // to the empty text.
    if (!objDecoded || arrBox.size() < lOverhead)
        return std::nullopt;
    Key objKey;
    // Open never creates a key: without the file the sealed text simply stays unreadable.
    if (!LoadKey(KeyFilePath(), objKey))
        return std::nullopt;
    const auto* pNonce = reinterpret_cast<const unsigned char*>(arrBox.constData());
    QByteArray arrPlain(arrBox.size() - lOverhead, Qt::Uninitialized);
    // secretbox checks the MAC before writing any plaintext, so a wrong key or a changed byte
    // returns nothing.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(arrPlain.data()), pNonce + crypto_secretbox_NONCEBYTES,
            size_t(arrBox.size() - crypto_secretbox_NONCEBYTES), pNonce, objKey.data()) != 0)
        return std::nullopt;
    QString sPassword = QString::fromUtf8(arrPlain);
    sodium_memzero(arrPlain.data(), size_t(arrPlain.size()));
    return sPassword;
}
