#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include "DataSignals.h"
#include "DataStore.h"
#include "DevsMgrData.h"
#include "TestSupport.h"
#include "UserData.h"

using orlun_data::DataSignals;
using orlun_data::DataStore;
using orlun_data::DevsMgrData;
using orlun_data::UserData;

Q_DECLARE_METATYPE(DataStore::Failure)

namespace {

DataStore &store()
{
    return DataStore::_instance();
}

UserData &users()
{
    return UserData::_instance();
}

bool addAccount(const QString &name, const QString &description = QString())
{
    orlun_data::UserInfo info;
    info.userName = name;
    info.userPwd = QStringLiteral("Local#1");
    info.userDescribe = description;
    return users().addUser(info);
}

bool addDevice(const QString &devId, int channels)
{
    vms_sdk::DevInfo info;
    info.devId = devId;
    info.devName = devId;
    info.channelCount = channels;
    return DevsMgrData::_instance().addDevice(info);
}

// What this client holds of the accounts and the catalog, in one line.
QString held()
{
    QStringList parts;
    for (const orlun_data::UserInfo &info : users().getAllUsers(QString())) {
        QStringList res;
        for (const orlun_data::UserResInfo &grant : users().getUserRes(info.userName))
            res.append(grant.resId);
        parts.append(QStringLiteral("%1:%2:%3")
                         .arg(info.userName, info.userDescribe, res.join(QLatin1Char(','))));
    }
    for (const vms_sdk::DevInfo &device : DevsMgrData::_instance().getAllDevices()) {
        QStringList names;
        for (const vms_sdk::DevChannelInfo &channel :
             DevsMgrData::_instance().getDevChannels(device.devId))
            names.append(channel.channelName);
        parts.append(device.devId + QLatin1Char('=') + names.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char(' '));
}

// Another workstation on the same database (store_helper client).
struct OtherClient
{
    QProcess process;

    bool start()
    {
        process.start(QStringLiteral(STORE_HELPER), {"client", serverStoreUrl()});
        return process.waitForStarted() && answer() == QLatin1String("ready");
    }
    void send(const QString &command) { process.write(command.toUtf8() + '\n'); }
    QString answer()
    {
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    QString run(const QString &command)
    {
        send(command);
        return answer();
    }
    ~OtherClient()
    {
        process.closeWriteChannel();
        process.waitForFinished();
    }
};

int storedAccounts(const QString &foldedName)
{
    QSqlQuery query(store().database());
    query.prepare(QStringLiteral("SELECT count(*) FROM users WHERE lower(name) = ?"));
    query.addBindValue(foldedName);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class tst_SharedStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetHostForTest(); }

    void anotherClientsChangesArriveWithinASecond_data();
    void anotherClientsChangesArriveWithinASecond();
    void editOfAnOutdatedCopyIsRefused();
    void concurrentAddsOfOneNameGiveOneAccount();
    void lostConnectionFailsTheWriteAndTheNextOneReconnects();
    void schemaIsCreatedAndMigrated_data();
    void schemaIsCreatedAndMigrated();
    void passwordInTheUrlIsRefused();
};

void tst_SharedStore::anotherClientsChangesArriveWithinASecond_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("announcedBy");
    // Here beforehand: account "dave" with grant d1#0, device d1 with two channels.
    QTest::newRow("add account") << "add erin"
                                 << "dave::d1#0 erin:: d1=d1-1,d1-2"
                                 << "users";
    QTest::newRow("edit account") << "edit dave night"
                                  << "dave:night:d1#0 d1=d1-1,d1-2"
                                  << "users";
    QTest::newRow("grant") << "grant dave d1#1"
                           << "dave::d1#1 d1=d1-1,d1-2"
                           << "users";
    QTest::newRow("delete account") << "delete dave"
                                    << "d1=d1-1,d1-2"
                                    << "users";
    QTest::newRow("add device") << "device d2 1"
                                << "dave::d1#0 d1=d1-1,d1-2 d2=d2-1"
                                << "addDevice";
    QTest::newRow("rename channel") << "rename d1 1 Gate"
                                    << "dave::d1#0 d1=d1-1,Gate"
                                    << "updateChannels";
    // The grant of the deleted channel goes with it.
    QTest::newRow("delete channel") << "delchannel d1 0"
                                    << "dave:: d1=d1-2"
                                    << "deleteChannels";
}

void tst_SharedStore::anotherClientsChangesArriveWithinASecond()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QFETCH(QString, announcedBy);
    QVERIFY(addDevice(QStringLiteral("d1"), 2));
    QVERIFY(addAccount(QStringLiteral("dave")));
    QVERIFY(users().setUserRes(QStringLiteral("dave"), {{QStringLiteral("d1#0"), 0}}));
    QVERIFY(users().updateUser(users().getUserInfo(QStringLiteral("dave"))));
    const QString before = held();
    auto &hub = DataSignals::_instance();
    const QMap<QString, QSharedPointer<QSignalSpy>> spies{
        {"users", QSharedPointer<QSignalSpy>::create(&hub, &DataSignals::signalUsersChanged)},
        {"addDevice", QSharedPointer<QSignalSpy>::create(&hub, &DataSignals::signalAddDevice)},
        {"updateChannels",
         QSharedPointer<QSignalSpy>::create(&hub, &DataSignals::signalUpdateDevChannels)},
        {"deleteChannels",
         QSharedPointer<QSignalSpy>::create(&hub, &DataSignals::signalDeleteChannels)},
    };
    QVERIFY(spies.contains(announcedBy));

