// The portable zip of the Windows build, as the suite made it beside the installer
// (scripts/windows/zip.sh), taken by the app's own checks of an update archive: its name is one
// of this app's archive names, it fits under the download ceiling, and sealed for this build it
// is genuine, while the same bytes sealed for another build are not. Its layout (one top folder
// holding the installer's files) is checked by the windows_app_zip and windows_app_installer
// cases. Without a Windows build there is no zip and the cases are skipped.

#include "link/nimb_api.h"
#include "link/nimb_archive.h"
#include "link/nimb_update.h"
#include "link/nimb_update_install.h"
#include "update_signing.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

using namespace elvane;

namespace {

QString zipPath()
{
    return QStringLiteral(ELVANE_SOURCE_DIR "/build-windows/elvane-%1.zip").arg(kElvaneBuild);
}

NimbArchiveSeal sealFor(const QByteArray& bytes, qint64 build)
{
    const auto seal = tools::sealArchive(bytes.toStdString(), kNimbAppId.toStdString(), build);
    return NimbArchiveSeal { bytes.size(),
        NimbArchiveSeal::sha256FromHex(QString::fromStdString(seal.sha256Hex)),
        NimbArchiveSeal::signatureFromBase64(QString::fromStdString(seal.signatureBase64)) };
}

} // namespace

class TestWindowsZip : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!QFileInfo(zipPath()).isFile())
            QSKIP("no portable zip: scripts/windows/zip.sh makes it after the Windows build");
    }

    void nameIsOneOfOurs()
    {
        const QString name = QFileInfo(zipPath()).fileName();
        QCOMPARE(nimbArchiveName(QUrl(QStringLiteral("https://apps.example/dl/") + name)), name);
    }

    void fitsUnderTheCeiling()
    {
        const qint64 size = QFileInfo(zipPath()).size();
        QVERIFY(size > 0);
        QVERIFY2(size < NimbUpdates::kArchiveCeiling, qPrintable(QString::number(size)));
    }

    void genuineOnlyForItsBuild()
    {
        QFile file(zipPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QByteArray key = QByteArray::fromStdString(tools::testUpdatePublicKey());
        QVERIFY(nimbArchiveIsGenuine(zipPath(), kNimbAppId, kElvaneBuild, sealFor(bytes, kElvaneBuild), key));
        QVERIFY(!nimbArchiveIsGenuine(
            zipPath(), kNimbAppId, kElvaneBuild + 1, sealFor(bytes, kElvaneBuild), key));
    }
};

QTEST_GUILESS_MAIN(TestWindowsZip)
#include "test_windows_zip.moc"
