// SPDX-License-Identifier: MIT
#include "info/LibraryDownloader.h"
#include "info/orbFTP.h"
#include "tests/info/LocalServers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace orb;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same to the comparisons below.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only when the open works and every byte is written; a short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Bytes of every value, with CR LF pairs, lone CRs and lone LFs among them:
// anything a text-mode transfer would alter.
QByteArray binaryBytes(int n)
{
    // The fixed seed 7 makes every call with the same n give identical bytes, which is how the
    // tests rebuild the expected content of hundred.bin without reading it back.
    QRandomGenerator gen(7);
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(gen.bounded(256));
    // Overwrites the first five bytes, so n must be at least 5; the explicit length keeps the
    // trailing NUL, which a plain string literal would drop.
    bytes.replace(0, 5, QByteArray("\r\n\n\r\0", 5));
    return bytes;
}

// The case-file row expects exactly these bytes back, including the bare LFs and the empty line,
// so any rewriting of line endings by the fetch fails it.
const QByteArray caseText = "case demo\ntrials 2\nperiods 3\n\nend\n";
// Written into the target before each fetch; a failed fetch must leave these bytes in place.
const QByteArray oldContents = "what was there before";

}  // namespace

// Serves one temporary directory through local HTTP and FTP servers, then checks orbFTP and
// LibraryDownloader against the files in it.
class TestOrbFtp : public QObject {
    Q_OBJECT

    QTemporaryDir served_;
    QTemporaryDir work_;
    test::LocalHttpServer http_;
    test::LocalFtpServer ftp_;
    QByteArray blob_;

    // Points a client at the local FTP server instead of any default host.
    FileServer loopbackServer() const { return {QStringLiteral("127.0.0.1"), ftp_.port()}; }
    QString workPath(const QString& name) const { return work_.filePath(name); }

private Q_SLOTS:
    // Runs once before every test; each file that a later row asks for is written here.
    void initTestCase()
    {
        QVERIFY(served_.isValid() && work_.isValid());
        // A file this large needs many network reads, so a byte lost or altered anywhere in the
        // stream shows up in the comparison.
        blob_ = binaryBytes(200003);
        QVERIFY(writeFile(served_.filePath(QStringLiteral("blob.bin")), blob_));
        QVERIFY(writeFile(served_.filePath(QStringLiteral("hundred.bin")), binaryBytes(100)));
        QVERIFY(writeFile(served_.filePath(QStringLiteral("case.txt")), caseText));
        QVERIFY(writeFile(served_.filePath(QStringLiteral("liborbnotalib.so")), "not a library\n"));
        // ORB_PROBE_LIBRARY has to be defined by the build as the path of a real shared library;
        // onlyALibraryLoads resolves orbProbeAnswer from the copy.
        QVERIFY(QFile::copy(QStringLiteral(ORB_PROBE_LIBRARY), served_.filePath(QStringLiteral("liborbprobe.so"))));
        QVERIFY(http_.start(served_.path()));
        // The server is started with the same user name and password(true) that orbFTP supplies,
        // so only a login with exactly those words succeeds.
        QVERIFY(ftp_.start(served_.path(), orbFTP::userName(), orbFTP::password(true)));
    }

    // GetUrlSource must return the body byte for byte, and an empty array when nothing listens on
    // the port.
    void urlSourceGivesTheExactBytes()
    {
        orbFTP ftp;
        const QByteArray got = ftp.GetUrlSource(http_.url(QStringLiteral("hundred.bin")));
        QCOMPARE(got.size(), 100);
        QCOMPARE(got, binaryBytes(100));
        QCOMPARE(ftp.GetUrlSource(QStringLiteral("http://127.0.0.1:%1/x").arg(test::closedLoopbackPort())),
                 QByteArray());
    }