    OtherClient other;
    QVERIFY(other.start());
    QCOMPARE(other.run(command), QStringLiteral("ok"));
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    QTRY_COMPARE_WITH_TIMEOUT(held(), expected, 1000);
    qDebug("%s: seen after %lld ms", qPrintable(command), sinceCommit.elapsed());
    QVERIFY(before != expected);
    QCOMPARE(spies.value(announcedBy)->count(), 1);
}

void tst_SharedStore::editOfAnOutdatedCopyIsRefused()
{
    QVERIFY(addAccount(QStringLiteral("carol"), QStringLiteral("desk")));
    // The form shows carol; meanwhile another workstation edits her.
    orlun_data::UserInfo shown = users().getUserInfo(QStringLiteral("carol"));
    OtherClient other;
    QVERIFY(other.start());
    QCOMPARE(other.run(QStringLiteral("edit carol remote")), QStringLiteral("ok"));
    // Listing is no reading of the account (the form lists while it edits).
    QTRY_COMPARE_WITH_TIMEOUT(users().getAllUsers(QString()).value(0).userDescribe,
                              QStringLiteral("remote"), 1000);

    shown.userDescribe = QStringLiteral("local");
    QVERIFY(!users().updateUser(shown));
    QCOMPARE(users().lastError(), UserData::ChangedElsewhere);
    QVERIFY(users().lastErrorText().contains(QLatin1String("another workstation")));
    // The other workstation's edit of its outdated copy is refused in turn.
    QVERIFY(users().updateUser(users().getUserInfo(QStringLiteral("carol"))));
    QVERIFY(other.run(QStringLiteral("edit carol again")).startsWith(QLatin1String("refused")));
    users().reload();
    QCOMPARE(users().getUserInfo(QStringLiteral("carol")).userDescribe, QStringLiteral("remote"));
}

void tst_SharedStore::concurrentAddsOfOneNameGiveOneAccount()
{
    OtherClient first;
    OtherClient second;
    QVERIFY(first.start());
    QVERIFY(second.start());
    first.send(QStringLiteral("add bob"));
    second.send(QStringLiteral("add Bob"));
    QStringList answers{first.answer(), second.answer()};
    answers.sort();
    QCOMPARE(answers.first(), QStringLiteral("ok"));
    QVERIFY2(answers.last().contains(QLatin1String("taken at another workstation")),
             qPrintable(answers.last()));
    QCOMPARE(storedAccounts(QStringLiteral("bob")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(users().getAllUsers(QString()).size(), 1, 1000);
    // Nor can this client add it, though it may not have heard yet.
    QVERIFY(!addAccount(QStringLiteral("BOB")));
    QCOMPARE(users().lastError(), UserData::NameTaken);
}

void tst_SharedStore::lostConnectionFailsTheWriteAndTheNextOneReconnects()
{
    QSqlQuery query(store().database());
    QVERIFY(query.exec(QStringLiteral("SELECT pg_backend_pid()")) && query.next());
    const QString error = runOnServer(
        QString(), {QStringLiteral("SELECT pg_terminate_backend(%1)").arg(query.value(0).toInt())});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    OtherClient other;
    QVERIFY(other.start());
    QCOMPARE(other.run(QStringLiteral("add zed")), QStringLiteral("ok"));

    QVERIFY(users().setUserRes(QStringLiteral("eve"), {{QStringLiteral("d1#0"), 0}}));
    QVERIFY(!addAccount(QStringLiteral("eve")));
    QCOMPARE(store().lastFailure(), DataStore::ConnectionLost);
    QVERIFY(users().lastErrorText().contains(QLatin1String("connection")));
    QVERIFY(!users().isUserExist(QStringLiteral("eve")));

    // The retry goes through whole, and what was missed meanwhile arrives.
    QVERIFY(users().setUserRes(QStringLiteral("eve"), {{QStringLiteral("d1#0"), 0}}));
    QVERIFY2(addAccount(QStringLiteral("eve")), qPrintable(users().lastErrorText()));
    QTRY_COMPARE_WITH_TIMEOUT(held(), QStringLiteral("zed:: eve::d1#0"), 1000);
    QCOMPARE(storedAccounts(QStringLiteral("eve")), 1);
}

void tst_SharedStore::schemaIsCreatedAndMigrated_data()
{
    // Run on the store init() created, closed.
    QTest::addColumn<QString>("before");
    QTest::addColumn<DataStore::Failure>("failure");
    QTest::newRow("version 1") << "ALTER TABLE users DROP COLUMN version;"
                                  "DROP INDEX idx_users_name_folded;"
                                  "UPDATE schema_version SET version = 1;"
                                  "INSERT INTO users (name, pwd) VALUES ('bob', 'Old#pw1')"
                               << DataStore::NoFailure;
    QTest::newRow("newer client") << "UPDATE schema_version SET version = 99" << DataStore::TooNew;
}

void tst_SharedStore::schemaIsCreatedAndMigrated()
{
    QFETCH(QString, before);
    QFETCH(DataStore::Failure, failure);
    store().close();
    const QString error =
        runOnServer(QUrl(serverStoreUrl()).path().mid(1), before.split(QLatin1Char(';')));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(store().open(serverStoreUrl()), failure == DataStore::NoFailure);
    QCOMPARE(store().lastFailure(), failure);
    if (failure != DataStore::NoFailure)
        return;
    QSqlQuery query(store().database());
    QVERIFY(query.exec(QStringLiteral("SELECT version FROM schema_version")) && query.next());
    QCOMPARE(query.value(0).toInt(), int(DataStore::SchemaVersion));
    // Accounts of the old schema can be edited, and names stay unique
    // ignoring case in the store itself.
    orlun_data::UserInfo bob = users().getUserInfo(QStringLiteral("bob"));
    bob.userDescribe = QStringLiteral("kept");
    QVERIFY2(users().updateUser(bob), qPrintable(users().lastErrorText()));
    QVERIFY(!query.exec(QStringLiteral("INSERT INTO users (name) VALUES ('BOB')")));
}

void tst_SharedStore::passwordInTheUrlIsRefused()
{
    QVERIFY(!store().open(QStringLiteral("postgresql://orlun:s3cret@127.0.0.1:1/orlun")));
    QCOMPARE(store().lastFailure(), DataStore::CannotOpen);
    QVERIFY(store().lastErrorText().contains(QLatin1String("pgpass")));
    QVERIFY(!store().lastErrorText().contains(QLatin1String("s3cret")));
}

QTEST_MAIN(tst_SharedStore)
#include "tst_SharedStore.moc"