    void fetches_data()
    {
        QTest::addColumn<bool>("cases");  // getCases (else getFile)
        QTest::addColumn<QString>("defaultHost");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expectedFrom");  // served file the result must equal
        const QString loopback = QStringLiteral("127.0.0.1");
        QTest::newRow("library file keeps every byte") << false << loopback << "blob.bin" << true << "blob.bin";
        QTest::newRow("case file in text mode") << true << loopback << "case.txt" << true << "case.txt";
        QTest::newRow("missing file") << false << loopback << "nosuch.bin" << false << "";
        // The default host differs from the loopback address passed to getCases, and the row
        // expects the loopback login to be refused.
        QTest::newRow("other site swaps the password words") << true << "files.invalid"
                                                             << "case.txt" << false << "";
    }
    void fetches()
    {
        QFETCH(bool, cases);
        QFETCH(QString, defaultHost);
        QFETCH(QString, remote);
        QFETCH(bool, ok);
        QFETCH(QString, expectedFrom);

        // A private directory per row lets the final file count see only this row's files.
        QTemporaryDir dir;
        const QString earlier = dir.filePath(QStringLiteral("earlier.txt"));
        const QString store = dir.filePath(QStringLiteral("stored.dat"));
        QVERIFY(writeFile(store, oldContents));

        orbFTP ftp({defaultHost, ftp_.port()});
        // Only against the loopback server can the earlier fetch succeed; it sets storedFileName
        // so the failure rows can check it is kept.
        if (defaultHost == QLatin1String("127.0.0.1"))
            QVERIFY(ftp.getFile(QStringLiteral("case.txt"), earlier));
        const QString before = ftp.storedFileName();

        // getCases is given its host explicitly, while getFile uses the one passed to the
        // constructor.
        const bool got = cases ? ftp.getCases(remote, store, QStringLiteral("127.0.0.1")) : ftp.getFile(remote, store);
        QCOMPARE(got, ok);
        if (ok) {
            QCOMPARE(readAll(store), readAll(served_.filePath(expectedFrom)));
            QCOMPARE(ftp.storedFileName(), store);
        } else {
            // On failure the target keeps its old bytes and storedFileName keeps the earlier
            // successful path.
            QCOMPARE(readAll(store), oldContents);
            QCOMPARE(ftp.storedFileName(), before);
        }
        // Nothing half-written is left behind.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Expected: stored.dat, plus earlier.txt when the earlier fetch ran; a leftover partial or
        // temporary file would raise the count.
        QCOMPARE(left.size(), before.isEmpty() ? 1 : 2);
    }

    void onlyALibraryLoads_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("loads");
        QTest::newRow("text file") << "liborbnotalib.so" << false;
        QTest::newRow("shared library") << "liborbprobe.so" << true;
    }
    void onlyALibraryLoads()
    {
        QFETCH(QString, remote);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        orbFTP ftp(loopbackServer());
        // Nothing has been fetched yet, so loadFile must return false.
        QVERIFY(!ftp.loadFile());
        QVERIFY(ftp.getFile(remote, dir.filePath(remote)));
        QCOMPARE(ftp.loadFile(), loads);
        if (loads) {
            // A second QLibrary on the same path; the resolved function must answer 42.
            QLibrary same(dir.filePath(remote));
            auto answer = reinterpret_cast<int (*)()>(same.resolve("orbProbeAnswer"));
            QVERIFY(answer);
            QCOMPARE(answer(), 42);
        }
        // Called whether or not the load succeeded.
        ftp.freefile();
    }

    void downloadGoesToAWritableDirectory_data()
    {
        QTest::addColumn<bool>("configUsable");
        QTest::addColumn<bool>("tempUsable");
        QTest::newRow("configuration directory") << true << true;
        QTest::newRow("temporary directory when the other cannot be written") << false << true;
        QTest::newRow("neither") << false << false;
    }
    // The chosen directory is config when usable, then temp, and empty when neither can be
    // written; the download result must follow that choice.
    void downloadGoesToAWritableDirectory()
    {
        QFETCH(bool, configUsable);
        QFETCH(bool, tempUsable);
        QTemporaryDir root;
        // A path under a plain file cannot be made or written, whoever runs the test.
        QVERIFY(writeFile(root.filePath(QStringLiteral("plainfile")), "x"));
        const QString blocked = root.filePath(QStringLiteral("plainfile/sub"));
        // The config path is not created beforehand, so a usable config means the downloader
        // itself can make it.
        const QString config = configUsable ? root.filePath(QStringLiteral("config/orbRazidi")) : blocked;
        const QString temp = tempUsable ? root.filePath(QStringLiteral("tmp")) : blocked;
        if (tempUsable)
            QVERIFY(QDir().mkpath(temp));

        LibraryDownloader downloader(loopbackServer(), config, temp);
        // For example, configUsable false and tempUsable true gives temp.
        const QString expectedDir = configUsable ? config : tempUsable ? temp : QString();
        QCOMPARE(downloader.targetDirectory(), expectedDir);
        const QString name = QStringLiteral("liborbprobe.so");
        // The download must succeed exactly when a directory was found.
        QCOMPARE(downloader.downloadRequiredFile(name), !expectedDir.isEmpty());
        if (!expectedDir.isEmpty())
            QCOMPARE(readAll(expectedDir + QLatin1Char('/') + name), readAll(served_.filePath(name)));
    }

    void downloadRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing on the server") << "liborbcapm32.so";
        QTest::newRow("not a library") << "liborbnotalib.so";
        QTest::newRow("a path, not a file name") << "../liborbprobe.so";
    }
    void downloadRefusesWhatItCannotUse()
    {
        QFETCH(QString, name);
        QTemporaryDir root;
        const QString config = root.filePath(QStringLiteral("config"));
        LibraryDownloader downloader(loopbackServer(), config, root.path());
        QVERIFY(!downloader.downloadRequiredFile(name));
        // The path row would resolve config/../liborbprobe.so to this file, so its absence shows
        // the name was not used as a path.
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("liborbprobe.so"))));
        QVERIFY(!QFile::exists(config + QStringLiteral("/liborbcapm32.so")));
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestOrbFtp)
#include "test_orbftp.moc"
